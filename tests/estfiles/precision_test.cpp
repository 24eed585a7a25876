// Every real value a command accepts survives SAVE and READ exactly: random
// typed values (fixed seeds) for each numeric setting of each model family,
// with more decimals than the file's fields state.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/EstimateFileReader.h"
#include "core/Enumerations.h"
#include "core/Estimate.h"
#include "core/Messages.h"

namespace {

using namespace estfiles_test;
using core::ComponentRecord;

// A typed value in [lo, hi] with 0 to 6 decimals, never 0 (a zero value
// writes no line) and never longer than a number word may be.
using Typed = std::function<std::string(double lo, double hi)>;

// One test step: `lines` builds the commands, drawing each number from the Typed it is handed, and
// `held` reads the fields those commands set. `held` is called twice, after typing and after
// reading the file back, so it looks up the current estimate at each call and returns its values
// in a fixed order.
struct Setting {
  const char* what;
  std::function<std::vector<std::string>(const Typed&)> lines;
  std::function<std::vector<double>()> held;  // what the estimate holds afterwards
};

// The settings run in order on one estimate, and each one's values are noted right after its own
// lines. A setting must therefore not change a value that an earlier one in the same family set,
// or the noted value is out of date.
struct Family {
  const char* what;
  std::vector<std::string> setup;
  std::vector<Setting> settings;
};

// Top and Child follow core::curest on each call, since reading the file builds a new tree. Child
// needs the setup's subcomp line to have run.
const ComponentRecord& Top() { return *core::curest->topcomponent; }
const ComponentRecord& Child() { return *core::curest->topcomponent->firstchild; }
const core::EstimateRecord& Estimate() { return *core::curest; }

std::vector<Setting> DriverAndReuseSettings() {
  return {
      {"typed development multiplier",
       [](const Typed& t) { return std::vector<std::string>{"goto Top", "acap " + t(0.0001, 9.9999)}; },
       [] { return std::vector<double>{Top().drivers->devvalue[core::cdACAP]}; }},
      {"typed maintenance multiplier",
       [](const Typed& t) { return std::vector<std::string>{"goto Child", "pcap (" + t(0.0001, 9.9999) + ")"}; },
       [] { return std::vector<double>{Child().drivers->mnvalue[core::cdPCAP]}; }},
      {"unfamiliarity",
       [](const Typed& t) {
         // Both values go to Child, one for development and one for maintenance, so `held` must
         // list unfm before mnunfm on both calls.
         return std::vector<std::string>{"goto Child", "unfamiliar " + t(0.001, 1.0), "mnunfamiliar " + t(0.001, 1.0)};
       },
       [] { return std::vector<double>{Child().unfm, Child().mnunfm}; }},
  };
}

// Where a command takes two numbers before its value, they come back as indexes in the opposite
// order: "wsca 1 2" fills degreeofinfluence[2][1].
std::vector<Setting> CocomoOnlySettings() {
  return {
      {"SCED multiplier and percentage",
       [](const Typed& t) {
         // One line fills two places: the multiplier belongs to the component Top, the percentage
         // to the estimate as a whole.
         return std::vector<std::string>{"goto Top", "sced " + t(0.0001, 9.9999) + " " + t(10, 999)};
       },
       [] { return std::vector<double>{Top().drivers->devvalue[core::cdSCED], Estimate().scedfactor}; }},
      {"delays",
       [](const Typed& t) {
         // The code less 100 is the first index and the number before it the second, so "wsdelay 2
         // 103" fills delay[3][2]. The other delay is drawn from a negative range, so a minus sign
         // makes the trip too.
         return std::vector<std::string>{"wsdelay 2 103 " + t(0.001, 99.9), "wsdelay 1 100 " + t(-9.9, -0.001)};
       },
       [] { return std::vector<double>{Estimate().delay[3][2], Estimate().delay[0][1]}; }},
      {"adjustment factor",
       [](const Typed& t) { return std::vector<std::string>{"goto Top", "wspcaf " + t(0.001, 9.99)}; },
       [] { return std::vector<double>{Top().pcaf}; }},
      {"degree of influence",
       [](const Typed& t) { return std::vector<std::string>{"goto Child", "wsca 1 2 " + t(0.001, 5)}; },
       [] { return std::vector<double>{Child().degreeofinfluence[2][1]}; }},
  };
}

std::vector<Family> Families() {
  const std::vector<std::string> tree = {"rename Top", "dsi 1000", "subcomp Child", "dsi 500", "goto Top"};
  auto with = [](std::vector<Setting> a, const std::vector<Setting>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // `tree` is captured by reference, which holds because setup is called only before Families
  // returns. The model line goes in front, so the components are made under the selected model.
  auto setup = [&tree](const std::string& select) {
    std::vector<std::string> lines{select};
    lines.insert(lines.end(), tree.begin(), tree.end());
    return lines;
  };
  const std::vector<std::string> cosysmo = {"dbselect \"COSYSMO 2005 Initial Calibration\"", "rename Top",
                                            "subcomp Child", "goto Top"};
  // The total is schedule[0] and the phases are schedule[1] to schedule[5]. They stand in separate
  // families, so no estimate is given both.
  Setting total = {"total schedule",
                   [](const Typed& t) { return std::vector<std::string>{"wsschedule t " + t(0.01, 999.9)}; },
                   [] { return std::vector<double>{Estimate().schedule[0]}; }};
  Setting phases = {"phase schedule",
                    [](const Typed& t) {
                      std::vector<std::string> lines;
                      // Codes 101 to 105 fill schedule[1] to schedule[5], each with a draw of its
                      // own.
                      for (int k = 101; k <= 105; ++k) lines.push_back("wsschedule " + std::to_string(k) + " " + t(0.01, 999.9));
                      return lines;
                    },
                    [] {
                      const auto& s = Estimate().schedule;
                      return std::vector<double>{s[1], s[2], s[3], s[4], s[5]};
                    }};
  Setting cosysmoDrivers = {
      "typed multipliers",
      [](const Typed& t) {
        return std::vector<std::string>{"goto Top", "team " + t(0.0001, 9.9999), "goto Child", "tool " + t(0.0001, 9.9999)};
      },
      [] {
        return std::vector<double>{Top().drivers->devvalue[core::cdTEAM], Child().drivers->devvalue[core::cdTOOL]};
      }};
  Setting apm = {"Ada process model adjustments",
                 [](const Typed& t) { return std::vector<std::string>{"apm " + t(0.001, 0.3), "mnapm " + t(0.001, 0.3)}; },
                 [] { return std::vector<double>{Estimate().apm, Estimate().mnapm}; }};
  return {
      {"COCOMO II", setup("dbselect COCOMO_II.2000_Waterfall"), with(DriverAndReuseSettings(), CocomoOnlySettings())},
      {"COCOMO 81", setup("dbselect COCOMO_87"), with(DriverAndReuseSettings(), CocomoOnlySettings())},
      {"Ada COCOMO", setup("dbselect APM_88"), with(with(DriverAndReuseSettings(), CocomoOnlySettings()), {apm})},
      {"COSYSMO, total schedule", cosysmo, {cosysmoDrivers, total}},
      {"COSYSMO, schedule by phase", cosysmo, {phases}},
  };
}

class PrecisionTest : public StartedProgram {};

// The values compared are those the estimate held after typing, not the typed text, so the test
// judges the trip through the file and nothing that happens when a command parses its number.
TEST_F(PrecisionTest, RandomAcceptedValuesSurviveSaveAndRead) {
  constexpr int kRounds = 12;
  for (const Family& family : Families()) {
    // Seeding anew for each family keeps its values independent of the other families' settings.
    // The standard fixes the generator's output but not that of the distributions, so another
    // standard library may type other numbers.
    std::mt19937 random(20261214);
    for (int round = 0; round < kRounds; ++round) {
      std::vector<std::string> typed;
      Typed value = [&random, &typed](double lo, double hi) {
        std::uniform_real_distribution<double> number(lo, hi);
        std::uniform_int_distribution<int> decimals(0, 6);
        for (;;) {
          char text[40];
          std::snprintf(text, sizeof text, "%.*f", decimals(random), number(random));
          double back = std::atof(text);
          // Rounding to few decimals can leave the range: 9.97 with one decimal becomes "10.0",
          // above 9.9999, and 0.003 with two becomes "0.00". Such a text is dropped and both
          // numbers are drawn again.
          if (back >= lo && back <= hi && back != 0 && std::strlen(text) <= 12) {
            typed.push_back(text);
            return std::string(text);
          }
        }
      };
      Restart();
      ASSERT_EQ(RunAll(family.setup), -1) << family.what;
      std::vector<std::vector<double>> before;
      for (const Setting& s : family.settings) {
        ASSERT_EQ(RunAll(s.lines(value)), -1) << family.what << ", " << s.what;
        before.push_back(s.held());
      }
      ASSERT_EQ(Run("save \"" + PathOf("p.pmt") + "\""), -1);
      // Starting afresh between save and read makes the values compared below come from the file.
      Restart();
      commands::ReadTextEstimateFile(PathOf("p.pmt"));
      ASSERT_EQ(core::LastError, -1) << family.what;
      for (size_t k = 0; k < family.settings.size(); ++k) {
        // Doubles are compared with ==, without tolerance, so a difference in the last bit fails.
        EXPECT_EQ(family.settings[k].held(), before[k])
            << family.what << ", " << family.settings[k].what << ", typed " << ::testing::PrintToString(typed);
      }
    }
  }
}

}  // namespace
