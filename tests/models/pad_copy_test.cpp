// Fixed-width, blank-padded copies of the model record's text fields.
#include <gtest/gtest.h>

#include <string>

#include "core/PadCopy.h"
#include "core/TextHelpers.h"

namespace {

// The cases pair a text with the whole field: empty, shorter than 5, exactly 5, longer, and one
// that already ends in blanks of its own, which must stay as they are.
TEST(PadCopy, PadsShortTextsAndCutsLongOnesAtTheWidth) {
  struct Case {
    std::string text;
    std::string expected;  // the whole field of width 5
  };
  const Case cases[] = {
      {"", "     "}, {"ab", "ab   "}, {"abcde", "abcde"}, {"abcdefgh", "abcde"}, {"a b  ", "a b  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string field = "#######";  // two guard characters past the field
    core::PadCopy(c.text, field.data(), 5);
    // All seven characters are compared, so the check also fails when PadCopy writes a terminator
    // or a sixth character over the guards.
    EXPECT_EQ(field, c.expected + "##");
  }
}

TEST(PadCopy, WrappersGiveEachRecordFieldItsWidth) {
  // 300 characters are more than the widest field, 255, so each wrapper has to cut and the length
  // that remains is its width.
  const std::string long300(300, 'x');
  struct Case {
    const char* name;
    std::string field;
    std::size_t width;
  };
  const Case cases[] = {
      {"PadText255", core::FieldText(core::PadText255(long300)), 255},
      {"PadDriverName", core::FieldText(core::PadDriverName(long300)), 50},
      {"PadLaborName", core::FieldText(core::PadLaborName(long300)), 17},
      {"PadPhaseName", core::FieldText(core::PadPhaseName(long300)), 24},
      {"PadPhaseAbbrev", core::FieldText(core::PadPhaseAbbrev(long300)), 2},
      {"PadActivityName", core::FieldText(core::PadActivityName(long300)), 25},
      {"PadMilestoneName", core::FieldText(core::PadMilestoneName(long300)), 50},
      {"PadProxyName", core::FieldText(core::PadProxyName(long300)), 50},
      {"PadProxyAbbrev", core::FieldText(core::PadProxyAbbrev(long300)), 5},
      {"PadComplexityName", core::FieldText(core::PadComplexityName(long300)), 15},
      {"PadReuseClass", core::FieldText(core::PadReuseClass(long300)), 18},
      {"PadText20", core::FieldText(core::PadText20(long300)), 20},
      {"PadGroupName", core::FieldText(core::PadGroupName(long300)), 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.field, std::string(c.width, 'x'));
  }
  // Six letters and eleven blanks make up the labour name's width of 17.
  EXPECT_EQ(core::FieldText(core::PadLaborName("Tester")), "Tester           ");
  // Names hold 255 characters of any width.
  for (const std::string& character : {std::string("x"), std::string("\u00e9"), std::string("\u30d7"),
                                       std::string("\U0001F600")}) {
    SCOPED_TRACE(character);
    std::string long300;
    for (int i = 0; i < 300; ++i) long300 += character;
    const std::string field = core::FieldText(core::PadName255(long300));
    // The limit counts characters, not bytes: a character of three bytes must give 255 * 3 = 765
    // bytes, with none cut in the middle. Trailing blanks are trimmed first because the padding is
    // not under test here.
    EXPECT_EQ(core::TrimTrailing(field), long300.substr(0, 255 * character.size()));
  }
  // The byte 0xAE is no UTF-8 sequence on its own, yet it must survive and count as one character.
  // The text has ten bytes, so byte eleven is the first blank of the padding.
  EXPECT_EQ(core::FieldText(core::PadName255("COCOMO\xAE 85")).substr(0, 11), "COCOMO\xAE 85 ");
}

// 'M' is 0x4D and 'N' is 0x4E, so "MN" gives 0x4E4D; a single letter still fills the high byte,
// with a blank.
TEST(PadCopy, PhaseCodeAsOneWordHasTheFirstCharacterLow) {
  EXPECT_EQ(core::PadPhaseAbbrevWord("MN"), 'M' | ('N' << 8));
  EXPECT_EQ(core::PadPhaseAbbrevWord("R"), 'R' | (' ' << 8));
}

}  // namespace
