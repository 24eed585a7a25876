#pragma once
// The "Effort Distribution" and "Schedule Distribution" pages as data: for
// the mode shown, the percentage of the effort (or schedule) each phase takes
// in each size class. Leaving a page checks that the development phases of
// every column total 100 %; a failing check restores the tables as they were
// when the page was laid out for this same model.
#include <string>
#include <vector>

#include "editor/EquationsPage.h"
#include "models/ModelRecord.h"

namespace editor {

enum class PhaseDistribution { Effort, Schedule };

inline constexpr int kDistributionRows = 7;  // RQ, PD..P5, TX
inline constexpr int kDistributionColumns = 5;

struct DistributionLayout {
  int shownMode = 0;
  int checkedMode = -1;  // the mode button that is checked; -1 none
  bool modeGroupEnabled = true;
  bool cosysmo = false;  // one column (Medium) and no RQ and TX rows
  std::string message;   // the message label under the table
  std::vector<CellSetup> cells;
};

// Lays the page out for the current model: takes the saved copy of its three
// mode tables, picks the shown mode and sets up its 35 cells.
DistributionLayout LayoutDistributionPage(PhaseDistribution page);
// The 35 cells for the mode shown (the saved copy stays as it is).
std::vector<CellSetup> DistributionCells(PhaseDistribution page);
// The command prefix of the cell of phase 0..6 and size class 0..4 in mode m:
// "20 " (schedule "55 ") + mode (2) + " " + phase code (3) + " " + class (2) + " ".
std::string DistributionCellCommand(PhaseDistribution page, int mode, int phase, int sizeClass);
// The text cell (row 1..7, column 1..5) shows for the shown mode.
std::string DistributionCellText(PhaseDistribution page, int row, int column);
// The total of column 1..5: the five development rows as stored.
std::string DistributionTotalText(PhaseDistribution page, int column);
int DistributionShownMode(PhaseDistribution page);
// The mode buttons: the check runs on the mode shown so far, then the mode
// changes.
void SelectDistributionMode(PhaseDistribution page, int mode);
// The leave check on the shown mode: false when a column does not total.
// Error 8 then restores the tables from the saved copy, when that copy was
// taken for the current model and totals; a copy that does not total either
// (a model file read so) is nothing to go back to, and the values stay
// without a word for the user to correct.
bool CheckDistribution(PhaseDistribution page);
// Whether the development phases 1..n of every column lie in 99.999..100.001.
bool DistributionColumnsPass(const models::ModelRecord& model, PhaseDistribution page, int mode);

// Whether the model keeps its three mode tables equal (COCOMO II and COSYSMO).
bool KeepsModesAlike(const models::ModelRecord& model);

void ResetDistributionPages();

}  // namespace editor
