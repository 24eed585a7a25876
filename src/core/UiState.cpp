/*
 * Holds the user-interface settings as plain global variables, each defined with its start value.
 * Small query functions give read access to some of them, while the two switch functions change
 * the automatic-estimation state and then tell the window code through the hooks. Nothing here
 * locks, so the variables are not protected against use from several threads at once.
 */
#include "core/UiState.h"

#include "core/Hooks.h"

namespace core {

bool AutomaticEstimation = true;
bool RecalcNeeded = false;
TrialChoice MonteCarloTrials = TrialChoice::UsePointEstimates;

bool EffortInPersonHoursChecked = false;
bool EffortExtraPrecisionChecked = false;
bool CostPerPersonHourChecked = false;
bool ProductivityPerHourChecked = false;
bool ProductivityOnDevelopedSizeChecked = true;

StartChoice StartWith = StartChoice::Wizard;
SizingLayout SizingGridLayout = SizingLayout::Flavor_RQ;
bool ShowHints = true;

bool ShortNameInReport = true;
bool ShortNameInWindow = true;
char ModelsDisplayedKind = 'b';
bool FavoritesOnly = false;

std::string ReportFileExtension = ".rep";
std::string CommandFileExtension = ".cmd";
std::string HistoryFileExtension = ".hst";

int16_t ConstrainProjectSelection[2] = {7, 7};

bool EditorEffortInPersonHoursChecked = false;
bool LogSingleModelCommands = false;

bool IsEffortInPersonHours() { return EffortInPersonHoursChecked; }
bool IsEffortExtraPrecision() { return EffortExtraPrecisionChecked; }
bool IsCostPerPersonHour() { return CostPerPersonHourChecked; }
bool IsProductivityPerHour() { return ProductivityPerHourChecked; }
bool IsProductivityOnDevelopedSize() { return ProductivityOnDevelopedSizeChecked; }
bool StartWithEmptyEstimate() { return StartWith == StartChoice::Empty; }
// Reads the model editor's flag, not the one behind IsEffortInPersonHours; the two are set
// independently.
bool EffortInPersonHours() { return EditorEffortInPersonHoursChecked; }

void AutoCalcOn() {
  // Both flags are set before the hook runs, so window code called from it already sees the new
  // state.
  AutomaticEstimation = true;
  RecalcNeeded = true;
  hooks().AutoCalcOn();
}

void AutoCalcOff() {
  // RecalcNeeded is left as it is, so a refresh already asked for stays pending while estimation
  // is off.
  AutomaticEstimation = false;
  hooks().AutoCalcOff();
}

// Repeats the start values of the definitions above, so a new setting or a changed default must be
// entered in both places. It assigns the variables directly and calls no hook.
void ResetUiState() {
  AutomaticEstimation = true;
  RecalcNeeded = false;
  MonteCarloTrials = TrialChoice::UsePointEstimates;
  EffortInPersonHoursChecked = false;
  EffortExtraPrecisionChecked = false;
  CostPerPersonHourChecked = false;
  ProductivityPerHourChecked = false;
  ProductivityOnDevelopedSizeChecked = true;
  StartWith = StartChoice::Wizard;
  SizingGridLayout = SizingLayout::Flavor_RQ;
  ShowHints = true;
  ShortNameInReport = true;
  ShortNameInWindow = true;
  ModelsDisplayedKind = 'b';
  FavoritesOnly = false;
  ReportFileExtension = ".rep";
  CommandFileExtension = ".cmd";
  HistoryFileExtension = ".hst";
  ConstrainProjectSelection[0] = 7;
  ConstrainProjectSelection[1] = 7;
  EditorEffortInPersonHoursChecked = false;
  LogSingleModelCommands = false;
}

}  // namespace core
