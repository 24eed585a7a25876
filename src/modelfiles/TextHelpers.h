#pragma once
// Small text helpers of the model files on top of the core's text routines.
#include <array>
#include <cstddef>
#include <string>

#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"

namespace modelfiles {

using core::FieldText;
using core::FormatInt;
using core::FormatReal;
using core::IsValidName;
using core::ParseDouble;
using core::ParseLongInt;
using core::ParseShortInt;
using core::SameName;
using core::StripQuotes;
using core::TrimTrailing;

// Copies the text into the field and fills the rest with blanks.
template <std::size_t N>
void PadInto(std::array<char, N>& field, std::string_view text) {
  core::PadCopy(text, field);
}

// The stored text of a fixed-width field without its padding.
template <std::size_t N>
std::string Trimmed(const std::array<char, N>& field) {
  return core::TrimTrailing(core::FieldText(field));
}

// The text without leading and trailing characters of code 32 or less.
std::string TrimBoth(const std::string& text);


// Word of a model command read as a single: the word must pass the strict
// parser, and its value is the single nearest to the decimal it spells.
bool ParseSingleExact(const std::string& word, float& value);

}  // namespace modelfiles
