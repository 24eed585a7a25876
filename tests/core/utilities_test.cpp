/*
 * Checks the core helpers for date and time texts, file signatures, line and character reading,
 * and the search path against exact expected strings. Most tests run on CoreFixture, whose
 * FixClock sets the time the date helpers report and whose boxes give back the messages shown.
 * File contents come from a TempDir folder, stream contents from memory. The date and time formats
 * are state that calls within a test change, so the order of its lines matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

#include "core/CoreFixture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    path_ = test_support::NewTestFolder("pelmar_core_");
  }
  ~TempDir() {
    // The error_code overload keeps a failed clean-up from throwing out of the destructor, which
    // would end the whole test run.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string file = (path_ / name).string();
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // its name is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

using DateTime = CoreFixture;

// The day number takes six places and the milliseconds since midnight eight, both padded with
// blanks on the left: 1.005 seconds into day 1 gives 1 and 1005 in those fields.
TEST_F(DateTime, TimeStampCountsDaysFromYearOneAndMilliseconds) {
  struct Case {
    core::LocalTime time;
    const char* expected;
  } cases[] = {
      {{2000, 1, 1, 0, 0, 0, 0}, "730120       0"},
      {{2024, 2, 29, 23, 59, 59, 999}, "73894586399999"},
      {{1, 1, 1, 0, 0, 1, 5}, "     1    1005"},
      {{1899, 12, 30, 12, 0, 0, 0}, "69359443200000"},
  };
  for (const Case& c : cases) {
    FixClock(c.time);
    EXPECT_EQ(core::TimeStampText(), c.expected);
  }
}

TEST_F(DateTime, TodayTextTakesTheOrderOfTheCurrentFormat) {
  FixClock({2024, 3, 5, 7, 4, 9, 0});
  EXPECT_EQ(core::TodayText(), " 03/05/24");
  EXPECT_EQ(core::ShortDateFormat(), "mm/dd/yy");

  // Only the order of day and month is taken over: the dots become slashes and the year stays at
  // two digits.
  core::SetShortDateFormat("dd.MM.yyyy");
  EXPECT_EQ(core::TodayText(), " 05/03/24");
  EXPECT_EQ(core::ShortDateFormat(), "dd/mm/yy");
  // the format stays in force
  EXPECT_EQ(core::TodayText(), " 05/03/24");
}

TEST_F(DateTime, LongDateAndTimeTexts) {
  FixClock({2024, 3, 5, 7, 4, 9, 0});
  EXPECT_EQ(core::LongDateText(), "March 5, 2024");
  // The same clock gives 07:04:09 further down, because the calls in between bring the two-digit
  // hour into force.
  EXPECT_EQ(core::CurrentLongTimeText(), "7:04:09");
  EXPECT_EQ(core::TimeText(), "07:04:09");
  EXPECT_EQ(core::LongTimeFormat(), "hh:mm:ss");
  EXPECT_EQ(core::CurrentLongTimeText(), "07:04:09");
  FixClock({1999, 12, 31, 23, 59, 58, 0});
  EXPECT_EQ(core::LongDateText(), "December 31, 1999");
}

using FileSignature = CoreFixture;

// The bytes read replace "BAD VERSION!" from the left, at most twelve of them, so the five bytes
// of "998\r\n" leave "ERSION!" standing.
TEST_F(FileSignature, KeepsBadVersionWhereNothingWasRead) {
  TempDir dir;
  struct Case {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"", "BAD VERSION!"},
      {"abc", "abc VERSION!"},
      {".PELMAR 6.00 rest of file", ".PELMAR 6.00"},
      {"998\r\n", "998\r\nERSION!"},
      {std::string("\0\x1A", 2) + "x", std::string("\0\x1Ax VERSION!", 12)},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string file = dir.Write(std::string("f").append(std::to_string(i)), cases[i].bytes);
    EXPECT_EQ(core::ReadFileSignature(file), cases[i].expected) << i;
  }
  EXPECT_EQ(core::ReadFileSignature(dir.Path("missing.pmt")), "BAD VERSION!");
  // With an empty name, Path gives the folder itself, which has no bytes to read.
  EXPECT_EQ(core::ReadFileSignature(dir.Path("")), "BAD VERSION!");
}

// Reads the given lines one after another until the end.
std::vector<std::pair<std::string, int>> ReadAll(const std::string& bytes) {
  std::istringstream in(bytes);
  std::vector<std::pair<std::string, int>> lines;
  for (int guard = 0; guard < 100; ++guard) {
    std::string line;
    int count = 0;
    EXPECT_TRUE(core::ReadTextLine(in, line, count));
    lines.emplace_back(line, count);
    // The end is a successful call with count -1, and its entry is kept, so each expected list
    // closes with an empty line and -1.
    if (count == -1) break;
  }
  return lines;
}

using Lines = std::vector<std::pair<std::string, int>>;
using ReadTextLine = CoreFixture;

// A lone \r ends a line, but \r\n is one end, not two: "\r\r\n" gives two empty lines, not three.
// An end at the very end of the input opens no further line.
TEST_F(ReadTextLine, AcceptsEveryLineEndAndNeverKeepsACarriageReturn) {
  struct Case {
    std::string bytes;
    Lines expected;
  } cases[] = {
      {"a\r\nbb\nccc\rd", {{"a", 1}, {"bb", 2}, {"ccc", 3}, {"d", 1}, {"", -1}}},
      {"\r\n\r\n", {{"", 0}, {"", 0}, {"", -1}}},
      {"\r\r\n", {{"", 0}, {"", 0}, {"", -1}}},
      {"x\r", {{"x", 1}, {"", -1}}},
      {"\n\r", {{"", 0}, {"", 0}, {"", -1}}},
      {"", {{"", -1}}},
      {"tab\there\n", {{"tab\there", 8}, {"", -1}}},
      {"caf\xE9\r\n", {{"caf\xE9", 4}, {"", -1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.expected) << c.bytes;
  EXPECT_TRUE(boxes.Shown().empty());
}

// The rest of a long line is dropped, not returned as the next line: of 1500 characters 400 are
// skipped and "next" follows.
TEST_F(ReadTextLine, CutsLongLinesAt1100Characters) {
  std::string max(1100, 'm');
  struct Case {
    std::string bytes;
    Lines expected;
  } cases[] = {
      {std::string(1500, 'a') + "\nnext", {{std::string(1100, 'a'), 1100}, {"next", 4}, {"", -1}}},
      {max + "\r\nz", {{max, 1100}, {"z", 1}, {"", -1}}},
      {max + "y\r\nz", {{max, 1100}, {"z", 1}, {"", -1}}},
      {max + "yyy", {{max, 1100}, {"", -1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.expected);
}

// A stream that fails after its first characters.
class FailingBuffer final : public std::streambuf {
 public:
  explicit FailingBuffer(std::string start) : start_(std::move(start)) {
    setg(start_.data(), start_.data(), start_.data() + start_.size());
  }

 protected:
  // Reached once the characters of start_ are used up. Throwing, where a normal end would return
  // eof, lets the reader tell a device error from the end of the file.
  int_type underflow() override { throw std::ios_base::failure("device error"); }

 private:
  std::string start_;
};

TEST_F(ReadTextLine, AReadErrorIsError25) {
  FailingBuffer buffer("ok line\npartial");
  std::istream in(&buffer);
  std::string line;
  int count = 0;
  ASSERT_TRUE(core::ReadTextLine(in, line, count));
  EXPECT_EQ(line, "ok line");
  EXPECT_FALSE(core::ReadTextLine(in, line, count));
  EXPECT_EQ(core::LastErrorCode(), 25);
  EXPECT_EQ(boxes.LastText(), " I/O error while reading file.\n");
}

TEST(ReadFileChars, StopsAtTheEnd) {
  std::istringstream in("998 estimate");
  EXPECT_EQ(core::ReadFileChars(in, 3), "998");
  EXPECT_EQ(core::ReadFileChars(in, 100), " estimate");
  EXPECT_EQ(core::ReadFileChars(in, 5), "");
}

TEST(SearchPath, IsNeverConsulted) {
  ::setenv("PELPATH", "/usr/share", 1);
  // The variable is set at this point, so the empty answer does not come from a missing value.
  EXPECT_EQ(core::GetEnvironmentValue("PELPATH"), "");
  ::unsetenv("PELPATH");
  core::RestartSearchPath();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(core::NextSearchPathEntry(), "");
}

}  // namespace
