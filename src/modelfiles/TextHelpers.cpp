#include "modelfiles/TextHelpers.h"

#include <cmath>

namespace modelfiles {

namespace {

// Powers of ten as single-precision values, as the formatters compare with.
const std::array<float, 13> kPowersOfTen = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f,  1e5f, 1e6f,
                                            1e7f, 1e8f, 1e9f, 1e10f, 1e11f, 1e12f};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Writes the digits of e (already scaled and offset by one half) from the
// right end of `out` leftwards; returns the position left of the last one.
int WriteRealDigits(std::string& out, double e, int decimals) {
  int pos = static_cast<int>(out.size()) - 1;
  int written = 0;
  bool truncated = false;
  int64_t n = 0;
  bool integerDigit = false;
  while (pos >= 0) {
    int digit = 0;
    if (!truncated && e >= 2147483647.0) {
      e /= 10.0;
    } else {
      if (!truncated) n = static_cast<int64_t>(e);
      truncated = true;
      digit = static_cast<int>(n % 10);
      n /= 10;
    }
    out[pos--] = static_cast<char>('0' + digit);
    if (++written > decimals) integerDigit = true;
    if (written == decimals && pos >= 0) out[pos--] = '.';
    if (written >= decimals && truncated && n == 0) break;
  }
  if (!integerDigit && pos >= 0) out[pos--] = '0';
  return pos;
}

}  // namespace

std::string FormatInt(int64_t value, int width) {
  if (width < 0) width = 0;
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > width) return std::string(width > 13 ? 13 : width, '*');
  return std::string(width - digits.size(), ' ') + digits;
}

std::string FormatReal(int width, int decimals, double value) {
  int w = width > 12 ? 12 : (width < 0 ? 0 : width);
  int d = decimals < 0 ? 0 : decimals;
  if (w - d < 2) d = 0;
  int c = d == 0 ? w : w - d - 1;
  bool negative = value < 0;
  if (negative) {
    --c;
    value = -value;
  }
  double e = value * static_cast<double>(kPowersOfTen[d]) + 0.5;
  if (c <= 0 || d + c > 12 || !(e < static_cast<double>(kPowersOfTen[d + c]))) return std::string(w, '*');
  std::string out(w, ' ');
  int pos = WriteRealDigits(out, e, d);
  if (negative && pos >= 0) out[pos] = '-';
  return out;
}

bool ParseLongInt(const std::string& word, int32_t& value) {
  if (word.empty() || word.size() > 12) return false;
  std::size_t k = 0;
  bool negative = false;
  if (word[0] == '+' || word[0] == '-') {
    negative = word[0] == '-';
    k = 1;
  }
  int64_t n = 0;
  bool anyDigit = false;
  for (; k < word.size(); ++k) {
    char c = word[k];
    if (c == ' ') break;
    if (!IsDigit(c)) return false;
    n = n * 10 + (c - '0');
    if (n > 2147483647) return false;
    anyDigit = true;
  }
  if (!anyDigit) return false;
  value = static_cast<int32_t>(negative ? -n : n);
  return true;
}

bool ParseShortInt(const std::string& word, int16_t& value) {
  int32_t n = 0;
  if (!ParseLongInt(word, n) || n < -32768 || n > 32767) return false;
  value = static_cast<int16_t>(n);
  return true;
}

namespace {

// The common scan of the real parsers: the digits as one integer of type T,
// divided by ten for every fraction digit.
template <class T>
bool ParseReal(const std::string& word, T& value) {
  if (word.empty() || word.size() > 12) return false;
  std::size_t k = 0;
  bool negative = false;
  if (word[0] == '+' || word[0] == '-') {
    negative = word[0] == '-';
    k = 1;
  }
  T acc = 0;
  int fraction = 0;
  bool inFraction = false;
  bool anyDigit = false;
  for (; k < word.size(); ++k) {
    char c = word[k];
    if (c == '.' && !inFraction) {
      inFraction = true;
    } else if (IsDigit(c)) {
      acc = acc * 10 + static_cast<T>(c - '0');
      anyDigit = true;
      if (inFraction) ++fraction;
    } else if (c == ' ' && inFraction) {
      break;
    } else {
      return false;
    }
  }
  if (!anyDigit) return false;
  if (fraction > 0) acc /= static_cast<T>(kPowersOfTen[fraction]);
  value = negative ? -acc : acc;
  return true;
}

}  // namespace

bool ParseSingle(const std::string& word, float& value) { return ParseReal<float>(word, value); }
bool ParseDouble(const std::string& word, double& value) { return ParseReal<double>(word, value); }

std::string TrimTrailing(const std::string& text) {
  std::size_t n = text.size();
  while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= 32) --n;
  return text.substr(0, n);
}

std::string TrimBoth(const std::string& text) {
  std::string t = TrimTrailing(text);
  std::size_t k = 0;
  while (k < t.size() && static_cast<unsigned char>(t[k]) <= 32) ++k;
  return t.substr(k);
}

bool SameName(const std::string& a, const std::string& b) {
  std::string x = TrimTrailing(a);
  std::string y = TrimTrailing(b);
  if (x.size() != y.size()) return false;
  for (std::size_t k = 0; k < x.size(); ++k) {
    char p = x[k] >= 'A' && x[k] <= 'Z' ? static_cast<char>(x[k] + 32) : x[k];
    char q = y[k] >= 'A' && y[k] <= 'Z' ? static_cast<char>(y[k] + 32) : y[k];
    if (p != q) return false;
  }
  return true;
}

std::string StripQuotes(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '"') out += c;
  return out;
}

}  // namespace modelfiles
