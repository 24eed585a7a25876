// The one conversion between stored texts and what the windows show: a text
// typed or pasted is stored so that it shows back exactly, in Windows-1252
// where it can be and in UTF-8 where it must be.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "core/BoundedText.h"
#include "platform/qt/Cp1252.h"

namespace {

struct StoredCase {
  const char* what;
  const char* shown;   // UTF-8 of the text on the screen
  const char* stored;  // the bytes kept in the record
};

const StoredCase kStoredCases[] = {
    {"plain", "R&D (phase 2), 50% don't?", "R&D (phase 2), 50% don't?"},
    {"Windows-1252 letters", "caf\u00e9 \u20ac \u201cq\u201d", "caf\xE9 \x80 \x93q\x94"},
    {"Japanese", "\u65e5\u672c\u8a9e", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
    {"emoji", "a\U0001F600b", "a\xF0\x9F\x98\x80" "b"},
    {"Windows-1252 and more: the whole text in UTF-8", "\u00e9 \u03a9", "\xC3\xA9 \xCE\xA9"},
    // "Ã©" in Windows-1252 is C3 A9, which reads back as UTF-8 "é": kept as UTF-8.
    {"bytes that would read as UTF-8", "\u00c3\u00a9", "\xC3\x83\xC2\xA9"},
};

TEST(StoredText, TypedTextIsStoredSoThatItShowsBackExactly) {
  for (const StoredCase& c : kStoredCases) {
    SCOPED_TRACE(c.what);
    const QString shown = QString::fromUtf8(c.shown);
    EXPECT_EQ(platform::QStringToText(shown), c.stored);
    EXPECT_EQ(platform::TextToQString(c.stored), shown);
  }
}

// A record's field of four characters keeps four characters, not four
// bytes: a longer UTF-8 text is cut on a whole character, so that it still
// reads as UTF-8; a Windows-1252 text is cut at the byte.
TEST(StoredText, ARecordFieldCutsUtf8OnAWholeCharacter) {
  const core::BoundedText<4> japanese(std::string("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99"));
  EXPECT_EQ(japanese.str(), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7");
  const core::BoundedText<4> cp1252(std::string("caf\xE9\xE9"));
  EXPECT_EQ(cp1252.str(), "caf\xE9");
  const core::BoundedText<4> exact(std::string("a\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"));
  EXPECT_EQ(exact.str(), "a\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
}

}  // namespace
