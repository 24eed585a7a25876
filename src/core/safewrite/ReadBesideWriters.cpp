// The programs' opens of a user's file for reading, beside the writers: one
// wait for a lease holder and for the writers' lock taken shared, and the
// whole read of the files the programs write; a named pipe read as it comes.
#include <fcntl.h>
#include <poll.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/Hooks.h"
#include "core/LongWork.h"
#include "core/NumberText.h"
#include "core/ReadBound.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/TextLines.h"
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
// is read as it comes, from the open that found it (O_NONBLOCK, so that the
// open never waits): its reader waits for a writer (one that has none yet is
// not empty) and reads until the last writer closes it, where the program
// has windows within the one wait, and with no more than kPipeBytes taken.
// A look at its first bytes reads kLookBytes at most; while looks are
// kept (PipeLooksKept), the pipe stays open with what the look read, and
// the next open of it reads on from there (the pipe holds those bytes no
// more). Nothing is kept past that: every other open reads what its own
// writer sends.
static_assert(kPipeBytes == kFileBytes, "a named pipe is read within the bound of a file");
constexpr size_t kPipePiece = size_t{1} << 20;

struct LookedAtPipe {
  dev_t device = 0;
  ino_t inode = 0;
  int fd = -1;         // the pipe, open
  std::string bytes;   // what the look read
  bool ended = false;  // its last writer has closed it
  int depth = 0;       // the looks kept it was made in
};
std::unique_ptr<LookedAtPipe> lookedAtPipe;
int keptLooks = 0;

void DropLookedAtPipe() {
  if (lookedAtPipe) ::close(lookedAtPipe->fd);
  lookedAtPipe.reset();
}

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

// Waits until the pipe has bytes to read or its last writer has gone: for
// as long as that takes in a program without windows (as `cat` waits;
// Ctrl+C ends it), else within the wait. False when the wait is up.
bool AwaitPipe(int fd, HolderWait& wait) {
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    const int n = ::poll(&ready, 1, hooks().HasWindows ? 0 : -1);
    if (n > 0 || (n < 0 && errno != EINTR)) return true;  // the read tells what came
    if (n == 0 && !wait.PauseFor(fd)) return false;
  }
}

// Reads from the pipe until `bytes` holds `want` bytes or the last writer
// has closed it (`ended`); false with the error (EWOULDBLOCK: the wait was
// up first).
bool ReadPipe(int fd, std::string& bytes, size_t want, bool& ended, HolderWait& wait, int& error) {
  std::array<char, 1 << 16> buffer;
  while (bytes.size() < want) {
    if (!AwaitPipe(fd, wait)) {
      error = EWOULDBLOCK;
      return false;
    }
    const ssize_t n = ::read(fd, buffer.data(), std::min(buffer.size(), want - bytes.size()));
    if (n > 0) {
      bytes.append(buffer.data(), static_cast<size_t>(n));
    } else if (n == 0) {
      ended = true;
      return true;
    } else if (errno != EAGAIN && errno != EINTR) {
      error = errno;
      return false;
    }
  }
  return true;
}

// What the pipe gives after `piece` (what a look read), up to its end, as a
// descriptor that reads it whole (a file in memory); -1 with the error
// (EWOULDBLOCK with `holder`: no writer, or one that did not close it,
// within the wait; one that gave more than kPipeBytes).
int ReadRestOfPipe(int fd, std::string piece, bool ended, HolderWait& wait, int& error, Holder& holder) {
  const int copy = ::memfd_create("pipe", MFD_CLOEXEC);
  bool whole = copy >= 0;
  if (!whole) error = errno;
  for (long long total = 0; whole;) {
    whole = WriteAll(copy, piece.data(), piece.size(), error, false);
    total += static_cast<long long>(piece.size());
    if (!whole || ended) break;
    if (total > kPipeBytes) {
      whole = false;
      error = EWOULDBLOCK;
      holder = Holder::kPipeTooLong;
      break;
    }
    piece.clear();
    whole = ReadPipe(fd, piece, kPipePiece, ended, wait, error);
    if (!whole && error == EWOULDBLOCK) {
      holder = total == 0 && piece.empty() ? Holder::kNoPipeWriter : Holder::kPipeNotClosed;
    }
  }
  if (whole && ::lseek(copy, 0, SEEK_SET) == 0) return copy;
  if (whole) error = errno;
  if (copy >= 0) ::close(copy);
  return -1;
}

// What the open pipe gives (what a look at it kept, and what follows), as a
// descriptor that reads it: for a look its first bytes, else all of it. The
// pipe is closed, or kept for the next open where looks are kept. -1 with
// the error.
int OpenPipe(int fd, const struct stat& pipe, OpenFor use, HolderWait& wait, int& error, Holder& holder) {
  LookedAtPipe look{pipe.st_dev, pipe.st_ino, fd, {}, false, keptLooks};
  if (lookedAtPipe && lookedAtPipe->device == pipe.st_dev && lookedAtPipe->inode == pipe.st_ino) {
    ::close(fd);
    look = std::move(*lookedAtPipe);
    lookedAtPipe.reset();
  } else if (use == OpenFor::kFirstBytes &&
             !ReadPipe(fd, look.bytes, static_cast<size_t>(kLookBytes), look.ended, wait, error)) {
    if (error == EWOULDBLOCK) holder = look.bytes.empty() ? Holder::kNoPipeWriter : Holder::kPipeNotClosed;
    ::close(fd);
    return -1;
  }
  if (use != OpenFor::kFirstBytes) {
    const int copy = ReadRestOfPipe(look.fd, std::move(look.bytes), look.ended, wait, error, holder);
    ::close(look.fd);
    return copy;
  }
  const int copy = DescriptorReading(look.bytes, error);
  if (keptLooks > 0) {
    DropLookedAtPipe();
    lookedAtPipe = std::make_unique<LookedAtPipe>(std::move(look));
  } else {
    ::close(look.fd);
  }
  return copy;
}

// The errors of an open or a read refused for what stands at the name:
// neither a regular file nor a named pipe nor a folder (a device, a socket,
// a file of the kernel's process tables), which no read would end or which
// gives no file's bytes, told as kNotARegularFile; a regular file past the
// bound, told with its size; one that grew past the bound while it was read;
// a file of lines with a line past the bound of a line, told with its number.
constexpr int kNotRegular = -2;
constexpr int kTooLarge = -3;
constexpr int kGrewPast = -4;
constexpr int kLongLine = -5;

// Whether the open file lies in the kernel's process tables (/proc): a
// "regular file" there has no size and gives no file's bytes (/proc/self/mem
// fails every read at its start, others give what the kernel makes).
bool InProcessTables(int fd) {
  struct statfs kind {};
  return ::fstatfs(fd, &kind) == 0 && kind.f_type == PROC_SUPER_MAGIC;
}

// Whether the open file, which the status tells of, may be read as a file
// (a regular file, or a named pipe, which is read as it comes); else `error`
// says why not: EISDIR for a folder, kNotRegular for anything else.
bool ReadableKind(int fd, const struct stat& st, int& error) {
  if (S_ISFIFO(st.st_mode) || (S_ISREG(st.st_mode) && !InProcessTables(fd))) return true;
  error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
  return false;
}

// The bound of what a read of a file's content takes (kFileBytes; less in
// the tests that ask for less).
long long readBound = kFileBytes;

// Whether a read of the file's content takes it whole: its size within the
// bound (a named pipe's is told as it is read); else `error` is kTooLarge.
bool WithinTheBound(const struct stat& st, OpenFor use, int& error) {
  if (use != OpenFor::kReading || !S_ISREG(st.st_mode) || st.st_size <= readBound) return true;
  error = kTooLarge;
  return false;
}

std::function<void()> beforeOpenForTests;

// Looks the name up once, opening nothing (O_PATH: no device is opened, no
// pipe waited for), and looks at what it names: kept only where it is of a
// kind a read of it ends in and (for its content) within the bound. The
// descriptor it gives reaches that very file whatever is put at the name
// meanwhile. -1 with the error when nothing is found or it is refused
// (kTooLarge: `st` tells the size).
int LookUp(const std::string& path, OpenFor use, struct stat& st, int& error) {
  const int found = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (found < 0) {
    error = errno;
    return -1;
  }
  bool ok = ::fstat(found, &st) == 0;
  if (!ok) error = errno;
  if (ok && ReadableKind(found, st, error) && WithinTheBound(st, use, error)) return found;
  ::close(found);
  return -1;
}

// Opens the file past a lease holder, only where it is of a kind a read of
// it ends in, and (for its content) within the bound: the file looked up
// and looked at, opened through the descriptor that was looked at and never
// by the name again, so that nothing put at the name meanwhile is opened.
// What was opened is looked at once more, and `st` then tells of it. -1
// with the error when it could not be opened or was refused (kTooLarge:
// `st` tells the size).
int OpenReadableKind(const std::string& path, OpenFor use, HolderWait& wait, int& error, struct stat& st) {
  const int found = LookUp(path, use, st, error);
  if (found < 0) return -1;
  if (beforeOpenForTests) beforeOpenForTests();
  const int fd = OpenPastLeases(DescriptorName(found), O_RDONLY, wait, error);
  ::close(found);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) == 0 && ReadableKind(fd, st, error)) return fd;
  if (error == 0) error = errno;
  ::close(fd);
  return -1;
}

// Opens the file for reading within the one wait: past a lease holder, and
// (for the content) under the writers' lock taken shared; a named pipe as it
// comes. `held`: the lock
// was still held past the wait by `holder`, and the file is open without
// it. Where the lock came only after a pause, what a writer killed meanwhile
// was writing is put back first, and the file opened again. -1 with the
// error (EWOULDBLOCK: a lease still held) when it could not be opened; `st`
// tells of what was found.
int OpenBesideWriters(const std::string& path, OpenFor use, HolderWait& wait, int& error, Holder& holder,
                      bool& held, struct stat& st) {
  for (bool putBack = false;;) {
    holder = Holder::kLease;
    held = false;
    const int fd = OpenReadableKind(path, use, wait, error, st);
    if (fd >= 0 && S_ISFIFO(st.st_mode)) return OpenPipe(fd, st, use, wait, error, holder);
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
// held the file, that it is no file to read, its size past the bound or the
// number of its line past the bound of a line (`figure`), or that it grew
// past the bound; or the system's error and cause.
void TellFailure(bool byHolder, Holder holder, long long figure, int& error, std::string& failure) {
  switch (error) {
    case kNotRegular: failure = kNotARegularFile; break;
    case kTooLarge: failure = TooLargeToRead(figure); break;
    case kGrewPast: failure = GrewPastTheBound(); break;
    case kLongLine: failure = LineTooLong(figure); break;
    default: failure = byHolder ? HolderText(holder) : Cause(error);
  }
  if (byHolder || error < -1) error = -1;
}

// Reads what is left to read of the open file into `bytes`, up to the
// bound: false with the error when a read fails, when the file holds more
// (kGrewPast), or when a line is longer than `lines` takes (kLongLine). The
// room never holds more than one byte past the bound: it is made to the
// size the file had when opened (`size`) and a piece, and where the file
// grows past that, made once to the bound. std::bad_alloc where the system
// has no room to give. A large file is a long piece of work.
bool ReadWithinTheBound(int fd, long long size, FileBytes& bytes, int& error, LineLengthWatch* lines) {
  const size_t kMost = static_cast<size_t>(readBound) + 1;
  constexpr size_t kPiece = size_t{1} << 16;
  bytes.clear();
  bytes.Reserve(std::min(kMost, static_cast<size_t>(std::max(size, 0LL)) + kPiece));
  LongWork work(size >= kLongWorkBytes);
  while (bytes.size() < kMost) {
    work.Step();
    const size_t want = std::min(kPiece, kMost - bytes.size());
    if (bytes.capacity() - bytes.size() < want) bytes.Reserve(kMost);
    const size_t at = bytes.size();
    const ssize_t n = ::read(fd, bytes.data() + at, want);
    bytes.Resize(at + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n == 0) return true;
    if (n < 0 && errno != EINTR) {
      error = errno;
      return false;
    }
    if (lines != nullptr && !lines->Take(bytes.view().substr(at))) {
      error = kLongLine;
      return false;
    }
  }
  error = kGrewPast;
  return false;
}

// Closes the descriptor when it goes, however the read ends.
struct ClosedAtTheEnd {
  int fd;
  ~ClosedAtTheEnd() { ::close(fd); }
};

enum class Outcome { kFailed, kWhole, kHeld };

// Opens the file and reads it within one wait, its lines no longer than
// `longestLine` (0: any). kHeld: read without the writers' lock, which
// `holder` still held; kFailed: not opened (EWOULDBLOCK: a lease held) or not
// read. `figure`: the file's size, or the number of a line too long.
Outcome ReadOnce(const std::string& path, FileRead& read, size_t longestLine, Holder& holder, long long& figure) {
  HolderWait wait;
  bool held = false;
  struct stat st {};
  const int fd = OpenBesideWriters(path, OpenFor::kReading, wait, read.error, holder, held, st);
  figure = st.st_size;
  if (fd < 0) return Outcome::kFailed;
  const ClosedAtTheEnd closed{fd};
  read.opened = true;
  std::optional<LineLengthWatch> lines;
  if (longestLine > 0) lines.emplace(longestLine);
  const bool whole = ReadWithinTheBound(fd, st.st_size, read.bytes, read.error, lines ? &*lines : nullptr);
  if (lines && lines->LongLine() != 0) figure = lines->LongLine();
  return !whole ? Outcome::kFailed : held ? Outcome::kHeld : Outcome::kWhole;
}

}  // namespace

int OpenUserFile(const std::string& path, int& error, std::string& failure, OpenFor use) {
  HolderWait wait;
  Holder holder = Holder::kLease;
  bool held = false;
  error = 0;
  failure.clear();
  struct stat st {};
  int fd = OpenBesideWriters(path, use, wait, error, holder, held, st);
  if (held) {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) TellFailure(held || error == EWOULDBLOCK, holder, st.st_size, error, failure);
  return fd;
}

bool ReadBesideWriters(const std::string& path, FileRead& read, const std::function<bool(std::string_view bytes)>& whole,
                       size_t longestLine) {
  read = FileRead{};
  for (bool again = false;;) {
    Holder holder = Holder::kNone;
    long long figure = 0;
    const Outcome outcome = ReadOnce(path, read, longestLine, holder, figure);
    if (outcome == Outcome::kWhole) return true;
    if (outcome == Outcome::kHeld && whole && whole(read.bytes)) return true;
    // A writer held up past the wait is waited for once more, and the file
    // read again once it lets go; a mere reader's lock is not.
    if (outcome == Outcome::kHeld && holder == Holder::kWriter && !std::exchange(again, true)) continue;
    TellFailure(outcome == Outcome::kHeld || (!read.opened && read.error == EWOULDBLOCK), holder, figure, read.error,
                read.failure);
    read.bytes.clear();
    return false;
  }
}

namespace {

std::string FileHolds(long long size, const char* what, long long bound) {
  return "The file holds " + TrimLeading(FormatIntGrouped(size, 19)) + " bytes, more than " + what + " may hold (" +
         std::to_string(bound >> 20) + " MiB)";
}

}  // namespace

std::string TooLargeToRead(long long size) { return FileHolds(size, "a file", readBound); }

std::string TooLargeForPreferences(long long size) { return FileHolds(size, "the preferences", kPreferencesBytes); }

std::string LineTooLong(int64_t number) {
  return "Line " + TrimLeading(FormatIntGrouped(number, 19)) + " holds more than a line may hold (" +
         TrimLeading(FormatIntGrouped(static_cast<int64_t>(kLineBytes), 19)) + " bytes)";
}

std::string GrewPastTheBound() {
  return "The file grew past what a file may hold (" + std::to_string(readBound >> 20) + " MiB) while it was read";
}

void BoundReadsForTests(long long bytes) { readBound = bytes > 0 ? bytes : kFileBytes; }

std::string WhyNoFileToRead(const std::string& path, int& error) {
  error = 0;
  struct stat st {};
  const int found = LookUp(path, OpenFor::kReading, st, error);
  if (found >= 0 && !S_ISREG(st.st_mode)) error = kNotRegular;
  if (found >= 0 && error == 0) {
    const int fd = ::open(DescriptorName(found).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // A lease's holder is waited for by the read itself.
    error = fd >= 0 || errno == EWOULDBLOCK ? 0 : errno;
    if (fd >= 0) ::close(fd);
  }
  if (found >= 0) ::close(found);
  if (error == 0) return {};
  std::string failure;
  TellFailure(false, Holder::kNone, st.st_size, error, failure);
  return failure;
}

void BeforeOpenToReadForTests(std::function<void()> step) { beforeOpenForTests = std::move(step); }

PipeLooksKept::PipeLooksKept() { ++keptLooks; }

PipeLooksKept::~PipeLooksKept() {
  if (lookedAtPipe && lookedAtPipe->depth >= keptLooks) DropLookedAtPipe();
  --keptLooks;
}

}  // namespace core
