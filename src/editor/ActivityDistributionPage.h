#pragma once
// The "Activity Distribution" page as data: for the shown mode and phase,
// the percentage of the phase's effort each activity takes in each size
// class, twelve activities at a time. Leaving the page (or picking another
// mode or phase) checks that the activities in use total 100 % in every
// size class; a failing check restores the slice as it was when it was put
// on show, and only a copy taken from this same model and slice.
#include <array>
#include <string>
#include <vector>

#include "editor/EquationsPage.h"
#include "models/ModelRecord.h"

namespace editor {

inline constexpr int kActivityRows = 12;
inline constexpr int kActivityColumns = 5;
inline constexpr int kActivityRowsPages = 3;
inline constexpr int kActivityHelpContext = 400300;

struct ActivityLayout {
  int shownMode = 1;
  int shownPhase = 1;
  int rowsPage = 1;
  int checkedMode = -1;  // the mode button that is checked; -1 none
  bool modeGroupEnabled = true;
  bool cosysmo = false;  // one column (Medium), no RQ, TX and MN, no modes
  std::array<bool, kActivityRowsPages> rowsPageEnabled{};
  std::array<bool, models::kPhaseCount> phaseEnabled{};
  std::array<std::string, models::kPhaseCount> phaseCaptions;
  std::array<std::string, models::kPhaseCount> phaseHints;
  std::array<std::string, kActivityRows> rowLabels;  // the activity names, as stored
  std::vector<CellSetup> cells;
};

// Lays the page out for the current model: takes the saved copy of the shown
// slice and sets up its 60 cells and the buttons.
ActivityLayout LayoutActivityDistributionPage();
// The 60 cells for the shown mode, phase and rows page.
std::vector<CellSetup> ActivityCells();
// "79 " + mode (2) + " " + phase code (3) + " " + activity (2) + " " + class (2) + " ".
std::string ActivityCellCommand(int mode, int phase, int activity, int sizeClass);
// The text of cell (row 1..12, column 1..5) for the shown slice.
std::string ActivityCellText(int row, int column);
// The total of column 1..5: all 36 activities of the shown slice.
std::string ActivityTotalText(int column);

int ActivityShownMode();
int ActivityShownPhase();
int ActivityRowsPage();
// The mode and phase buttons: the check runs on the slice shown so far, then
// the new slice is shown and its saved copy taken.
void SelectActivityMode(int mode);
void SelectActivityPhase(int phase);
// The rows buttons: only the rows page changes (the caller lays out again).
void SelectActivityRows(int rowsPage);
// The leave check on the shown slice: false when a column does not total.
// Error 8 then restores the slice from the saved copy, when that copy is of
// this model and slice and totals; a copy that does not total either (a model
// file read so) is nothing to go back to, and the values stay without a word.
bool CheckActivityDistribution();
// Whether activities 1..count of every size class of the slice total
// 99.999..100.001.
bool ActivityColumnsPass(const models::ModelRecord& model, int mode, int phase);

void ResetActivityDistributionPage();

}  // namespace editor
