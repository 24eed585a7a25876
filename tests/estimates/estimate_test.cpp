// The estimate record and the estimate list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixture.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/UiState.h"
#include "models/Catalogue.h"

using namespace core;
using estimates_test::EstimatesTest;
using estimates_test::MakeModel;

namespace {

class EstimateTest : public EstimatesTest {
 protected:
  // A new estimate linked at the head of the list.
  EstimateRecord* Push(const std::string& name) {
    EstimateRecord* e = NewEstimate(2);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that has to return one.
    EXPECT_NE(e, nullptr);
    e->name = name;
    // Linking at the head means the newest comes first: pushing A, B and C gives C, B, A.
    e->next = EstimateList;
    EstimateList = e;
    return e;
  }
  std::vector<std::string> ListNames() const {
    std::vector<std::string> names;
    for (EstimateRecord* e = EstimateList; e != nullptr; e = e->next) names.push_back(e->name.str());
    return names;
  }
};

TEST_F(EstimateTest, NewEstimateTakesItsDefaultsFromTheModel) {
  EstimateRecord* e = NewEstimate(2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->next, nullptr) << "not linked";
  EXPECT_TRUE(e->name.empty());
  EXPECT_EQ(e->id.str(), "    ");
  EXPECT_EQ(e->model, cocomo_);
  EXPECT_EQ(e->modelfilename.size(), 255u);
  // The file name keeps the padding of the model's field: 18 characters of text, then blanks up to
  // 255. The labor class names below lose theirs.
  EXPECT_EQ(e->modelfilename.view().substr(0, 19), ":COCOMO test model ");
  EXPECT_EQ(e->modified, 1);
  EXPECT_EQ(e->needscalc, 1);
  EXPECT_FLOAT_EQ(e->scedfactor, 1.0f);
  EXPECT_EQ(e->mode, 1);
  EXPECT_EQ(e->calcmodel, 0);
  EXPECT_EQ((std::array<int, 5>{e->prec, e->flex, e->resl, e->team, e->pmat}), (std::array<int, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(e->apmworksheet, 1);
  // The model's four ratings come first, then its two MnApmRatings.
  EXPECT_EQ(e->apmrating, (std::array<uint8_t, 6>{1, 2, 3, 4, 5, 0}));
  EXPECT_FLOAT_EQ(e->apm, 0.12f);
  EXPECT_FLOAT_EQ(e->mnapm, 0.08f);
  EXPECT_EQ(e->modellabor, 1);
  EXPECT_EQ(e->laborname[3].str(), "Class 3") << "trailing blanks removed";
  // MakeModel sets each rate to 1000 times the class plus the column, so class 12 column 10 is
  // 12010. The last and the first entry together show that neither index is shifted.
  EXPECT_EQ(e->laborrate[12][10], 12010);
  EXPECT_EQ(e->laborrate[1][1], 1001);
  EXPECT_EQ(e->startpoint, 3);
  EXPECT_EQ(e->breakage[20], 0);
  EXPECT_EQ(e->milestone[2], 5);
  EXPECT_EQ(e->milestone[20], 5);
  EXPECT_EQ(e->filterson, 1);
  EXPECT_EQ(e->modelfilters, 1);
  EXPECT_EQ(e->efilter[0][1], 100);
  EXPECT_EQ(e->sfilter[7][20], 100);
  EXPECT_EQ(e->increments, 1);
  EXPECT_EQ(e->topcomponent, nullptr);
  delete e;
}

TEST_F(EstimateTest, TheModelKindChoosesTheFamilyDefault) {
  models::ModelRecord* cocomo81 = MakeModel(0, "COCOMO 81 test model");
  models::PushModel(cocomo81);
  struct Case {
    int kind;
    bool cocomo81Default;
    models::ModelRecord* expected;
    uint8_t useamcf;
  };
  // Kinds 0, 1 and 2 all take the default COCOMO model, whatever its own kind, and kind 3 the
  // COSYSMO one. useamcf follows the model found and not the kind asked for: kind 0 gets 1 from
  // the kind 2 default, while kind 2 gets 0 once the default is the COCOMO 81 model.
  const Case cases[] = {
      {0, false, cocomo_, 1}, {1, false, cocomo_, 1},   {2, false, cocomo_, 1},
      {3, false, cosysmo_, 0}, {2, true, cocomo81, 0},  {3, true, cosysmo_, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.cocomo81Default ? " with a COCOMO 81 default" : ""));
    models::SetDefaultCOCOMODatabase(c.cocomo81Default ? cocomo81 : cocomo_);
    EstimateRecord* e = NewEstimate(c.kind);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->model, c.expected);
    EXPECT_EQ(e->useamcf, c.useamcf) << "AMCF sizing only under COCOMO II";
    delete e;
  }
}

TEST_F(EstimateTest, ResetKeepsTheTextsAndTheTreeAndResetsEverythingElse) {
  BuildSampleTree();
  EstimateRecord* e = est_;
  ComponentRecord* top = e->topcomponent;
  ComponentRecord* current = Named("A1");
  e->curcomponent = current;
  e->name = "Mine";
  e->id = "X1";
  e->comment = "kept";
  e->filename = "old.pmt";
  // From here each value is moved off its default, one or more for each group of fields, so that a
  // group the reset leaves out shows up below.
  e->modified = 0;
  e->needscalc = 0;
  e->mode = 2;
  e->apm = 0.3f;
  e->modellabor = 0;
  e->laborrate[2][1] = 5;
  e->breakage[3] = 40;
  e->milestone[4] = 7;
  e->delay[2][5] = 1.5f;
  e->filterson = 0;
  e->efilter[3][4] = 50;
  e->schedmode = 2;
  e->schedule[3] = 4;
  e->increments = 5;
  e->effort[2][3] = 99;
  e->completion = 12;
  e->trialcount = 500;
  e->mc_trials_effort[500] = 7;

  // Kind 3 is asked for while the estimate uses the COCOMO model, so the model has to change too.
  // Both test models carry the same defaults, so the numbers expected below are the same for
  // either.
  EXPECT_TRUE(ResetEstimate(e, 3));
  EXPECT_EQ(e->name.str(), "Mine");
  EXPECT_EQ(e->id.str(), "X1");
  EXPECT_EQ(e->comment.str(), "kept");
  EXPECT_EQ(e->topcomponent, top);
  EXPECT_EQ(e->curcomponent, current);
  EXPECT_EQ(EstimateList, e);
  EXPECT_EQ(e->model, cosysmo_) << "whatever model it used before";
  // The file name is the one text that is not kept.
  EXPECT_TRUE(e->filename.empty());
  EXPECT_EQ(e->modified, 1);
  EXPECT_EQ(e->needscalc, 1);
  EXPECT_EQ(e->mode, 1);
  EXPECT_FLOAT_EQ(e->apm, 0.12f);
  EXPECT_EQ(e->modellabor, 1);
  // Class 2 column 1 is back at the model's 2001.
  EXPECT_EQ(e->laborrate[2][1], 2001);
  EXPECT_EQ(e->breakage[3], 0);
  EXPECT_EQ(e->milestone[4], 5);
  EXPECT_EQ(e->delay[2][5], 0);
  EXPECT_EQ(e->filterson, 1);
  EXPECT_EQ(e->efilter[3][4], 100);
  EXPECT_EQ(e->schedmode, 0);
  EXPECT_EQ(e->schedule[3], 0);
  EXPECT_EQ(e->increments, 1);
  EXPECT_EQ(e->effort[2][3], 0);
  EXPECT_EQ(e->completion, 0);
  EXPECT_EQ(e->trialcount, 0);
  EXPECT_EQ(e->mc_trials_effort[500], 0);
  EXPECT_EQ(CountComponents(), 5) << "the tree is untouched";
}

TEST_F(EstimateTest, ResetRecreatesAMissingDefaultModel) {
  // Made with kind 3, so the estimate's own model is not the one deleted below.
  EstimateRecord* e = NewEstimate(3);
  ASSERT_NE(e, nullptr);
  models::DeleteModelByName("COCOMO test model");
  // The catalogue owned the deleted model, so the fixture's pointer to it is dropped.
  cocomo_ = nullptr;
  ASSERT_EQ(models::GetDefaultCOCOMODatabase(), nullptr);

  EXPECT_TRUE(ResetEstimate(e, 2));
  ASSERT_NE(e->model, nullptr);
  EXPECT_EQ(e->model, models::GetDefaultCOCOMODatabase());
  EXPECT_EQ(e->model, models::ModelList) << "re-created at the head of the catalogue";
  // 4001 is the rate MakeModel gives class 4 column 1, so the model was rebuilt from the emergency
  // copies that SetUp handed over.
  EXPECT_EQ(e->laborrate[4][1], 4001);
  delete e;
}

TEST_F(EstimateTest, ResetWithoutAnyDefaultModelLeavesTheEstimateAlone) {
  EstimateRecord* e = NewEstimate(2);
  ASSERT_NE(e, nullptr);
  e->mode = 2;
  e->needscalc = 0;
  models::DeleteModelByName("COCOMO test model");
  // With the default model deleted, the reset has to create one again, and this makes that
  // creation fail.
  models::SimulateModelAllocationFailures(1);
  // Cleared so that the 37 read below can only come from the reset.
  ClearLastErrorCode();

  EXPECT_FALSE(ResetEstimate(e, 2));
  EXPECT_EQ(LastErrorCode(), 37) << "the catalogue reports it";
  // The mode and needscalc set above are still there, so the reset finds its model before it
  // changes them.
  EXPECT_EQ(e->mode, 2);
  EXPECT_EQ(e->needscalc, 0);
  // The reset used up the one failure armed before, so NewEstimate needs its own.
  models::SimulateModelAllocationFailures(1);
  EXPECT_EQ(NewEstimate(2), nullptr);
  // Disarms any failure left over.
  models::SimulateModelAllocationFailures(0);
  delete e;
}

TEST_F(EstimateTest, AllocationFailureSetsMemoryStatus) {
  // Only the next allocation fails; the one after it succeeds and sets MemoryStatus back to 0.
  SimulateEstimateAllocationFailures(1);
  EXPECT_EQ(NewEstimate(2), nullptr);
  EXPECT_EQ(MemoryStatus, -1);
  EstimateRecord* e = NewEstimate(2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(MemoryStatus, 0);
  delete e;
}

TEST_F(EstimateTest, FindEstimateIgnoresCaseAndTrailingBlanks) {
  StartEstimate();
  // The new estimate becomes the head of the list, so the first search below has to go past it to
  // reach est_.
  Push("Second");
  EXPECT_EQ(FindEstimate("estimate1  "), est_);
  EXPECT_EQ(FindEstimate("SECOND")->name.str(), "Second");
  // The whole name has to match: the beginning of Estimate1 is not enough, and in the next line a
  // leading blank counts.
  EXPECT_EQ(FindEstimate("Estimate"), nullptr);
  EXPECT_EQ(FindEstimate(" Estimate1"), nullptr);
}

TEST_F(EstimateTest, TheFirstEstimateFollowsTheStartUpChoice) {
  struct Case {
    bool startEmpty;
    char displayed;
  };
  // COSYSMO is chosen only when the program starts empty and the displayed kind is 's'. The first
  // case has the same 's' with the wizard start and still gets the COCOMO model.
  const Case cases[] = {{false, 's'}, {true, 'b'}, {true, 'c'}, {true, 's'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.startEmpty ? "empty start, " : "") + c.displayed);
    ResetEstimateModule();
    StartWith = c.startEmpty ? StartChoice::Empty : StartChoice::Wizard;
    ModelsDisplayedKind = c.displayed;
    ASSERT_TRUE(CreateFirstEstimate());
    const bool cosysmo = c.startEmpty && c.displayed == 's';
    EXPECT_EQ(curest->model, cosysmo ? cosysmo_ : cocomo_);
    EXPECT_EQ(curest->name.str(), "Estimate1");
    // NewEstimate sets modified to 1, so creating the first estimate has to clear it again.
    EXPECT_EQ(curest->modified, 0);
    EXPECT_EQ(EstimateList, curest);
    EXPECT_EQ(ournonameestimate, curest);
  }
}

TEST_F(EstimateTest, EnsureEstimateCreatesEstimateAndTopComponentAndShowsThem) {
  std::vector<std::string> calls;
  // The three hooks write to one list, which shows their order as well as that each ran: the title
  // first, then the estimate, then the component.
  hooks().SetEstimateTitle = [&](EstimateRecord* e) { calls.push_back("title " + e->name.str()); };
  hooks().FillInEstimate = [&] { calls.push_back("estimate"); };
  hooks().FillInComponent = [&] { calls.push_back("component"); };
  EnsureEstimate();
  ASSERT_NE(curest, nullptr);
  EXPECT_EQ(curest->topcomponent->name.str(), "Component1");
  EXPECT_EQ(curest->curcomponent, curest->topcomponent);
  EXPECT_EQ(calls, (std::vector<std::string>{"title Estimate1", "estimate", "component"}));

  calls.clear();
  // An estimate and its top component are there already, so no hook may be called a second time.
  EnsureEstimate();
  EXPECT_TRUE(calls.empty()) << "nothing to do";
}

TEST_F(EstimateTest, DeletingTheOnlyEstimateEmptiesTheListUntilTheNextCommand) {
  StartEstimate();
  std::vector<EstimateRecord*> closed;
  hooks().CloseEstimateReports = [&](EstimateRecord* e) { closed.push_back(e); };
  // Kept to compare addresses with after the delete; the estimate itself must not be read any
  // more.
  EstimateRecord* only = curest;
  DeleteEstimate(only);
  EXPECT_EQ(closed, std::vector<EstimateRecord*>{only});
  EXPECT_EQ(EstimateList, nullptr);
  EXPECT_EQ(curest, nullptr);
  EXPECT_EQ(ournonameestimate, nullptr);

  // Stands in for the next command, which finds the list empty and gets a new estimate with a new
  // top component.
  EnsureEstimate();
  ASSERT_NE(curest, nullptr);
  EXPECT_EQ(curest->name.str(), "Estimate1");
  EXPECT_EQ(curest->topcomponent->name.str(), "Component1");
}

TEST_F(EstimateTest, DeletingTheCurrentEstimateMakesTheHeadCurrent) {
  struct Case {
    const char* current;
    const char* deleted;
    const char* expectedCurrent;
    std::vector<std::string> remaining;
  };
  // The list is C, B, A at the start of each case. Deleting the current estimate makes the head of
  // what remains current: without B that is C, and without C it is B. Deleting C while A is
  // current leaves A current.
  const Case cases[] = {
      {"B", "B", "C", {"C", "A"}},  // its neighbour A is not chosen
      {"A", "A", "C", {"C", "B"}},
      {"C", "C", "B", {"B", "A"}},
      {"A", "C", "A", {"B", "A"}},  // another estimate: the current one stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("delete ") + c.deleted + " while " + c.current + " is current");
    ResetEstimateModule();
    Push("A");
    Push("B");
    Push("C");
    curest = FindEstimate(c.current);
    curest->topcomponent = nullptr;
    // The estimates from Push have no components, so this gives the current one its top component
    // before the delete.
    EnsureEstimate();
    DeleteEstimate(FindEstimate(c.deleted));
    EXPECT_EQ(curest->name.str(), c.expectedCurrent);
    EXPECT_EQ(ListNames(), c.remaining);
  }
}

// Carries the stop code from ThrowingStop to the catch below.
struct FatalStopped {
  int code;
};
// Throws in place of ending the process, so the test can go on after a fatal stop. Leaving by an
// exception keeps the noreturn promise, since control never comes back to the caller.
[[noreturn]] void ThrowingStop(int code) { throw FatalStopped{code}; }

TEST_F(EstimateTest, EnsureEstimateStopsTheProgramWhenMemoryRunsOut) {
  InstallFatalStop(&ThrowingStop);
  struct Case {
    const char* what;
    bool estimateFails;
  };
  // The first case fails on the estimate itself. In the second the estimate is made and its top
  // component fails. Both have to stop with code 2.
  for (const Case c : {Case{"estimate", true}, Case{"top component", false}}) {
    SCOPED_TRACE(c.what);
    ResetEstimateModule();
    if (c.estimateFails) {
      SimulateEstimateAllocationFailures(1);
    } else {
      SimulateComponentAllocationFailures(1);
    }
    try {
      EnsureEstimate();
      // Reached only if EnsureEstimate returned, which would mean that the program went on without
      // the record it needs.
      ADD_FAILURE() << "went on without " << c.what;
    } catch (const FatalStopped& stop) {
      EXPECT_EQ(stop.code, 2);
    }
  }
  // Takes ThrowingStop out again, so that it does not stay installed for the tests that follow.
  InstallFatalStop(nullptr);
}

}  // namespace
