/*
 * Supplies the page frame of the text reports: header lines, dashed rules, printer control
 * sequences and line-drawing translation. InitLegacyReportTexts builds the rules, and
 * BeginLegacyReport takes the date, time and phase count before a report's first page; the page
 * header then reads these from file-level variables. Header text passes through the shared report
 * line, while printer control goes directly to the output functions in commands.
 */
#include "reports/text/LegacyPages.h"

#include "commands/ReportCommands.h"
#include "commands/ReportFiles.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/TextHelpers.h"
#include "core/Utilities.h"
#include "models/ModelRecord.h"
#include "reports/text/ReportLine.h"
#include "reports/text/TextReportSupport.h"

namespace reports::text {

namespace {

std::string statusText;
std::string ruleA;
std::string ruleB;
// Taken once per report, so all its pages show the same date and time.
std::string dateText;
std::string timeText;
int phaseCount = 0;
// Starts true, so LegacyOutputOk reports success until a control sequence fails.
bool outputOk = true;

struct BannerRow {
  int code;
  const char* banner;
};

constexpr BannerRow kBanners[] = {
    {1, "****** Activity Report *****"},   {8, "****** Archive Report ******"},
    {32, "****** Milestone Chart *****"},  {37, " Estimate Comparison Report "},
    {38, "*** Component Data Report **"},  {40, "**** Cost Profile Graph ****"},
    {41, "** Cost & Breakage Report **"},  {61, "* Effort & Breakage Report *"},
    {92, "** Increment Detail Report *"},  {93, "* Increment Summary Report *"},
    {100, "** Maintenance Size Report *"}, {110, "*** Estimate Names Report **"},
    {135, "******* Detail Report ******"}, {143, "*****  Schedule Report *****"},
    {151, "*******  Size Report  ******"}, {152, "** Staffing Profile Graph **"},
    {155, " Component Structure Report "},
};

// The PostScript program that makes the printer read the following lines of
// the file itself, 12-point Courier from the top of the page. A line may hold
// 120 characters: the read buffer has room for more than that.
const char* const kPostScriptPrologue[] = {
    "/vpos 756 def",
    "/newline {/vpos vpos 12 sub def 24 vpos moveto} def",
    "/str 256 string def",
    "/readone {currentfile str readline} def",
    "/printone {show newline} def",
    "/doalllines {{readone pop dup dup ",
    " length 0 eq {pop pop ( ) dup} if 0 1 getinterval (\f) eq",
    " {pop exit} {printone} ifelse } loop } def",
    "/Courier findfont 12 scalefont setfont newline doalllines",
};

bool WriteLines(std::initializer_list<const char*> lines) {
  for (const char* text : lines) {
    if (!commands::WriteReportLine(text)) return false;
  }
  return true;
}

// Page text travels inside the PostScript stream as data: doalllines reads lines until one starts
// with a form feed. Only then does the printer execute commands again, so the form feed has to
// come first.
bool WritePostScriptControl(int kind) {
  switch (kind) {
    case kPrinterStart: {
      for (const char* text : kPostScriptPrologue) {
        if (!commands::WriteReportLine(text)) return false;
      }
      return true;
    }
    // After the read loop has ended, showpage prints the page, 756 moves the position back to the
    // top, and doalllines starts reading the next page.
    case kPageBreak: return WriteLines({"\f", "showpage /vpos 756 def newline doalllines"});
    case kPrinterEnd: return WriteLines({"\f", "showpage"});
    default: return true;
  }
}

// The control string of a plain printer model: up to the first zero
// character and at most 62 characters.
std::string PlainControl(int kind) {
  // Kinds outside 0 to 2 return before the lookup, since -1 cast to size_t would become a huge
  // index.
  if (kind < kPrinterStart || kind > kPrinterEnd) return {};
  const std::string& stored = commands::ReportState.printerControl[static_cast<size_t>(kind)];
  // Without a zero character find returns npos, and substr then takes the whole string.
  std::string text = stored.substr(0, stored.find('\0'));
  return text.substr(0, 62);
}

// With no current estimate the name and ID are built from empty text and the model kind is 0, so
// the header still gets this line.
std::string EstimateLine() {
  const core::EstimateRecord* e = core::curest;
  std::string line = " Estimate Name/ID: ";
  line += core::PadTo12(e != nullptr ? e->name.view() : "") + " " + Fixed4(e != nullptr ? e->id.view() : "");
  line += "  Process Model:";
  line += core::ModelTypeNameWide(ModelOf(e) != nullptr ? ModelOf(e)->ModelKind : 0);
  line += core::CalcModelTag(e != nullptr ? e->calcmodel : 0) + dateText;
  return line;
}

std::string DatabaseLine() {
  const core::EstimateRecord* e = core::curest;
  const models::ModelRecord* m = ModelOf(e);
  std::string line = " Database Name/ID: ";
  line += core::PadTo12(m != nullptr ? FixedString(m->ShortName) : "") + " ";
  line += Fixed4(m != nullptr ? std::string_view(m->Year.data(), 4) : "");
  line += "  Development Mode: " + PadRight(core::ModeNameLeft(e), 12) + "  " + timeText;
  return line;
}

bool EndHeaderLine(uint8_t& status) {
  ReportLineEnd(false, status);
  return status == kGoOn;
}

}  // namespace

void InitLegacyReportTexts() {
  statusText = PadRight("Writing report to file...", 40);
  // Clearing first lets a repeated call rebuild the rules instead of lengthening them.
  ruleA.clear();
  ruleB.clear();
  for (int k = 0; k < 20; ++k) ruleA += " -";
  for (int k = 0; k < 19; ++k) ruleB += " -";
}

const std::string& ReportStatusText() { return statusText; }
const std::string& RuleA() { return ruleA; }
const std::string& RuleB() { return ruleB; }

void BeginLegacyReport() {
  const models::ModelRecord* m = ModelOf(core::curest);
  phaseCount = m != nullptr ? m->PhaseCount : 0;
  dateText = core::TodayText();
  timeText = core::TimeText();
  // Drops text left by a report that stopped midway. Homing matters as well: a column left far to
  // the right would cut the first header line short.
  ReportLineClear();
  ReportLineHome();
}

int CurrentPhaseCount() { return phaseCount; }

std::string LegacyBanner(int code) {
  for (const BannerRow& row : kBanners) {
    if (row.code == code) return row.banner;
  }
  // This text also has 28 characters, so the header keeps its alignment for an unknown code.
  return "  ERROR, no legacy version  ";
}

void WriteLegacyPageHeader(int code, int page, uint8_t& status) {
  ReportLineAppend(core::Concat({" ", core::ProductNameColumn(), "       *******", LegacyBanner(code),
                                 "********       Page: ", core::FormatInt(page, 3)}));
  if (!EndHeaderLine(status)) return;
  // The line is already empty here, so this second end produces the blank line under the banner.
  if (!EndHeaderLine(status)) return;
  ReportLineAppend(EstimateLine());
  if (!EndHeaderLine(status)) return;
  ReportLineAppend(DatabaseLine());
  if (!EndHeaderLine(status)) return;
  ReportLineAppend(ruleA + ruleB);
  EndHeaderLine(status);
}

void EmitPrinterControl(int kind, bool& ok) {
  if (!commands::ReportPrinting) {
    // Nothing is written while not printing, and the success recorded below replaces an earlier
    // failure in outputOk.
    ok = true;
  } else if (commands::ReportState.printerModel == commands::pmPostScript) {
    ok = WritePostScriptControl(kind);
  } else {
    ok = commands::WriteReportPart(PlainControl(kind));
  }
  outputOk = ok;
}

bool LegacyOutputOk() { return outputOk; }

// 32767 is the largest int16_t value, so a run without printing has in effect one very long page.
int16_t LegacyLinesPerPage() { return commands::ReportPrinting ? commands::ReportState.linesPerPage : 32767; }

std::string TranslateLineDrawing(std::string_view text) {
  std::string out(text);
  // Each code letter is replaced in place by one character, so the width stays the same: "3 E"
  // becomes "| +". Capitals and digits in ordinary words would change too, so pass drawing text
  // only.
  for (char& c : out) {
    switch (c) {
      case '!': case '3': case '4': case '5': case '6': case '9': case ':': case 'C': case 'F': case 'G': case 'L':
        c = '|';
        break;
      case '2': c = '#'; break;
      case ';': case '<': case '=': case '>': case '?': case '@': case 'A': case 'B': case 'D': case 'H': case 'I':
      case 'M': case 'O': case 'P': case 'Q': case 'R': case 'T': case 'Y': case 'Z':
        c = '-';
        break;
      case 'E': case 'W': case 'X': c = '+'; break;
      default: break;
    }
  }
  return out;
}

void WriteLineDrawing(std::string_view text) { ReportLineAppend(TranslateLineDrawing(text)); }

}  // namespace reports::text
