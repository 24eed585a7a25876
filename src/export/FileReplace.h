#pragma once
// The export writers' way to the program's one replacing writer
// (core/ReplacingOutput.h): a regular file is replaced only when its new
// content was written whole, a link is followed and kept, and a file that is
// no regular file (a device, a pipe) is written itself so that its own
// errors show.
#include <cstdio>
#include <functional>
#include <string>

#include "core/ReplacingOutput.h"

namespace exports {

enum class FileWrite {
  Written,
  NotOpened,   // neither the target nor a new file beside it could be opened
  NotWritten,  // a write, the flush or the replacing failed
};

// The numbered error of an outcome: 24 "Can't open file.", 29 "I/O error
// while writing file.", -1 when written.
int FileWriteError(FileWrite outcome);

// Opens the file, lets `write` put the content into it (false when it could
// not), and replaces the old file only when everything succeeded.
FileWrite WriteFileWith(const std::string& path, const std::function<bool(std::FILE*)>& write);
// The same for a writer that copies from the file it replaces: it is given
// the open output, whose `kept` names the copy of the old content to read
// when the file is written in place. `cause`, when given, gets the system's
// cause of a failure (empty when there was none, or the writer gave up).
FileWrite WriteReplacingWith(const std::string& path, const std::function<bool(const core::ReplacingOutput&)>& write,
                             std::string* cause = nullptr);
FileWrite WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace exports
