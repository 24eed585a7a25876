#include "core/ReplacingOutput.h"

#include <fcntl.h>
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
#include <vector>

#include "core/DebugLog.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"

namespace core {

namespace fs = std::filesystem;

// The descriptor a replacing output writes through, and the first error a
// write or the close gave.
struct OutputStream {
  int fd = -1;
  int lock = -1;      // a second descriptor that holds the lock of the new file
  int keptLock = -1;  // written in place: the descriptor that holds the lock of the kept copy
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
} writeLimit;

std::string Cause(int error) { return std::generic_category().message(error); }

void NoteFailure(const std::string& name, const std::string& failure, const std::string& kept = {}) {
  lastFailure = failure;
  lastFailureName = name;
  lastKept = kept;
}

// A step between writes: a test's limit, once reached, ends the process here.
void Checkpoint() {
  if (writeLimit.left == 0 && writeLimit.error == 0) std::raise(SIGKILL);
}

// How many of n bytes a test's limit lets through.
size_t Allowed(size_t n) {
  if (writeLimit.left < 0) return n;
  const size_t allowed = std::min<unsigned long long>(n, static_cast<unsigned long long>(writeLimit.left));
  writeLimit.left -= static_cast<long long>(allowed);
  return allowed;
}

bool WriteAll(int fd, const char* data, size_t n, int& error) {
  const size_t allowed = Allowed(n);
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

void ReleaseLock(ReplacingOutput& output) {
  if (!output.stream) return;
  for (int* lock : {&output.stream->lock, &output.stream->keptLock}) {
    if (*lock >= 0) ::close(*lock);
    *lock = -1;
  }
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
bool CopyOver(int from, int to, int& error) {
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
    if (!WriteAll(to, buffer, static_cast<size_t>(n), error)) return false;
    size += n;
  }
  if (::ftruncate(to, size) == 0) return true;
  error = errno;
  return false;
}

// Copies the file `from` over the existing file `to` (opened afresh; never
// made nor emptied before the first byte is there).
bool CopyFile(const std::string& from, const std::string& to, int& error) {
  const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) {
    error = errno;
    return false;
  }
  const int out = OpenDescriptor(to, 0, error);
  bool ok = out >= 0 && CopyOver(in, out, error);
  if (ok && ::fsync(out) != 0) {
    error = errno;
    ok = false;
  }
  if (out >= 0 && ::close(out) != 0 && ok) {
    error = errno;
    ok = false;
  }
  ::close(in);
  if (!ok && error == 0) error = EIO;
  return ok;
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

// Removes the file when it is a regular file that no writer holds.
void RemoveIfUnheld(const fs::path& path) {
  struct stat before {};
  if (::lstat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) return;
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

// ---- Writing in place -------------------------------------------------------

std::string TemporaryFolder() {
  std::error_code ec;
  const fs::path folder = fs::temp_directory_path(ec);
  return ec ? std::string("/tmp") : folder.string();
}

// What a failure in the temporary folder adds to the system's cause, so that
// the message names the folder that lacks room rather than the target.
std::string InTemporaryFolder() { return " in the temporary folder " + TemporaryFolder(); }

// The mark of a target in the names of the files that writing it in place
// makes in the temporary folder: 16 hexadecimal digits of its full name.
std::string FullName(const std::string& target) {
  std::error_code ec;
  const std::string full = fs::absolute(target, ec).lexically_normal().string();
  return ec ? target : full;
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

std::string TargetMark(const std::string& target) { return HexText(Hash(kHashStart, FullName(target))); }

// The journal of a kept copy is named as the copy is, with its own prefix.
constexpr std::string_view kKept = "kept-", kScratch = "new-", kJournal = "journal-";
constexpr size_t kUniqueLength = 6;  // the characters mkostemp puts in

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

// The journal that goes with the kept copy of that name, and the other way round.
std::string Sibling(const std::string& path, std::string_view from, std::string_view to) {
  const fs::path p(path);
  return (p.parent_path() / (std::string(to) + p.filename().string().substr(from.size()))).string();
}
std::string JournalOf(const std::string& kept) { return Sibling(kept, kKept, kJournal); }

// What writes of the target in place left in the temporary folder when they
// were killed, where no writer holds it any more: the kept copies and new
// contents, then the journals whose kept copy is gone.
void RemoveLeftInPlaceFiles(const std::string& target) {
  const std::string mark = TargetMark(target);
  std::vector<fs::path> journals;
  std::error_code ec;
  fs::directory_iterator it(TemporaryFolder(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsInPlaceNameOf(name, mark)) RemoveIfUnheld(it->path());
    else if (IsInPlaceNameOf(name, mark, {kJournal})) journals.push_back(it->path());
  }
  for (const fs::path& journal : journals) {
    struct stat kept {};
    if (::lstat(Sibling(journal.string(), kJournal, kKept).c_str(), &kept) != 0 && errno == ENOENT) {
      ::unlink(journal.c_str());
    }
  }
}

// A new file in the temporary folder, named by the prefix, the target's mark
// and six unique characters, and locked for as long as `fd` (or a copy of
// it) stays open. Should another write's sweep remove it before it is
// locked, another is made.
std::string MakeTemporary(std::string_view prefix, const std::string& target, int& fd, int& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = (fs::path(TemporaryFolder()) / (std::string(prefix) + TargetMark(target) + "-XXXXXX")).string();
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
      error = errno;
      return {};
    }
    struct stat made {}, named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &made) == 0 && ::stat(name.c_str(), &named) == 0 &&
        made.st_ino == named.st_ino && made.st_dev == named.st_dev) {
      return name;
    }
    ::close(fd);
  }
  fd = -1;
  error = EEXIST;
  return {};
}

// A copy of the file's content in the temporary folder, locked through
// `out`, which stays open; its name, or empty when none could be made.
std::string KeepCopy(const std::string& path, int& out, int& error) {
  std::string name = MakeTemporary(kKept, path, out, error);
  if (name.empty()) return name;
  const int in = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) error = errno;
  const bool ok = in >= 0 && CopyOver(in, out, error);
  if (in >= 0) ::close(in);
  if (ok) return name;
  ::close(out);
  out = -1;
  RemoveQuietly(name);
  return name;
}

// The folder refused a new file beside the target: the old content is kept
// aside and the new one goes to a scratch file, both in the temporary folder
// (and named so that a later write of the target finds them, should this one
// be killed). Either failing, `where` says that it was there.
bool WriteInPlace(ReplacingOutput& output, int& error, std::string& where) {
  int kept = -1, fd = -1;
  output.kept = KeepCopy(output.target, kept, error);
  if (!output.kept.empty()) output.scratch = MakeTemporary(kScratch, output.target, fd, error);
  if (!output.scratch.empty()) output.file = StreamOn(fd, output.stream, error);
  if (output.file != nullptr) {
    output.stream->lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    output.stream->keptLock = kept;
    return true;
  }
  if (kept >= 0) ::close(kept);
  RemoveQuietly(output.scratch);
  RemoveQuietly(output.kept);
  where = InTemporaryFolder();
  return false;
}

// A kept copy that the error message will name is the user's: it takes a
// name that no later write sweeps away, and its journal goes.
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
// power cut). Before it starts, a journal beside the kept copy records what
// the finished target will be: its size and a checksum of its content, and
// the target's full name. The kept copy and the journal are on the disk
// before the target is touched; the journal goes only once the target is.
// The next read or write of the target that finds a kept copy and its
// journal, and no writer holding the copy, knows from the target whether
// that copy had finished.

struct Fingerprint {
  unsigned long long size = 0;
  uint64_t checksum = kHashStart;
  bool operator==(const Fingerprint&) const = default;
};

// The fingerprint of what is left to read of the descriptor; false when it
// cannot be read.
bool FingerprintOf(int fd, Fingerprint& print) {
  print = Fingerprint{};
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    print.size += static_cast<unsigned long long>(n);
    print.checksum = Hash(print.checksum, std::string_view(buffer, static_cast<size_t>(n)));
  }
}

bool FingerprintOf(const std::string& path, Fingerprint& print) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = FingerprintOf(fd, print);
  ::close(fd);
  return ok;
}

// The journal's lines: the size, the checksum, the length of the target's
// full name, that name, and an end line that only a whole journal has.
std::string JournalText(const std::string& target, const Fingerprint& print) {
  const std::string full = FullName(target);
  return Concat({"size ", std::to_string(print.size), "\nchecksum ", HexText(print.checksum), "\ntarget ",
                 std::to_string(full.size()), "\n", full, "\nend\n"});
}

// The journal's fingerprint when it is whole and written for the target.
bool ReadJournal(const std::string& journal, const std::string& target, Fingerprint& print) {
  constexpr size_t kMaxJournal = 1 << 14;
  const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text(kMaxJournal, '\0');
  size_t length = 0;
  for (;;) {
    const ssize_t n = ::read(fd, text.data() + length, text.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    length += static_cast<size_t>(n);
    if (length == text.size()) break;
  }
  ::close(fd);
  text.resize(length);
  unsigned long long size = 0, checksum = 0;
  size_t nameLength = 0;
  int used = 0;
  if (std::sscanf(text.c_str(), "size %llu\nchecksum %16llx\ntarget %zu\n%n", &size, &checksum, &nameLength,
                  &used) != 3 ||
      used <= 0) {
    return false;
  }
  print = Fingerprint{size, checksum};
  return text == JournalText(target, print);
}

// Writes the journal of the kept copy and puts it, and the kept copy, on the
// disk.
bool WriteJournal(const ReplacingOutput& output, int& error) {
  Fingerprint print;
  if (!FingerprintOf(output.scratch, print)) {
    error = errno != 0 ? errno : EIO;
    return false;
  }
  const std::string journal = JournalOf(output.kept);
  const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = errno;
    return false;
  }
  const std::string text = JournalText(output.target, print);
  bool ok = true;
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      ok = false;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  if (ok && (::fsync(fd) != 0 || ::fsync(output.stream->keptLock) != 0)) {
    error = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = errno;
    ok = false;
  }
  const int folder = ::open(TemporaryFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  if (!ok) ::unlink(journal.c_str());
  return ok;
}

// Copies the finished new content over the target, once its journal is
// written. Should that copy fail, the old content goes back; should that fail
// too, its copy stays where it is (output.kept still names it). A failure in
// the temporary folder sets `where`.
bool FinishInPlace(ReplacingOutput& output, bool ok, int& error, std::string& where) {
  bool putBack = true;
  if (ok) {
    Checkpoint();
    ok = WriteJournal(output, error);
    if (!ok) where = InTemporaryFolder();
  }
  if (ok) {
    ok = CopyFile(output.scratch, output.target, error);
    int ignored = 0;
    putBack = ok || CopyFile(output.kept, output.target, ignored);
    Checkpoint();
  }
  RemoveQuietly(output.scratch);
  if (putBack) {
    ::unlink(JournalOf(output.kept).c_str());
    RemoveQuietly(output.kept);
  } else {
    KeepForTheUser(output.kept);
  }
  return ok;
}

// ---- Putting back the old content of a target whose copy was cut short ------

// Writes the message box the user sees after a target was found broken.
void ShowRecovery(const std::string& message) {
  if (DebugEnabled) DebugLog(Concat({"RecoverInterruptedWrite(): ", message}));
  MsgDlg(message, platform::DialogType::Warning, platform::mbOK);
}

// Looks at one kept copy of the target (and its journal), which no writer
// may hold: the target matches the journal (the copy had finished) or the
// kept copy (it had not begun): both go; otherwise the kept copy goes back
// over the target, and then both go. When it cannot go back, it is kept
// for the user. Either way the user is told, naming both files. True when
// the journal was settled.
bool RecoverFrom(const std::string& target, const std::string& kept) {
  struct stat named {}, opened {};
  if (::lstat(kept.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  const int fd = ::open(kept.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // The lock is held until the end: no other reader or writer works on it meanwhile.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0 || ::lstat(kept.c_str(), &named) != 0 ||
      opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
    ::close(fd);
    return false;
  }
  const std::string journal = JournalOf(kept);
  Fingerprint finished, now, old;
  // Without a whole journal the copy over the target had not started: the
  // kept copy is left to the sweep of the next write.
  if (!ReadJournal(journal, target, finished) || !FingerprintOf(target, now)) {
    ::close(fd);
    return false;
  }
  const bool whole = now == finished || (FingerprintOf(fd, old) && now == old);
  int error = 0;
  bool putBack = whole;
  if (!whole) {
    const int out = OpenDescriptor(target, 0, error);
    putBack = out >= 0 && ::lseek(fd, 0, SEEK_SET) == 0 && CopyOver(fd, out, error) && ::fsync(out) == 0;
    if (!putBack && error == 0) error = errno != 0 ? errno : EIO;
    if (out >= 0 && ::close(out) != 0 && putBack) {
      error = errno;
      putBack = false;
    }
  }
  std::string keptName = kept;
  if (putBack) {
    ::unlink(journal.c_str());
    ::unlink(kept.c_str());
  } else {
    KeepForTheUser(keptName);
  }
  ::close(fd);
  if (whole) return true;
  const std::string message =
      putBack ? Concat({" The last write of this file was cut short:\n", target, "\n Its old content was put back from:\n",
                        kept})
              : Concat({" The last write of this file was cut short:\n", target,
                        "\n Its old content could not be put back (", Cause(error), "); it is kept in:\n", keptName});
  ShowRecovery(message);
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
  if (replacing) {
    const int probe = OpenDescriptor(output.target, 0, error);
    if (probe < 0) return false;
    ::close(probe);
  }
  output.file = CreateTemporaryBeside(output, error);
  if (output.file == nullptr) return replacing && WriteInPlace(output, error, where);
  if (replacing) fs::permissions(output.temporary, status.permissions() & fs::perms::all, ec);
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

void RecoverInterruptedWrite(const std::string& path) {
  if (path.empty()) return;
  const std::string target = ResolvedLinkTarget(path);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const std::string mark = TargetMark(target);
  std::vector<std::string> kept;
  std::error_code ec;
  fs::directory_iterator it(TemporaryFolder(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (IsInPlaceNameOf(it->path().filename().string(), mark, {kKept})) kept.push_back(it->path().string());
  }
  std::sort(kept.begin(), kept.end());
  bool settled = false;
  for (const std::string& name : kept) settled = RecoverFrom(target, name) || settled;
  // The new content that the write cut short had made is of no use now.
  if (!settled) return;
  for (it = fs::directory_iterator(TemporaryFolder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (IsInPlaceNameOf(it->path().filename().string(), mark, {kScratch})) RemoveIfUnheld(it->path());
  }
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
  output.failure = error != 0 ? Cause(error) + where : kNoFileOrDevice;
  NoteFailure(path, output.failure);
  return false;
}

bool CloseReplacingOutput(ReplacingOutput& output, bool writesOk) {
  if (output.file == nullptr) return false;
  const bool closed = FlushAndClose(output.file);
  output.file = nullptr;
  int error = output.stream ? output.stream->error : 0;
  if (!closed && error == 0) error = EIO;
  // Written in place, the new content went to the temporary folder.
  std::string where = !output.scratch.empty() && error != 0 ? InTemporaryFolder() : std::string();
  bool ok = closed && writesOk;
  const bool device = output.scratch.empty() && output.temporary.empty();
  if (!output.scratch.empty()) ok = FinishInPlace(output, ok, error, where);
  else if (!device) ok = ReplaceTarget(output, ok, error);
  if (ok && !device) {
    RemoveLeftNewFiles(output.target);
    RemoveLeftInPlaceFiles(output.target);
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

}  // namespace core
