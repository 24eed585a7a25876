// The total developed size that the limit tests keep between commands, against
// a roll-up of the whole tree: a seeded random run of commands that change
// sizes, on a small tree whose total stays around the limit of 99,999,999, is
// run once with keeping off (every limit test rolls the whole tree up) and once
// with it on. Each line must echo the same, leave the same total, and leave a
// kept total equal to the rolled-up one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Scenario.h"
#include "core/Sizes.h"
#include "core/SizeTotal.h"
#include "core/UiState.h"
#include "platform/MessageBoxes.h"

namespace {

using cmdset_test::Scenario;

struct Step {
  std::string line;
  int16_t answer;  // to the first question the line asks
};

struct Outcome {
  std::string echo;
  double total;
  std::optional<double> kept;
  bool calculated;  // automatic estimation ran after the line
};

// Picks from a list with the generator.
template <class T>
const T& Pick(std::mt19937& rng, const std::vector<T>& from) {
  return from[rng() % from.size()];
}

// Sizes around the limit: three of 33,333,333 reach it exactly, and the
// decimals only fit an estimate whose sizes may have them.
std::string SizeWord(std::mt19937& rng, bool decimals) {
  static const std::vector<std::string> whole = {"0",        "1",        "2",        "12345678", "33333333",
                                                 "33333334", "49999999", "50000000", "99999998", "99999999"};
  static const std::vector<std::string> withDecimals = {"0.25", "33333333.5", "49999999.75", "1.5"};
  if (decimals && rng() % 3 == 0) return Pick(rng, withDecimals);
  return Pick(rng, whole);
}

std::string ComponentName(std::mt19937& rng) { return std::string("C").append(std::to_string(1 + rng() % 6)); }

std::string RandomLine(std::mt19937& rng, bool decimals, const std::vector<std::string>& models) {
  const std::vector<std::string> percent = {"*", "0", "10", "50", "100"};
  switch (rng() % 22) {
    case 0: case 1: return "dsi " + SizeWord(rng, decimals);
    case 2: return "ndsi " + SizeWord(rng, decimals);
    case 3: return "adsi " + SizeWord(rng, decimals);
    case 4: case 5: return "brak " + Pick(rng, std::vector<std::string>{"*", "0", "1", "2", "10"});
    case 6: return Pick(rng, std::vector<std::string>{"cm ", "dm ", "im "}) + Pick(rng, percent);
    case 7: return "cpi " + Pick(rng, std::vector<std::string>{"*", "0", "1", "5"});
    case 8: return "assessment " + Pick(rng, std::vector<std::string>{"*", "a", "c", "e", "0", "8"});
    case 9: return "swunderstand " + Pick(rng, std::vector<std::string>{"*", "b", "f", "10", "50"});
    case 10: return "unfamiliar " + Pick(rng, std::vector<std::string>{"*", "a", "f", "0.5", "1"});
    case 11: case 12: return "subcomp " + ComponentName(rng);
    case 13: return "component " + ComponentName(rng);
    case 14: return "goto " + Pick(rng, std::vector<std::string>{ComponentName(rng), ".u", ".t", ".d"});
    case 15: return Pick(rng, std::vector<std::string>{"delete ", "move ", "copy "}) + ComponentName(rng);
    case 16: return "wsfp " + std::to_string(rng() % 5) + " " + std::to_string(rng() % 3) + " " +
                    Pick(rng, std::vector<std::string>{"0", "3", "999"});
    case 17: return "wsslocdist y 0 1 " + SizeWord(rng, decimals);
    case 18: return Pick(rng, std::vector<std::string>{"wspcaf *", "wspcaf 1.2", "wsdsipfp *", "wsdsipfp 128",
                                                       "wslang 3", "wsca 1 2 5"});
    case 19: return "wssize " + std::to_string(rng() % 4) + " " + std::to_string(rng() % 3) + " " +
                    std::to_string(rng() % 3) + " " + Pick(rng, std::vector<std::string>{"0", "7", "99999"});
    case 20: return Pick(rng, std::vector<std::string>{"set auto on", "set auto off", "pact 20", "increment 2"});
    default: return "dbselect \"" + Pick(rng, models) + "\"";
  }
}

std::vector<Step> RandomSteps(uint32_t seed, int count, bool decimals, const std::vector<std::string>& models) {
  std::mt19937 rng(seed);
  std::vector<Step> steps;
  for (int i = 0; i < count; ++i) {
    std::string line = RandomLine(rng, decimals, models);
    steps.push_back({line, rng() % 2 == 0 ? platform::mrOk : platform::mrCancel});
  }
  return steps;
}

struct RunCase {
  std::vector<std::string> models;  // the first one starts the run
  bool decimals;                    // sizes with fractions (no exact sums)
  uint32_t seed;
};

class KeptSizeTotalTest : public Scenario {
 protected:
  // A new estimate with the model, then the steps, each on its own answer.
  std::vector<Outcome> RunSteps(const std::string& estimate, const RunCase& c, const std::vector<Step>& steps) {
    std::vector<Outcome> outcomes;
    EXPECT_EQ(Run("estcreate " + estimate), "OK");
    EXPECT_EQ(Run("dbselect \"" + c.models.front() + "\""), "OK");
    for (const Step& step : steps) {
      boxes_.Clear();
      boxes_.Answer(step.answer);
      const std::string echo = Run(step.line);
      const std::optional<double> kept = core::KeptDevelopedSizeTotal(Est());
      outcomes.push_back({echo, core::SumDevelopedSizes(Top()), kept, core::AutomaticEstimation});
    }
    EXPECT_EQ(Run("set auto off"), "OK");
    return outcomes;
  }

  void ExpectSameAsRolledUp(const RunCase& c) {
    const std::vector<Step> steps = RandomSteps(c.seed, 400, c.decimals, c.models);
    core::SetSizeTotalKeeping(false);
    const std::vector<Outcome> reference = RunSteps("Reference" + std::to_string(c.seed), c, steps);
    core::SetSizeTotalKeeping(true);
    const std::vector<Outcome> kept = RunSteps("Kept" + std::to_string(c.seed), c, steps);
    ASSERT_EQ(kept.size(), reference.size());
    bool refused = false;
    for (size_t i = 0; i < steps.size(); ++i) {
      const std::string where = "step " + std::to_string(i) + ": " + steps[i].line;
      ASSERT_EQ(kept[i].echo, reference[i].echo) << where;
      ASSERT_EQ(kept[i].total, reference[i].total) << where;
      EXPECT_FALSE(reference[i].kept.has_value()) << where;
      refused = refused || kept[i].echo == " 36";
      const bool sizeLine = steps[i].line.find("dsi ") != std::string::npos && steps[i].line[0] != 'w';
      // A calculation that sets sizes from their distributions drops the total.
      const bool tested = (kept[i].echo == "OK" || kept[i].echo == " 36") && !kept[i].calculated;
      if (sizeLine && tested) {
        EXPECT_TRUE(kept[i].kept.has_value()) << where << ": a size line keeps the total";
      }
      if (!kept[i].kept) continue;
      if (c.decimals) {
        EXPECT_NEAR(*kept[i].kept, kept[i].total, 1e-6) << where;
      } else {
        EXPECT_EQ(*kept[i].kept, kept[i].total) << where;
      }
    }
    EXPECT_TRUE(refused) << "the run never reached the limit";
  }
};

TEST_F(KeptSizeTotalTest, DecisionsAndTotalsAreThoseOfARollUp) {
  const std::vector<std::string> cocomo = {"COCOMO_85", "COCOMO_87", "COCOMO_II.2000_Waterfall"};
  const std::vector<RunCase> cases = {
      {cocomo, false, 1},
      {cocomo, false, 2},
      {cocomo, false, 3},
      {{"COCOMO_II.2000_Waterfall", "COCOMO_85"}, false, 4},
      {{"COSYSMO 2.0", "COSYSMO 2005 Initial Calibration"}, true, 5},
      {{"COSYSMO 2.0"}, true, 6},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + ", " + c.models.front());
    ExpectSameAsRolledUp(c);
  }
}

// Sizes from size drivers have fractions, and a total carried over as
// kept - old + new can round to the other side of the limit than a roll-up of
// the changed tree. Three leaves near a third of the limit each; the first is
// given a breakage that brings the rolled-up total to the limit to within a
// unit in the last place. The roll-up decides.
class FractionsAtTheLimitTest : public KeptSizeTotalTest {
 protected:
  static constexpr double kLimit = 99999999;

  void SetUp() override {
    KeptSizeTotalTest::SetUp();
    UseModel("COSYSMO 2.0");
    changed_ = AddChild(Top(), "Changed");
    others_[0] = AddChild(Top(), "Other1");
    others_[1] = AddChild(Top(), "Other2");
    for (core::ComponentRecord* c : {changed_, others_[0], others_[1]}) {
      c->sizedriversizing = 1;
      c->brakinherit = 0;
      c->brak = 0;
    }
    unit_ = Developed(changed_, 1.0, 0);
    ASSERT_GT(unit_, 0) << "one count of the first size-driver cell has a size";
  }

  // The leaf's developed size with `count` in the first cell and a breakage.
  static double Developed(core::ComponentRecord* c, double count, int16_t brak) {
    c->sizedrivercount[1][1][1] = count;
    c->brak = brak;
    return core::SumDevelopedSizes(c);
  }

  // Counts for the three leaves (the first at breakage 0, then 1) whose total
  // after the change rolls up to one side of the limit and, carried over from
  // the total before, to the other. False when none was found.
  bool FindStraddlingCounts(double& first, double& other1, double& other2) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      other1 = (31111111.0 + 7919.0 * attempt + 0.37) / unit_;
      other2 = (32222222.0 + 104729.0 * attempt + 0.61) / unit_;
      const double o1 = Developed(others_[0], other1, 0);
      const double o2 = Developed(others_[1], other2, 0);
      first = (kLimit - o1 - o2) / 1.01 / unit_;
      for (int step = 0; step < 400; ++step) {
        const double before = Developed(changed_, first, 0);
        const double after = Developed(changed_, first, 1);
        const double rolledUp = ((0.0 + after) + o1) + o2;
        const double carried = ((((0.0 + before) + o1) + o2) - before) + after;
        if ((rolledUp <= kLimit) != (carried <= kLimit)) return true;
        first = std::nextafter(first, rolledUp <= kLimit ? std::numeric_limits<double>::max() : 0.0);
      }
    }
    return false;
  }

  core::ComponentRecord* changed_ = nullptr;
  core::ComponentRecord* others_[2] = {};
  double unit_ = 0;
};

TEST_F(FractionsAtTheLimitTest, RolledUpTotalDecides) {
  double first = 0, other1 = 0, other2 = 0;
  ASSERT_TRUE(FindStraddlingCounts(first, other1, other2));
  Developed(others_[0], other1, 0);
  Developed(others_[1], other2, 0);
  Developed(changed_, first, 1);
  const bool fits = core::SumDevelopedSizes(Top()) <= kLimit;
  Developed(changed_, first, 0);
  core::SizeInputsChanged();  // the fields above were written directly
  MakeCurrent(changed_);
  ASSERT_EQ(Run("brak 0"), "OK") << "the total kept from a roll-up";
  ASSERT_TRUE(core::KeptDevelopedSizeTotal(Est()).has_value());
  EXPECT_EQ(Run("brak 1"), fits ? "OK" : " 36");
  EXPECT_EQ(changed_->brak, fits ? 1 : 0);
}

}  // namespace
