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
std::string TargetMark(const std::string& target) {
  std::error_code ec;
  const std::string full = fs::absolute(target, ec).lexically_normal().string();
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : ec ? target : full) hash = (hash ^ c) * 1099511628211ull;
  static const char kDigits[] = "0123456789abcdef";
  std::string mark;
  for (int shift = 60; shift >= 0; shift -= 4) mark += kDigits[(hash >> shift) & 0xF];
  return mark;
}

constexpr std::string_view kKept = "kept-", kScratch = "new-";
constexpr size_t kUniqueLength = 6;  // the characters mkostemp puts in

// Whether the name is one that writing the target with this mark in place
// gives its kept copy or its new content: the prefix, the mark, "-" and the
// six characters that made it unique.
bool IsInPlaceNameOf(std::string_view name, const std::string& mark) {
  for (std::string_view prefix : {kKept, kScratch}) {
    if (name.size() != prefix.size() + mark.size() + 1 + kUniqueLength || !name.starts_with(prefix)) continue;
    const std::string_view rest = name.substr(prefix.size());
    return rest.starts_with(mark) && rest[mark.size()] == '-' &&
           std::all_of(rest.end() - kUniqueLength, rest.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
  }
  return false;
}

// What writes of the target in place left in the temporary folder when they
// were killed, where no writer holds it any more.
void RemoveLeftInPlaceFiles(const std::string& target) {
  const std::string mark = TargetMark(target);
  std::error_code ec;
  fs::directory_iterator it(TemporaryFolder(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (IsInPlaceNameOf(it->path().filename().string(), mark)) RemoveIfUnheld(it->path());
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
// name that no later write sweeps away.
void KeepForTheUser(std::string& kept) {
  const fs::path path(kept);
  const std::string name = path.filename().string();
  const fs::path renamed = path.parent_path() / ("old-" + name.substr(kKept.size()));
  if (name.starts_with(kKept) && ::rename(kept.c_str(), renamed.c_str()) == 0) kept = renamed.string();
}

// Copies the finished new content over the target. Should that fail, the
// old content goes back; should that fail too, its copy stays where it is
// (output.kept still names it).
bool FinishInPlace(ReplacingOutput& output, bool ok, int& error) {
  bool putBack = true;
  if (ok) {
    Checkpoint();
    ok = CopyFile(output.scratch, output.target, error);
    int ignored = 0;
    putBack = ok || CopyFile(output.kept, output.target, ignored);
    Checkpoint();
  }
  RemoveQuietly(output.scratch);
  if (putBack) RemoveQuietly(output.kept);
  else KeepForTheUser(output.kept);
  return ok;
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

bool OpenReplacingOutput(const std::string& path, ReplacingOutput& output) {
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
  const std::string where = !output.scratch.empty() && error != 0 ? InTemporaryFolder() : std::string();
  bool ok = closed && writesOk;
  const bool device = output.scratch.empty() && output.temporary.empty();
  if (!output.scratch.empty()) ok = FinishInPlace(output, ok, error);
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
