// The calculation against reference results: every case of the table is
// built, calculated (Monte Carlo included) and every result it leaves, down to
// each trial of the trial arrays, must equal the reference file bit for bit.
// The reference files were written by the calculation as it stood before its
// rework; PELMAR_WRITE_CALC_REFERENCE=1 writes them anew.
#include <gtest/gtest.h>

#include <cstdlib>

#include "calcdiff/CalcCases.h"
#include "core/Calculate.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Sampling.h"
#include "core/UiState.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"
#include "support/CalculationWorld.h"
#include "support/FileBytes.h"

namespace {

using calcdiff::CalcCase;

class CalcDiffTest : public ::testing::TestWithParam<CalcCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(test_support::StartCalculationWorld()); }
  void TearDown() override { test_support::EndCalculationWorld(); }

  static std::string Calculated(const CalcCase& c) {
    calcdiff::BuildCase(c);
    bool failed = false;
    core::CalculateEstimate(failed);
    return calcdiff::ResultText(failed, core::LastCalculationMessage());
  }
};

TEST_P(CalcDiffTest, ResultsEqualTheReference) {
  const CalcCase& c = GetParam();
  const std::string actual = Calculated(c);
  const std::string path = calcdiff::ReferencePath(c);
  const char* write = std::getenv("PELMAR_WRITE_CALC_REFERENCE");
  if (write != nullptr && std::string(write) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    GTEST_SKIP() << "wrote " << path;
  }
  const std::string expected = test_support::ReadBytes(path);
  ASSERT_FALSE(expected.empty()) << "missing reference " << path;
  EXPECT_TRUE(expected == actual) << c.name << ": " << calcdiff::FirstDifference(expected, actual);
}

INSTANTIATE_TEST_SUITE_P(Table, CalcDiffTest, ::testing::ValuesIn(calcdiff::Cases()),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

}  // namespace
