/*
 * Finds files by name for commands and turns their names into absolute paths. A lookup tries the
 * trimmed name as given, then, for a relative name, joins it to each search directory until an
 * empty one ends the list. If that fails, a second lookup runs with the default extension
 * appended. A hit carries the normalized path, a miss a default FoundFile.
 */
#include "commands/FileSearch.h"

#include <filesystem>
#include <system_error>

namespace commands {

namespace {

// Control characters go as well as blanks. Without the unsigned cast, bytes above 127 could
// compare as negative and be cut too.
std::string CutTrailing(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(0, end);
}

// A drive letter alone makes a name non-relative, so "C:x" is not searched for in directories.
bool IsRelativeName(const std::string& name) {
  if (name.empty()) return true;
  if (name[0] == '\\' || name[0] == '/') return false;
  bool letter = (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z');
  return !(letter && name.size() > 1 && name[1] == ':');
}

// The directories searched for a relative name, in order. The program asks for
// none: the environment variable and the table of further entries answer empty.
std::string SearchDirectory(int index) {
  (void)index;
  return {};
}

// The directory must not be empty, since back() needs a character; the search loop stops on an
// empty one first.
std::string InDirectory(const std::string& directory, const std::string& name) {
  char last = directory.back();
  return (last == '\\' || last == '/') ? directory + name : directory + "/" + name;
}

FoundFile Found(const std::string& path) { return {CutTrailing(NormalizeFileName(path)), true}; }

}  // namespace

bool FileExistsByName(const std::string& name) {
  if (name.empty()) return false;
  std::error_code error;
  // With the error_code overload a failed query answers false instead of throwing.
  return std::filesystem::is_regular_file(std::filesystem::path(name), error);
}

FoundFile SearchFileOnPath(const std::string& name) {
  std::string trimmed = CutTrailing(name);
  if (FileExistsByName(trimmed)) return Found(trimmed);
  if (!IsRelativeName(name)) return {};
  for (int index = 0;; ++index) {
    std::string directory = SearchDirectory(index);
    if (directory.empty()) break;
    std::string candidate = CutTrailing(InDirectory(directory, name));
    if (FileExistsByName(candidate)) return Found(candidate);
  }
  return {};
}

FoundFile FindFileOnSearchPath(const std::string& name, const std::string& defaultExtension) {
  FoundFile result = SearchFileOnPath(name);
  if (result.found) return result;
  // The extension must bring its own dot: "a" with ".txt" tries "a.txt".
  return SearchFileOnPath(name + defaultExtension);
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
  // A negative n would become a huge size_t in the comparison below and return the whole name; as
  // 0 it gives an empty tail.
  if (n < 0) n = 0;
  if (trimmed.size() <= static_cast<size_t>(n)) return trimmed;
  return trimmed.substr(trimmed.size() - static_cast<size_t>(n));
}

}  // namespace commands
