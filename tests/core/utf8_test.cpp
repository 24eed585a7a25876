// Stored texts shown to people: UTF-8 as it is, anything else read as
// Windows-1252, and widths counted in the characters that show.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
