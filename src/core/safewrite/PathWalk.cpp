#include "core/safewrite/PathWalk.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <utility>

#include "core/TextHelpers.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/OwnDescriptors.h"

namespace core::safewrite {

namespace {

constexpr int kMaxLinks = 40;  // as the system allows on one name
constexpr const char* kLinkNotFollowed = "Another user's symbolic link in a folder others may write is not followed";

// The parts of a name, without empty ones and "."; a name that ends in "/"
// (or "/.") names a folder, and keeps "." as its last part so that it is
// never taken for a file of that name.
std::deque<std::string> PartsOf(const std::string& name) {
  std::deque<std::string> parts;
  for (size_t at = 0; at < name.size();) {
    const size_t end = std::min(name.find('/', at), name.size());
    if (end > at && name.compare(at, end - at, ".") != 0) parts.emplace_back(name, at, end - at);
    at = end + 1;
  }
  if (!name.empty() && (name.back() == '/' || name.ends_with("/.") || name == ".")) parts.emplace_back(".");
  return parts;
}

std::string Joined(const std::string& folder, const std::string& part) {
  if (folder.empty()) return part;
  return folder.back() == '/' ? folder + part : folder + "/" + part;
}

// Whether the system follows a link (its identity `link`) found in the
// folder (`folder`) for this user: in a folder that others may write and in
// which only a file's owner may rename or remove it, only a link of the
// user's own or of the folder's owner. Root is held to this too, as the
// system holds it.
bool FollowedThere(const struct stat& link, const struct stat& folder) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The walk so far: the folder reached (open), its name, and the parts left.
struct Walk {
  int folder = -1;
  std::string walked;
  std::deque<std::string> parts;
  int links = 0;
  bool followLast = true;
  bool slash = false;  // the name (or the text of the last link followed) ends in "/"
  // Whether only the "." that a name ending in "/" keeps is left: the part
  // just looked at is the last one of a name that names a folder.
  bool OnlySlashLeft() const { return slash && parts.size() == 1 && parts.front() == "."; }
  ~Walk() {
    if (folder >= 0) ::close(folder);
  }
  void MoveTo(int next, std::string name) {
    if (folder >= 0) ::close(folder);
    folder = next;
    walked = std::move(name);
  }
};

// Opens the folder a walk starts from: the root for a full name, else the
// working folder.
bool StartAt(Walk& walk, bool root, int& error) {
  const int fd = ::open(root ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  walk.MoveTo(fd, root ? "/" : "");
  return true;
}

// Whether the link met as `part` is one of the system's own (in /proc) that
// leads to what has no name in any folder (a pipe, a socket: its text is
// "pipe:[N]" and names nothing): the system follows such a link to the
// thing itself, which no walk of its text would find. As the last part it
// is no regular file and no device (error 0); before more parts, no folder.
bool NamelessObject(const Walk& walk, const std::string& part, int& error) {
  struct statfs fs {};
  if (::fstatfs(walk.folder, &fs) != 0 || fs.f_type != PROC_SUPER_MAGIC) return false;
  const int fd = ::openat(walk.folder, part.c_str(), O_PATH | O_CLOEXEC);
  struct stat st {};
  const bool named = fd < 0 || ::fstat(fd, &st) != 0 || S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) ||
                     S_ISDIR(st.st_mode) || S_ISBLK(st.st_mode);
  if (fd >= 0) ::close(fd);
  if (named) return false;
  error = walk.parts.empty() ? 0 : ENOTDIR;
  return true;
}

// Follows the link (open as `link`, its identity `st`) met as `part` in the
// walk's folder: its text goes before the parts left. False where it is not
// followed or cannot be read.
bool Follow(Walk& walk, int link, const struct stat& st, const std::string& part, const std::string& given,
            int& error, std::string& refused) {
  struct stat there {};
  if (::fstat(walk.folder, &there) != 0) {
    error = errno;
    return false;
  }
  if (!FollowedThere(st, there)) {
    const std::string name = Joined(walk.walked, part);
    refused = name == given ? std::string(kLinkNotFollowed) : Concat({kLinkNotFollowed, " (", name, ")"});
    return false;
  }
  if (NamelessObject(walk, part, error)) return false;
  char text[PATH_MAX];
  const ssize_t n = ::readlinkat(link, "", text, sizeof text);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof text || ++walk.links > kMaxLinks) {
    error = n < 0 ? errno : n == 0 ? ENOENT : ELOOP;
    return false;
  }
  const std::string target(text, static_cast<size_t>(n));
  if (walk.parts.empty()) walk.slash = target.ends_with('/');
  std::deque<std::string> parts = PartsOf(target);
  walk.parts.insert(walk.parts.begin(), parts.begin(), parts.end());
  return target.front() != '/' || StartAt(walk, true, error);
}

// One step of the walk: the next part looked at in the walk's folder.
// True with `done` where the place is found (the last part, no link, or
// nothing of that name yet); true without it where the walk goes on.
bool Step(Walk& walk, Place& place, const std::string& given, bool& done, int& error, std::string& refused) {
  const std::string part = std::move(walk.parts.front());
  walk.parts.pop_front();
  const bool last = walk.parts.empty();
  if (AtDescriptorEntry(walk.folder, part, last, place.descriptor, refused)) {
    done = refused.empty();
    if (done) place.leaf = part;
    return done;
  }
  const int fd = ::openat(walk.folder, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    error = errno;
    if (fd >= 0) ::close(fd);
    done = last && error == ENOENT;
    // A file is never made under a name that ends in "/", as the system says.
    if (error == ENOENT && walk.OnlySlashLeft()) error = EISDIR;
  } else if (S_ISLNK(st.st_mode) && (!last || walk.followLast)) {
    const bool followed = Follow(walk, fd, st, part, given, error, refused);
    ::close(fd);
    return followed;
  } else if (last || !S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = !last && walk.OnlySlashLeft() ? EISDIR : ENOTDIR;
    done = last;
  } else {
    walk.MoveTo(fd, Joined(walk.walked, part));
    return true;
  }
  if (done) place.leaf = part;
  return done;
}

}  // namespace

Place::~Place() {
  if (folder >= 0) ::close(folder);
  if (descriptor >= 0) ::close(descriptor);
}

bool WalkTo(const std::string& path, Place& place, int& error, std::string& refused, bool followLast) {
  Walk walk;
  walk.followLast = followLast;
  refused.clear();
  if (path.empty()) {
    error = ENOENT;
    return false;
  }
  if (!StartAt(walk, path.front() == '/', error)) return false;
  walk.parts = PartsOf(path);
  walk.slash = path.ends_with('/');
  if (walk.parts.empty()) walk.parts.emplace_back(".");  // the root itself
  for (bool done = false; !done;) {
    if (!Step(walk, place, path, done, error, refused)) return false;
  }
  place.name = Joined(walk.walked, place.leaf);
  place.folder = std::exchange(walk.folder, -1);
  return true;
}

int LookAt(const Place& place, struct stat& st) {
  return ::fstatat(place.folder, place.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

int OpenFolderForReading(const Place& place) {
  return ::openat(place.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::string PinnedName(const Place& place) {
  return DescriptorName(place.folder) + "/" + place.leaf;
}

}  // namespace core::safewrite
