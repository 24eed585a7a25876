// The replacing output itself: which way a target is written (a new file
// beside it, in place, or a device written itself), and the close that makes
// the new content the target's.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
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
constexpr const char* kLinkNotFollowed = "Another user's symbolic link in a folder others may write is not followed";

// Tests: called once the file to be replaced is checked, before the new file
// takes what it has.
std::function<void()> beforeAttributes;

void ReleaseLock(ReplacingOutput& output) {
  if (!output.stream) return;
  for (int* lock : {&output.stream->lock, &output.stream->keptLock, &output.stream->target}) {
    if (*lock >= 0) ::close(*lock);
    *lock = -1;
  }
  UnlockIdentity(output.stream->identityLock);
}

// Whether the user may write the file that a new one is to replace, and
// that file opened, once: its identity, and later its attributes, come from
// that descriptor, so that they are the file's that was checked, whatever
// takes its name meanwhile. It is opened for reading, never following a
// link (the target is the name with its links followed, as far as they may
// be), and without opening it for writing, which would break a lease that a
// file server holds on it for its clients. The open for reading tells a
// holder of a write lease to give it back (and never waits in the kernel);
// it is waited for once, as a writer in place waits, so that no client of
// the server goes on writing into a file no longer in the folder. A read
// lease, which keeps only writers out, stays. A file the user may write but
// not read is opened without read access.
bool OpenReplaced(const std::string& target, int& old, struct stat& replaced, int& error, std::string& where) {
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    error = errno;
    return false;
  }
  HolderWait wait;
  old = OpenPastLeases(target, O_RDONLY | O_NOFOLLOW, wait, error);
  if (old < 0 && error == EWOULDBLOCK) {
    error = -1;
    where = HolderText(Holder::kLease);
    return false;
  }
  if (old < 0 && error == EACCES) old = ::open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (old < 0 || ::fstat(old, &replaced) != 0) {
    error = old < 0 && error != EACCES ? error : errno;
    if (old >= 0) ::close(old);
    old = -1;
    return false;
  }
  return true;
}

// The new file beside the target goes again, unwritten.
void DropNewFile(ReplacingOutput& output) {
  FlushAndClose(output.file, output.stream.get(), false, output.temporary);
  output.file = nullptr;
  ReleaseLock(output);
  RemoveQuietly(output.temporary);
  output.stream.reset();
}

// Makes the new file beside the target and gives it what the file it
// replaces (open as `old`, if any; its identity `replaced`) has; false, with
// no new file, where it cannot be so replaced.
bool NewFileBesideTarget(ReplacingOutput& output, int old, const struct stat& replaced, int& error) {
  if (old >= 0 && !MayReplaceByRenaming(replaced)) return false;
  output.file = CreateTemporaryBeside(output, error);
  if (output.file == nullptr || old < 0) return output.file != nullptr;
  if (beforeAttributes) beforeAttributes();
  if (!GiveAttributesOf(old, replaced, output.stream->fd)) {
    DropNewFile(output);
    return false;
  }
  // What killed writes of the file replaced set aside goes once it is.
  output.stream->mark = IdentityMark(replaced);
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
  int old = -1;
  if (replacing && !OpenReplaced(output.target, old, replaced, error, where)) return false;
  const bool beside = NewFileBesideTarget(output, old, replaced, error);
  if (old >= 0) ::close(old);
  return beside || (replacing && WriteInPlace(output, error, where));
}

// Whether the system follows a link (its identity `link`) found in the
// folder (`folder`) for this user: in a folder that others may write and in
// which only a file's owner may rename or remove it (the sticky bit: /tmp, a
// team's drop folder), only a link of the user's own or of the folder's
// owner; any other link there may have been put in the user's way by
// someone else. Root is held to this too, as the system holds it.
bool FollowedThere(const struct stat& link, const struct stat& folder) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Looks at the last part of `p` in its folder, which stays open meanwhile
// (the folder's identity is that of the folder holding the link): true with
// the text of a link that is followed; true with `refused` saying that a
// link is not (naming it, unless it is the name given, which the message
// names anyway); false where there is no link to follow (or it cannot be
// read).
bool NextLink(const fs::path& p, const std::string& given, std::string& text, std::string& refused) {
  const std::string leaf = p.filename().string();
  if (leaf.empty()) return false;
  const fs::path parent = p.has_parent_path() ? p.parent_path() : fs::path(".");
  const int folder = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  struct stat there {}, link {};
  bool found = ::fstat(folder, &there) == 0 && ::fstatat(folder, leaf.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
               S_ISLNK(link.st_mode);
  if (found && !FollowedThere(link, there)) {
    refused = p.string() == given ? std::string(kLinkNotFollowed) : Concat({kLinkNotFollowed, " (", p.string(), ")"});
  } else if (found) {
    // No other user may change a link that is followed in a shared folder.
    char buffer[PATH_MAX];
    const ssize_t n = ::readlinkat(folder, leaf.c_str(), buffer, sizeof buffer);
    found = n > 0 && static_cast<size_t>(n) < sizeof buffer;
    if (found) text.assign(buffer, static_cast<size_t>(n));
  }
  ::close(folder);
  return found;
}

}  // namespace

bool ResolvedLinkTarget(const std::string& path, std::string& target, std::string& refused) {
  fs::path p(path);
  refused.clear();
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    std::string text;
    if (!NextLink(p, path, text, refused)) break;
    if (!refused.empty()) return false;
    const fs::path link(text);
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  target = p.string();
  return true;
}

bool OpenReplacingOutput(const std::string& path, ReplacingOutput& output) {
  RecoverInterruptedWrite(path);
  output = ReplacingOutput{};
  output.name = path;
  NoteFailure({}, {});
  int error = ENOENT;
  std::string where;
  if (!path.empty() && !ResolvedLinkTarget(path, output.target, where)) {
    error = -1;
  } else if (!path.empty() && OpenTarget(output, error, where)) {
    return true;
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

void BeforeAttributesAreGivenForTests(std::function<void()> step) { beforeAttributes = std::move(step); }

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace core
