/*
 * Presents the effort multipliers of one cost driver as a grid of ratings by columns, and clears
 * ratings that are only partly defined. Laying out the page lists the enabled drivers and selects
 * the first; a selection first checks the driver shown until then and only afterwards moves to the
 * new one. The shown slot is kept together with its model, and the cell queries give empty or
 * disabled results once another model is current. Corrections go out as commands, never as direct
 * writes to the record.
 */
#include "editor/EffortMultiplierPage.h"

#include <algorithm>

#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "editor/PageFrame.h"
#include "models/Catalogue.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace editor {

namespace {

// Columns 1 and 2 hold the intermediate and maintenance multipliers; the phases start here.
constexpr int kFirstPhaseColumn = 3;
constexpr int kTitleMax = 58;
constexpr uint8_t kModelKindCOCOMOII = 2;

int shownSlot = kNoDriverSelected;
// The model whose driver is shown: a slot chosen for another model is never
// checked or edited in the current one.
const models::ModelRecord* slotModel = nullptr;

const models::ModelRecord* ShownModel() { return modelfiles::CurrentModel(); }

// Guards the table reads that use shownSlot: it rejects a missing model, a slot chosen for another
// model and an index outside the tables.
bool SlotShown(const models::ModelRecord* m) {
  return m != nullptr && m == slotModel && shownSlot >= 0 && shownSlot < models::kDriverCount;
}

bool InGrid(int row, int column) {
  return row >= 1 && row <= kEffortMultiplierRatings && column >= 1 && column <= kEffortMultiplierColumns;
}

// Strictly above the limit, so a value equal to it counts as undefined, as does the 0.00 that
// ClearRating sends.
bool Defined(float value) { return value > models::kUndefinedMultiplier; }

std::string Two(int n) { return core::FormatInt(n, 2); }

// The list and the search both use this trimmed form, which is what lets a list item be matched
// back to its slot.
std::string ScreenName(const models::ModelRecord& m, int slot) {
  const auto& name = m.DriverAbbrev[slot];
  return core::TrimTrailing(std::string(name.Chars.data(), std::min<size_t>(name.Length, name.Chars.size())));
}

std::string ColumnHint(const models::ModelRecord* m, int column) {
  if (column == 1) {
    return m != nullptr && m->ModelKind == kModelKindCOCOMOII
               ? "Enter the Effort Multiplier"
               : "Enter the Intermediate (i.e. not phase-dependent) Effort Multiplier";
  }
  if (column == 2) return "Enter the Maintenance mode Effort Multiplier";
  return "Enter the phase-dependent Effort Multiplier";
}

// A rating is consistent when the intermediate multiplier and all five phase
// multipliers are either all defined or all undefined.
bool RatingConsistent(const models::ModelRecord& m, int slot, int rating) {
  // The intermediate value sets what the phases must match: 1.10 with one phase at 0 fails, and so
  // does 0 with one phase at 1.10. The maintenance multiplier takes no part.
  const bool intermediate = Defined(m.DevMultipliers[slot][rating]);
  for (int p = 1; p <= models::kDetailedPhaseMax; ++p) {
    if (Defined(m.PhaseMultipliers[slot][rating][p]) != intermediate) return false;
  }
  return true;
}

void ClearRating(int slot, int rating) {
  const std::string address = Two(slot) + Two(rating);
  modelfiles::TormetCommand("15 " + address + " 0.00");
  // Commands count phases from 0 while the record counts them from 1, so p = 0 clears the record's
  // phase 1. The maintenance multiplier is left alone.
  for (int p = 0; p < models::kDetailedPhaseMax; ++p) {
    modelfiles::TormetCommand("17 " + address + " " + std::to_string(p) + " 0.00");
  }
}

// Fills the page while it is the one the notebook shows.
void FillShownPage() {
  const int page = ActivePage();
  // The range test comes first because the active page number is used as an index into the page
  // table.
  if (page >= 0 && page < kPageCount && Pages()[page].leaveCheck == LeaveCheck::EffortMultipliers) {
    pageFrameHooks().FillPage(page);
  }
}

CellSetup Cell(const models::ModelRecord* m, int row, int column) {
  CellSetup c;
  c.row = row;
  c.column = column;
  c.command = SlotShown(m) ? EffortMultiplierCellCommand(shownSlot, row, column) : std::string();
  c.picture = "X.XXXX";
  c.maxLength = 6;
  c.width = 56;
  const bool cosysmo = m != nullptr && m->ModelKind == models::kModelKindCOSYSMO;
  // COSYSMO shows a single column at a fixed place. Otherwise columns are 79 pixels apart: column
  // 1 starts at 149, column 3 at 307.
  c.left = cosysmo ? 350 : 79 * column + 70;
  c.top = 35 * row + 116;
  c.hint = ColumnHint(m, column);
  c.helpContext = kEffortMultiplierHelpContext;
  c.visible = !cosysmo || column == 1;
  c.enabled = EffortMultiplierCellEnabled(row, column);
  // The first and last rows are their own neighbours, so the arrows stop at the edges.
  c.above = {row == 1 ? 1 : row - 1, column};
  c.below = {row == kEffortMultiplierRatings ? row : row + 1, column};
  return c;
}

std::vector<CellSetup> Cells() {
  const models::ModelRecord* m = ShownModel();
  std::vector<CellSetup> cells;
  // Cells are listed row by row, with all columns of one rating before the next rating.
  for (int r = 1; r <= kEffortMultiplierRatings; ++r) {
    for (int c = 1; c <= kEffortMultiplierColumns; ++c) cells.push_back(Cell(m, r, c));
  }
  return cells;
}

}  // namespace

std::string EffortMultiplierCellCommand(int slot, int row, int column) {
  // Rows count from 1 and ratings from 0. Row 4, column 5 gives a "17" prefix with rating 3 and
  // phase 2; the closing space lets the value follow directly.
  const std::string address = Two(slot) + Two(row - 1);
  if (column == 1) return "15 " + address + " ";
  if (column == 2) return "16 " + address + " ";
  return "17 " + address + Two(column - kFirstPhaseColumn) + " ";
}

int FindSelectedEffortMultiplierDriver(const std::string& item) {
  const models::ModelRecord* m = ShownModel();
  if (m == nullptr || item.empty()) return kNoDriverSelected;
  int found = kNoDriverSelected;
  for (int s = 0; s < models::kDriverCount; ++s) {
    // The search runs on after a match, so of several enabled drivers with the same name the
    // highest slot is taken.
    if (m->DriverEnabled[s] != 0 && ScreenName(*m, s) == item) found = s;
  }
  return found;
}

int EffortMultiplierShownSlot() { return SlotShown(ShownModel()) ? shownSlot : kNoDriverSelected; }

std::vector<CellSetup> SelectEffortMultiplierDriver(const std::string& item) {
  // Has to run before the slot changes, because it checks whichever driver is still shown.
  CheckEffortMultiplierTables();
  shownSlot = FindSelectedEffortMultiplierDriver(item);
  // Recorded along with the slot; without it SlotShown would refuse the new selection.
  slotModel = ShownModel();
  return Cells();
}

EffortMultiplierLayout LayoutEffortMultiplierPage() {
  EffortMultiplierLayout layout;
  const models::ModelRecord* m = ShownModel();
  if (m != nullptr) {
    for (int s = 0; s < models::kDriverCount; ++s) {
      if (m->DriverEnabled[s] != 0) layout.drivers.push_back(ScreenName(*m, s));
    }
    const bool cosysmo = m->ModelKind == models::kModelKindCOSYSMO;
    layout.ratingLabelLeft = cosysmo ? 282 : 82;
    layout.columnLabelsVisible = !cosysmo;
  }
  if (!layout.drivers.empty()) layout.selectedItem = 0;
  // Goes through the normal selection, so laying out the page also checks the driver shown before.
  // With no enabled driver, the empty name leaves nothing selected.
  layout.cells = SelectEffortMultiplierDriver(layout.drivers.empty() ? std::string() : layout.drivers.front());
  return layout;
}

std::string EffortMultiplierCellText(int row, int column) {
  const models::ModelRecord* m = ShownModel();
  if (!SlotShown(m) || !InGrid(row, column)) return {};
  // The record counts phases from 1, so column 3 reads phase 1 and column 7 reads phase 5.
  const int rating = row - 1;
  float value = 0;
  if (column == 1) value = m->DevMultipliers[shownSlot][rating];
  else if (column == 2) value = m->MaintMultipliers[shownSlot][rating];
  else value = m->PhaseMultipliers[shownSlot][rating][column - kFirstPhaseColumn + 1];
  return core::FormatReal(6, 4, value);
}

bool EffortMultiplierCellEnabled(int row, int column) {
  const models::ModelRecord* m = ShownModel();
  if (!SlotShown(m) || !InGrid(row, column)) return false;
  if (column == 1) return true;
  if (column == 2) return shownSlot != 5 && shownSlot != 8 && shownSlot != 9;  // MODP, RUSE, SCED
  // Phase columns can be edited only for model kinds below COCOMO II, and then only where the
  // model has that phase enabled.
  const bool detailed = m->ModelKind < kModelKindCOCOMOII;
  return detailed && modelfiles::ModelPhaseEnabled(*m, column - kFirstPhaseColumn + 1);
}

std::string EffortMultiplierDriverTitle() {
  const models::ModelRecord* m = ShownModel();
  if (!SlotShown(m)) return {};
  const std::string title =
      ScreenName(*m, shownSlot) + " -- " + core::TrimTrailing(core::FieldText(m->DriverLongName[shownSlot]));
  // The limit applies to name, separator and description together, so a long description loses its
  // end.
  return title.substr(0, kTitleMax);
}

// Depends on the model alone, so labels are available even with no driver selected.
std::string EffortMultiplierPhaseLabel(int phase) {
  const models::ModelRecord* m = ShownModel();
  if (m == nullptr || phase < 1 || phase > models::kDetailedPhaseMax) return {};
  return core::TrimTrailing(core::FieldText(m->PhaseNames[phase]));
}

bool CheckEffortMultiplierTables() {
  const models::ModelRecord* m = ShownModel();
  if (!SlotShown(m)) return false;
  bool cleared = false;
  // Each rating is judged on its own; clearing one leaves the consistent ones as they are.
  for (int rating = 0; rating < kEffortMultiplierRatings; ++rating) {
    if (RatingConsistent(*m, shownSlot, rating)) continue;
    ClearRating(shownSlot, rating);
    cleared = true;
  }
  // False means either that nothing needed clearing or that no driver was shown; true comes only
  // after a rating was cleared.
  if (!cleared) return false;
  // The message stands over the page as the check left it.
  FillShownPage();
  core::Error(10);
  return true;
}

// Forgets the selection without running the check, so nothing is sent.
void ResetEffortMultiplierPage() {
  shownSlot = kNoDriverSelected;
  slotModel = nullptr;
}

}  // namespace editor
