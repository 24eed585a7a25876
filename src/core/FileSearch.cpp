#include "core/FileSearch.h"

#include <filesystem>
#include <system_error>

#include "core/TextHelpers.h"
#include "core/Utilities.h"

namespace core {

namespace {

std::string CutTrailing(const std::string& text) { return TrimTrailing(text); }

bool IsRelativeName(const std::string& name) {
  if (name.empty()) return true;
  if (name[0] == '\\' || name[0] == '/') return false;
  bool letter = (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z');
  return !(letter && name.size() > 1 && name[1] == ':');
}

std::string InDirectory(const std::string& directory, const std::string& name) {
  char last = directory.back();
  return (last == '\\' || last == '/') ? directory + name : directory + "/" + name;
}

FoundFile Found(const std::string& path) { return {CutTrailing(NormalizeFileName(path)), true}; }

}  // namespace

bool FileExistsByName(const std::string& name) {
  if (name.empty()) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(name), error);
}

FoundFile SearchFileOnPath(const std::string& name) {
  std::string trimmed = CutTrailing(name);
  if (FileExistsByName(trimmed)) return Found(trimmed);
  if (!IsRelativeName(name)) return {};
  // The search directories: the environment's PELPATH (one directory), then
  // the search-path entries up to the first empty one. The program configures
  // none of them, so in practice nothing is tried.
  auto tryIn = [&name](const std::string& directory, FoundFile& result) {
    std::string candidate = CutTrailing(InDirectory(directory, name));
    if (FileExistsByName(candidate)) result = Found(candidate);
    return result.found;
  };
  FoundFile result;
  std::string directory = GetEnvironmentValue("PELPATH");
  if (!directory.empty() && tryIn(directory, result)) return result;
  RestartSearchPath();
  for (directory = NextSearchPathEntry(); !directory.empty(); directory = NextSearchPathEntry()) {
    if (tryIn(directory, result)) return result;
  }
  return {};
}

FoundFile FindFileOnSearchPath(const std::string& name, const std::string& defaultExtension) {
  FoundFile result = SearchFileOnPath(name);
  if (result.found) return result;
  // A name from a fixed-width field comes padded with blanks.
  return SearchFileOnPath(CutTrailing(name) + defaultExtension);
}

std::string NormalizeFileName(const std::string& name) {
  if (name.empty()) return name;
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(name), error);
  if (error) return name;
  return full.lexically_normal().string();
}

std::string FileNameTail(const std::string& name, int n) {
  std::string trimmed = CutTrailing(name);
  if (n < 0) n = 0;
  if (trimmed.size() <= static_cast<size_t>(n)) return trimmed;
  return trimmed.substr(trimmed.size() - static_cast<size_t>(n));
}

}  // namespace core
