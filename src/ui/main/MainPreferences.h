#pragma once
// The estimation program's preferences in the user's registry: the whole set
// written at exit and read at start, the models remembered for the next
// start, the default model, Reset Preferences and the one-time migration from
// the keys of earlier releases. Most preferences are core state (UiState.h)
// or the View items' check marks; the initial folders of the main window's
// file dialogs are kept here.
#include <string>

#include "platform/FileDialogs.h"

namespace ui {

class TMainPelmarForm;

// The main window's file dialogs. Each kind of file has one folder: the
// preferences read it at start, every dialog of that kind starts in it, the
// folder of a file chosen in one becomes its new value, and the preferences
// write it at exit. The preferences also give each dialog its default
// extension and filter (the requests' own initialDirectory is not used).
struct MainFileDialogs {
  std::string modelsFolder;
  std::string estimatesFolder;
  std::string commandsFolder;
  std::string uscFolder;
  platform::FileDialogRequest openModel;
  platform::FileDialogRequest openEstimate;
  platform::FileDialogRequest saveEstimate;
  platform::FileDialogRequest openImport;
  platform::FileDialogRequest saveCommands;
  platform::FileDialogRequest openUSC;
};
MainFileDialogs& MainDialogs();

// An empty key means the program's own key (ProgramKey()).
void WritePreferences(const std::string& key);
void ReadPreferences(const std::string& key);
void LoadRememberedModels(const std::string& key);
// At exit: offers every model loaded from a file and not remembered yet.
void AskRememberModels();
void ForgetRememberedModels();
// Values deleted (keys kept), every preference back to its default, and the
// window shown again.
void ResetPreferences();
// When the program's key does not exist, copies the first older key found
// (with the View items of the window given).
void MigrateRegistry(TMainPelmarForm* form);
void MigratePreferences(const std::string& oldKey, const std::string& newKey);

// The two menu items' handlers (both ask first and write at once).
void SetDefaultModelClick();
void ResetPreferencesClick();

// Installs the preference hooks and the two menu items in the window.
void InstallPreferences(TMainPelmarForm& form);

}  // namespace ui
