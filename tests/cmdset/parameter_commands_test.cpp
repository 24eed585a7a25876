// Reuse, maintenance and cost parameters of the current component through the
// executor: the values and "*" each command takes, its numbered refusals, the
// size limit that puts a change back, and the labour mix a phase cost clears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Scenario.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Params.h"
#include "core/Sizes.h"

namespace {

using cmdset_test::Scenario;

class ParameterCommandTest : public Scenario {
 protected:
  void SetUp() override {
    Scenario::SetUp();
    leaf_ = AddChild(Top(), "Leaf");
    MakeCurrent(leaf_);
  }
  core::ComponentRecord* leaf_ = nullptr;
};

// A percentage or count with its inherit flag; the old value is 7 and not
// inherited at the start of every case. After "*" the value field is left to
// the inheritance, which may cache the inherited value there (kAny); PACT and
// AMCF keep the old value for later use.
constexpr int kAny = -1;
struct InheritedCase {
  std::string line;
  std::string echo;
  int inherit;
  int value;
};

class InheritedValueTest : public ParameterCommandTest {
 protected:
  template <class T>
  void Check(uint8_t& inherit, T& value, const std::vector<InheritedCase>& cases) {
    for (const InheritedCase& c : cases) {
      inherit = 0;
      value = 7;
      EXPECT_EQ(RunWithFlagsCleared(c.line), c.echo) << c.line;
      EXPECT_EQ(inherit, c.inherit) << c.line;
      if (c.value != kAny) { EXPECT_EQ(value, c.value) << c.line; }
      EXPECT_EQ(Marked(), c.echo == "OK") << c.line;
    }
  }
};

TEST_F(InheritedValueTest, PercentagesFrom0To999OrInherit) {
  Check(leaf_->brakinherit, leaf_->brak,
        {{"brak 999", "OK", 0, 999},
         {"brak 0", "OK", 0, 0},
         {"brak *", "OK", 1, kAny},
         {"brak 1000", " 16", 0, 7},
         {"brak -1", " 16", 0, 7},
         {"brak x", " 16", 0, 7},
         {"brak **", " 16", 0, 7},
         {"brak 5 6", " 12", 0, 7}});
  Check(leaf_->adaptinherit[0], leaf_->adaptpercent[0],
        {{"cm 30", "OK", 0, 30}, {"cm *", "OK", 1, kAny}, {"cm 1000", " 16", 0, 7}});
  Check(leaf_->adaptinherit[1], leaf_->adaptpercent[1], {{"dm 40", "OK", 0, 40}, {"dm 1000", " 16", 0, 7}});
  Check(leaf_->adaptinherit[2], leaf_->adaptpercent[2], {{"im 50", "OK", 0, 50}, {"im -5", " 16", 0, 7}});
  Check(leaf_->cpiinherit, leaf_->cpi,
        {{"cpi 5", "OK", 0, 5},
         {"cpi 0", "OK", 0, 0},
         {"cpi *", "OK", 1, kAny},
         {"cpi 6", " 15", 0, 7},
         {"cpi x", " 15", 0, 7}});
}

// PACT and AMCF also choose the maintenance style, with "*" too; a refused
// value leaves the style alone.
TEST_F(InheritedValueTest, PactAndAmcfChooseTheMaintenanceStyle) {
  struct StyleCase {
    std::string line;
    int useamcfBefore;
    int useamcfAfter;
  };
  const std::vector<StyleCase> styles = {
      {"pact 20", 1, 0}, {"pact *", 1, 0}, {"amcf 15", 0, 1}, {"amcf *", 0, 1}, {"pact 1000", 1, 1}, {"amcf x", 0, 0},
  };
  for (const StyleCase& s : styles) {
    Est()->useamcf = static_cast<uint8_t>(s.useamcfBefore);
    Run(s.line);
    EXPECT_EQ(Est()->useamcf, s.useamcfAfter) << s.line;
  }
  Check(leaf_->pactinherit, leaf_->pact,
        {{"pact 20", "OK", 0, 20}, {"pact *", "OK", 1, 7}, {"pact 1000", " 16", 0, 7}});
  Check(leaf_->amcfinherit, leaf_->amcf,
        {{"amcf 999", "OK", 0, 999}, {"amcf *", "OK", 1, 7}, {"amcf -1", " 16", 0, 7}});
}

// A level: the setting kind and the value after each line; the setting starts
// at kind 2 (a typed value) with the value 9 (0.9 for the unfamiliarities).
struct LevelCase {
  std::string line;
  std::string echo;
  int setting;
  double value;
};

class LevelTest : public ParameterCommandTest {
 protected:
  template <class T>
  void Check(uint8_t& setting, T& value, T start, const std::vector<LevelCase>& cases) {
    for (const LevelCase& c : cases) {
      setting = 2;
      value = start;
      EXPECT_EQ(RunWithFlagsCleared(c.line), c.echo) << c.line;
      EXPECT_EQ(setting, c.setting) << c.line;
      EXPECT_FLOAT_EQ(static_cast<float>(value), static_cast<float>(c.value)) << c.line;
      EXPECT_EQ(Marked(), c.echo == "OK") << c.line;
    }
  }
};

TEST_F(LevelTest, AssessmentTakesLettersAToE) {
  Check<int16_t>(leaf_->aasetting, leaf_->aa, 9,
                 {{"assessment a", "OK", 3, 0},
                  {"assessment c", "OK", 5, 0},
                  {"assessment e", "OK", 7, 0},
                  {"assessment *", "OK", 0, 0},
                  {"assessment 7", "OK", 2, 7},
                  {"assessment 999", "OK", 2, 999},
                  {"assessment f", " 16", 2, 9},
                  {"assessment C", " 16", 2, 9},
                  {"assessment =", " 16", 2, 9},
                  {"assessment 1000", " 16", 2, 9},
                  {"assessment ab", " 16", 2, 9}});
}

TEST_F(LevelTest, UnderstandingTakesLettersBToF) {
  Check<int16_t>(leaf_->susetting, leaf_->su, 9,
                 {{"swunderstand b", "OK", 4, 0},
                  {"swunderstand f", "OK", 8, 0},
                  {"swunderstand 30", "OK", 2, 30},
                  {"swunderstand a", " 16", 2, 9},
                  {"swunderstand =", " 16", 2, 9},
                  {"swunderstand -1", " 16", 2, 9}});
  Check<int16_t>(leaf_->mnsusetting, leaf_->mnsu, 9,
                 {{"mnunderstand =", "OK", 1, 0},
                  {"mnunderstand d", "OK", 6, 0},
                  {"mnunderstand *", "OK", 0, 0},
                  {"mnunderstand 20", "OK", 2, 20},
                  {"mnunderstand a", " 16", 2, 9},
                  {"mnunderstand g", " 16", 2, 9}});
}

TEST_F(LevelTest, UnfamiliarityTakesLettersAToFOrAFractionUpTo1) {
  Check<float>(leaf_->unfmsetting, leaf_->unfm, 0.9f,
               {{"unfamiliar a", "OK", 3, 0},
                {"unfamiliar f", "OK", 8, 0},
                {"unfamiliar 1.001", "OK", 2, 1.001},
                {"unfamiliar .25", "OK", 2, 0.25},
                {"unfamiliar 0", "OK", 2, 0},
                {"unfamiliar 1.01", " 47", 2, 0.9},
                {"unfamiliar -0.1", " 47", 2, 0.9},
                {"unfamiliar g", " 47", 2, 0.9},
                {"unfamiliar =", " 47", 2, 0.9}});
  Check<float>(leaf_->mnunfmsetting, leaf_->mnunfm, 0.9f,
               {{"mnunfamiliar =", "OK", 1, 0},
                {"mnunfamiliar b", "OK", 4, 0},
                {"mnunfamiliar 0.5", "OK", 2, 0.5},
                {"mnunfamiliar A", " 47", 2, 0.9}});
}

// A leaf of adapted code, 99,000,000 lines with CM, DM and IM at 100 (AAF 100,
// AAM 1.0): any parameter that raises its developed size is refused with 36
// and put back as it was.
class SizeLimitTest : public ParameterCommandTest {
 protected:
  struct Case {
    std::string line;
    std::function<int()> field;  // the setting that must stay as it was
    int before;
  };
  void ExpectRefused(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      EXPECT_EQ(RunWithFlagsCleared(c.line), " 36") << c.line;
      EXPECT_EQ(c.field(), c.before) << c.line;
      EXPECT_FALSE(Marked()) << c.line;
      EXPECT_EQ(core::SumDevelopedSizes(Top()), 99000000) << c.line;
    }
  }
};

TEST_F(SizeLimitTest, RefusedChangeIsPutBack) {
  RunAll({{"cm 100", "OK"},
          {"dm 100", "OK"},
          {"im 100", "OK"},
          {"cpi 0", "OK"},
          {"assessment 0", "OK"},
          {"swunderstand 50", "OK"},
          {"unfamiliar 0", "OK"},
          {"brak 0", "OK"},
          {"adsi 99000000", "OK"}});
  Top()->brakinherit = 0;
  Top()->brak = 50;  // what "brak *" would inherit
  Top()->cpiinherit = 0;
  Top()->cpi = 5;  // and "cpi *"
  ExpectRefused({
      {"brak 2", [&] { return leaf_->brak; }, 0},
      {"brak *", [&] { return leaf_->brakinherit; }, 0},
      {"cpi 5", [&] { return leaf_->cpi; }, 0},
      {"cpi *", [&] { return leaf_->cpiinherit; }, 0},
      {"assessment e", [&] { return leaf_->aasetting; }, 2},
      {"assessment 8", [&] { return leaf_->aa; }, 0},
      {"unfamiliar 1", [&] { return leaf_->unfmsetting; }, 2},
      {"unfamiliar f", [&] { return static_cast<int>(leaf_->unfm * 10); }, 0},
  });
  // With unfamiliarity 1 the understanding counts instead.
  RunAll({{"swunderstand 0", "OK"}, {"unfamiliar 1", "OK"}});
  ExpectRefused({
      {"swunderstand f", [&] { return leaf_->susetting; }, 2},
      {"swunderstand 2", [&] { return leaf_->su; }, 0},
  });
  // The maintenance settings do not change the developed size.
  RunAll({{"mnunderstand 50", "OK"}, {"mnunfamiliar 1", "OK"}});
}

TEST_F(ParameterCommandTest, AdaptationPercentOverTheLimitIsPutBack) {
  // AAF 90 (0.3 x 50 + 0.4 x 100 + 0.3 x 100 + 5): 89,999,999 developed lines;
  // CM 100 would make AAF 105.
  RunAll({{"cm 50", "OK"},
          {"dm 100", "OK"},
          {"im 100", "OK"},
          {"cpi 5", "OK"},
          {"assessment 0", "OK"},
          {"unfamiliar 0", "OK"},
          {"adsi 99999999", "OK"}});
  int adaptationRefreshes = 0;
  int sizeRefreshes = 0;
  core::hooks().FillInAdaptation = [&](int k) { adaptationRefreshes += k == 0; };
  core::hooks().FillInSize = [&] { ++sizeRefreshes; };
  EXPECT_EQ(Run("cm 100"), " 36");
  EXPECT_EQ(leaf_->adaptpercent[0], 50);
  EXPECT_EQ(leaf_->adaptinherit[0], 0);
  // After the size refusal the field is refreshed, the size panel is not.
  EXPECT_EQ(adaptationRefreshes, 1);
  EXPECT_EQ(sizeRefreshes, 0);
  EXPECT_EQ(Run("cm 1000"), " 16");
  EXPECT_EQ(adaptationRefreshes, 1);
}

TEST_F(ParameterCommandTest, PhaseCostOfEachPhase) {
  const std::vector<std::pair<std::string, int>> words = {
      {"rqcost", 0}, {"pdcost", 1}, {"ddcost", 2}, {"ctcost", 3}, {"cutcost", 3},
      {"itcost", 4}, {"p5cost", 5}, {"txcost", 6}, {"mncost", 7},
  };
  for (const auto& [word, phase] : words) {
    leaf_->costinherit[phase] = 1;
    leaf_->costperpm[phase] = 0;
    leaf_->labormix[phase] = 1;
    leaf_->labormixpercent[phase][1] = 60;
    leaf_->labormixpercent[phase][12] = 40;
    ASSERT_EQ(RunWithFlagsCleared(word + " 12345"), "OK") << word;
    EXPECT_EQ(leaf_->costinherit[phase], 0) << word;
    EXPECT_EQ(leaf_->costperpm[phase], 12345) << word;
    EXPECT_EQ(leaf_->labormix[phase], 0) << word;
    EXPECT_EQ(leaf_->labormixpercent[phase][1], 0) << word;
    EXPECT_EQ(leaf_->labormixpercent[phase][12], 0) << word;
    EXPECT_TRUE(Marked()) << word;
  }
}

struct CostCase {
  std::string line;
  std::string echo;
  int inherit;
  int cost;
  int labormix;
};

TEST_F(ParameterCommandTest, PhaseCostValues) {
  // Phase RQ starts with cost 7, not inherited, costed from a labour mix; the
  // model's 152 hours per person-month turn hourly costs into monthly ones.
  const std::vector<CostCase> cases = {
      {"rqcost 999999", "OK", 0, 999999, 0}, {"rqcost 0", "OK", 0, 0, 0},      {"rqcost *", "OK", 1, 7, 0},
      {"rqcost 1000000", " 17", 0, 7, 1},    {"rqcost -1", " 17", 0, 7, 1},    {"rqcost x", " 17", 0, 7, 1},
      {"rqcost 1 2", " 12", 0, 7, 1},        {"cstph 0 25", "OK", 0, 3800, 0}, {"cstph 0 999", "OK", 0, 151848, 0},
      {"cstph 0 *", "OK", 1, 7, 0},          {"cstph 0 1000", " 85", 0, 7, 1}, {"cstph 0 -1", " 85", 0, 7, 1},
      {"cstph 0 x", " 85", 0, 7, 1},         {"cstph 8 25", " 54", 0, 7, 1},   {"cstph -1 25", " 54", 0, 7, 1},
      {"cstph x 25", " 54", 0, 7, 1},        {"cstph 0", " 53", 0, 7, 1},      {"cstph", "OK", 0, 7, 1},
      {"cstph 0 25 1", " 12", 0, 7, 1},
  };
  for (const CostCase& c : cases) {
    leaf_->costinherit[0] = 0;
    leaf_->costperpm[0] = 7;
    leaf_->labormix[0] = 1;
    EXPECT_EQ(RunWithFlagsCleared(c.line), c.echo) << c.line;
    EXPECT_EQ(leaf_->costinherit[0], c.inherit) << c.line;
    EXPECT_EQ(leaf_->costperpm[0], c.cost) << c.line;
    EXPECT_EQ(leaf_->labormix[0], c.labormix) << c.line;
    EXPECT_EQ(Marked(), c.echo == "OK" && c.line != "cstph") << c.line;
  }
}

// Error 17 names the range the phase-cost commands take: its highest cost
// is accepted and the next one refused.
TEST_F(ParameterCommandTest, ErrorSeventeenNamesTheHighestCostAccepted) {
  const std::string text = core::ErrorMessageText(17);
  const size_t at = text.find("0 and ");
  ASSERT_NE(at, std::string::npos) << text;
  std::string digits;
  for (char c : text.substr(at + 6)) {
    if (c >= '0' && c <= '9') digits += c;
    else if (c != ',') break;
  }
  ASSERT_FALSE(digits.empty()) << text;
  const long long highest = std::stoll(digits);
  EXPECT_EQ(RunWithFlagsCleared("rqcost " + std::to_string(highest)), "OK") << text;
  EXPECT_EQ(leaf_->costperpm[0], highest);
  EXPECT_EQ(RunWithFlagsCleared("rqcost " + std::to_string(highest + 1)), " 17") << text;
}

TEST_F(ParameterCommandTest, CostPerHourOfPhaseCT) {
  ASSERT_EQ(Run("cstph 3 25"), "OK");
  EXPECT_EQ(leaf_->costperpm[3], 3800);
  EXPECT_EQ(leaf_->costinherit[3], 0);
}

}  // namespace
