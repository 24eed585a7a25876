#pragma once
// Writing a file so that a failed write never destroys the file that was
// there before: the new content goes to a new file beside the target, which
// takes the target's place only when every write succeeded. Every writer of
// the program (estimate files, command files, model files, exports) writes
// this way.
//
// The target is the named file with its symbolic links resolved, so that
// writing through a link replaces the file it points to and keeps the link.
// A character device is never replaced: it is opened and written itself, so
// its own errors show. Anything else that is no regular file (a directory, a
// pipe, a socket) is refused, and no open ever waits (a pipe without a reader
// would hold it forever). The new file gets the permission bits of the file
// it replaces before anything is written to it.
//
// A folder that refuses the new file (a shared folder in which the user may
// change files but not add them) still lets an existing file be written: it
// is then written in place, with a copy of its old content kept in the
// temporary folder until the write has succeeded and put back when it fails.
#include <cstdio>
#include <string>

namespace core {

struct ReplacingOutput {
  std::FILE* file = nullptr;
  std::string target;     // the file finally written
  std::string temporary;  // the new file beside it; empty when writing the target itself
  std::string kept;       // the copy of the old content of a file written in place
  std::string failure;    // why the output could not be opened, as the system says it
};

// Opens the output for the named file. False when it cannot be created, or
// when the named file exists and may not be written; output.failure then
// tells why.
bool OpenReplacingOutput(const std::string& path, ReplacingOutput& output);
// Closes the output. With writesOk and a clean flush and close, the new file
// takes the target's place and the result is true; otherwise the new file is
// removed, the target is left as it was (a file written in place gets its
// old content back) and the result is false.
bool CloseReplacingOutput(ReplacingOutput& output, bool writesOk);

// For the writers that add to a file or rewrite it as it is (the legacy
// report files): opens the named file for writing in place, at its end with
// append, else emptied first (made when missing). Never waits, and refuses
// what is neither a regular file nor a character device, as the replacing
// output does. Null when it cannot be opened.
std::FILE* OpenFileInPlace(const std::string& path, bool append);

// The numbered error of a writer whose output could not be opened (24 "Can't
// open file."): the cause the last failed open gave takes the place of the
// message's second line. Any other code is shown as Error() shows it.
void OutputError(int code);
// The same for a named file: "Can't open file.  " and the cause, then the
// name on a line of its own (CantOpenFileError's message, with the cause in
// place of "File not found").
void OutputFileError(const std::string& fileName);

// The name with every symbolic link on its last part followed.
std::string ResolvedLinkTarget(const std::string& path);

// A write past the file-size limit then fails with an error instead of
// ending the program; called once at start.
void IgnoreFileSizeSignal();

// Tests: the new file beside a target is refused with this error number
// (0: as the file system answers), as a folder the user may not write does.
void RefuseFilesBesideForTests(int error);

}  // namespace core
