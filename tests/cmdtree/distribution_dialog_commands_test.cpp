// The dialog-only distribution commands and what the distribution dialogs
// apply: lines refused while no dialog is open, the argument rules, the
// working copy they change, the order check and the writes into the
// component.
#include <string>
#include <vector>

#include "Scenario.h"
#include "commands/WorksheetCommands.h"

namespace cmdtree_test {
namespace {

using commands::DistributionDialogState;
using core::DistributionRecord;

// Fixture for commands that work on the dialogs' shared state instead of the component. A test
// opens a dialog by filling that state, runs lines that change its working copy, and reads the
// copy back. The apply functions are called directly with finished records.
class DistributionDialogCommands : public Scenario {
 protected:
  // The dialog states outlive a test, and their callbacks may capture its local variables by
  // reference. Resetting both keeps a later test from finding a dialog open or calling into a
  // variable that is gone.
  void TearDown() override {
    commands::SlocDistributionDialog() = DistributionDialogState{};
    commands::SizeDistributionDialog() = DistributionDialogState{};
    Scenario::TearDown();
  }
  // The other shapes' fields keep their defaults, so the result can be compared as a whole with a
  // stored record.
  static DistributionRecord Uniform(double low, double high) {
    DistributionRecord d;
    d.shape = core::kShapeUniform;
    d.uniformMin = low;
    d.uniformMax = high;
    return d;
  }
};

TEST_F(DistributionDialogCommands, RefusedWhileNoDialogIsOpen) {
  const double dsi = Current()->dsi;
  // The last line is also too short, yet it must give 2 and not 53: whether a dialog is open is
  // checked before the arguments.
  for (const char* line : {"WZSLOCDIST n 1 1 500", "WZSZDIST n 0 0 0 1 1 500", "WZSLOCDIST n 1"}) {
    EXPECT_EQ(Run(line), Code(2)) << line;
  }
  EXPECT_EQ(Current()->dsi, dsi);
  EXPECT_EQ(commands::SlocDistributionDialog().working, DistributionRecord{});
}

TEST_F(DistributionDialogCommands, ArgumentRulesOfAnOpenDialog) {
  int shown = 0;
  commands::SlocDistributionDialog() = {true, {}, [&] { ++shown; }};
  commands::SizeDistributionDialog() = {true, {}, [&] { ++shown; }};
  // After "n" come driver, class and reuse category for WZSZDIST, then for both commands the
  // shape, the parameter number and the value. That makes exactly 8 and 5 tokens. Driver, class
  // and category count from 0, so 7, 4 and 5 are the highest accepted. Values may have five digits
  // for a size cell and eight for SLOC.
  const std::pair<const char*, std::string> cases[] = {
      {"WZSZDIST n 0 0 0 1 1", Code(53)},          // 7 tokens
      {"WZSZDIST n 0 0 0 1 1 5 9", Code(12)},      // 9 tokens
      {"WZSZDIST n 8 0 0 1 1 5", Code(54)},        // no size driver 8
      {"WZSZDIST n 0 5 0 1 1 5", Code(54)},        // no class 5
      {"WZSZDIST n 0 0 6 1 1 5", Code(54)},        // no reuse category 6
      {"WZSZDIST n 0 0 0 1 3 5", Code(54)},        // uniform has two parameters
      {"WZSZDIST n 0 0 0 1 1 100000", Code(54)},   // a size cell holds five digits
      {"WZSZDIST n 7 4 5 1 2 99999", kOk},
      {"WZSLOCDIST n 2", Code(53)},
      {"WZSLOCDIST n 2 1 5 6", Code(12)},
      {"WZSLOCDIST n 5 1 5", Code(54)},
      {"WZSLOCDIST n 4 -1 5", Code(54)},
      {"WZSLOCDIST n 0 1 100000000", Code(54)},
      {"WZSLOCDIST n 0 1 99999999", kOk},
  };
  for (const auto& [line, code] : cases) EXPECT_EQ(Run(line), code) << line;
  // Two lines are accepted, one per dialog, and only these may call the callback.
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(commands::SizeDistributionDialog().working.uniformMax, 99999);
  EXPECT_EQ(commands::SlocDistributionDialog().working.pointValue, 99999999);
}

TEST_F(DistributionDialogCommands, ChoosingAShapeKeepsItsValuesAndClearsTheOthers) {
  DistributionDialogState& dialog = commands::SlocDistributionDialog();
  dialog.open = true;
  dialog.working = Uniform(10, 20);
  dialog.working.triangularMin = 1;
  dialog.working.triangularLikely = 2;
  dialog.working.triangularMax = 3;
  const double dsi = Current()->dsi;
  // Parameter number 0 sets no value and only chooses the shape. Going from uniform to triangular
  // keeps the 1, 2, 3 already entered and clears the uniform 10 and 20.
  EXPECT_EQ(Run("WZSLOCDIST n 2 0 0"), kOk);
  EXPECT_EQ(dialog.working.shape, core::kShapeTriangular);
  EXPECT_EQ(dialog.working.triangularLikely, 2);
  EXPECT_EQ(dialog.working.uniformMax, 0);
  EXPECT_EQ(Current()->dsi, dsi);  // the component is left alone
}

TEST_F(DistributionDialogCommands, OrderCheck) {
  // Writes the values in ascending parameter order through pointers to the fields. The vector may
  // hold at most three values for a triangular shape and four otherwise, or the index runs past
  // the array.
  auto shaped = [](uint8_t shape, std::vector<double> v) {
    DistributionRecord d;
    d.shape = shape;
    double* fields[] = {&d.triangularMin, &d.triangularLikely, &d.triangularMax};
    double* trapezoid[] = {&d.trapezoidMin, &d.trapezoidLower, &d.trapezoidUpper, &d.trapezoidMax};
    for (size_t i = 0; i < v.size(); ++i) *(shape == core::kShapeTriangular ? fields[i] : trapezoid[i]) = v[i];
    return d;
  };
  // A normal distribution has no parameters to put in order, so even a negative deviation passes
  // this check. A shape number that is not known fails it.
  DistributionRecord normal;
  normal.shape = core::kShapeNormal;
  normal.normalSd = -5;
  DistributionRecord unknown;
  unknown.shape = 7;
  const std::pair<DistributionRecord, bool> cases[] = {
      {Uniform(1000, 3000), true},
      {Uniform(3000, 3000), true},
      {Uniform(3000, 1000), false},
      {shaped(core::kShapeTriangular, {1000, 2000, 3000}), true},
      {shaped(core::kShapeTriangular, {1000, 3500, 3000}), false},
      {shaped(core::kShapeTriangular, {2500, 2000, 3000}), false},
      {shaped(core::kShapeTrapezoidal, {1, 2, 3, 4}), true},
      {shaped(core::kShapeTrapezoidal, {1, 3, 2, 4}), false},
      {shaped(core::kShapeTrapezoidal, {2, 1, 3, 4}), false},
      {normal, true},
      {DistributionRecord{}, true},
      {unknown, false},
  };
  for (const auto& [d, valid] : cases) EXPECT_EQ(commands::DistributionOrderValid(d), valid);
}

TEST_F(DistributionDialogCommands, ApplyingSizesTheComponentAfterTheQuestion) {
  // SUBCOMP B runs with A current and so goes below A; GOTO .t returns to the top, which has to
  // have children for the question to come up.
  Build({"SUBCOMP A", "SUBCOMP B", "GOTO .t"});
  ASSERT_NE(Top()->firstchild, nullptr);
  Answer(false);
  EXPECT_FALSE(commands::ApplySLOCDistribution(Uniform(1000, 3000)));
  EXPECT_NE(Top()->firstchild, nullptr);
  Answer(true);
  ASSERT_TRUE(commands::ApplySLOCDistribution(Uniform(1000, 3000)));
  EXPECT_EQ(Top()->firstchild, nullptr);
  // The size is the mean of the uniform limits, (1000 + 3000) / 2 = 2000.
  EXPECT_EQ(Top()->dsi, 2000);
  EXPECT_EQ(Top()->slocdist, Uniform(1000, 3000));
  EXPECT_EQ(Est()->needscalc, 1);

  // The arguments count from 0 and the arrays from 1, so (2, 1, 0) lands in [3][2][1] with the
  // mean of 10 and 30. No answer is needed, as the top has no children any more. Sizing by drivers
  // replaces the SLOC size, hence the 0.
  ASSERT_TRUE(commands::ApplySizeDistribution(2, 1, 0, Uniform(10, 30)));
  EXPECT_EQ(Top()->sizedriversizing, 1);
  EXPECT_EQ(Top()->sizedrivercount[3][2][1], 20);
  EXPECT_EQ(Top()->sizedriverdist[3][2][1], Uniform(10, 30));
  EXPECT_EQ(Top()->dsi, 0);
  EXPECT_FALSE(commands::ApplySizeDistribution(8, 0, 0, Uniform(10, 30)));
}

}  // namespace
}  // namespace cmdtree_test
