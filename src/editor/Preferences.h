#pragma once
// The model editor's preferences: the extensions of its files, the folders its
// file dialogs start in, and its display settings. Read once at start-up and
// written once when the program ends, under the program's settings key
// ("\Software\Marvolin\Tormet for Halvermont\3.0") in the subkeys
// "Extensions", "Directories" and "Preferences". Every value is a text; an
// empty or missing one gives the default.
#include <string>

namespace editor {

// A file dialog as the preferences set it up: the folder it starts in, its
// default extension (without the dot) and its filter ("Text|*.ext|...").
struct FileDialogSetup {
  std::string folder;
  std::string defaultExtension;
  std::string filter;
};

struct FileDialogs {
  FileDialogSetup openModel;
  FileDialogSetup openEstimate;
  FileDialogSetup saveModel;
  FileDialogSetup commands;   // opening and saving command files
  FileDialogSetup histories;  // opening and saving history files
  std::string csvFolder;      // the folder of calibration CSV files
};

// The dialogs and the three display settings ("Show &Hints", effort and cost
// in person-hours). The file extensions are core's (UiState.h); effort in
// person-hours is the model command processor's switch.
FileDialogs& Dialogs();
bool ShowHints();
void SetShowHints(bool on);
bool EffortInPersonHours();
void SetEffortInPersonHours(bool on);
bool CostInPersonHours();
void SetCostInPersonHours(bool on);

// Reads every value under the key (the program's key when empty) and applies
// it; the dialogs get their extensions and filters.
void ReadPreferences(const std::string& key = {});
// Writes the eleven values under the key (the program's key when empty).
void WritePreferences(const std::string& key = {});

// Back to the defaults (tests and program start).
void ResetPreferences();

}  // namespace editor
