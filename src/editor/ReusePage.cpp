/*
 * Builds the cells, texts and enabled flags of the two reuse pages from the current model record,
 * and turns changes of the switch and the class count into model commands. A cell carries the
 * prefix of the command its edit belongs to, so names and weights are not written here. The model
 * is fetched anew for each query and nothing is kept between calls. Enabled flags are therefore a
 * snapshot: after a change of model, switch or counts the cells must be built again. The weight
 * page takes its rows, columns and headings from the sizing worksheet.
 */
#include "editor/ReusePage.h"

#include <algorithm>

#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "editor/SizingWorksheetPage.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace editor {

namespace {

const models::ModelRecord* Model() { return modelfiles::CurrentModel(); }

// Rows 1..last of a column: the first goes up to itself, the last down to itself.
std::array<int, 2> Above(int row, int column) { return {row == 1 ? 1 : row - 1, column}; }
// The last row is a parameter because the columns differ in length: Below(3, 2, 3) stays at {3,
// 2}, while Below(3, 1, 6) moves on to {4, 1}.
std::array<int, 2> Below(int row, int column, int last) { return {row == last ? row : row + 1, column}; }

}  // namespace

bool ReuseEnabled() { return Model() != nullptr && Model()->ReuseWeightsEnabled != 0; }

// Without a model the count is 0, which leaves the class list empty and the class cells disabled.
int ReuseClassCount() { return Model() == nullptr ? 0 : Model()->ReuseClassCount; }

// Leaves the record alone and relies on the command, unlike SetReuseClassCount, which also stores
// its value.
void SetReuseEnabled(bool on) { modelfiles::TormetCommand(on ? "111 1" : "111 0"); }

// A count outside 1..6 is dropped, not clamped. The record holds the new count before the command
// is sent, so the processor already sees it there.
void SetReuseClassCount(int classes) {
  models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || classes < 1 || classes > kReuseClassRows) return;
  m->ReuseClassCount = static_cast<int16_t>(classes);
  modelfiles::TormetCommand("114 " + core::FormatInt(classes, 1));
}

std::vector<CellSetup> ReuseCells() {
  std::vector<CellSetup> cells;
  for (int i = 1; i <= kReuseClassRows; ++i) {
    cells.push_back({.row = i, .column = 1, .command = "112 " + core::FormatInt(i, 1) + " ", .picture = "T",
                     .maxLength = 18, .hint = "Name of reuse class (e.g. New, Deleted, Modified)", .left = 95,
                     .top = 148 + 35 * i, .width = 175, .helpContext = kReuseHelpContext,
                     .enabled = ReuseCellEnabled(i, 1), .above = Above(i, 1), .below = Below(i, 1, kReuseClassRows)});
  }
  for (int i = 1; i <= kReuseDimensionRows; ++i) {
    // Dimension rows are spaced 70 apart against 35 for the classes, so dimension 3 at 148 + 210 =
    // 358 lines up with class 6.
    cells.push_back({.row = i, .column = 2, .command = "113 " + core::FormatInt(i, 1) + " ", .picture = "T",
                     .maxLength = 20, .hint = "Name of reuse class dimension", .left = 450, .top = 148 + 70 * i,
                     .width = 120, .helpContext = kReuseHelpContext, .enabled = ReuseCellEnabled(i, 2),
                     .above = Above(i, 2), .below = Below(i, 2, kReuseDimensionRows)});
  }
  return cells;
}

// With four classes, rows 1..4 of column 1 are enabled and 5 and 6 are not; the three dimension
// names do not depend on the class count.
bool ReuseCellEnabled(int row, int column) {
  if (!ReuseEnabled()) return false;
  return column == 1 ? row <= ReuseClassCount() : row <= kReuseDimensionRows;
}

// The name arrays are indexed by the 1-based row itself. Rows above the class count still return
// their stored name, since enabling is decided separately.
std::string ReuseCellText(int row, int column) {
  const models::ModelRecord* m = Model();
  if (m == nullptr || row < 1) return {};
  if (column == 1 && row <= kReuseClassRows) return core::TrimTrailing(core::FieldText(m->ReuseClassNames[row]));
  if (column == 2 && row <= kReuseDimensionRows) return core::TrimTrailing(core::FieldText(m->SizeTableTitles[row]));
  return {};
}

std::vector<std::string> ReuseClassChoices() {
  std::vector<std::string> names;
  if (!ReuseEnabled()) return names;
  // The count comes from the record, so it is held to 0..6 before it bounds an index into the
  // names.
  const int n = std::clamp(ReuseClassCount(), 0, kReuseClassRows);
  for (int k = 1; k <= n; ++k) names.push_back(core::TrimTrailing(core::FieldText(Model()->ReuseClassNames[k])));
  return names;
}

int ShownReuseClass(int listIndex) {
  // With four classes, index -1 gives class 1, index 2 gives 3 and index 5 is lowered to 4. The
  // outer maximum keeps the result at 1 when the count is 0.
  const int k = listIndex < 0 ? 1 : listIndex + 1;
  return std::max(1, std::min(k, std::min(ReuseClassCount(), kReuseClassRows)));
}

std::vector<CellSetup> ReuseWeightCells(int reuseClass) {
  std::vector<CellSetup> cells;
  for (int r = 1; r <= kSizingRowMax; ++r) {
    for (int c = 1; c <= kSizingColumnMax; ++c) {
      // The column is formatted to two characters directly behind the row; the class follows after
      // a blank.
      const std::string command =
          "115 " + core::FormatInt(r, 1) + core::FormatInt(c, 2) + " " + core::FormatInt(reuseClass, 1) + " ";
      // All 40 cells are created whatever the worksheet's size; with 3 rows and 2 columns in use,
      // 6 of them are enabled.
      const bool enabled = ReuseEnabled() && r <= SizingRowCount() && c <= SizingColumnCount();
      cells.push_back({.row = r, .column = c, .command = command, .picture = "XXX.XXX", .maxLength = 7,
                       .hint = "What is the reuse weight?", .left = 80 + 102 * c, .top = 93 + 35 * r, .width = 64,
                       .helpContext = kReuseWeightsHelpContext, .enabled = enabled, .above = Above(r, c),
                       .below = Below(r, c, kSizingRowMax)});
    }
  }
  return cells;
}

std::string ReuseWeightCellText(int row, int column, int reuseClass) {
  const models::ModelRecord* m = Model();
  if (m == nullptr || row < 1 || row > kSizingRowMax || column < 1 || column > kSizingColumnMax || reuseClass < 1 ||
      reuseClass > kReuseClassRows)
    return {};
  // The divisor is a floating one so that the thousandths survive: 33333 gives 33.333 and 100000
  // gives 100.000, which just fills the seven characters.
  return core::FormatReal(7, 3, m->SizeDriverWeights[row][column][reuseClass] / 1000.0);
}

std::string ReuseRowHeading(int row) {
  if (Model() == nullptr || row < 1 || row > kSizingRowMax) return {};
  return core::TrimTrailing(core::FieldText(Model()->ProxyNames[row]));
}

std::string ReuseColumnHeading(int column) {
  if (Model() == nullptr || column < 1 || column > kSizingColumnMax) return {};
  return core::TrimTrailing(core::FieldText(Model()->ComplexityNames[column]));
}

// The heading texts ignore the worksheet's counts; these two functions tell which headings are in
// use.
bool ReuseRowHeadingEnabled(int row) { return ReuseEnabled() && row <= SizingRowCount(); }
bool ReuseColumnHeadingEnabled(int column) { return ReuseEnabled() && column <= SizingColumnCount(); }

}  // namespace editor
