/*
 * Loads the user's preferences from the registry, keeps them while the program runs and writes
 * them back. The state is spread out: the dialogs and two switches live here, the file extensions
 * in core and the effort unit in modelfiles. Reading fills the extensions before the dialog
 * filters are built from them. An empty key argument stands for the program's own settings key,
 * and the same rule serves reading and writing.
 */
#include "editor/Preferences.h"

#include "core/ProgramProfile.h"
#include "core/Registry.h"
#include "core/UiState.h"
#include "modelfiles/EditorServices.h"
#include "platform/Registry.h"

namespace editor {

namespace {

constexpr const char* kExtensions = "Extensions";
constexpr const char* kDirectories = "Directories";
constexpr const char* kPreferences = "Preferences";
// The width includes the dot, so ".cmd" fits and a longer ".text" is cut to ".tex".
constexpr size_t kExtensionWidth = 4;

FileDialogs dialogs;
bool showHints = true;
bool costInPersonHours = false;

std::string KeyOrProgramKey(const std::string& key) { return key.empty() ? core::SettingsKey() : key; }

std::string OnOff(bool on) { return on ? "On" : "Off"; }

std::string Extension(const std::string& key, const char* name, const char* defaultValue) {
  return core::ReadRegistry(key, kExtensions, name, defaultValue).substr(0, kExtensionWidth);
}

// A dialog over the files of one extension (".cmd"): "Command files (*.cmd)".
void SetUpExtensionDialog(FileDialogSetup& dialog, const std::string& kind, const std::string& extension) {
  // The dialog wants the extension without its dot: ".cmd" becomes "cmd". The empty test is needed
  // because substr(1) on an empty string throws.
  dialog.defaultExtension = extension.empty() ? std::string() : extension.substr(1);
  // The filter is a chain of label and pattern pairs separated by '|', so each label needs its
  // pattern right after it.
  dialog.filter = kind + " files (*" + extension + ")|*" + extension + "|All files (*.*)|*.*";
}

void SetUpFixedDialogs() {
  dialogs.openModel.defaultExtension = "mdl";
  dialogs.openModel.filter = "Model files (*.mdl;*.mse)|*.mdl;*.mse|All files (*.*)|*.*";
  dialogs.openEstimate.defaultExtension = "pmt";
  dialogs.openEstimate.filter = "Estimate files (*.pmt;*.pms)|*.pmt;*.pms|All files (*.*)|*.*";
  dialogs.saveModel.defaultExtension = "mdl";
  dialogs.saveModel.filter = "Model files (*.mdl)|*.mdl|All files (*.*)|*.*";
}

void ReadExtensions(const std::string& key) {
  core::ReportFileExtension = Extension(key, "Report", ".rep");
  core::CommandFileExtension = Extension(key, "Command", ".cmd");
  core::HistoryFileExtension = Extension(key, "History", ".hst");
}

void ReadDirectories(const std::string& key) {
  dialogs.openModel.folder = core::ReadRegistry(key, kDirectories, "Models", "");
  dialogs.openEstimate.folder = core::ReadRegistry(key, kDirectories, "Estimates", "");
  // Opening and saving models start from the same "Models" value; afterwards each dialog has a
  // folder of its own.
  dialogs.saveModel.folder = core::ReadRegistry(key, kDirectories, "Models", "");
  dialogs.commands.folder = core::ReadRegistry(key, kDirectories, "Commands", "");
  dialogs.histories.folder = core::ReadRegistry(key, kDirectories, "Histories", "");
  dialogs.csvFolder = core::ReadRegistry(key, kDirectories, "CSVs", "");
}

void ReadDisplaySettings(const std::string& key) {
  // Only the exact text "On" switches a setting on; "on" or "1" counts as off. The default applies
  // when the value is not there, which leaves hints on and both person-hour displays off.
  showHints = core::ReadRegistry(key, kPreferences, "StandardHints", "On") == "On";
  modelfiles::SetEffortInPersonHours(core::ReadRegistry(key, kPreferences, "DisplayEffortInPersonHours", "Off") ==
                                     "On");
  costInPersonHours = core::ReadRegistry(key, kPreferences, "DisplayCostInPersonHours", "Off") == "On";
}

}  // namespace

// Hands out the live object, so a folder changed through it is what WritePreferences stores.
FileDialogs& Dialogs() { return dialogs; }
bool ShowHints() { return showHints; }
void SetShowHints(bool on) { showHints = on; }
bool EffortInPersonHours() { return modelfiles::EffortInPersonHours(); }
void SetEffortInPersonHours(bool on) { modelfiles::SetEffortInPersonHours(on); }
bool CostInPersonHours() { return costInPersonHours; }
void SetCostInPersonHours(bool on) { costInPersonHours = on; }

// ReadExtensions must come before the two SetUpExtensionDialog calls, which use the command and
// history extensions it has just read. The fixed dialogs do not depend on the registry.
void ReadPreferences(const std::string& givenKey) {
  const std::string key = KeyOrProgramKey(givenKey);
  ReadExtensions(key);
  ReadDirectories(key);
  ReadDisplaySettings(key);
  SetUpFixedDialogs();
  SetUpExtensionDialog(dialogs.commands, "Command", core::CommandFileExtension);
  SetUpExtensionDialog(dialogs.histories, "History", core::HistoryFileExtension);
}

void WritePreferences(const std::string& givenKey) {
  const std::string key = KeyOrProgramKey(givenKey);
  // Has to stay a named local declared ahead of the first write, so that its lifetime spans all
  // the writes below.
  platform::RegistryBatch whole;
  core::WriteRegistry(key, kExtensions, "Report", core::ReportFileExtension);
  core::WriteRegistry(key, kExtensions, "Command", core::CommandFileExtension);
  core::WriteRegistry(key, kExtensions, "History", core::HistoryFileExtension);
  // The folder of the open dialog is the one kept as "Models", and the next read gives it to both
  // model dialogs.
  core::WriteRegistry(key, kDirectories, "Models", dialogs.openModel.folder);
  core::WriteRegistry(key, kDirectories, "Estimates", dialogs.openEstimate.folder);
  core::WriteRegistry(key, kDirectories, "CSVs", dialogs.csvFolder);
  core::WriteRegistry(key, kDirectories, "Commands", dialogs.commands.folder);
  core::WriteRegistry(key, kDirectories, "Histories", dialogs.histories.folder);
  core::WriteRegistry(key, kPreferences, "DisplayEffortInPersonHours", OnOff(EffortInPersonHours()));
  core::WriteRegistry(key, kPreferences, "DisplayCostInPersonHours", OnOff(costInPersonHours));
  core::WriteRegistry(key, kPreferences, "StandardHints", OnOff(showHints));
}

// Puts back the defaults in memory alone; the registry keeps its values. The dialogs lose their
// filters too, until ReadPreferences sets them up again. The extensions and switches repeat the
// fallback values used when reading, so a changed default has to be changed in both places.
void ResetPreferences() {
  dialogs = FileDialogs{};
  showHints = true;
  costInPersonHours = false;
  modelfiles::SetEffortInPersonHours(false);
  core::ReportFileExtension = ".rep";
  core::CommandFileExtension = ".cmd";
  core::HistoryFileExtension = ".hst";
}

}  // namespace editor
