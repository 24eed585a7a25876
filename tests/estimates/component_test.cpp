// The component tree: walks, the shared lists, the limit, find and delete.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Fixture.h"
#include "core/Globals.h"

using namespace core;
using estimates_test::EstimatesTest;
using estimates_test::Names;
using estimates_test::WalkNames;
using Strings = std::vector<std::string>;

namespace {

class ComponentTest : public EstimatesTest {};

TEST_F(ComponentTest, NewEstimateListsOnlyItsTopComponent) {
  StartEstimate();
  EXPECT_EQ(ListComponentsPreOrder(), 1);
  EXPECT_EQ(PreOrderList[1]->name.str(), "Component1");
  EXPECT_EQ(PreOrderList[1]->level, 1);
  EXPECT_EQ(PreOrderList[2], nullptr);
}

TEST_F(ComponentTest, SharedListsHoldTheWalkOrders) {
  BuildSampleTree();
  EXPECT_EQ(ListComponentsPreOrder(), 5);
  EXPECT_EQ(Names(PreOrderList), (Strings{"T", "A", "A1", "A2", "B"}));
  // Five components fill entries 1 to 5, so entry 6 has to be the null that ends the list.
  EXPECT_EQ(PreOrderList[6], nullptr);
  EXPECT_EQ(ListComponentsPostOrder(), 5);
  EXPECT_EQ(Names(PostOrderList), (Strings{"A1", "A2", "A", "B", "T"}));
  EXPECT_EQ(PostOrderList[6], nullptr);
}

// Leaves matter most here: a walk that starts at A1 must not go on to its sibling A2, and one that
// starts at A2 must not climb to A and on to B.
TEST_F(ComponentTest, SubtreeWalksStopAtTheSubtree) {
  BuildSampleTree();
  struct Case {
    const char* root;
    Strings pre;
    Strings post;
  };
  const Case cases[] = {
      {"T", {"T", "A", "A1", "A2", "B"}, {"A1", "A2", "A", "B", "T"}},
      {"A", {"A", "A1", "A2"}, {"A1", "A2", "A"}},
      {"A1", {"A1"}, {"A1"}},  // a leaf with a next sibling
      {"A2", {"A2"}, {"A2"}},  // the last leaf under its parent
      {"B", {"B"}, {"B"}},
  };
  // Fills the whole-tree list and the count before the loop, which then shows that the subtree
  // walks change neither.
  ListComponentsPreOrder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    ComponentRecord* root = Named(c.root);
    ListSubtreePreOrder(root);
    ListSubtreePostOrder(root);
    EXPECT_EQ(Names(SubtreePreOrderList), c.pre);
    EXPECT_EQ(Names(SubtreePostOrderList), c.post);
    EXPECT_EQ(WalkNames(PreOrder(root)), c.pre);
    EXPECT_EQ(WalkNames(PostOrder(root)), c.post);
    EXPECT_EQ(GetComponentCount(), 5) << "subtree walks leave the count alone";
    EXPECT_EQ(Names(PreOrderList), (Strings{"T", "A", "A1", "A2", "B"})) << "nor the whole-tree list";
  }
}

TEST_F(ComponentTest, CountReflectsTheCurrentEstimateOnly) {
  EXPECT_EQ(CountComponents(), 0) << "no estimate";
  BuildSampleTree();
  EXPECT_EQ(CountComponents(), 5);
  EXPECT_EQ(GetComponentCount(), 5);
  // The tree now has six components, but the stored count stays at 5 until CountComponents walks
  // it again.
  AddChild(Named("B"), "B1");
  EXPECT_EQ(GetComponentCount(), 5) << "nothing is recounted";
  EXPECT_EQ(CountComponents(), 6);
}

TEST_F(ComponentTest, CalculationStatusShowsFromTheThreshold) {
  BuildSampleTree();
  struct Case {
    int16_t threshold;
    bool shows;
  };
  // With five components the status shows for thresholds from 1 to 5. A threshold of 6 is above
  // the count, and 0 and -1 show nothing whatever the count.
  for (const Case c : {Case{0, false}, Case{1, true}, Case{5, true}, Case{6, false}, Case{-1, false}}) {
    CalculationStatusThreshold = c.threshold;
    CountComponents();
    EXPECT_EQ(ShouldShowCalculationStatus(), c.shows) << c.threshold;
  }
}

// Fills the current estimate up to `total` components, as children of the top.
void FillTo(ComponentRecord* top, EstimateRecord* e, int total) {
  // The tree is counted once and n carries the count from there, since counting up to 10,000
  // components again for each new one would make the fill quadratic.
  for (int n = CountEstimateComponents(e); n < total; ++n) {
    ComponentRecord* c = NewComponent(e);
    ASSERT_NE(c, nullptr) << "component " << n + 1;
    // NewComponent leaves the level at 0, while a child of the top component is at level 2.
    c->level = 2;
    LinkAsLastChild(top, c);
  }
}

TEST_F(ComponentTest, TheTenThousandFirstComponentIsRefusedAndNothingChanges) {
  StartEstimate();
  EstimateRecord* big = est_;
  FillTo(big->topcomponent, big, 9999);
  EXPECT_TRUE(CanAddComponent()) << "9,999 components";
  FillTo(big->topcomponent, big, 10000);
  EXPECT_FALSE(CanAddComponent()) << "10,000 components";

  // Cleared first, so that the 0 read after the refusal shows that the refused call did not set
  // it.
  MemoryStatus = 0;
  EXPECT_EQ(NewComponent(big), nullptr);
  EXPECT_EQ(MemoryStatus, 0) << "the limit is not a memory failure";
  EXPECT_EQ(CountComponents(), 10000);
  EXPECT_EQ(ListComponentsPreOrder(), 10000);
  EXPECT_EQ(PreOrderList[10001], nullptr) << "the ending entry fits";

  // The limit is counted on the estimate being changed, not on curest.
  EstimateRecord* small = NewEstimate(2);
  ASSERT_NE(small, nullptr);
  // NewEstimate leaves the estimate unlinked, so it is put at the head of the list by hand. curest
  // still points at the full estimate.
  small->next = EstimateList;
  EstimateList = small;
  ComponentRecord* c = NewComponent(small);
  ASSERT_NE(c, nullptr) << "the estimate being changed has room while the current one is full";
  // This component was never linked into a tree, so no tree delete would reach it and the test
  // frees it itself.
  FreeComponent(c);

  // The roles change here: the estimate with room becomes the current one and the full one stops
  // being it, so a limit counted on curest would give the opposite answer in both calls below.
  curest = small;
  ASSERT_TRUE(NewFirstComponent());
  EXPECT_EQ(NewComponent(big), nullptr) << "a full estimate that is not current";
  c = NewComponent(small);
  ASSERT_NE(c, nullptr) << "the current estimate has room";
  FreeComponent(c);
}

TEST_F(ComponentTest, AllocationFailureSetsMemoryStatus) {
  StartEstimate();
  // One failure is armed and the next call uses it up. The call after it succeeds and has to set
  // MemoryStatus back from -1 to 0.
  SimulateComponentAllocationFailures(1);
  EXPECT_EQ(NewComponent(est_), nullptr);
  EXPECT_EQ(MemoryStatus, -1);
  ComponentRecord* c = NewComponent(est_);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(MemoryStatus, 0);
  FreeComponent(c);
}

TEST_F(ComponentTest, DeleteSubcomponentsFreesTheDescendantsOnly) {
  BuildSampleTree();
  ComponentRecord* a = Named("A");
  // B lies outside the subtree of A, so the delete has to return false: the current component
  // survives.
  est_->curcomponent = Named("B");
  EXPECT_FALSE(DeleteSubcomponents(a));
  EXPECT_EQ(a->firstchild, nullptr) << "A is a leaf again";
  EXPECT_EQ(a->lastchild, nullptr);
  // The list holds plain pointers to components, so it is filled after the delete and not before
  // it.
  ListComponentsPreOrder();
  EXPECT_EQ(Names(PreOrderList), (Strings{"T", "A", "B"}));
}

TEST_F(ComponentTest, DeleteReportsWhetherTheCurrentComponentWent) {
  struct Case {
    const char* target;
    const char* current;
    bool subcomponentsOnly;
    bool deletedCurrent;
  };
  // The result is true when the current component is among those freed. DeleteSubcomponents on A
  // spares A itself, so with A current it returns false, while DeleteComponent on A frees it too
  // and returns true. Deleting T takes the whole tree, B included.
  const Case cases[] = {
      {"A", "A1", true, true},   {"A", "A2", true, true},  {"A", "A", true, false},
      {"A", "A", false, true},   {"A", "A1", false, true}, {"A", "B", false, false},
      {"A1", "A2", false, false}, {"T", "B", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " with current " + c.current);
    BuildSampleTree();
    ComponentRecord* target = Named(c.target);
    est_->curcomponent = Named(c.current);
    if (c.subcomponentsOnly) {
      EXPECT_EQ(DeleteSubcomponents(target), c.deletedCurrent);
    } else {
      // Unlink as the DELETE command does, then free.
      if (target->parent == nullptr) est_->topcomponent = nullptr;
      // Unlinking comes before the free, so that the parent and siblings do not go on pointing at
      // a freed component. T has no parent, which is why topcomponent is cleared for it above.
      UnlinkComponent(target);
      EXPECT_EQ(DeleteComponent(target), c.deletedCurrent);
    }
    // The current component may just have been freed, so the pointer is moved to the top, or to
    // null when T itself went, before the module is reset for the next case.
    est_->curcomponent = est_->topcomponent;
    ResetEstimateModule();
  }
}

TEST_F(ComponentTest, FindComponentMatchesNamesAsTheUserTypesThem) {
  BuildSampleTree();
  Named("B")->name = "a1";  // a second "A1", later in pre-order
  struct Case {
    const char* name;
    const char* expectedParent;  // the match's parent, to tell the two A1 apart
  };
  // Case and trailing blanks do not count, so "A1" and "a1  " both match the component under A and
  // the one renamed under B; the first in pre-order wins, which is the one under A. "t" finds the
  // top component, which has no parent.
  const Case cases[] = {{"A1", "A"}, {"a1  ", "A"}, {"t", nullptr}};
  for (const Case& c : cases) {
    ComponentRecord* found = FindComponent(c.name);
    ASSERT_NE(found, nullptr) << c.name;
    if (c.expectedParent == nullptr) {
      EXPECT_EQ(found->parent, nullptr) << c.name;
    } else {
      EXPECT_EQ(found->parent->name.str(), c.expectedParent) << c.name;
    }
  }
  EXPECT_EQ(FindComponent("C"), nullptr);
  EXPECT_EQ(FindComponent(" A1"), nullptr) << "leading blanks count";
  EXPECT_EQ(FindComponentInEstimate(nullptr, "A"), nullptr);
}

TEST_F(ComponentTest, NewComponentsStartWithTheirDefaults) {
  StartEstimate();
  ComponentRecord* top = est_->topcomponent;
  EXPECT_EQ(top->drivers->mninherit[4], 0) << "the top's maintenance settings follow development";
  EXPECT_EQ(top->drivers->mnsameasdev[4], 1);

  // Set before the component is made, because NewComponent reads the model at that moment to fill
  // sizedriversizing.
  cocomo_->ProxiesEnabled = 1;
  ComponentRecord* c = NewComponent(est_);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->id.str(), "    ");
  EXPECT_EQ(c->level, 0);
  EXPECT_EQ(c->increment, 1);
  EXPECT_EQ(c->sizedriversizing, 1) << "taken from the model";
  EXPECT_EQ(c->drivers->devinherit[55], 1);
  EXPECT_EQ(c->drivers->devrating[0], 3);
  EXPECT_EQ(c->drivers->mninherit[0], 1);
  EXPECT_EQ(c->drivers->mnrating[55], 3);
  EXPECT_FLOAT_EQ(c->pcaf, 1.0f);
  EXPECT_FLOAT_EQ(c->degreeofinfluence[2][4], 2.5f);
  EXPECT_EQ(c->language, 1);
  EXPECT_EQ(c->costinherit[7], 1);
  EXPECT_EQ(c->adaptinherit[2], 1);
  FreeComponent(c);
}

TEST_F(ComponentTest, ResetComponentDefaultsKeepsNamesAndLinks) {
  BuildSampleTree();
  ComponentRecord* a = Named("A");
  // Everything from here to the reset is moved off its default, so that a value which was kept can
  // be told from one which was set back.
  a->id = "ID1";
  a->comment = "note";
  core::SetIncrement(a, 4);
  a->brakinherit = 0;
  a->brak = 40;
  a->dsi = 1234;
  // Settings are read through the arrow but changed through Edit, which must part this component
  // from others that share the same settings.
  a->drivers.Edit().devrating[2] = 6;
  a->slocdist.shape = kShapeNormal;
  a->sizedrivercount[1][1][1] = 7;
  ResetComponentDefaults(a);
  EXPECT_EQ(a->name.str(), "A");
  EXPECT_EQ(a->id.str(), "ID1");
  EXPECT_EQ(a->comment.str(), "note");
  EXPECT_EQ(a->level, 2);
  // The increment is kept along with the names and links, while the breakage, the size and the
  // ratings below go back to their defaults.
  EXPECT_EQ(a->increment, 4);
  EXPECT_EQ(a->firstchild, Named("A1"));
  EXPECT_EQ(a->nextsibling, Named("B"));
  EXPECT_EQ(a->parent, est_->topcomponent);
  EXPECT_EQ(a->brakinherit, 1);
  EXPECT_EQ(a->brak, 0);
  EXPECT_EQ(a->dsi, 0);
  EXPECT_EQ(a->drivers->devrating[2], 3);
  EXPECT_EQ(a->slocdist, DistributionRecord{});
  EXPECT_EQ(a->sizedrivercount[1][1][1], 0);
}

// Copies of a record share its texts and driver settings until one changes
// them: each copy must still behave as a value of its own.
TEST_F(ComponentTest, RecordCopiesKeepTheirOwnTextsAndDriverSettings) {
  StartEstimate();
  ComponentRecord* a = NewComponent(est_);
  ComponentRecord* b = NewComponent(est_);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  a->name = "Alpha";
  // 300 characters are assigned and 255 stay, so the comment is as long as it can be when the
  // copies below share it.
  a->comment = std::string(300, 'c');
  EXPECT_EQ(a->comment.size(), 255u) << "a text is cut to its length";
  a->drivers.Edit().devrating[7] = 5;

  ComponentRecord copy = *a;
  copy.name = "Beta";
  copy.drivers.Edit().devrating[7] = 1;
  // The second Edit on the same copy has to keep the rating set by the first: b is later expected
  // to hold both 1 and 1.25.
  copy.drivers.Edit().mnvalue[3] = 1.25f;
  EXPECT_EQ(a->name.str(), "Alpha");
  EXPECT_EQ(a->drivers->devrating[7], 5);
  EXPECT_EQ(a->drivers->mnvalue[3], 0.0f);
  EXPECT_EQ(copy.comment, a->comment);

  *b = copy;
  // Changed after the assignment to b, so b has to keep the 1 it was given and not follow to 2.
  copy.drivers.Edit().devrating[7] = 2;
  EXPECT_EQ(b->name.str(), "Beta");
  EXPECT_EQ(b->drivers->devrating[7], 1);
  EXPECT_EQ(b->drivers->mnvalue[3], 1.25f);

  // Components just made share their settings: changing one's leaves the
  // others at the defaults.
  ComponentRecord* c = NewComponent(est_);
  ComponentRecord* d = NewComponent(est_);
  c->drivers.Edit().devinherit[2] = 0;
  EXPECT_EQ(d->drivers->devinherit[2], 1);
  ResetComponentDefaults(c);
  EXPECT_EQ(c->drivers->devinherit[2], 1);
  // Clearing the comment of one component must not reach the copy, which still has its 255
  // characters.
  a->comment.clear();
  EXPECT_TRUE(a->comment.empty());
  EXPECT_EQ(copy.comment.size(), 255u);
  // The four components from NewComponent are freed by hand, while the local copy goes with the
  // function.
  for (ComponentRecord* r : {a, b, c, d}) FreeComponent(r);
}

// Records come from shared blocks and freed places are used again: a record
// made in a used place starts from the defaults like any other, and every
// record starts a cache line, across the end of a block as well.
TEST_F(ComponentTest, RecordsMadeInFreedPlacesStartFromTheDefaults) {
  StartEstimate();
  std::vector<ComponentRecord*> made;
  for (int i = 0; i < 3000; ++i) {
    // A null estimate is accepted: the component is made without belonging to an estimate.
    ComponentRecord* c = NewComponent(nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 64, 0u);
    made.push_back(c);
  }
  // Every second component is filled with other values and freed, which leaves 1500 used places
  // scattered among 1500 components still in use.
  for (size_t i = 0; i < made.size(); i += 2) {
    made[i]->name = "Used";
    made[i]->dsi = 1234;
    made[i]->effort[3] = 5.0f;
    made[i]->drivers.Edit().devrating[4] = 6;
    FreeComponent(made[i]);
  }
  for (size_t i = 0; i < made.size(); i += 2) {
    ComponentRecord* c = NewComponent(nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->name.empty());
    EXPECT_EQ(c->dsi, 0.0);
    EXPECT_EQ(c->effort[3], 0.0f);
    EXPECT_EQ(c->drivers->devrating[4], 3);
    EXPECT_EQ(c->drivers->devinherit[4], 1);
    // The new component takes the entry of the freed one, so the last loop frees each of the 3000
    // exactly once.
    made[i] = c;
  }
  for (ComponentRecord* c : made) FreeComponent(c);
}

}  // namespace
