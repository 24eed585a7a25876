#pragma once
// What a file replaced by a new one beside it keeps: its owner, group, mode
// and extended attributes (its access control lists among them) go to the
// new file before it takes the file's place. A file with more than one link
// would leave its other links with the old content, so it is never replaced
// by renaming.
//
// Who shares such a file: a team writing it in a folder of the team's group
// (the new file would get the writer's own group, which the others may not
// write), root writing another user's file (the new file would be root's),
// and whoever the file's access control lists or other links let in. Where
// the new file cannot be given all of it (a group the writer is not a
// member of, a file of another owner, an attribute the system refuses), the
// file is written in place instead, as where the folder takes no new file.
#include <sys/stat.h>


namespace core::safewrite {

// Whether a file of this identity may be replaced by renaming: false for a
// file with more than one link.
bool MayReplaceByRenaming(const struct stat& replaced);

// Gives the new file (open as `fd`) the owner, group, mode and extended
// attributes of the file it replaces, open as `old` (whose identity,
// fstat() of it, is `replaced`): all of it from that one descriptor, never
// from the name again, which may name another file by now. The program's
// own marks (CutMark) are not given. A file of the user's own that the user
// may write but not read lends its owner the read bit for the moment its
// attributes are read, and has its mode back at once. False where some of
// it could not be given.
bool GiveAttributesOf(int old, const struct stat& replaced, int fd);

}  // namespace core::safewrite
