#pragma once
// The model command processor. Every change to a model in the model editor,
// and every line of a model file, is one model command: a numeric code and
// its values. Codes 1 to 115 set fields of the current model, 0 and 900 to
// 999 are the header and trailer lines of files, and 1000 to 1033 set fields
// of the current history.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/Utilities.h"

namespace modelfiles {

// Executes one model command line; true when it was accepted. A refused line
// shows exactly one numbered error and changes nothing.
bool TormetCommand(const std::string& line);

// Whether codes 1 and 92 may give the current model a short name that another
// model in the catalogue already has. Off at start.
void AllowDuplicateModelNames();
void ForbidDuplicateModelNames();
bool DuplicateModelNamesAllowed();

// The debug log gets "TormetCommand(" + line + ")" for every command while
// debugging and this switch are on (it is off while a model file is read).
void SetLogSingleModelCommands(bool on);
bool LogSingleModelCommands();

// While held (a model file is being read), a name that breaks the rule is
// refused without a word: the reader tells it with the file and the line.
// LineRefusedAName is true when the last line was refused for its name.
void HoldNameRefusals(bool on);
bool LineRefusedAName();

// State of the file lines: set by "916", cleared by a type line ("996" or
// "999"), together with the texts of the trailer lines 910, 911, 913 and 914.
bool EndOfCountedPart();
const std::array<std::string, 4>& TrailerTexts();

// Back to the state at program start (tests).
void ResetModelCommandProcessor();

// Longest text, in characters, that a quoted field of a model or history line
// carries (a name, a description): longer texts are refused when they are set.
inline constexpr std::size_t kMaxQuotedText = 255;
// Longest line of a model or history file that is read, in bytes: as for
// every text file, above any line either program writes (a code, its numbers
// and a quoted text of 255 characters of up to four bytes each), so that the
// reader and the processor take every such line whole.
inline constexpr std::size_t kMaxModelLine = core::kMaxTextLine;
static_assert(kMaxModelLine >= 4 * kMaxQuotedText + 16, "a quoted text of four-byte characters behind its code");
// Whether the text (trailing blanks left out) fits a quoted field.
bool FitsQuotedField(std::string_view text);
// Tells the user that a text is longer than a command's text holds, and
// leaves the error as the last error.
void ShowTextTooLong(int error);
// Tells the user the rule of a model's name (models::kModelNameRule) and
// leaves the error (the model editor's 9, the estimation program's 64) as the
// last error.
void ShowModelNameRule(int error = 9);

}  // namespace modelfiles
