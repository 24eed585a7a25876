/*
 * Checks typed input against a field's picture, a short code for what the field may hold.
 * PictureAcceptsKey judges one key without its place in the text, and PictureAcceptsText judges a
 * whole text, so both are needed to hold a field to its range. Decimal pictures take their limits
 * from one table; the others have rules of their own.
 */
#include "ui/controls/InputPictures.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/NumberText.h"
#include "core/TextHelpers.h"

namespace ui {

namespace {

struct DecimalPicture {
  std::string_view picture;
  double low;
  double high;
};

// The upper bounds lie a little above the largest value the picture shows.
constexpr std::array<DecimalPicture, 11> kDecimalPictures{{
    {"X.XX", 0, 9.9901},
    {"X.XXX", 0, 9.9991},
    {"X.XXXX", 0, 9.99991},
    {"XX.X", 0, 99.9001},
    {"XX.XX", 0, 99.9901},
    {"XXX.X", 0, 999.9001},
    {"XXX.XX", 0, 999.9901},
    {"XXX.XXX", 0, 999.9991},
    {"XXX.XXXX", 0, 999.99991},
    {"XXXXXXXX.X", 0, 99999999.91},
    {"PX.X", -9.9, 99.9001},
}};

// The picture must match exactly; null means it is not a decimal one.
const DecimalPicture* FindDecimal(std::string_view picture) {
  auto found = std::find_if(kDecimalPictures.begin(), kDecimalPictures.end(),
                            [&](const DecimalPicture& d) { return d.picture == picture; });
  return found == kDecimalPictures.end() ? nullptr : &*found;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNameCharacter(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 32 && u <= 126 && c != '"' && c != '\'' && c != '`' && c != '{' && c != '}';
}

bool DecimalTextInRange(const DecimalPicture& d, std::string_view text) {
  // A lone point, or a lone minus where negatives are allowed, is the start of a number and must
  // pass although it has no value yet.
  if (text == "." || (d.low < 0 && text == "-")) return true;
  double value = 0;
  if (!core::ParseDouble(text, value)) return false;
  // The value is tested, not the number of decimals: under X.XX, 1.2345 passes and 9.995 does not.
  return value >= d.low && value <= d.high;
}

}  // namespace

bool IsNumericPicture(std::string_view picture) {
  return picture == "I" || picture == "5" || FindDecimal(picture) != nullptr;
}

bool IsKnownPicture(std::string_view picture) { return picture == "N" || picture == "T" || IsNumericPicture(picture); }

bool PictureAcceptsKey(std::string_view picture, char c) {
  // The clipboard keys pass before the picture is looked at, so they work even with an unknown
  // one; backspace does not.
  if (c == kCopyKey || c == kPasteKey || c == kCutKey) return true;
  if (!IsKnownPicture(picture)) return false;
  if (c == kBackspace) return true;
  unsigned char u = static_cast<unsigned char>(c);
  if (picture == "N") return IsNameCharacter(c);
  if (picture == "T") return u >= 32 && u <= 126 && c != '"';
  if (picture == "I") return IsDigit(c);
  if (picture == "5") return c >= '0' && c <= '5';
  if (picture == "PX.X" && c == '-') return true;
  return IsDigit(c) || c == '.';
}

bool PictureAcceptsText(std::string_view picture, std::string_view text) {
  if (text.empty()) return true;
  if (picture == "N") return core::IsValidName(text);
  if (picture == "T") return text.find('"') == std::string_view::npos;
  if (picture == "I" || picture == "5") {
    // Each character is tested by itself, so "55" passes under picture 5 and "6" fails.
    char top = picture == "5" ? '5' : '9';
    return std::all_of(text.begin(), text.end(), [top](char c) { return c >= '0' && c <= top; });
  }
  if (const DecimalPicture* d = FindDecimal(picture)) return DecimalTextInRange(*d, text);
  // An unknown picture accepts any text, though it refuses typed characters.
  return true;
}

// Inner blanks go too, so "1 234" becomes "1234"; tabs stay.
std::string DeblankText(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c != ' ') result += c;
  }
  return result;
}

}  // namespace ui
