#pragma once
// The ordinary way of replacing a file: a new file beside the target, named
// after it, written whole and then renamed over it; and the new files that
// killed saves of a target left beside it.
#include <cstdio>
#include <string>

namespace core {
struct ReplacingOutput;
}

namespace core::safewrite {

struct Place;

// Creates a file that did not exist before, beside the target in the
// folder its place holds open, locked while it is written
// (output.temporary names it); null with the error when none could be made.
// A folder that lets no file in it be renamed or removed refuses it (EPERM):
// the new file could never take the target's place, nor go again.
std::FILE* CreateTemporaryBeside(ReplacingOutput& output, int& error);

// Creates the new file of a name that nothing has: beside it, to take the
// name when it is whole; in a folder that lets no file in it be renamed or
// removed, at the name itself, where nothing has it (the stream then holds
// atItsName).
std::FILE* CreateNewFile(ReplacingOutput& output, int& error);

// A new file made at its own name, closed: with ok, the folder's names are
// put on the disk; otherwise it goes where the folder lets it go. True when
// all of that succeeded.
bool FinishAtItsName(ReplacingOutput& output, bool ok, int& error);

// With ok, the new file (put on the disk as it was closed) takes the
// target's place, and the folder's names are put on the disk; otherwise, or
// when the rename fails, it is removed. True when all of that succeeded.
bool ReplaceTarget(ReplacingOutput& output, bool ok, int& error);

// Removes the new files that earlier writes of the target left beside it
// when they were killed. Nothing else is touched, and a file another writer
// is still writing is held by its lock.
void RemoveLeftNewFiles(const Place& target);

// Whether the tests have new files beside a target refused, as a folder
// that takes no new file refuses them.
bool NewFilesRefused();

}  // namespace core::safewrite
