#include "core/safewrite/Sweep.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "core/ReplacingOutput.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/Journal.h"
#include "core/safewrite/Locks.h"
#include "core/safewrite/OutputStream.h"
#include "core/safewrite/PathWalk.h"
#include "core/safewrite/PrivateFolder.h"

namespace core::safewrite {

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kSetAsideSeconds = std::time_t{kSetAsideDays} * 24 * 60 * 60;

// The set-aside copies of any target that are older than their time.
void SweepAgedSetAside() {
  const std::time_t limit = std::time(nullptr) - kSetAsideSeconds;
  std::error_code ec;
  fs::directory_iterator it(PrivateFolder(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    struct stat st {};
    if ((name.starts_with(kPresent) || name.starts_with(kUnsaved)) && OwnRegularFile(it->path().string(), st) &&
        st.st_mtime < limit) {
      RemoveIfUnheld(it->path().string());
    }
  }
}

// The copies of one kind of the target beyond the newest ones kept.
void SweepBeyondNewest(const std::string& mark, std::string_view prefix) {
  std::vector<std::pair<struct timespec, std::string>> copies;
  for (const std::string& name : InPlaceFilesOf(mark, {prefix})) {
    struct stat st {};
    if (OwnRegularFile(name, st)) copies.emplace_back(st.st_mtim, name);
  }
  std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
    if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec > b.first.tv_sec;
    if (a.first.tv_nsec != b.first.tv_nsec) return a.first.tv_nsec > b.first.tv_nsec;
    return a.second > b.second;
  });
  for (size_t i = kNewestSetAside; i < copies.size(); ++i) RemoveIfUnheld(copies[i].second);
}

// An earlier file of a target's name, known by a journal or a lock file
// that writes of it in place left.
struct Former {
  std::string mark;
  unsigned long long device = 0, inode = 0;
  std::string born;  // its birth time, where a journal knows it
};

// The file of that device and inode the lock file of this name was for; false
// for a name that is no lock file's.
bool FromLockName(const std::string& name, Former& former) {
  constexpr size_t kHex = 16;
  if (name.size() != kLock.size() + 2 * kHex || !name.starts_with(kLock)) return false;
  former.mark = name.substr(kLock.size());
  if (former.mark.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
  former.device = std::stoull(former.mark.substr(0, kHex), nullptr, 16);
  former.inode = std::stoull(former.mark.substr(kHex), nullptr, 16);
  return true;
}

// The files whose journals or lock files name the target, other than the
// one with this mark.
std::vector<Former> FormerFilesNamed(const std::string& full, const std::string& mark) {
  std::vector<Former> found;
  std::error_code ec;
  for (fs::directory_iterator it(PrivateFolder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string path = it->path().string(), name = it->path().filename().string();
    Journal journal;
    Former former;
    if (name.starts_with(kJournal) && ReadJournal(path, journal) && journal.target == full) {
      former = {IdentityMark(journal.device, journal.inode), journal.device, journal.inode, journal.born};
    } else if (!FromLockName(name, former) || LockedName(path) != full) {
      continue;
    }
    if (former.mark != mark) found.push_back(former);
  }
  return found;
}

// Whether the folder's entry of that name is the file: its device and inode,
// and its birth time where the journal knows it (another file may have
// taken the inode since).
bool IsTheFile(int folder, const char* name, const Former& former) {
  struct stat file {};
  if (::fstatat(folder, name, &file, AT_SYMLINK_NOFOLLOW) != 0 || file.st_dev != former.device ||
      file.st_ino != former.inode) {
    return false;
  }
  const int fd = former.born.empty() ? -1 : ::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  const bool same = fd < 0 ? true : BirthTime(fd) == former.born;
  if (fd >= 0) ::close(fd);
  return same;
}

// Whether a name in the target's folder still leads to the file; true also
// where that cannot be told (a folder that cannot be read, or on another
// device).
bool StillInFolder(const Place& target, const Former& former) {
  struct stat st {};
  if (::fstat(target.folder, &st) != 0 || st.st_dev != former.device) return true;
  DIR* entries = ::fdopendir(OpenFolderForReading(target));
  if (entries == nullptr) return true;
  bool found = false;
  while (const dirent* entry = found ? nullptr : ::readdir(entries)) {
    found = IsTheFile(::dirfd(entries), entry->d_name, former);
  }
  ::closedir(entries);
  return found;
}

// What writes of the earlier file left: its kept copies, new contents and
// journals that no one holds, and its lock file.
void RemoveFormerFiles(const Former& former) {
  IdentityLock lock;
  int error = 0;
  if (!LockIdentity(former.mark, lock, error)) return;
  for (const std::string& name : InPlaceFilesOf(former.mark, {kKept, kScratch})) RemoveIfUnheld(name);
  for (const std::string& journal : InPlaceFilesOf(former.mark, {kJournal})) {
    struct stat kept {};
    if (::lstat(Sibling(journal, kJournal, kKept).c_str(), &kept) != 0 && errno == ENOENT) ::unlink(journal.c_str());
  }
  UnlockIdentity(lock);
}

void SweepFormerFiles(const Place& target, const std::string& mark) {
  for (const Former& former : FormerFilesNamed(FullName(target.name), mark)) {
    if (!StillInFolder(target, former)) RemoveFormerFiles(former);
  }
}

}  // namespace

void SweepSetAside(const std::string& mark) {
  SweepBeyondNewest(mark, kPresent);
  SweepBeyondNewest(mark, kUnsaved);
  SweepAgedSetAside();
}

void RemoveLeftInPlaceFiles(const OutputStream& stream, const Place& target) {
  if (stream.mark.empty() || !WhyNotPrivate(PrivateFolder()).empty()) return;
  IdentityLock taken;
  int error = 0;
  if (stream.identityLock.fd < 0 && !LockIdentity(stream.mark, taken, error)) return;
  for (const std::string& name : InPlaceFilesOf(stream.mark, {kKept, kScratch})) RemoveIfUnheld(name);
  for (const std::string& journal : InPlaceFilesOf(stream.mark, {kJournal})) {
    struct stat kept {};
    if (::lstat(Sibling(journal, kJournal, kKept).c_str(), &kept) != 0 && errno == ENOENT) {
      ::unlink(journal.c_str());
    }
  }
  SweepSetAside(stream.mark);
  UnlockIdentity(taken);
  SweepFormerFiles(target, stream.mark);
}

}  // namespace core::safewrite
