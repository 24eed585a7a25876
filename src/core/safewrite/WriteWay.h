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
// the folder to take a new file and the file to have one link); else in
// place, which reads the file's old content to keep it whole should the
// write be cut short. A file the user may write but not read is read by its
// owner, who lends itself the read bit for the moment the file is opened
// (and its attributes read), and has its mode back at once. Anyone else who
// may write such a file but not read it (a member of its group writing a
// team's file of mode 0220) can neither give a new file its owner nor keep
// its old content: it is refused, saying so, before any question. So is a
// write in place whose old content the private folder's disk has no room to
// keep as the file stores it (WhyNoRoomToKeep).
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
// gave for it (0 and its identity, or the system's error number).
Decision Decide(const Place& place, int looked, const struct stat& st);

// Whether the user may lend itself the read bit of the file of this
// identity: a regular file of the user's own without it, and without the
// set-group-ID bit, which the owner's chmod may take off and could not give
// back.
bool MayLendOwnersRead(const struct stat& st);

// Runs `step` with the owner's read bit set on the file named `leaf` in the
// open folder (opened once, never following a link, and changed through
// that descriptor's name, never through the name again), and puts the mode
// back at once, while it is still the one set here (a mode someone set
// meanwhile stays). `lent` is the identity of the file lent to: what `step`
// opens is that file only where it is the same. False, with `step` not run,
// where the file is not one whose owner may lend it (MayLendOwnersRead).
bool WithOwnersReadAt(int folder, const std::string& leaf, const std::function<void(const struct stat& lent)>& step);

}  // namespace core::safewrite
