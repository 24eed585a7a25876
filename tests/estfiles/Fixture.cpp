/*
 * Gives estimate-file tests a started program with a folder of its own, and the data they compare
 * against. Tests feed command lines through Run or RunAll, which report the program's last error,
 * -1 meaning none. The trailer is worked out from the line bytes alone, without the program's own
 * code, so that it can serve as a check on it.
 */
#include "Fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "commands/CommandQueue.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "support/TempDir.h"

namespace estfiles_test {

namespace {

// Fills up with spaces but never shortens: a label longer than the width stays whole.
std::string Padded(const std::string& label, size_t width) {
  std::string text = label;
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

std::string RightAligned(long long value, size_t width) {
  std::string digits = std::to_string(value);
  // The test comes before the subtraction because size_t would wrap round for a number longer than
  // the width.
  return std::string(width > digits.size() ? width - digits.size() : 0, ' ') + digits;
}

}  // namespace

void StartedProgram::SetUp() {
  test_support::StartedProgram::SetUp();
  directory_ = test_support::NewTestFolder("pelmar_estfiles_");
}

void StartedProgram::TearDown() {
  // The program is taken down before its folder is removed. A failed removal is ignored and does
  // not fail the test.
  test_support::StartedProgram::TearDown();
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

int StartedProgram::Run(const std::string& line) {
  commands::RealDoCommand(line);
  return core::LastError;
}

int StartedProgram::RunAll(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    int error = Run(line);
    if (error != -1) {
      // ADD_FAILURE marks the test as failed but does not leave it, so the error is returned as
      // well.
      ADD_FAILURE() << "line failed with error " << error << ": " << line;
      return error;
    }
  }
  return -1;
}

std::string StartedProgram::PathOf(const std::string& name) const { return (directory_ / name).string(); }

std::vector<std::string> StartedProgram::EstimateNames() {
  std::vector<std::string> names;
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) names.push_back(e->name.str());
  return names;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::vector<std::string> IndependentTrailer(const std::vector<std::string>& countedLines) {
  long long lines = 0;
  long long characters = 0;
  unsigned exclusiveOr = 0;
  unsigned sum = 0;
  for (const std::string& line : countedLines) {
    ++lines;
    characters += static_cast<long long>(line.size());
    // Read as unsigned, so that a byte such as E9 counts as 233 and not as a negative number.
    for (unsigned char b : line) {
      exclusiveOr ^= b;
      sum = (sum + b) % 256;
    }
  }
  // The line count includes the trailer's own six lines. The size adds CR LF for each counted line
  // and 222 for the trailer, which equals six lines of 23 + 12 characters with CR LF, 6 * 37. For
  // the single line "AB" the values are 7, 2, 226, 3 and 131.
  return {Padded("910 Lines:", 23) + RightAligned(lines + 6, 12),
          Padded("911 Characters:", 23) + RightAligned(characters, 12),
          Padded("912 File Size:", 23) + RightAligned(2 * lines + characters + 222, 12),
          Padded("913 Checksum 1:", 23) + RightAligned(exclusiveOr, 12),
          Padded("914 Checksum 2:", 23) + RightAligned(sum, 12),
          "915 Checksum 3: "};
}

const std::vector<std::string>& RichEstimateCommands() {
  // The order matters: "rename Top" has to come before the first "goto Top", and each "goto"
  // before the "subcomp" lines that build on it.
  static const std::vector<std::string> lines = {
      "estname Source", "estid S1", "estcomment \"a rich estimate \xE9t\xE9\"", "prec 4", "pmat 1",
      "wscost 0 0 5000", "wsname 1 \"Lead\"", "wsbreakage 2 10", "wsmilestone 2 104", "wsdelay 2 103 1.5",
      "efilter 101 1 90", "sfilter 102 1 110", "sced high", "acap high", "pcap 1.1 (=)", "rename Top",
      "id T1", "comment \"top comment\"", "subcomp A", "acap low (vh)", "brak 5", "CM 20", "DM 30", "IM 40",
      "cpi 2", "assessment b", "swunderstand 30", "unfamiliar 0.4", "mnunderstand =", "mnunfamiliar a",
      "rqcost 8000", "wsdistrib 201 50 50 0 0 0 0 0 0 0 0 0 0", "wspcaf 1.1", "wsdsipfp 60", "dsi 1000",
      "increment 2", "goto Top", "subcomp B", "wsca 0 0 3", "wslang 2", "subcomp B1", "wsfp 0 0 5",
      "wsfp 1 2 3", "goto B", "subcomp B2", "wsslocdist y 2 1 100", "wsslocdist y 2 2 200",
      "wsslocdist y 2 3 400", "pact 3", "amcf 2", "goto B", "subcomp B3", "adsi 500", "ndsi 300", "goto Top",
  };
  return lines;
}

}  // namespace estfiles_test
