#pragma once
// The one decision of how a file is written: a new file made under a free
// name, a new file beside the target that takes its place, the target
// written in place, a device written itself, or a refusal and why. The
// check told before any question (WriteRefusal, DecideWrite) and the
// writer itself follow it, so that nothing is asked about a file that the
// writer would then refuse, and nothing the check lets through is refused
// for a reason it could have told.
//
// A file the user may write is written: beside it where the new file can be
// given all the file has (its owner, group, mode and attributes, which needs
// the folder to take a new file and the file to have one link) and where the
// system lets the new file be renamed over it; else in place, which reads the
// file's old content to keep it whole should the write be cut short. What
// the write in place will open is opened as it will be, for writing and,
// apart from that, for reading (an access control list may grant the one by
// one entry and the other by another, which no open for both satisfies), so
// that the system's own answer decides before anything is asked; an open for
// writing that cuts nothing changes nothing. A file the user may write but
// not read is read by its owner, who lends itself the read bit for the
// moment the file is opened (and its attributes read), and has its mode back
// at once, wherever giving it back restores the mode exactly. Anyone else
// who may write such a file but not read it (a member of its group writing a
// team's file of mode 0220) can neither give a new file its owner nor keep
// its old content: it is refused, saying so, before any question. So is a
// write in place whose old content the private folder's disk has no room to
// keep as the file stores it (WhyNoRoomToKeep).
//
// Where the system will refuse a step, the decision follows the kernel's
// rule for it, from what the system tells of the file and its folder: an
// append-only file takes no write but an append, and no new file in its
// place (refused at once, "Operation not permitted"); a folder that is
// append-only or immutable lets no file in it be renamed or removed (the
// file is written in place, and a new name is made at its place, since a
// new file beside it could never go again); in a folder with the sticky bit
// only the file's owner, the folder's or a process with CAP_FOWNER renames
// over a file; a chmod of a file whose group the caller is not in clears its
// set-group-ID bit unless the caller has CAP_FSETID.
#include <sys/stat.h>

#include <functional>
#include <string>

#include "core/ReplacingOutput.h"

namespace core::safewrite {

struct Place;

struct Decision {
  WriteWay way = WriteWay::kRefused;
  // Beside: the write in place may be made instead where the new file
  // cannot be made or given what the target has after all (the folder or
  // the file changed meanwhile).
  bool inPlaceToo = false;
  // Refused: the system's error number; -1 where `where` says why; 0 for a
  // file that is neither a regular file nor a device.
  int error = 0;
  std::string where;
};

// How the file at the place is written. `looked` and `st` are what LookAt
// gave for it (0 and its identity, or the system's error number). A file
// that would be written in place is opened for the answer, for writing and
// for reading, never waiting.
Decision Decide(const Place& place, int looked, const struct stat& st);

// Whether a chmod by this process keeps the file's set-group-ID bit (the
// kernel's rule: the caller is in the file's group, or has CAP_FSETID); true
// for a file without it.
bool KeepsSetGroupID(const struct stat& st);

// Whether the user may lend itself the read bit of the file of this
// identity: a regular file of the user's own without it, whose mode the
// owner's chmod gives back exactly (KeepsSetGroupID).
bool MayLendOwnersRead(const struct stat& st);

// Whether the folder of the place lets no file in it be renamed or removed
// (append-only or immutable): a new file is then made at its own name.
bool FolderKeepsItsNames(const Place& place);

// Runs `step` with the owner's read bit set on the file named `leaf` in the
// open folder (opened once, never following a link, and changed through
// that descriptor's name, never through the name again), and puts the mode
// back at once, while it is still the one set here (a mode someone set
// meanwhile stays). `lent` is the identity of the file lent to: what `step`
// opens is that file only where it is the same. False, with `step` not run,
// where the file is not one whose owner may lend it (MayLendOwnersRead), or
// where the mode the chmod left, looked at on the descriptor, is not the one
// asked for (it is then put back as far as it may be).
bool WithOwnersReadAt(int folder, const std::string& leaf, const std::function<void(const struct stat& lent)>& step);
// The same for the file open as `fd` (a descriptor of any kind, O_PATH too).
bool WithOwnersReadOn(int fd, const std::function<void(const struct stat& lent)>& step);

// Gives the open file back the mode bits of `mode` that a write took off
// (the kernel clears the set-user-ID and set-group-ID bits as a file is
// written or cut by a process without CAP_FSETID), where the user may set
// them (the owner; the set-group-ID bit as KeepsSetGroupID says); a mode
// that differs otherwise (someone's chmod meanwhile) is left as it is.
// Whether the file has the mode, looked at on the descriptor.
bool GiveBackModeBits(int fd, mode_t mode);

}  // namespace core::safewrite
