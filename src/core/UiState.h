#pragma once
// Settings that the windows show (check marks, radio items, the automatic-
// estimation button) but that the computing code reads. They live here so that
// every command and calculation runs without a window; the window code shows
// them and changes them through these variables.
#include <cstdint>
#include <string>

namespace core {

// Automatic estimation: on at start. AutoCalcOn and AutoCalcOff below switch it.
extern bool AutomaticEstimation;
// Asks the next automatic estimation to refresh totals, report windows and the
// live sheets even when no estimate needs a calculation.
extern bool RecalcNeeded;

// The Monte Carlo trial choice, in menu order.
enum class TrialChoice : uint8_t {
  UsePointEstimates,
  Trials500,
  Trials1000,
  Trials5000,
  Trials10000,
  Trials50000,
};
extern TrialChoice MonteCarloTrials;

// Display settings (Preferences menu).
extern bool EffortInPersonHoursChecked;    // "Display Effort in Person-&Hours"
extern bool EffortExtraPrecisionChecked;   // "Display Effort with E&xtra Precision"
extern bool CostPerPersonHourChecked;      // "Display &Cost per Person-Hour"
extern bool ProductivityPerHourChecked;    // productivity per person-hour
extern bool ProductivityOnDevelopedSizeChecked;  // productivity on developed size
bool IsEffortInPersonHours();
bool IsEffortExtraPrecision();
bool IsCostPerPersonHour();
bool IsProductivityPerHour();
bool IsProductivityOnDevelopedSize();

// What the program starts with (Preferences menu): "Start with Wi&zard",
// "Start with &Empty Estimate", "Start with Most Recently &Used Estimate".
enum class StartChoice : uint8_t { Wizard, Empty, RecentEstimate };
extern StartChoice StartWith;
bool StartWithEmptyEstimate();

// The six layouts of the Sizing grid (Preferences menu), in menu order: rows
// and columns by requirements (RQ), difficulty (Flavor) and type of reuse
// (Hardness).
enum class SizingLayout : uint8_t { Flavor_RQ, Hardness_RQ, RQ_Flavor, Hardness_Flavor, Flavor_Hardness, RQ_Hardness };
extern SizingLayout SizingGridLayout;

// "&Show Hints" (Help menu).
extern bool ShowHints;

// Model naming and the model list filter (preferences).
extern bool ShortNameInReport;
extern bool ShortNameInWindow;
extern char ModelsDisplayedKind;  // 'b' both, 'c' COCOMO only, 's' COSYSMO only
extern bool FavoritesOnly;

// Default file extensions, replaced from the preferences.
extern std::string ReportFileExtension;   // ".rep"
extern std::string CommandFileExtension;  // ".cmd"
extern std::string HistoryFileExtension;  // ".hst"

// The two selections of the "Constrain Project" window.
extern int16_t ConstrainProjectSelection[2];

// The model editor's "Display Effort in Person-Hours" and its switch for
// logging single model commands (on at the editor's start, off while a model
// file is read).
extern bool EditorEffortInPersonHoursChecked;
bool EffortInPersonHours();
extern bool LogSingleModelCommands;

// Switch automatic estimation on (and ask for a refresh) or off, then let the
// window code show the change.
void AutoCalcOn();
void AutoCalcOff();

// Back to the state at program start.
void ResetUiState();

}  // namespace core
