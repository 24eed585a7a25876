// The result lines an estimate file carries for the calibration program: the
// results of the inputs the file holds, also when nothing calculated the
// estimate before the save, and the development mode of the estimate itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixture.h"
#include "support/EveryWay.h"

namespace result_lines {
namespace {

using namespace estfiles_test;
using test_support::Way;

// The result lines (codes 1000 to 1031) of a saved file.
std::vector<std::string> ResultLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (const std::string& line : CrLfLines(bytes)) {
    if (line.rfind("10", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// The value of result line `code` without its blanks; "" when there is none.
std::string ResultValue(const std::vector<std::string>& lines, int code) {
  const std::string prefix = std::to_string(code) + " ";
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) != 0) continue;
    const size_t first = line.find_first_not_of(' ', prefix.size());
    return first == std::string::npos ? std::string() : line.substr(first);
  }
  return {};
}

class ResultLinesTest : public StartedProgram {
 protected:
  std::string Folder(const std::string& name) {
    std::filesystem::create_directories(PathOf(name));
    return PathOf(name);
  }
};

// A file that saves before anything has calculated its estimate, with
// automatic estimation off as in a file the program writes: the saved
// results are those of its inputs, each way the lines are given, and the
// same as a save after a report has calculated it. COCOMO II.2000, 50,000
// SLOC, every rating nominal: 2.94 x 50^1.0997 = 217.1 PM of development,
// 3.67 x 217.1^0.31794 = 20.3 months.
TEST_F(ResultLinesTest, ASaveBeforeAnyReportCarriesTheResultsOfItsInputs) {
  for (Way way : test_support::kEveryWay) {
    SCOPED_TRACE(test_support::WayName(way));
    Restart();
    const std::string folder = Folder("way" + std::to_string(static_cast<int>(way)));
    const std::vector<std::string> lines = {"set auto off", "estcreate \"NoCalc\"",
                                            "dbselect \"COCOMO_II.2000_Waterfall\"", "dsi 50000",
                                            "save \"" + folder + "/first.pmt\"",
                                            "print details \"" + folder + "/details.rep\"",
                                            "save \"" + folder + "/printed.pmt\""};
    ASSERT_EQ(test_support::GiveLines(way, lines, folder), "");
    const std::vector<std::string> first = ResultLines(ReadBytes(folder + "/first.pmt"));
    EXPECT_EQ(first, ResultLines(ReadBytes(folder + "/printed.pmt")));
    for (int code : {1006, 1007}) {
      EXPECT_NEAR(std::stod(std::string("0").append(ResultValue(first, code))), 217.1, 0.05) << code;
    }
    for (int code : {1009, 1010}) {
      EXPECT_NEAR(std::stod(std::string("0").append(ResultValue(first, code))), 20.3, 0.05) << code;
    }
    EXPECT_EQ(ResultValue(first, 1011), "50000");
  }
}

// Line 1030 carries the mode of the estimate, which its history is
// calibrated in; COCOMO II and COSYSMO estimates have the one mode,
// semidetached.
TEST_F(ResultLinesTest, TheModeLineIsTheEstimatesMode) {
  struct Case {
    std::vector<std::string> lines;
    const char* letter;
  };
  const Case cases[] = {
      {{"dbselect COCOMO_87", "mode organic"}, "o"},
      {{"dbselect COCOMO_87", "mode semidetached"}, "s"},
      {{"dbselect COCOMO_87", "mode embedded"}, "e"},
      {{"dbselect REVIC_9.2", "mode embedded"}, "e"},
      {{"dbselect APM_88", "mode organic"}, "o"},
      {{"dbselect APM_88", "mode embedded"}, "e"},
      {{"dbselect COCOMO_II.2000_Waterfall"}, "s"},
      {{"dbselect \"COSYSMO 2.0\""}, "s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    Restart();
    ASSERT_EQ(RunAll(c.lines), -1);
    ASSERT_EQ(Run("save \"" + PathOf("mode.pmt") + "\""), -1);
    EXPECT_EQ(ResultValue(ResultLines(ReadBytes(PathOf("mode.pmt"))), 1030), c.letter);
    std::filesystem::remove(PathOf("mode.pmt"));
  }
}

}  // namespace
}  // namespace result_lines
