// The result accessors, read from hand-filled result tables.
#include "CalcFixture.h"

namespace calctest {
namespace {

// Most tests here write straight into the tables of est() and top() and read them back without a
// calculation, so the expected sums depend only on the cells they fill. The productivity test is
// the exception and calculates first.
class ResultsTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    UseModel("COCOMO_85");  // phases 0..4 and 7 take part
  }
};

// The cells that count hold powers of two, so a sum shows which of them were added: 15 is 1 + 2 +
// 4 + 8, column 0, both increments and the breakage of phase 1. Phases 0..6 give 31 with the 16 of
// phase 3, and maintenance lifts that to 159.
TEST_F(ResultsTest, ColumnZeroAndBreakageFoldIntoTheIncrements) {
  EstimateRecord& e = est();
  e.effort[1][0] = 1;
  e.effort[1][1] = 2;
  e.effort[1][2] = 4;
  e.breakageeffort[1][2] = 8;
  e.effort[3][0] = 100;  // column 0 holds only phases 0, 1 and 6: ignored
  e.effort[3][1] = 16;
  e.effort[5][1] = 32;  // phase 5 does not take part in COCOMO_85
  e.breakageeffort[5][2] = 64;
  top()->effort[7] = 128;
  struct Case {
    const char* name;
    int increments;
    float (*read)();
    float expected;
  } cases[] = {
      {"PD, one increment: column 0 ignored", 1, [] { return core::PhaseEffort(1); }, 2},
      {"PD, two increments", 2, [] { return core::PhaseEffort(1); }, 15},
      {"base of increment 1 adds column 0", 2, [] { return core::IncrementPhaseBaseEffort(1, 1); }, 3},
      {"base of increment 1 adds column 0 of phases 0, 1, 6 only", 2,
       [] { return core::IncrementPhaseBaseEffort(1, 3); }, 16},
      {"breakage of increment 2", 2, [] { return core::IncrementBreakageEffort(2, 1); }, 8},
      {"no breakage in increment 1", 2, [] { return core::IncrementBreakageEffort(1, 1); }, 0},
      {"no breakage of phase 0", 2, [] { return core::IncrementBreakageEffort(2, 0); }, 0},
      {"increment 2", 2, [] { return core::IncrementEffort(2); }, 12},
      {"phase that does not take part", 2, [] { return core::PhaseEffort(5); }, 0},
      {"annual maintenance", 2, [] { return core::PhaseEffort(7); }, 128},
      {"range 0..6 leaves maintenance out", 2, [] { return core::PhaseRangeEffort(0, 6); }, 31},
      {"range 0..7", 2, [] { return core::PhaseRangeEffort(0, 7); }, 159},
      {"empty range", 2, [] { return core::PhaseRangeEffort(4, 3); }, 0},
  };
  for (const auto& c : cases) {
    // Set before the read, because the same tables give other sums for another count:
    // PhaseEffort(1) is 2 with one increment and 15 with two.
    e.increments = static_cast<uint8_t>(c.increments);
    EXPECT_FLOAT_EQ(c.read(), c.expected) << c.name;
  }
}

// Phase 1 costs 10 + 20 + 40 + 80 = 150, and increment 2 takes 40 + 80 = 120 of it. The range up
// to 7 adds the 1000 of the top component.
TEST_F(ResultsTest, CostTwinsReadTheCostTables) {
  EstimateRecord& e = est();
  e.increments = 2;
  e.cost[1][0] = 10;
  e.cost[1][1] = 20;
  e.cost[1][2] = 40;
  e.breakagecost[1][2] = 80;
  top()->costofphase[7] = 1000;
  EXPECT_FLOAT_EQ(core::PhaseCost(1), 150);
  EXPECT_FLOAT_EQ(core::IncrementCost(2), 120);
  EXPECT_FLOAT_EQ(core::PhaseCost(7), 1000);
  EXPECT_FLOAT_EQ(core::PhaseRangeCost(0, 7), 1150);
  EXPECT_FLOAT_EQ(core::EstPhaseRangeCost(&e, 0, 6), 150);
}

TEST_F(ResultsTest, CosysmoCountsNeitherRequirementsNorMaintenance) {
  UseModel("COSYSMO 2.0");
  EstimateRecord& e = est();
  e.increments = 1;
  for (int p = 0; p <= 6; ++p) e.effort[p][1] = 1;
  top()->effort[7] = 100;
  EXPECT_FLOAT_EQ(core::PhaseRangeEffort(0, 7), 4) << "phases 1..4 only";
}

// Unlike effort, column 0 stays out even with two increments: 3 + 4 = 7, not 107.
TEST_F(ResultsTest, DurationsSumTheIncrementsWithoutColumnZero) {
  EstimateRecord& e = est();
  e.increments = 2;
  e.duration[2][0] = 100;
  e.duration[2][1] = 3;
  e.duration[2][2] = 4;
  e.duration[5][1] = 9;
  EXPECT_FLOAT_EQ(core::PhaseDuration(2), 7);
  EXPECT_FLOAT_EQ(core::PhaseDuration(5), 0) << "phase 5 does not take part";
}

// Increment 1 spends 8 over months 10 to 14, so 2 a month. A window gets that rate times its
// overlap: 12..20 covers two months and gives 4, 9..11 covers one and gives 2.
TEST_F(ResultsTest, EffortInAWindowIsSpreadEvenlyOverThePhase) {
  EstimateRecord& e = est();
  e.increments = 2;
  e.phasestart[2][1] = 10;
  e.duration[2][1] = 4;
  e.effort[2][1] = 8;
  e.phasestart[2][2] = 20;
  // Spreading 5 over no months would divide by zero; the whole-project case expects 8, not 13.
  e.duration[2][2] = 0;  // no duration: contributes nothing
  e.effort[2][2] = 5;
  e.cost[2][1] = 800;
  struct Case {
    float from, to, effort;
  } cases[] = {
      {0, 10, 0},    // ends where the phase starts
      {14, 30, 0},   // starts where it ends
      {0, 100, 8},   // the whole project
      {11, 12, 2},
      {12, 20, 4},
      {9, 11, 2},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(core::PhaseEffortInWindow(2, c.from, c.to), c.effort) << c.from << ".." << c.to;
    // Cost is 800 over the same four months, 100 times the effort, so one expected column serves
    // both reads.
    EXPECT_FLOAT_EQ(core::PhaseCostInWindow(2, c.from, c.to), c.effort * 100) << c.from << ".." << c.to;
  }
  EXPECT_FLOAT_EQ(core::PhaseEffortInWindow(5, 0, 100), 0) << "phase that does not take part";
}

// Increment 1 starts with its phase 0 at month 1 whatever the start point. For increment 3, start
// point 0 reads phase 0 (10), 1 and 2 read phase 1 (11), 3 reads phase 2 (12), and 4 gives 0.
TEST_F(ResultsTest, IncrementStartFollowsTheStartPoint) {
  EstimateRecord& e = est();
  for (int p = 0; p <= 2; ++p) {
    e.phasestart[p][1] = 1 + p;
    e.phasestart[p][3] = 10 + p;
  }
  struct Case {
    uint8_t startpoint;
    float increment3;
  } cases[] = {{0, 10}, {1, 11}, {2, 11}, {3, 12}, {4, 0}};
  for (const auto& c : cases) {
    e.startpoint = c.startpoint;
    EXPECT_FLOAT_EQ(core::IncrementStartTime(1), 1) << int(c.startpoint);
    EXPECT_FLOAT_EQ(core::IncrementStartTime(3), c.increment3) << int(c.startpoint);
  }
}

// The expected values use the calculated effort, so the test checks the division and not the
// effort itself. One person-month counts as 152 hours.
TEST_F(ResultsTest, ProductivityIsSizePerEffortAndNeverFails) {
  SetSize(top(), 32000);
  ASSERT_TRUE(Calculate());
  const float effort = core::PhaseRangeEffort(1, 4);
  struct Case {
    const char* name;
    bool perHour;
    float expected;
  } cases[] = {
      {"per person-month", false, 32000 / effort},
      {"per person-hour", true, 32000 / (effort * 152)},
  };
  for (const auto& c : cases) {
    // A global switch; the last case leaves it on, so the zero-size checks below run in the
    // per-hour form.
    core::ProductivityPerHourChecked = c.perHour;
    EXPECT_NEAR(core::EstProductivity(&est(), 1, 4), c.expected, c.expected * 1e-6f) << c.name;
    EXPECT_NEAR(core::ComponentProductivity(top()), c.expected, c.expected * 1e-6f) << c.name;
  }
  // Size 0 leads to effort 0, where a plain division would give NaN.
  SetSize(top(), 0);
  ASSERT_TRUE(Calculate());
  EXPECT_EQ(core::EstProductivity(&est(), 1, 4), 0.0f) << "zero effort";
  EXPECT_EQ(core::ComponentProductivity(top()), 0.0f);
}

}  // namespace
}  // namespace calctest
