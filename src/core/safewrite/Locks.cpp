#include "core/safewrite/Locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "core/ReplacingOutput.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/PrivateFolder.h"

namespace core::safewrite {

bool LockIdentity(const std::string& mark, std::chrono::milliseconds wait, IdentityLock& lock, int& error) {
  lock.name = PrivateFolder() + "/" + std::string(kLock) + mark;
  const auto deadline = std::chrono::steady_clock::now() + wait;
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
    const int cause = errno;
    ::close(lock.fd);
    lock.fd = -1;
    if (cause != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      error = cause;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void UnlockIdentity(IdentityLock& lock) {
  if (lock.fd < 0) return;
  ::unlink(lock.name.c_str());
  ::close(lock.fd);
  lock.fd = -1;
}

}  // namespace core::safewrite
