// The pass-tree layout that a calculation holds for all its passes serves only
// the tree it was made for: a pass over another estimate's tree inside the
// hold walks that tree, and the passes of the held tree after it walk their
// own again.
#include "CalcFixture.h"

#include "core/Sizes.h"

namespace calctest {
namespace {

// What one pass gives for the whole project.
struct Figures {
  float effort = 0.0f;
  float cost = 0.0f;
  double developed = 0.0;
  bool operator==(const Figures&) const = default;
};

class PassTreeTest : public CalcTest {
 protected:
  // One pass over the current estimate, its walk lists made first.
  Figures Pass() {
    core::ListComponentsPreOrder();
    core::ListComponentsPostOrder();
    EXPECT_EQ(core::RunCalculationPass(), core::kCalcOk);
    return {core::PhaseRangeEffort(0, 6), core::PhaseRangeCost(0, 6), core::ComponentDevelopedSize(top())};
  }

  // A second estimate, current, linked into the list, with a top component
  // over one parent of two leaves.
  EstimateRecord* OtherEstimate(int modelKind) {
    EstimateRecord* other = core::NewEstimate(modelKind);
    EXPECT_NE(other, nullptr);
    if (other == nullptr) return nullptr;
    other->next = core::EstimateList;
    core::EstimateList = other;
    core::curest = other;
    EXPECT_TRUE(core::NewFirstComponent());
    ComponentRecord* parent = AddChild(top(), 0.0);
    AddChild(parent, 40000.0);
    AddChild(parent, 2500.0);
    return other;
  }
};

TEST_F(PassTreeTest, APassOverAnotherTreeInsideAHoldWalksThatTree) {
  UseModel("COCOMO_II.2000_Waterfall");
  EstimateRecord* first = core::curest;
  for (double size : {12000.0, 3000.0, 7000.0}) AddChild(top(), size);
  EstimateRecord* other = OtherEstimate(first->model->ModelKind);
  ASSERT_NE(other, nullptr);
  const Figures otherAlone = Pass();
  core::curest = first;
  const Figures firstAlone = Pass();
  ASSERT_FALSE(otherAlone == firstAlone) << "the two trees must give different figures";

  const core::PassTreeHold layout;  // made for the first estimate's tree
  core::curest = other;
  EXPECT_TRUE(Pass() == otherAlone);
  core::curest = first;
  EXPECT_TRUE(Pass() == firstAlone);
}

}  // namespace
}  // namespace calctest
