// The slim component record: its size-driver tables are owned only once
// written, and the count of components follows a tree built one component at
// a time without walking it again.
#include <gtest/gtest.h>

#include <utility>

#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"
#include "support/CalculationWorld.h"

namespace {

using core::ComponentRecord;
using core::DistributionRecord;

class ComponentRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(test_support::StartCalculationWorld()); }
  void TearDown() override { test_support::EndCalculationWorld(); }

  // A new leaf linked as the last child of the parent, not reported.
  static ComponentRecord* Link(ComponentRecord* parent) {
    ComponentRecord* c = core::NewComponent(core::curest);
    if (c == nullptr) return nullptr;
    c->level = static_cast<int16_t>(parent->level + 1);
    core::LinkAsLastChild(parent, c);
    return c;
  }
};

TEST_F(ComponentRecordTest, RecordStaysSmallWithoutSizeDriverTables) {
  EXPECT_LE(sizeof(ComponentRecord), 2560u);
  const ComponentRecord* top = core::curest->topcomponent;
  EXPECT_FALSE(top->sizedrivercount.Owned());
  EXPECT_FALSE(top->sizedriverdist.Owned());
  EXPECT_EQ(top->sizedrivercount[8][5][6], 0.0) << "reading through a const record takes no table";
  EXPECT_FALSE(top->sizedrivercount.Owned());
}

TEST_F(ComponentRecordTest, SizeDriverTablesAreOwnedCopiedAndGivenUp) {
  ComponentRecord* a = core::NewComponent(core::curest);
  ASSERT_NE(a, nullptr);
  a->sizedrivercount[2][3][4] = 7.5;
  a->sizedriverdist[2][3][4].shape = core::kShapeTriangular;
  EXPECT_TRUE(a->sizedrivercount.Owned());

  ComponentRecord copy = *a;  // the COPY command copies a record's content
  a->sizedrivercount[2][3][4] = 1;
  EXPECT_EQ(std::as_const(copy).sizedrivercount[2][3][4], 7.5) << "the copy has a table of its own";
  EXPECT_EQ(std::as_const(copy).sizedriverdist[2][3][4].shape, core::kShapeTriangular);

  a->sizedrivercount = core::DefaultSizeDriverCount;
  a->sizedriverdist = core::DefaultSizeDriverDist;
  EXPECT_FALSE(a->sizedrivercount.Owned());
  EXPECT_FALSE(a->sizedriverdist.Owned());
  EXPECT_EQ(std::as_const(*a).sizedriverdist[2][3][4], DistributionRecord{});

  copy = *a;
  EXPECT_FALSE(copy.sizedrivercount.Owned()) << "copying a record without tables gives up the copy's";
  core::FreeComponent(a);
}

TEST_F(ComponentRecordTest, CountFollowsATreeBuiltWithoutReports) {
  ComponentRecord* top = core::curest->topcomponent;
  ComponentRecord* group = nullptr;
  for (int i = 1; i < 300; ++i) {
    ComponentRecord* c = Link(i % 50 == 1 ? top : group);
    ASSERT_NE(c, nullptr);
    if (i % 50 == 1) group = c;
    ASSERT_EQ(core::CountComponents(), i + 1) << "after component " << i;
  }
  // A component allocated but not linked is not counted.
  ComponentRecord* loose = core::NewComponent(core::curest);
  EXPECT_EQ(core::CountComponents(), 300);
  core::FreeComponent(loose);
  // Deleting a subtree: the count is that of the tree again.
  ComponentRecord* first = top->firstchild;
  core::UnlinkComponent(first);
  core::DeleteComponent(first);
  core::ComponentTreeChanged();
  EXPECT_EQ(core::CountComponents(), 250);
  EXPECT_EQ(core::CountSubtree(top), 250);
}

}  // namespace
