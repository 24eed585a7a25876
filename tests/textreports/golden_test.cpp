// Every text report printed from small fixture estimates, compared byte for
// byte with its expected file. Each folder of tests/data/textreports holds a
// command file that builds an estimate and prints reports to "@OUT@/<name>",
// and the expected files under expected/. A report without an expected file,
// or an expected file that no report wrote, fails.
//
// Each case runs the four ways a user gives Pelmar lines, and each way must
// write the expected files.
//
// Set TEXTREPORTS_UPDATE=1 to write the typed outputs over the expected files
// (then check them by hand before keeping them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/EveryWay.h"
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

using test_support::Way;

// The case's reports as one way wrote them: exactly, or without the date and
// time of the page headers when another process wrote them by its own clock.
std::string Comparable(Way way, const std::string& bytes) {
  return way == Way::Typed || way == Way::Read ? bytes : test_support::WithoutClock(bytes);
}

class GoldenTextReports : public textreports_test::TextReportTest {
 protected:
  // The case's lines given one way (each in a program of its own), the
  // reports compared with the expected files.
  void RunCase(const fs::path& folder, Way way) {
    fs::path work = directory_ / folder.filename() / std::to_string(static_cast<int>(way));
    fs::path out = work / "reports";
    fs::create_directories(out);
    Restart();
    core::SetShortDateFormat("m/d/yyyy");
    EXPECT_EQ(test_support::GiveLines(way, CommandLines(folder / "commands.cmd", out.string()), work.string()), "");
    const bool update = way == Way::Typed && std::getenv("TEXTREPORTS_UPDATE") != nullptr;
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
      EXPECT_EQ(Comparable(way, bytes), Comparable(way, ReadBytes((expected / name).string()))) << name;
    }
    for (const auto& entry : fs::directory_iterator(expected)) {
      EXPECT_TRUE(written.count(entry.path().filename().string())) << "not written: " << entry.path();
    }
  }
};

// Each case the four ways a user gives the lines: typed, READ of the command
// file, the program itself started on it, and pelmar_replay.
TEST_F(GoldenTextReports, EveryCaseEqualsItsExpectedFilesEachWay) {
  std::set<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(kCases)) {
    if (fs::exists(entry.path() / "commands.cmd")) folders.insert(entry.path());
  }
  ASSERT_FALSE(folders.empty());
  for (const fs::path& folder : folders) {
    for (Way way : test_support::kEveryWay) {
      SCOPED_TRACE(folder.filename().string() + ", " + test_support::WayName(way));
      RunCase(folder, way);
    }
  }
}

}  // namespace
