/*
 * Checks the conversion between numbers and fixed-width text in both directions. The formatters
 * turn a value into a right-aligned field, or into asterisks when it does not fit; the parsers
 * return whether they took a text and hand the number back through a reference. The two halves
 * meet in the reading-back test, where a written text is accepted only if the single-precision
 * parser returns the same float from it. The tests share no state, so they can run in any order.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/NumberText.h"

namespace {

using core::FormatInt;
using core::FormatIntGrouped;
using core::FormatReal;
using core::FormatRealGrouped;

// A float has 24 significant bits. 10^10 is 9765625 * 2^10 and still fits exactly, but near 10^11
// neighbouring floats lie 8192 apart, so the entry is 99,999,997,952. These inexact entries matter
// because FormatReal's largest values are judged against them; a table of doubles would move that
// limit.
TEST(PowersOfTen, HoldsSinglePrecisionValues) {
  EXPECT_EQ(core::PowersOfTen[0], 1.0f);
  EXPECT_EQ(core::PowersOfTen[10], 1e10f);
  EXPECT_EQ(static_cast<double>(core::PowersOfTen[11]), 99999997952.0);
  EXPECT_EQ(static_cast<double>(core::PowersOfTen[12]), 999999995904.0);
}

struct RealCase {
  int width;
  int decimals;
  double value;
  const char* expected;
};

// Makes each row a test of its own, so one wrong row is reported without hiding the others.
class FormatRealTable : public ::testing::TestWithParam<RealCase> {};

TEST_P(FormatRealTable, FormatsExactlyTheWidth) {
  const RealCase& c = GetParam();
  EXPECT_EQ(FormatReal(c.width, c.decimals, c.value), c.expected)
      << "FormatReal(" << c.width << ", " << c.decimals << ", " << c.value << ")";
}

// Rounding comes before the check of the width: 9999.96 with one decimal becomes 10000.0, seven
// characters, so widths 5 and 6 give asterisks and 7 fits. Decimals are dropped only when the
// width is below decimals + 2 (a digit and the point): 5.0 in width 3 with two decimals gives "
// 5", while 12.34 in width 3 with one decimal keeps it and overflows. Digits past the tenth are
// cut, not rounded: 99999999.99 gives 99999999.90.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatRealTable,
    ::testing::Values(
        RealCase{8, 2, 1234.567, " 1234.57"},
        RealCase{5, 2, 0.0, " 0.00"},
        RealCase{4, 0, 0.4, "   0"},
        RealCase{6, 3, 0.5, " 0.500"},
        // halves go away from zero (exact binary halves)
        RealCase{4, 2, 0.125, "0.13"},
        RealCase{5, 2, -0.125, "-0.13"},
        RealCase{3, 0, 2.5, "  3"},
        RealCase{3, 0, -2.5, " -3"},
        // a negative value that rounds to zero keeps its sign
        RealCase{5, 2, -0.004, "-0.00"},
        RealCase{6, 2, -0.001, " -0.00"},
        // asterisks when the value does not fit
        RealCase{3, 1, 12.34, "***"},
        RealCase{3, 0, -123.0, "***"},
        RealCase{4, 0, -123.0, "-123"},
        RealCase{5, 1, 9999.96, "*****"},
        RealCase{6, 1, 9999.96, "******"},
        RealCase{7, 1, 9999.96, "10000.0"},
        // too few places for the decimals: no decimals
        RealCase{3, 2, 5.0, "  5"},
        RealCase{2, 1, 7.0, " 7"},
        RealCase{5, -3, 7.0, "    7"},
        // widths above 12 count as 12
        RealCase{15, 0, 5.0, "           5"},
        RealCase{0, 0, 5.0, ""},
        // large values: digits below the tenth significant one read 0
        RealCase{12, 0, 12345678901.0, " 12345678900"},
        RealCase{12, 2, 99999999.99, " 99999999.90"},
        RealCase{11, 0, 99999997000.0, "99999997000"},
        // the limit is the single-precision 10^11, 99,999,997,952
        RealCase{11, 0, 99999998000.0, "***********"},
        RealCase{12, 0, 999999990000.0, "999999990000"},
        RealCase{12, 0, 999999999999.0, "************"}));

// NaN compares false with everything, so a plain "too large" comparison would not catch it.
TEST(FormatReal, NonFiniteValuesBecomeAsterisks) {
  EXPECT_EQ(FormatReal(6, 2, std::numeric_limits<double>::infinity()), "******");
  EXPECT_EQ(FormatReal(6, 2, -std::numeric_limits<double>::infinity()), "******");
  EXPECT_EQ(FormatReal(6, 2, std::nan("")), "******");
}

TEST(FormatRealGrouped, InsertsSeparatorsLeftOfThePoint) {
  struct Case {
    int width, decimals;
    float value;
    const char* expected;
  } cases[] = {
      {10, 1, -1234.5f, "   -1,234.5"},
      {12, 0, 1234567.0f, "     1,234,567"},
      {8, 2, 999.5f, "  999.50"},
      {7, 0, -100000.0f, "-100,000"},
      {5, 0, 123.0f, "  123"},
      {3, 1, 12.34f, "***"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatRealGrouped(c.width, c.decimals, c.value), c.expected) << c.value;
  }
}

// Whether the number fits is decided on its plain digits, so 1000 fits width 4 and is written
// "1,000" when grouped.
TEST(FormatInt, RightAlignsOrFillsWithAsterisks) {
  struct Case {
    int64_t value;
    int width;
    const char* plain;
    const char* grouped;
  } cases[] = {
      {0, 3, "  0", "  0"},
      {12345, 3, "***", "***"},
      {1234567, 9, "  1234567", "  1,234,567"},
      {999, 3, "999", "999"},
      {1000, 3, "***", "***"},
      {1000, 4, "1000", "1,000"},
      {100, 5, "  100", "  100"},
      {99999999, 8, "99999999", "99,999,999"},
      {7, 0, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatInt(c.value, c.width), c.plain) << c.value;
    EXPECT_EQ(FormatIntGrouped(c.value, c.width), c.grouped) << c.value;
  }
}

struct LongCase {
  const char* text;
  bool ok;
  // Not looked at when ok is false.
  int32_t value;
};

// The range is symmetric: -2147483648 is refused although an int32_t could hold it. A blank ends
// the number only after a digit, so " 5" and "+ 5" fail.
TEST(ParseLongInt, AcceptsSignedDigitsUpToABlank) {
  const LongCase cases[] = {
      {"12 34", true, 12},          {"+7", true, 7},
      {"-0", true, 0},              {"-45", true, -45},
      {"2147483647", true, 2147483647}, {"-2147483647", true, -2147483647},
      {"5 x", true, 5},             {"000000000012", true, 12},
      {"-", false, 0},              {"+", false, 0},
      {"", false, 0},               {"1a", false, 0},
      {"1234567890123", false, 0},  {"2147483648", false, 0},
      {"-2147483648", false, 0},    {" 5", false, 0},
      {"+ 5", false, 0},            {"1.5", false, 0},
      {"--5", false, 0},            {"5-", false, 0},
  };
  for (const LongCase& c : cases) {
    // A value no row parses to, which shows that a refused text leaves the caller's variable
    // untouched.
    int32_t value = -99;
    EXPECT_EQ(core::ParseLongInt(c.text, value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.ok ? c.value : -99) << '"' << c.text << '"';
  }
}

// Unlike the long parser, this one takes the lowest value of its type, -32768.
TEST(ParseShortInt, AcceptsOnlySixteenBitValues) {
  const LongCase cases[] = {
      {"32767", true, 32767}, {"-32768", true, -32768}, {"32768", false, 0},
      {"-32769", false, 0},   {"99999999999", false, 0}, {"x", false, 0},
  };
  for (const LongCase& c : cases) {
    int16_t value = -99;
    EXPECT_EQ(core::ParseShortInt(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// A blank ends the number only once the point has been seen: "1.5 x" gives 1.5, but "12 " and "1
// .5" are refused.
TEST(ParseDouble, AcceptsOnePointAndStopsAtABlankAfterIt) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {".5", true, 0.5},       {"-.25", true, -0.25},   {"1.5 x", true, 1.5},  {"+3", true, 3.0},
      {"5.", true, 5.0},       {"0.1", true, 0.1},      {"12.75", true, 12.75}, {"999999999999", true, 999999999999.0},
      {" .5", false, 0},       {".", false, 0},         {"1 .5", false, 0},    {"12 ", false, 0},
      {"1.2.3", false, 0},     {"1e5", false, 0},       {"-", false, 0},       {"", false, 0},
      {"1.5x", false, 0},      {"1234567890.12", false, 0}, {"..5", false, 0}, {". 5", false, 0},
  };
  for (const auto& c : cases) {
    double value = -99;
    EXPECT_EQ(core::ParseDouble(c.text, value), c.ok) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value, c.ok ? c.value : -99) << c.text;
  }
}

TEST(ParseSingle, AccumulatesInSinglePrecision) {
  float value = 0;
  ASSERT_TRUE(core::ParseSingle("3.14159", value));
  EXPECT_FLOAT_EQ(value, 3.14159f);
  ASSERT_TRUE(core::ParseSingle("-.5", value));
  EXPECT_EQ(value, -0.5f);
  EXPECT_FALSE(core::ParseSingle("1,5", value));
}

// A value typed through the single parser is written so that the same parser
// takes it back to the very same single: the stated form where it does, more
// decimals or a wider field where needed, and a neighbour of the nearest text
// where the parser's rounding at every digit lands elsewhere.
TEST(FormatRealReadingBack, WritesWhatTheParserReadsBackExactly) {
  struct Case {
    const char* typed;
    int width;
    int decimals;
    const char* written;
  };
  const Case cases[] = {
      {"0.5", 5, 2, " 0.50"},         {"7.25", 4, 1, "7.25"},       {"150", 4, 1, "150.0"},
      {"94.3", 7, 1, "   94.3"},      {"-9.388782", 7, 1, "-9.388782"}, {"1.2345", 6, 4, "1.2345"},
      {"0.000123", 6, 4, "0.000123"},
  };
  for (const Case& c : cases) {
    float held = 0;
    ASSERT_TRUE(core::ParseSingle(c.typed, held)) << c.typed;
    // Compares for exact equality, since a tolerance would accept texts that lose the last bits.
    // 150 in width 4 with one decimal shows the need: "150.0" takes five characters, so the stated
    // form would be asterisks, which do not parse, and the field widens.
    auto readsBack = [held](const std::string& text) {
      float back = 0;
      return core::ParseSingle(text, back) && back == held;
    };
    EXPECT_EQ(core::FormatRealReadingBack(c.width, c.decimals, held, readsBack), c.written) << c.typed;
  }
}

// Up means towards positive infinity, so -2.5 gives -2, not -3. 32766.5 reaches 32767, the largest
// result an int16_t can hold.
TEST(CeilSmallInt, RoundsUpToSixteenBits) {
  struct Case {
    float value;
    int16_t expected;
  } cases[] = {{2.5f, 3}, {-0.5f, 0}, {4.0f, 4}, {-2.5f, -2}, {0.0001f, 1}, {-3.0f, -3}, {32766.5f, 32767}};
  for (const auto& c : cases) EXPECT_EQ(core::CeilSmallInt(c.value), c.expected) << c.value;
}

TEST(Bytes, SplitASixteenBitValue) {
  // 0xAB is above 127, so a low byte returned as signed would compare as -85 and fail.
  EXPECT_EQ(core::LowByte(0x12AB), 0xAB);
  EXPECT_EQ(core::HighByte(0x12AB), 0x12);
}

}  // namespace
