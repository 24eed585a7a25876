// Monte Carlo trials on several threads against the same trials run one after
// the other: for every estimate with uncertain sizes, a calculation on 1 and
// on several threads leaves the same results, trial arrays, outcome, message
// and position of the random generator, to the bit. Estimates of the
// reference table must equal their reference files as well.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "calcdiff/CalcCases.h"
#include "core/Calculate.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Sampling.h"
#include "core/Trials.h"
#include "support/CalculationWorld.h"
#include "support/FileBytes.h"

namespace {

using calcdiff::CalcCase;
using calcdiff::Sizing;

struct ParallelCase {
  std::string name;
  CalcCase estimate;
  bool reference = false;                            // compared with its reference file too
  std::function<void(core::EstimateRecord&)> change;  // applied after building
  bool expectFailure = false;
};

struct Outcome {
  std::string text;  // every result and trial, with failure and message
  uint32_t seed = 0;
};

const CalcCase& TableCase(const std::string& name) {
  for (const CalcCase& c : calcdiff::Cases()) {
    if (c.name == name) return c;
  }
  throw std::runtime_error("no case " + name);
}

// The one component's size drawn from a range that reaches just below zero:
// a trial after many others meets a negative size and the calculation fails.
// The generator starts a few draws on, so the first trial does not draw the
// lowest value of the range.
void NegativeSizes(core::EstimateRecord& e) {
  for (int i = 0; i < 7; ++i) core::NextRandom();
  core::DistributionRecord& d = e.topcomponent->slocdist;
  d = core::DistributionRecord{};
  d.shape = core::kShapeUniform;
  d.uniformMin = -10;
  d.uniformMax = 990;
}

std::vector<ParallelCase> Cases() {
  std::vector<ParallelCase> t;
  for (const char* name : {"mc-lines", "mc-cocomo81", "mc-ada", "mc-cosysmo"}) {
    t.push_back({name, TableCase(name), true, nullptr});
  }
  t.push_back({"mc-tree-300",
               {.name = "mc-tree-300", .model = "COCOMO_II.2000_MBASE", .components = 300, .fanout = 5,
                .increments = 4, .sizing = Sizing::Mixed, .uncertain = true, .filters = true, .useamcf = true,
                .labour = true, .startpoint = 1, .seed = 90},
               false,
               nullptr});
  t.push_back({"mc-failing-trial",
               {.name = "mc-failing-trial", .model = "COCOMO_II.2000_Waterfall", .uncertain = true, .seed = 91},
               false,
               NegativeSizes,
               true});
  return t;
}

// Draws from the generator's start to the given position.
int DrawsUntil(uint32_t seed) {
  core::ResetRandomGenerator();
  int draws = 0;
  while (core::RandomSeed() != seed && draws < 1000000) {
    core::NextRandom();
    ++draws;
  }
  return draws;
}

class ParallelTrialsTest : public ::testing::TestWithParam<ParallelCase> {
 protected:
  void TearDown() override {
    core::SetCalculationThreads(0);
    test_support::EndCalculationWorld();
  }

  static Outcome Calculate(const ParallelCase& p, int threads) {
    test_support::EndCalculationWorld();
    EXPECT_TRUE(test_support::StartCalculationWorld());
    core::ResetRandomGenerator();
    core::SetCalculationThreads(threads);
    calcdiff::BuildCase(p.estimate);
    if (p.change) p.change(*core::curest);
    bool failed = false;
    core::CalculateEstimate(failed);
    return {calcdiff::ResultText(failed, core::LastCalculationMessage()), core::RandomSeed()};
  }
};

TEST_P(ParallelTrialsTest, SameTrialsOnOneAndOnSeveralThreads) {
  const ParallelCase& p = GetParam();
  const Outcome one = Calculate(p, 1);
  ASSERT_GT(core::curest->trialcount, 1) << "the estimate must draw trials";
  EXPECT_EQ(one.text.rfind(p.expectFailure ? "failed 1\n" : "failed 0\n", 0), 0u) << one.text.substr(0, 40);
  if (p.expectFailure) {
    EXPECT_GT(DrawsUntil(one.seed), 20) << "the failed trial must come after many others";
  }
  if (p.reference) {
    EXPECT_TRUE(one.text == test_support::ReadBytes(calcdiff::ReferencePath(p.estimate)))
        << "one thread against the reference";
  }
  for (int threads : {8, 3}) {
    const Outcome many = Calculate(p, threads);
    EXPECT_TRUE(one.text == many.text) << threads << " threads: " << calcdiff::FirstDifference(one.text, many.text);
    EXPECT_EQ(one.seed, many.seed) << threads << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ParallelTrialsTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

}  // namespace
