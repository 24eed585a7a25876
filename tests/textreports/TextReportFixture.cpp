#include "TextReportFixture.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "commands/CommandQueue.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "support/TempDir.h"

namespace textreports_test {

void TextReportTest::SetUp() {
  test_support::StartedProgram::SetUp();
  core::SetShortDateFormat("m/d/yyyy");
  directory_ = test_support::NewTestFolder("textreports_");
}

void TextReportTest::TearDown() {
  test_support::StartedProgram::TearDown();
  std::filesystem::remove_all(directory_);
}

int TextReportTest::Run(const std::string& line) {
  commands::RealDoCommand(line);
  return core::LastErrorCode();
}

int TextReportTest::RunAll(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    int error = Run(line);
    if (error != -1) return error;
  }
  return -1;
}

std::string TextReportTest::PathOf(const std::string& name) const { return (directory_ / name).string(); }

bool IsBannerLine(const std::string& line) {
  return line.find(" Halvermont        *******") != std::string::npos &&
         line.find("********       Page: ") != std::string::npos;
}

}  // namespace textreports_test
