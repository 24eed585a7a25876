// The example estimates a new user opens carry the results the program
// computes for them: whatever reads their result lines (an import into the
// model editor) reads the real figures, not zeros.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestPaths.h"
#include "Fixture.h"
#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "commands/EstimateScript.h"
#include "core/Calculate.h"
#include "core/Estimate.h"
#include "core/Messages.h"

namespace {

using namespace estfiles_test;

class ExamplesTest : public StartedProgram {};

// The lines from the first result line (code 1000) on, without the end marker.
std::vector<std::string> ResultSection(const std::vector<std::string>& lines) {
  std::vector<std::string> results;
  bool in = false;
  for (const std::string& line : lines) {
    in = in || line.rfind("1000 ", 0) == 0;
    if (in) results.push_back(line);
  }
  return results;
}

double Figure(const std::vector<std::string>& results, const std::string& code) {
  for (const std::string& line : results) {
    if (line.rfind(code + " ", 0) == 0) return std::stod(line.substr(code.size() + 1));
  }
  return -1;
}

struct Example {
  const char* file;
  const char* estimate;
  std::vector<const char*> nonZero;  // development effort, schedule, size
};

TEST_F(ExamplesTest, ResultLinesAreWhatTheProgramComputes) {
  // A COSYSMO estimate has no phase schedule: its duration lines stay 0.
  const Example examples[] = {
      {"flight_software.pmt", "FlightSoftware", {"1006", "1007", "1009", "1010", "1011", "1012"}},
      {"ground_station.pmt", "GroundStation", {"1006", "1007", "1011", "1012"}}};
  for (const Example& x : examples) {
    SCOPED_TRACE(x.file);
    const std::string path = std::string(PELMAR_TEST_DATA) + "/../../examples/" + x.file;
    const std::vector<std::string> written = ResultSection(CrLfLines(ReadBytes(path)));
    Restart();
    commands::ReadTextEstimateFile(path);
    ASSERT_EQ(core::LastError, -1);
    ASSERT_NE(core::curest, nullptr);
    EXPECT_EQ(core::curest->name.str(), x.estimate);
    bool failed = false;
    core::CalculateEstimate(failed);
    ASSERT_FALSE(failed);
    const std::vector<std::string> computed = commands::EstimateResultLines();
    EXPECT_EQ(written, computed);
    // Development effort, schedule and size are real figures, not zeros.
    for (const char* code : x.nonZero) {
      EXPECT_GT(Figure(written, code), 0.0) << code;
    }
  }
}

}  // namespace
