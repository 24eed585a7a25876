/*
 * Keeps the one shared set of hooks, built on the first hooks() call, and supplies the file rename
 * that RenameToOldExtension starts with.
 */
#include "core/Hooks.h"

#include <filesystem>
#include <system_error>

namespace core {

Hooks::Hooks() : RenameToOldExtension(RenameFileToOldExtension) {}

Hooks& hooks() {
  static Hooks installed;
  return installed;
}

void ResetHooks() { hooks() = Hooks(); }

std::string OldExtensionName(const std::string& fileName) {
  size_t slash = fileName.find_last_of("/\\");
  size_t dot = fileName.find_last_of('.');
  // A dot in a folder's name starts no extension: "a.b/model" becomes "a.b/model.pv6".
  bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? fileName.substr(0, dot) : fileName) + ".pv6";
}

bool RenameFileToOldExtension(const std::string& fileName) {
  std::error_code error;
  std::filesystem::rename(fileName, OldExtensionName(fileName), error);
  return !error;
}

}  // namespace core
