// The schedule step: phase durations from the schedule equation, models
// whose shares are zero, and the user schedules of COSYSMO estimates.
#include "CalcFixture.h"

#include "core/Sizes.h"

namespace calctest {
namespace {

TEST_F(CalcTest, DevelopmentDurationsAddUpToTheSchedule) {
  UseModel("COCOMO_85");
  SetSize(top(), 100000);
  Rate(top(), models::kCPLX, VH);  // a real sweep that differs from the nominal one
  ASSERT_TRUE(Calculate());
  const float effort = core::PhaseRangeEffort(1, 4);
  EXPECT_NEAR(DevelopmentSchedule(), 2.5 * std::pow(effort, 0.38), 0.0005);
  EXPECT_NEAR(est().completion, core::PhaseDuration(0) + DevelopmentSchedule(), 0.0005);
}

// A model may give an enabled phase 0 % of the effort, or give the
// development phases no schedule at all: the phase then simply gets no
// duration, and the calculation goes on.
TEST_F(CalcTest, ZeroSharesGiveZeroDurationsInsteadOfFailing) {
  struct Case {
    const char* name;
    void (*change)(models::ModelRecord& m);
    int zeroPhase;          // phase expected to get no duration (0: all of 1..4)
    double developmentPM;   // effort of phases 1..4
    double schedule;        // months of phases 1..4
  } cases[] = {
      {"no effort share for DD",
       [](models::ModelRecord& m) { m.PhaseEffortDistribution[0][2].fill(0.0f); }, 2,
       0.76 * 121.7748, 2.5 * std::pow(0.76 * 121.7748, 0.38)},
      {"no schedule share for any development phase",
       [](models::ModelRecord& m) {
         for (int p = 1; p <= 5; ++p) m.PhaseScheduleDistribution[0][p].fill(0.0f);
       }, 0, 121.7748, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    models::ModelRecord* m = CopyOfModel("COCOMO_85", c.name);
    c.change(*m);
    UseModel(m);
    SetSize(top(), 32000);
    ASSERT_TRUE(Calculate());
    EXPECT_TRUE(AllResultsFinite());
    EXPECT_NEAR(core::PhaseRangeEffort(1, 4), c.developmentPM, 0.0005);
    EXPECT_NEAR(DevelopmentSchedule(), c.schedule, 0.0005);
    for (int p = 1; p <= 4; ++p) {
      if (c.zeroPhase == 0 || p == c.zeroPhase) {
        EXPECT_EQ(core::PhaseDuration(p), 0.0f) << p;
      }
    }
  }
}

class CosysmoTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    UseModel("COSYSMO 2.0");
    Requirements(100);
  }
  // The count of easy new system requirements.
  void Requirements(double count) {
    top()->sizedriverdist[1][1][1] = core::DistributionRecord{};
    top()->sizedriverdist[1][1][1].pointValue = count;
  }
};

TEST_F(CosysmoTest, UserTotalScheduleHoldsWhateverTheEffort) {
  est().schedmode = 1;
  est().schedule[0] = 12;
  for (double count : {100.0, 5000.0}) {
    Requirements(count);
    ASSERT_TRUE(Calculate());
    EXPECT_GT(core::PhaseRangeEffort(1, 4), 0.0f);
    EXPECT_NEAR(DevelopmentSchedule(), 12.0, 0.0001) << count;
  }
}

TEST_F(CosysmoTest, UserMonthsPerPhaseSetTheScheduleShares) {
  struct Case {
    std::array<float, 6> schedule;
    std::array<float, 6> share;  // phases 0..5; phase 5 does not take part
  } cases[] = {
      {{0, 1, 2, 3, 4, 0}, {0, 0.1f, 0.2f, 0.3f, 0.4f, 0}},
      {{0, 0, 0, 0, 0, 0}, {0, 0.2f, 0.2f, 0.2f, 0.2f, 0}},  // none given: an equal split
  };
  est().schedmode = 2;
  for (const auto& c : cases) {
    est().schedule = c.schedule;
    core::ScheduleFractions(1000);
    for (int p = 0; p <= 5; ++p) EXPECT_FLOAT_EQ(core::PhaseScheduleShare[p], c.share[p]) << p;
  }
  est().schedule = {0, 1, 2, 3, 4, 0};
  ASSERT_TRUE(Calculate());
  EXPECT_NEAR(DevelopmentSchedule(), 10.0, 0.0001);
}

TEST_F(CosysmoTest, SmallSizeWarningStartsBelowEighty) {
  struct Case {
    double count;
    bool warns;
  } cases[] = {{10, true}, {1000, false}};
  for (const auto& c : cases) {
    Requirements(c.count);
    ASSERT_TRUE(Calculate());
    const double size = core::ComponentDevelopedSize(top());
    ASSERT_GT(size, 0.0);
    EXPECT_EQ(core::LastCalculationMessage(), size < 80 ? 62 : 0) << size;
    EXPECT_EQ(size < 80, c.warns) << size;
  }
}

}  // namespace
}  // namespace calctest
