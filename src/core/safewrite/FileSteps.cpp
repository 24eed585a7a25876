#include "core/safewrite/FileSteps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <system_error>
#include <vector>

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
  if (writeLimit.stop) {
    writeLimit = WriteLimit{};
    std::raise(SIGSTOP);
    return WriteAll(fd, data + allowed, n - allowed, error);
  }
  Checkpoint();
  error = writeLimit.error;
  if (--writeLimit.failures <= 0) writeLimit = WriteLimit{};
  return false;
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
  char buffer[1 << 16];
  off_t size = 0;
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      return false;
    }
    if (n == 0) break;
    if (!WriteAll(to, buffer, static_cast<size_t>(n), error, counted)) return false;
    size += n;
  }
  if (::ftruncate(to, size) == 0) return true;
  error = errno;
  return false;
}

bool CopyInto(int from, int target, const std::string& name, int& error) {
  if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(target, 0, SEEK_SET) != 0) {
    error = errno;
    return false;
  }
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
