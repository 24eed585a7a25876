// The number fields, fixed lines, line splitting and trailer check that the
// estimate-file writer and reader share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/EstimateFileFormat.h"

namespace {

using namespace commands;
using estfiles_test::IndependentTrailer;

// The width is a minimum, never a cut: 123456 in width 3 keeps its six digits, while 5000 in width
// 7 gets three leading blanks. A minus sign takes a column like a digit.
TEST(FormatIntMin, RightAlignsInAtLeastTheWidth) {
  struct Case {
    int32_t value;
    int16_t width;
    const char* expected;
  };
  const Case cases[] = {
      {5, 1, "5"},          {5, 3, "  5"},   {123456, 3, "123456"}, {0, 1, "0"},
      {5000, 7, "   5000"}, {-12, 1, "-12"}, {107, 1, "107"},       {99999999, 8, "99999999"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatIntMin(c.value, c.width), c.expected) << c.value << "," << c.width;
}

// Levels 0 to 6 give level - 3, and 7 falls back to 0, the offset of level 3. A set top bit does
// not count: 131 is 128 + 3 and gives 0, 134 is 128 + 6 and gives 3.
TEST(RatingOffset, LevelsMapToMinusThreeThroughThree) {
  const std::pair<int, float> cases[] = {{0, -3}, {1, -2}, {2, -1}, {3, 0},   {4, 1},
                                         {5, 2},  {6, 3},  {7, 0},  {131, 0}, {134, 3}};
  for (auto [level, offset] : cases) EXPECT_EQ(RatingOffset(static_cast<uint8_t>(level)), offset) << level;
}

// CR LF is one line end, but a CR before another CR ends a line by itself, so "a\r\r\nb" has an
// empty line in the middle. A line end at the very end starts no further line, and empty input has
// no lines. The last case passes its length because the NUL would otherwise end the literal; the
// NUL stays in the line.
TEST(SplitTextLines, EveryLineEndIsAccepted) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"", {}},
      {std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTextLines(c.bytes), c.lines) << c.bytes;
}

TEST(EstimateHeaderLines, FixedLabelsAndColumns) {
  std::vector<std::string> cocomo = EstimateHeaderLines(2, "03/05/24", "14:07:09", "1.2.3");
  const std::vector<std::string> expected = {
      "998 Type:           Halvermont estimate",
      "0   Written:        03/05/24 14:07:09",
      "900 File Version:   9003",
      "901 SW Version:     3.0",
      "902 Build:          1.2.3",
      "904 Sequence Number:",
      "905 Version:        Halvermont 3.0",
      "906 Serial Number:  ",
  };
  EXPECT_EQ(cocomo, expected);
  // Columns count from 1 and include both ends: label and padding fill 1 to 20, the date 21 to 28,
  // a blank 29 and the time 30 to 37.
  EXPECT_EQ(Columns(cocomo[1], 21, 28), "03/05/24");
  EXPECT_EQ(Columns(cocomo[1], 30, 37), "14:07:09");
  // Of the kinds tried, only 3 gives code 997; 2 and 0 both give 998.
  EXPECT_EQ(EstimateHeaderLines(3, "03/05/24", "14:07:09", "")[0], "997 Type:           Halvermont estimate");
  EXPECT_EQ(EstimateHeaderLines(0, "03/05/24", "14:07:09", "")[0].substr(0, 3), "998");
}

TEST(EstimateHeader, ReaderTakesTypeDateTimeAndSequence) {
  std::vector<std::string> lines = EstimateHeaderLines(3, "05/03/24", "09:08:07", "");
  lines[5] = "904 Sequence Number:ABC";
  EstimateHeader header;
  ASSERT_TRUE(ParseEstimateHeader(lines, header));
  EXPECT_EQ(header.type, 997);
  EXPECT_EQ(header.date, "05/03/24");
  EXPECT_EQ(header.time, "09:08:07");
  EXPECT_EQ(header.sequence, "ABC");
  // An unknown type code does not fail the header. The same object still holds 997 from the first
  // parse, so the 0 shows that the type is set anew.
  lines[0] = "12 Type:";
  ASSERT_TRUE(ParseEstimateHeader(lines, header));
  EXPECT_EQ(header.type, 0);
  // One line short of the eight that the writer produces is refused.
  lines.resize(7);
  EXPECT_FALSE(ParseEstimateHeader(lines, header));
}

// The trailer the writer produces for a measure agrees with the one the
// tests compute from the bytes alone.
TEST(EstimateTrailer, MatchesAnIndependentCount) {
  const std::vector<std::string> counted = {"998 Type:", "estcreate \"E\xE9\"", "", "set auto on"};
  TextMeasure measure = MeasureEstimateText(counted);
  EXPECT_EQ(EstimateTrailerLines(measure), IndependentTrailer(counted));
  // Fixed figures for the helper itself, so that the comparison above does not rest on it alone: 4
  // counted lines, the empty one included, plus the trailer's own 6 make 10.
  EXPECT_EQ(IndependentTrailer(counted)[0], "910 Lines:                       10");
  EXPECT_EQ(IndependentTrailer(counted)[5], "915 Checksum 3: ");
}

// The "set auto on" line is itself counted and line ends are not: 2 + 11 = 13 characters. Without
// that line the measure runs to the end of the text.
TEST(EstimateTrailer, MeasureStopsAtSetAutoOn) {
  const std::vector<std::string> lines = {"ab", "set auto on", "910 Lines:", "1000 x"};
  TextMeasure measure = MeasureEstimateText(lines);
  EXPECT_EQ(measure.lines, 2);
  EXPECT_EQ(measure.characters, 13);
  const std::vector<std::string> withoutAutoOn = {"ab", "cd"};
  EXPECT_EQ(MeasureEstimateText(withoutAutoOn).lines, 2);
  EXPECT_EQ(MeasureEstimateText(std::vector<std::string>{}).characters, 0);
}

TEST(EstimateTrailer, VerificationComparesLinesCharactersAndTwoChecksums) {
  const std::vector<std::string> counted = {"head", "estcreate \"A\"", "set auto on"};
  TextMeasure measure = MeasureEstimateText(counted);
  // The header line is missing here although the measure covers it: the check takes its counts
  // from the measure and only looks up the trailer in these lines.
  std::vector<std::string> good = {"estcreate \"A\"", "set auto on"};
  for (const std::string& line : IndependentTrailer(counted)) good.push_back(line);
  good.push_back("1000 \"A\"");
  ASSERT_TRUE(VerifyEstimateTrailer(good, measure));

  struct Change {
    size_t line;  // index into good
    std::string text;
    bool accepted;
  };
  // Each row alters one line of a fresh copy. The true line count is 3 + 6 = 9 and the characters
  // are 4 + 13 + 11 = 28, so 10 and 29 are each one too many. The refused checksums must differ
  // from the real ones, so pick new figures if the counted lines change.
  const Change changes[] = {
      {2, "910 Lines:                       10", false},
      {3, "911 Characters:                  29", false},
      {4, "912 File Size:                    0", true},
      {5, "913 Checksum 1:                  98", false},
      {6, "914 Checksum 2:                  26", false},
      {7, "915 Checksum 3:  anything", true},
      {8, "1000 \"B\"", true},
  };
  for (const Change& change : changes) {
    std::vector<std::string> lines = good;
    lines[change.line] = change.text;
    EXPECT_EQ(VerifyEstimateTrailer(lines, measure), change.accepted) << change.text;
  }
  // Six lines reach only to 913, so the trailer lacks 914 and 915.
  std::vector<std::string> shortTrailer(good.begin(), good.begin() + 6);
  EXPECT_FALSE(VerifyEstimateTrailer(shortTrailer, measure));
  std::vector<std::string> noTrailer(good.begin(), good.begin() + 2);
  EXPECT_FALSE(VerifyEstimateTrailer(noTrailer, measure));
}

TEST(EstimateTrailer, LineCountWrappedTo16BitsIsAccepted) {
  TextMeasure measure;
  measure.lines = 40000;
  std::vector<std::string> trailer = EstimateTrailerLines(measure);
  EXPECT_EQ(trailer[0], "910 Lines:                    40006");
  EXPECT_TRUE(VerifyEstimateTrailer(trailer, measure));
  // 40000 - 65536 = -25536, and the 6 trailer lines are added after the wrap, which gives -25530.
  trailer[0] = "910 Lines:                   -25530";  // 40000 as a signed 16-bit count, + 6
  EXPECT_TRUE(VerifyEstimateTrailer(trailer, measure));
}

}  // namespace
