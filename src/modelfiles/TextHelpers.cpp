/*
 * Trims text at both ends and reads command words as singles in two passes, a strict parse and
 * then from_chars.
 */
#include "modelfiles/TextHelpers.h"

#include <charconv>

#include "core/NumberText.h"

namespace modelfiles {

std::string TrimBoth(const std::string& text) {
  return core::TrimLeading(core::TrimTrailing(text));
}

bool ParseSingleExact(const std::string& word, float& value) {
  float checked = 0;
  if (!core::ParseSingle(word, checked)) return false;
  std::string digits = word.substr(0, word.find(' '));
  // from_chars does not accept a leading plus sign, so +1.5 is passed on as 1.5.
  if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
  float exact = 0;
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(), exact);
  // If from_chars fails, the strict parser's value is used.
  value = result.ec == std::errc() ? exact : checked;
  return true;
}

}  // namespace modelfiles
