#pragma once
// Writing a file so that a failed write never destroys the file that was
// there before: the new content goes to a new file beside the target, which
// takes the target's place only when every write succeeded. Every writer of
// the program (estimate files, command files, model files) writes this way.
//
// The target is the named file with its symbolic links resolved, so that
// writing through a link replaces the file it points to and keeps the link.
// A target that exists but is no regular file (a device, a pipe, a
// directory) is never replaced: it is opened and written itself, so its own
// errors show. The new file gets the permission bits of the file it
// replaces before anything is written to it.
#include <cstdio>
#include <string>

namespace core {

struct ReplacingOutput {
  std::FILE* file = nullptr;
  std::string target;     // the file finally written
  std::string temporary;  // the new file beside it; empty when writing the target itself
};

// Opens the output for the named file. False when it cannot be created, or
// when the named file exists and may not be written.
bool OpenReplacingOutput(const std::string& path, ReplacingOutput& output);
// Closes the output. With writesOk and a clean flush and close, the new file
// takes the target's place and the result is true; otherwise the new file is
// removed, the target is left as it was and the result is false.
bool CloseReplacingOutput(ReplacingOutput& output, bool writesOk);

// The name with every symbolic link on its last part followed.
std::string ResolvedLinkTarget(const std::string& path);

// A write past the file-size limit then fails with an error instead of
// ending the program; called once at start.
void IgnoreFileSizeSignal();

}  // namespace core
