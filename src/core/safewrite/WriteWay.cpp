#include "core/safewrite/WriteWay.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/safewrite/FileSteps.h"
#include "core/safewrite/KeptAttributes.h"
#include "core/safewrite/NewFileBeside.h"
#include "core/safewrite/PathWalk.h"
#include "core/safewrite/PrivateFolder.h"

namespace core::safewrite {

namespace {

constexpr mode_t kModeBits = 07777;

bool May(const Place& place, const char* name, int what) {
  return ::faccessat(place.folder, name, what, AT_EACCESS) == 0;
}

// Whether the process has the capability in its effective set.
bool Capable(int capability) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  return (data[capability / 32].effective & (1u << (capability % 32))) != 0;
}

// Whether the process is in the group: its own or a supplementary one.
bool InGroup(gid_t group) {
  if (group == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
  const int got = count > 0 ? ::getgroups(count, groups.data()) : 0;
  return std::find(groups.begin(), groups.begin() + std::max(got, 0), group) != groups.begin() + std::max(got, 0);
}

// Whether the user's new file may be given this owner and group: another
// owner, or a group the user is not a member of, only with CAP_CHOWN.
bool MayGiveOwnerAndGroup(const struct stat& st) {
  return (st.st_uid == ::geteuid() || Capable(CAP_CHOWN)) && (InGroup(st.st_gid) || Capable(CAP_CHOWN));
}

// The attributes (append-only, immutable) the system tells of the named
// file in the folder ("" for the folder itself).
uint64_t AttributesOf(int folder, const char* name) {
  struct statx st {};
  const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name == '\0' ? AT_EMPTY_PATH : 0);
  if (::statx(folder, name, flags, STATX_MODE, &st) != 0) return 0;
  return st.stx_attributes & st.stx_attributes_mask & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE);
}

// Whether the system lets a new file in the folder be renamed over the
// file of this identity: a folder that keeps its names lets none; one with
// the sticky bit, only the file's owner, the folder's, or a process with
// CAP_FOWNER.
bool MayRenameOver(const Place& place, const struct stat& st) {
  struct stat folder {};
  if (FolderKeepsItsNames(place) || ::fstat(place.folder, &folder) != 0) return false;
  return (folder.st_mode & S_ISVTX) == 0 || st.st_uid == ::geteuid() || folder.st_uid == ::geteuid() ||
         Capable(CAP_FOWNER);
}

// Whether the file has attributes of the user's own namespace, whose values
// only a reader of the file may read.
bool HasUsersAttributes(const Place& place) {
  const std::string name = PinnedName(place);
  const ssize_t size = ::llistxattr(name.c_str(), nullptr, 0);
  if (size <= 0) return false;
  std::string list(static_cast<size_t>(size), '\0');
  const ssize_t got = ::llistxattr(name.c_str(), list.data(), list.size());
  if (got < 0) return true;  // grew meanwhile: some there are
  for (size_t at = 0; at < static_cast<size_t>(got);) {
    const size_t end = std::min(list.find('\0', at), static_cast<size_t>(got));
    if (std::string_view(list).substr(at, end - at).starts_with("user.")) return true;
    at = end + 1;
  }
  return false;
}

Decision Refused(int error, std::string where = {}) {
  Decision decision;
  decision.error = error;
  decision.where = std::move(where);
  return decision;
}

Decision Way(WriteWay way, bool inPlaceToo = false) {
  Decision decision;
  decision.way = way;
  decision.inPlaceToo = inPlaceToo;
  return decision;
}

// Written in place, where the private folder has room to keep the old
// content; else refused, saying so.
Decision InPlaceIfRoom(const struct stat& st) {
  const std::string why = WhyNoRoomToKeep(st);
  return why.empty() ? Way(WriteWay::kInPlace) : Refused(-1, why);
}

// Whether a new file beside the file may take its place with all it has.
bool MayWriteBeside(const Place& place, const struct stat& st, bool readable) {
  return !NewFilesRefused() && MayReplaceByRenaming(st) && May(place, ".", W_OK | X_OK) &&
         MayRenameOver(place, st) && MayGiveOwnerAndGroup(st) && KeepsSetGroupID(st) &&
         (readable || !HasUsersAttributes(place));
}

// The system's answer to an open of the file looked at (`st`) as the write
// in place makes it, never waiting: 0, or its error number. Only that very
// file is opened, through a descriptor of its place (so that nothing put at
// its name meanwhile, a device, is ever opened); one that is no longer at
// its name is left to the writer, which looks again. A lease held on the
// file (EWOULDBLOCK) is a yes: the system checked the user's rights before
// it asked the holder to let go, and the write waits for the holder as it
// opens the file again.
int SystemLetsOpen(const Place& place, const struct stat& st, int access) {
  const int found = ::openat(place.folder, place.leaf.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (found < 0) return errno;
  struct stat at {};
  int fd = -1, error = 0;
  if (::fstat(found, &at) == 0 && S_ISREG(at.st_mode) && SameFile(at, st)) {
    fd = ::open(DescriptorName(found).c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    error = fd < 0 && errno != EWOULDBLOCK ? errno : 0;
  }
  if (fd >= 0) ::close(fd);
  ::close(found);
  return error;
}

// The write in place, decided by its own opens: the file opened for
// writing, and apart from that for reading (by its owner with the read bit
// lent, where that may be).
Decision InPlace(const Place& place, const struct stat& st) {
  if (const int error = SystemLetsOpen(place, st, O_WRONLY); error != 0) return Refused(error);
  const int error = SystemLetsOpen(place, st, O_RDONLY);
  if (error == 0 || (error == EACCES && MayLendOwnersRead(st))) return InPlaceIfRoom(st);
  return error == EACCES ? Refused(-1, kWriteOnlyNotKept) : Refused(error);
}

}  // namespace

bool KeepsSetGroupID(const struct stat& st) {
  return (st.st_mode & S_ISGID) == 0 || InGroup(st.st_gid) || Capable(CAP_FSETID);
}

bool MayLendOwnersRead(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & S_IRUSR) == 0 && KeepsSetGroupID(st);
}

bool FolderKeepsItsNames(const Place& place) { return AttributesOf(place.folder, "") != 0; }

bool WithOwnersReadOn(int fd, const std::function<void(const struct stat& lent)>& step) {
  const std::string byName = DescriptorName(fd);
  struct stat lent {}, now {};
  if (::fstat(fd, &lent) != 0 || !MayLendOwnersRead(lent)) return false;
  const mode_t was = lent.st_mode & kModeBits, granted = was | S_IRUSR;
  if (::chmod(byName.c_str(), granted) != 0) return false;
  const bool lends = ::fstat(fd, &now) == 0 && (now.st_mode & kModeBits) == granted;
  if (lends) step(lent);
  if (!lends || (::fstat(fd, &now) == 0 && (now.st_mode & kModeBits) == granted)) ::chmod(byName.c_str(), was);
  return lends;
}

bool WithOwnersReadAt(int folder, const std::string& leaf, const std::function<void(const struct stat& lent)>& step) {
  const int fd = ::openat(folder, leaf.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool lends = WithOwnersReadOn(fd, step);
  ::close(fd);
  return lends;
}

bool GiveBackModeBits(int fd, mode_t mode) {
  constexpr mode_t kTakenByWrites = S_ISUID | S_ISGID;
  const mode_t wanted = mode & kModeBits;
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  const mode_t was = now.st_mode & kModeBits;
  // Only the bits writes take off; a mode otherwise changed is someone's own.
  if (was == wanted || (was | (wanted & kTakenByWrites)) != wanted) return was == wanted;
  return ::fchmod(fd, wanted) == 0 && ::fstat(fd, &now) == 0 && (now.st_mode & kModeBits) == wanted;
}

Decision Decide(const Place& place, int looked, const struct stat& st) {
  const char* leaf = place.leaf.c_str();
  if (looked == ENOENT) {
    // A new file: the folder must take it.
    return May(place, ".", W_OK | X_OK) ? Way(WriteWay::kNewFile) : Refused(errno);
  }
  if (looked != 0) return Refused(looked);
  if (S_ISDIR(st.st_mode)) return Refused(EISDIR);
  if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) return Refused(0);
  if (!May(place, leaf, W_OK)) return Refused(errno);
  // An append-only file opens for appending alone, and nothing takes its place.
  if ((AttributesOf(place.folder, leaf) & STATX_ATTR_APPEND) != 0) return Refused(EPERM);
  if (S_ISCHR(st.st_mode)) return Way(WriteWay::kDevice);
  const bool readable = May(place, leaf, R_OK) || MayLendOwnersRead(st);
  if (MayWriteBeside(place, st, readable)) return Way(WriteWay::kBeside, readable);
  return InPlace(place, st);
}

}  // namespace core::safewrite
