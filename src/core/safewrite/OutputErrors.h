#pragma once
// The last failed open or write of the replacing output, kept for the
// numbered error that its caller shows (OutputError, OutputFileError).
#include <string>

namespace core::safewrite {

// Notes why the named file could not be opened or written and, where a file
// written in place could not get its old content back, where that content is
// kept. Empty texts forget the last failure.
void NoteFailure(const std::string& name, const std::string& failure, const std::string& kept = {});

}  // namespace core::safewrite
