// The model editor's calculation of the working estimate: one trial at the
// point values, a third sweep that fills nosced, its own error codes, and no
// automatic-estimation switch -- against the estimation program's calculation
// of the same estimate in the same binary.
#include <cmath>

#include "core/Calculate.h"
#include "core/Enumerations.h"
#include "core/Results.h"
#include "models/BuiltinModels.h"
#include "TormetFixture.h"

namespace tormettest {
namespace {

// Calculates one working estimate under two program profiles and compares the outcomes. The
// fixture builds the models, picks the defaults and gives the top component a size; a test then
// changes ratings, values or size and calls CalculateUnder. Both runs work on the same current
// estimate, so the results are copied into an Outcome before the next run overwrites them. The
// profile installed last stays in force until the teardown.
constexpr uint8_t VL = 1, N = 3, VH = 5, XH = 6;

// Published COCOMO II.2000 multipliers.
constexpr float kRelyVeryHigh = 1.26f;
constexpr float kScedVeryLow = 1.43f;

// A copy of the figures, since the next calculation writes into the same estimate record.
struct Outcome {
  bool ok;
  float nominal;      // nominalpdtop5
  float nosced;
  float development;  // effort of PD..P5
  float completion;
  int trials;
  int message;
};

// The members are public because the failure table's lambdas reach them through a
// TormetCalculation reference, which protected access would not allow.
class TormetCalculation : public TormetTest {
 public:
  void SetUp() override {
    TormetTest::SetUp();
    ASSERT_TRUE(models::BuildBuiltInModels());
    ASSERT_TRUE(models::ChooseStartupDefaults());
    // Has to come before SetSize, which writes through the current estimate's top component.
    core::EnsureEstimate();
    SetSize(100000);
  }

  core::ComponentRecord* top() { return core::curest->topcomponent; }
  // Replaces the whole distribution, so that a shape set earlier cannot still decide the size.
  void SetSize(double size) {
    top()->slocdist = core::DistributionRecord{};
    top()->slocdist.pointValue = size;
    top()->dsi = size;
  }
  // Clears the inherit flag so that the component's own rating counts; devrated chooses between
  // the rating here and the plain value that Type stores.
  void Rate(int driver, uint8_t rating) {
    top()->drivers.Edit().devinherit[driver] = 0;
    top()->drivers.Edit().devrated[driver] = 1;
    top()->drivers.Edit().devrating[driver] = rating;
  }
  void Type(int driver, float value) {
    top()->drivers.Edit().devinherit[driver] = 0;
    top()->drivers.Edit().devrated[driver] = 0;
    top()->drivers.Edit().devvalue[driver] = value;
  }

  void TearDown() override { TormetTest::TearDown(); }

  Outcome CalculateUnder(const core::ProgramProfile& profile) {
    // The profile goes in before the message tables are built, the same order as in the base
    // SetUp.
    core::InstallProgramProfile(profile);
    core::BuildMessageTables();
    // Starts as true, so a calculation that returned without setting it would count as failed.
    bool failed = true;
    core::CalculateEstimate(failed);
    const core::EstimateRecord& e = *core::curest;
    return {!failed,         e.nominalpdtop5, e.nosced, core::PhaseRangeEffort(1, 5), e.completion,
            e.trialcount,    core::LastCalculationMessage()};
  }
};

TEST_F(TormetCalculation, TheThirdSweepFillsNoscedAndChangesNothingElse) {
  struct Case {
    const char* name;
    uint8_t rely;
    uint8_t sced;
    float ratedOverNominal;  // nosced / nominalpdtop5
    float scedFactor;        // development effort / nosced
  } cases[] = {
      {"all nominal", N, N, 1.0f, 1.0f},
      {"RELY very high", VH, N, kRelyVeryHigh, 1.0f},
      {"SCED very low", N, VL, 1.0f, kScedVeryLow},
      {"both", VH, VL, kRelyVeryHigh, kScedVeryLow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rate(core::cdRELY, c.rely);
    Rate(core::cdSCED, c.sced);
    // Runs first in each round. From the second round on, the editor's run has already filled
    // nosced, so the 0 expected below also shows that a calculation clears the old value.
    const Outcome pelmar = CalculateUnder(core::PelmarProfile());
    const Outcome tormet = CalculateUnder(editor::TormetProfile());
    ASSERT_TRUE(pelmar.ok);
    ASSERT_TRUE(tormet.ok);
    EXPECT_EQ(pelmar.nosced, 0.0f) << "two sweeps leave nosced alone";
    EXPECT_GT(tormet.nominal, 0.0f);
    // With both drivers off nominal, nosced is 1.26 times the nominal effort and development 1.43
    // times nosced, about 1.80 times nominal in all.
    EXPECT_NEAR(tormet.nosced / tormet.nominal, c.ratedOverNominal, 1e-4f);
    EXPECT_NEAR(tormet.development / tormet.nosced, c.scedFactor, 1e-4f);
    // Compared exactly, without a tolerance: the extra sweep may not disturb any figure the two
    // programs share.
    EXPECT_EQ(tormet.nominal, pelmar.nominal);
    EXPECT_EQ(tormet.development, pelmar.development);
    EXPECT_EQ(tormet.completion, pelmar.completion);
  }
}

TEST_F(TormetCalculation, OneTrialAtThePointValuesWhateverTheTrialChoice) {
  // Drops the point value that SetUp stored, leaving the size to the uniform shape: (50000 +
  // 150000) / 2 = 100000.
  top()->slocdist = core::DistributionRecord{};
  top()->slocdist.shape = core::kShapeUniform;
  top()->slocdist.uniformMin = 50000;
  top()->slocdist.uniformMax = 150000;
  core::MonteCarloTrials = core::TrialChoice::Trials500;
  const Outcome pelmar = CalculateUnder(core::PelmarProfile());
  const Outcome tormet = CalculateUnder(editor::TormetProfile());
  EXPECT_EQ(pelmar.trials, 500);
  ASSERT_TRUE(tormet.ok);
  EXPECT_EQ(tormet.trials, 1);
  EXPECT_EQ(top()->dsi, 100000.0) << "the mean is the point value";
  // The single trial is stored at index 1 and covers phases 0 to 6, a wider range than the 1 to 5
  // of Outcome::development.
  EXPECT_EQ(core::curest->mc_trials_effort[1], core::PhaseRangeEffort(0, 6));
  EXPECT_EQ(tormet.development, pelmar.development);
}

TEST_F(TormetCalculation, FailuresReportTheProgramsCodeAndLeaveTheSwitchToPelmar) {
  struct Case {
    const char* name;
    void (*arrange)(TormetCalculation&);
    int pelmar;
    int tormet;
  } cases[] = {
      {"EAF below 1e-20", [](TormetCalculation& t) {
         // Six multipliers of 1e-4 give 1e-24, well below the limit; five would only reach 1e-20
         // itself.
         for (int d : {0, 1, 2, 3, 6, 7}) t.Type(d, 0.0001f);
       }, 74, 73},
      {"a power that cannot be computed", [](TormetCalculation& t) { t.SetSize(-5); }, 33, 69},
      {"a rating the model leaves undefined", [](TormetCalculation& t) { t.Rate(core::cdRELY, XH); }, 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh world, so the fixture is set up and torn down by hand inside the
    // loop. The framework's own calls come on top of these, so both must bear being run twice in a
    // row.
    SetUp();
    c.arrange(*this);
    core::AutomaticEstimation = true;
    EXPECT_FALSE(CalculateUnder(core::PelmarProfile()).ok);
    EXPECT_EQ(core::LastErrorCode(), c.pelmar);
    EXPECT_FALSE(core::AutomaticEstimation);
    // Switched on again because the first run's failure turned it off; otherwise the last check
    // could not tell whether the editor left it alone.
    core::AutomaticEstimation = true;
    // Drops what the first run showed, so that the count below belongs to the editor's run.
    boxes.Clear();
    EXPECT_FALSE(CalculateUnder(editor::TormetProfile()).ok);
    EXPECT_EQ(core::LastErrorCode(), c.tormet);
    EXPECT_EQ(boxes.Shown().size(), 1u) << "shown once";
    EXPECT_EQ(core::curest->needscalc, 1);
    EXPECT_TRUE(core::AutomaticEstimation) << "the editor has no such switch";
    TearDown();
  }
}

TEST_F(TormetCalculation, TooMuchNominalEffortStopsAfterTheFirstSweep) {
  SetSize(1e12);
  const Outcome tormet = CalculateUnder(editor::TormetProfile());
  EXPECT_FALSE(tormet.ok);
  EXPECT_EQ(tormet.message, 45);
  // Still 0, so the sweep that fills nosced was not reached.
  EXPECT_EQ(tormet.nosced, 0.0f);
}

TEST_F(TormetCalculation, SmallSizeWarnsSilently) {
  SetSize(1500);
  const Outcome tormet = CalculateUnder(editor::TormetProfile());
  EXPECT_TRUE(tormet.ok);
  // The warning can be read as the last calculation message although the run succeeds and no box
  // appears; the filled nosced shows that the sweeps went on to the end.
  EXPECT_EQ(tormet.message, 62);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_GT(tormet.nosced, 0.0f);
}

}  // namespace
}  // namespace tormettest
