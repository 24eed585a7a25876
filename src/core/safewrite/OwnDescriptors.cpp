#include "core/safewrite/OwnDescriptors.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <utility>

#include "core/ReplacingOutput.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/Locks.h"
#include "core/safewrite/OutputStream.h"
#include "core/safewrite/PathWalk.h"

namespace core::safewrite {

namespace {

// A descriptor opened here, closed when it goes.
struct Opened {
  int fd;
  explicit Opened(int opened) : fd(opened) {}
  ~Opened() {
    if (fd >= 0) ::close(fd);
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
};

bool InProcessTables(int folder) {
  struct statfs kind {};
  return ::fstatfs(folder, &kind) == 0 && kind.f_type == PROC_SUPER_MAGIC;
}

// The folder above the open one (O_PATH); -1 where there is none.
int Above(int folder) { return folder < 0 ? -1 : ::openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC); }

// Whether the open folder is what `name` in the open folder `in` leads to.
bool Is(int folder, int in, const char* name) {
  struct stat a {}, b {};
  return in >= 0 && ::fstat(folder, &a) == 0 && ::fstatat(in, name, &b, 0) == 0 && SameFile(a, b);
}

// Whether the open folder (in /proc) is a descriptor folder: the "fd" folder
// of the folder above it, which is a process's (/proc/<pid>) or a thread's
// (/proc/<pid>/task/<tid>). `own`: the process is this one, which the
// "self" of that same /proc leads to (the thread's own, or another of its
// threads, which share its descriptors).
bool DescriptorFolder(int folder, bool& own) {
  const Opened process(Above(folder));
  if (process.fd < 0 || !Is(folder, process.fd, "fd")) return false;
  const Opened tables(Above(process.fd));  // /proc, or the folder of a process's threads
  const Opened threadsOf(Above(tables.fd));
  const Opened top(Above(threadsOf.fd));
  own = Is(process.fd, tables.fd, "self") || (Is(threadsOf.fd, top.fd, "self") && Is(tables.fd, threadsOf.fd, "task"));
  return true;
}

// The number an entry of a descriptor folder names: its decimal digits, as
// the system writes them (no sign, no leading zero); -1 for any other name.
int NumberOf(const std::string& part) {
  int number = -1;
  const char* end = part.data() + part.size();
  const auto [stop, failed] = std::from_chars(part.data(), end, number);
  const bool plain = failed == std::errc() && stop == end && part.front() != '+' && (part.size() == 1 || part[0] != '0');
  return plain && number >= 0 ? number : -1;
}

// The program's own descriptor that the entry `part` of its descriptor
// folder leads to: a duplicate, kept only where it is the very file the
// entry leads to (a descriptor closed and another opened under its number
// meanwhile is not); -1 with `refused` where there is none.
int OwnDescriptorAt(int folder, const std::string& part, std::string& refused) {
  const int number = NumberOf(part);
  struct stat mine {}, there {};
  const bool found = ::fstatat(folder, part.c_str(), &there, 0) == 0;
  const int lookError = found ? 0 : errno;
  const int copy = number < 0 ? -1 : ::fcntl(number, F_DUPFD_CLOEXEC, 0);
  if (copy >= 0 && found && ::fstat(copy, &mine) == 0 && SameFile(mine, there)) return copy;
  if (copy >= 0) ::close(copy);
  refused = copy < 0 || lookError == ENOENT ? kOwnDescriptorNotOpen : kOwnDescriptorNoFile;
  return -1;
}

// The regular file of the descriptor, opened anew for the writers' lock,
// which is then taken shared: a writer in place of the same file (another
// process, or this one by the file's name) takes it exclusive, so neither
// copies over or writes into the file while the other does. The lock
// belongs to this open alone, and goes with it (at the close, or with the
// process if it is killed), whoever else shares the descriptor. -1 where no
// lock is taken: the file cannot be opened for it (error 0), or a holder
// did not let go within the wait (error -1, `where` names it).
int LockedThrough(int descriptor, int& error, std::string& where) {
  HolderWait wait;
  int lock = OpenPastLeases(DescriptorName(descriptor), O_RDONLY, wait, error);
  if (lock < 0) {
    error = 0;
    return -1;
  }
  Holder holder = Holder::kNone;
  if (wait.Until(error, [&] { return LockTarget(lock, error, &holder); })) return lock;
  ::close(lock);
  if (error == EWOULDBLOCK) {
    error = -1;
    where = HolderText(holder);
  }
  return -1;
}

}  // namespace

bool AtDescriptorEntry(int folder, const std::string& part, bool last, int& descriptor, std::string& refused) {
  bool own = false;
  if (part == "." || part == ".." || !InProcessTables(folder) || !DescriptorFolder(folder, own)) return false;
  if (!own) refused = kAnotherProcesssDescriptor;
  else if (!last) refused = kOwnDescriptorNoFile;  // no folder is walked into through a descriptor
  else descriptor = OwnDescriptorAt(folder, part, refused);
  return true;
}

Decision DecideThroughDescriptor(const Place& place) {
  Decision decision;
  struct stat st {};
  const int flags = ::fcntl(place.descriptor, F_GETFL);
  const bool writes = flags >= 0 && (flags & O_PATH) == 0 && (flags & O_ACCMODE) != O_RDONLY;
  if (writes && ::fstat(place.descriptor, &st) == 0 && (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
    decision.way = WriteWay::kDescriptor;
  } else {
    decision.error = -1;
    decision.where = kOwnDescriptorNoFile;
  }
  return decision;
}

// Nothing is made, renamed or cut: a kill leaves the file (or the pipe's
// reader) with what was written through the descriptor so far, after the
// run's lines before it; the lock goes with the killed process's own open.
bool OpenThroughDescriptor(ReplacingOutput& output, int& error, std::string& where) {
  const int descriptor = output.place->descriptor;
  struct stat st {};
  error = 0;
  if (::fstat(descriptor, &st) != 0) {
    error = errno;
    return false;
  }
  const int lock = S_ISREG(st.st_mode) ? LockedThrough(descriptor, error, where) : -1;
  if (lock < 0 && error != 0) return false;
  const int fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  output.file = fd < 0 ? nullptr : StreamAfterStandardStreams(fd, output.stream, error);
  if (fd < 0) error = errno;
  if (output.file != nullptr) {
    output.stream->lock = lock;
  } else if (lock >= 0) {
    ::close(lock);
  }
  return output.file != nullptr;
}

}  // namespace core::safewrite

namespace core {

bool WritesThroughDescriptor(const std::string& path) { return DecideWrite(path).way == WriteWay::kDescriptor; }

}  // namespace core
