#include "modelfiles/TextHelpers.h"

#include <charconv>

#include "core/NumberText.h"

namespace modelfiles {

std::string TrimBoth(const std::string& text) {
  return core::TrimLeading(core::TrimTrailing(text));
}

bool IsValidName(const std::string& name) {
  if (name.empty()) return false;
  char first = name[0];
  if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return false;
  for (std::size_t k = 1; k < name.size(); ++k) {
    unsigned char c = static_cast<unsigned char>(name[k]);
    if (c < 32 || c > 126 || c == '"' || c == '\'' || c == '`' || c == '{' || c == '}') return false;
  }
  return true;
}

bool ParseSingleExact(const std::string& word, float& value) {
  float checked = 0;
  if (!core::ParseSingle(word, checked)) return false;
  std::string digits = word.substr(0, word.find(' '));
  if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
  float exact = 0;
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(), exact);
  value = result.ec == std::errc() ? exact : checked;
  return true;
}

}  // namespace modelfiles
