#include "core/ReplacingOutput.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "core/DebugLog.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"

namespace core {

namespace fs = std::filesystem;

// The descriptor a replacing output writes through, and the first error a
// write or the close gave.
// The lock of a target's identity, held by one writer in place at a time.
struct IdentityLock {
  int fd = -1;
  std::string name;
};

struct OutputStream {
  int fd = -1;
  int lock = -1;      // a second descriptor that holds the lock of the new file
  int keptLock = -1;  // written in place: the descriptor that holds the lock of the kept copy
  int target = -1;    // written in place: the target, opened once
  IdentityLock identityLock;  // written in place: held until the journal is gone
  // The identity of the file replaced: the mark of what writes of it in
  // place set aside (empty for a new file or a device).
  std::string mark;
  unsigned long long device = 0, inode = 0;
  int error = 0;
};

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr size_t kStreamBuffer = 1 << 16;
constexpr const char* kNoFileOrDevice = "Not a regular file or a device";
constexpr std::string_view kScratchMark = ".tmp";

int refusedBeside = 0;
// The last failed open or write: why, the name it was given, and where the
// old content of a file written in place stayed when it could not be put back.
std::string lastFailure;
std::string lastFailureName;
std::string lastKept;

struct WriteLimit {
  long long left = -1;
  int error = 0;
  long long failures = 0;  // writes still to fail once the limit is reached
  bool stop = false;       // the process stops at the limit, and goes on when continued
} writeLimit;

std::string Cause(int error) { return std::generic_category().message(error); }

void NoteFailure(const std::string& name, const std::string& failure, const std::string& kept = {}) {
  lastFailure = failure;
  lastFailureName = name;
  lastKept = kept;
}

// A step between writes: a test's limit, once reached, ends the process here.
void Checkpoint() {
  if (writeLimit.left == 0 && writeLimit.error == 0 && !writeLimit.stop) std::raise(SIGKILL);
}

// How many of n bytes a test's limit lets through.
size_t Allowed(size_t n) {
  if (writeLimit.left < 0) return n;
  const size_t allowed = std::min<unsigned long long>(n, static_cast<unsigned long long>(writeLimit.left));
  writeLimit.left -= static_cast<long long>(allowed);
  return allowed;
}

// `counted`: the bytes count towards a test's write limit.
bool WriteAll(int fd, const char* data, size_t n, int& error, bool counted = true) {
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

// ---- The stream handed to the writers: its writes keep their error --------

struct Cookie {
  std::shared_ptr<OutputStream> stream;
  std::string name;  // of a file written in place by its caller, whose failure is noted at once
};

void StreamFailed(Cookie& cookie, int error) {
  if (cookie.stream->error != 0) return;
  cookie.stream->error = error;
  if (!cookie.name.empty()) NoteFailure(cookie.name, Cause(error));
}

ssize_t CookieWrite(void* cookie, const char* data, size_t n) {
  auto& owned = *static_cast<Cookie*>(cookie);
  int error = 0;
  if (WriteAll(owned.stream->fd, data, n, error)) return static_cast<ssize_t>(n);
  StreamFailed(owned, error);
  return 0;
}

int CookieClose(void* cookie) {
  auto* owned = static_cast<Cookie*>(cookie);
  int result = 0;
  if (::close(owned->stream->fd) != 0) {
    StreamFailed(*owned, errno);
    result = -1;
  }
  owned->stream->fd = -1;
  delete owned;
  return result;
}

// A stream over the descriptor, which it owns from now on; null (and the
// descriptor closed) when none could be made.
std::FILE* StreamOn(int fd, std::shared_ptr<OutputStream>& stream, int& error, const std::string& name = {}) {
  stream = std::make_shared<OutputStream>();
  stream->fd = fd;
  auto* cookie = new Cookie{stream, name};
  std::FILE* file = ::fopencookie(cookie, "wb", cookie_io_functions_t{nullptr, CookieWrite, nullptr, CookieClose});
  if (file == nullptr) {
    error = errno;
    delete cookie;
    ::close(fd);
    stream.reset();
    return nullptr;
  }
  std::setvbuf(file, nullptr, _IOFBF, kStreamBuffer);
  return file;
}

void UnlockIdentity(IdentityLock& lock) {
  if (lock.fd < 0) return;
  ::unlink(lock.name.c_str());
  ::close(lock.fd);
  lock.fd = -1;
}

void ReleaseLock(ReplacingOutput& output) {
  if (!output.stream) return;
  for (int* lock : {&output.stream->lock, &output.stream->keptLock, &output.stream->target}) {
    if (*lock >= 0) ::close(*lock);
    *lock = -1;
  }
  UnlockIdentity(output.stream->identityLock);
}

// ---- Opening and copying files -------------------------------------------

// Opens the file for writing without ever waiting (a pipe without a reader
// would hold open() forever), and keeps it only when it is a regular file or
// a character device. flags adds O_CREAT, O_EXCL, O_TRUNC or O_APPEND. On
// failure -1 and the system's error number, or 0 for a file of another kind.
int OpenDescriptor(const std::string& name, int flags, int& error) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | flags, 0666);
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

std::FILE* OpenStream(const std::string& name, int flags, std::shared_ptr<OutputStream>& stream, int& error) {
  const int fd = OpenDescriptor(name, flags, error);
  return fd < 0 ? nullptr : StreamOn(fd, stream, error);
}

bool FlushAndClose(std::FILE* file) {
  bool ok = std::fflush(file) == 0 && std::ferror(file) == 0;
  return std::fclose(file) == 0 && ok;
}

// Writes what is left to read of `from` over the start of the open file `to`
// and cuts `to` to that length. The old bytes are overwritten rather than
// freed first, so that putting an old content back needs no new space.
bool CopyOver(int from, int to, int& error, bool counted = true) {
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

void RemoveQuietly(std::string& name) {
  if (name.empty()) return;
  ::unlink(name.c_str());
  name.clear();
}

// ---- New files beside the target, and what killed saves left there --------

// The descriptor takes a second one that holds an exclusive lock for as long
// as the new file is written and until it has taken the target's place: a
// lock that a killed writer lets go of at once.
void LockNewFile(int fd, OutputStream& stream) {
  stream.lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (stream.lock >= 0 && ::flock(stream.lock, LOCK_EX | LOCK_NB) != 0) {
    ::close(stream.lock);
    stream.lock = -1;
  }
}

// Creates a file that did not exist before, beside the target. Its name is
// the target's, cut where needed so that it fits the folder's name limit,
// and ".tmp", a stamp, "-" and a serial number.
std::FILE* CreateTemporaryBeside(ReplacingOutput& output, int& error) {
  static unsigned serial = 0;
  output.temporary.clear();
  if (refusedBeside != 0) {
    error = refusedBeside;
    return nullptr;
  }
  auto stamp = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFF);
  const std::string& target = output.target;
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = target.substr(folder.size());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = folder + FitFileName(base, std::string(kScratchMark) + std::to_string(stamp) +
                                                                 "-" + std::to_string(++serial));
    const int fd = OpenDescriptor(candidate, O_CREAT | O_EXCL, error);
    if (fd >= 0) {
      std::FILE* file = StreamOn(fd, output.stream, error);
      if (file == nullptr) {
        ::unlink(candidate.c_str());
        return nullptr;
      }
      LockNewFile(fd, *output.stream);
      output.temporary = candidate;
      return file;
    }
    if (error != EEXIST) return nullptr;
  }
  return nullptr;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the name is one CreateTemporaryBeside gives a new file for the
// target named `base`: the base (or its start, where the whole name was cut
// to the limit, at most a split character short of it), ".tmp", digits, "-"
// and digits.
bool IsNewFileNameOf(const std::string& name, const std::string& base) {
  const size_t mark = name.rfind(kScratchMark);
  if (mark == std::string::npos) return false;
  const std::string_view rest = std::string_view(name).substr(mark + kScratchMark.size());
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) || !AllDigits(rest.substr(dash + 1))) {
    return false;
  }
  const std::string_view start(name.data(), mark);
  if (start == base) return true;
  return start.size() < base.size() && std::string_view(base).substr(0, start.size()) == start &&
         name.size() <= kFileNameLimit && name.size() + 3 >= kFileNameLimit;
}

// Removes the file when it is a regular file of the user's own that no
// writer holds.
void RemoveIfUnheld(const fs::path& path) {
  struct stat before {};
  if (::lstat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_uid != ::geteuid()) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held {};
  if (::fstat(fd, &held) == 0 && held.st_ino == before.st_ino && held.st_dev == before.st_dev &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    ::unlink(path.c_str());
  }
  ::close(fd);
}

// The new files that earlier writes of the target left beside it when they
// were killed. Nothing else is touched, and a file another writer is still
// writing is held by its lock.
void RemoveLeftNewFiles(const std::string& target) {
  const fs::path path(target);
  const std::string base = path.filename().string();
  std::error_code ec;
  fs::directory_iterator it(path.has_parent_path() ? path.parent_path() : fs::path("."), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (IsNewFileNameOf(it->path().filename().string(), base)) RemoveIfUnheld(it->path());
  }
}

constexpr uint64_t kHashStart = 14695981039346656037ull;
uint64_t Hash(uint64_t hash, std::string_view bytes) {
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::string HexText(uint64_t value) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (int shift = 60; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
  return text;
}

// ---- The private folder -------------------------------------------------------
//
// What a write in place sets aside (the kept copy, the new content, the
// journal, the lock of the target) lives in a folder of the user's own that
// outlives a restart: "pelmar" under $XDG_STATE_HOME (else ~/.local/state).
// Only the user may reach it, so nothing another local user makes is ever
// taken for a kept copy; and only regular files the user owns are read
// there.

constexpr const char* kProgramFolder = "pelmar";

std::string StateHome() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return state;
  std::string home;
  if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') home = h;
  if (home.empty()) {
    if (const struct passwd* user = ::getpwuid(::geteuid()); user != nullptr && user->pw_dir != nullptr) {
      home = user->pw_dir;
    }
  }
  return home + "/.local/state";
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool OwnRegularFile(const std::string& path, struct stat& st) {
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Why the folder may not hold what a write in place sets aside; empty when
// it may: a folder, not a link, the user's own, closed to everyone else.
std::string WhyNotPrivate(const std::string& folder) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return Concat({"cannot be made (", Cause(errno), ")"});
  if (S_ISLNK(st.st_mode)) return "is a link";
  if (!S_ISDIR(st.st_mode)) return "is not a folder";
  if (st.st_uid != ::geteuid()) return "belongs to another user";
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
    return Concat({"is open to other users (mode ", mode, ")"});
  }
  return {};
}

// Makes the private folder (and the folders above it that are missing, as
// private as itself) and checks it; false with the reason when it may not
// be used.
bool MakePrivateFolder(const std::string& folder, std::string& why) {
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    ::mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  ::mkdir(folder.c_str(), 0700);
  why = WhyNotPrivate(folder);
  return why.empty();
}

// What a failure in the private folder adds to the system's cause, so that
// the message names the folder that lacks room rather than the target.
std::string InPrivateFolder() { return " in the private folder " + PrivateFolder(); }

// The mark of a target in the names of the files that writing it in place
// makes: its device and inode, so that every name of one file finds them.
std::string IdentityMark(unsigned long long device, unsigned long long inode) {
  return HexText(device) + HexText(inode);
}
std::string IdentityMark(const struct stat& st) { return IdentityMark(st.st_dev, st.st_ino); }

std::string FullName(const std::string& target) {
  std::error_code ec;
  const std::string full = fs::absolute(target, ec).lexically_normal().string();
  return ec ? target : full;
}

// The journal of a kept copy is named as the copy is, with its own prefix.
// What a put-back found in the target is set aside under "present-"; a kept
// copy the user is told about becomes "old-". Neither is ever swept.
constexpr std::string_view kKept = "kept-", kScratch = "new-", kJournal = "journal-", kPresent = "present-",
                           kLock = "lock-";
constexpr size_t kUniqueLength = 6;  // the characters mkostemp puts in
constexpr auto kOtherWriterWait = std::chrono::seconds(3);
constexpr const char* kBeingWritten = "The file is being written by another process";

// Whether the name is one that writing the target with this mark in place
// gives one of its files: one of the prefixes, the mark, "-" and the six
// characters that made it unique.
bool IsInPlaceNameOf(std::string_view name, const std::string& mark,
                     std::initializer_list<std::string_view> prefixes = {kKept, kScratch}) {
  for (std::string_view prefix : prefixes) {
    if (name.size() != prefix.size() + mark.size() + 1 + kUniqueLength || !name.starts_with(prefix)) continue;
    const std::string_view rest = name.substr(prefix.size());
    return rest.starts_with(mark) && rest[mark.size()] == '-' &&
           std::all_of(rest.end() - kUniqueLength, rest.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
  }
  return false;
}

// The regular files of the user's own in the private folder that writing
// the target with this mark in place named with one of the prefixes, in
// the order of their names.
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

// The journal that goes with the kept copy of that name, and the other way round.
std::string Sibling(const std::string& path, std::string_view from, std::string_view to) {
  const fs::path p(path);
  return (p.parent_path() / (std::string(to) + p.filename().string().substr(from.size()))).string();
}
std::string JournalOf(const std::string& kept) { return Sibling(kept, kKept, kJournal); }

// ---- One writer in place per target ---------------------------------------------
//
// A write in place holds the lock of its target's identity from before its
// kept copy is made until its journal is gone, and a put-back holds it while
// it looks; so no two of them ever copy over one file at once. The lock file
// goes when its holder lets go.

// Takes the lock of the identity, waiting up to `wait` for another holder;
// false with the error (EWOULDBLOCK: still held) when it could not.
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

// What writes of the target in place left in the private folder when they
// were killed, where no one holds it any more: the kept copies and new
// contents, then the journals whose kept copy is gone. Only while the lock
// of the target's identity is held (taken here when the caller has not).
void RemoveLeftInPlaceFiles(const OutputStream& stream) {
  if (stream.mark.empty() || !WhyNotPrivate(PrivateFolder()).empty()) return;
  IdentityLock taken;
  int error = 0;
  if (stream.identityLock.fd < 0 && !LockIdentity(stream.mark, {}, taken, error)) return;
  for (const std::string& name : InPlaceFilesOf(stream.mark, {kKept, kScratch})) RemoveIfUnheld(name);
  for (const std::string& journal : InPlaceFilesOf(stream.mark, {kJournal})) {
    struct stat kept {};
    if (::lstat(Sibling(journal, kJournal, kKept).c_str(), &kept) != 0 && errno == ENOENT) {
      ::unlink(journal.c_str());
    }
  }
  UnlockIdentity(taken);
}

// ---- Writing in place -------------------------------------------------------------

// A new file in the private folder, named by the prefix, the target's mark
// and six unique characters, and locked for as long as `fd` (or a copy of
// it) stays open. Should another write's sweep remove it before it is
// locked, another is made.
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

// A copy of the open file's content in the private folder, locked through
// `out`, which stays open; its name, or empty when none could be made.
// `counted`: its writes count towards a test's write limit.
std::string CopyAside(std::string_view prefix, int from, const std::string& mark, int& out, int& error,
                      bool counted = true) {
  std::string name = MakeTemporary(prefix, mark, out, error);
  if (name.empty()) return name;
  if (::lseek(from, 0, SEEK_SET) == 0 && CopyOver(from, out, error, counted)) return name;
  if (error == 0) error = errno != 0 ? errno : EIO;
  ::close(out);
  out = -1;
  RemoveQuietly(name);
  return name;
}

// The folder refused a new file beside the target: under the lock of the
// target's identity, the old content is kept aside and the new one goes to a
// scratch file, both in the private folder (and named so that a later read
// or write of the target finds them, should this one be killed). The target
// stays open, so that the copy goes into the file whose content was kept.
// A failure in the private folder sets `where`; where the folder may not be
// used, or another process writes the target, error is -1 and `where` says
// why.
bool WriteInPlace(ReplacingOutput& output, int& error, std::string& where) {
  const std::string folder = PrivateFolder();
  std::string why;
  if (!MakePrivateFolder(folder, why)) {
    error = -1;
    where = Concat({"Not written in place, as the private folder ", folder, " ", why});
    return false;
  }
  const int target = ::open(output.target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (target < 0 || ::fstat(target, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = target < 0 ? errno : 0;
    if (target >= 0) ::close(target);
    return false;
  }
  ::fcntl(target, F_SETFL, ::fcntl(target, F_GETFL) & ~O_NONBLOCK);
  const std::string mark = IdentityMark(st);
  IdentityLock lock;
  if (!LockIdentity(mark, kOtherWriterWait, lock, error)) {
    ::close(target);
    if (error == EWOULDBLOCK) error = -1;
    where = error == -1 ? kBeingWritten : InPrivateFolder();
    return false;
  }
  int kept = -1, fd = -1;
  output.kept = CopyAside(kKept, target, mark, kept, error);
  if (!output.kept.empty()) output.scratch = MakeTemporary(kScratch, mark, fd, error);
  if (!output.scratch.empty()) output.file = StreamOn(fd, output.stream, error);
  if (output.file != nullptr) {
    OutputStream& stream = *output.stream;
    stream.lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    stream.keptLock = kept;
    stream.target = target;
    stream.identityLock = lock;
    stream.mark = mark;
    stream.device = st.st_dev;
    stream.inode = st.st_ino;
    return true;
  }
  if (kept >= 0) ::close(kept);
  RemoveQuietly(output.scratch);
  RemoveQuietly(output.kept);
  ::close(target);
  UnlockIdentity(lock);
  where = InPrivateFolder();
  return false;
}

// A kept copy that a message will name is the user's: it takes a name that
// no later write sweeps away, and its journal goes.
void KeepForTheUser(std::string& kept) {
  const fs::path path(kept);
  const std::string name = path.filename().string();
  const fs::path renamed = path.parent_path() / ("old-" + name.substr(kKept.size()));
  ::unlink(JournalOf(kept).c_str());
  if (name.starts_with(kKept) && ::rename(kept.c_str(), renamed.c_str()) == 0) kept = renamed.string();
}

// ---- The journal of the copy over a target written in place -----------------
//
// The copy of the new content over the target is the one step that leaves
// the target neither old nor new when it is cut short (a kill, a crash, a
// power cut). Before it starts, a journal beside the kept copy records the
// target's identity and full name, the size and a checksum of the old
// content (the kept copy) and of the new one (the scratch file, which stays
// until the copy is done), and the scratch file's name. The kept copy, the
// new content and the journal are on the disk before the target is touched;
// the journal goes only once the target is. The next read or write of the
// target that finds a kept copy and its journal, and no writer at work,
// tells from the target's bytes whether that copy had finished.

struct Fingerprint {
  unsigned long long size = 0;
  uint64_t checksum = kHashStart;
  bool operator==(const Fingerprint&) const = default;
};

// Reads up to n bytes at the offset: fewer only at the end; -1 on an error.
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

// The fingerprint of the open file's content; false when it cannot be read.
bool FingerprintOf(int fd, Fingerprint& print) {
  print = Fingerprint{};
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ReadAt(fd, buffer, sizeof buffer, static_cast<off_t>(print.size));
    if (n < 0) return false;
    print.size += static_cast<unsigned long long>(n);
    print.checksum = Hash(print.checksum, std::string_view(buffer, static_cast<size_t>(n)));
    if (static_cast<size_t>(n) < sizeof buffer) return true;
  }
}

// Two open files compared from `from` on: `at` is where they first differ
// (or where the shorter one ends); `equal` when they do not differ up to
// their ends. `read` is false when either could not be read.
struct Comparison {
  bool read = false;
  bool equal = false;
  off_t at = 0;
};

Comparison CompareFrom(int a, int b, off_t from) {
  char x[1 << 15], y[1 << 15];
  Comparison result{false, false, from};
  for (;;) {
    const ssize_t n = ReadAt(a, x, sizeof x, result.at), m = ReadAt(b, y, sizeof y, result.at);
    if (n < 0 || m < 0) return result;
    const size_t common = static_cast<size_t>(std::min(n, m));
    const size_t same = static_cast<size_t>(std::mismatch(x, x + common, y).first - x);
    result.at += static_cast<off_t>(same);
    result.read = true;
    if (same < common || n != m) return result;
    if (n == 0) {
      result.equal = true;
      return result;
    }
  }
}

bool SameContent(int a, int b) { return CompareFrom(a, b, 0).equal; }

// Whether the target holds a start of the new content followed by the rest
// of the old one, as a copy of the new content over the old one leaves it
// when cut short. Where the new content's start and the target agree
// longest, the rest must be the old content's: a shorter start that fits
// agrees with the old content up to there.
bool IsCutShortCopy(int target, int fresh, int old) {
  const Comparison start = CompareFrom(target, fresh, 0);
  return start.read && CompareFrom(target, old, start.at).equal;
}

struct Journal {
  unsigned long long device = 0, inode = 0;
  Fingerprint old, fresh;
  std::string scratch;  // the new content's name in the private folder
  std::string target;   // the target's full name, as it was written
};

std::string PrintText(const Fingerprint& print) {
  return Concat({std::to_string(print.size), " ", HexText(print.checksum)});
}

// The journal's lines, and an end line that only a whole journal has.
std::string JournalText(const Journal& journal) {
  return Concat({"device ", std::to_string(journal.device), "\ninode ", std::to_string(journal.inode), "\nold ",
                 PrintText(journal.old), "\nnew ", PrintText(journal.fresh), "\nscratch ", journal.scratch,
                 "\ntarget ", std::to_string(journal.target.size()), "\n", journal.target, "\nend\n"});
}

// The journal when it is whole and a regular file of the user's own.
bool ReadJournal(const std::string& path, Journal& journal) {
  constexpr size_t kMaxJournal = 1 << 14;
  struct stat named {}, opened {};
  if (!OwnRegularFile(path, named)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text(kMaxJournal, '\0');
  const ssize_t length = ::fstat(fd, &opened) == 0 && SameFile(opened, named) ? ReadAt(fd, text.data(), text.size(), 0) : -1;
  ::close(fd);
  if (length <= 0) return false;
  text.resize(static_cast<size_t>(length));
  unsigned long long oldSum = 0, newSum = 0;
  char scratch[256] = {};
  size_t nameLength = 0;
  int used = 0;
  if (std::sscanf(text.c_str(), "device %llu\ninode %llu\nold %llu %16llx\nnew %llu %16llx\nscratch %255s\ntarget %zu\n%n",
                  &journal.device, &journal.inode, &journal.old.size, &oldSum, &journal.fresh.size, &newSum, scratch,
                  &nameLength, &used) != 8 ||
      used <= 0 || nameLength > text.size() - static_cast<size_t>(used)) {
    return false;
  }
  journal.old.checksum = oldSum;
  journal.fresh.checksum = newSum;
  journal.scratch = scratch;
  journal.target = text.substr(static_cast<size_t>(used), nameLength);
  return text == JournalText(journal);
}

bool WriteText(int fd, const std::string& text, int& error) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes the journal of the kept copy and puts it, the kept copy and the new
// content on the disk.
bool WriteJournal(const ReplacingOutput& output, int& error) {
  const OutputStream& stream = *output.stream;
  Journal journal{stream.device, stream.inode, {}, {}, fs::path(output.scratch).filename().string(),
                  FullName(output.target)};
  if (!FingerprintOf(stream.keptLock, journal.old) || !FingerprintOf(stream.lock, journal.fresh)) {
    error = errno != 0 ? errno : EIO;
    return false;
  }
  const std::string name = JournalOf(output.kept);
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = errno;
    return false;
  }
  bool ok = WriteText(fd, JournalText(journal), error);
  if (ok && (::fsync(fd) != 0 || ::fsync(stream.keptLock) != 0 || ::fsync(stream.lock) != 0)) {
    error = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = errno;
    ok = false;
  }
  const int folder = ::open(PrivateFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  if (!ok) ::unlink(name.c_str());
  return ok;
}

// Copies the whole open file `from` over the open target and puts it on the disk.
bool CopyInto(int from, int target, int& error) {
  if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(target, 0, SEEK_SET) != 0) {
    error = errno;
    return false;
  }
  if (!CopyOver(from, target, error)) return false;
  if (::fsync(target) == 0) return true;
  error = errno;
  return false;
}

// Copies the finished new content over the target, once its journal is
// written. Should that copy fail, the old content goes back; should that fail
// too, its copy stays where it is (output.kept still names it). The new
// content goes only once the journal is gone. A failure in the private
// folder sets `where`.
bool FinishInPlace(ReplacingOutput& output, bool ok, int& error, std::string& where) {
  bool putBack = true;
  if (ok) {
    Checkpoint();
    ok = WriteJournal(output, error);
    if (!ok) where = InPrivateFolder();
  }
  if (ok) {
    const OutputStream& stream = *output.stream;
    ok = CopyInto(stream.lock, stream.target, error);
    int ignored = 0;
    putBack = ok || CopyInto(stream.keptLock, stream.target, ignored);
    Checkpoint();
  }
  if (putBack) {
    ::unlink(JournalOf(output.kept).c_str());
    RemoveQuietly(output.kept);
  } else {
    KeepForTheUser(output.kept);
  }
  RemoveQuietly(output.scratch);
  return ok;
}

// ---- Putting back the old content of a target whose copy was cut short ------

// Writes the message box the user sees after a target was found broken.
void ShowRecovery(const std::string& message) {
  if (DebugEnabled) DebugLog(Concat({"RecoverInterruptedWrite(): ", message}));
  MsgDlg(message, platform::DialogType::Warning, platform::mbOK);
}

// The target as a put-back found it: its name, and the file opened once.
struct FoundTarget {
  std::string name;
  int fd = -1;
  struct stat st {};
};

// What the target holds, compared with a journal's two contents: the old or
// the new one whole, a copy of the new over the old cut short, or anything
// else (then it is the user's). A kept copy or new content that is not what
// its journal recorded proves nothing.
enum class Found { Whole, CutShort, Other };

Found Judge(int target, int old, int fresh, const Journal& journal) {
  Fingerprint print;
  const bool oldSound = FingerprintOf(old, print) && print == journal.old;
  const bool freshSound = fresh >= 0 && FingerprintOf(fresh, print) && print == journal.fresh;
  if (freshSound ? SameContent(target, fresh) : FingerprintOf(target, print) && print == journal.fresh) {
    return Found::Whole;
  }
  if (oldSound && SameContent(target, old)) return Found::Whole;
  if (oldSound && freshSound && IsCutShortCopy(target, fresh, old)) return Found::CutShort;
  return Found::Other;
}

// Opens the new content the journal names: a regular file of the user's own
// in the private folder; -1 when there is none.
int OpenScratch(const Journal& journal, const std::string& mark) {
  if (!IsInPlaceNameOf(journal.scratch, mark, {kScratch})) return -1;
  const std::string name = PrivateFolder() + "/" + journal.scratch;
  struct stat named {}, opened {};
  if (!OwnRegularFile(name, named)) return -1;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0 && (::fstat(fd, &opened) != 0 || !SameFile(opened, named))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Puts the old content back over a target whose copy was cut short, once the
// target's present bytes are set aside (`present` names them); the message.
std::string PutBack(const FoundTarget& target, int old, std::string& kept, const std::string& mark) {
  int error = 0, aside = -1;
  std::string present = CopyAside(kPresent, target.fd, mark, aside, error, false);
  const bool setAside = !present.empty() && ::fsync(aside) == 0;
  if (aside >= 0) ::close(aside);
  if (!setAside && error == 0) error = errno != 0 ? errno : EIO;
  const bool putBack = setAside && CopyInto(old, target.fd, error);
  const std::string presentLine = setAside ? Concat({"\n What it held before is set aside in:\n", present}) : "";
  if (putBack) {
    ::unlink(JournalOf(kept).c_str());
    ::unlink(kept.c_str());
    return Concat({" The last write of this file was cut short:\n", target.name,
                   "\n Its old content was put back from:\n", kept, presentLine});
  }
  KeepForTheUser(kept);
  const std::string cause = setAside ? Cause(error) : Cause(error) + InPrivateFolder();
  return Concat({" The last write of this file was cut short:\n", target.name, "\n Its old content could not be put back (",
                 cause, "); it is kept in:\n", kept, presentLine});
}

// Looks at one kept copy of the target (and its journal), which no writer
// may hold. The target as the copy found it, or as the copy left it: the
// kept copy, its journal and the new content go without a word. A copy cut
// short: the target's bytes are set aside and the old content goes back.
// Anything else is the user's: the target stays as it is and the kept copy
// is kept for the user. Either of the last two is told, naming the files.
// True when the journal was settled.
bool RecoverFrom(const FoundTarget& target, const std::string& keptName) {
  struct stat named {}, opened {};
  if (!OwnRegularFile(keptName, named)) return false;
  const int old = ::open(keptName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (old < 0) return false;
  // The lock is held until the end: no other reader or writer works on it meanwhile.
  Journal journal;
  const std::string mark = IdentityMark(target.st);
  // Without a whole journal of this file the copy over the target had not
  // started: the kept copy is left to the sweep of the next write.
  if (::flock(old, LOCK_EX | LOCK_NB) != 0 || ::fstat(old, &opened) != 0 || !SameFile(opened, named) ||
      !ReadJournal(JournalOf(keptName), journal) || journal.device != target.st.st_dev ||
      journal.inode != target.st.st_ino) {
    ::close(old);
    return false;
  }
  const int fresh = OpenScratch(journal, mark);
  std::string kept = keptName;
  std::string message;
  switch (Judge(target.fd, old, fresh, journal)) {
    case Found::Whole:
      ::unlink(JournalOf(kept).c_str());
      ::unlink(kept.c_str());
      break;
    case Found::CutShort:
      message = PutBack(target, old, kept, mark);
      break;
    case Found::Other:
      KeepForTheUser(kept);
      message = Concat({" A write of this file was cut short, but the file has changed since:\n", target.name,
                        "\n It is left as it is. Its content from before that write is kept in:\n", kept});
      break;
  }
  if (fresh >= 0) {
    ::unlink((PrivateFolder() + "/" + journal.scratch).c_str());
    ::close(fresh);
  }
  ::close(old);
  if (!message.empty()) ShowRecovery(message);
  return true;
}

bool ReplaceTarget(ReplacingOutput& output, bool ok, int& error) {
  std::error_code ec;
  if (ok) {
    Checkpoint();
    fs::rename(output.temporary, output.target, ec);
    if (ec) error = ec.value();
  }
  if (!ok || ec) {
    RemoveQuietly(output.temporary);
    return false;
  }
  Checkpoint();
  return true;
}

bool OpenTarget(ReplacingOutput& output, int& error, std::string& where) {
  std::error_code ec;
  const fs::file_status status = fs::status(output.target, ec);
  // A name that cannot even be looked up (too long, a folder on the way that
  // may not be searched) cannot be opened.
  if (status.type() == fs::file_type::none) {
    error = ec.value();
    return false;
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    if (!fs::is_character_file(status)) {
      error = fs::is_directory(status) ? EISDIR : 0;
      return false;
    }
    output.file = OpenStream(output.target, O_TRUNC, output.stream, error);
    return output.file != nullptr;
  }
  const bool replacing = fs::exists(status);
  struct stat replaced {};
  if (replacing) {
    const int probe = OpenDescriptor(output.target, 0, error);
    if (probe < 0) return false;
    if (::fstat(probe, &replaced) != 0) replaced = {};
    ::close(probe);
  }
  output.file = CreateTemporaryBeside(output, error);
  if (output.file == nullptr) return replacing && WriteInPlace(output, error, where);
  if (replacing) {
    fs::permissions(output.temporary, status.permissions() & fs::perms::all, ec);
    // What killed writes of the file replaced set aside goes once it is.
    if (replaced.st_ino != 0) output.stream->mark = IdentityMark(replaced);
  }
  return true;
}

}  // namespace

std::string ResolvedLinkTarget(const std::string& path) {
  fs::path p(path);
  std::error_code ec;
  for (int depth = 0; depth < kMaxLinkDepth && fs::is_symlink(p, ec); ++depth) {
    fs::path link = fs::read_symlink(p, ec);
    if (ec) break;
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return p.string();
}

std::string PrivateFolder() { return Concat({StateHome(), "/", kProgramFolder}); }

void RecoverInterruptedWrite(const std::string& path) {
  if (path.empty()) return;
  FoundTarget target{ResolvedLinkTarget(path)};
  if (::stat(target.name.c_str(), &target.st) != 0 || !S_ISREG(target.st.st_mode)) return;
  // Nothing was ever written in place where there is no private folder.
  if (!WhyNotPrivate(PrivateFolder()).empty()) return;
  const std::string mark = IdentityMark(target.st);
  const std::vector<std::string> kept = InPlaceFilesOf(mark, {kKept});
  IdentityLock lock;
  int error = 0;
  // While the lock is held, a writer is at work on the file.
  if (kept.empty() || !LockIdentity(mark, {}, lock, error)) return;
  target.fd = ::open(target.name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (target.fd < 0) target.fd = ::open(target.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat opened {};
  bool settled = false;
  if (target.fd >= 0 && ::fstat(target.fd, &opened) == 0 && SameFile(opened, target.st)) {
    for (const std::string& name : kept) settled = RecoverFrom(target, name) || settled;
  }
  if (target.fd >= 0) ::close(target.fd);
  // The new content that a write cut short before its journal had made is of no use now.
  if (settled) {
    for (const std::string& name : InPlaceFilesOf(mark, {kScratch})) RemoveIfUnheld(name);
  }
  UnlockIdentity(lock);
}

bool OpenReplacingOutput(const std::string& path, ReplacingOutput& output) {
  RecoverInterruptedWrite(path);
  output = ReplacingOutput{};
  output.name = path;
  NoteFailure({}, {});
  int error = ENOENT;
  std::string where;
  if (!path.empty()) {
    output.target = ResolvedLinkTarget(path);
    if (OpenTarget(output, error, where)) return true;
  }
  output.failure = error < 0 ? where : error != 0 ? Cause(error) + where : kNoFileOrDevice;
  NoteFailure(path, output.failure);
  return false;
}

bool CloseReplacingOutput(ReplacingOutput& output, bool writesOk) {
  if (output.file == nullptr) return false;
  const bool closed = FlushAndClose(output.file);
  output.file = nullptr;
  int error = output.stream ? output.stream->error : 0;
  if (!closed && error == 0) error = EIO;
  // Written in place, the new content went to the private folder.
  std::string where = !output.scratch.empty() && error != 0 ? InPrivateFolder() : std::string();
  bool ok = closed && writesOk;
  const bool device = output.scratch.empty() && output.temporary.empty();
  if (!output.scratch.empty()) ok = FinishInPlace(output, ok, error, where);
  else if (!device) ok = ReplaceTarget(output, ok, error);
  if (ok && !device) {
    RemoveLeftNewFiles(output.target);
    RemoveLeftInPlaceFiles(*output.stream);
  }
  ReleaseLock(output);
  output.failure = ok || error == 0 ? std::string() : Cause(error) + where;
  NoteFailure(ok ? std::string() : output.name, output.failure, output.kept);
  return ok;
}

std::FILE* OpenFileInPlace(const std::string& path, bool append) {
  RecoverInterruptedWrite(path);
  int error = 0;
  const int fd = path.empty() ? -1 : OpenDescriptor(path, O_CREAT | (append ? O_APPEND : O_TRUNC), error);
  std::shared_ptr<OutputStream> stream;
  std::FILE* file = fd < 0 ? nullptr : StreamOn(fd, stream, error, path);
  NoteFailure(file != nullptr ? std::string() : path,
              file != nullptr ? std::string() : error != 0 ? Cause(error) : kNoFileOrDevice);
  return file;
}

namespace {

void ShowOutputError(int code, const std::string& message) {
  if (DebugEnabled) DebugLog("Error():" + message);
  MsgDlg(message, platform::DialogType::Error, platform::mbOK);
  SetLastErrorCode(code);
  NoteFailure({}, {});
}

void ShowCantOpen(const std::string& fileName, const std::string& cause) {
  if (cause.empty()) {
    CantOpenFileError(fileName);
    return;
  }
  if (DebugEnabled) DebugLog("CantOpenFileError(): " + fileName);
  MsgDlg("Can't open file.  " + cause + ":\r" + TrimTrailing(fileName), platform::DialogType::Error,
         platform::mbOK);
  SetLastErrorCode(24);
  NoteFailure({}, {});
}

}  // namespace

void OutputError(int code, const std::string& fileName, const std::string& otherCause) {
  const bool known = lastFailureName == fileName && !fileName.empty();
  const std::string cause = known && !lastFailure.empty() ? lastFailure : otherCause;
  if (code == 24) {
    ShowCantOpen(fileName, cause);
    return;
  }
  const std::string text = ErrorMessageText(code);
  std::string message = text.substr(0, text.find('\n'));
  message += cause.empty() ? "\n" : "\n " + cause + ":\n";
  message += TrimTrailing(fileName);
  if (known && !lastKept.empty()) message += "\n Its old content is kept in:\n" + lastKept;
  ShowOutputError(code, message);
}

void OutputFileError(const std::string& fileName) {
  ShowCantOpen(fileName, lastFailureName == fileName ? lastFailure : std::string());
}

void OutputFileError(const std::string& fileName, int error) { ShowCantOpen(fileName, Cause(error)); }

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void RefuseFilesBesideForTests(int error) { refusedBeside = error; }

void LimitWritesForTests(long long bytes, int error, long long failures) {
  writeLimit = WriteLimit{bytes, error, failures};
}

void StopWritesForTests(long long bytes) { writeLimit = WriteLimit{bytes, 0, 0, true}; }

}  // namespace core
