#pragma once
// Tabulating a report into a grid by its report code, the estimate heading
// that every workbook carries, and spreadsheet column letters.
#include <string>

#include "export/grids/GridContext.h"
#include "export/grids/ReportGrid.h"

namespace exports {

// A grid routine: fills an empty grid from row 1 and column 1, heading row
// first, and answers the extent it wrote.
using GridRoutine = GridExtent (*)(const GridContext& context, ReportGrid& grid);

// The grid routine of a report code; none for the codes without a grid (the
// graphs among them).
GridRoutine FindGridRoutine(int code);
bool HasGridRoutine(int code);

// Tabulates the report of the code for the context's estimate, with the
// context's estimate current and its display preferences in force while the
// routine runs. A code without a routine gets the error grid. A row or column
// number beyond 32,767 raises GridRangeError.
GridExtent GridReport(int code, const GridContext& context, ReportGrid& grid);

// "Error" in cell (1, 1): one row, one column.
GridExtent FillErrorGrid(const GridContext& context, ReportGrid& grid);

// The estimate heading: labels in row 1, values in row 2; 14 columns for
// COCOMO 81 and Ada COCOMO models, 12 for the others.
GridExtent FillHeadingGrid(const GridContext& context, ReportGrid& grid);

// Spreadsheet column letters: 1 "A" .. 26 "Z", 27 "AA" .. 16,384 "XFD";
// "BAD" for 0 and below or beyond 16,384.
std::string ExcelColumnLetters(int column);

// The grid routines.
GridExtent FillStructureGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillNamesGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillDetailGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillEffortGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillCostGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillSizeGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillSizeSummaryGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillMaintenanceSizeGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillSizeDetailGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillScheduleGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillActivityGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillIncrementSummaryGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillIncrementDetailGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillEffortBreakageGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillCostBreakageGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillRiskGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillEquationsGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillCostDriverGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillComparisonGrid(const GridContext& context, ReportGrid& grid);
GridExtent FillArchiveGrid(const GridContext& context, ReportGrid& grid);

}  // namespace exports
