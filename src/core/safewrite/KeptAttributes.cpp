#include "core/safewrite/KeptAttributes.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/safewrite/CutMark.h"

namespace core::safewrite {

namespace {

constexpr mode_t kModeBits = 07777;

// The names of the extended attributes (a list of names, each ended by a
// nul); false when they cannot be listed. A file system that keeps none
// lists none.
template <typename List>
bool AttributeNames(std::vector<std::string>& names, const List& list) {
  names.clear();
  for (;;) {
    const ssize_t size = list(nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    std::string text(static_cast<size_t>(size), '\0');
    const ssize_t got = size == 0 ? 0 : list(text.data(), text.size());
    if (got < 0 && errno == ERANGE) continue;  // grew meanwhile
    if (got < 0) return errno == ENOTSUP;
    text.resize(static_cast<size_t>(got));
    for (size_t at = 0; at < text.size();) {
      const size_t end = std::min(text.find('\0', at), text.size());
      if (end > at) names.emplace_back(text, at, end - at);
      at = end + 1;
    }
    return true;
  }
}

// The value of one attribute; false when it cannot be read.
template <typename Get>
bool AttributeValue(std::string& value, const Get& get) {
  for (;;) {
    const ssize_t size = get(nullptr, 0);
    if (size < 0) return false;
    value.assign(static_cast<size_t>(size), '\0');
    const ssize_t got = size == 0 ? 0 : get(value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return false;
    value.resize(static_cast<size_t>(got));
    return true;
  }
}

// The descriptor of the file replaced may be one without read access (a
// file the user may write but not read): its attributes are then reached by
// the descriptor's own name, which names that very file.
bool PathOnly(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_PATH) != 0;
}

// The program's own marks (of a write in place) are the old file's, never
// the new one's.
bool OwnMark(const std::string& name) { return name.starts_with(kOwnMarks); }

bool CopyAttributes(int from, int fd) {
  const std::string byName = "/proc/self/fd/" + std::to_string(from);
  const char* path = PathOnly(from) ? byName.c_str() : nullptr;
  std::vector<std::string> old, fresh;
  if (!AttributeNames(old, [&](char* list, size_t size) {
        return path != nullptr ? ::listxattr(path, list, size) : ::flistxattr(from, list, size);
      }) ||
      !AttributeNames(fresh, [&](char* list, size_t size) { return ::flistxattr(fd, list, size); })) {
    return false;
  }
  std::erase_if(old, OwnMark);
  const std::unordered_set<std::string> kept(old.begin(), old.end());
  // What the new file got of its own (a folder's default access control
  // list) and the old one did not have goes.
  for (const std::string& name : fresh) {
    if (!kept.contains(name) && ::fremovexattr(fd, name.c_str()) != 0) return false;
  }
  for (const std::string& name : old) {
    std::string value, present;
    if (!AttributeValue(value, [&](char* data, size_t size) {
          return path != nullptr ? ::getxattr(path, name.c_str(), data, size)
                                 : ::fgetxattr(from, name.c_str(), data, size);
        })) {
      return false;
    }
    const bool same =
        AttributeValue(present, [&](char* data, size_t size) { return ::fgetxattr(fd, name.c_str(), data, size); }) &&
        present == value;
    if (!same && ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

}  // namespace

bool MayReplaceByRenaming(const struct stat& replaced) { return replaced.st_nlink <= 1; }

// The owner and group first: a change of them takes the set-user-ID and
// set-group-ID bits off, which the mode then puts back. The attributes last,
// as the access control list they may hold sets the mode's group bits to
// its own mask, which the old mode's group bits already are.
bool GiveAttributesOf(int old, const struct stat& replaced, int fd) {
  struct stat fresh {};
  if (::fstat(fd, &fresh) != 0) return false;
  if ((fresh.st_uid != replaced.st_uid || fresh.st_gid != replaced.st_gid) &&
      ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
    return false;
  }
  if (::fstat(fd, &fresh) != 0) return false;
  if ((fresh.st_mode & kModeBits) != (replaced.st_mode & kModeBits) &&
      ::fchmod(fd, replaced.st_mode & kModeBits) != 0) {
    return false;
  }
  return CopyAttributes(old, fd);
}

}  // namespace core::safewrite
