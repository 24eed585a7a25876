/*
 * Maps the leading major number of a version text and keeps the rest, dot included: "10.0.3.1003"
 * becomes "3.0.3.1003", while "10" is too short and stays.
 */
#include "platform/VersionText.h"

namespace platform {

std::string FamilyVersionText(const std::string& fileVersion) {
  if (fileVersion.size() <= 2) return fileVersion;
  const std::size_t dot = fileVersion.find('.');
  const std::string major = fileVersion.substr(0, dot);
  const std::string rest = dot == std::string::npos ? std::string() : fileVersion.substr(dot);
  if (major == "8") return "1" + rest;
  if (major == "9") return "2" + rest;
  if (major == "10") return "3" + rest;
  return fileVersion;
}

}  // namespace platform
