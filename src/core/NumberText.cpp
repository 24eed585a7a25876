/*
 * Converts numbers to fixed-width text and text to numbers, keeping no state between calls. The
 * parsers refuse a text that breaks their rules and leave the caller's variable untouched.
 * FormatReal lays out a real from right to left, and the grouped and reading-back forms build on
 * it; asterisks mean that the value did not fit, and those forms test for them before using the
 * text. FormatRealReadingBack tries other decimals and neighbouring values until the caller's
 * check accepts one.
 */
#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace core {

namespace {

constexpr size_t kMaxParsedLength = 12;
// Also the highest index of PowersOfTen: FormatReal looks up d + c, which never exceeds this
// width.
constexpr int kMaxRealWidth = 12;
constexpr int kMaxTextWidth = 255;
constexpr double kLargeScaled = 2147483647.0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Works in the precision of `Real`. "-1.25" accumulates 125, is divided by ten twice and then
// negated. Digits may be missing on one side of the point, so ".5" and "5." pass while "." does
// not.
template <typename Real>
bool ParseReal(std::string_view text, Real& value) {
  if (text.empty() || text.size() > kMaxParsedLength) return false;
  size_t i = 0;
  bool negative = false, point = false, anyDigit = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  } else if (text[0] == '.') {
    point = true;
    i = 1;
  }
  Real accumulated = 0;
  int fractionDigits = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (IsDigit(c)) {
      accumulated = accumulated * Real(10) + Real(c - '0');
      anyDigit = true;
      if (point) ++fractionDigits;
    } else if (c == '.' && !point) {
      point = true;
    } else if (c == ' ' && point) {
      // What follows the blank is not looked at: "1.5 x" gives 1.5. Before the point a blank is
      // refused.
      break;
    } else {
      return false;
    }
  }
  if (!anyDigit) return false;
  for (int k = 0; k < fractionDigits; ++k) accumulated /= Real(10);
  value = negative ? -accumulated : accumulated;
  return true;
}

// Inserts "," after every third character of the integer part counted from
// its right end, where a digit follows to the left.
std::string Group(const std::string& text, size_t integerEnd) {
  std::string reversed;
  int count = 0;
  for (size_t i = integerEnd; i-- > 0;) {
    reversed += text[i];
    // The digit test keeps a comma from landing after a sign or a blank: "-123456" becomes
    // "-123,456".
    if (++count % 3 == 0 && i > 0 && IsDigit(text[i - 1])) reversed += ',';
  }
  std::reverse(reversed.begin(), reversed.end());
  return reversed + text.substr(integerEnd);
}

constexpr int kMostReadBackDecimals = 10;
// How many units of the last decimal a text may lie from the value and still
// be the one that reads back: a parser that rounds at every digit and every
// division by ten can land a few units away from the nearest text.
constexpr int kNeighbourUnits = 64;

bool Usable(const std::string& text) { return !text.empty() && text.find('*') == std::string::npos; }

std::string TrimLeadingBlanks(const std::string& text) {
  size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

// The text with `decimals` decimals nearest the value, or the nearest of its
// neighbours, that reads back; `found` is the value it was made from.
bool NearbyTextReadsBack(int decimals, double value, const std::function<bool(const std::string&)>& readsBack,
                         double& found) {
  const double unit = std::pow(10.0, -decimals);
  for (int step = 0; step <= 2 * kNeighbourUnits; ++step) {
    // Runs 0, +1, -1, +2, -2 up to +64, -64, so that the nearest text is tried first.
    const int units = (step + 1) / 2 * (step % 2 == 1 ? 1 : -1);
    const double nearby = value + units * unit;
    std::string text = TrimLeadingBlanks(FormatReal(kMaxRealWidth, decimals, nearby));
    if (!Usable(text)) continue;
    if (readsBack(text)) {
      found = nearby;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseLongInt(std::string_view text, int32_t& value) {
  if (text.empty() || text.size() > kMaxParsedLength) return false;
  size_t i = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  } else if (!IsDigit(text[0])) {
    return false;
  }
  int64_t accumulated = 0;
  bool anyDigit = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == ' ') break;
    if (!IsDigit(c)) return false;
    accumulated = accumulated * 10 + (c - '0');
    // Tested after each digit and before the sign is applied, so the range is -2147483647 to
    // 2147483647.
    if (accumulated > 2147483647) return false;
    anyDigit = true;
  }
  if (!anyDigit) return false;
  value = static_cast<int32_t>(negative ? -accumulated : accumulated);
  return true;
}

bool ParseShortInt(std::string_view text, int16_t& value) {
  int32_t wide = 0;
  if (!ParseLongInt(text, wide) || wide < -32768 || wide > 32767) return false;
  value = static_cast<int16_t>(wide);
  return true;
}

bool ParseSingle(std::string_view text, float& value) { return ParseReal(text, value); }
bool ParseDouble(std::string_view text, double& value) { return ParseReal(text, value); }

// Digits are taken from the right out of the scaled and rounded value. With width 8 and 2
// decimals, 3.14159 becomes 314.659, and 314 is written as 3.14 after four blanks.
std::string FormatReal(int width, int decimals, double value) {
  const int w = std::min(width, kMaxRealWidth);
  if (w <= 0) return {};
  int d = std::max(decimals, 0);
  // Decimals need room for the point and one integer digit; width 3 with 2 decimals therefore
  // drops to 0 decimals.
  if (w - d < 2) d = 0;
  int c = (d == 0) ? w : w - d - 1;
  const bool negative = value < 0;
  if (negative) {
    --c;
    value = -value;
  }
  // The sign is already off, so adding 0.5 rounds halves away from zero: -2.5 without decimals
  // becomes -3.
  double e = value * static_cast<double>(PowersOfTen[d]) + 0.5;
  // NaN needs its own test because the comparison would let it through to an integer cast that is
  // undefined for it.
  if (c <= 0 || std::isnan(e) || e >= static_cast<double>(PowersOfTen[d + c])) return std::string(w, '*');

  std::string out(w, ' ');
  int pos = w, written = 0;
  bool integerDigit = false;
  bool large = e >= kLargeScaled;
  uint64_t n = large ? 0 : static_cast<uint64_t>(e);
  while (written < d || large || n != 0) {
    char digit = '0';
    if (large) {
      // From 2147483647 up, low digits are written as zeros until the rest is smaller: 12345678901
      // in width 12 shows as 12345678900.
      e /= 10;
      large = e >= kLargeScaled;
      if (!large) n = static_cast<uint64_t>(e);
    } else {
      digit = static_cast<char>('0' + n % 10);
      n /= 10;
    }
    out[--pos] = digit;
    if (++written > d) integerDigit = true;
    if (written == d) out[--pos] = '.';
  }
  // The loop writes no integer digit when the rounded value is below 1: 0.05 arrives here as .05
  // and gets its zero.
  if (!integerDigit) out[--pos] = '0';
  if (negative) out[--pos] = '-';
  return out;
}

std::string FormatRealReadingBack(int width, int decimals, double value,
                                  const std::function<bool(const std::string&)>& readsBack) {
  std::string stated = FormatReal(width, decimals, value);
  if (Usable(stated) && readsBack(TrimLeadingBlanks(stated))) return stated;
  std::vector<int> tries;
  for (int d = std::max(decimals, 0); d <= kMostReadBackDecimals; ++d) tries.push_back(d);
  // For 2 stated decimals the order is 2 to 10, then 1 and 0: extra digits are preferred to lost
  // ones.
  for (int d = std::min(decimals, kMostReadBackDecimals + 1) - 1; d >= 0; --d) tries.push_back(d);
  std::string readable;
  for (int d : tries) {
    std::string nearest = TrimLeadingBlanks(FormatReal(kMaxRealWidth, d, value));
    if (readable.empty() && Usable(nearest)) readable = nearest;
    double found = 0;
    if (!NearbyTextReadsBack(d, value, readsBack, found)) continue;
    std::string text = TrimLeadingBlanks(FormatReal(kMaxRealWidth, d, found));
    return text.size() < static_cast<size_t>(width) ? FormatReal(width, d, found) : text;
  }
  return Usable(stated) || readable.empty() ? stated : readable;
}

std::string FormatRealGrouped(int width, int decimals, float value) {
  std::string text = FormatReal(width, decimals, value);
  if (text.find('*') != std::string::npos) return text;
  size_t point = text.find('.');
  return Group(text, point == std::string::npos ? text.size() : point);
}

std::string FormatInt(int64_t value, int width) {
  width = std::clamp(width, 0, kMaxTextWidth);
  std::string digits;
  // Negated as unsigned, so the lowest int64_t has a magnitude too.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits.insert(digits.begin(), '-');
  if (static_cast<int>(digits.size()) > width) return std::string(width, '*');
  return std::string(width - digits.size(), ' ') + digits;
}

// The width holds for the text before grouping: 12345 in width 5 becomes "12,345", six characters.
std::string FormatIntGrouped(int64_t value, int width) {
  std::string text = FormatInt(value, width);
  if (text.find('*') != std::string::npos) return text;
  return Group(text, text.size());
}

// trunc goes toward zero, so -2.7 is already -2, while 2.1 goes from 2 to 3. NaN gives 0, and the
// clamp comes before the cast because a float outside the target range has no defined conversion.
int16_t CeilSmallInt(float value) {
  if (std::isnan(value)) return 0;
  float truncated = std::trunc(value);
  float ceiling = value > truncated ? truncated + 1.0f : truncated;
  return static_cast<int16_t>(std::clamp(ceiling, -32768.0f, 32767.0f));
}

uint8_t LowByte(uint16_t value) { return static_cast<uint8_t>(value & 0xFF); }
uint8_t HighByte(uint16_t value) { return static_cast<uint8_t>(value >> 8); }

}  // namespace core
