#pragma once
// A command line that carries a file path ("LOAD", "WRITE", "DBLOAD" ...): the
// word, a blank and the quoted path. A path that the quoting cannot carry
// whole -- longer than a quoted token holds, or holding a double quote -- is
// refused with error 23 ("Invalid filename.") and no line is made.
#include <optional>
#include <string>

namespace ui {

std::optional<std::string> FileCommandLine(const std::string& word, const std::string& path);

}  // namespace ui
