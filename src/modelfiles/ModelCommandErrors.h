#pragma once
// The texts of the errors that model commands raise. The model command
// processor shows them in both programs, so that a refused model-file line
// reads the same wherever the file is read (the estimation program's own
// message table gives several of these numbers other meanings).
#include <string>

namespace modelfiles {

// The two lines of the code's text, joined by a line feed, each with one
// leading blank; empty for a code the model commands do not raise.
std::string ModelCommandErrorText(int code);

// Shows the code's text in an error box (logged while debugging) and leaves
// the code as the last error.
void ShowModelCommandError(int code);

}  // namespace modelfiles
