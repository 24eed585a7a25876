// The programs' opens of a user's file for reading, beside the writers: one
// wait for a lease holder and for the writers' lock taken shared, and the
// whole read of the files the programs write; a named pipe read as it comes.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/ReplacingOutput.h"
#include "core/Utilities.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/Locks.h"

namespace core {

using namespace safewrite;

namespace {

// Whether the file lies in the user's private folder: a file of the
// programs' own (the kept copy that an export copies sheets from while it
// writes a workbook in place), which no other user may reach and which its
// own writer holds locked while it is read.
bool InOwnPrivateFolder(const std::string& path) {
  struct stat folder {}, holding {};
  return ::stat(PrivateFolder().c_str(), &folder) == 0 && ::stat(FolderOf(path).c_str(), &holding) == 0 &&
         SameFile(folder, holding);
}

// A named pipe, which no file server leases and no writer of ours writes,
// is read as it comes: its open waits for a writer (one that has none yet
// is not empty), and the read goes on until the last writer closes it. A
// look at its first bytes reads it whole and keeps what came, which the
// read of its content that follows takes (the pipe holds it no more).
struct PipeContent {
  dev_t device = 0;
  ino_t inode = 0;
  std::string bytes;
};
std::optional<PipeContent> lookedAtPipe;

// A descriptor that reads the bytes from their start (a file in memory);
// -1 with the error.
int DescriptorReading(const std::string& bytes, int& error) {
  error = 0;
  const int fd = ::memfd_create("pipe", MFD_CLOEXEC);
  if (fd < 0 || !WriteAll(fd, bytes.data(), bytes.size(), error, false) || ::lseek(fd, 0, SEEK_SET) != 0) {
    if (fd < 0 || error == 0) error = errno;
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

// What the pipe gives (or gave, to a look at its first bytes), as a
// descriptor that reads it; -1 with the error.
int OpenPipe(const std::string& path, const struct stat& pipe, OpenFor use, int& error) {
  std::string bytes;
  if (lookedAtPipe && lookedAtPipe->device == pipe.st_dev && lookedAtPipe->inode == pipe.st_ino) {
    bytes = lookedAtPipe->bytes;
    if (use == OpenFor::kReading) lookedAtPipe.reset();
  } else {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);  // waits for a writer
    const bool read = fd >= 0 && ReadToEnd(fd, bytes, error);
    if (fd < 0) error = errno;
    if (fd >= 0) ::close(fd);
    if (!read) return -1;
    if (use == OpenFor::kFirstBytes) lookedAtPipe = PipeContent{pipe.st_dev, pipe.st_ino, bytes};
  }
  return DescriptorReading(bytes, error);
}

// Opens the file for reading within the one wait: past a lease holder, and
// (for the content) under the writers' lock taken shared; a named pipe as it
// comes. `held`: the lock
// was still held past the wait by `holder`, and the file is open without
// it. Where the lock came only after a pause, what a writer killed meanwhile
// was writing is put back first, and the file opened again. -1 with the
// error (EWOULDBLOCK: a lease still held) when it could not be opened.
int OpenBesideWriters(const std::string& path, OpenFor use, HolderWait& wait, int& error, Holder& holder,
                      bool& held) {
  for (bool putBack = false;;) {
    holder = Holder::kLease;
    held = false;
    const int fd = OpenPastLeases(path, O_RDONLY, wait, error);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) {
      ::close(fd);
      return OpenPipe(path, st, use, error);
    }
    if (fd < 0 || use == OpenFor::kFirstBytes || InOwnPrivateFolder(path)) return fd;
    // A file system that keeps no locks, or refuses them, keeps none for the writers either.
    held = !wait.Until(error, [&] { return LockTarget(fd, error, &holder); }) && error == EWOULDBLOCK;
    error = 0;
    if (held || putBack || !wait.Waited()) return fd;
    // The lock is let go, so that a put-back may take it.
    ::close(fd);
    RecoverInterruptedWrite(path);
    putBack = true;
  }
}

// The error and the message of an open or a read that failed: -1 and what
// held the file, or the system's error and cause.
void TellFailure(bool byHolder, Holder holder, int& error, std::string& failure) {
  failure = byHolder ? HolderText(holder) : Cause(error);
  if (byHolder) error = -1;
}

enum class Outcome { kFailed, kWhole, kHeld };

// Opens the file and reads it within one wait. kHeld: read without the
// writers' lock, which `holder` still held; kFailed: not opened (EWOULDBLOCK:
// a lease held) or not read.
Outcome ReadOnce(const std::string& path, FileRead& read, Holder& holder) {
  HolderWait wait;
  bool held = false;
  const int fd = OpenBesideWriters(path, OpenFor::kReading, wait, read.error, holder, held);
  if (fd < 0) return Outcome::kFailed;
  read.opened = true;
  read.bytes.clear();
  const bool whole = ReadToEnd(fd, read.bytes, read.error);
  ::close(fd);
  return !whole ? Outcome::kFailed : held ? Outcome::kHeld : Outcome::kWhole;
}

}  // namespace

int OpenUserFile(const std::string& path, int& error, std::string& failure, OpenFor use) {
  HolderWait wait;
  Holder holder = Holder::kLease;
  bool held = false;
  error = 0;
  failure.clear();
  int fd = OpenBesideWriters(path, use, wait, error, holder, held);
  if (held) {
    ::close(fd);
    fd = -1;
  }
  // A folder opens for reading too, and fails only once it is read: it is
  // refused here, with the system's word for it.
  struct stat info {};
  if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    fd = -1;
    error = EISDIR;
  }
  if (fd < 0) TellFailure(held || error == EWOULDBLOCK, holder, error, failure);
  return fd;
}

bool ReadBesideWriters(const std::string& path, FileRead& read,
                       const std::function<bool(const std::string& bytes)>& whole) {
  read = FileRead{};
  for (bool again = false;;) {
    Holder holder = Holder::kNone;
    const Outcome outcome = ReadOnce(path, read, holder);
    if (outcome == Outcome::kWhole) return true;
    if (outcome == Outcome::kHeld && whole && whole(read.bytes)) return true;
    // A writer held up past the wait is waited for once more, and the file
    // read again once it lets go; a mere reader's lock is not.
    if (outcome == Outcome::kHeld && holder == Holder::kWriter && !std::exchange(again, true)) continue;
    TellFailure(outcome == Outcome::kHeld || (!read.opened && read.error == EWOULDBLOCK), holder, read.error,
                read.failure);
    read.bytes.clear();
    return false;
  }
}

}  // namespace core
