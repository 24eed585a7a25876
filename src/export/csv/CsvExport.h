#pragma once
// A report grid as a CSV file: one line per grid row ending in CR LF, cells
// joined by commas, the empty cells after a row's last text dropped, texts in
// UTF-8 without a byte-order mark. A cell holding a comma, a double quote or
// a line break is enclosed in double quotes, its own double quotes doubled.
// The file is written whole or not at all.
#include <string>
#include <vector>

#include "core/Estimate.h"
#include "export/grids/ReportGrid.h"

namespace exports {

// The lines of the grid, without line ends.
std::vector<std::string> CsvLines(const ReportGrid& grid, GridExtent extent);

// Writes the report of the code for the estimate to the file; on failure
// shows error 24 (the file cannot be opened) or 29 (it could not be written
// whole), leaves any old file as it was and answers false.
bool ExportCsv(core::EstimateRecord* estimate, int code, const std::string& path);

}  // namespace exports
