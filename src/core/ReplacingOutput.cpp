#include "core/ReplacingOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/DebugLog.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"

namespace core {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr const char* kNoFileOrDevice = "Not a regular file or a device";

int refusedBeside = 0;
std::string lastFailure;  // of the last open that failed; empty after one that succeeded

std::string Cause(int error) { return std::generic_category().message(error); }

// Opens the file for writing without ever waiting (a pipe without a reader
// would hold open() forever), and keeps it only when it is a regular file or
// a character device. flags adds O_CREAT, O_EXCL or O_TRUNC. On failure the
// system's error number, or 0 for a file of another kind.
std::FILE* OpenForWriting(const std::string& name, int flags, int& error) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | flags, 0666);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
    ::close(fd);
    error = 0;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    error = errno;
    ::close(fd);
  }
  return file;
}

std::FILE* OpenForReading(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return file;
}

bool FlushAndClose(std::FILE* file) {
  bool ok = std::fflush(file) == 0 && std::ferror(file) == 0;
  return std::fclose(file) == 0 && ok;
}

bool CopyBytes(std::FILE* in, std::FILE* out) {
  char buffer[1 << 16];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    if (std::fwrite(buffer, 1, n, out) != n) return false;
  }
  return std::ferror(in) == 0;
}

// Copies the file's bytes into the file `to` (opened with the flags); both
// closed afterwards.
bool CopyFile(const std::string& from, const std::string& to, int flags, int& error) {
  std::FILE* in = OpenForReading(from);
  if (in == nullptr) {
    error = errno;
    return false;
  }
  std::FILE* out = OpenForWriting(to, flags, error);
  bool ok = out != nullptr && CopyBytes(in, out);
  if (ok && std::ferror(out) != 0) error = EIO;
  if (out != nullptr) ok = FlushAndClose(out) && ok;
  std::fclose(in);
  if (!ok && error == 0) error = EIO;
  return ok;
}

// Creates a file that did not exist before, beside the target. Its name is
// the target's, cut where needed so that it fits the folder's name limit.
std::FILE* CreateTemporaryBeside(const std::string& target, std::string& name, int& error) {
  static unsigned serial = 0;
  name.clear();
  if (refusedBeside != 0) {
    error = refusedBeside;
    return nullptr;
  }
  auto stamp = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFF);
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = target.substr(folder.size());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate =
        folder + FitFileName(base, ".tmp" + std::to_string(stamp) + "-" + std::to_string(++serial));
    if (std::FILE* f = OpenForWriting(candidate, O_CREAT | O_EXCL, error)) {
      name = candidate;
      return f;
    }
    if (error != EEXIST) return nullptr;
  }
  return nullptr;
}

// A copy of the file's content in the temporary folder; its name, or empty
// when none could be made.
std::string KeepCopy(const std::string& path, int& error) {
  std::error_code ec;
  const fs::path folder = fs::temp_directory_path(ec);
  std::string name = ((ec ? fs::path("/tmp") : folder) / "kept-XXXXXX").string();
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = errno;
    return {};
  }
  ::close(fd);
  if (CopyFile(path, name, O_TRUNC, error)) return name;
  fs::remove(name, ec);
  return {};
}

// The folder refused a new file beside the target: the target itself is
// written, its old content kept aside first.
bool WriteInPlace(ReplacingOutput& output, int& error) {
  output.kept = KeepCopy(output.target, error);
  if (output.kept.empty()) return false;
  output.file = OpenForWriting(output.target, O_TRUNC, error);
  if (output.file != nullptr) return true;
  std::error_code ec;
  fs::remove(output.kept, ec);
  output.kept.clear();
  return false;
}

// A file written in place: its copy goes once the write succeeded, or once
// it has been put back after a failed write. A copy that could not be put
// back stays in the temporary folder.
bool FinishInPlace(ReplacingOutput& output, bool ok) {
  int error = 0;
  std::error_code ec;
  if (ok || CopyFile(output.kept, output.target, O_TRUNC, error)) fs::remove(output.kept, ec);
  output.kept.clear();
  return ok;
}

bool OpenTarget(ReplacingOutput& output, int& error) {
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
    output.file = OpenForWriting(output.target, O_TRUNC, error);
    return output.file != nullptr;
  }
  const bool replacing = fs::exists(status);
  if (replacing) {
    std::FILE* probe = OpenForWriting(output.target, 0, error);
    if (probe == nullptr) return false;
    std::fclose(probe);
  }
  output.file = CreateTemporaryBeside(output.target, output.temporary, error);
  if (output.file == nullptr) return replacing && WriteInPlace(output, error);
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
  lastFailure.clear();
  int error = ENOENT;
  if (!path.empty()) {
    output.target = ResolvedLinkTarget(path);
    if (OpenTarget(output, error)) return true;
  }
  output.failure = error != 0 ? Cause(error) : kNoFileOrDevice;
  lastFailure = output.failure;
  return false;
}

std::FILE* OpenFileInPlace(const std::string& path, bool append) {
  int error = 0;
  std::FILE* file = path.empty() ? nullptr : OpenForWriting(path, O_CREAT | (append ? O_APPEND : O_TRUNC), error);
  lastFailure = file != nullptr ? std::string() : error != 0 ? Cause(error) : kNoFileOrDevice;
  return file;
}

void OutputError(int code) {
  if (code != 24 || lastFailure.empty()) {
    Error(code);
    return;
  }
  const std::string text = ErrorMessageText(code);
  const std::string message = text.substr(0, text.find('\n')) + "\n " + lastFailure + ".";
  if (DebugEnabled) DebugLog("Error():" + message);
  MsgDlg(message, platform::DialogType::Error, platform::mbOK);
  SetLastErrorCode(code);
}

void OutputFileError(const std::string& fileName) {
  if (lastFailure.empty()) {
    CantOpenFileError(fileName);
    return;
  }
  if (DebugEnabled) DebugLog("CantOpenFileError(): " + fileName);
  MsgDlg("Can't open file.  " + lastFailure + ":\r" + TrimTrailing(fileName), platform::DialogType::Error,
         platform::mbOK);
  SetLastErrorCode(24);
}

bool CloseReplacingOutput(ReplacingOutput& output, bool writesOk) {
  if (output.file == nullptr) return false;
  bool ok = FlushAndClose(output.file) && writesOk;
  output.file = nullptr;
  if (!output.kept.empty()) return FinishInPlace(output, ok);
  if (output.temporary.empty()) return ok;
  std::error_code ec;
  if (ok) fs::rename(output.temporary, output.target, ec);
  if (!ok || ec) {
    fs::remove(output.temporary, ec);
    return false;
  }
  return true;
}

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void RefuseFilesBesideForTests(int error) { refusedBeside = error; }

}  // namespace core
