#pragma once
// The estimation program's version text: the file version it is built with,
// its leading major number mapped to the product family's numbering.
#include <string>

namespace platform {

// The file version the program is built with.
inline constexpr const char* kProgramFileVersion = "10.0.3.1003";

// In a text longer than 2 characters a major number (before the first dot)
// of 8, 9 or 10 becomes 1, 2 or 3; any other text stays as it is.
std::string FamilyVersionText(const std::string& fileVersion);

}  // namespace platform
