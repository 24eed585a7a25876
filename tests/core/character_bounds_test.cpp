// Texts bounded in characters keep that many characters in every width of
// UTF-8; fields that hold a number of bytes keep the whole characters that
// fit.
#include <gtest/gtest.h>

#include <string>

#include "core/BoundedText.h"
#include "core/PadCopy.h"
#include "core/SharedValue.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "support/WideText.h"

namespace {

using test_support::WideText;

// The limits of the records' texts: IDs 4, labour classes 17, names and
// comments 255 characters, as many as a command's argument carries, in every
// width.
TEST(BoundedText, KeepsTheFirstCharactersWholeInEveryWidth) {
  for (int bytes = 1; bytes <= 4; ++bytes) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes a character");
    EXPECT_EQ(core::BoundedText<4>(WideText(bytes, 4)).view(), WideText(bytes, 4));
    EXPECT_EQ(core::BoundedText<4>(WideText(bytes, 5)).view(), WideText(bytes, 4));
    EXPECT_EQ(core::BoundedText<17>(WideText(bytes, 17)).view(), WideText(bytes, 17));
    EXPECT_EQ(core::BoundedText<17>(WideText(bytes, 18)).view(), WideText(bytes, 17));
    EXPECT_EQ(core::BoundedText<255>(WideText(bytes, 256)).view(), WideText(bytes, 255));
    EXPECT_EQ(core::SharedText<255>(WideText(bytes, 256)).view(), WideText(bytes, 255));
  }
  // Windows-1252 of an older file: a character a byte.
  EXPECT_EQ(core::BoundedText<4>("Gr\xF6\xDF" "e").view(), "Gr\xF6\xDF");
}

// Model and history fields hold bytes: a longer text keeps the characters
// that fit whole and blanks fill the rest, so the field still reads as UTF-8.
TEST(FixedFields, KeepTheWholeCharactersThatFitTheirBytes) {
  for (int bytes = 1; bytes <= 4; ++bytes) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes a character");
    const auto fitted = [bytes](size_t width) {
      const size_t kept = width / static_cast<size_t>(bytes);
      return WideText(bytes, kept) + std::string(width - kept * static_cast<size_t>(bytes), ' ');
    };
    EXPECT_EQ(core::FieldText(core::PadLaborName(WideText(bytes, 17))), fitted(17));
    EXPECT_EQ(core::FieldText(core::PadPhaseName(WideText(bytes, 30))), fitted(24));
    EXPECT_EQ(core::FixedChars4(WideText(bytes, 5)), fitted(4));
    EXPECT_EQ(core::FixedChars3(WideText(bytes, 4)), fitted(3));
  }
  EXPECT_EQ(core::FieldText(core::PadLaborName("Gr\xF6\xDF" "e")), "Gr\xF6\xDF" "e" + std::string(12, ' '));
}

}  // namespace
