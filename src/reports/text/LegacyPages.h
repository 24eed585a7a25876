#pragma once
// The page machinery that every legacy text report uses: the texts set at
// start-up, the start of a report (date, time and model data of the page
// header), the five-line page header with its banner, the control sequences
// of the selected printer model, the page length and the line-drawing code
// letters.
#include <cstdint>
#include <string>
#include <string_view>

namespace reports::text {

// Printer-control kinds.
inline constexpr int kPrinterStart = 0;
inline constexpr int kPageBreak = 1;
inline constexpr int kPrinterEnd = 2;

// At start-up: the status text and the two dashed rules.
void InitLegacyReportTexts();
// "Writing report to file..." padded to 40 characters.
const std::string& ReportStatusText();
// " -" 20 times and 19 times: together the 78-column rule under a page header.
const std::string& RuleA();
const std::string& RuleB();

// Before a report's first page: takes the phase count, the date and the time
// of the page header, empties the report line and homes its column.
void BeginLegacyReport();
// The phase count of the current estimate's model, taken by BeginLegacyReport.
int CurrentPhaseCount();

// The 28-character banner of a report code.
std::string LegacyBanner(int code);
// Writes the five header lines of a page; status as the line end gives it,
// stopping at the first line that does not go on.
void WriteLegacyPageHeader(int code, int page, uint8_t& status);

// Writes the control sequence of the kind for the printer model in use while
// printing; ok tells whether writing worked (true while not printing).
void EmitPrinterControl(int kind, bool& ok);
// The result of the last EmitPrinterControl.
bool LegacyOutputOk();

// The lines per page while printing, 32,767 otherwise.
int16_t LegacyLinesPerPage();

// The text with the line-drawing code letters turned into "|", "-", "+" and
// "#"; every other character unchanged.
std::string TranslateLineDrawing(std::string_view text);
// Appends the translated text to the report line.
void WriteLineDrawing(std::string_view text);

}  // namespace reports::text
