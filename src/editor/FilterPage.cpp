/*
 * Generates the cells, texts and row labels of both filter pages, with FilterKind choosing the
 * command code, the model table and the visibility of the maintenance row. The functions keep no
 * state and read the current model on each call. FilterCells combines the helpers above it: the
 * arrow targets depend on the model's phase count and on whether the tax phase is enabled, so the
 * cells have to be built again when either changes.
 */
#include "editor/FilterPage.h"

#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "editor/TormetProfile.h"
#include "modelfiles/EditorServices.h"

namespace editor {

namespace {

constexpr int kTaxRow = 7;
constexpr int kMaintenanceRow = 8;
constexpr const char* kSlotNames[kFilterPhaseSlots] = {"RQ", "PD", "DD", "CT", "IT", "P5", "TX", "MN"};

bool InGrid(int row, int column) {
  return row >= 1 && row <= kFilterPhaseSlots && column >= 1 && column <= kFilterIncrements;
}

// The row of the last development phase (n + 1).
int LastDevelopmentRow() {
  // Slot 0 sits in row 1, so n phases end in row n + 1; without a model one phase is assumed.
  const models::ModelRecord* m = modelfiles::CurrentModel();
  return m == nullptr ? 2 : m->PhaseCount + 1;
}

int RowAbove(int row) {
  if (row == 1) return 1;
  if (row == kTaxRow) return LastDevelopmentRow();
  // Skips the unused rows: with 4 phases and tax disabled, the arrow goes from row 8 straight to
  // row 5.
  if (row == kMaintenanceRow) return ModelPhaseEnabled(6) ? kTaxRow : LastDevelopmentRow();
  return row - 1;
}

int RowBelow(int row) {
  if (row == kMaintenanceRow) return row;
  // Mirrors RowAbove: with 4 phases, row 5 leads to row 7, or to row 8 when tax is disabled, never
  // to the unused row 6.
  if (row == LastDevelopmentRow()) return ModelPhaseEnabled(6) ? kTaxRow : kMaintenanceRow;
  return row + 1;
}

bool CellShown(FilterKind kind, int row, int column) {
  if (row < kMaintenanceRow) return true;
  return kind == FilterKind::Effort && column == 1;
}

}  // namespace

int FilterHelpContext(FilterKind kind) { return kind == FilterKind::Effort ? 400500 : 400600; }

std::string FilterCellCommand(FilterKind kind, int increment, int slot) {
  // The slot is sent as the code RatingIndexToCode gives for it, not as the bare index.
  return std::string(kind == FilterKind::Effort ? "102 " : "103 ") + core::FormatInt(increment, 2) + " " +
         core::FormatInt(core::RatingIndexToCode(slot), 3) + " ";
}

std::vector<CellSetup> FilterCells(FilterKind kind) {
  std::vector<CellSetup> cells;
  for (int row = 1; row <= kFilterPhaseSlots; ++row) {
    const bool enabled = ModelPhaseEnabled(row - 1);
    for (int c = 1; c <= kFilterIncrements; ++c) {
      // Cells are 32 wide at a pitch of 33, which leaves one pixel between neighbours; column 20
      // starts at 27 + 33 * 19 = 654.
      cells.push_back({.row = row,
                       .column = c,
                       .command = FilterCellCommand(kind, c, row - 1),
                       .picture = "I",
                       .maxLength = 3,
                       .hint = "You can use filters as a simple way to post-process the results of the COCOMO "
                               "equations.  See Pelmar help.",
                       .left = 27 + 33 * (c - 1),
                       .top = 153 + 33 * (row - 1),
                       .width = 8 * 3 + 8,
                       .helpContext = FilterHelpContext(kind),
                       .visible = CellShown(kind, row, c),
                       .enabled = enabled,
                       .above = {RowAbove(row), c},
                       .below = {RowBelow(row), c}});
    }
  }
  return cells;
}

std::string FilterCellText(FilterKind kind, int row, int column) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || !InGrid(row, column)) return {};
  const auto& table = kind == FilterKind::Effort ? m->ModelEffortFilter : m->ModelScheduleFilter;
  // Phases count from 0 in the table but increments from 1, so the column is used unshifted.
  return core::FormatInt(table[row - 1][column], 3);
}

std::string FilterRowLabelName(FilterKind kind, int slot) {
  if (slot < 0 || slot >= kFilterPhaseSlots) return {};
  return std::string(kSlotNames[slot]) + (kind == FilterKind::Effort ? "_EF_Label" : "_SF_Label");
}

std::string FilterRowLabelText(int slot) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || slot < 0 || slot >= kFilterPhaseSlots) return {};
  // Copies the full fixed-size field, including any padding.
  return std::string(m->PhaseAbbrev[slot].data(), m->PhaseAbbrev[slot].size());
}

bool FilterRowLabelVisible(FilterKind kind, int slot) {
  return slot < kFilterPhaseSlots - 1 || (kind == FilterKind::Effort && slot == kFilterPhaseSlots - 1);
}

}  // namespace editor
