// Every text report printed from small fixture estimates, compared byte for
// byte with its expected file. Each folder of tests/data/textreports holds a
// command file that builds an estimate and prints reports to "@OUT@/<name>",
// and the expected files under expected/. A report without an expected file,
// or an expected file that no report wrote, fails.
//
// Set TEXTREPORTS_UPDATE=1 to write the outputs over the expected files
// (then check them by hand before keeping them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/TestPaths.h"
#include "TextReportFixture.h"
#include "core/Clock.h"
#include "core/Utilities.h"

namespace {

namespace fs = std::filesystem;
using textreports_test::CrLfLines;
using textreports_test::IsBannerLine;
using textreports_test::ReadBytes;

const fs::path kCases = fs::path(PELMAR_TEST_DATA) / "textreports";

std::vector<std::string> CommandLines(const fs::path& file, const std::string& out) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  int count = 0;
  while (core::ReadTextLine(in, line, count) && count >= 0) {
    for (size_t at = line.find("@OUT@"); at != std::string::npos; at = line.find("@OUT@")) line.replace(at, 5, out);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Pages of the plain printer: the file begins with a banner, and every form
// feed but the last stands directly before a banner.
void ExpectPagesOpenWithBanners(const std::string& name, const std::string& bytes) {
  ASSERT_FALSE(bytes.empty()) << name;
  EXPECT_TRUE(IsBannerLine(CrLfLines(bytes).front())) << name;
  for (size_t ff = bytes.find('\f'); ff != std::string::npos; ff = bytes.find('\f', ff + 1)) {
    if (ff + 1 == bytes.size()) continue;
    std::string rest = bytes.substr(ff + 1, bytes.find("\r\n", ff) - ff - 1);
    EXPECT_TRUE(IsBannerLine(rest)) << name << " at byte " << ff;
  }
  EXPECT_EQ(bytes.back(), '\f') << name;
}

void ExpectLinesFit(const std::string& name, const std::string& bytes) {
  for (const std::string& line : CrLfLines(bytes)) {
    std::string text = line[0] == '\f' ? line.substr(1) : line;
    EXPECT_LE(text.size(), 120u) << name << ": " << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << name << ": a bare line feed";
  }
}

class GoldenTextReports : public textreports_test::TextReportTest {
 protected:
  void RunCase(const fs::path& folder) {
    fs::path out = directory_ / folder.filename();
    fs::create_directories(out);
    for (const std::string& line : CommandLines(folder / "commands.cmd", out.string())) {
      EXPECT_EQ(Run(line), -1) << line;
    }
    const bool update = std::getenv("TEXTREPORTS_UPDATE") != nullptr;
    fs::path expected = folder / "expected";
    if (update) fs::create_directories(expected);
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(out)) {
      std::string name = entry.path().filename().string();
      std::string bytes = ReadBytes(entry.path().string());
      written.insert(name);
      if (update) fs::copy_file(entry.path(), expected / name, fs::copy_options::overwrite_existing);
      ExpectPagesOpenWithBanners(name, bytes);
      ExpectLinesFit(name, bytes);
      ASSERT_TRUE(fs::exists(expected / name)) << "no expected file for " << name;
      EXPECT_EQ(bytes, ReadBytes((expected / name).string())) << name;
    }
    for (const auto& entry : fs::directory_iterator(expected)) {
      EXPECT_TRUE(written.count(entry.path().filename().string())) << "not written: " << entry.path();
    }
  }
};

TEST_F(GoldenTextReports, EveryCaseEqualsItsExpectedFiles) {
  std::set<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(kCases)) {
    if (fs::exists(entry.path() / "commands.cmd")) folders.insert(entry.path());
  }
  ASSERT_FALSE(folders.empty());
  for (const fs::path& folder : folders) {
    SCOPED_TRACE(folder.filename().string());
    Restart();
    core::SetShortDateFormat("m/d/yyyy");
    RunCase(folder);
  }
}

}  // namespace
