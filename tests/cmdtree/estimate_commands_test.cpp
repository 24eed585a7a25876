// ESTCREATE, ESTCOPY, ESTDELETE, ESTSELECT, ESTNAME, ESTID, ESTCOMMENT and
// ESTSKIP run as command lines.
#include <set>
#include <string>
#include <vector>

#include "Scenario.h"
#include "commands/FileState.h"
#include "core/Enumerations.h"
#include "core/Globals.h"
#include "models/Catalogue.h"

namespace cmdtree_test {
namespace {

using core::ComponentRecord;
using core::EstimateRecord;

// Fixture for commands that work on the list of estimates. Most tests build A and B next to the
// initial Estimate1, run one line, then compare the list of names, the current estimate and the
// trees. Tables whose lines change the list restart for each case.
class EstimateCommands : public Scenario {
 protected:
  // Gives a table case the initial single estimate again. Estimate and component pointers from
  // before the call must not be used afterwards.
  void Restart() {
    TearDown();
    SetUp();
  }
  // Estimates A (tree T(X(X1),Y)) and B; A is current.
  void BuildTwoEstimates() {
    // ESTCREATE makes the new estimate current, so the tree of A is finished before B is created
    // and A is selected again at the end. Y is then the current component of A.
    Build({"estcreate A", "rename T", "subcomponent X", "subcomponent X1", "goto T", "subcomponent Y",
           "estcreate B", "estselect A"});
  }
};

TEST_F(EstimateCommands, CreateAppendsAFreshEstimateAndMakesItCurrent) {
  EXPECT_EQ(Run("estcreate Second"), kOk);
  EXPECT_EQ(EstimateNames(), "Estimate1 Second");
  EXPECT_EQ(Est()->name.str(), "Second");
  EXPECT_EQ(Shape(Top()), "Component1");
  EXPECT_EQ(Current(), Top());
  EXPECT_EQ(Est()->modified, 1);
  EXPECT_EQ(Est()->needscalc, 1);
  EXPECT_EQ(Run("estcreate Third"), kOk);
  EXPECT_EQ(EstimateNames(), "Estimate1 Second Third");
}

// `names` is the whole list expected after the line. The copy test uses the same type.
struct CreateCase {
  std::string line;
  std::string code;
  std::string names;
};

TEST_F(EstimateCommands, CreateRefusesInvalidAndTakenNames) {
  // Code 5 is a name in use, compared without regard to case or trailing blanks, so "a  " collides
  // with A. Code 4 is an invalid name and 12 an argument too many.
  const CreateCase cases[] = {
      {"estcreate A", Code(5), "Estimate1 A"},
      {"estcreate a  ", Code(5), "Estimate1 A"},
      {"estcreate estimate1", Code(5), "Estimate1 A"},
      {"estcreate 1st", Code(4), "Estimate1 A"},
      {"estcreate \"A`\"", Code(4), "Estimate1 A"},
      {"estcreate A B", Code(12), "Estimate1 A"},
  };
  for (const CreateCase& c : cases) {
    Restart();
    Build({"estcreate A"});
    EstimateRecord* before = Est();
    EXPECT_EQ(Run(c.line), c.code) << c.line;
    EXPECT_EQ(EstimateNames(), c.names) << c.line;
    EXPECT_EQ(Est(), before) << c.line;
  }
}

TEST_F(EstimateCommands, ANewEstimateTakesTheFamilyOfTheCurrentOne) {
  models::ModelRecord* cocomo = models::GetDefaultCOCOMODatabase();
  models::ModelRecord* cosysmo = models::GetDefaultCOSYSMODatabase();
  // A new estimate gets the default model of the family and not the current estimate's own model:
  // after APM_88 it is the default COCOMO one. There is no restart, so the estimates pile up and
  // each needs a new name. UseModel is called again in each round because the estimate just
  // created is current.
  const struct {
    std::string currentModel;
    models::ModelRecord* expected;
  } cases[] = {
      {"COSYSMO 2.0", cosysmo},
      {"APM_88", cocomo},
      {"COCOMO_85", cocomo},
      {"COCOMO_II.1997_MBASE", cocomo},
  };
  int n = 0;
  for (const auto& c : cases) {
    UseModel(c.currentModel);
    const std::string name = "New" + std::to_string(++n);
    EXPECT_EQ(Run("estcreate " + name), kOk);
    EXPECT_EQ(Est()->model, c.expected) << c.currentModel;
  }
}

TEST_F(EstimateCommands, CreateFailsCleanlyWhenMemoryRunsShort) {
  EstimateRecord* before = Est();
  // First the estimate record itself cannot be made, then its top component. In the second case
  // the record may already exist and must be taken back, or the list would show a second name. The
  // last create shows that the name A was not left in use.
  core::SimulateEstimateAllocationFailures(1);
  EXPECT_EQ(Run("estcreate A"), Code(37));
  core::SimulateComponentAllocationFailures(1);
  EXPECT_EQ(Run("estcreate A"), Code(37));
  EXPECT_EQ(EstimateNames(), "Estimate1");
  EXPECT_EQ(Est(), before);
  EXPECT_EQ(Run("estcreate A"), kOk);
}

// `replaced` tells whether the loaded estimate gives way to a fresh one; otherwise it stays and
// the current estimate does not change.
struct ReadingCase {
  bool modified;
  int answer;  // -1: no question expected
  std::string code;
  bool replaced;
};

// While a file is read, its ESTCREATE line replaces a loaded estimate of the
// same name, asking first when that one has unsaved changes; kept, the line
// fails quietly with error 5.
TEST_F(EstimateCommands, CreateWhileReadingAFileReplacesALoadedEstimate) {
  const ReadingCase cases[] = {
      {false, -1, kOk, true},
      {true, 1, kOk, true},
      {true, 0, Code(5), false},
  };
  for (const ReadingCase& c : cases) {
    Restart();
    // Estimate1 is selected last, so that A becoming current can only come from the replacement.
    // The child Old makes the loaded tree differ from a fresh one.
    Build({"estcreate A", "subcomponent Old", "estselect Estimate1"});
    EstimateRecord* old = core::FindEstimate("A");
    // Building A marks it as modified, so the flag is set explicitly for both kinds of case.
    old->modified = c.modified ? 1 : 0;
    ComponentRecord* oldTop = old->topcomponent;
    if (c.answer >= 0) Answer(c.answer == 1);
    // The flag is global and must be cleared again right after the line. The check between is an
    // EXPECT, which goes on after a failure; an ASSERT would leave the flag set for later tests.
    commands::ReadingEstimateFile = true;
    EXPECT_EQ(Run("estcreate A"), c.code);
    commands::ReadingEstimateFile = false;
    EXPECT_EQ(EstimateNames(), "Estimate1 A");
    // Looked up again because a replaced estimate is a new one. The old top component serves only
    // for comparing addresses when the estimate was kept.
    EstimateRecord* now = core::FindEstimate("A");
    EXPECT_EQ(Est()->name.str(), c.replaced ? "A" : "Estimate1");
    if (c.replaced) {
      EXPECT_EQ(Shape(now->topcomponent), "Component1");
    } else {
      EXPECT_EQ(now->topcomponent, oldTop);
    }
    // Only the question is shown; a kept estimate fails without a message.
    EXPECT_EQ(BoxTexts().size(), c.answer >= 0 ? 1u : 0u);
  }
}

TEST_F(EstimateCommands, CopyDuplicatesTheTreeWithSettingsAndResults) {
  BuildTwoEstimates();
  EstimateRecord* a = Est();
  a->filename = "a.pmt";
  a->comment = "first";
  a->effort[3][1] = 42.5f;
  a->mc_trials_effort[7] = 3.25f;
  a->startpoint = 1;
  Named("X1")->dsi = 1234;
  Named("X1")->drivers.Edit().devrating[core::cdTIME] = 5;
  Named("X1")->effort[2] = 6.5f;
  core::SetIncrement(Named("Y"), 3);
  // X1 is current in the source, while the copy must start at its own top; the source has to stay
  // at X1.
  Est()->curcomponent = Named("X1");
  // Cleared after the direct writes and the earlier commands, so the later check shows whether
  // copying marks the source.
  a->modified = 0;
  // The addresses of the source's components are collected before the copy. Equal shapes alone
  // would not reveal a component shared by both trees, which a change in one would then alter in
  // the other.
  std::set<const ComponentRecord*> sourceComponents;
  for (ComponentRecord* k : core::PreOrder(a->topcomponent)) sourceComponents.insert(k);

  EXPECT_EQ(Run("estcopy C"), kOk);
  EstimateRecord* c = Est();
  EXPECT_NE(c, a);
  EXPECT_EQ(EstimateNames(), "Estimate1 A B C");
  EXPECT_EQ(c->name.str(), "C");
  EXPECT_EQ(c->filename.str(), "");
  EXPECT_EQ(c->modified, 1);
  EXPECT_EQ(c->needscalc, 1);
  EXPECT_EQ(c->model, a->model);
  EXPECT_EQ(c->comment.str(), "first");
  EXPECT_EQ(c->effort[3][1], 42.5f);
  EXPECT_EQ(c->mc_trials_effort[7], 3.25f);
  EXPECT_EQ(c->startpoint, 1);
  EXPECT_EQ(Shape(c->topcomponent), "T(X(X1),Y)");
  EXPECT_EQ(Levels(c->topcomponent), "T1 X2 X13 Y2");
  EXPECT_TRUE(LinksConsistent(c->topcomponent));
  EXPECT_EQ(Current(), c->topcomponent);
  for (ComponentRecord* k : core::PreOrder(c->topcomponent)) EXPECT_EQ(sourceComponents.count(k), 0u);
  ComponentRecord* x1 = Named("X1");
  EXPECT_EQ(x1->dsi, 1234);
  EXPECT_EQ(x1->drivers->devrating[core::cdTIME], 5);
  EXPECT_EQ(x1->effort[2], 6.5f);
  EXPECT_EQ(Named("Y")->increment, 3);

  // The source is left as it was.
  EXPECT_EQ(a->name.str(), "A");
  EXPECT_EQ(a->filename.str(), "a.pmt");
  EXPECT_EQ(a->modified, 0);
  EXPECT_EQ(Shape(a->topcomponent), "T(X(X1),Y)");
  EXPECT_EQ(a->curcomponent->name.str(), "X1");
  EXPECT_TRUE(LinksConsistent(a->topcomponent));

  // Each tree changes alone.
  Build({"goto X", "delete X1", "estselect A", "goto X1"});
  // X1 was deleted in the copy only, so A must still have it.
  EXPECT_EQ(Shape(Top()), "T(X(X1),Y)");
}

TEST_F(EstimateCommands, CopyRefusesInvalidAndTakenNames) {
  BuildTwoEstimates();
  // Refused copies change nothing, so the cases run on the same estimates. Unlike ESTNAME, the
  // current estimate's own name counts as taken here, since source and copy exist side by side.
  const CreateCase cases[] = {
      {"estcopy b", Code(5), "Estimate1 A B"},
      {"estcopy A", Code(5), "Estimate1 A B"},
      {"estcopy _C", Code(4), "Estimate1 A B"},
      {"estcopy C D", Code(12), "Estimate1 A B"},
  };
  for (const CreateCase& c : cases) {
    EXPECT_EQ(Run(c.line), c.code) << c.line;
    EXPECT_EQ(EstimateNames(), c.names) << c.line;
    EXPECT_EQ(Est()->name.str(), "A") << c.line;
  }
}

// A copy that cannot be completed is taken back with only what it owns; the
// source keeps its whole tree and stays current.
TEST_F(EstimateCommands, AFailedCopyLeavesTheSourceIntact) {
  // Each row lets one allocation fail: the estimate record in the first, a component of the copied
  // tree in the second. A count of 0 arms no failure, and the armed one is used up by the first
  // copy, so the second can succeed.
  const struct {
    int estimateFailures;
    int componentFailures;
  } cases[] = {{1, 0}, {0, 1}};
  for (const auto& c : cases) {
    Restart();
    BuildTwoEstimates();
    EstimateRecord* a = Est();
    ComponentRecord* top = a->topcomponent;
    a->modified = 0;
    core::SimulateEstimateAllocationFailures(c.estimateFailures);
    core::SimulateComponentAllocationFailures(c.componentFailures);
    EXPECT_EQ(Run("estcopy C"), Code(37));
    EXPECT_EQ(EstimateNames(), "Estimate1 A B");
    EXPECT_EQ(Est(), a);
    EXPECT_EQ(a->topcomponent, top);
    EXPECT_EQ(Shape(top), "T(X(X1),Y)");
    EXPECT_EQ(a->modified, 0);
    // The source's components are alive and the copy can be made afterwards.
    Build({"goto X1", "rename Z1", "estcopy C"});
    EXPECT_EQ(Shape(Top()), "T(X(Z1),Y)");
  }
}

// Both trees are built directly (as a reader would) to reach the limit quickly.
class FullEstimate : public EstimateCommands {
 protected:
  // Fills the current estimate to `total` components: the top component with
  // groups of 99 children.
  void Fill(int total) {
    // The top counts as component 1, so numbering starts at 2. Each n with (n - 2) % 100 == 0
    // starts a group under the top and the next 99 go below it: C2 holds C3 to C101, then C102 is
    // the next group. Level, link and the notice to the estimate are done by hand here.
    ComponentRecord* top = Top();
    ComponentRecord* group = nullptr;
    for (int n = 2; n <= total; ++n) {
      ComponentRecord* parent = top;
      if ((n - 2) % 100 != 0) parent = group;
      ComponentRecord* c = core::NewComponent(Est());
      // A failure leaves only Fill, not the test, which is why the caller checks the count with an
      // ASSERT of its own.
      ASSERT_NE(c, nullptr) << n;
      c->name = std::string("C").append(std::to_string(n));
      c->level = static_cast<int16_t>(parent->level + 1);
      core::LinkAsLastChild(parent, c);
      core::ComponentAppended(Est(), c);
      if ((n - 2) % 100 == 0) group = c;
    }
  }
};

TEST_F(FullEstimate, AnEstimateOfTenThousandComponentsCanBeCopied) {
  Fill(core::kMaxComponents);
  EstimateRecord* source = Est();
  ASSERT_EQ(core::CountComponents(), core::kMaxComponents);
  // The limit applies to each estimate alone: the full source refuses one more component, yet a
  // copy of equal size can exist beside it. The copy must refuse as well, so its own count has to
  // be right.
  EXPECT_EQ(Run("subcomponent OneTooMany"), Code(37));
  EXPECT_EQ(core::CountComponents(), core::kMaxComponents);

  EXPECT_EQ(Run("estcopy Copy"), kOk);
  EXPECT_EQ(Est()->name.str(), "Copy");
  EXPECT_EQ(core::CountComponents(), core::kMaxComponents);
  EXPECT_EQ(core::CountEstimateComponents(source), core::kMaxComponents);
  EXPECT_EQ(Shape(Est()->topcomponent), Shape(source->topcomponent));
  EXPECT_EQ(Run("goto C9999"), kOk);
  // 9902 - 2 is a multiple of 100, so C9902 starts the last group, and C9999 is one of its
  // children.
  EXPECT_EQ(Current()->parent->name.str(), "C9902");
  EXPECT_EQ(Run("component OneTooMany"), Code(37));
}

// `names` and `current` give the list of estimates and the name of the current one after the line.
struct EstimateSelectCase {
  std::string line;
  int answer;  // -1: no question expected
  std::string code;
  std::string names;
  std::string current;
};

TEST_F(EstimateCommands, DeleteAndSelect) {
  // Deleting B leaves A current; deleting A itself makes Estimate1 current and not B. A question
  // comes up only for an estimate with changes, and Cancel keeps it but still returns kOk.
  const EstimateSelectCase cases[] = {
      {"estdelete B", -1, kOk, "Estimate1 A", "A"},
      {"estdelete A", -1, kOk, "Estimate1 B", "Estimate1"},
      {"estdelete a", 0, kOk, "Estimate1 A B", "A"},
      {"estdelete A", 1, kOk, "Estimate1 B", "Estimate1"},
      {"estdelete Nope", -1, Code(6), "Estimate1 A B", "A"},
      {"estdelete 'A'", -1, Code(4), "Estimate1 A B", "A"},
      {"estselect b", -1, kOk, "Estimate1 A B", "B"},
      {"estselect C", -1, Code(6), "Estimate1 A B", "A"},
      {"estselect 4", -1, Code(4), "Estimate1 A B", "A"},
  };
  for (const EstimateSelectCase& c : cases) {
    Restart();
    BuildTwoEstimates();
    // Building marks the estimates as modified, so all flags are cleared and only A's is set again
    // where a question is expected.
    for (EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) e->modified = 0;
    if (c.answer >= 0) {
      Est()->modified = 1;
      Answer(c.answer == 1);
    }
    EXPECT_EQ(Run(c.line), c.code) << c.line;
    EXPECT_EQ(EstimateNames(), c.names) << c.line;
    EXPECT_EQ(Est()->name.str(), c.current) << c.line;
    const std::vector<std::string> texts = BoxTexts();
    const bool asked = !texts.empty() && texts.front() == "Estimate modified but not saved -- OK to delete?";
    EXPECT_EQ(asked, c.answer >= 0) << c.line;
  }
}

TEST_F(EstimateCommands, SelectingAnEstimateBringsBackItsCurrentComponent) {
  BuildTwoEstimates();
  // Each estimate remembers its own current component, so working in B must not disturb X1 in A.
  Build({"goto X1", "estselect B", "subcomponent Bx"});
  EXPECT_EQ(Run("estselect A"), kOk);
  EXPECT_EQ(Current()->name.str(), "X1");
  EXPECT_EQ(Run("goto Bx"), Code(8));  // components are looked up in the current estimate
}

TEST_F(EstimateCommands, DeletingTheLastEstimateLeavesAFreshOne) {
  // Without changes no question comes up, so no answer has to be prepared. The list never becomes
  // empty: a new estimate named Estimate1 takes the place of the deleted one and accepts commands
  // at once.
  Est()->modified = 0;
  EXPECT_EQ(Run("estdelete Estimate1"), kOk);
  EXPECT_EQ(EstimateNames(), "Estimate1");
  EXPECT_EQ(Shape(Top()), "Component1");
  EXPECT_EQ(Run("subcomponent Works"), kOk);
}

struct EstimateTextCase {
  std::string line;
  std::string code;
  std::string text;
};

TEST_F(EstimateCommands, NameIdAndComment) {
  const std::string del(1, '\x7f');
  // The current estimate's own name is not a collision, so A may become "a", while the names of
  // the other two give 5. An empty name is invalid.
  const EstimateTextCase names[] = {
      {"estname a", kOk, "a"},
      {"estname \"New name  \"", kOk, "New name"},
      {"estname b", Code(5), "A"},
      {"estname Estimate1", Code(5), "A"},
      {"estname \"\"", Code(4), "A"},
  };
  for (const EstimateTextCase& c : names) {
    Restart();
    BuildTwoEstimates();
    Est()->modified = 0;
    Est()->needscalc = 0;
    EXPECT_EQ(Run(c.line), c.code) << c.line;
    EXPECT_EQ(Est()->name.str(), c.text) << c.line;
    EXPECT_EQ(Est()->modified, c.code == kOk ? 1 : 0) << c.line;
    EXPECT_EQ(Est()->needscalc, 0) << c.line;
  }
  const EstimateTextCase ids[] = {
      {"estid", kOk, "    "},
      {"estid AB", kOk, "AB"},
      {"estid WXYZ1", Code(3), "    "},
      {"estid W" + del + "YZ", kOk, "W YZ"},
      {"estid W Y", Code(12), "    "},
  };
  for (const EstimateTextCase& c : ids) {
    Restart();
    Est()->modified = 0;
    EXPECT_EQ(Run(c.line), c.code) << c.line;
    EXPECT_EQ(Est()->id.str(), c.text) << c.line;
    EXPECT_EQ(Est()->modified, c.code == kOk ? 1 : 0) << c.line;
  }
  Restart();
  // Only the quoted argument is stored and the words after it are ignored, where ESTID refuses
  // them. The DEL becomes a blank.
  EXPECT_EQ(Run("estcomment \"an" + del + "estimate\" more words"), kOk);
  EXPECT_EQ(Est()->comment.str(), "an estimate");
  Answer(false);
  EXPECT_EQ(Run("estcomment"), kOk);
  EXPECT_EQ(Est()->comment.str(), "an estimate");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "OK to delete current estimate's comment?");
  Answer(true);
  EXPECT_EQ(Run("estcomment"), kOk);
  EXPECT_EQ(Est()->comment.str(), "");
}

TEST_F(EstimateCommands, SkipLetsTheProgramEndWithoutAsking) {
  // The flag is global, so this check also shows that no value was carried over from an earlier
  // test.
  EXPECT_FALSE(core::EstSkipFlag);
  EXPECT_EQ(Run("estskip whatever follows"), kOk);
  EXPECT_TRUE(core::EstSkipFlag);
}

}  // namespace
}  // namespace cmdtree_test
