#include "editor/DistributionPages.h"

#include <array>

#include "core/Messages.h"
#include "core/NumberText.h"
#include "modelfiles/DistributionTotals.h"
#include "modelfiles/EditorServices.h"
#include "models/Catalogue.h"

namespace editor {

namespace {

using models::ModelRecord;
using Table = models::Arr3<float, models::kModeCount, models::kDistPhaseCount, models::kSizeClassCount>;

constexpr int kMedium = 2;
constexpr int kTaxPhase = 6;

// What a page keeps between its layout and its check. The saved copy belongs
// to the model it was taken from, so a check never writes one model's values
// into another.
struct PageState {
  int shownMode = 0;
  Table saved{};
  const ModelRecord* savedFrom = nullptr;
};

std::array<PageState, 2> states;

PageState& State(PhaseDistribution page) { return states[static_cast<size_t>(page)]; }

Table& TableOf(ModelRecord& model, PhaseDistribution page) {
  return page == PhaseDistribution::Effort ? model.PhaseEffortDistribution : model.PhaseScheduleDistribution;
}
const Table& TableOf(const ModelRecord& model, PhaseDistribution page) {
  return page == PhaseDistribution::Effort ? model.PhaseEffortDistribution : model.PhaseScheduleDistribution;
}

bool IsCosysmo(const ModelRecord& m) { return m.ModelKind == models::kModelKindCOSYSMO; }

int PhaseCode(int phase) { return phase == kTaxPhase ? 100 : phase; }

void TakeSavedCopy(PhaseDistribution page, ModelRecord& model) {
  State(page).saved = TableOf(model, page);
  State(page).savedFrom = &model;
}

std::string RowHint(PhaseDistribution page, int row) {
  if (row == 1) {
    return "Development phases (e.g. PD through IT) must equal 100%  -- Requirements is added on top of that";
  }
  if (row == kDistributionRows) {
    return "Development phases (e.g. PD through IT) must equal 100%  -- Taxation is added on top of that";
  }
  return page == PhaseDistribution::Effort ? "These percentages allocate the effort across the phases"
                                           : "These percentages allocate the schedule across the phases";
}

// Arrow neighbours of a row: the TX row sits under the last development row.
std::array<int, 2> RowsAboveBelow(const ModelRecord& m, int row) {
  const int lastDev = m.PhaseCount + 1;
  const bool tax = modelfiles::ModelPhaseEnabled(m, kTaxPhase);
  if (row == kDistributionRows) return {lastDev, row};
  const int above = row == 1 ? 1 : row - 1;
  if (row == lastDev) return {above, tax ? kDistributionRows : row};
  return {above, row + 1};
}

CellSetup CellOf(PhaseDistribution page, const ModelRecord& m, int row, int column, int mode) {
  const int phase = row - 1;
  CellSetup c;
  c.row = row;
  c.column = column;
  c.picture = "XX.XX";
  c.maxLength = 5;
  c.width = 8 * c.maxLength + 8;
  c.hint = RowHint(page, row);
  c.left = (row == 1 || row == kDistributionRows ? 96 : 81) + 80 * column;
  c.top = 151 + 30 * (row - 1);
  c.helpContext = page == PhaseDistribution::Effort ? 400100 : 400200;
  c.enabled = modelfiles::ModelPhaseEnabled(m, phase);
  if (c.enabled) c.command = DistributionCellCommand(page, mode, phase, column - 1);
  c.visible = !IsCosysmo(m) || (column == kMedium + 1 && row != 1 && row != kDistributionRows);
  const std::array<int, 2> rows = RowsAboveBelow(m, row);
  c.above = {rows[0], column};
  c.below = {rows[1], column};
  return c;
}

// COSYSMO uses the Medium column for every size class.
void SpreadMediumColumn(const ModelRecord& m, Table& table, int mode) {
  for (int s = 0; s < models::kSizeClassCount; ++s)
    for (int p = 1; p <= m.PhaseCount && p <= 5; ++p) table[mode][p][s] = table[mode][p][kMedium];
}

ModelRecord* Current() { return modelfiles::CurrentModel(); }

bool TableColumnsPass(const ModelRecord& m, const Table& table, int mode) {
  double total = 0;
  return modelfiles::PhaseColumnFault(m, table, mode, total) < 0;
}

// Where the three mode tables are kept alike the page shows mode 1 alone,
// and modes 0 and 2 are checked as it is: a column of theirs that does not
// total is never replaced behind the user's back.
bool OtherModesPass(const ModelRecord& m, const Table& table) {
  return !KeepsModesAlike(m) || (TableColumnsPass(m, table, 0) && TableColumnsPass(m, table, 2));
}

// Whether the saved copy is a table to go back to: one read from a file that
// did not total is not, and the values then stay for the user to correct.
bool SavedCopyPasses(const ModelRecord& m, const PageState& state, int mode) {
  Table saved = state.saved;
  if (IsCosysmo(m)) SpreadMediumColumn(m, saved, mode);
  return TableColumnsPass(m, saved, mode) && OtherModesPass(m, saved);
}

// The shown table passes; the others follow it when they pass too, or when
// the user has changed the shown table since it was laid out, so that an
// edit on the page is how the user corrects a mode the page does not show.
bool OthersFollowShown(const ModelRecord& m, const Table& table, const PageState& state) {
  if (OtherModesPass(m, table)) return true;
  Table saved = state.saved;
  if (IsCosysmo(m)) SpreadMediumColumn(m, saved, 1);
  return table[1] != saved[1];
}

}  // namespace

std::string DistributionCellCommand(PhaseDistribution page, int mode, int phase, int sizeClass) {
  return std::string(page == PhaseDistribution::Effort ? "20 " : "55 ") + core::FormatInt(mode, 2) + " " +
         core::FormatInt(PhaseCode(phase), 3) + " " + core::FormatInt(sizeClass, 2) + " ";
}

DistributionLayout LayoutDistributionPage(PhaseDistribution page) {
  DistributionLayout layout;
  ModelRecord* m = Current();
  if (m == nullptr) return layout;
  TakeSavedCopy(page, *m);
  const bool noModes = m->ModelKind == 2;
  State(page).shownMode = noModes ? 1 : m->DefaultMode % models::kModeCount;
  layout.shownMode = State(page).shownMode;
  layout.checkedMode = noModes ? -1 : layout.shownMode;
  layout.modeGroupEnabled = !noModes;
  layout.cosysmo = IsCosysmo(*m);
  if (layout.cosysmo) {
    layout.message = page == PhaseDistribution::Effort ? "The column most total 100%." : "The Column most total 100%.";
  } else {
    layout.message = "Each Column most total 100% (excluding Requirements and taxation phases).";
  }
  layout.cells = DistributionCells(page);
  return layout;
}

std::vector<CellSetup> DistributionCells(PhaseDistribution page) {
  std::vector<CellSetup> cells;
  const ModelRecord* m = Current();
  if (m == nullptr) return cells;
  for (int row = 1; row <= kDistributionRows; ++row)
    for (int column = 1; column <= kDistributionColumns; ++column)
      cells.push_back(CellOf(page, *m, row, column, State(page).shownMode));
  return cells;
}

std::string DistributionCellText(PhaseDistribution page, int row, int column) {
  ModelRecord* m = Current();
  if (m == nullptr || row < 1 || row > kDistributionRows || column < 1 || column > kDistributionColumns) return {};
  return core::FormatReal(5, 2, TableOf(*m, page)[State(page).shownMode][row - 1][column - 1]);
}

std::string DistributionTotalText(PhaseDistribution page, int column) {
  ModelRecord* m = Current();
  if (m == nullptr || column < 1 || column > kDistributionColumns) return {};
  double total = 0;
  for (int p = 1; p <= 5; ++p) total += TableOf(*m, page)[State(page).shownMode][p][column - 1];
  return core::FormatReal(6, 2, total);
}

int DistributionShownMode(PhaseDistribution page) { return State(page).shownMode; }

void SelectDistributionMode(PhaseDistribution page, int mode) {
  if (mode < 0 || mode >= models::kModeCount) return;
  CheckDistribution(page);
  State(page).shownMode = mode;
}

bool DistributionColumnsPass(const ModelRecord& model, PhaseDistribution page, int mode) {
  return TableColumnsPass(model, TableOf(model, page), mode);
}

bool CheckDistribution(PhaseDistribution page) {
  ModelRecord* m = Current();
  if (m == nullptr) return true;
  PageState& state = State(page);
  // A copy taken from another model is no state of this one: start afresh.
  if (state.savedFrom != m) TakeSavedCopy(page, *m);
  Table& table = TableOf(*m, page);
  // Mode 1 is the one copied onto the others where the modes are kept alike,
  // so it is the one checked, even before the page was laid out.
  const int mode = KeepsModesAlike(*m) ? 1 : state.shownMode;
  if (IsCosysmo(*m)) SpreadMediumColumn(*m, table, mode);
  if (DistributionColumnsPass(*m, page, mode) && OthersFollowShown(*m, table, state)) {
    if (KeepsModesAlike(*m)) table[0] = table[2] = table[1];
    return true;
  }
  if (SavedCopyPasses(*m, state, mode)) {
    core::Error(8);
    table = state.saved;
  }
  return false;
}

bool KeepsModesAlike(const ModelRecord& m) { return m.ModelKind == 2 || IsCosysmo(m); }

void ResetDistributionPages() { states = {}; }

}  // namespace editor
