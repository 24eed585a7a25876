#pragma once
// The 120-column line of the legacy text reports. Every report body composes
// one line at a time here and ends it; an ended line is written to the open
// report file while PRINT is printing (commands::ReportPrinting) and goes
// nowhere otherwise. Nothing ever stands beyond column 120: a text that does
// not fit is cut, never wrapped.
#include <cstdint>
#include <string>
#include <string_view>

namespace reports::text {

inline constexpr int kReportLineWidth = 120;

// The status of a line end: go on, or stop (a failed write, or the end of a
// report asked for by its body).
inline constexpr uint8_t kGoOn = 1;
inline constexpr uint8_t kStop = 2;

// Empties the line; the column counter stays.
void ReportLineClear();
// Column counter := 1.
void ReportLineHome();
// Appends as much of the text as fits before column 121.
void ReportLineAppend(std::string_view text);
// Appends count blanks the same way; nothing for a count of 0 or less.
void ReportLineSpaces(int count);
// FormatReal(width, decimals, value): right-aligned in exactly width characters.
void ReportLineReal(int width, int decimals, float value);
// FormatInt(value, width).
void ReportLineInt(int32_t value, int width);
// The value rounded to the nearest integer, halves to even, as ReportLineInt;
// width asterisks when it lies outside the 32-bit range.
void ReportLineRounded(int width, double value);
// The text ReportLineRounded appends.
std::string RoundedText(int width, double value);
// Writes the line and a line end to the report file, then empties the line.
void ReportLineFlush(bool& ok);
// Ends the line. With finish set: stop, and nothing is written. Otherwise the
// column is homed and, while printing, the line is written: go on when that
// worked, stop when it failed; while not printing always go on.
void ReportLineEnd(bool finish, uint8_t& status);
// Called by a body that starts to print, with the status text.
void ReportStartHook(const std::string& statusText);

// The line and column as they stand (tests).
const std::string& ReportLineText();
int ReportLineColumn();
// Empty line, column 0: the state at program start.
void ResetReportLine();

}  // namespace reports::text
