// Annual maintenance and costs.
#include "CalcFixture.h"

namespace calctest {
namespace {

TEST_F(CalcTest, MaintenanceFollowsTheStyleOfTheEstimate) {
  struct Case {
    const char* name;
    const char* model;
    int16_t pact, amcf;
    double expected;  // annual maintenance effort of the estimate
  } cases[] = {
      // COCOMO 81 style: PACT scales the nominal effort of the total size.
      {"PACT 0 gives nothing", "COCOMO_85", 0, 0, 0.0},
      {"PACT 10 % of 121.77 PM", "COCOMO_85", 10, 0, 12.17748},
      {"PACT ignores AMCF", "COCOMO_85", 10, 50, 12.17748},
      // COCOMO II style: AMCF is in the maintenance size already; PACT is not used.
      {"AMCF 0 gives nothing", "COCOMO_II.2000_Waterfall", 50, 0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseModel(c.model);
    SetSize(top(), 32000);
    top()->pactinherit = 0;
    top()->pact = c.pact;
    top()->amcfinherit = 0;
    top()->amcf = c.amcf;
    ASSERT_TRUE(Calculate());
    EXPECT_NEAR(core::PhaseEffort(7), c.expected, 0.0005);
    EXPECT_NEAR(core::PhaseRangeEffort(0, 7) - core::PhaseRangeEffort(0, 6), core::PhaseEffort(7), 0.0001);
  }
}

// MODP's maintenance multiplier is read at the size of the whole estimate
// (32,000 lines: the class-2 value 1.35 at Very Low), for every leaf alike,
// not at the leaf's own size (10,000 lines would give 1.3042).
TEST_F(CalcTest, ModpMaintenanceUsesTheSizeOfTheWholeEstimate) {
  UseModel("COCOMO_85");
  ComponentRecord* small = AddChild(top(), 10000);
  ComponentRecord* large = AddChild(top(), 22000);
  top()->pactinherit = 0;
  top()->pact = 10;
  small->drivers.Edit().mninherit[models::kMODP] = 0;
  small->drivers.Edit().mnsameasdev[models::kMODP] = 0;
  small->drivers.Edit().mnrated[models::kMODP] = 1;
  small->drivers.Edit().mnrating[models::kMODP] = VL;
  ASSERT_TRUE(Calculate());
  const double perLine = 3.2 * std::pow(32.0, 1.05) / 32000 * 0.10;
  EXPECT_NEAR(small->effort[7], 10000 * perLine * 1.35, 0.0005);
  EXPECT_NEAR(large->effort[7], 22000 * perLine, 0.0005);
  EXPECT_NEAR(small->nominalmn, 10000 * perLine, 0.0005) << "the nominal sweep leaves MODP out";
  EXPECT_FLOAT_EQ(top()->effort[7], small->effort[7] + large->effort[7]);
}

TEST_F(CalcTest, CostsPriceEveryPhaseAtItsRate) {
  UseModel("COCOMO_85");
  ComponentRecord* paid = AddChild(top(), 20000);
  ComponentRecord* free = AddChild(top(), 12000);
  top()->pactinherit = 0;
  top()->pact = 10;
  for (int p = 0; p <= 7; ++p) {
    paid->costinherit[p] = 0;
    paid->costperpm[p] = 10000 + 1000 * p;
    free->costinherit[p] = 0;
    free->costperpm[p] = 0;
  }
  ASSERT_TRUE(Calculate());
  for (int p = 0; p <= 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_GT(free->effort[p], 0.0f);
    EXPECT_EQ(free->costofphase[p], 0.0f) << "effort without cost";
    EXPECT_NEAR(paid->costofphase[p], paid->effort[p] * (10000 + 1000 * p), 0.05);
    EXPECT_NEAR(core::PhaseCost(p), paid->costofphase[p], 0.05);
    EXPECT_FLOAT_EQ(top()->costofphase[p], paid->costofphase[p]);
  }
  EXPECT_NEAR(core::PhaseCost(7), paid->effort[7] * 17000, 0.05) << "annual maintenance cost";
  // One increment: the shared column keeps nothing.
  EXPECT_NEAR(est().cost[0][0], 0.0f, 0.05f);
  EXPECT_NEAR(est().cost[1][0], 0.0f, 0.05f);
  EXPECT_EQ(est().cost[6][0], 0.0f);
}

}  // namespace
}  // namespace calctest
