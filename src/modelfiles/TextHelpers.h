#pragma once
// The text and number helpers that model files are written and read with:
// the fixed-width field formatters, the strict word parsers, name comparison
// and the fixed-width copies into the model record's text fields.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace modelfiles {

// The integer v right-aligned in exactly `width` characters; `width`
// asterisks (at most 13) when it has more digits.
std::string FormatInt(int64_t value, int width);
// v right-aligned in exactly `width` (at most 12) characters with `decimals`
// decimals, rounded half away from zero; all asterisks when it does not fit.
std::string FormatReal(int width, int decimals, double value);

// Strict parsers: false when the word is refused.
bool ParseLongInt(const std::string& word, int32_t& value);
bool ParseShortInt(const std::string& word, int16_t& value);
bool ParseSingle(const std::string& word, float& value);
bool ParseDouble(const std::string& word, double& value);

// The text without trailing characters of code 32 or less.
std::string TrimTrailing(const std::string& text);
// The text without leading and trailing characters of code 32 or less.
std::string TrimBoth(const std::string& text);
// Trailing blanks and control characters ignored, ASCII letters folded.
bool SameName(const std::string& a, const std::string& b);

// The text of a fixed-width field, as stored (padding included).
template <std::size_t N>
std::string FieldText(const std::array<char, N>& field) {
  return std::string(field.data(), N);
}
// The stored text without its padding.
template <std::size_t N>
std::string Trimmed(const std::array<char, N>& field) {
  return TrimTrailing(FieldText(field));
}
// Copies the text into the field and fills the rest with blanks.
template <std::size_t N>
void PadInto(std::array<char, N>& field, const std::string& text) {
  for (std::size_t k = 0; k < N; ++k) field[k] = k < text.size() ? text[k] : ' ';
}

// The text without any double quote.
std::string StripQuotes(const std::string& text);

}  // namespace modelfiles
