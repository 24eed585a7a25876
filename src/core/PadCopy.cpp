/*
 * Cuts a text to a fixed width on a whole character and fills the rest with blanks. The named
 * wrappers go through PadFixed, which picks a PadCopy overload by the type of the array, and the
 * work ends in the pointer form below.
 */
#include "core/PadCopy.h"

#include <algorithm>

#include "core/Utf8.h"

namespace core {

void PadCopy(std::string_view text, char* field, std::size_t width) {
  // n counts bytes, not characters; the fill below relies on n being at most width.
  const std::size_t n = TextBytePrefix(text, width).size();
  std::copy_n(text.data(), n, field);
  std::fill(field + n, field + width, ' ');
}

void PadCopy(std::string_view text, Text255& field) {
  PadCopy(TextPrefix(text, kText255Characters), field.data(), field.size());
}

std::array<char, 255> PadText255(std::string_view text) { return PadFixed<255>(text); }
// At 1020 bytes the array is Text255 itself, so the non-template overload wins and cuts at 255
// characters, where PadText255 cuts at 255 bytes.
Text255 PadName255(std::string_view text) { return PadFixed<Text255{}.size()>(text); }
std::array<char, 50> PadDriverName(std::string_view text) { return PadFixed<50>(text); }
std::array<char, 17> PadLaborName(std::string_view text) { return PadFixed<17>(text); }
std::array<char, 24> PadPhaseName(std::string_view text) { return PadFixed<24>(text); }
std::array<char, 25> PadActivityName(std::string_view text) { return PadFixed<25>(text); }
std::array<char, 50> PadMilestoneName(std::string_view text) { return PadFixed<50>(text); }
std::array<char, 50> PadProxyName(std::string_view text) { return PadFixed<50>(text); }
std::array<char, 5> PadProxyAbbrev(std::string_view text) { return PadFixed<5>(text); }
std::array<char, 15> PadComplexityName(std::string_view text) { return PadFixed<15>(text); }
std::array<char, 18> PadReuseClass(std::string_view text) { return PadFixed<18>(text); }
std::array<char, 20> PadText20(std::string_view text) { return PadFixed<20>(text); }
std::array<char, 24> PadGroupName(std::string_view text) { return PadFixed<24>(text); }
std::array<char, 2> PadPhaseAbbrev(std::string_view text) { return PadFixed<2>(text); }

uint16_t PadPhaseAbbrevWord(std::string_view text) {
  const std::array<char, 2> code = PadPhaseAbbrev(text);
  // The unsigned casts keep a byte above 127 from spreading its sign into the other half. "AB"
  // gives 0x4241.
  return static_cast<uint16_t>(static_cast<uint8_t>(code[0]) |
                               (static_cast<uint8_t>(code[1]) << 8));
}

}  // namespace core
