#pragma once
// The calibration report: how the equation just calibrated estimates each
// tagged history, with the errors, the PRED hits and their totals, and the
// equation and statistics of the results window; and its CSV export.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calibration/CalibrationCommands.h"

namespace calibration {

inline constexpr int kReportColumns = 15;
using ReportRow = std::array<std::string, kReportColumns>;

struct CalibrationReportData {
  ResultsTexts panel;
  ReportRow headings;
  // One row per qualifying history, then an empty row, the "   MRE" /
  // "Sum |Error|" row and, when a history qualified, the totals row (PRED
  // totals truncated to whole percents).
  std::vector<ReportRow> rows;
  int historyRows = 0;
};

// The report of the calibration mode's result of an equation (0 effort,
// 1 schedule); none when a history's estimate cannot be computed.
std::optional<CalibrationReportData> BuildCalibrationReport(int equation);

// The CSV file of a report: row 1 the title with the date and time, row 3 the
// equation, rows 4 to 8 the statistics, row 10 the headings, the report's
// rows from row 11; rows 2 and 9 empty, CR LF line ends, a cell holding a
// comma between double quotes. The file replaces the target only when it was
// written whole. Error 24 when it cannot be created, 29 when a write fails.
bool WriteCalibrationCsv(const CalibrationReportData& report, const std::string& path);
// The lines of that file, without line ends.
std::vector<std::string> CalibrationCsvLines(const CalibrationReportData& report);

}  // namespace calibration
