#include "core/safewrite/PrivateFolder.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/NumberText.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/safewrite/FileSteps.h"

namespace core {
namespace safewrite {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgramFolder = "pelmar";
constexpr size_t kUniqueLength = 6;  // the characters mkostemp puts in

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const struct passwd* user = ::getpwuid(::geteuid()); user != nullptr && user->pw_dir != nullptr) {
    return user->pw_dir;
  }
  return {};
}

std::string StateHome() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return state;
  return HomeFolder() + "/.local/state";
}

// The room a write in place leaves free on the private folder's disk beside
// the copy of the old content: 16 MiB. The new content goes to the same
// folder, and with its journal it fits in that for any save short of the
// largest files; and the copy never fills the disk to its last block, which
// the user's other programs need as much.
constexpr unsigned long long kRoomLeftFree = 16ull << 20;

// The figures of the disk that holds the folder, or would hold it (its
// nearest folder that is there); false where none can be looked at.
bool DiskOf(const std::string& folder, struct statvfs& disk) {
  for (std::string path = folder;; path = FolderOf(path)) {
    if (::statvfs(path.c_str(), &disk) == 0) return true;
    if ((errno != ENOENT && errno != ENOTDIR) || path == "/" || path == ".") return false;
  }
}

// A count of bytes, its digits grouped by threes ("21,474,836,480").
std::string ByteCount(unsigned long long bytes) {
  return TrimLeading(FormatIntGrouped(static_cast<int64_t>(bytes), 20));
}

std::string ModeText(const struct stat& st) {
  char mode[8];
  std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 07777));
  return mode;
}

// The home folder with its links followed; empty when there is none.
std::string RealHome() {
  const std::string home = HomeFolder();
  char* real = home.empty() ? nullptr : ::realpath(home.c_str(), nullptr);
  if (real == nullptr) return {};
  const std::string found = real;
  std::free(real);
  return found;
}

// The user id of the account of that name; -1 when there is none.
uid_t UserNamed(const char* name) {
  std::vector<char> buffer(1 << 14);
  struct passwd entry {}, *found = nullptr;
  if (::getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return static_cast<uid_t>(-1);
  }
  return found->pw_uid;
}

// Whether every account whose own group it is, is the user's. A list of
// accounts that could not be read to its end confirms nothing.
bool OnlyTheUsersOwnGroup(gid_t gid, uid_t uid) {
  std::vector<char> buffer(1 << 14);
  struct passwd entry {}, *next = nullptr;
  bool alone = true;
  int status = 0;
  ::setpwent();
  while (alone && (status = ::getpwent_r(&entry, buffer.data(), buffer.size(), &next)) == 0 && next != nullptr) {
    alone = next->pw_gid != gid || next->pw_uid == uid;
  }
  ::endpwent();
  return alone && (status == 0 || status == ENOENT);
}

// Whether no user but this one can be in the group (a user-private group,
// which a umask of 002 gives write permission, or a group of no member):
// the group is known, every member it names is the user, and no other
// account has it as its own group.
bool GroupOfTheUserAlone(gid_t gid, uid_t uid) {
  std::vector<char> buffer(1 << 16);
  struct group entry {}, *found = nullptr;
  if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return false;
  for (char** name = found->gr_mem; *name != nullptr; ++name) {
    if (UserNamed(*name) != uid) return false;
  }
  return OnlyTheUsersOwnGroup(gid, uid);
}

// The group's name, else its number.
std::string GroupName(gid_t gid) {
  std::vector<char> buffer(1 << 16);
  struct group entry {}, *found = nullptr;
  if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) return found->gr_name;
  return std::to_string(gid);
}

// The user's name, else their number.
std::string UserName(uid_t uid) {
  std::vector<char> buffer(1 << 14);
  struct passwd entry {}, *found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) return found->pw_name;
  return std::to_string(uid);
}

// Why other users may change the folder (and what takes that from them);
// empty when none may: everyone, or its group where the group holds others.
// Under the sticky bit (as /tmp) no one moves another's entries. Only the
// folder's owner may change its mode: a folder of root's is for root to
// close, or the user takes a state folder elsewhere.
std::string WhyOthersMayChange(const std::string& path, const struct stat& st) {
  if ((st.st_mode & S_ISVTX) != 0) return {};
  const bool group = (st.st_mode & S_IWGRP) != 0 && !GroupOfTheUserAlone(st.st_gid, ::geteuid());
  const bool others = (st.st_mode & S_IWOTH) != 0;
  if (!group && !others) return {};
  const std::string why = Concat({"lies in ", path, ", which other users may change (mode ", ModeText(st),
                                  group ? ", group " + GroupName(st.st_gid) : std::string(), "); "});
  const std::string chmod = Concat({"chmod ", group && others ? "go-w " : group ? "g-w " : "o-w ", path});
  if (st.st_uid == ::geteuid()) return Concat({why, chmod, " closes it to them"});
  return Concat({why, "ask its owner, ", UserName(st.st_uid), ", to close it to them (", chmod,
                 "), or set XDG_STATE_HOME to a private folder of your own"});
}

// Why a folder above the private folder lets another user move it away or
// put another in its place; empty when none does. As ssh looks at the
// folders above a user's keys: from the folder's parent (its links
// followed) up to the home folder, or up to the root, each must be the
// user's own or root's, and no one but its owner (and a group no other
// user can be in) may write it unless it has the sticky bit.
std::string WhyParentsNotPrivate(const std::string& folder) {
  char* real = ::realpath(FolderOf(folder).c_str(), nullptr);
  if (real == nullptr) return Concat({"lies in a folder that cannot be looked at (", Cause(errno), ")"});
  std::string path = real;
  std::free(real);
  const std::string home = RealHome();
  for (;;) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Concat({"lies in ", path, ", which cannot be looked at (", Cause(errno), ")"});
    if (st.st_uid != 0 && st.st_uid != ::geteuid()) return Concat({"lies in ", path, ", which belongs to another user"});
    if (std::string why = WhyOthersMayChange(path, st); !why.empty()) return why;
    if (path == home || path == "/") return {};
    path = FolderOf(path);
  }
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
  if (::lstat(folder.c_str(), &st) != 0) {
    return errno == ENOENT ? "is missing" : Concat({"cannot be looked at (", Cause(errno), ")"});
  }
  if (S_ISLNK(st.st_mode)) return "is a link";
  if (!S_ISDIR(st.st_mode)) return "is not a folder";
  if (st.st_uid != ::geteuid()) return "belongs to another user";
  if ((st.st_mode & 077) != 0) {
    return Concat({"is open to other users (mode ", ModeText(st), "); chmod 700 ", folder, " closes it to them"});
  }
  return WhyParentsNotPrivate(folder);
}

// The first folder that cannot be made gives the cause (a state folder the
// user may not write: permission), not the folders below it.
bool MakePrivateFolder(const std::string& folder, std::string& why) {
  int failed = 0;
  const auto make = [&failed](const std::string& name) {
    if (::mkdir(name.c_str(), 0700) != 0 && errno != EEXIST && failed == 0) failed = errno;
  };
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    make(folder.substr(0, slash));
  }
  make(folder);
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    why = Concat({"cannot be made (", Cause(failed != 0 ? failed : errno), ")"});
    return false;
  }
  why = WhyNotPrivate(folder);
  return why.empty();
}

std::string FolderIdentity(const std::string& folder) {
  struct statx found {};
  if (::statx(AT_FDCWD, folder.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &found) != 0) return {};
  char text[96];
  const unsigned long long device = makedev(found.stx_dev_major, found.stx_dev_minor);
  if ((found.stx_mask & STATX_BTIME) != 0) {
    std::snprintf(text, sizeof text, "%llu %llu %lld.%09u", device, static_cast<unsigned long long>(found.stx_ino),
                  static_cast<long long>(found.stx_btime.tv_sec), static_cast<unsigned>(found.stx_btime.tv_nsec));
  } else {
    std::snprintf(text, sizeof text, "%llu %llu -", device, static_cast<unsigned long long>(found.stx_ino));
  }
  return text;
}

std::string InPrivateFolder() { return " in the private folder " + PrivateFolder(); }

std::string IdentityMark(uint64_t device, uint64_t inode) { return HexText(device) + HexText(inode); }

std::string IdentityMark(const struct stat& st) {
  return IdentityMark(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino));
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
  if (CopyOver(from, out, error, counted)) return name;
  if (error == 0) error = errno != 0 ? errno : EIO;
  ::close(out);
  out = -1;
  RemoveQuietly(name);
  return name;
}

std::string WhyNoRoomToKeep(const struct stat& st) {
  const std::string folder = PrivateFolder();
  struct statvfs disk {};
  if (!DiskOf(folder, disk)) return {};
  const unsigned long long free = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
  const unsigned long long stored = static_cast<unsigned long long>(st.st_blocks) * 512;
  if (stored + kRoomLeftFree <= free) return {};
  return Concat({"The file's old content cannot be kept while the file is written in place: the copy takes ",
                 ByteCount(stored), " bytes as stored, and ", ByteCount(kRoomLeftFree),
                 " more are left free, in the private folder ", folder, ", whose disk has ", ByteCount(free),
                 " bytes free"});
}

}  // namespace safewrite

std::string PrivateFolder() { return Concat({safewrite::StateHome(), "/", safewrite::kProgramFolder}); }

}  // namespace core
