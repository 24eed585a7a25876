/*
 * Exports a report as comma-separated UTF-8 text. The grid is filled and turned into lines in
 * memory before the file is written, so a range error in the grid comes before any writing. Both
 * kinds of failure end in the same error output.
 */
#include "export/csv/CsvExport.h"

#include <cstdio>

#include "core/DebugLog.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "export/FileReplace.h"
#include "export/grids/GridReport.h"
#include "export/TextEncoding.h"

namespace exports {

namespace {

std::string CsvField(const std::string& text) {
  // Inner quotes are doubled: a"b becomes "a""b", while text without a comma, quote or line break
  // passes unchanged.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

FileWrite WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  return WriteFileWith(path, [&](std::FILE* out) {
    for (const std::string& line : lines) {
      const std::string text = line + "\r\n";
      if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) return false;
    }
    return true;
  });
}

}  // namespace

std::vector<std::string> CsvLines(const ReportGrid& grid, GridExtent extent) {
  std::vector<std::string> lines;
  for (int row = 1; row <= extent.rows; ++row) {
    // Trailing empty cells are dropped: with five columns and text only in 1 and 3, the line is
    // a,,c. An empty row still gives an empty line, so later rows keep their position.
    int last = extent.columns;
    while (last > 0 && grid.Cell(last, row).empty()) --last;
    std::string line;
    for (int column = 1; column <= last; ++column) {
      if (column > 1) line += ',';
      line += CsvField(core::TextToUtf8(grid.Cell(column, row)));
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

bool ExportCsv(core::EstimateRecord* estimate, int code, const std::string& path) {
  // Keeps this value when a GridRangeError skips the write, so the failure is still reported
  // below.
  FileWrite outcome = FileWrite::NotWritten;
  try {
    ReportGrid grid;
    const GridExtent extent = GridReport(code, MakeGridContext(estimate), grid);
    outcome = WriteLines(path, CsvLines(grid, extent));
  } catch (const GridRangeError& error) {
    if (core::DebugEnabled) core::DebugLog(std::string("ExportCsv(): ") + error.what());
  }
  if (outcome != FileWrite::Written) {
    if (core::DebugEnabled) core::DebugLog("ExportCsv() failed: " + path);
    core::OutputError(FileWriteError(outcome), path);
  }
  return outcome == FileWrite::Written;
}

}  // namespace exports
