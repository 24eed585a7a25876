// The Estimate Names report as a grid: every estimate in memory, in list
// order, with its file, mode, saved state and model.
#include "core/DisplayNames.h"
#include "core/EstimateDisplay.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/TextHelpers.h"
#include "export/grids/GridReport.h"

namespace exports {

namespace {

// A leading colon in the file name marks a built-in model, the same test the estimate heading
// makes. No model gives an empty text.
std::string ModelFileText(const models::ModelRecord* m) {
  if (m == nullptr) return {};
  if (m->FileName[0] == ':') return "Built in";
  return core::TrimTrailing(core::FieldText(m->FileName));
}

// The order of the texts must match the headings in FillNamesGrid. The Saved column is the inverse
// of the modified flag, so 0 shows Yes. An estimate without a model still gets all 11 cells.
void WriteEstimateRow(ReportGrid& grid, int row, const core::EstimateRecord* e) {
  const models::ModelRecord* m = e->model;
  const std::string cells[11] = {
      e->name.str(),
      core::EstimateId(e),
      e->filename.str(),
      core::ModeNameLeft(e),
      e->modified != 0 ? "No" : "Yes",
      core::ModelNameForReport(m),
      m != nullptr ? core::FieldText(m->Year) : std::string(),
      m != nullptr ? core::ModelTypeLongName(m->ModelKind) : std::string(),
      m != nullptr ? core::TrimTrailing(core::FieldText(m->ProcessModel)) : std::string(),
      ModelFileText(m),
      core::EstimateComment(e),
  };
  for (int column = 1; column <= 11; ++column) grid.Set(column, row, cells[column - 1]);
}

}  // namespace

// Ignores the context and walks the global estimate list, so the result does not depend on which
// estimate is current.
GridExtent FillNamesGrid(const GridContext&, ReportGrid& grid) {
  const char* headings[11] = {"Estimate Name", "Estimate ID", "File",       "Mode",       "Saved",      "Model Name",
                              "Model ID",      "Model Type",  "Phases",     "Model File", "Description"};
  for (int column = 1; column <= 11; ++column) grid.Set(column, 1, headings[column - 1]);
  // Starts on the heading row and advances before each write: three estimates fill rows 2 to 4 and
  // the answer is 4, while an empty list answers 1.
  int row = 1;
  for (const core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) {
    row = GridIndex(row + 1);
    WriteEstimateRow(grid, row, e);
  }
  return {GridIndex(row), 11};
}

}  // namespace exports
