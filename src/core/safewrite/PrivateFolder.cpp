#include "core/safewrite/PrivateFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/safewrite/FileSteps.h"

namespace core {
namespace safewrite {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgramFolder = "pelmar";
constexpr size_t kUniqueLength = 6;  // the characters mkostemp puts in

std::string StateHome() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return state;
  std::string home;
  if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') home = h;
  if (home.empty()) {
    if (const struct passwd* user = ::getpwuid(::geteuid()); user != nullptr && user->pw_dir != nullptr) {
      home = user->pw_dir;
    }
  }
  return home + "/.local/state";
}

}  // namespace

std::string HexText(uint64_t value) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (int shift = 60; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
  return text;
}

std::string WhyNotPrivate(const std::string& folder) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return Concat({"cannot be made (", Cause(errno), ")"});
  if (S_ISLNK(st.st_mode)) return "is a link";
  if (!S_ISDIR(st.st_mode)) return "is not a folder";
  if (st.st_uid != ::geteuid()) return "belongs to another user";
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
    return Concat({"is open to other users (mode ", mode, ")"});
  }
  return {};
}

bool MakePrivateFolder(const std::string& folder, std::string& why) {
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    ::mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  ::mkdir(folder.c_str(), 0700);
  why = WhyNotPrivate(folder);
  return why.empty();
}

std::string InPrivateFolder() { return " in the private folder " + PrivateFolder(); }

std::string IdentityMark(const struct stat& st) {
  return HexText(static_cast<uint64_t>(st.st_dev)) + HexText(static_cast<uint64_t>(st.st_ino));
}

std::string FullName(const std::string& target) {
  std::error_code ec;
  const std::string full = fs::absolute(target, ec).lexically_normal().string();
  return ec ? target : full;
}

bool IsInPlaceNameOf(std::string_view name, const std::string& mark, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view prefix : prefixes) {
    if (name.size() != prefix.size() + mark.size() + 1 + kUniqueLength || !name.starts_with(prefix)) continue;
    const std::string_view rest = name.substr(prefix.size());
    return rest.starts_with(mark) && rest[mark.size()] == '-' &&
           std::all_of(rest.end() - kUniqueLength, rest.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
  }
  return false;
}

std::vector<std::string> InPlaceFilesOf(const std::string& mark, std::initializer_list<std::string_view> prefixes) {
  std::vector<std::string> found;
  std::error_code ec;
  fs::directory_iterator it(PrivateFolder(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    struct stat st {};
    if (IsInPlaceNameOf(it->path().filename().string(), mark, prefixes) && OwnRegularFile(it->path().string(), st)) {
      found.push_back(it->path().string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string Sibling(const std::string& path, std::string_view from, std::string_view to) {
  const fs::path p(path);
  return (p.parent_path() / (std::string(to) + p.filename().string().substr(from.size()))).string();
}

std::string JournalOf(const std::string& kept) { return Sibling(kept, kKept, kJournal); }

std::string MakeTemporary(std::string_view prefix, const std::string& mark, int& fd, int& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = PrivateFolder() + "/" + std::string(prefix) + mark + "-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
      error = errno;
      return {};
    }
    struct stat made {}, named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &made) == 0 && ::stat(name.c_str(), &named) == 0 &&
        SameFile(made, named)) {
      return name;
    }
    ::close(fd);
  }
  fd = -1;
  error = EEXIST;
  return {};
}

std::string CopyAside(std::string_view prefix, int from, const std::string& mark, int& out, int& error, bool counted) {
  std::string name = MakeTemporary(prefix, mark, out, error);
  if (name.empty()) return name;
  if (::lseek(from, 0, SEEK_SET) == 0 && CopyOver(from, out, error, counted)) return name;
  if (error == 0) error = errno != 0 ? errno : EIO;
  ::close(out);
  out = -1;
  RemoveQuietly(name);
  return name;
}

}  // namespace safewrite

std::string PrivateFolder() { return Concat({safewrite::StateHome(), "/", safewrite::kProgramFolder}); }

}  // namespace core
