// Increments: the integration penalty, breakage, start points and the
// timeline. Every case is COCOMO 81 organic with nominal drivers, so an
// increment's nominal effort is 3.2 x KDSI^1.05 and the phase shares are
// those of the whole project's size.
#include "CalcFixture.h"

#include "core/Increments.h"

namespace calctest {
namespace {

double Cocomo81Organic(double dsi) { return 3.2 * std::pow(dsi / 1000.0, 1.05); }

float DevelopmentOfIncrement(int j) {
  float sum = 0.0f;
  for (int k = 1; k <= 4; ++k) sum += core::IncrementPhaseEffort(j, k);
  return sum;
}

class IncrementTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    UseModel("COCOMO_85");
    est().startpoint = 0;  // SDR: later increments repeat every phase
  }
};

TEST_F(IncrementTest, SingleIncrementHasNoBreakageAndNoSharedColumn) {
  SetSize(top(), 32000);
  ASSERT_TRUE(Calculate());
  EXPECT_EQ(est().increments, 1);
  for (int p = 0; p <= 1; ++p) EXPECT_EQ(est().effort[p][0], 0.0f) << p;
  EXPECT_FLOAT_EQ(core::IncrementEffort(1), core::PhaseRangeEffort(0, 6));
  for (int j = 2; j <= 20; ++j) EXPECT_EQ(core::IncrementEffort(j), 0.0f);
  for (int j = 0; j <= 20; ++j) EXPECT_EQ(est().effortpdtop5[j], j <= 1 ? -100000.0f : 0.0f) << j;
}

// Three increments of 10,000 lines: the whole project (30,000 lines) costs
// more than its three parts; the excess in the phases after PD, Z, is charged
// to increments 2 and 3, half each.
TEST_F(IncrementTest, IntegrationPenaltyGoesToTheLaterIncrementsHalfEach) {
  for (int j = 1; j <= 3; ++j) AddChild(top(), 10000, j);
  ASSERT_TRUE(Calculate());
  const double whole = Cocomo81Organic(30000), part = Cocomo81Organic(10000);
  const double z = (whole - 3 * part) * (1 - 0.16);
  ASSERT_GT(z, 0.0);
  EXPECT_EQ(est().increments, 3);
  EXPECT_NEAR(DevelopmentOfIncrement(2), part + z / 2, 0.0005);
  EXPECT_NEAR(DevelopmentOfIncrement(3), part + z / 2, 0.0005);
  // Increment 1 takes no share but carries the shared part of PD.
  EXPECT_NEAR(DevelopmentOfIncrement(1), part + (whole - part) * 0.16, 0.0005);
  EXPECT_NEAR(core::PhaseRangeEffort(1, 4), whole + 2 * part * 0.16, 0.001);
}

TEST_F(IncrementTest, BreakageReworksEarlierIncrementsCode) {
  AddChild(top(), 10000, 1);
  AddChild(top(), 5000, 2);
  AddChild(top(), 2000, 3);
  est().breakage[3] = 20;  // 20 % of 15,000 earlier lines: 3,000
  for (int p = 0; p <= 7; ++p) {
    top()->costinherit[p] = 0;
    top()->costperpm[p] = 10000;
  }
  ASSERT_TRUE(Calculate());
  const double extra = Cocomo81Organic(5000) - Cocomo81Organic(2000);
  // Phase shares at the project's 17,000 lines: 0.375 of the way from class 1 to 2.
  const double share[] = {0, 0.16, 0.24625, 0.3925, 0.20125};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(core::IncrementBreakageEffort(3, k), extra * share[k], 0.0002) << k;
    EXPECT_NEAR(core::IncrementBreakageCost(3, k), extra * share[k] * 10000, 2.0) << k;
    EXPECT_EQ(core::IncrementBreakageEffort(2, k), 0.0f) << "no breakage given for increment 2";
  }
  EXPECT_EQ(core::IncrementBreakageEffort(3, 0), 0.0f);
  EXPECT_EQ(core::IncrementBreakageEffort(1, 1), 0.0f);
}

TEST_F(IncrementTest, BreakageOfAnIncrementWithoutLeavesIsPricedAtTheTopRate) {
  AddChild(top(), 10000, 1);
  AddChild(top(), 10000, 3);
  est().breakage[2] = 50;  // half of increment 1's 10,000 lines
  for (int p = 0; p <= 7; ++p) {
    top()->costinherit[p] = 0;
    top()->costperpm[p] = 10000;
  }
  ASSERT_TRUE(Calculate());
  const double extra = Cocomo81Organic(5000);
  const double share[] = {0, 0.16, 0.245, 0.39, 0.205};  // at 20,000 lines
  for (int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(core::IncrementBreakageEffort(2, k), extra * share[k], 0.0002) << k;
    EXPECT_NEAR(core::IncrementBreakageCost(2, k), extra * share[k] * 10000, 2.0) << k;
  }
}

TEST_F(IncrementTest, ZeroBreakageGivesExactlyNoBreakageEffort) {
  // Uneven leaves and real multipliers make the increment's own sum and its
  // equation effort differ in the last bits; the difference never shows.
  ComponentRecord* a = AddChild(top(), 3333, 1);
  AddChild(top(), 7777, 2);
  AddChild(top(), 1234, 2);
  AddChild(top(), 999, 2);
  Rate(a, models::kRELY, VH);
  Rate(top(), models::kCPLX, H);
  ASSERT_TRUE(Calculate());
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(core::IncrementBreakageEffort(2, k), 0.0f) << k;
}

TEST_F(IncrementTest, StartPointDecidesWhatLaterIncrementsRepeat) {
  AddChild(top(), 10000, 1);
  AddChild(top(), 10000, 2);
  ASSERT_TRUE(Calculate());
  const float rq = core::IncrementPhaseEffort(2, 0), pd = core::IncrementPhaseEffort(2, 1);
  const float pdMonths = est().duration[1][2];
  ASSERT_GT(rq, 0.0f);
  ASSERT_GT(pdMonths, 0.0f);
  struct Case {
    const char* name;
    uint8_t startpoint;
    float rqFactor, pdFactor;
  } cases[] = {
      {"SSR", 1, 0, 1},
      {"PDW keeps a quarter of PD", 2, 0, 0.25f},
      {"PDR", 3, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    est().startpoint = c.startpoint;
    ASSERT_TRUE(Calculate());
    EXPECT_NEAR(core::IncrementPhaseEffort(2, 0), rq * c.rqFactor, 0.0001f);
    EXPECT_NEAR(core::IncrementPhaseEffort(2, 1), pd * c.pdFactor, 0.0001f);
    EXPECT_NEAR(est().duration[1][2], pdMonths * c.pdFactor, 0.0001f);
  }
  // PDR: the increment's timeline begins with DD.
  EXPECT_EQ(est().phasestart[0][2], 0.0f);
  EXPECT_EQ(est().phasestart[1][2], 0.0f);
  EXPECT_GT(est().phasestart[2][2], 0.0f);
  EXPECT_FLOAT_EQ(core::IncrementStartTime(2), est().phasestart[2][2]);
}

TEST_F(IncrementTest, LaterIncrementStartsAtItsMilestoneOfThePreviousOne) {
  AddChild(top(), 10000, 1);
  AddChild(top(), 10000, 2);
  struct Case {
    uint8_t milestone;
    int phase;  // increment 2 starts where this phase of increment 1 ends
  } cases[] = {{1, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}};
  for (const auto& c : cases) {
    est().milestone[2] = c.milestone;
    ASSERT_TRUE(Calculate());
    EXPECT_FLOAT_EQ(est().phasestart[0][2], est().phasestart[c.phase][1] + est().duration[c.phase][1])
        << int(c.milestone);
  }
  est().milestone[2] = 0;
  est().delay[0][2] = 2.5f;
  ASSERT_TRUE(Calculate());
  EXPECT_FLOAT_EQ(est().phasestart[0][2], 2.5f) << "milestone SDR: with the first increment, plus the delay";
}

// ---- Timeline on hand-filled durations ------------------------------------

class TimelineTest : public IncrementTest {
 protected:
  uint8_t Run() {
    core::CalcPhaseCount = 4;
    uint8_t state = core::kCalcOk;
    core::ComputeTimeline(state);
    return state;
  }
  void Durations(int j, std::initializer_list<float> months) {
    int p = 0;
    for (float m : months) est().duration[p++][j] = m;
  }
};

TEST_F(TimelineTest, CompletionDropsAFractionBelowATenThousandth) {
  struct Case {
    float lastPhase;
    float completion;
    uint8_t state;
  } cases[] = {
      {5.00003f, 24.0f, core::kCalcOk},
      {5.0002f, 24.0002f, core::kCalcOk},
      {31981.0f, 32000.0f, core::kCalcOk},
      {31981.5f, 32000.5f, core::kCalcDurationTooLong},
  };
  for (const auto& c : cases) {
    est().increments = 1;
    Durations(1, {4, 5, 5, 5, c.lastPhase});
    EXPECT_EQ(Run(), c.state);
    EXPECT_NEAR(est().completion, c.completion, 1e-6f * c.completion);
  }
}

TEST_F(TimelineTest, DelaysShiftPhasesButNeverTheFirstBeforeMonthZero) {
  est().increments = 1;
  Durations(1, {2, 3, 4, 5, 6});
  est().delay[0][1] = -3;
  est().delay[2][1] = -1;
  est().delay[3][1] = 0.5f;
  ASSERT_EQ(Run(), core::kCalcOk);
  const float expected[] = {0, 2, 4, 8.5f, 13.5f};
  for (int p = 0; p <= 4; ++p) EXPECT_FLOAT_EQ(est().phasestart[p][1], expected[p]) << p;
  EXPECT_FLOAT_EQ(est().completion, 19.5f);
}

TEST_F(TimelineTest, MilestoneEightStartsTheNextIncrementAfterTransition) {
  models::ModelRecord* m = CopyOfModel("COCOMO_85", "WithTransition");
  m->TaxPhaseEnabled = 1;
  UseModel(m);
  est().startpoint = 0;
  est().increments = 2;
  est().milestone[2] = 8;
  Durations(1, {1, 2, 3, 4, 5});
  est().duration[6][1] = 6;
  Durations(2, {1, 1, 1, 1, 1});
  est().duration[6][2] = 1;
  ASSERT_EQ(Run(), core::kCalcOk);
  EXPECT_FLOAT_EQ(est().phasestart[6][1], 15.0f);
  EXPECT_FLOAT_EQ(est().phasestart[0][2], 21.0f);
  EXPECT_FLOAT_EQ(est().completion, 27.0f);
}

}  // namespace
}  // namespace calctest
