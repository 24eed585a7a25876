#include "core/safewrite/WriteWay.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// Whether the user's new file may be given this owner and group: root may
// give any; anyone else only its own user and a group it is a member of.
bool MayGiveOwnerAndGroup(const struct stat& st) {
  if (::geteuid() == 0) return true;
  if (st.st_uid != ::geteuid()) return false;
  if (st.st_gid == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
  const int got = count > 0 ? ::getgroups(count, groups.data()) : 0;
  return std::find(groups.begin(), groups.begin() + std::max(got, 0), st.st_gid) != groups.begin() + std::max(got, 0);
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

}  // namespace

bool MayLendOwnersRead(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IRUSR | S_ISGID)) == 0;
}

bool WithOwnersReadAt(int folder, const std::string& leaf, const std::function<void(const struct stat& lent)>& step) {
  const int fd = ::openat(folder, leaf.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const std::string byName = DescriptorName(fd);
  struct stat lent {};
  const bool lends = ::fstat(fd, &lent) == 0 && MayLendOwnersRead(lent) &&
                     ::chmod(byName.c_str(), (lent.st_mode & kModeBits) | S_IRUSR) == 0;
  if (lends) {
    step(lent);
    struct stat now {};
    const mode_t was = lent.st_mode & kModeBits;
    if (::fstat(fd, &now) == 0 && (now.st_mode & kModeBits) == (was | S_IRUSR)) ::chmod(byName.c_str(), was);
  }
  ::close(fd);
  return lends;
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
  if (S_ISCHR(st.st_mode)) return Way(WriteWay::kDevice);
  const bool readable = May(place, leaf, R_OK) || MayLendOwnersRead(st);
  const bool beside = !NewFilesRefused() && MayReplaceByRenaming(st) && May(place, ".", W_OK | X_OK) &&
                      MayGiveOwnerAndGroup(st) && (readable || !HasUsersAttributes(place));
  if (beside) return Way(WriteWay::kBeside, readable);
  if (readable) return InPlaceIfRoom(st);
  return Refused(-1, kWriteOnlyNotKept);
}

}  // namespace core::safewrite
