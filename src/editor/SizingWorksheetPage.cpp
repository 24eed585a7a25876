/*
 * Lays the sizing worksheet out as a grid of cells, reads their texts from the current model and
 * changes its row and column counts. Grid positions run one row and two columns ahead of the
 * worksheet's own, because headings and abbreviations take the first places; the commands carry
 * worksheet numbers. SizingCell asks SizingCellEnabled while a cell is built, so the cells have to
 * be built again after the counts change.
 */
#include "editor/SizingWorksheetPage.h"

#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace editor {

namespace {

// Gives the defaults for a text cell. Left and width are left to the caller, and the column
// headings also replace the top.
CellSetup SizingCell(int row, int column, std::string command, int maxLength, std::string hint) {
  return {.row = row,
          .column = column,
          .command = std::move(command),
          .picture = "T",
          .maxLength = maxLength,
          .hint = std::move(hint),
          .top = 128 + 35 * (row - 1),
          .helpContext = kSizingHelpContext,
          .enabled = SizingCellEnabled(row, column)};
}

// Rows 1..8 of a column: the first goes up to itself, the last down to itself.
void LinkColumn(CellSetup& cell) {
  const int row = cell.row;
  // Worksheet rows take grid rows 2..9, so Up stops at 2 and never reaches the column headings.
  cell.above = {row == 2 ? 2 : row - 1, cell.column};
  cell.below = {row == kSizingRowMax + 1 ? row : row + 1, cell.column};
}

void AddColumnHeadings(std::vector<CellSetup>& cells) {
  for (int i = 1; i <= kSizingColumnMax; ++i) {
    CellSetup c = SizingCell(1, i + 2, "98 " + core::FormatInt(i, 1) + " ", 15,
                             "Column heading (e.g. Average, Medium, Complex)");
    c.left = 92 + 100 * i;
    c.top = 133;
    c.width = 88;
    c.above = {1, i + 2};
    // Down leads from a heading into the first worksheet row, but LinkColumn gives no way back up.
    c.below = {2, i + 2};
    cells.push_back(c);
  }
}

void AddRow(std::vector<CellSetup>& cells, int j) {
  const std::string n = core::FormatInt(j, 1);
  CellSetup heading = SizingCell(j + 1, 1, "96 " + n + " ", 50, "Row heading (e.g. Requirements, External Output)");
  heading.left = 10;
  heading.width = 120;
  CellSetup abbrev = SizingCell(j + 1, 2, "97 " + n + " ", 5, "Row heading abbreviation");
  abbrev.left = 135;
  abbrev.width = 48;
  // The loop goes over pointers so that the links are set in the cells themselves before they are
  // copied into the list.
  for (CellSetup* c : {&heading, &abbrev}) {
    LinkColumn(*c);
    cells.push_back(*c);
  }
  for (int i = 1; i <= kSizingColumnMax; ++i) {
    // Worksheet row 4, column 2 becomes grid cell (5, 4) at left 292, top 268; its command names 4
    // and then 2.
    CellSetup size = SizingCell(j + 1, i + 2, "99 " + n + core::FormatInt(i, 2) + " ", 10, "How much size per instance?");
    size.picture = "XXXXXXXX.X";
    size.left = 92 + 100 * i;
    size.width = 88;
    LinkColumn(size);
    cells.push_back(size);
  }
}

}  // namespace

int SizingRowCount() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  return m == nullptr ? 0 : m->ProxyCount;
}

int SizingColumnCount() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  return m == nullptr ? 0 : m->ComplexityCount;
}

std::vector<CellSetup> SizingCells() {
  std::vector<CellSetup> cells;
  // The five column headings come first, then seven cells for each of the eight rows: 5 + 8 * 7 =
  // 61.
  AddColumnHeadings(cells);
  for (int j = 1; j <= kSizingRowMax; ++j) AddRow(cells, j);
  return cells;
}

bool SizingCellEnabled(int row, int column) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || m->ProxiesEnabled == 0) return false;
  // With 3 rows and 2 columns in use, cell (4, 4) is enabled; (5, 4) fails because 4 > 3, and (4,
  // 5) because 3 > 2.
  const bool rowIn = row == 1 || row - 1 <= m->ProxyCount;
  const bool columnIn = column <= 2 || column - 2 <= m->ComplexityCount;
  return rowIn && columnIn;
}

std::string SizingCellText(int row, int column) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || row < 1 || row > kSizingRowMax + 1 || column < 1 || column > kSizingColumnMax + 2) return {};
  const int j = row - 1;
  const int i = column - 2;
  // Grid columns 1 and 2 give i = -1 and 0 here, so the test keeps them from indexing the names;
  // that corner of the grid has no cells.
  if (row == 1) return i >= 1 ? core::TrimTrailing(core::FieldText(m->ComplexityNames[i])) : std::string();
  if (column == 1) return core::TrimTrailing(core::FieldText(m->ProxyNames[j]));
  if (column == 2) return core::TrimTrailing(core::FieldText(m->ProxyAbbrev[j]));
  return core::FormatReal(10, 3, m->ProxyRowFactor[j][i]);
}

// The range check comes before the cast and the store, so a refused count neither alters the
// record nor sends a command. The record is set first, so the processor finds the new count in it.
void SetSizingRowCount(int rows) {
  models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || rows < 1 || rows > kSizingRowMax) return;
  m->ProxyCount = static_cast<int16_t>(rows);
  modelfiles::TormetCommand("94 " + core::FormatInt(rows, 1));
}

void SetSizingColumnCount(int columns) {
  models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || columns < 1 || columns > kSizingColumnMax) return;
  m->ComplexityCount = static_cast<int16_t>(columns);
  // Sent after the store, as for the rows.
  modelfiles::TormetCommand("95 " + core::FormatInt(columns, 1));
}

}  // namespace editor
