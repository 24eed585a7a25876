// Column positions that the readers of the text reports rely on: the
// Cost & Breakage and Effort & Breakage figures, and the three columns of the
// Estimate Comparison report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "TextReportFixture.h"

namespace {

using textreports_test::Chars;
using textreports_test::CrLfLines;
using textreports_test::ReadBytes;

struct Span {
  const char* name;
  size_t first;  // 1-based columns
  size_t last;
};

// The figure in the columns first..last: blanks, then a number ending in
// the last column, and a blank (or the line start) before the first.
bool FigureIn(const std::string& line, const Span& span) {
  if (line.size() < span.last) return false;
  std::string field = line.substr(span.first - 1, span.last - span.first + 1);
  size_t start = field.find_first_not_of(' ');
  if (start == std::string::npos || !std::isdigit(static_cast<unsigned char>(field.back()))) return false;
  for (size_t k = start; k < field.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(field[k])) && field[k] != '.') return false;
  }
  return span.first == 1 || line[span.first - 2] == ' ' || start > 0;
}

const Span kDsi{"DSI", 14, 21}, kRq{"RQ", 23, 30}, kPd{"PD", 32, 39}, kDd{"DD", 41, 48}, kCt{"CT", 50, 57},
    kIt{"IT", 59, 66}, kTotal{"total", 67, 78};

class ColumnsTest : public textreports_test::TextReportTest {};

TEST_F(ColumnsTest, BreakageReportFiguresStandInTheirColumns) {
  ASSERT_EQ(RunAll({"rename \"Top\"", "rqcost 9000", "pdcost 9000", "ddcost 9000", "ctcost 9000", "itcost 9000",
                    "subcomponent \"First\"", "dsi 20000", "component \"Second\"", "dsi 9000", "increment 2",
                    "wsbreakage 2 25", "goto \"Top\""}),
            -1);
  struct Row {
    const char* prefix;
    std::vector<Span> spans;
  };
  const std::vector<Row> rows = {
      {" Initial ", {kRq, kPd, kTotal}},
      {" First   ", {kDsi, kRq, kPd, kDd, kCt, kIt, kTotal}},
      {" Breakage", {kPd, kDd, kCt, kIt, kTotal}},
      {" Incr 1 Total", {kDsi, kRq, kPd, kDd, kCt, kIt, kTotal}},
      {" Incr 2 Total", {kDsi, kRq, kPd, kDd, kCt, kIt, kTotal}},
      {" Grand Total", {kDsi, kRq, kPd, kDd, kCt, kIt, kTotal}},
  };
  for (const char* report : {"cbreakage", "ebreakage"}) {
    std::string file = PathOf(std::string(report) + ".rep");
    ASSERT_EQ(Run(std::string("print ") + report + " \"" + file + "\""), -1);
    std::vector<std::string> lines = CrLfLines(ReadBytes(file));
    for (const Row& row : rows) {
      int found = 0;
      for (const std::string& line : lines) {
        if (line.rfind(row.prefix, 0) != 0) continue;
        ++found;
        EXPECT_LE(line.size(), 78u) << report << ": " << line;
        for (const Span& span : row.spans) EXPECT_TRUE(FigureIn(line, span)) << report << " " << span.name << ": " << line;
      }
      EXPECT_EQ(found, 1) << report << ": " << row.prefix;
    }
  }
}

TEST_F(ColumnsTest, ComparisonColumnsEndAt40And59And78) {
  ASSERT_EQ(RunAll({"dsi 20000", "estid \"E1\"", "estcreate Estimate2", "dsi 35000", "estid \"E2\"",
                    "estcreate Estimate3", "dsi 5000", "estid \"E3\"", "estselect Estimate1"}),
            -1);
  ASSERT_EQ(Run("print comparison (Estimate1 Estimate2 Estimate3) \"" + PathOf("c.rep") + "\""), -1);
  std::vector<std::string> lines = CrLfLines(ReadBytes(PathOf("c.rep")));
  int rows = 0;
  for (size_t k = 5; k < lines.size(); ++k) {
    const std::u32string line = Chars(lines[k]);
    // Blank lines, headings and the Filename row of estimates never saved.
    if (line.size() <= 40 || line.find_first_not_of(' ', 21) == std::string::npos) continue;
    ++rows;
    for (size_t end : {40u, 59u, 78u}) {
      ASSERT_GE(line.size(), end) << lines[k];
      EXPECT_NE(line[end - 1], U' ') << "column ending at " << end << ": " << lines[k];
      if (end < 78 || line.size() > 78) {
        EXPECT_EQ(line[end], U' ') << "after " << end << ": " << lines[k];
      }
    }
  }
  EXPECT_EQ(rows, 7 + 6 + 5 * 4 + 3);  // identity, summary, five phases, maintenance
}

// The reports are UTF-8: the registered sign of a model's name is one
// character of two bytes, and what follows it keeps its column.
TEST_F(ColumnsTest, AModelNameWithTheRegisteredSignKeepsTheColumnsAfterIt) {
  ASSERT_EQ(RunAll({"dbselect COCOMO_87", "estcreate Estimate2", "estselect Estimate1"}), -1);
  ASSERT_EQ(Run("print names \"" + PathOf("n.rep") + "\""), -1);
  ASSERT_EQ(Run("print comparison (Estimate1 Estimate2) \"" + PathOf("c.rep") + "\""), -1);
  struct Case {
    const char* file;
    const char* prefix;
    const char* field;  // the text after the name, and its first column
    size_t column;
  };
  const Case cases[] = {
      {"n.rep", " Database: ", "1987", 26},
      {"n.rep", " Database: ", "File:", 32},
      {"c.rep", " Database Name", "COCOMO\xC2\xAE 87", 31},
  };
  for (const Case& c : cases) {
    const std::string bytes = ReadBytes(PathOf(c.file));
    EXPECT_EQ(bytes.find('\xAE'), bytes.find("\xC2\xAE") + 1) << c.file << ": the sign is not UTF-8";
    int found = 0;
    for (const std::string& line : CrLfLines(bytes)) {
      if (line.rfind(c.prefix, 0) != 0 || line.find("\xC2\xAE") == std::string::npos) continue;
      ++found;
      const std::u32string chars = Chars(line), field = Chars(c.field);
      EXPECT_EQ(chars.find(field) + 1, c.column) << c.file << ": " << line;
    }
    EXPECT_GE(found, 1) << c.file << " " << c.prefix;
  }
}

}  // namespace

namespace {

// The Archive names the estimate's file whole: a name longer than the
// 120-column line goes on under its first character, and the lines together
// give the name back.
TEST_F(ColumnsTest, TheArchiveNamesTheEstimatesFileWhole) {
  const std::string tail = "/e.pmt";
  for (const size_t length : {size_t{0}, size_t{120 - 7}, size_t{120 - 6}, size_t{200}, size_t{253}}) {
    SCOPED_TRACE(length);
    // Folders of at most 100 characters, then the file, to the length wanted
    // (0: the file right in the test's folder).
    std::string folder = (directory_ / "f").string();
    std::filesystem::remove_all(folder);
    while (folder.size() + tail.size() < length) {
      const size_t left = length - tail.size() - folder.size() - 1;  // after the slash
      folder.append("/").append(left <= 100 ? left : std::min<size_t>(100, left - 2), 'a');
    }
    std::filesystem::create_directories(folder);
    const std::string file = folder + tail;
    if (length != 0) { ASSERT_EQ(file.size(), length); }
    ASSERT_EQ(Run("write \"" + file + "\""), -1);
    ASSERT_EQ(Run("print reparchive \"" + PathOf("a.rep") + "\""), -1);
    const std::vector<std::string> lines = CrLfLines(ReadBytes(PathOf("a.rep")));
    auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind(" File: ", 0) == 0; });
    ASSERT_NE(at, lines.end());
    std::string shown = at->substr(7);
    while (++at != lines.end() && at->rfind("       ", 0) == 0 && at->size() > 7 && (*at)[7] != ' ') {
      EXPECT_LE(at->size(), 120u);
      shown += at->substr(7);
    }
    EXPECT_EQ(shown, file);
  }
}

}  // namespace
