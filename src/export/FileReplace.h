#pragma once
// Replacing a file only when its new content was written whole: the content
// goes to a new file beside the target, which is renamed over the target at
// the end; a failure removes it and leaves the target as it was. A symbolic
// link is followed: the file it names is replaced and the link kept.
#include <string>

namespace exports {

// A new empty file in the target's folder; empty when none can be created.
std::string TemporaryFileBeside(const std::string& path);
// Gives the temporary file the target's read, write and execute bits (those of a new file
// when there is no target) and renames it over the target; on failure
// removes it. False when the rename failed.
bool CommitTemporaryFile(const std::string& temporary, const std::string& path);
void DiscardTemporaryFile(const std::string& temporary);

}  // namespace exports
