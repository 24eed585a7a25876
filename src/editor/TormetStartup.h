#pragma once
// How the model editor comes up and goes down: the program initialisation
// that builds the model catalogue, the edited model, the working estimate and
// the history list; the fatal stop; the confirmed exit. Computing code: the
// windows take part through the editor's hooks.
#include <string>

namespace editor {

// The model every page edits at start.
inline constexpr const char* kStartModelName = "COCOMO_II.2000_Waterfall";

// The message of an exception that ends the initialisation.
inline constexpr const char* kOutOfResourcesMessage =
    "Out of Windows Resources.  Close some programs, then run Tormet again.";

// Builds everything but the windows, in its fixed order: the catalogue of
// built-in models, the edited model, the defaults, the message table, the
// preferences, both default models (a fatal stop with code 4 when one is
// missing), the working estimate "Estimate1" with "Component1", calculated
// once, and the history list with "History1". Memory running out is a fatal
// stop with code 3 (code 2 for the working estimate).
void InitializeProgram();
// The default file extensions.
void InitializeDefaults();

// InitializeProgram as the main window runs it: an exception shows the
// out-of-resources message and ends the program without writing the
// preferences. Returns only when the program can go on.
void StartProgram();

// Shows the stop's message (code 2 memory, 3 insufficient memory, 4 missing
// database; 0 none), then SaveAndTerminate. Never returns.
[[noreturn]] void FatalStop(int code);
// Writes the preferences (when they were read in this run), switches
// debugging off and ends the program (core::SetProgramTerminator). Never
// returns.
[[noreturn]] void SaveAndTerminate(int status);
// The confirmed exit: question 8 when a history is modified, then question
// 13 when a model is; Cancel on either returns and the program goes on.
void QuitProgram();
// "Exit" and closing the main window: the active cell commits, the active
// page's leave check runs, then QuitProgram.
void ExitRequested();

// The text of a fatal stop's message; empty for code 0.
std::string FatalStopMessage(int code);

// Tests: back to the state before start-up.
void ResetTormetStartup();
bool PreferencesWereRead();

}  // namespace editor
