// The replacing output itself: which way a target is written (a new file
// beside it, in place, or a device written itself), and the close that makes
// the new content the target's.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <system_error>

#include "core/ReplacingOutput.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/InPlaceWrite.h"
#include "core/safewrite/KeptAttributes.h"
#include "core/safewrite/Locks.h"
#include "core/safewrite/NewFileBeside.h"
#include "core/safewrite/OutputErrors.h"
#include "core/safewrite/OutputStream.h"
#include "core/safewrite/PrivateFolder.h"
#include "core/safewrite/Sweep.h"

namespace core {

namespace fs = std::filesystem;
using namespace safewrite;

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr const char* kNoFileOrDevice = "Not a regular file or a device";

void ReleaseLock(ReplacingOutput& output) {
  if (!output.stream) return;
  for (int* lock : {&output.stream->lock, &output.stream->keptLock, &output.stream->target}) {
    if (*lock >= 0) ::close(*lock);
    *lock = -1;
  }
  UnlockIdentity(output.stream->identityLock);
}

// Whether the user may write the file that a new one is to replace, and its
// identity, told without opening it for writing: such an open would break a
// lease that a file server holds on it for its clients.
bool MayReplace(const std::string& target, struct stat& replaced, int& error) {
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 || ::stat(target.c_str(), &replaced) != 0) {
    error = errno;
    return false;
  }
  return true;
}

// A file server's write lease on the target is given back before a new
// file takes its place; else the server's client would go on writing into a
// file no longer in the folder. An open for reading tells the holder to give
// it back (and never waits in the kernel); it is waited for once, as a
// writer in place waits. A read lease, which keeps only writers out, stays.
bool WaitForLeaseHolder(const std::string& target, int& error, std::string& where) {
  HolderWait wait;
  const int fd = OpenPastLeases(target, O_RDONLY, wait, error);
  if (fd >= 0) ::close(fd);
  if (fd >= 0 || error != EWOULDBLOCK) return true;
  error = -1;
  where = HolderText(Holder::kLease);
  return false;
}

// The new file beside the target goes again, unwritten.
void DropNewFile(ReplacingOutput& output) {
  FlushAndClose(output.file, output.stream.get(), false, output.temporary);
  output.file = nullptr;
  ReleaseLock(output);
  RemoveQuietly(output.temporary);
  output.stream.reset();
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
  if (replacing && (!MayReplace(output.target, replaced, error) || !WaitForLeaseHolder(output.target, error, where))) {
    return false;
  }
  if (replacing && !MayReplaceByRenaming(replaced)) return WriteInPlace(output, error, where);
  output.file = CreateTemporaryBeside(output, error);
  if (output.file == nullptr) return replacing && WriteInPlace(output, error, where);
  if (replacing && !GiveAttributesOf(output.target, replaced, output.stream->fd)) {
    DropNewFile(output);
    return WriteInPlace(output, error, where);
  }
  // What killed writes of the file replaced set aside goes once it is.
  if (replacing && replaced.st_ino != 0) output.stream->mark = IdentityMark(replaced);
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
  // A new file beside the target is put on the disk before it takes the target's place.
  const bool closed = FlushAndClose(output.file, output.stream.get(), writesOk && !output.temporary.empty(),
                                    output.temporary);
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
    RemoveLeftInPlaceFiles(*output.stream, output.target);
  }
  ReleaseLock(output);
  output.failure = ok || error == 0 ? std::string() : Cause(error) + where;
  NoteFailure(ok ? std::string() : output.name, output.failure, output.kept);
  return ok;
}

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace core
