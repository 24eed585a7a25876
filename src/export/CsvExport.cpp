/*
 * Writes a report as a CSV file. ExportCsv has GridReport fill a grid, CsvLines turns its cells
 * into lines of UTF-8 text, and WriteLines puts them in a temporary file that is committed over
 * the target once it is whole. A grid range error or a failed write leaves ok false, which leads
 * to one error message and a false return.
 */
#include "export/CsvExport.h"

#include <fstream>

#include "core/DebugLog.h"
#include "core/Messages.h"
#include "export/FileReplace.h"
#include "export/GridReport.h"
#include "export/TextEncoding.h"

namespace exports {

namespace {

constexpr int kWriteError = 29;

// A field with a comma, a quote or a line break is put in quotes and its own quotes are doubled: a
// "b", c becomes "a ""b"", c".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  const std::string temporary = TemporaryFileBeside(path);
  if (temporary.empty()) return false;
  // Written here rather than through the report files' CSV stream, whose
  // close ignores a failed flush: a file that did not reach the disk whole
  // must not replace the old one.
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\r\n";
  out.close();
  // Checked after close, because close writes out the buffer and a full disk may show only then; a
  // failed open is caught here too.
  if (out.fail()) {
    DiscardTemporaryFile(temporary);
    return false;
  }
  return CommitTemporaryFile(temporary, path);
}

}  // namespace

std::vector<std::string> CsvLines(const ReportGrid& grid, GridExtent extent) {
  std::vector<std::string> lines;
  for (int row = 1; row <= extent.rows; ++row) {
    // Empty cells at the end of a row are dropped, inner ones kept: a, empty, b, empty gives a,,b.
    // A row without text still gives an empty line, so later rows keep their place.
    int last = extent.columns;
    while (last > 0 && grid.Cell(last, row).empty()) --last;
    std::string line;
    for (int column = 1; column <= last; ++column) {
      if (column > 1) line += ',';
      line += CsvField(Cp1252ToUtf8(grid.Cell(column, row)));
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

bool ExportCsv(core::EstimateRecord* estimate, int code, const std::string& path) {
  bool ok = false;
  try {
    ReportGrid grid;
    const GridExtent extent = GridReport(code, MakeGridContext(estimate), grid);
    ok = WriteLines(path, CsvLines(grid, extent));
  } catch (const GridRangeError& error) {
    if (core::DebugEnabled) core::DebugLog(std::string("ExportCsv(): ") + error.what());
  }
  if (!ok) {
    if (core::DebugEnabled) core::DebugLog("ExportCsv() failed: " + path);
    core::Error(kWriteError);
  }
  return ok;
}

}  // namespace exports
