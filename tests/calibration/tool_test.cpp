// The calibration tool on the reference fixture written as history commands.
#include <array>
#include <cstdio>
#include <memory>

#include "support/FileBytes.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "CalibrationTestSupport.h"

namespace calibration_test {
namespace {

// Runs the tool; its standard output and error output.
std::string RunTool(const std::string& arguments) {
  std::string command = std::string(TORMET_CALIBRATE_TOOL) + " " + arguments + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 256> buffer{};
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) out += buffer.data();
  return out;
}

std::string Fixture() { return std::string(PELMAR_TEST_DATA) + "/calibration/reference.hcmd"; }

TEST(CalibrationTool, PrintsTheResultsWindowTexts) {
  struct Case {
    std::string method;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"2",
       {"Effort = EAF *    3.0992 * (Size)\n", "Histories Used: 3\n", "Mode: Organic\n",
        "Constant from: Constant Calibration -- COCOMO 81 Style\n", "Exponent from: COCOMO_85\n",
        "r-squared: 0.98\n", "Standard Error: 29\n", "error 20\n"}},
      {"1", {"Effort = EAF *    3.9250 * (Size)\n", "Exponent:   0.9895 + 0.00 * SFs / 100\n", "r-squared: 0.96\n"}},
      {"6", {"Schedule =    2.3083 * (Effort)\n", "Histories Used: 4\n"}},
  };
  for (const Case& c : cases) {
    std::string out = RunTool("COCOMO_85 \"" + Fixture() + "\" " + c.method);
    for (const std::string& line : c.lines) EXPECT_NE(out.find(line), std::string::npos) << c.method << ":\n" << out;
    if (c.method == "6") {
      EXPECT_EQ(out.find("error"), std::string::npos) << out;
    }
  }
}

TEST(CalibrationTool, EmbeddedHistoriesLeaveNothingTagged) {
  std::string out = RunTool("COCOMO_85 \"" + Fixture() + "\" 2 embedded");
  EXPECT_NE(out.find("error 21\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Histories Used: 3"), std::string::npos) << out;
  EXPECT_NE(out.find("Mode: Embedded"), std::string::npos) << out;
}

// A calibration that used no history is no result: the tool ends with a
// failing status and says why, after the results window's texts (which
// show "Histories Used: 0"). The file gave no history, none of the
// histories read was tagged (COCOMO 81's modes: none of the mode asked), or
// none of those tagged qualified.
TEST(CalibrationTool, ACalibrationThatUsedNoHistoryFailsSayingWhy) {
  const test_support::TempDir folder("pelmar_calibrate_none_");
  const struct {
    const char* what;
    std::string lines;  // the history file; none: the reference fixture
    std::string mode;
    std::string why;
  } cases[] = {
      {"an empty file", "", "organic", "the file gives no history"},
      {"lines that are no history", "\r\n\r\n", "organic", "the file gives no history"},
      {"only embedded histories asked for", {}, "embedded", "no history read is Embedded"},
      {"a history without its actuals", "1000 \"Unfinished\"\r\n", "organic",
       "no tagged history qualified (1 tagged, error 20)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = Fixture();
    if (c.mode != "embedded") {
      file = folder.File("histories.hcmd");
      test_support::WriteBytes(file, c.lines);
    }
    const test_support::ProgramRun run =
        test_support::RunProgram(TORMET_CALIBRATE_TOOL, {"COCOMO_85", file, "2", c.mode}, folder.File("err"));
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("Histories Used: 0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("tormet_calibrate: no history was used: " + c.why + "\n"), std::string::npos) << run.err;
  }
  // The reference fixture's organic histories are used: no failure.
  const test_support::ProgramRun used =
      test_support::RunProgram(TORMET_CALIBRATE_TOOL, {"COCOMO_85", Fixture(), "6"}, folder.File("err"));
  EXPECT_EQ(used.status, 0) << used.err;
  EXPECT_EQ(used.err.find("no history was used"), std::string::npos) << used.err;
}

}  // namespace
}  // namespace calibration_test
