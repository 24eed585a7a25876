// DSI, NDSI, ADSI and INCREMENT through the executor: what each stores, the
// limit of 99,999,999 on the estimate's total developed size, and the
// confirmation before a sized component loses its subcomponents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenario.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/SizeTotal.h"
#include "core/Sizes.h"
#include "platform/MessageBoxes.h"

namespace {

using cmdset_test::Scenario;

class SizeCommandTest : public Scenario {
 protected:
  void SetUp() override {
    Scenario::SetUp();
    leaf_ = AddChild(Top(), "Leaf");
    MakeCurrent(leaf_);
  }
  core::ComponentRecord* leaf_ = nullptr;
};

struct SizeCase {
  std::string line;
  std::string echo;
  double dsi, ndsi, adsi;
  uint8_t adapted;
};

TEST_F(SizeCommandTest, EachSizeCommandStoresItsPart) {
  const std::vector<SizeCase> cases = {
      {"dsi 1000", "OK", 1000, 0, 0, 0},     {"edsi 5", "OK", 5, 0, 0, 0},
      {"dsi 0", "OK", 0, 0, 0, 0},           {"dsi 99999999", "OK", 99999999, 0, 0, 0},
      {"dsi \"  125\"", "OK", 125, 0, 0, 0}, {"ndsi 500", "OK", 7, 500, 300, 1},
      {"adsi 2000", "OK", 7, 200, 2000, 1},  {"dsi 1000.5", " 18", 7, 200, 300, 0},
      {"dsi -1", " 18", 7, 200, 300, 0},     {"dsi 100000000", " 18", 7, 200, 300, 0},
      {"dsi x", " 18", 7, 200, 300, 0},      {"ndsi 1e3", " 18", 7, 200, 300, 0},
      {"adsi 12.5", " 18", 7, 200, 300, 0},  {"dsi 100 200", " 12", 7, 200, 300, 0},
  };
  for (const SizeCase& c : cases) {
    leaf_->dsi = 7;
    leaf_->ndsi = 200;
    leaf_->adsi = 300;
    leaf_->adapted = 0;
    core::SizeInputsChanged();  // the sizes above were written past the commands
    EXPECT_EQ(RunWithFlagsCleared(c.line), c.echo) << c.line;
    EXPECT_EQ(leaf_->dsi, c.dsi) << c.line;
    EXPECT_EQ(leaf_->ndsi, c.ndsi) << c.line;
    EXPECT_EQ(leaf_->adsi, c.adsi) << c.line;
    EXPECT_EQ(leaf_->adapted, c.adapted) << c.line;
    EXPECT_EQ(Marked(), c.echo == "OK") << c.line;
  }
}

TEST_F(SizeCommandTest, SizeOfACosysmoEstimateMayHaveDecimals) {
  UseModel("COSYSMO 2.0");
  ASSERT_EQ(Run("dsi 1000.5"), "OK");
  EXPECT_EQ(leaf_->dsi, 1000.5);
  EXPECT_EQ(leaf_->slocdist.pointValue, 1000.5);
}

TEST_F(SizeCommandTest, GivingASizeSwitchesTheOtherWaysOfSizingOff) {
  for (const std::string line : {"dsi 1000", "ndsi 1000", "adsi 1000"}) {
    leaf_->fpsizing = 1;
    leaf_->fpcount[1][1] = 10;
    leaf_->sizedriversizing = 1;
    leaf_->sizedrivercount[1][1][1] = 4;
    leaf_->sizedriverdist[1][1][1].shape = core::kShapeNormal;
    leaf_->slocdist = {core::kShapeUniform, 0, 10, 20};
    ASSERT_EQ(Run(line), "OK") << line;
    EXPECT_EQ(leaf_->fpsizing, 0) << line;
    EXPECT_EQ(leaf_->fpcount[1][1], 0) << line;
    EXPECT_EQ(leaf_->sizedriversizing, 0) << line;
    EXPECT_EQ(leaf_->sizedrivercount[1][1][1], 0) << line;
    EXPECT_EQ(leaf_->sizedriverdist[1][1][1], core::DistributionRecord{}) << line;
    // DSI makes the SLOC distribution a point at the size, keeping the other
    // shapes' parameters; NDSI and ADSI give it the default record.
    core::DistributionRecord expected{};
    if (line == "dsi 1000") expected = {core::kShapePoint, 1000, 10, 20};
    EXPECT_EQ(leaf_->slocdist, expected) << line;
  }
}

// The limit counts the estimate's total developed size with the current
// component's whole subtree replaced by its new size, BRAK included.
TEST_F(SizeCommandTest, TotalDevelopedSizeMayNotExceedTheLimit) {
  ASSERT_EQ(Run("dsi 99999999"), "OK") << "one component may hold the whole limit";
  ASSERT_EQ(Run("dsi 0"), "OK");
  core::ComponentRecord* other = AddChild(Top(), "Other");
  MakeCurrent(other);
  RunAll({{"dsi 1", "OK"}});
  MakeCurrent(leaf_);
  EXPECT_EQ(RunWithFlagsCleared("dsi 99999999"), " 36");
  EXPECT_EQ(leaf_->dsi, 0);
  EXPECT_FALSE(Marked());
  RunAll({{"dsi 99999998", "OK"}, {"dsi 99999998", "OK"}});
}

// With BRAK the test counts the developed size exactly as the estimate's total
// will: 90,909,090 x 1.1 is 99,999,999 and fits; 76,923,077 x 1.3 rounds to
// 100,000,000 and does not.
TEST_F(SizeCommandTest, LimitTestCountsBreakageLikeTheSizeTotals) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"brak 10", "OK"}, {"dsi 90909090", "OK"},  {"dsi 90909091", " 36"}, {"dsi 0", "OK"},
      {"brak 30", "OK"}, {"dsi 76923077", " 36"}, {"dsi 76923076", "OK"},
  };
  for (const auto& [line, echo] : cases) {
    EXPECT_EQ(Run(line), echo) << line;
    EXPECT_LE(core::SumDevelopedSizes(Top()), 99999999) << line;
  }
  EXPECT_EQ(leaf_->dsi, 76923076);
}

// NDSI 1000 on a component with ADSI 2000, an adaptation adjustment of 0.5
// and BRAK 10 gives R(R(0.5 x 2000 + 1000) x 1.1) = 2200 for the limit test.
TEST_F(SizeCommandTest, NewCodeCountsWithTheAdaptedCodeAndBreakage) {
  RunAll({{"cm 50", "OK"},
          {"dm 50", "OK"},
          {"im 50", "OK"},
          {"cpi 0", "OK"},
          {"assessment 0", "OK"},
          {"unfamiliar 0", "OK"},
          {"brak 10", "OK"},
          {"adsi 2000", "OK"}});
  core::ComponentRecord* other = AddChild(Top(), "Other");
  MakeCurrent(other);
  RunAll({{"brak 0", "OK"}, {"dsi 99997800", "OK"}});
  MakeCurrent(leaf_);
  EXPECT_EQ(Run("ndsi 1000"), " 36");
  EXPECT_EQ(leaf_->ndsi, 0);
  MakeCurrent(other);
  RunAll({{"dsi 99997799", "OK"}});
  MakeCurrent(leaf_);
  EXPECT_EQ(Run("ndsi 1000"), "OK");
  EXPECT_EQ(leaf_->ndsi, 1000);
  // ADSI takes the new code as it stands: R(R(0.5 x 2002 + 1000) x 1.1) = 2201.
  EXPECT_EQ(Run("adsi 2002"), " 36");
  EXPECT_EQ(leaf_->adsi, 2000);
}

class SizeOfAParentTest : public SizeCommandTest {
 protected:
  void SetUp() override {
    SizeCommandTest::SetUp();
    AddChild(leaf_, "A1")->dsi = 99999999;
    AddChild(leaf_, "A2");
    leaf_->dsi = 40;
  }
};

TEST_F(SizeOfAParentTest, CancelKeepsTheSubcomponentsAndTheSize) {
  for (const std::string line : {"dsi 50", "ndsi 50", "adsi 50"}) {
    boxes_.Clear();
    boxes_.Answer(platform::mrCancel);
    EXPECT_EQ(RunWithFlagsCleared(line), "OK") << line;
    ASSERT_EQ(boxes_.Shown().size(), 1u) << line;
    EXPECT_EQ(boxes_.LastText(), core::QuestionText(2)) << line;
    EXPECT_NE(leaf_->firstchild, nullptr) << line;
    EXPECT_EQ(leaf_->dsi, 40) << line;
    EXPECT_EQ(leaf_->ndsi, 0) << line;
    EXPECT_EQ(leaf_->adsi, 0) << line;
    EXPECT_FALSE(Marked()) << line;
  }
}

// The subtree's 99,999,999 goes with it, so a new size of 50 fits.
TEST_F(SizeOfAParentTest, OkDeletesTheSubcomponentsAndStoresTheSize) {
  boxes_.Answer(platform::mrOk);
  EXPECT_EQ(RunWithFlagsCleared("dsi 50"), "OK");
  EXPECT_EQ(leaf_->firstchild, nullptr);
  EXPECT_EQ(leaf_->dsi, 50);
  EXPECT_TRUE(Marked());
  EXPECT_EQ(core::CountComponents(), 2);
}

TEST_F(SizeOfAParentTest, RefusedSizeAsksNothing) {
  AddChild(Top(), "Other")->dsi = 1;
  for (const auto& [line, echo] :
       std::vector<std::pair<std::string, std::string>>{{"dsi 99999999", " 36"}, {"ndsi x", " 18"}}) {
    boxes_.Clear();
    EXPECT_EQ(Run(line), echo) << line;
    for (const platform::MessageRequest& box : boxes_.Shown()) EXPECT_NE(box.text, core::QuestionText(2)) << line;
    EXPECT_NE(leaf_->firstchild, nullptr) << line;
  }
}

TEST_F(SizeCommandTest, IncrementOfALeaf) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"increment 5", "OK"},   {"increment 20", "OK"},   {"increment 1", "OK"},
      {"increment 21", " 69"}, {"increment 0", " 69"},   {"increment -3", " 69"},
      {"increment x", " 69"},  {"increment 2.5", " 69"}, {"increment 3 4", " 12"},
  };
  for (const auto& [line, echo] : cases) {
    core::SetIncrement(leaf_, 7);
    EXPECT_EQ(RunWithFlagsCleared(line), echo) << line;
    EXPECT_EQ(leaf_->increment, echo == "OK" ? std::stoi(line.substr(10)) : 7) << line;
    EXPECT_EQ(Marked(), echo == "OK") << line;
  }
}

TEST_F(SizeCommandTest, IncrementOfAParentIsRefusedWhateverTheArgument) {
  AddChild(leaf_, "Below");
  for (const std::string line : {"increment 5", "increment 21", "increment x"}) {
    EXPECT_EQ(RunWithFlagsCleared(line), " 70") << line;
    EXPECT_EQ(leaf_->increment, 1) << line;
    EXPECT_FALSE(Marked()) << line;
  }
}

// The field the user typed in is refreshed from the stored value, also after
// a refusal; the other size fields only after a change.
TEST_F(SizeCommandTest, RefreshesTheTypedField) {
  std::string calls;
  core::Hooks& h = core::hooks();
  h.FillInSize = [&] { calls += "size "; };
  h.FillInNDSI = [&] { calls += "ndsi "; };
  h.FillInADSI = [&] { calls += "adsi "; };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"dsi x", "size "},           {"ndsi x", "ndsi "},      {"adsi x", "adsi "},
      {"dsi 5", "adsi ndsi size "}, {"ndsi 5", "size ndsi "}, {"adsi 5", "size adsi "},
  };
  for (const auto& [line, expected] : cases) {
    calls.clear();
    Run(line);
    EXPECT_EQ(calls, expected) << line;
  }
}

}  // namespace
