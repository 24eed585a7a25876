/*
 * Shows one slice of the current model's activity distribution, picked by a mode and a phase, and
 * checks it before another is picked. The slice on show and a saved copy of it live in one
 * file-wide state, while the cells and texts are read straight from the model. Laying the page out
 * or picking a slice takes the copy; the check either accepts the model's values or puts the copy
 * back. Picking a mode or phase therefore has to check first and change the state afterwards.
 */
#include "editor/ActivityDistributionPage.h"

#include <algorithm>

#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "editor/DistributionPages.h"
#include "modelfiles/DistributionTotals.h"
#include "modelfiles/EditorServices.h"
#include "models/Catalogue.h"

namespace editor {

namespace {

using models::ModelRecord;
using Slice = models::Arr2<float, models::kActivityMax + 1, models::kSizeClassCount>;

// Size classes count from 0 and grid columns from 1, so the Medium class is column 3 of the grid.
constexpr int kMedium = 2;
constexpr int kPD = 1;

// What the page keeps while the program runs. The saved copy names the
// model and the slice it was taken from, so a check never writes one slice's
// values into another.
struct PageState {
  int shownMode = 1;
  int shownPhase = kPD;
  int rowsPage = 1;
  Slice saved{};
  // Only compared as an address to tell whether the copy belongs to the current model; the values
  // are restored from `saved`, not through this pointer.
  const ModelRecord* savedFrom = nullptr;
  int savedMode = -1;
  int savedPhase = -1;
};

PageState state;

ModelRecord* Current() { return modelfiles::CurrentModel(); }
bool IsCosysmo(const ModelRecord& m) { return m.ModelKind == models::kModelKindCOSYSMO; }
// In commands phases 6 and 7 go by the codes 100 and 200; the other phases are sent as their own
// index.
int PhaseCode(int phase) { return phase == 6 ? 100 : phase == 7 ? 200 : phase; }
int ActivityCount(const ModelRecord& m) { return std::clamp<int>(m.ActivityCount, 0, models::kActivityMax); }

// A reference into the model record: what is assigned through it changes the model at once.
Slice& ShownSlice(ModelRecord& m) { return m.ActivityDistribution[state.shownMode][state.shownPhase]; }

void TakeSavedCopy(ModelRecord& m) {
  state.saved = ShownSlice(m);
  state.savedFrom = &m;
  state.savedMode = state.shownMode;
  state.savedPhase = state.shownPhase;
}

bool SavedCopyIsOfShownSlice(const ModelRecord& m) {
  return state.savedFrom == &m && state.savedMode == state.shownMode && state.savedPhase == state.shownPhase;
}

// Rows of the shown rows page that hold activities of the model.
int RowsInUse(const ModelRecord& m) {
  // With 15 activities, rows page 1 has 15 >= 12 and so all 12 rows in use; page 2 has 15 < 24 and
  // so (15 - 1) % 12 + 1 = 3 rows.
  const int count = m.ActivityCount;
  if (count >= kActivityRows * state.rowsPage) return kActivityRows;
  return count < 1 ? 0 : (count - 1) % kActivityRows + 1;
}

int ActivityOfRow(int row) { return (state.rowsPage - 1) * kActivityRows + row; }

CellSetup CellOf(const ModelRecord& m, int row, int column) {
  const int used = RowsInUse(m);
  CellSetup c;
  c.row = row;
  c.column = column;
  c.command = ActivityCellCommand(state.shownMode, state.shownPhase, ActivityOfRow(row), column - 1);
  c.picture = "XXX.XX";
  c.maxLength = 6;
  c.width = 8 * c.maxLength + 8;
  c.hint = "These percentages allocate the effort across the Activities";
  c.left = 145 + 65 * column;
  c.top = 116 + 25 * (row - 1);
  c.helpContext = kActivityHelpContext;
  c.enabled = row <= used;
  c.visible = !IsCosysmo(m) || column == kMedium + 1;
  // A cell at the edge of the rows in use, or a disabled one, names itself as its neighbour, so
  // that a move up or down never leads from a used row into an unused one.
  c.above = {c.enabled && row > 1 ? row - 1 : row, column};
  c.below = {c.enabled && row < used ? row + 1 : row, column};
  return c;
}

void SetPhaseButtons(const ModelRecord& m, ActivityLayout& layout) {
  for (int p = 0; p < models::kPhaseCount; ++p) {
    layout.phaseEnabled[p] = modelfiles::ModelPhaseEnabled(m, p);
    layout.phaseCaptions[p] = core::FieldText(m.PhaseAbbrev[p]);
    layout.phaseHints[p] = "Click here to display & edit the distribution for " +
                           core::TrimTrailing(core::FieldText(m.PhaseNames[p]));
  }
}

// COSYSMO uses the Medium column for every size class.
void SpreadMediumColumn(const ModelRecord& m, Slice& slice) {
  for (int a = 1; a <= ActivityCount(m); ++a)
    for (int s = 0; s < models::kSizeClassCount; ++s) slice[a][s] = slice[a][kMedium];
}

bool SliceColumnsPass(const ModelRecord& m, const Slice& slice) {
  double total = 0;
  // A negative result means that no column is at fault; the total handed back is not needed here.
  return modelfiles::ActivityColumnFault(m, slice, total) < 0;
}

// Whether the saved slice is one to go back to: a slice read from a file that
// did not total is not, and the values then stay for the user to correct.
bool SavedSlicePasses(const ModelRecord& m) {
  // The spread works on a local copy, so that the saved slice stays as it was taken. It is needed
  // because the check spreads the shown slice too before it adds up the columns.
  Slice saved = state.saved;
  if (IsCosysmo(m)) SpreadMediumColumn(m, saved);
  return SliceColumnsPass(m, saved);
}

void ShowSlice(int mode, int phase) {
  // Both indices must be set before the copy is taken, since TakeSavedCopy reads the slice they
  // name.
  state.shownMode = mode;
  state.shownPhase = phase;
  if (ModelRecord* m = Current()) TakeSavedCopy(*m);
}

}  // namespace

std::string ActivityCellCommand(int mode, int phase, int activity, int sizeClass) {
  return "79 " + core::FormatInt(mode, 2) + " " + core::FormatInt(PhaseCode(phase), 3) + " " +
         core::FormatInt(activity, 2) + " " + core::FormatInt(sizeClass, 2) + " ";
}

ActivityLayout LayoutActivityDistributionPage() {
  ActivityLayout layout;
  ModelRecord* m = Current();
  if (m == nullptr) return layout;
  const bool noModes = m->ModelKind == 2;
  // The mode is forced before the copy is taken, so that the copy is filed under the mode that is
  // shown.
  if (noModes) state.shownMode = 1;
  TakeSavedCopy(*m);
  layout.shownMode = state.shownMode;
  layout.shownPhase = state.shownPhase;
  layout.rowsPage = state.rowsPage;
  layout.checkedMode = noModes ? -1 : state.shownMode;
  layout.modeGroupEnabled = !noModes;
  layout.cosysmo = IsCosysmo(*m);
  // 13 activities enable the second rows page and 25 the third.
  layout.rowsPageEnabled = {true, m->ActivityCount > kActivityRows, m->ActivityCount > 2 * kActivityRows};
  SetPhaseButtons(*m, layout);
  for (int r = 1; r <= kActivityRows; ++r) layout.rowLabels[r - 1] = core::FieldText(m->ActivityNames[ActivityOfRow(r)]);
  layout.cells = ActivityCells();
  return layout;
}

std::vector<CellSetup> ActivityCells() {
  std::vector<CellSetup> cells;
  const ModelRecord* m = Current();
  if (m == nullptr) return cells;
  for (int row = 1; row <= kActivityRows; ++row)
    for (int column = 1; column <= kActivityColumns; ++column) cells.push_back(CellOf(*m, row, column));
  return cells;
}

std::string ActivityCellText(int row, int column) {
  ModelRecord* m = Current();
  if (m == nullptr || row < 1 || row > kActivityRows || column < 1 || column > kActivityColumns) return {};
  return core::FormatReal(6, 2, ShownSlice(*m)[ActivityOfRow(row)][column - 1]);
}

std::string ActivityTotalText(int column) {
  ModelRecord* m = Current();
  if (m == nullptr || column < 1 || column > kActivityColumns) return {};
  double total = 0;
  // Adds up the rows past the count as well, so a share left in an unused row shows in the total.
  for (int a = 1; a <= models::kActivityMax; ++a) total += ShownSlice(*m)[a][column - 1];
  return core::FormatReal(6, 2, total);
}

int ActivityShownMode() { return state.shownMode; }
int ActivityShownPhase() { return state.shownPhase; }
int ActivityRowsPage() { return state.rowsPage; }

void SelectActivityMode(int mode) {
  if (mode < 0 || mode >= models::kModeCount) return;
  // The check works on the slice still on show, so it comes before the switch. Its result is not
  // used: the new slice is shown even when the old one failed and was put back.
  CheckActivityDistribution();
  // The phase is read after the check, which may have moved it from a disabled phase to kPD.
  ShowSlice(mode, state.shownPhase);
}

void SelectActivityPhase(int phase) {
  if (phase < 0 || phase >= models::kPhaseCount) return;
  CheckActivityDistribution();
  ShowSlice(state.shownMode, phase);
}

void SelectActivityRows(int rowsPage) {
  if (rowsPage >= 1 && rowsPage <= kActivityRowsPages) state.rowsPage = rowsPage;
}

bool ActivityColumnsPass(const ModelRecord& model, int mode, int phase) {
  return SliceColumnsPass(model, model.ActivityDistribution[mode][phase]);
}

bool CheckActivityDistribution() {
  ModelRecord* m = Current();
  if (m == nullptr) return true;
  // A disabled phase is not checked. The copy still names the old phase, so the next check finds
  // that it does not match and takes a new one.
  if (!modelfiles::ModelPhaseEnabled(*m, state.shownPhase)) {
    state.shownPhase = kPD;
    return true;
  }
  // A copy of another model or slice is no state of this one: start afresh.
  if (!SavedCopyIsOfShownSlice(*m)) TakeSavedCopy(*m);
  Slice& slice = ShownSlice(*m);
  // Written into the model itself before the totals are checked, so that the five columns hold the
  // same shares.
  if (IsCosysmo(*m)) SpreadMediumColumn(*m, slice);
  if (ActivityColumnsPass(*m, state.shownMode, state.shownPhase)) {
    if (KeepsModesAlike(*m)) {
      // Mode 1's slice for this phase is copied over modes 0 and 2, only once the shown slice has
      // passed.
      auto& byMode = m->ActivityDistribution;
      byMode[0][state.shownPhase] = byMode[2][state.shownPhase] = byMode[1][state.shownPhase];
    }
    return true;
  }
  // A copy taken a few lines above is the failing slice itself, so it fails here too: no message
  // appears and the values stay. The result is false in either case.
  if (SavedSlicePasses(*m)) {
    core::Error(8);
    slice = state.saved;
  }
  return false;
}

void ResetActivityDistributionPage() { state = {}; }

}  // namespace editor
