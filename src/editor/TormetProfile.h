#pragma once
// The model editor's profile of the shared code: its names, its message
// table, its calculation (one trial at the point values, three sweeps, no
// automatic-estimation switch), the current model as the model that decides
// size formats and phases, and edits committed as model commands.
#include <string>

#include "core/ProgramProfile.h"

namespace editor {

core::ProgramProfile TormetProfile();
// Installs the profile; the model editor's main routine calls it once before
// start-up (tests install it around their cases).
void InstallTormetProfile();

// The line an edit cell commits: its command prefix, a blank and the text in
// double quotes, cut to 255 characters. False (with error 23 shown) when the
// text is too long to quote.
bool EditCellCommandLine(const std::string& prefix, const std::string& text, std::string& line);
// Where the editor's cells send a committed line: the model command
// processor, then the active page (without a new layout), the history editor
// and the model identity are shown again.
void CommitModelEdit(const std::string& line);

// Whether phase 0..7 takes part under the edited model (false without one).
bool ModelPhaseEnabled(int phase);

// "Organic", "Semidetached", "Embedded" for the modes 0..2; empty otherwise.
std::string ModeName(int mode);

}  // namespace editor
