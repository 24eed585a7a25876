#pragma once
// The commands that ask for reports: one command per report or graph, which
// opens a report window; DISPLAY and PRINT, which run a report's text form
// (PRINT into the report file); ESTCOMPARE and its list of up to three
// estimates; the spreadsheet export commands and REDRAW.
//
// The windows and the text reports themselves belong to the report subsystem
// and are reached through the hooks (core/Hooks.h).
#include <array>
#include <cstdint>
#include <string>

namespace core {
struct EstimateRecord;
}

namespace commands {

// Printer models of the PRINT command, as their words select them.
enum PrinterModel : uint8_t { pmEpson9, pmEpson24, pmHp75, pmHp150, pmHp300, pmPostScript };

// Where PRINT writes, and the page settings of the legacy text reports. Lives
// for the whole run.
struct ReportDestination {
  std::string fileName;        // at most 255 characters; empty at start
  bool appendMode = false;     // the next PRINT appends instead of creating
  bool destinationGiven = false;  // a PRINT has opened a destination
  uint8_t printerModel = pmHp300;
  uint8_t destinationKind = 5;    // a file: the only kind there is
  int16_t linesPerPage = 50;      // while printing
  // The printer control sequences of the plain printer models: before the
  // report, at a page break and after the report.
  std::array<std::string, 3> printerControl = {"", "\f", "\f"};
};
extern ReportDestination ReportState;

// Set by PRINT once its destination is open; cleared by DISPLAY, the report
// commands and the export commands. While set, the text reports write their
// lines and no report window opens.
extern bool ReportPrinting;

// The estimates of the Estimate Comparison Report (none where absent).
extern std::array<core::EstimateRecord*, 3> ComparisonList;

// Handlers (arguments in Argv/Argc).
void DisplayCommand();
void PrintCommand();
void RedrawCommand();
void EstCompareCommand();
void ExcelImagesCommand();
void ExcelReportsCommand();
void ExcelAllRepsCommand();
void ExcelAllImgsCommand();

void ActivityCommand();
void RepArchiveCommand();
void CdReportCommand();
void MilestonesCommand();
void ClefCommand();
void CostCommand();
void CBreakageCommand();
void EBreakageCommand();
void EquationsCommand();
void GCdfCommand();
void GCostCommand();
void GStaffCommand();
void GPdfCommand();
void GMilestonesCommand();
void IncDetailsCommand();
void IncSummaryCommand();
void MaintSizeCommand();
void NamesCommand();
void RepCostCommand();
void RepEffortCommand();
void DetailsCommand();
void RepRiskCommand();
void ScheduleCommand();
void RepReuseCommand();
void SizeSummaryCommand();
void SizingCommand();
void StaffCommand();
void StructureCommand();

// The comparison-list parsers. position is an Argv index that advances past
// what was read; the result is false after an error (already reported).
bool ParseComparisonList(int& position);
bool ParseBracketedComparisonList(int& position);
void DefaultComparisonList();

// Every detail report of the current estimate, one per component in
// pre-order; the current component is kept.
void PrintAllDetailReports();

// The print settings at program start: printing off, the destination and
// page settings above at their start values. Called by the program
// initialisation.
void InitLegacyPrintSettings();

// Back to the state at program start (an open report file is closed).
void ResetReportState();

}  // namespace commands
