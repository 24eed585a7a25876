#pragma once
// Where a file to be written stands: its folder, opened by a walk of the
// name part by part in which the system follows no symbolic link. Each link
// met on the way, in a folder on the way or as the last part, is followed
// by the walk itself, and only where the system would follow it for this
// user: in a folder that others may write and that keeps each file's name
// to its owner (the sticky bit: /tmp, a team's drop folder), only a link of
// the user's own or of the folder's owner. Any other link there may have
// been put in the user's way by another local user, pointing at a file or
// a folder of the user's (a home folder of mode 700, root's own folders),
// and is refused. The system's own rule (fs.protected_symlinks) is off on
// some machines and in many containers, and a name looked up again by the
// system could meet a link put in since; so every step of a write (the
// create, the rename, the write in place and the put-back) is made relative
// to the folder the walk opened and checked, never by the name again.
#include <sys/stat.h>

#include <string>

namespace core::safewrite {

struct Place {
  Place() = default;
  ~Place();
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;

  int folder = -1;     // the folder, open (O_PATH), whose identity was checked
  std::string leaf;    // the file's name in it: no link (it was followed), or nothing there yet
  std::string name;    // the whole name, its links followed as far as they were, as messages name the file
  // Where the name leads to one of the program's own descriptors (an entry
  // of its descriptor folder in /proc, safewrite/OwnDescriptors.h): a
  // duplicate of it, which is written through; `leaf` is then the entry.
  int descriptor = -1;
};

// Walks the name to the file's place; false where it cannot be found:
// `refused` then names the link not followed (the whole name given where it
// is that link) or says why a process's descriptor that the name leads to
// is not written, or else `error` is the system's error number (a folder on
// the way missing or closed to the user, a loop of links). Without
// `followLast`, a link as the last part is the place itself; an entry of a
// descriptor folder is never followed by its text, last or not.
bool WalkTo(const std::string& path, Place& place, int& error, std::string& refused, bool followLast = true);

// The file at the place, looked at without following a link: 0, or the
// system's error number.
int LookAt(const Place& place, struct stat& st);

// The folder of the place, open for reading (to sync it, or to list it); -1
// where it may not be.
int OpenFolderForReading(const Place& place);

// The name under which the system reaches the place's file through the
// folder the walk opened, and not through the name the user gave: for a
// library call that takes only a name (a read of the file's old content).
std::string PinnedName(const Place& place);

}  // namespace core::safewrite
