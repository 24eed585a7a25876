#include "core/safewrite/Locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "core/Hooks.h"
#include "core/ReplacingOutput.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/PrivateFolder.h"

namespace core::safewrite {

namespace {

// The hourglass cursor from the first wait on, and the cursor back at the end.
class Hourglass {
 public:
  Hourglass() = default;
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
  ~Hourglass() {
    if (shown_) hooks().ShowHourglass(false);
  }
  void Show() {
    if (!std::exchange(shown_, true)) hooks().ShowHourglass(true);
  }

 private:
  bool shown_ = false;
};

}  // namespace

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

}  // namespace core::safewrite

namespace core::safewrite {

bool LockTarget(int fd, int& error) {
  struct flock whole {};
  whole.l_type = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
  whole.l_whence = SEEK_SET;  // from the start to whatever end the file takes
  if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return true;
  error = errno == EACCES || errno == EAGAIN ? EWOULDBLOCK : errno;
  return error == ENOLCK;
}

bool LockForWriting(const std::string& mark, int target, IdentityLock& lock, int& error) {
  const auto deadline = std::chrono::steady_clock::now() + kOtherWriterWait;
  Hourglass hourglass;
  for (;;) {
    if (LockIdentity(mark, lock, error)) {
      if (LockTarget(target, error)) return true;
      UnlockIdentity(lock);
    }
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return false;
    hourglass.Show();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace core::safewrite
