/*
 * Brings the program up in a fixed order, from the model catalogue through the preferences to the
 * working estimate and histories, and takes it down again. Normal quitting and fatal stops meet in
 * SaveAndTerminate, which stores the preferences before core ends the run. The flag
 * preferencesRead links the two halves: it decides whether there is anything worth storing.
 */
#include "editor/TormetStartup.h"

#include <exception>

#include "calibration/History.h"
#include "core/Calculate.h"
#include "core/Component.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UiState.h"
#include "editor/EditorHooks.h"
#include "editor/PageFrame.h"
#include "editor/Preferences.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "modelfiles/ModelFileReader.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"

namespace editor {

namespace {

// Set once ReadPreferences has returned. A stop before that point must not overwrite the stored
// preferences with defaults.
bool preferencesRead = false;

constexpr int kHistoryQuestion = 8;
constexpr int kModelQuestion = 13;

void StopWhenShort(bool allocated) {
  if (!allocated) FatalStop(3);
}

// The catalogue of built-in models, each with its driver help texts.
void BuildCatalogue() {
  StopWhenShort(models::BuildBuiltInModels());
  // The help texts are added to the finished list, so this has to follow the build.
  for (models::ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) core::hooks().BuildDriverHelpTexts(*m);
}

void EnsureDefaultModels() {
  // A default that is already set is kept; the standard model is looked up only to fill a gap.
  if (models::GetDefaultCOCOMODatabase() == nullptr) {
    models::SetDefaultCOCOMODatabase(models::FindModelByName(models::kStandardCOCOMOName));
  }
  if (models::GetDefaultCOSYSMODatabase() == nullptr) {
    models::SetDefaultCOSYSMODatabase(models::FindModelByName(models::kStandardCOSYSMOName));
  }
  // Asked again because the lookup by name may have found nothing. Both defaults are required,
  // even if only one kind of model is edited.
  if (models::GetDefaultCOCOMODatabase() == nullptr || models::GetDefaultCOSYSMODatabase() == nullptr) FatalStop(4);
}

// The working estimate the shared calculation works on; never shown.
void EnsureWorkingEstimate() {
  // Must be read before EnsureEstimate, which may fill the list; the caption is set only when the
  // list was empty.
  const bool first = core::EstimateList == nullptr;
  core::EnsureEstimate();
  if (first) editorHooks().SetMainCaption(core::ProductTitle());
  if (core::curest == nullptr) return;
  bool failed = false;
  core::CalculateEstimate(failed);
}

void EnsureHistories() {
  const models::ModelRecord* model = modelfiles::CurrentModel();
  // Without a current model the histories are requested for kind 0.
  StopWhenShort(calibration::EnsureHistoryList(model != nullptr ? model->ModelKind : 0));
}

bool AnyHistoryModified() {
  for (const calibration::HistoryRecord* h : calibration::Histories()) {
    if (h->Modified != 0) return true;
  }
  return false;
}

bool AnyModelModified() {
  for (const models::ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) {
    if (m->Modified != 0) return true;
  }
  return false;
}

}  // namespace

void InitializeProgram() {
  // Comes first so that a fatal stop raised by core in any later step ends up in this program's
  // FatalStop.
  core::InstallFatalStop([](int code) { FatalStop(code); });
  core::ResetEstimateModule();
  models::ResetModelCatalogue();
  modelfiles::InstallModelFileLoader(modelfiles::DistributionCheck::Keep);
  core::InitComponentDefaultTables();
  BuildCatalogue();
  // The start model is found by name, so the catalogue must be complete by now.
  modelfiles::SetCurrentModel(models::FindModelByName(kStartModelName));
  // The extensions have to be in place before ReadPreferences, which gives the dialogs their
  // extensions and filters.
  InitializeDefaults();
  core::BuildMessageTables();
  ReadPreferences();
  preferencesRead = true;
  core::hooks().RequestRedraw();
  EnsureDefaultModels();
  EnsureWorkingEstimate();
  EnsureHistories();
}

void InitializeDefaults() {
  core::ReportFileExtension = ".rep";
  core::CommandFileExtension = ".cmd";
  core::HistoryFileExtension = ".hst";
}

void StartProgram() {
  core::DebugEnabled = false;
  modelfiles::SetLogSingleModelCommands(true);
  try {
    // Covers all of the start-up: a standard exception from any step leads to the resources
    // message and an end with status 1.
    InitializeProgram();
  } catch (const std::exception& e) {
    if (core::DebugEnabled) core::DebugLog(std::string("InitializeProgram() failed: ") + e.what());
    core::MsgDlg(kOutOfResourcesMessage, platform::DialogType::Error, platform::mbOK);
    // The preferences of this run were never applied: keep the stored ones.
    preferencesRead = false;
    SaveAndTerminate(1);
  }
}

// Code 0, the normal end, and unknown codes give an empty text, which FatalStop takes as a sign to
// show no message.
std::string FatalStopMessage(int code) {
  switch (code) {
    case 2: return "Memory Allocation Error.";
    case 3: return "Insufficient memory to run " + core::ProgramName();
    case 4: return "Missing database " + core::ProgramName();
    default: return {};
  }
}

void FatalStop(int code) {
  const std::string message = FatalStopMessage(code);
  if (!message.empty()) core::MsgDlg(message, platform::DialogType::Error, platform::mbOK);
  // Code 0 ends with status 0; every other code, such as 3 or 4, ends with status 1.
  SaveAndTerminate(code == 0 ? 0 : 1);
}

void SaveAndTerminate(int status) {
  // Has to come before core's call, which ends the program.
  if (preferencesRead) WritePreferences();
  core::SaveAndTerminate(status);
}

void QuitProgram() {
  // A question is asked only if something of its kind was modified. Refusing either one returns to
  // the running program with nothing ended, and the models are not asked about once the histories
  // were refused.
  if (AnyHistoryModified() && !core::GetPermission(kHistoryQuestion)) return;
  if (AnyModelModified() && !core::GetPermission(kModelQuestion)) return;
  FatalStop(0);
}

void ExitRequested() {
  // The active control is released and the page refreshed before QuitProgram looks at the Modified
  // flags, so changes made by these steps still count.
  editorHooks().ReleaseActiveControl();
  RefreshTopPage();
  QuitProgram();
}

// Resets just the flag, so a following SaveAndTerminate writes no preferences; the values already
// read stay as they are.
void ResetTormetStartup() { preferencesRead = false; }
bool PreferencesWereRead() { return preferencesRead; }

}  // namespace editor
