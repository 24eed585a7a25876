/*
 * Pins the text helpers with tables of inputs and exact results: name comparison, trimming,
 * keyword prefixes, padding, rating codes, quoting and name validity. QuoteText also reports
 * through the last error code and a message box, so its tests run on CoreFixture, whose boxes
 * record what was shown; the others are plain calls judged by their return value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/TextHelpers.h"

namespace {

TEST(SameName, IgnoresTrailingBlanksAndAsciiCase) {
  struct Case {
    std::string a, b;
    bool same;
  } cases[] = {
      {"COCOMO_85", "cocomo_85   ", true},
      {"abc\t\r\n", "ABC", true},
      {"ab c", "AB C", true},
      {"", "    ", true},
      {"\xC4pfel", "\xC4PFEL ", true},
      {"abc", "abd", false},
      {" abc", "abc", false},
      {"abc", "abcd", false},
      // only A..Z fold: these differ by the same bit as upper and lower case
      {"a[", "A{", false},
      {"@", "`", false},
      // characters above 127 compare exactly
      {"\xC4pfel", "\xE4pfel", false},
      // a character above 127 is not a blank to be trimmed
      {"abc\xA0", "abc", false},
  };
  // Compared both ways round, since the trailing blanks or the longer name may be on either side.
  for (const auto& c : cases) {
    EXPECT_EQ(core::SameName(c.a, c.b), c.same) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(core::SameName(c.b, c.a), c.same) << '"' << c.b << "\" vs \"" << c.a << '"';
  }
}

// Code 32 is the highest one cut: \x01 and \x1F go, \x80 and \xA0 stay. A comparison on signed
// chars would take \x80 for -128 and cut it.
TEST(Trim, CutsOnlyCharactersUpToCode32) {
  EXPECT_EQ(core::TrimTrailing("name \t\r\n\x01"), "name");
  EXPECT_EQ(core::TrimTrailing("name\x80\xA0"), "name\x80\xA0");
  EXPECT_EQ(core::TrimLeading(" \t\x1Fname "), "name ");
  EXPECT_EQ(core::TrimLeading("\xE9t\xE9"), "\xE9t\xE9");
  EXPECT_EQ(core::TrimTrailing("   "), "");
}

// The token may be shorter than the keyword but not longer, and an empty token matches, so a
// caller that needs a word must check for one itself.
TEST(IsKeywordPrefix, MatchesLeadingCharactersIgnoringCase) {
  struct Case {
    const char* token;
    const char* keyword;
    bool match;
  } cases[] = {
      {"", "ESTCREATE", true},   {"est", "ESTCREATE", true}, {"EstCreate", "ESTCREATE", true},
      {"estx", "ESTCREATE", false}, {"ESTCREATES", "ESTCREATE", false}, {"[", "{", false},
  };
  for (const auto& c : cases) EXPECT_EQ(core::IsKeywordPrefix(c.token, c.keyword), c.match) << c.token;
}

TEST(TextRoutines, CleanAndPad) {
  EXPECT_EQ(core::ToLowerAscii("AbZ[\xC4]"), "abz[\xC4]");
  EXPECT_EQ(core::KeepDigits("a1-2.3 x4"), "1234");
  // The colon becomes a blank, but no blank is left at the end for the question mark.
  EXPECT_EQ(core::SanitizeFileName("est:1?"), "est 1");
  EXPECT_EQ(core::SanitizeFileName("a\"b*c/d<e>f\\g|h"), "a b c d e f g h");
  // An existing pair is not taken as already doubled: && becomes four.
  EXPECT_EQ(core::DoubleAmpersands("R&D && more"), "R&&D &&&& more");
  EXPECT_EQ(core::PadTo12("short"), "short       ");
  EXPECT_EQ(core::PadTo12("exactly-twelve-plus"), "exactly-twel");
  EXPECT_EQ(core::FixedChars4("ab"), "ab  ");
  EXPECT_EQ(core::FixedChars4("abcdef"), "abcd");
  EXPECT_EQ(core::FixedChars3("milestone"), "mil");
  EXPECT_EQ(core::StripQuotes("say \"hi\""), "say hi");
}

TEST(RatingIndexToCode, WritesTheLastTwoPhasesAs100And200) {
  const int16_t expected[] = {0, 1, 2, 3, 4, 5, 100, 200};
  for (int phase = 0; phase < 8; ++phase) EXPECT_EQ(core::RatingIndexToCode(phase), expected[phase]);
}

using QuoteText = CoreFixture;

TEST_F(QuoteText, QuotesTextsThatFitAToken) {
  std::string quoted;
  ASSERT_TRUE(core::QuoteText("my estimate.pmt", quoted));
  EXPECT_EQ(quoted, "\"my estimate.pmt\"");
  ASSERT_TRUE(core::QuoteText("", quoted));
  EXPECT_EQ(quoted, "\"\"");
  // 253 characters and the two quotes make 255, the longest result accepted; one more is refused
  // below.
  std::string longest(253, 'x');
  ASSERT_TRUE(core::QuoteText(longest, quoted));
  EXPECT_EQ(quoted.size(), 255u);
  EXPECT_EQ(quoted, "\"" + longest + "\"");
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(core::LastErrorCode(), -1);
}

TEST_F(QuoteText, RefusesALongerTextInsteadOfCuttingIt) {
  // Starts filled, to show that a refusal empties the result.
  std::string quoted = "previous";
  EXPECT_FALSE(core::QuoteText(std::string(254, 'x'), quoted));
  EXPECT_EQ(quoted, "");
  EXPECT_EQ(core::LastErrorCode(), 23);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.LastText(), " Invalid filename.\n");
}

TEST(NameRuleTest, ValidNames) {
  struct NameCase {
    std::string name;
    bool valid;
  };
  // The first character must be a letter; digits, blanks, hyphens and parentheses may follow. The
  // tilde (126) passes while braces fail, so the rule is no simple upper bound.
  const std::vector<NameCase> cases = {
      {"A", true},         {"z", true},          {"Main Program", true}, {"Comp-1 (v2)~", true},
      {"", false},         {"1st", false},       {" A", false},          {"A{b}", false},
      {"A'b", false},      {"A\"b", false},      {"A`b", false},         {"A\tb", false},
      {"A\x7f", false},    {"Caf\xe9", false},   {"_x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(core::IsValidName(c.name), c.valid) << c.name;
}

}  // namespace
