#pragma once
// Where the computing code reaches the windows (main window, lists, report
// windows, export, preferences, the model editor's pages). Every hook starts
// with a harmless default -- it does nothing or answers a neutral value -- so
// that commands, files and calculations run without any window. The window
// code replaces the members it implements at start-up; a member is never left
// empty.
#include <cstdint>
#include <functional>
#include <string>

#include "core/Enumerations.h"

namespace core {
struct EstimateRecord;
}
namespace models {
struct ModelRecord;
}

namespace core {

using Action = std::function<void()>;

struct Hooks {
  // Automatic estimation and refresh. AutoCalcOn/AutoCalcOff only show the
  // switch; core::AutoCalcOn/AutoCalcOff (UiState.h) change it and call them.
  Action AutoCalcOn = [] {};
  Action AutoCalcOff = [] {};
  Action AutoEstimate = [] {};
  Action ForceAutoEstimate = [] {};
  Action RefreshEstimateList = [] {};
  Action RefreshComponentList = [] {};
  Action RefreshComponentTree = [] {};

  // Main window contents, from the current estimate and component.
  std::function<void(EstimateRecord*)> SetEstimateTitle = [](EstimateRecord*) {};
  Action FillInEstimate = [] {};
  Action FillInComponent = [] {};
  Action FillInEstimateName = [] {};
  Action FillInEstimateID = [] {};
  Action FillInEstimateComment = [] {};
  Action FillInComponentName = [] {};
  Action FillInComponentID = [] {};
  Action FillInComponentComment = [] {};
  std::function<void(bool rebuild)> FillInDatabase = [](bool) {};
  Action FillInMode = [] {};
  Action FillInCalcMode = [] {};
  std::function<void(RatingLevel)> FillInPREC = [](RatingLevel) {};
  std::function<void(RatingLevel)> FillInFLEX = [](RatingLevel) {};
  std::function<void(RatingLevel)> FillInRESL = [](RatingLevel) {};
  std::function<void(RatingLevel)> FillInTEAM = [](RatingLevel) {};
  std::function<void(RatingLevel)> FillInPMAT = [](RatingLevel) {};
  Action FillInFilterPage = [] {};
  std::function<void(int slot)> FillInDriverRating = [](int) {};
  Action FillInSize = [] {};
  Action FillInNDSI = [] {};
  Action FillInADSI = [] {};
  Action FillInFunctionPoints = [] {};
  Action FillInFPAdjustFactor = [] {};
  Action RefreshFPAdjustCombos = [] {};
  Action RefreshLanguageList = [] {};
  Action FillInSizingGrid = [] {};
  Action UpdateComponentButtons = [] {};
  Action UpdateNewEstimateButtons = [] {};
  Action FillInIncrement = [] {};
  Action FillInPACT = [] {};
  Action FillInAMCF = [] {};
  Action FillInREVL = [] {};
  Action FillInCPI = [] {};
  std::function<void(int k)> FillInAdaptation = [](int) {};  // 0 CM, 1 DM, 2 IM
  Action FillInAA = [] {};
  Action FillInSU = [] {};
  Action FillInUNFM = [] {};
  Action FillInMNSU = [] {};
  Action FillInMNUNFM = [] {};
  std::function<void(int phase)> FillInPhaseCost = [](int) {};
  Action FillInLaborRates = [] {};
  Action RefreshCostPages = [] {};
  Action FillInBreakageGrid = [] {};
  Action FillInSchedulePage = [] {};
  Action FillInAdaForm = [] {};
  Action FillInSizeDistributionForm = [] {};
  Action FillInSLOCDistributionForm = [] {};
  Action DrawPhasing = [] {};
  Action SavePhasing = [] {};
  std::function<void(EstimateRecord*)> CloseEstimateReports = [](EstimateRecord*) {};
  Action SetDriverGridPositions = [] {};
  // The model-file open dialog: the chosen path, empty when cancelled.
  std::function<std::string()> OpenModelDialog = [] { return std::string(); };
  // Ends the editing of the active input field and leaves no field active.
  Action DeactivateInputField = [] {};

  // Preferences (an empty key means the program's own key) and start-up.
  std::function<void(const std::string& key)> ReadPreferences = [](const std::string&) {};
  std::function<void(const std::string& key)> WritePreferences = [](const std::string&) {};
  std::function<void(const std::string& key)> LoadRememberedModels = [](const std::string&) {};
  Action AskRememberModels = [] {};
  Action ForgetRememberedModels = [] {};
  std::function<void(models::ModelRecord&)> BuildDriverHelpTexts = [](models::ModelRecord&) {};
  std::function<void(models::ModelRecord&)> FreeDriverHelpTexts = [](models::ModelRecord&) {};
  std::function<void(models::ModelRecord&)> SetNoHelpTexts = [](models::ModelRecord&) {};
  std::function<void(int context)> ShowModelHelp = [](int) {};

  // Versions and files.
  std::function<std::string()> GetFileVersionText = [] { return std::string(); };
  // Renames the file to the same name with the extension ".pv6"; true when
  // that worked. The default renames on the file system.
  std::function<bool(const std::string& fileName)> RenameToOldExtension;

  // Commands that the user interface handles (they read Argv and Argc).
  Action ProfileCommand = [] {};

  // The hourglass cursor while the core waits (for another writer of a
  // file) or works long on a file (copies a large one): true shows it, false
  // puts the cursor back.
  std::function<void(bool shown)> ShowHourglass = [](bool) {};
  // Called at each pause of such a wait, and every few MiB of such work:
  // the windows paint what they must (a dialog just answered leaves a
  // hole), taking no input meanwhile.
  Action PaintWhileWaiting = [] {};
  // Whether the program has windows (set with the two above), which no wait
  // may hold for long: a named pipe's writer is then waited for as a holder
  // of a file is, within one wait, and not for as long as it takes.
  bool HasWindows = false;

  // Progress, help and redraw hooks.
  std::function<void(const std::string& text)> ShowStatus = [](const std::string&) {};
  Action ClearStatus = [] {};
  Action NoArgumentHook = [] {};
  Action CalcModelChangedHook = [] {};
  Action FileCommandHook = [] {};
  std::function<void(int topic)> ShowHelpTopic = [](int) {};
  Action RequestRedraw = [] {};

  // Reports and graphs.
  Action InitLegacyReportTexts = [] {};
  Action InitBreakageReportRule = [] {};
  Action InitComponentDataReportTables = [] {};
  std::function<void(uint8_t code, EstimateRecord*, EstimateRecord*, EstimateRecord*)> OpenReportWindow =
      [](uint8_t, EstimateRecord*, EstimateRecord*, EstimateRecord*) {};
  Action WriteActivityTextReport = [] {};
  Action WriteArchiveTextReport = [] {};
  Action WriteMilestoneChartTextReport = [] {};
  Action WriteComponentDataTextReport = [] {};
  std::function<void(EstimateRecord*, EstimateRecord*, EstimateRecord*)> WriteComparisonTextReport =
      [](EstimateRecord*, EstimateRecord*, EstimateRecord*) {};
  Action WriteCostProfileTextReport = [] {};
  Action WriteCostBreakageTextReport = [] {};
  Action WriteEffortBreakageTextReport = [] {};
  Action WriteIncrementDetailTextReport = [] {};
  Action WriteIncrementSummaryTextReport = [] {};
  Action WriteMaintenanceSizeTextReport = [] {};
  Action WriteEstimateNamesTextReport = [] {};
  // Sets stop when the output was aborted.
  std::function<void(bool& stop)> WriteDetailTextReport = [](bool&) {};
  Action WriteScheduleTextReport = [] {};
  Action WriteSizeTextReport = [] {};
  Action WriteStaffingProfileTextReport = [] {};
  Action WriteStructureTextReport = [] {};

  // Report export.
  Action UpdateLiveSheets = [] {};
  Action ExportImages = [] {};
  Action ExportReports = [] {};

  // The model editor: help lists of a model (size driver 1..8, class 1..5) and
  // the echo of one model command in its command window.
  std::function<void(models::ModelRecord&, int proxy, int cls)> ClearHelpMessage =
      [](models::ModelRecord&, int, int) {};
  std::function<void(models::ModelRecord&, int proxy, int cls, const std::string&)> AddHelpMessageLine =
      [](models::ModelRecord&, int, int, const std::string&) {};
  std::function<void(models::ModelRecord&, int proxy, int cls, const std::string&)> AppendToHelpMessageLine =
      [](models::ModelRecord&, int, int, const std::string&) {};
  std::function<void(const std::string& line, int16_t lastError)> EchoModelCommand =
      [](const std::string&, int16_t) {};

  // Histories: refill the calibration page; select the current history's row
  // of its grid (a new history is linked after the one that was current).
  Action ShowCalibrationPage = [] {};
  Action SelectCurrentHistoryRow = [] {};

  Hooks();
};

// The hooks in use.
Hooks& hooks();
// Back to the harmless defaults.
void ResetHooks();

// The default of RenameToOldExtension: the name with its extension (the part
// after the last "." of the file name, if any) replaced by ".pv6".
std::string OldExtensionName(const std::string& fileName);
bool RenameFileToOldExtension(const std::string& fileName);

}  // namespace core
