#include "core/FileSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/ReadBound.h"
#include "core/ReplacingOutput.h"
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

// A file the search finds: a regular file, or a named pipe, which is read as
// it comes.
bool ReadableByName(const std::string& name) {
  if (name.empty()) return false;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(std::filesystem::path(name), error);
  return status.type() == std::filesystem::file_type::regular || status.type() == std::filesystem::file_type::fifo;
}

}  // namespace

bool FileExistsByName(const std::string& name) {
  if (name.empty()) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(name), error);
}

FoundFile SearchFileOnPath(const std::string& name) {
  std::string trimmed = CutTrailing(name);
  if (ReadableByName(trimmed)) return Found(trimmed);
  if (!IsRelativeName(name)) return {};
  // The search directories: the environment's PELPATH (one directory), then
  // the search-path entries up to the first empty one. The program configures
  // none of them, so in practice nothing is tried.
  auto tryIn = [&name](const std::string& directory, FoundFile& result) {
    std::string candidate = CutTrailing(InDirectory(directory, name));
    if (ReadableByName(candidate)) result = Found(candidate);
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

std::string CauseOf(int error) { return std::generic_category().message(error); }

bool NothingThere(int error) { return error == ENOENT || error == ENOTDIR; }

namespace {

// What stands at the path, when it is not a file that can be read, found
// as every reader finds it; nothing when nothing is there or the file can be
// read. A link to nothing is told.
std::string WhyNotAFile(const std::string& path) {
  int error = 0;
  std::string cause = WhyNoFileToRead(path, error);
  if (!NothingThere(error)) return cause;
  struct stat link {};
  return ::lstat(path.c_str(), &link) == 0 ? cause : std::string();
}

}  // namespace

Unreadable WhyUnreadable(const std::string& name, const std::string& defaultExtension) {
  const std::string trimmed = TrimTrailing(name);
  for (const std::string& candidate : {trimmed, trimmed + defaultExtension}) {
    std::string cause = WhyNotAFile(candidate);
    if (!cause.empty()) return {candidate, std::move(cause)};
  }
  return {};
}

}  // namespace core
