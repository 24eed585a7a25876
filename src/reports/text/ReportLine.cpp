/*
 * Composes the one shared output line and keeps its column. Appended text is cut at the width
 * limit; ReportLineEnd then homes the column and either writes the line or drops it, depending on
 * whether a report is printing. Line and column are separate file-level variables, so clearing one
 * leaves the other as it was.
 */
#include "reports/text/ReportLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "commands/ReportCommands.h"
#include "commands/ReportFiles.h"
#include "core/NumberText.h"
#include "core/Utf8.h"

namespace reports::text {

namespace {

std::string line;
int16_t column = 0;

}  // namespace

void ReportLineClear() { line.clear(); }

void ReportLineHome() { column = 1; }

// Columns count characters: a UTF-8 text's code points, else its bytes.
void ReportLineAppend(std::string_view text) {
  int room = kReportLineWidth + 1 - column;
  int n = std::clamp<int>(static_cast<int>(std::min<size_t>(core::TextLength(text), 0x7FFF)), 0, std::max(room, 0));
  line.append(core::TextPrefix(text, static_cast<size_t>(n)));
  // The counter stops at 120, so a full line still seems to have room for one more character; this
  // check on the real length cuts it off.
  if (core::TextLength(line) > static_cast<size_t>(kReportLineWidth)) line = std::string(core::TextPrefix(line, kReportLineWidth));
  column = static_cast<int16_t>(std::min(column + n, kReportLineWidth));
}

void ReportLineSpaces(int count) {
  if (count <= 0) return;
  ReportLineAppend(std::string(static_cast<size_t>(std::min(count, kReportLineWidth)), ' '));
}

void ReportLineReal(int width, int decimals, float value) { ReportLineAppend(core::FormatReal(width, decimals, value)); }

void ReportLineInt(int32_t value, int width) { ReportLineAppend(core::FormatInt(value, width)); }

std::string RoundedText(int width, double value) {
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  double rounded = std::nearbyint(value);
  // The range test is negated so that NaN, which fails both comparisons, also yields asterisks.
  if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max())) {
    return std::string(static_cast<size_t>(std::max(width, 0)), '*');
  }
  return core::FormatInt(static_cast<int32_t>(rounded), width);
}

void ReportLineRounded(int width, double value) { ReportLineAppend(RoundedText(width, value)); }

void ReportLineFlush(bool& ok) {
  ok = commands::WriteReportLine(line);
  // Emptied even after a failed write, so the text cannot run into the next line.
  line.clear();
}

void ReportLineEnd(bool finish, uint8_t& status) {
  if (finish) {
    status = kStop;
    return;
  }
  ReportLineHome();
  if (!commands::ReportPrinting) {
    line.clear();
    status = kGoOn;
    return;
  }
  bool ok = false;
  ReportLineFlush(ok);
  status = ok ? kGoOn : kStop;
}

void ReportStartHook(const std::string&) {}

const std::string& ReportLineText() { return line; }

int ReportLineColumn() { return column; }

void ResetReportLine() {
  line.clear();
  column = 0;
}

}  // namespace reports::text
