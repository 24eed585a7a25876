#pragma once
// Fixed-width, blank-padded copies for the character fields of the model
// record: no length byte, no terminator. The field holds `width` bytes, as the
// record's image does: a longer text is cut on a whole character (a UTF-8
// character is never split), and the rest is filled with blanks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// A name, a process model or a description holds 255 characters of any
// width: a character of UTF-8 takes up to four bytes, so the field has room
// for 255 of them. The model record's image keeps its first 255 bytes.
inline constexpr std::size_t kText255Characters = 255;
inline constexpr std::size_t kText255ImageBytes = 255;
using Text255 = std::array<char, 4 * kText255Characters>;

// Copies the first `width` characters of `text` that fit in `width` bytes into
// field[0..width-1] and fills the positions past the text's end with blanks.
// Never writes past field[width-1].
void PadCopy(std::string_view text, char* field, std::size_t width);

template <std::size_t N>
void PadCopy(std::string_view text, std::array<char, N>& field) {
  PadCopy(text, field.data(), N);
}
// The first 255 characters of the text, blank-padded.
void PadCopy(std::string_view text, Text255& field);

// The padded copy as a value of its own.
template <std::size_t N>
std::array<char, N> PadFixed(std::string_view text) {
  std::array<char, N> field{};
  PadCopy(text, field);
  return field;
}

// The field's characters as a text of exactly N characters (padding kept).
template <std::size_t N>
std::string FieldText(const std::array<char, N>& field) {
  return std::string(field.data(), N);
}

// One wrapper per width of the model record's text fields.
std::array<char, 255> PadText255(std::string_view text);         // signature, file names (bytes)
Text255 PadName255(std::string_view text);                       // names, process model, description
std::array<char, 50> PadDriverName(std::string_view text);       // cost-driver long names
std::array<char, 17> PadLaborName(std::string_view text);        // labour class names
std::array<char, 24> PadPhaseName(std::string_view text);        // phase names
std::array<char, 25> PadActivityName(std::string_view text);     // activity names
std::array<char, 50> PadMilestoneName(std::string_view text);    // milestone names
std::array<char, 50> PadProxyName(std::string_view text);        // size-driver names
std::array<char, 5> PadProxyAbbrev(std::string_view text);       // size-driver abbreviations
std::array<char, 15> PadComplexityName(std::string_view text);   // complexity class names
std::array<char, 18> PadReuseClass(std::string_view text);       // reuse class names
std::array<char, 20> PadText20(std::string_view text);           // size-table titles
std::array<char, 24> PadGroupName(std::string_view text);        // cost-driver group names

// Phase codes are two characters. The first form gives the field; the second
// the same two bytes as one 16-bit value, the first character in the low byte.
std::array<char, 2> PadPhaseAbbrev(std::string_view text);
uint16_t PadPhaseAbbrevWord(std::string_view text);

}  // namespace core
