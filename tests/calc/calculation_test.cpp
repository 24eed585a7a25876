// Whole calculations against published model values, and the outcome of a
// pass: its numbered messages, needscalc and automatic estimation.
#include "CalcFixture.h"

namespace calctest {
namespace {

using models::kRELY;
using models::kSCED;

// ---- Published values -----------------------------------------------------

struct PhaseCase {
  const char* name;
  int phase;
  // Expected person-months of the phase.
  float effort;
};

// COCOMO 81 organic, 32 KDSI, all nominal: 3.2 x 32^1.05 = 121.77 PM spread
// 6 / 16 / 24 / 38 / 22 % (32,000 lies on the third size bound); schedule
// 2.5 x 121.77^0.38 = 15.50 months plus 12 % of it for requirements.
TEST_F(CalcTest, Cocomo85OrganicThirtyTwoKdsiMatchesThePublishedModel) {
  UseModel("COCOMO_85");
  // Sizes are given in lines, not thousands of lines.
  SetSize(top(), 32000);
  ASSERT_TRUE(Calculate());
  EXPECT_NEAR(DevelopmentEffort(), 121.77f, 0.005f);
  EXPECT_NEAR(DevelopmentSchedule(), 15.50f, 0.005f);
  // The requirements effort comes on top of the development total: 0.06 x 121.7748 = 7.3065, while
  // phases 1 to 4 take 16 + 24 + 38 + 22 = 100 percent of it.
  const PhaseCase phases[] = {
      {"RQ", 0, 7.3065f}, {"PD", 1, 19.4840f}, {"DD", 2, 29.2260f}, {"CT", 3, 46.2744f}, {"IT", 4, 26.7905f},
  };
  for (const auto& c : phases) {
    // The expected values are rounded to four decimals, so the tolerance is just above half a unit
    // in the last place.
    EXPECT_NEAR(core::PhaseEffort(c.phase), c.effort, 0.00006f) << c.name;
  }
  // Completion includes the requirements months: 1.12 x 15.504 = 17.3648.
  EXPECT_NEAR(est().completion, 17.3648f, 0.00006f);
  EXPECT_EQ(core::LastCalculationMessage(), 0);
  EXPECT_TRUE(AllResultsFinite());
}

TEST_F(CalcTest, CocomoII2000HundredKslocMatchesThePublishedModel) {
  struct Case {
    const char* name;
    uint8_t sced;  // rating of SCED on the top component; N leaves it inherited
    float effort;
    float schedule;  // 0: not checked
  } cases[] = {
      {"all nominal", N, 465.32f, 25.87f},
      {"SCED very low (x 1.43)", VL, 665.40f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Selecting the model inside the loop resets the estimate and its top component, so a rating
    // set for one row does not reach the next.
    UseModel("COCOMO_II.2000_Waterfall");
    SetSize(top(), 100000);
    if (c.sced != N) Rate(top(), kSCED, c.sced);
    ASSERT_TRUE(Calculate());
    EXPECT_NEAR(DevelopmentEffort(), c.effort, 0.005f);
    if (c.schedule != 0.0f) {
      EXPECT_NEAR(DevelopmentSchedule(), c.schedule, 0.005f);
    }
    EXPECT_NEAR(est().nominalpdtop5, 465.32f, 0.005f) << "the nominal sweep ignores SCED";
  }
}

// REVIC 9.2 adds a transition phase (22 % of the development effort, 28 % of
// the schedule) and prices every phase at 11,096 per person-month; organic
// 32 KDSI: 3.4644 x 32^1.05 = 131.836 PM, schedule 3.65 x 131.836^0.38.
TEST_F(CalcTest, Revic92WithTransitionCostAndMaintenance) {
  UseModel("REVIC_9.2");
  SetSize(top(), 32000);
  ASSERT_TRUE(Calculate());
  const double effort = 131.83645, schedule = 23.32955;
  // The actual values are read while the table is being initialized, so the table has to stay
  // below the calculation.
  struct Case {
    const char* name;
    float actual;
    double expected;
  } cases[] = {
      {"development effort", DevelopmentEffort(), effort},
      {"requirements effort, 12 %", core::PhaseEffort(0), 0.12 * effort},
      {"transition effort, 22 %", core::PhaseEffort(6), 0.22 * effort},
      {"development schedule", DevelopmentSchedule(), schedule},
      {"requirements months, 30 %", core::PhaseDuration(0), 0.30 * schedule},
      {"transition months, 28 %", core::PhaseDuration(6), 0.28 * schedule},
      {"completion", est().completion, 1.58 * schedule},
      {"cost of phases 0..6", core::PhaseRangeCost(0, 6) / 11096, 1.34 * effort},
      {"annual maintenance, PACT 15 %", core::PhaseEffort(7), 0.15 * effort},
      {"annual maintenance cost", core::PhaseCost(7) / 11096, 0.15 * effort},
  };
  // Costs were divided by the monthly rate above, which turns them back into person-months and
  // lets one tolerance serve every row. The sums are 1 + 0.30 + 0.28 = 1.58 for completion and 1 +
  // 0.12 + 0.22 = 1.34 for cost, which leaves maintenance out.
  for (const auto& c : cases) EXPECT_NEAR(c.actual, c.expected, 0.0005) << c.name;
}

TEST_F(CalcTest, PhaseSharesInterpolateBetweenSizeClassesAndHoldOutsideThem) {
  UseModel("COCOMO_85");  // organic; bounds 2,000 8,000 32,000 128,000 512,000
  struct Case {
    double size;
    // The two differ by one where shares are interpolated and are equal outside the bounds. A size
    // on a bound belongs to the interval below it, so 32,000 gives 1 and 2.
    int sizeClass, position;
    // 5,000 lies midway between 2,000 and 8,000, so its DD share of 25.5 is halfway from 26 to 25.
    // In the same way 20,000 lies midway between 8,000 and 32,000.
    float dd, ct, it;  // effort percent
  } cases[] = {
      {1000, 0, 0, 26, 42, 16},     // below the first bound: class 0 unchanged
      {2000, 0, 1, 26, 42, 16},     // on the first bound
      {5000, 0, 1, 25.5f, 41, 17.5f},
      {20000, 1, 2, 24.5f, 39, 20.5f},
      {32000, 1, 2, 24, 38, 22},
      {512000, 3, 4, 22, 34, 28},
      {600000, 4, 4, 22, 34, 28},   // above the last bound: class 4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    // Neither value is a valid result, so an output that SizeClass fails to set shows up as a
    // mismatch.
    int sizeClass = -1, position = -1;
    core::SizeClass(c.size, sizeClass, position);
    EXPECT_EQ(sizeClass, c.sizeClass);
    EXPECT_EQ(position, c.position);
    // Fills the shared PhaseEffortShare table read below, so it must run first for each size. The
    // table holds fractions, hence the division of the expected percentages by 100.
    core::PhaseEffortFractions(c.size);
    EXPECT_NEAR(core::PhaseEffortShare[0], 0.06f, 1e-6f);
    EXPECT_NEAR(core::PhaseEffortShare[2], c.dd / 100, 1e-6f);
    EXPECT_NEAR(core::PhaseEffortShare[3], c.ct / 100, 1e-6f);
    EXPECT_NEAR(core::PhaseEffortShare[4], c.it / 100, 1e-6f);
    EXPECT_EQ(core::PhaseEffortShare[5], 0.0f) << "phase 5 does not take part";
  }
}

TEST_F(CalcTest, AdaProcessModelInterpolatesThePhaseTablesByApm) {
  UseModel("APM_88");
  est().apmworksheet = 0;
  struct Case {
    float apm;
    float rq;  // organic RQ effort percent: 10 at APM 0, the main table's 6 at 0.16
  } cases[] = {{0, 10}, {0.08f, 8}, {0.16f, 6}};
  for (const auto& c : cases) {
    est().apm = c.apm;
    // No calculation runs between the rows, so the function has to work from the current apm. At
    // 0.08, half of 0.16, the result is 10 + 0.5 x (6 - 10) = 8.
    EXPECT_NEAR(core::PhaseEffortPercent(0, 2), c.rq, 1e-5f) << c.apm;
  }
}

TEST_F(CalcTest, EffortMultipliersScaleTheRealSweepButNotTheNominalOne) {
  UseModel("COCOMO_85");
  est().calcmodel = 0;  // intermediate: one multiplier per rating
  SetSize(top(), 32000);
  Rate(top(), kRELY, VH);  // 1.40
  ASSERT_TRUE(Calculate());
  EXPECT_NEAR(DevelopmentEffort(), 121.7748f * 1.40f, 0.01f);
  EXPECT_NEAR(est().nominalpdtop5, 121.7748f, 0.001f);
  // With a single component, its nominal figure must equal that of the whole estimate.
  EXPECT_NEAR(core::ComponentNominalPdToP5(top()), 121.7748f, 0.001f);
}

TEST_F(CalcTest, HoursPerMonthScalesTheEffortEquation) {
  // A copy is changed so that the built-in model keeps its own hours for other tests.
  models::ModelRecord* m = CopyOfModel("COCOMO_85", "Hours160");
  m->HoursPerPM = 160;
  UseModel(m);
  SetSize(top(), 32000);
  ASSERT_TRUE(Calculate());
  // The same work fills fewer of the longer months: 121.7748 x 0.95 = 115.686.
  EXPECT_NEAR(DevelopmentEffort(), 121.7748f * 152.0f / 160.0f, 0.001f);
}

TEST_F(CalcTest, ParentsCarryTheSumOfTheirChildren) {
  UseModel("COCOMO_85");
  // The parent has no size of its own; the three leaves add up to 12,000 + 8,000 + 12,000 =
  // 32,000.
  ComponentRecord* a = AddChild(top(), 0);
  ComponentRecord* a1 = AddChild(a, 12000);
  ComponentRecord* a2 = AddChild(a, 8000);
  ComponentRecord* b = AddChild(top(), 12000);
  ASSERT_TRUE(Calculate());
  // One increment: the whole project's 32,000 lines give 121.77 PM, shared by size.
  EXPECT_NEAR(core::ComponentPhaseEffortSum(top(), 1, 5), 121.7748f, 0.001f);
  // The share is 121.7748 x 12 / 32 = 45.67. Putting 12 KDSI through the equation alone would give
  // about 43.48, because the exponent is above 1, so this tells the two methods apart.
  EXPECT_NEAR(core::ComponentPhaseEffortSum(a1, 1, 5), 121.7748f * 12 / 32, 0.001f);
  for (int p = 0; p <= 6; ++p) {
    EXPECT_FLOAT_EQ(a->effort[p], a1->effort[p] + a2->effort[p]) << p;
    EXPECT_FLOAT_EQ(top()->effort[p], a->effort[p] + b->effort[p]) << p;
  }
}

// ---- Outcome of a pass ------------------------------------------------------

TEST_F(CalcTest, SizeZeroCalculatesWithoutErrorOrWarning) {
  UseModel("COCOMO_85");
  SetSize(top(), 0);
  // Switched off beforehand so that the last check can only succeed if the pass switches it on.
  core::AutoCalcOff();
  ASSERT_TRUE(Calculate());
  EXPECT_EQ(core::LastCalculationMessage(), 0);
  // The two codes mark "nothing reported" differently: 0 for the calculation message and -1 for
  // the last error.
  EXPECT_EQ(core::LastErrorCode(), -1);
  EXPECT_EQ(core::PhaseRangeEffort(0, 7), 0.0f);
  EXPECT_EQ(est().completion, 0.0f);
  EXPECT_EQ(est().needscalc, 0);
  EXPECT_TRUE(core::AutomaticEstimation) << "a successful pass switches automatic estimation on";
}

TEST_F(CalcTest, SmallSizeWarnsInTheFinalPassOnly) {
  struct Case {
    const char* model;
    double size;
    bool warns;
  } cases[] = {
      {"COCOMO_85", 1500, true},
      {"COCOMO_85", 1999, true},
      {"COCOMO_85", 2000, false},
      {"COCOMO_II.2000_Waterfall", 1500, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.size));
    UseModel(c.model);
    SetSize(top(), c.size);
    ASSERT_TRUE(Calculate());
    // The limit itself does not warn: 1,999 lines give message 62, and 2,000 give none.
    EXPECT_EQ(core::LastCalculationMessage(), c.warns ? 62 : 0);
    EXPECT_EQ(core::LastErrorCode(), -1) << "the warning leaves LastError alone";
    bool failed = true;
    // The first argument makes this a trial pass. It also has to clear the 62 that the calculation
    // above may have left, and failed starts as true so that success must be reported actively.
    core::CalculationPass(true, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(core::LastCalculationMessage(), 0) << "a trial pass never warns";
  }
}

TEST_F(CalcTest, FailuresReportTheirNumberedErrorAndSwitchAutomaticEstimationOff) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*arrange)(ComponentRecord* top);
    int error;
  } cases[] = {
      {"EAF below 1e-20", [](ComponentRecord* t) {
         // Six factors of 0.0001 multiply to 1e-24. Five would only come to 1e-20, the limit
         // itself.
         for (int d : {0, 1, 2, 3, 6, 7}) Type(t, d, 0.0001f);
       }, 74},
      {"a rating the model leaves undefined", [](ComponentRecord* t) { Rate(t, kRELY, XH); }, 40},
      {"an effort above 100,000,000 PM", [](ComponentRecord* t) { SetSize(t, 1e12); }, 45},
      {"a negative size", [](ComponentRecord* t) { SetSize(t, -5); }, 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseModel("COCOMO_II.2000_Waterfall");
    // Start from a valid size, so that what arrange changes is the only reason to fail.
    SetSize(top(), 100000);
    c.arrange(top());
    // Put both states opposite to what a failure leaves behind, so the checks below see the effect
    // of this pass and not of the previous row.
    core::AutoCalcOn();
    core::ClearLastErrorCode();
    EXPECT_FALSE(Calculate());
    EXPECT_EQ(core::LastCalculationMessage(), c.error);
    EXPECT_EQ(core::LastErrorCode(), c.error);
    EXPECT_EQ(est().needscalc, 1);
    EXPECT_FALSE(core::AutomaticEstimation);
    // Even a failed pass must not leave infinities or NaNs in the results.
    EXPECT_TRUE(AllResultsFinite());
  }
}

TEST_F(CalcTest, AnEafBeyondTheSingleRangeFailsWithoutInfinities) {
  models::ModelRecord* m = CopyOfModel("COCOMO_II.2000_Waterfall", "AllDrivers");
  m->DriverEnabled.fill(1);
  UseModel(m);
  SetSize(top(), 100000);
  // A float ends near 3.4e38, so a running product in single precision would overflow at about the
  // 39th factor.
  for (int d = 0; d < 56; ++d) Type(top(), d, 9.9999f);  // 55 factors of ~10 reach 1e55
  EXPECT_FALSE(Calculate());
  EXPECT_EQ(core::LastCalculationMessage(), 45);
  EXPECT_TRUE(AllResultsFinite());
}

TEST_F(CalcTest, TypedMultiplierNeedsNoRatingOfTheModel) {
  UseModel("COCOMO_II.2000_Waterfall");
  SetSize(top(), 100000);
  // Typing a value clears devrated, so the multiplier comes from devvalue.
  Type(top(), kRELY, 1.5f);
  ASSERT_TRUE(Calculate());
  // Twice the usual tolerance, because the rounding in 465.32 is multiplied by 1.5 as well.
  EXPECT_NEAR(DevelopmentEffort(), 465.32f * 1.5f, 0.01f);
}

TEST_F(CalcTest, HooksSeeTheSwitchAndTheStatusText) {
  UseModel("COCOMO_85");
  SetSize(top(), 32000);
  std::string status;
  int on = 0, off = 0, cleared = 0;
  // Installed after the setup calls, so the counters see the calculation alone. The hooks refer to
  // local variables and can be called only while this test body runs.
  core::hooks().ShowStatus = [&](const std::string& text) { status = text; };
  core::hooks().ClearStatus = [&] { ++cleared; };
  core::hooks().AutoCalcOn = [&] { ++on; };
  core::hooks().AutoCalcOff = [&] { ++off; };
  ASSERT_TRUE(Calculate());
  // The trailing blanks are part of the expected text.
  EXPECT_EQ(status, "Performing COCOMO calculations...       ");
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(off, 0);
}

TEST_F(CalcTest, EveryPassClearsTheOldResults) {
  UseModel("COCOMO_85");
  SetSize(top(), 32000);
  ASSERT_TRUE(Calculate());
  // Plant values in places where this project must end up with zero, so that anything not cleared
  // by the next pass stays visible.
  est().nosced = 5.0f;
  est().effort[5][7] = 9.0f;
  est().breakageeffort[2][3] = 9.0f;
  SetSize(top(), 16000);
  ASSERT_TRUE(Calculate());
  EXPECT_EQ(est().nosced, 0.0f);
  EXPECT_EQ(est().effort[5][7], 0.0f);
  EXPECT_EQ(est().breakageeffort[2][3], 0.0f);
  // About 58.81 person-months, which also shows that the new result replaces the old 121.77 and is
  // not added to it.
  EXPECT_NEAR(DevelopmentEffort(), 3.2 * std::pow(16.0, 1.05), 0.001);
}

// ---- Filters --------------------------------------------------------------

TEST_F(CalcTest, FiltersScaleEffortsAndDurationsOfTheirPhase) {
  UseModel("COCOMO_85");
  SetSize(top(), 32000);
  ASSERT_TRUE(Calculate());
  // Keep the unfiltered results as values, because the next calculation overwrites them.
  const float ct = core::PhaseEffort(3), dd = core::PhaseDuration(2), pd = core::PhaseEffort(1);
  est().modelfilters = 0;
  // Filters are percentages with the phase as first index: 50 halves the effort of phase 3, and
  // 200 doubles the duration of phase 2.
  est().efilter[3][1] = 50;
  est().sfilter[2][1] = 200;
  ASSERT_TRUE(Calculate());
  EXPECT_NEAR(core::PhaseEffort(3), ct / 2, 0.0001f);
  EXPECT_NEAR(core::PhaseDuration(2), dd * 2, 0.0001f);
  EXPECT_FLOAT_EQ(core::PhaseEffort(1), pd);
  // Only the switch changes here. The 50 stays in the table, yet the effort has to return to its
  // unfiltered value.
  est().filterson = 0;
  ASSERT_TRUE(Calculate());
  EXPECT_FLOAT_EQ(core::PhaseEffort(3), ct) << "filters off";
}

}  // namespace
}  // namespace calctest
