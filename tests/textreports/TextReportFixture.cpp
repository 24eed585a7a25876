/*
 * Starts the program anew for each test, with the month-first date order and a folder of its own
 * for report files, which is removed at the end. Tests give it command lines and judge them by the
 * last error code, where -1 means success, so a batch ends at its first failing line. Two free
 * helpers recognise page banners and decode printed lines for column checks.
 */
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

// The characters of a UTF-8 line, so that columns count characters.
std::u32string Chars(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload: for C3 B6 it is 0x1F, giving 3, then (3 << 6) | 0x36
    // = 0xF6.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    out += code;
    i += length;
  }
  return out;
}

}  // namespace textreports_test
