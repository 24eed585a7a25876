// Breakage sizes from one walk of the tree against the plain per-increment
// sums: for estimates of 1 to 20 increments, with leaves at several levels and
// increments left empty, every breakage size, their total, the increment
// count and the leaf sizes the sums leave behind must be the same bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "calcdiff/CalcCases.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Sizes.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"

namespace {

using calcdiff::CalcCase;
using calcdiff::Sizing;
using core::ComponentRecord;
using core::EstimateRecord;

// ---- The plain sums: one walk per increment summed ----

double PlainIncrementTotal(EstimateRecord* e, int increment) {
  double sum = 0;
  for (ComponentRecord* k : core::PreOrder(e->topcomponent)) {
    if (core::IsLeaf(k) && k->increment == increment) sum += core::ComponentTotalSize(e, k, e->useamcf != 0);
  }
  return sum;
}

double PlainBreakage(EstimateRecord* e, int j) {
  if (j < 2 || j > e->increments || j > core::kIncrementMax) return 0;
  double earlier = 0;
  for (int k = 1; k < j; ++k) earlier += PlainIncrementTotal(e, k);
  return std::nearbyint(e->breakage[j] / 100.0 * earlier);
}

double PlainTotal(EstimateRecord* e) {
  e->increments = static_cast<uint8_t>(std::clamp(core::LastIncrementOf(e->topcomponent), 1, core::kIncrementMax));
  double sum = 0;
  for (int j = 2; j <= e->increments; ++j) sum += PlainBreakage(e, j);
  return sum;
}

// ---- What a routine leaves behind ----

// The routine's result and every component's total and maintenance size, by
// their bits, after running it on sizes marked beforehand.
std::vector<uint64_t> Trace(EstimateRecord* e, const std::function<double()>& routine) {
  for (ComponentRecord* k : core::PreOrder(e->topcomponent)) k->totalsize = k->maintenancesize = -7.25;
  std::vector<uint64_t> bits = {std::bit_cast<uint64_t>(routine()), e->increments};
  for (ComponentRecord* k : core::PreOrder(e->topcomponent)) {
    bits.push_back(std::bit_cast<uint64_t>(k->totalsize));
    bits.push_back(std::bit_cast<uint64_t>(k->maintenancesize));
  }
  return bits;
}

// ---- The estimates ----

struct BreakageCase {
  CalcCase estimate;
  // Moves a leaf's increment, to leave increments empty or out of range.
  int (*increment)(int drawn, int index);
  // Sizes whose sums lose low bits, with every increment breaking all of
  // the earlier ones, so that a sum added up in another order shows.
  bool lossy = false;
};

int AsDrawn(int drawn, int) { return drawn; }
int EveryThird(int drawn, int) { return 1 + 3 * ((drawn - 1) % 7); }            // 1, 4, .., 19
int LateOnly(int drawn, int) { return std::min(20, drawn + 12); }              // 13..20: 1..12 empty
int OutOfRange(int drawn, int index) { return index % 5 == 0 ? 25 : index % 7 == 0 ? 0 : drawn; }

void MakeLossy(EstimateRecord* e) {
  int index = 0;
  for (ComponentRecord* k : core::PreOrder(e->topcomponent)) {
    if (!core::IsLeaf(k)) continue;
    k->dsi = ++index % 4 == 1 ? 9007199254740992.0 : 1.0 + (index % 3) * 0.75;  // 2^53 or a little
    k->adsi = k->ndsi = 0;
  }
  for (int j = 2; j <= core::kIncrementMax; ++j) e->breakage[j] = 100;
}

CalcCase Estimate(std::string name, std::string model, int components, int fanout, int increments, Sizing sizing,
                  bool useamcf, uint32_t seed) {
  return {.name = std::move(name), .model = std::move(model), .components = components, .fanout = fanout,
          .increments = increments, .sizing = sizing, .useamcf = useamcf, .seed = seed};
}

const BreakageCase kBreakageCases[] = {
    {Estimate("one-increment", "COCOMO_II.2000_Waterfall", 30, 4, 1, Sizing::Lines, false, 101), AsDrawn},
    {Estimate("two-increments", "COCOMO_85", 25, 3, 2, Sizing::Mixed, true, 102), AsDrawn},
    {Estimate("seven-random-tree", "COCOMO_II.2000_MBASE", 120, 0, 7, Sizing::Mixed, false, 103), AsDrawn},
    {Estimate("twenty-deep", "COCOMO_II.1997_Waterfall", 300, 2, 20, Sizing::Adapted, true, 104), AsDrawn},
    {Estimate("twenty-function-points", "COCOMO_II.2000_Waterfall", 200, 5, 20, Sizing::FunctionPoints, false, 105),
     AsDrawn},
    {Estimate("twenty-size-drivers", "COSYSMO 2.0", 250, 0, 20, Sizing::SizeDrivers, false, 106), AsDrawn},
    {Estimate("every-third", "COSYSMO 2005 Initial Calibration -- with Reuse", 150, 3, 20, Sizing::SizeDrivers,
              false, 107),
     EveryThird},
    {Estimate("late-only", "ADA_87", 80, 4, 8, Sizing::Mixed, true, 108), LateOnly},
    {Estimate("out-of-range", "COSYSMO 2.0", 200, 0, 20, Sizing::SizeDrivers, false, 109), OutOfRange},
    {Estimate("few-leaves-many-increments", "COCOMO_87", 6, 2, 20, Sizing::Lines, false, 110), AsDrawn},
    {Estimate("lossy-sums", "COCOMO_II.2000_Waterfall", 120, 0, 20, Sizing::Lines, false, 111), AsDrawn, true},
    {Estimate("lossy-sums-sparse", "COCOMO_85", 90, 3, 20, Sizing::Lines, true, 112), EveryThird, true},
};

class BreakageSizesTest : public ::testing::TestWithParam<BreakageCase> {
 protected:
  void SetUp() override {
    core::ResetEstimateModule();
    core::ResetComponentModule();
    ASSERT_TRUE(models::BuildBuiltInModels());
    ASSERT_TRUE(models::ChooseStartupDefaults());
    core::EnsureEstimate();
    calcdiff::BuildCase(GetParam().estimate);
    int index = 0;
    for (ComponentRecord* k : core::PreOrder(core::curest->topcomponent)) {
      if (core::IsLeaf(k)) core::SetIncrement(k, GetParam().increment(k->increment, ++index));
    }
    if (GetParam().lossy) MakeLossy(core::curest);
  }
  void TearDown() override {
    core::ResetEstimateModule();
    models::ResetModelCatalogue();
  }
};

TEST_P(BreakageSizesTest, OneWalkEqualsThePlainSums) {
  EstimateRecord* e = core::curest;
  const std::vector<uint64_t> plain = Trace(e, [e] { return PlainTotal(e); });
  EXPECT_EQ(Trace(e, [e] { return core::TotalBreakageSize(e); }), plain) << "the total";
  ASSERT_EQ(e->increments, static_cast<uint8_t>(plain[1]));

  const core::IncrementSizes all = core::IncrementBreakageSizes(e);
  for (int j = 0; j <= core::kIncrementMax + 1; ++j) {
    SCOPED_TRACE("increment " + std::to_string(j));
    const std::vector<uint64_t> expected = Trace(e, [e, j] { return PlainBreakage(e, j); });
    EXPECT_EQ(Trace(e, [e, j] { return core::IncrementBreakageSize(e, j); }), expected);
    if (j <= core::kIncrementMax) {
      EXPECT_EQ(std::bit_cast<uint64_t>(all[j]), expected[0]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Estimates, BreakageSizesTest, ::testing::ValuesIn(kBreakageCases),
                         [](const auto& info) {
                           std::string name = info.param.estimate.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
