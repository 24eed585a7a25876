#pragma once
// Writing a file in place, for a folder that refuses a new file beside it
// (a shared folder in which the user may change files but not add them).
#include <string>

namespace core {
struct ReplacingOutput;
}

namespace core::safewrite {

// Under the lock of the target's identity, the old content is kept aside
// and the new one goes to a scratch file, both in the private folder (and
// named so that a later read or write of the target finds them, should this
// one be killed). The target stays open, so that the copy goes into the file
// whose content was kept. The open waits for a lease holder, and the locks
// for other holders, for one wait in all. A failure in the private folder
// sets `where`; where the folder may not be used, or another process still
// holds the target (a writer, a lock, a lease), error is -1 and `where`
// says why.
bool WriteInPlace(ReplacingOutput& output, int& error, std::string& where);

// Copies the finished new content over the target, once its journal is
// written. Should that copy fail, the old content goes back; should that fail
// too, its copy stays where it is (output.kept still names it). The new
// content goes only once the journal is gone. A failure in the private
// folder sets `where`.
bool FinishInPlace(ReplacingOutput& output, bool ok, int& error, std::string& where);

// A kept copy that a message will name is the user's: it takes a name that
// no later write sweeps away ("old-"), and its journal goes.
void KeepForTheUser(std::string& kept);

}  // namespace core::safewrite
