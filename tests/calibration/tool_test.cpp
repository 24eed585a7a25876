// The calibration tool on the reference fixture written as history commands.
#include <array>
#include <cstdio>
#include <memory>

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

}  // namespace
}  // namespace calibration_test
