// The schedule trade-off: the SCED curve read both ways, the scaled timeline
// over increments and milestones, and the nominal baseline built from a real
// calculation with the user's SCED setting put back afterwards.
#include <stdexcept>

#include "CalcFixture.h"

#include "core/Params.h"
#include "core/ScheduleTradeoff.h"
#include "support/ScedExample.h"

namespace calctest {
namespace {

using test_support::ExampleScedCurve;

// 0.80 lies halfway between the points 0.75 and 0.85, so its multiplier is (1.43 + 1.14) / 2 =
// 1.285, and the reverse read returns 0.80. An input outside the curve gives 0 in both directions
// instead of the nearest end.
TEST(ScedCurve, InterpolatesBetweenDefinedRatingsBothWays) {
  const tradeoff::ScedCurve curve = ExampleScedCurve();
  struct Case {
    bool fromSchedule;  // f -> EM, else EM -> f
    float in, out;
  } cases[] = {
      {true, 0.80f, 1.285f}, {true, 1.30f, 1.00f}, {true, 0.75f, 1.43f}, {true, 1.60f, 1.00f},
      {true, 0.70f, 0.0f},   {true, 1.70f, 0.0f},  {false, 1.14f, 0.85f}, {false, 1.285f, 0.80f},
      // the flat stretch above Nominal is skipped: 1.00 maps to where the curve first reaches it
      {false, 1.00f, 1.00f}, {false, 1.50f, 0.0f}, {false, 0.90f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.fromSchedule ? "f " : "EM ") << c.in);
    const float out = c.fromSchedule ? tradeoff::SCEDMultiplierForSchedule(curve, c.in)
                                     : tradeoff::ScheduleForSCEDMultiplier(curve, c.in);
    EXPECT_NEAR(out, c.out, 0.00001f);
  }
}

// With equal multipliers no schedule change alters the effort, and a single rating has no
// neighbour to interpolate to. The single point fails even when asked for exactly its own
// schedule, 1.0.
TEST(ScedCurve, FlatOrSingleRatingTablesCannotBeMovedAlong) {
  tradeoff::ScedCurve flat = ExampleScedCurve();
  flat.em = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f};
  tradeoff::ScedCurve single;
  single.s[3] = 1.0f;
  single.em[3] = 1.0f;
  EXPECT_TRUE(tradeoff::ScedCurveUsable(ExampleScedCurve()));
  EXPECT_FALSE(tradeoff::ScedCurveUsable(flat));
  EXPECT_FALSE(tradeoff::ScedCurveUsable(single));
  EXPECT_FALSE(tradeoff::ScedCurveUsable(tradeoff::ScedCurve{}));
  EXPECT_EQ(tradeoff::SCEDMultiplierForSchedule(single, 1.0f), 0.0f);
}

// A baseline of four development phases (durations RQ 2, PD 4, DD 6, CT 8,
// IT 10, TX 3) in every increment.
tradeoff::Baseline FourPhaseBaseline(int increments, int startpoint) {
  // Phases 0..4 add up to 30 months, 28 without RQ and 33 with TX; the expected values below build
  // on these sums. TX has its duration here, but hasTX is left for the caller to set.
  tradeoff::Baseline b;
  b.increments = static_cast<uint8_t>(increments);
  b.startpoint = static_cast<uint8_t>(startpoint);
  b.phaseCount = 4;
  b.lastMilestone = 8;
  const float months[7] = {2, 4, 6, 8, 10, 0, 3};
  for (int i = 1; i <= increments; ++i) {
    for (int p = 0; p <= 6; ++p) b.duration[p][i] = months[p];
  }
  return b;
}

// The factor scales the durations and the delays are added unscaled: 0.8 * 30 + 1.5 = 25.5. With
// two increments, the second one's scaled start is added to its own scaled length, and the range
// ends with the later finish.
TEST(ScaledTimeline, DurationOfTheRangeOverIncrementsAndMilestones) {
  struct Case {
    const char* name;
    tradeoff::Baseline baseline;
    float f;
    uint8_t first, last;
    float months;
  };
  auto single = FourPhaseBaseline(1, 0);
  single.delay[2][1] = 1.5f;  // delays are not scaled
  auto delayedDesign = single;
  delayedDesign.delay[1][1] = 5.0f;  // before product design: not counted with RQ excluded
  auto withTX = single;
  withTX.hasTX = true;
  withTX.delay[6][1] = 0.5f;
  // Start point 3 lets increment 2 begin with phase 2, so it needs 6 + 8 + 10 = 24 months.
  // Starting at month 6 it ends at month 30, together with increment 1; leaving out RQ takes 2
  // off.
  auto atPDR = FourPhaseBaseline(2, 3);
  atPDR.milestone[2] = 3;  // starts at the PDR of increment 1 (month 6 at f = 1)
  // At factor 0.5, increment 2 starts at 0.5 * (2 + 3) = 2.5 and runs 15 months, 17.5 in all.
  auto atDesign75 = FourPhaseBaseline(2, 0);
  atDesign75.milestone[2] = 2;  // 75 % into increment 1's product design
  // Increment 2 starts when increment 1 ends at month 30 and adds its full 30.
  auto pastLast = FourPhaseBaseline(2, 0);
  pastLast.lastMilestone = 6;
  pastLast.milestone[2] = 7;  // beyond the model's last milestone: taken as 6, the end of phase 4
  auto tooLong = single;
  tooLong.duration[4][1] = 40000.0f;
  Case cases[] = {
      {"one increment, nominal", single, 1.0f, 0, 4, 2 + 4 + 1.5f + 6 + 8 + 10},
      {"one increment, compressed", single, 0.8f, 0, 4, 0.8f * 30 + 1.5f},
      {"one increment, RQ excluded", single, 0.8f, 1, 4, 0.8f * 28 + 1.5f},
      {"delay before design not counted", delayedDesign, 0.8f, 1, 4, 0.8f * 28 + 1.5f},
      {"delay before design counted with RQ", delayedDesign, 0.8f, 0, 4, 0.8f * 30 + 1.5f + 5},
      {"TX included", withTX, 1.2f, 0, 6, 1.2f * 33 + 1.5f + 0.5f},
      {"TX excluded although the model has it", withTX, 1.2f, 0, 4, 1.2f * 30 + 1.5f},
      {"start point PDR, RQ excluded", atPDR, 1.0f, 1, 4, (6 + 24) - 2},
      {"start point PDR, RQ included", atPDR, 0.5f, 0, 4, 0.5f * 30},
      {"milestone 2 at 75 % of design", atDesign75, 0.5f, 0, 4, 0.5f * (2 + 0.75f * 4) + 0.5f * 30},
      {"milestone past the model's last", pastLast, 1.0f, 0, 4, 30 + 30},
      {"beyond 32,000 months counts as 0", tooLong, 1.0f, 0, 4, 0.0f},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The state is global, so it is cleared before each case; otherwise values from the case
    // before could reach this one.
    tradeoff::ResetTradeoff();
    tradeoff::TradeoffState& s = tradeoff::state();
    s.BaselineEstimate = c.baseline;
    s.ConstrainScheduleFactor = c.f;
    s.ConstrainFirstPhase = c.first;
    s.ConstrainLastPhase = c.last;
    EXPECT_NEAR(tradeoff::ConstrainedDuration(), c.months, 0.0001f);
  }
}

// The tests share one component of size 50,000 and a range from phase 1 to the model's last
// development phase.
class TradeoffTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    // Cleared before the range is set below, so the reset cannot wipe it.
    tradeoff::ResetTradeoff();
    UseModel("COCOMO_II.2000_Waterfall");
    SetSize(top(), 50000);
    tradeoff::state().ConstrainFirstPhase = 1;
    tradeoff::state().ConstrainLastPhase = static_cast<uint8_t>(est().model->PhaseCount);
  }
  // Hooks are global and a test may install a lambda that refers to its own locals. They are
  // dropped before the base TearDown, so nothing can call one after those locals are gone.
  void TearDown() override {
    core::hooks() = core::Hooks{};
    CalcTest::TearDown();
  }
  // Sums column 1 of the raw effort table, which lets a test compare the stored results before and
  // after a baseline run.
  float DevelopmentEffort() {
    float sum = 0;
    for (int p = 1; p <= est().model->PhaseCount; ++p) sum += est().effort[p][1];
    return sum;
  }
};

// The nominal effort is measured first, then the estimate is compressed. The baseline must match
// the first figure, while rating, inherit flag, schedule factor and result tables must end up as
// the user had them.
TEST_F(TradeoffTest, BaselineIsNominalAndTheUsersSettingComesBack) {
  ASSERT_TRUE(Calculate());
  const float nominal = DevelopmentEffort();
  Rate(top(), models::kSCED, VL);
  est().scedfactor = 0.85f;
  ASSERT_TRUE(Calculate());
  const float compressed = DevelopmentEffort();
  // Keeps the two figures well apart, so results left at nominal cannot pass for restored ones.
  ASSERT_GT(compressed, nominal * 1.2f);
  int refreshes = 0;
  // Installed after both calculations, so only calls made by ComputeNominalBaseline are counted;
  // the whole round trip may refresh once.
  core::hooks().AutoEstimate = [&] { ++refreshes; };

  ASSERT_TRUE(tradeoff::ComputeNominalBaseline());
  EXPECT_NEAR(tradeoff::state().NominalRangeEffort, nominal, nominal * 1e-5f);
  EXPECT_EQ(top()->drivers->devrating[models::kSCED], VL);
  EXPECT_EQ(top()->drivers->devinherit[models::kSCED], 0);
  EXPECT_EQ(est().scedfactor, 0.85f);
  EXPECT_EQ(est().needscalc, 0);
  EXPECT_NEAR(DevelopmentEffort(), compressed, compressed * 1e-5f);
  EXPECT_EQ(refreshes, 1);
}

// The 1000 added by hand acts as a marker: it survives only if no calculation runs, and it must
// also show up in the baseline, which then comes from the stored results.
TEST_F(TradeoffTest, NominalAndUpToDateEstimateIsNotRecalculated) {
  Rate(top(), models::kSCED, N);
  ASSERT_TRUE(Calculate());
  est().effort[1][1] += 1000.0f;  // a calculation would overwrite this
  const float kept = DevelopmentEffort();
  ASSERT_TRUE(tradeoff::ComputeNominalBaseline());
  EXPECT_EQ(DevelopmentEffort(), kept);
  EXPECT_NEAR(tradeoff::state().NominalRangeEffort, kept, 0.001f);
}

TEST_F(TradeoffTest, SettingComesBackWhenTheCalculationThrows) {
  Rate(top(), models::kSCED, H);
  // A hand-set value, so the checks below see whether the value itself comes back and not just the
  // rating.
  top()->drivers.Edit().devvalue[models::kSCED] = 1.07f;
  ASSERT_TRUE(Calculate());
  // Installed after the calculation above, so the throw can only hit ComputeNominalBaseline.
  core::hooks().AutoCalcOn = [] { throw std::runtime_error("window gone"); };
  EXPECT_THROW(tradeoff::ComputeNominalBaseline(), std::runtime_error);
  EXPECT_EQ(top()->drivers->devrating[models::kSCED], H);
  EXPECT_EQ(top()->drivers->devrated[models::kSCED], 1);
  EXPECT_EQ(top()->drivers->devvalue[models::kSCED], 1.07f);
  // The setting is back but the results may not belong to it, so the estimate must stay marked for
  // calculation.
  EXPECT_EQ(est().needscalc, 1);
}

TEST_F(TradeoffTest, PhaseCostsAreUniformOnlyWhenEveryLeafAgrees) {
  core::ComponentRecord* a = AddChild(top(), 20000);
  core::ComponentRecord* b = AddChild(top(), 30000);
  for (int p = 0; p <= 6; ++p) {  // the leaves inherit the top's cost
    top()->costinherit[p] = 0;
    top()->labormix[p] = 0;
    // Each phase gets its own rate, 9,100 for phase 1 and 9,200 for phase 2, so a cost taken from
    // the wrong phase would change the total.
    top()->costperpm[p] = 9000 + 100 * p;
  }
  ASSERT_TRUE(Calculate());
  ASSERT_TRUE(tradeoff::ComputeNominalBaseline());
  ASSERT_TRUE(tradeoff::UniformPhaseCosts());
  tradeoff::TradeoffState& s = tradeoff::state();
  s.ConstrainEM = 1.5f;
  float expected = 0;
  for (int p = s.ConstrainFirstPhase; p <= s.ConstrainLastPhase; ++p) {
    // Reading leaf a alone is enough here, because the check above has shown that the leaves
    // agree.
    expected += static_cast<float>(core::CostPerPersonMonth(a, p)) * s.NominalPhaseEfforts[p] * 1.5f;
  }
  EXPECT_GT(expected, 0.0f);
  EXPECT_NEAR(tradeoff::ConstrainedCost(), expected, expected * 1e-5f);

  // Leaf b stops inheriting in phase 2 only and costs 1000 more there. One phase of one leaf is
  // enough to end uniformity, and it shows without a new calculation or baseline.
  b->costinherit[2] = 0;
  b->labormix[2] = 0;
  b->costperpm[2] = core::CostPerPersonMonth(a, 2) + 1000;
  EXPECT_FALSE(tradeoff::UniformPhaseCosts());
}

}  // namespace
}  // namespace calctest
