#include "core/safewrite/KeptAttributes.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/safewrite/CutMark.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/WriteWay.h"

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

// An attribute of the file replaced, and its value once read.
struct OldAttribute {
  std::string name, value;
  bool read = false;
};

// Reads the values not read yet, every one that can be; the system's error
// number for one that could not, else 0.
int ReadValues(int from, const char* path, std::vector<OldAttribute>& old) {
  int error = 0;
  for (OldAttribute& attribute : old) {
    if (attribute.read) continue;
    attribute.read = AttributeValue(attribute.value, [&](char* data, size_t size) {
      return path != nullptr ? ::getxattr(path, attribute.name.c_str(), data, size)
                             : ::fgetxattr(from, attribute.name.c_str(), data, size);
    });
    if (!attribute.read) error = errno;
  }
  return error;
}

// The attributes of the user's own namespace are read only with read
// access to the file, which a file the user may write but not read (mode
// 0200) does not give even to its owner. The owner may give it: the owner's
// read bit is set on that very file (by its descriptor's name, never by the
// path again) for as long as `read` runs, and the file's mode is put back at
// once, whatever the read did (WithOwnersReadOn). No one else gains by it
// (the bit is the owner's); the user's other processes may read the file
// meanwhile, as they could after a chmod of the user's own. Should the
// writer be killed in between, the file keeps all its bytes and only its
// owner's read bit stays on. The mode goes back only while it is the one set
// here: a mode someone set meanwhile (the user's own hands) stays. Not for a
// file of another owner, which only root may change and root reads anyway;
// nor for one whose mode the owner's chmod would not give back exactly (the
// set-group-ID bit of a group the owner is not in).
bool WithOwnersRead(int from, const std::function<int()>& read) {
  int error = EACCES;
  return WithOwnersReadOn(from, [&](const struct stat&) { error = read(); }) && error == 0;
}

// The values of the attributes of the file replaced. The values other than
// the user's own namespace's are read as the file is, never while its
// owner's read bit is lent: an access control list holds the owner's bits.
bool OldAttributes(int from, std::vector<OldAttribute>& old) {
  const std::string byName = DescriptorName(from);
  const char* path = PathOnly(from) ? byName.c_str() : nullptr;
  std::vector<std::string> names;
  if (!AttributeNames(names, [&](char* list, size_t size) {
        return path != nullptr ? ::listxattr(path, list, size) : ::flistxattr(from, list, size);
      })) {
    return false;
  }
  std::erase_if(names, OwnMark);
  for (std::string& name : names) old.push_back({std::move(name), {}, false});
  const int error = ReadValues(from, path, old);
  return error == 0 || (error == EACCES && WithOwnersRead(from, [&] { return ReadValues(from, path, old); }));
}

bool CopyAttributes(int from, int fd) {
  std::vector<OldAttribute> old;
  std::vector<std::string> fresh;
  if (!OldAttributes(from, old) ||
      !AttributeNames(fresh, [&](char* list, size_t size) { return ::flistxattr(fd, list, size); })) {
    return false;
  }
  std::unordered_set<std::string> kept;
  for (const OldAttribute& attribute : old) kept.insert(attribute.name);
  // What the new file got of its own (a folder's default access control
  // list) and the old one did not have goes.
  for (const std::string& name : fresh) {
    if (!kept.contains(name) && ::fremovexattr(fd, name.c_str()) != 0) return false;
  }
  for (const OldAttribute& attribute : old) {
    const char* name = attribute.name.c_str();
    std::string present;
    const bool same =
        AttributeValue(present, [&](char* data, size_t size) { return ::fgetxattr(fd, name, data, size); }) &&
        present == attribute.value;
    if (!same && ::fsetxattr(fd, name, attribute.value.data(), attribute.value.size(), 0) != 0) return false;
  }
  return true;
}

}  // namespace

bool MayReplaceByRenaming(const struct stat& replaced) { return replaced.st_nlink <= 1; }

// The owner and group first: a change of them takes the set-user-ID and
// set-group-ID bits off, which the mode then puts back. The attributes last,
// as the access control list they may hold sets the mode's group bits to
// its own mask, which the old mode's group bits already are (and takes the
// set-group-ID bit off where the writer is not in the group). The mode the
// new file ends with is looked at on its descriptor: it must be the old one
// exactly.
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
  return CopyAttributes(old, fd) && ::fstat(fd, &fresh) == 0 &&
         (fresh.st_mode & kModeBits) == (replaced.st_mode & kModeBits);
}

}  // namespace core::safewrite
