#include "core/safewrite/FileSteps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

#include "core/Hooks.h"
#include "core/ReplacingOutput.h"
#include "core/safewrite/WriteWay.h"

namespace core {
namespace safewrite {

namespace {

struct WriteLimit {
  long long left = -1;
  int error = 0;
  long long failures = 0;  // writes still to fail once the limit is reached
  bool stop = false;       // the process stops at the limit, and goes on when continued
} writeLimit;

// Where the tests record the steps that make writes last.
std::vector<std::string>* recordedSteps = nullptr;

void Note(const std::string& step) {
  if (recordedSteps != nullptr) recordedSteps->push_back(step);
}

// How many of n bytes a test's limit lets through.
size_t Allowed(size_t n) {
  if (writeLimit.left < 0) return n;
  const size_t allowed = std::min<unsigned long long>(n, static_cast<unsigned long long>(writeLimit.left));
  writeLimit.left -= static_cast<long long>(allowed);
  return allowed;
}

// What follows a write that a test's limit cut short: the process stops and,
// once continued, true (the rest is written without a limit); or it ends
// here; or false with the test's error.
bool PastTheLimit(int& error) {
  if (writeLimit.stop) {
    writeLimit = WriteLimit{};
    std::raise(SIGSTOP);
    return true;
  }
  Checkpoint();
  error = writeLimit.error;
  if (--writeLimit.failures <= 0) writeLimit = WriteLimit{};
  return false;
}

// The errors of a copy by the file system that a copy by hand may not meet
// (files on two file systems, or one that cannot copy so).
bool CopyByHandInstead(int error) {
  return error == EXDEV || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS || error == EBADF;
}

// Copies up to n bytes at the offset from one file to the other by hand;
// the bytes copied (0 at the end of `from`), or -1 with errno.
ssize_t CopyByHand(int from, int to, off_t at, size_t n) {
  char buffer[1 << 16];
  const ssize_t got = ReadAt(from, buffer, std::min(n, sizeof buffer), at);
  for (ssize_t done = 0; done < got;) {
    const ssize_t put = ::pwrite(to, buffer + done, static_cast<size_t>(got - done), at + done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return -1;
    }
    done += put;
  }
  return got;
}

// Copies the n bytes at the offset from one file to the same offset of the
// other: by the file system while it can, else by hand (`byFileSystem`
// turns false for the rest of the copy). `copied` falls short of n only at
// the end of `from`.
bool CopyBytes(int from, int to, off_t at, size_t n, bool& byFileSystem, size_t& copied, int& error) {
  for (copied = 0; copied < n;) {
    loff_t in = at + static_cast<off_t>(copied), out = in;
    const ssize_t got = byFileSystem ? ::copy_file_range(from, &in, to, &out, n - copied, 0)
                                     : CopyByHand(from, to, in, n - copied);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && byFileSystem && CopyByHandInstead(errno)) {
      byFileSystem = false;
      continue;
    }
    if (got < 0) {
      error = errno;
      return false;
    }
    if (got == 0) break;
    copied += static_cast<size_t>(got);
  }
  return true;
}

// Copies the stretch [start, end) of `from` to the same offsets of `to`, in
// steps of the pace, under the test's write limit where `counted`. `end`
// comes back earlier where `from` ends before it.
bool CopyStretch(int from, int to, off_t start, off_t& end, bool& byFileSystem, Pace& pace, int& error, bool counted) {
  for (off_t at = start; at < end;) {
    const size_t step = static_cast<size_t>(std::min<off_t>(end - at, static_cast<off_t>(Pace::kPaceBytes)));
    const size_t allowed = counted ? Allowed(step) : step;
    size_t copied = 0;
    if (!CopyBytes(from, to, at, allowed, byFileSystem, copied, error)) return false;
    at += static_cast<off_t>(copied);
    if (copied < allowed) end = at;
    pace.Done(copied);
    if (copied == allowed && allowed < step && !PastTheLimit(error)) return false;
  }
  return true;
}

// Writes zeros over [start, end) of the open file, under the test's limit.
bool WriteZeros(int fd, off_t start, off_t end, int& error, bool counted) {
  static const char kZeros[1 << 16] = {};
  if (::lseek(fd, start, SEEK_SET) != start) {
    error = errno;
    return false;
  }
  for (off_t at = start; at < end; at += static_cast<off_t>(sizeof kZeros)) {
    if (!WriteAll(fd, kZeros, static_cast<size_t>(std::min<off_t>(end - at, sizeof kZeros)), error, counted)) return false;
  }
  return true;
}

// What the open file stores in [start, end), up to its present size, goes:
// its blocks freed (a hole, which reads as zeros), or, where the file
// system cannot free them, overwritten with zeros.
bool ClearStored(int fd, off_t start, off_t end, int& error, bool counted) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = errno;
    return false;
  }
  off_t from = 0, to = 0;
  for (off_t at = start; NextData(fd, at, std::min(end, st.st_size), from, to); at = to) {
    if (::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, from, to - from) == 0) continue;
    if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
      error = errno;
      return false;
    }
    if (!WriteZeros(fd, from, to, error, counted)) return false;
  }
  return true;
}

// A rename that never replaces: where the file system cannot rename so
// (EINVAL), a second link under the new name, which never replaces either,
// and the old name removed.
int RenameIfFree(int folder, const char* from, const char* to) {
  if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno;
  if (::linkat(folder, from, folder, to, 0) != 0) return errno;
  ::unlinkat(folder, from, 0);
  return 0;
}

// The last part of a name: the name in its folder.
std::string LastPart(const std::string& name) { return name.substr(name.rfind('/') + 1); }

// Opens the file found (open as `found`, a descriptor of its place only;
// `st` its identity) so that it can take the lock its writer holds: for
// reading, else for writing; a file of the user's own that its mode keeps
// from both (a new file given the mode of a file the user could write only
// through its group, or of none) is lent the owner's read bit for the open,
// where giving it back restores the mode (MayLendOwnersRead). -1 when it
// cannot be opened.
int OpenToLock(int found, const struct stat& st) {
  const std::string name = DescriptorName(found);
  for (const int access : {O_RDONLY, O_WRONLY}) {
    const int fd = ::open(name.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) return fd;
  }
  if (!MayLendOwnersRead(st) || ::chmod(name.c_str(), (st.st_mode & 07777) | S_IRUSR) != 0) return -1;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) ::chmod(name.c_str(), st.st_mode & 07777);
  return fd;
}

// The file gets back the mode it had, where the read bit was lent and
// nothing changed its mode since.
void GiveBackMode(int fd, const struct stat& before) {
  struct stat now {};
  if (::fstat(fd, &now) == 0 && (now.st_mode & 07777) == ((before.st_mode & 07777) | S_IRUSR) &&
      (before.st_mode & S_IRUSR) == 0) {
    ::fchmod(fd, before.st_mode & 07777);
  }
}

}  // namespace

std::string Cause(int error) { return std::generic_category().message(error); }

void Checkpoint() {
  if (writeLimit.left == 0 && writeLimit.error == 0 && !writeLimit.stop) std::raise(SIGKILL);
}

bool WriteAll(int fd, const char* data, size_t n, int& error, bool counted) {
  const size_t allowed = counted ? Allowed(n) : n;
  for (size_t done = 0; done < allowed;) {
    const ssize_t written = ::write(fd, data + done, allowed - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = written < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<size_t>(written);
  }
  if (allowed == n) return true;
  return PastTheLimit(error) && WriteAll(fd, data + allowed, n - allowed, error);
}

bool WriteText(int fd, const std::string& text, int& error) { return WriteAll(fd, text.data(), text.size(), error, false); }

ssize_t ReadAt(int fd, char* data, size_t n, off_t offset) {
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd, data + done, n - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

int OpenDescriptor(int folder, const std::string& name, int flags, int& error) {
  const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | flags, 0666);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
    ::close(fd);
    error = 0;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool CopyOver(int from, int to, int& error, bool counted) {
  struct stat st {};
  if (::fstat(from, &st) != 0) {
    error = errno;
    return false;
  }
  Pace pace;
  bool byFileSystem = true;
  off_t size = st.st_size, start = 0, end = 0;
  for (off_t at = 0; at < size; at = end) {
    if (!NextData(from, at, size, start, end)) start = end = size;
    if (!ClearStored(to, at, start, error, counted)) return false;
    const off_t stretchEnd = end;
    if (start < end && !CopyStretch(from, to, start, end, byFileSystem, pace, error, counted)) return false;
    if (end < stretchEnd) size = end;  // `from` ended there
    pace.Done(Pace::kStretchBytes);
  }
  if (::ftruncate(to, size) == 0) return true;
  error = errno;
  return false;
}

bool NextData(int fd, off_t at, off_t size, off_t& start, off_t& end) {
  start = DataFrom(fd, at, size);
  if (start >= size) return false;
  end = ::lseek(fd, start, SEEK_HOLE);
  if (end < 0 || end > size) end = size;
  return true;
}

off_t DataFrom(int fd, off_t at, off_t size) {
  if (at >= size) return size;
  const off_t data = ::lseek(fd, at, SEEK_DATA);
  if (data >= 0) return std::min(data, size);
  return errno == ENXIO ? size : at;
}

Pace::~Pace() {
  if (shown_) hooks().ShowHourglass(false);
}

void Pace::Done(unsigned long long bytes) {
  since_ += bytes;
  if (since_ < kPaceBytes) return;
  since_ = 0;
  if (!std::exchange(shown_, true)) hooks().ShowHourglass(true);
  hooks().PaintWhileWaiting();
}

bool CopyInto(int from, int target, const std::string& name, int& error) {
  return CopyOver(from, target, error) && SyncFile(target, name, error);
}

bool SyncFile(int fd, const std::string& name, int& error) {
  Note("sync " + name);
  if (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP) return true;
  error = errno;
  return false;
}

bool SyncFolder(const std::string& folder, int& error) {
  return SyncFolder(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), folder, error);
}

bool SyncFolder(int fd, const std::string& name, int& error) {
  Note("sync folder " + name);
  if (fd < 0) return true;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  if (!synced) error = errno;
  ::close(fd);
  return synced;
}

bool RenameFile(int folder, const std::string& from, const std::string& to, int& error, bool onlyIfFree) {
  Note("rename " + from + " " + to);
  const std::string source = LastPart(from), name = LastPart(to);
  const int failed = onlyIfFree ? RenameIfFree(folder, source.c_str(), name.c_str())
                   : ::renameat(folder, source.c_str(), folder, name.c_str()) == 0 ? 0 : errno;
  if (failed == 0) return true;
  error = failed;
  return false;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string DescriptorName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

void RemoveQuietly(std::string& name) { RemoveQuietly(AT_FDCWD, name); }

void RemoveQuietly(int folder, std::string& name) {
  if (name.empty()) return;
  ::unlinkat(folder, (folder == AT_FDCWD ? name : LastPart(name)).c_str(), 0);
  name.clear();
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool OwnRegularFile(const std::string& path, struct stat& st) {
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

void RemoveIfUnheld(const std::string& path) { RemoveIfUnheld(AT_FDCWD, path); }

void RemoveIfUnheld(int folder, const std::string& name) {
  const int found = ::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (found < 0) return;
  struct stat before {}, held {}, named {};
  const int fd = ::fstat(found, &before) == 0 && S_ISREG(before.st_mode) && before.st_uid == ::geteuid()
                     ? OpenToLock(found, before)
                     : -1;
  ::close(found);
  if (fd < 0) return;
  // Removed only while the name still leads to the file locked.
  if (::fstat(fd, &held) == 0 && SameFile(held, before) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, held)) {
    ::unlinkat(folder, name.c_str(), 0);
  }
  // Also where the name went: another name may lead to the file.
  GiveBackMode(fd, before);
  ::close(fd);
}

}  // namespace safewrite

void LimitWritesForTests(long long bytes, int error, long long failures) {
  safewrite::writeLimit = safewrite::WriteLimit{bytes, error, failures};
}

void StopWritesForTests(long long bytes) { safewrite::writeLimit = safewrite::WriteLimit{bytes, 0, 0, true}; }

void RecordFileStepsForTests(std::vector<std::string>* steps) { safewrite::recordedSteps = steps; }

}  // namespace core
