/*
 * Trims trailing blanks and control characters, and compares names after that trimming with only
 * the letters A to Z folded.
 */
#pragma once
// TEMPORARY stand-ins until the text helpers are merged.
#include <string>
#include <string_view>

namespace core {

inline std::string TrimTrailing(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= 32) --n;
  return std::string(s.substr(0, n));
}

inline bool SameName(std::string_view a, std::string_view b) {
  // Trimming comes before the length check, so "Ab" followed by blanks still equals "aB".
  std::string x = TrimTrailing(a), y = TrimTrailing(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    char c = x[i], d = y[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (d >= 'A' && d <= 'Z') d = static_cast<char>(d - 'A' + 'a');
    if (c != d) return false;
  }
  return true;
}

}  // namespace core
