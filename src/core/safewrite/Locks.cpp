#include "core/safewrite/Locks.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include "core/Hooks.h"
#include "core/ReplacingOutput.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/PrivateFolder.h"

namespace core::safewrite {

const char* HolderText(Holder holder) {
  switch (holder) {
    case Holder::kWriter: return kBeingWritten;
    case Holder::kReader: return kBeingRead;
    case Holder::kLease: return kHeldOpen;
    case Holder::kNoPipeWriter: return kNoPipeWriter;
    case Holder::kPipeNotClosed: return kPipeNotClosed;
    case Holder::kPipeTooLong: return kPipeTooLong;
    default: return kLockedByAnother;
  }
}

HolderWait::HolderWait() : deadline_(std::chrono::steady_clock::now() + kOtherWriterWait) {}

HolderWait::~HolderWait() {
  if (shown_) hooks().ShowHourglass(false);
}

bool HolderWait::Until(int& error, const std::function<bool()>& attempt) {
  for (;;) {
    if (attempt()) return true;
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline_) return false;
    if (!std::exchange(shown_, true)) hooks().ShowHourglass(true);
    hooks().PaintWhileWaiting();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool HolderWait::PauseFor(int fd) {
  const auto left = deadline_ - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return false;
  if (!std::exchange(shown_, true)) hooks().ShowHourglass(true);
  hooks().PaintWhileWaiting();
  pollfd ready{fd, POLLIN, 0};
  const auto pause = std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(50));
  ::poll(&ready, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(pause).count()));
  return true;
}

// O_NONBLOCK: an open that would break a lease fails at once (EWOULDBLOCK)
// rather than wait for the holder, and a pipe never holds it.
int OpenPastLeases(const std::string& name, int flags, HolderWait& wait, int& error) {
  return OpenPastLeases(AT_FDCWD, name, flags, wait, error);
}

int OpenPastLeases(int folder, const std::string& name, int flags, HolderWait& wait, int& error) {
  int fd = -1;
  wait.Until(error, [&] {
    fd = ::openat(folder, name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    error = fd < 0 ? errno : 0;
    return fd >= 0;
  });
  return fd;
}

bool LockIdentity(const std::string& mark, IdentityLock& lock, int& error) {
  lock.name = PrivateFolder() + "/" + std::string(kLock) + mark;
  for (;;) {
    lock.fd = ::open(lock.name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (lock.fd < 0) {
      error = errno;
      return false;
    }
    struct stat opened {}, named {};
    if (::fstat(lock.fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
      ::close(lock.fd);
      lock.fd = -1;
      error = EACCES;
      return false;
    }
    if (::flock(lock.fd, LOCK_EX | LOCK_NB) == 0) {
      // The holder before removed the file as it let go: the lock is the new file's.
      if (::lstat(lock.name.c_str(), &named) == 0 && SameFile(named, opened)) return true;
      ::close(lock.fd);
      continue;
    }
    error = errno;
    ::close(lock.fd);
    lock.fd = -1;
    return false;
  }
}

void UnlockIdentity(IdentityLock& lock) {
  if (lock.fd < 0) return;
  ::unlink(lock.name.c_str());
  ::close(lock.fd);
  lock.fd = -1;
}

void NoteLockedName(const IdentityLock& lock, const std::string& target) {
  int error = 0;
  if (lock.fd >= 0 && ::ftruncate(lock.fd, 0) == 0) WriteText(lock.fd, FullName(target), error);
}

std::string LockedName(const std::string& lockFile) {
  struct stat named {}, opened {};
  if (!OwnRegularFile(lockFile, named)) return {};
  const int fd = ::open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  std::string name(4096, '\0');
  const bool same = ::fstat(fd, &opened) == 0 && SameFile(opened, named);
  const ssize_t length = same ? ReadAt(fd, name.data(), name.size(), 0) : -1;
  ::close(fd);
  name.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return name;
}

}  // namespace core::safewrite

namespace core::safewrite {

namespace {

// Whether the flock() lock another holds on the file is shared (readers):
// a shared lock of our own is then granted, and let go at once.
bool HeldShared(int fd) {
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) return false;
  ::flock(fd, LOCK_UN);
  return true;
}

// From the lock on, and so while the copy goes over the target, byte-range
// readers that lock what they read wait for the whole new content, and
// another writer learns that a writer holds the file; a reader's lock
// already held leaves the write without it.
void KeepLockingReadersOut(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;  // from the start to whatever end the file takes
  ::fcntl(fd, F_OFD_SETLK, &whole);
}

// Whether another holds a byte-range write lock on the file, which only a
// process that writes it can hold (a writer in place holds one besides the
// writers' lock; an earlier release of these programs took one in its place).
bool WriteLockedByAnother(int fd) {
  struct flock probe {};
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type == F_WRLCK;
}

// What holds the flock() lock that kept this open out: a writer where it
// also holds a byte-range write lock, else readers where the lock is shared
// (asked for an exclusive lock), else someone who may merely read.
Holder FlockHolder(int fd, bool reading) {
  if (WriteLockedByAnother(fd)) return Holder::kWriter;
  return !reading && HeldShared(fd) ? Holder::kReader : Holder::kLocker;
}

}  // namespace

bool LockTarget(int fd, int& error, Holder* holder) {
  const bool reading = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY;
  Holder found = Holder::kNone;
  if (::flock(fd, (reading ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0) {
    if (!WriteLockedByAnother(fd)) return true;
    ::flock(fd, LOCK_UN);
    error = EWOULDBLOCK;
    found = Holder::kWriter;
  } else {
    error = errno;
    if (error == EWOULDBLOCK) found = FlockHolder(fd, reading);
  }
  if (holder != nullptr) *holder = found;
  return error == ENOLCK;
}

bool LockForWriting(const std::string& mark, int target, HolderWait& wait, IdentityLock& lock, int& error,
                    Holder& holder) {
  const bool locked = wait.Until(error, [&] {
    // Only a writer in place, or a put-back, holds the lock of the identity.
    holder = Holder::kWriter;
    if (!LockIdentity(mark, lock, error)) return false;
    if (LockTarget(target, error, &holder)) return true;
    UnlockIdentity(lock);
    return false;
  });
  if (locked) KeepLockingReadersOut(target);
  return locked;
}

}  // namespace core::safewrite
