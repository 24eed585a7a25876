// The whole-tree walk lists, the component count and the name look-up are
// kept between commands; after every kind of change they must answer as a
// fresh walk of the tree does.
#include <string>
#include <vector>

#include "Scenario.h"
#include "core/TextHelpers.h"

namespace cmdtree_test {
namespace {

using core::ComponentRecord;

class WalkLists : public Scenario {
 protected:
  // Compares the shared lists and the look-up with walks of the current tree.
  void ExpectAgreesWithTree(const std::string& after) {
    std::vector<ComponentRecord*> pre, post;
    for (ComponentRecord* c : core::PreOrder(Top())) pre.push_back(c);
    for (ComponentRecord* c : core::PostOrder(Top())) post.push_back(c);
    const int n = static_cast<int>(pre.size());
    EXPECT_EQ(core::ListComponentsPreOrder(), n) << after;
    EXPECT_EQ(core::ListComponentsPostOrder(), n) << after;
    EXPECT_EQ(core::CountComponents(), n) << after;
    for (int i = 1; i <= n; ++i) {
      EXPECT_EQ(core::PreOrderList[static_cast<size_t>(i)], pre[static_cast<size_t>(i - 1)]) << after << " " << i;
      EXPECT_EQ(core::PostOrderList[static_cast<size_t>(i)], post[static_cast<size_t>(i - 1)]) << after << " " << i;
    }
    EXPECT_EQ(core::PreOrderList[static_cast<size_t>(n + 1)], nullptr) << after;
    EXPECT_EQ(core::PostOrderList[static_cast<size_t>(n + 1)], nullptr) << after;
    for (ComponentRecord* c : pre) {
      ComponentRecord* first = nullptr;
      for (ComponentRecord* k : pre) {
        if (core::SameName(k->name.view(), c->name.view())) {
          first = k;
          break;
        }
      }
      EXPECT_EQ(core::FindComponent(c->name.view()), first) << after << " " << c->name.str();
    }
  }

  // A component linked as the last child of the parent the way the file
  // readers build trees, without a command.
  ComponentRecord* Append(ComponentRecord* parent, const std::string& name) {
    ComponentRecord* c = core::NewComponent(Est());
    c->name = name;
    c->parent = parent;
    c->level = static_cast<int16_t>(parent->level + 1);
    ComponentRecord* last = parent->firstchild;
    while (last != nullptr && last->nextsibling != nullptr) last = last->nextsibling;
    if (last == nullptr) {
      parent->firstchild = c;
    } else {
      last->nextsibling = c;
      c->prevsibling = last;
    }
    core::ComponentAppended(Est(), c);
    return c;
  }
};

TEST_F(WalkLists, EveryChangeOfTheTreeIsSeen) {
  const std::vector<std::string> steps = {
      "rename T",        "subcomponent A", "subcomponent A1", "component A2",   "goto T",
      "subcomponent B",  "goto A1",        "component A3",    "subcomponent D", "goto B",
      "move A2",         "goto A",         "move B",          "rename Alpha",   "goto D",
      "rename A",        "goto T",         "delete A",        "goto Alpha",     "estcopy Copy",
      "subcomponent N",  "estselect Estimate1", "goto A1",    "copy A3",        "goto Alpha",
  };
  ExpectAgreesWithTree("start");
  for (const std::string& line : steps) {
    ASSERT_EQ(Run(line), kOk) << line;
    ExpectAgreesWithTree(line);
  }
  Answer(true);
  ASSERT_EQ(Run("wsfp 0 0 1"), kOk);  // deletes Alpha's subcomponents
  ExpectAgreesWithTree("wsfp");
  Answer(true);
  ASSERT_EQ(Run("delete T"), kOk);
  ExpectAgreesWithTree("delete T");
}

// Each estimate answers look-ups from its own tree while commands add,
// rename and delete components in several estimates in turn.
TEST_F(WalkLists, SeveralEstimatesEachAnswerForTheirOwnTree) {
  const std::vector<std::string> steps = {
      "rename T",        "subcomponent A",       "estcreate E2",  "rename U",          "subcomponent A",
      "estcreate E3",    "rename V",             "subcomponent W", "estselect Estimate1", "goto T",
      "subcomponent B",  "estselect E2",         "goto A",        "rename A2",         "estselect E3",
      "goto W",          "subcomponent A",       "estselect Estimate1", "delete A",    "estdelete E3",
      "estselect E2",    "subcomponent B",
  };
  for (const std::string& line : steps) {
    ASSERT_EQ(Run(line), kOk) << line;
    ExpectAgreesWithTree(line);
    for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) {
      for (ComponentRecord* c : core::PreOrder(e->topcomponent)) {
        EXPECT_EQ(core::FindComponentInEstimate(e, c->name.view()), c) << line << " " << e->name.str();
      }
      for (const char* absent : {"A", "B", "W", "A2"}) {
        ComponentRecord* found = core::FindComponentInEstimate(e, absent);
        if (found != nullptr) { EXPECT_TRUE(core::SameName(found->name.view(), absent)) << line; }
      }
    }
  }
  EXPECT_EQ(EstimateNames(), "Estimate1 E2");
  EXPECT_EQ(core::FindComponentInEstimate(core::EstimateList, "A"), nullptr);
  EXPECT_EQ(Shape(Top()), "U(A2(B))");
}

// Names are compared without case and trailing blanks, and the first
// component in pre-order answers for a name that two components carry.
TEST_F(WalkLists, TheFirstInPreOrderAnswersForASharedName) {
  Build({"rename T", "subcomponent A", "goto T", "subcomponent B"});
  ComponentRecord* a = Named("A");
  ComponentRecord* b = Named("B");
  ComponentRecord* underB = Append(b, "Twin");
  EXPECT_EQ(core::FindComponent("twin  "), underB);
  ComponentRecord* underA = Append(a, "TWIN");  // earlier in pre-order than B's
  EXPECT_EQ(core::FindComponent("Twin"), underA);
  ExpectAgreesWithTree("twins");
  ComponentRecord* last = Append(underB, "twin");  // after both
  EXPECT_EQ(core::FindComponent("twin"), underA);
  (void)last;
  ExpectAgreesWithTree("third twin");
  EXPECT_EQ(Run("goto twin"), kOk);
  EXPECT_EQ(Current(), underA);
}

// A reader that links components without reporting them, and looks up a
// parent between creating a component and linking it, still finds every one.
TEST_F(WalkLists, ComponentsLinkedWithoutReportAreFound) {
  Build({"rename T"});
  ComponentRecord* parent = Top();
  for (int i = 1; i <= 5; ++i) {
    const std::string name = std::string("R").append(std::to_string(i));
    ComponentRecord* c = core::NewComponent(Est());
    c->name = name;
    ASSERT_EQ(core::FindComponent(parent->name.view()), parent) << name;
    c->parent = parent;
    c->level = static_cast<int16_t>(parent->level + 1);
    parent->firstchild = c;
    EXPECT_EQ(core::FindComponent(name), c) << name;
    EXPECT_EQ(core::CountComponents(), i + 1) << name;
    parent = c;
  }
  ExpectAgreesWithTree("reader");
  EXPECT_EQ(Run("goto R5"), kOk);
  EXPECT_EQ(Levels(Top()), "T1 R12 R23 R34 R45 R56");
}

}  // namespace
}  // namespace cmdtree_test
