// Stored texts shown to people: UTF-8 as it is, anything else read as
// Windows-1252, and widths counted in the characters that show.
#include <gtest/gtest.h>

#include <string>

#include "core/Cp1252.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"

namespace {

TEST(TextToUtf8, KeepsValidUtf8AndReadsEverythingElseAsWindows1252) {
  struct Case {
    const char* name;
    std::string stored;
    std::string shown;
  } cases[] = {
      {"ascii", "R&D (phase 2), 50% don't", "R&D (phase 2), 50% don't"},
      {"empty", "", ""},
      {"utf-8 umlauts", "Sch\xC3\xA4tzung f\xC3\xBCr Gr\xC3\xB6\xC3\x9F" "e", "Sch\xC3\xA4tzung f\xC3\xBCr Gr\xC3\xB6\xC3\x9F" "e"},
      {"utf-8 japanese", "\xE8\xA6\x8B\xE7\xA9\x8D\xE3\x82\x82\xE3\x82\x8A", "\xE8\xA6\x8B\xE7\xA9\x8D\xE3\x82\x82\xE3\x82\x8A"},
      {"utf-8 four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"windows-1252 umlauts", "Gr\xF6\xDF" "e", "Gr\xC3\xB6\xC3\x9F" "e"},
      {"windows-1252 euro and quotes", "\x80 \x93x\x94", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
      {"overlong slash", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"surrogate half", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
      {"cut sequence at the end", "Gr\xC3", "Gr\xC3\x83"},
      {"lone continuation byte", "a\xA9" "b", "a\xC2\xA9" "b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::TextToUtf8(c.stored), c.shown) << c.name;
    // What is shown is UTF-8, and shown again it stays as it is.
    EXPECT_EQ(core::TextToUtf8(c.shown), c.shown) << c.name;
  }
}

TEST(TextPadded, CountsTheCharactersThatShow) {
  struct Case {
    std::string text;
    size_t width;
    std::string padded;
  } cases[] = {
      {"Top", 5, "Top  "},
      {"Gr\xC3\xB6\xC3\x9F" "e", 7, "Gr\xC3\xB6\xC3\x9F" "e  "},
      // Cut on a whole character.
      {"\xE8\xA6\x8B\xE7\xA9\x8D\xE3\x82\x82", 2, "\xE8\xA6\x8B\xE7\xA9\x8D"},
      // Windows-1252: one character a byte.
      {"Gr\xF6\xDF" "e", 7, "Gr\xF6\xDF" "e  "},
      {"Gr\xF6\xDF" "e", 3, "Gr\xF6"},
      {"", 2, "  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::TextPadded(c.text, c.width), c.padded) << c.text;
    EXPECT_EQ(core::TextLength(core::TextPadded(c.text, c.width)), c.width) << c.text;
  }
  EXPECT_EQ(core::PadTo12("Gr\xC3\xB6\xC3\x9F" "e"), "Gr\xC3\xB6\xC3\x9F" "e       ");
}

// Every byte whose character is not the code point of its own number, with
// its neighbours on both sides, as the published Windows-1252 table gives
// them. The five bytes the table leaves unassigned (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) keep their C1 control code, so that a text round-trips unchanged.
TEST(Cp1252, HighControlBytesFollowThePublishedTable) {
  struct Case {
    unsigned char byte;
    char16_t codePoint;
    std::string utf8;
  } cases[] = {
      {0x7F, 0x007F, "\x7F"},
      {0x80, 0x20AC, "\xE2\x82\xAC"},
      {0x81, 0x0081, "\xC2\x81"},  // unassigned
      {0x82, 0x201A, "\xE2\x80\x9A"},
      {0x83, 0x0192, "\xC6\x92"},
      {0x84, 0x201E, "\xE2\x80\x9E"},
      {0x85, 0x2026, "\xE2\x80\xA6"},
      {0x86, 0x2020, "\xE2\x80\xA0"},
      {0x87, 0x2021, "\xE2\x80\xA1"},
      {0x88, 0x02C6, "\xCB\x86"},
      {0x89, 0x2030, "\xE2\x80\xB0"},
      {0x8A, 0x0160, "\xC5\xA0"},
      {0x8B, 0x2039, "\xE2\x80\xB9"},
      {0x8C, 0x0152, "\xC5\x92"},
      {0x8D, 0x008D, "\xC2\x8D"},  // unassigned
      {0x8E, 0x017D, "\xC5\xBD"},
      {0x8F, 0x008F, "\xC2\x8F"},  // unassigned
      {0x90, 0x0090, "\xC2\x90"},  // unassigned
      {0x91, 0x2018, "\xE2\x80\x98"},
      {0x92, 0x2019, "\xE2\x80\x99"},
      {0x93, 0x201C, "\xE2\x80\x9C"},
      {0x94, 0x201D, "\xE2\x80\x9D"},
      {0x95, 0x2022, "\xE2\x80\xA2"},
      {0x96, 0x2013, "\xE2\x80\x93"},
      {0x97, 0x2014, "\xE2\x80\x94"},
      {0x98, 0x02DC, "\xCB\x9C"},
      {0x99, 0x2122, "\xE2\x84\xA2"},
      {0x9A, 0x0161, "\xC5\xA1"},
      {0x9B, 0x203A, "\xE2\x80\xBA"},
      {0x9C, 0x0153, "\xC5\x93"},
      {0x9D, 0x009D, "\xC2\x9D"},  // unassigned
      {0x9E, 0x017E, "\xC5\xBE"},
      {0x9F, 0x0178, "\xC5\xB8"},
      {0xA0, 0x00A0, "\xC2\xA0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(c.byte));
    EXPECT_EQ(core::Cp1252CodePoint(c.byte), c.codePoint);
    const std::string stored(1, static_cast<char>(c.byte));
    EXPECT_EQ(core::Cp1252ToUtf8("x" + stored + "y"), "x" + c.utf8 + "y");
    // A lone byte of this range is no UTF-8, so a stored text shows it the same way.
    EXPECT_EQ(core::TextToUtf8(stored), c.utf8);
  }
}

}  // namespace
