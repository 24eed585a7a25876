#include "core/safewrite/NewFileBeside.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/ReplacingOutput.h"
#include "core/Utf8.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/OutputStream.h"
#include "core/safewrite/PathWalk.h"
#include "core/safewrite/WriteWay.h"

namespace core {
namespace safewrite {

namespace {

constexpr std::string_view kScratchMark = ".tmp";

int refusedBeside = 0;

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

// Whether a file is mounted over the target's name (a bind mount, as
// containers hand in one file): the system refuses to rename another file
// over it (EBUSY), as a folder refuses a new file, and it is written in place.
// A system that does not tell a mount's root shows one of another file
// system by its device.
bool MountedOver(const Place& place) {
  struct statx st {}, folder {};
  if (place.leaf.empty() ||
      ::statx(place.folder, place.leaf.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, 0, &st) != 0) {
    return false;
  }
  if ((st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) return (st.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  return ::statx(place.folder, "", AT_EMPTY_PATH, 0, &folder) == 0 &&
         (st.stx_dev_major != folder.stx_dev_major || st.stx_dev_minor != folder.stx_dev_minor);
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

}  // namespace

// Its name is the target's, cut where needed so that it fits the folder's
// name limit, and ".tmp", a stamp, "-" and a serial number.
std::FILE* CreateTemporaryBeside(ReplacingOutput& output, int& error) {
  static unsigned serial = 0;
  output.temporary.clear();
  const int refused = refusedBeside != 0               ? refusedBeside
                      : MountedOver(*output.place)         ? EBUSY
                      : FolderKeepsItsNames(*output.place) ? EPERM
                                                           : 0;
  if (refused != 0) {
    error = refused;
    return nullptr;
  }
  auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFF);
  const Place& place = *output.place;
  const std::string folder = output.target.substr(0, output.target.size() - place.leaf.size());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = FitFileName(place.leaf, std::string(kScratchMark) + std::to_string(stamp) + "-" +
                                                              std::to_string(++serial));
    const int fd = OpenDescriptor(place.folder, candidate, O_CREAT | O_EXCL, error);
    if (fd >= 0) {
      std::FILE* file = StreamOn(fd, output.stream, error);
      if (file == nullptr) {
        ::unlinkat(place.folder, candidate.c_str(), 0);
        return nullptr;
      }
      LockNewFile(fd, *output.stream);
      output.temporary = folder + candidate;
      return file;
    }
    if (error != EEXIST) return nullptr;
  }
  return nullptr;
}

std::FILE* CreateNewFile(ReplacingOutput& output, int& error) {
  if (!FolderKeepsItsNames(*output.place)) return CreateTemporaryBeside(output, error);
  output.temporary.clear();
  std::FILE* file = OpenStream(output.place->folder, output.place->leaf, O_CREAT | O_EXCL, output.stream, error);
  struct stat made {};
  if (file == nullptr || ::fstat(output.stream->fd, &made) != 0) return file;
  output.stream->atItsName = true;
  output.stream->device = made.st_dev;
  output.stream->inode = made.st_ino;
  return file;
}

bool FinishAtItsName(ReplacingOutput& output, bool ok, int& error) {
  const Place& place = *output.place;
  struct stat named {};
  if (!ok) {
    if (::fstatat(place.folder, place.leaf.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == output.stream->device && named.st_ino == output.stream->inode) {
      ::unlinkat(place.folder, place.leaf.c_str(), 0);
    }
    return false;
  }
  Checkpoint();
  return SyncFolder(OpenFolderForReading(place), FolderOf(place.name), error);
}

// The new file was put on the disk before it was closed; the rename is, by
// the sync of the folder, before the save says it is done.
bool ReplaceTarget(ReplacingOutput& output, bool ok, int& error) {
  const Place& place = *output.place;
  if (ok) {
    Checkpoint();
    ok = RenameFile(place.folder, output.temporary, output.target, error, output.newFile);
  }
  if (!ok) {
    RemoveQuietly(place.folder, output.temporary);
    return false;
  }
  Checkpoint();
  return SyncFolder(OpenFolderForReading(place), FolderOf(place.name), error);
}

void RemoveLeftNewFiles(const Place& target) {
  DIR* entries = ::fdopendir(OpenFolderForReading(target));
  if (entries == nullptr) return;
  std::vector<std::string> left;
  while (const dirent* entry = ::readdir(entries)) {
    if (IsNewFileNameOf(entry->d_name, target.leaf)) left.emplace_back(entry->d_name);
  }
  ::closedir(entries);
  for (const std::string& name : left) RemoveIfUnheld(target.folder, name);
}

}  // namespace safewrite

bool safewrite::NewFilesRefused() { return safewrite::refusedBeside != 0; }

void RefuseFilesBesideForTests(int error) { safewrite::refusedBeside = error; }

}  // namespace core
