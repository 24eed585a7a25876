/*
 * Runs the commands that show, print, compare and export reports. A handler checks its words
 * first, reporting an error by number and stopping, then sets ReportPrinting and goes by report
 * code to a window, a graph or a text body behind core::hooks(). Words are counted from 1 with the
 * command itself first, so arguments start at Argv[2] and a position past Argc means none are
 * left; the parsers move the position on as they take words. PRINT also opens a report file before
 * the body runs and closes it afterwards, and ReportState remembers that destination for the next
 * PRINT.
 */
#include "commands/ReportCommands.h"

#include <vector>

#include "commands/Dispatcher.h"
#include "commands/KeywordTable.h"
#include "commands/ReportCodes.h"
#include "commands/ReportFiles.h"
#include "commands/Tokenizer.h"
#include "core/Calculate.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "reports/text/ReportLine.h"
#include "reports/text/TextReports.h"

namespace commands {

ReportDestination ReportState;
// PRINT sets this and leaves it set, so the commands that open windows clear it first; otherwise
// OpenWindow would go on doing nothing.
bool ReportPrinting = false;
// Filled from the front, with nullptr in the unused places. The entries point at the estimates'
// own records, not at copies.
std::array<core::EstimateRecord*, 3> ComparisonList{};

namespace {

bool BeginsWith(const std::string& text, char c) { return !text.empty() && text[0] == c; }

// ---- Comparison list ----------------------------------------------------

bool ParseComparisonName(int& position, core::EstimateRecord*& entry) {
  // The position moves only on success, so after an error it still points at the word that was
  // refused. Error 4 is a malformed name, error 6 a well-formed one that no estimate has.
  const std::string& name = Argv[position];
  if (!core::IsValidName(name)) {
    core::Error(4);
    return false;
  }
  core::EstimateRecord* found = core::FindEstimate(name);
  if (found == nullptr) {
    core::Error(6);
    return false;
  }
  entry = found;
  ++position;
  return true;
}

// After a bracketed list closed with `names` names: the current estimate
// joins the list unless it is already in it.
void CompleteClosedList(int names) {
  // With B current, "( A )" becomes A, B and "( )" becomes the default list. Three names never get
  // here, because ParseBracketedNames stops at the third before it looks for the ")".
  core::EstimateRecord* current = core::curest;
  if (names == 0) {
    DefaultComparisonList();
  } else if (names == 1 && ComparisonList[0] != current) {
    ComparisonList[1] = current;
  } else if (names == 2 && ComparisonList[0] != current && ComparisonList[1] != current) {
    ComparisonList[2] = current;
  }
}

// The names between "(" and ")": the number read, closed when ")" was met.
bool ParseBracketedNames(int& position, int& names, bool& closed) {
  names = 0;
  closed = false;
  // One turn takes one word, a name or the ")". After three names the loop ends with closed still
  // false, even if ")" comes next; the caller looks for it there.
  for (int entry = 0; entry < 3 && position <= Argc && !closed; ++entry) {
    if (BeginsWith(Argv[position], ')')) {
      closed = true;
      ++position;
    } else if (!ParseComparisonName(position, ComparisonList[entry])) {
      return false;
    } else {
      ++names;
    }
  }
  return true;
}

// ---- Windows and text forms -----------------------------------------------

// Graphs need a calculated estimate: calculate when it is due; false when the
// calculation failed (it has shown its message).
bool CalculatedForGraph() {
  core::EstimateRecord* estimate = core::curest;
  // With no estimate, or none due for calculation, there is nothing to do and the graph may go
  // ahead.
  if (estimate == nullptr || estimate->needscalc == 0) return true;
  bool failed = false;
  core::CalculateEstimate(failed);
  return !failed;
}

// No report window opens while PRINT is writing.
void OpenWindow(int code) {
  if (ReportPrinting) return;
  core::hooks().OpenReportWindow(static_cast<uint8_t>(code), nullptr, nullptr, nullptr);
}

void OpenGraph(int code) {
  // The calculation comes before OpenWindow tests ReportPrinting, so under PRINT a due calculation
  // still runs although no window opens.
  if (CalculatedForGraph()) OpenWindow(code);
}

void RunDetailReport() {
  bool stop = false;
  core::hooks().WriteDetailTextReport(stop);
}

void RunTextForm(int code) {
  core::Hooks& h = core::hooks();
  // The cases match the codes for which HasTextForm is true. A code given a text flag in the table
  // also needs a case here, or it ends in the default and writes nothing.
  switch (code) {
    case 1: h.WriteActivityTextReport(); break;
    case 8: h.WriteArchiveTextReport(); break;
    case 32: h.WriteMilestoneChartTextReport(); break;
    case 33:
    case 38: h.WriteComponentDataTextReport(); break;
    case 37: h.WriteComparisonTextReport(ComparisonList[0], ComparisonList[1], ComparisonList[2]); break;
    case 40: h.WriteCostProfileTextReport(); break;
    case 41: h.WriteCostBreakageTextReport(); break;
    case 61: h.WriteEffortBreakageTextReport(); break;
    case 92: h.WriteIncrementDetailTextReport(); break;
    case 93: h.WriteIncrementSummaryTextReport(); break;
    case 100: h.WriteMaintenanceSizeTextReport(); break;
    case 110: h.WriteEstimateNamesTextReport(); break;
    case 135: RunDetailReport(); break;
    case 143: h.WriteScheduleTextReport(); break;
    case 151: h.WriteSizeTextReport(); break;
    case 152: h.WriteStaffingProfileTextReport(); break;
    case 155: h.WriteStructureTextReport(); break;
    default: break;
  }
}

bool IsGraph(int code) {
  const ReportCodeRow* row = FindReportCode(code);
  return row != nullptr && row->graph;
}

void DisplayByCode(int code) {
  // The text form comes first, then graphs; 136 and 149 have neither and open their window
  // instead. Any other code, such as 30, does nothing.
  if (HasTextForm(code)) {
    RunTextForm(code);
  } else if (IsGraph(code)) {
    OpenGraph(code);
  } else if (code == 136 || code == 149) {
    OpenWindow(code);
  }
}

void PrintByCode(int code) {
  // Tested before HasTextForm, which is true for 135 as well: PRINT writes the detail report for
  // each component, where DISPLAY runs the body once.
  if (code == 135) {
    PrintAllDetailReports();
  } else if (HasTextForm(code)) {
    RunTextForm(code);
  } else if (IsPrintedGraph(code)) {
    OpenGraph(code);
  }
}

// A report name in context 8 at the position: its code, or false after
// error 10 (ambiguous) or 30 (no report name).
bool ParseReportName(int& position, int& code) {
  int secondCode = 0;
  int firstCode = 0;
  // A negative result means the word fits more than one report name, and 1 means exactly one was
  // found. Only the first of the two codes is used here.
  int result = ParseKeywordArg(position, kContextReport, secondCode, firstCode);
  if (result < 0) {
    core::Error(10);
    return false;
  }
  if (result != 1) {
    core::Error(30);
    return false;
  }
  code = firstCode;
  return true;
}

// ---- PRINT destination ------------------------------------------------------

bool ParsePrinterModel(const std::string& word, uint8_t& model) {
  // The model number is the index in this list, so "hp75" gives 2. Reordering the names changes
  // the numbers stored in ReportState, and the loop's limit of 6 must follow the length of the
  // list.
  static const char* const kModels[] = {"epson9", "epson24", "hp75", "hp150", "hp300", "ps"};
  std::string lower = core::ToLowerAscii(word);
  for (uint8_t m = 0; m < 6; ++m) {
    if (lower == kModels[m]) {
      model = m;
      return true;
    }
  }
  return false;
}

// Opens the report file for a code that writes one. The destination is
// recorded only when a file was opened; opened tells the caller whether
// there is a file to close.
bool OpenReportDestination(int code, const std::string& name, bool append, uint8_t model, bool& opened) {
  opened = false;
  // A code that writes no file still succeeds, with opened false, so PRINT carries on and the
  // remembered destination stays as it was.
  if (!OpensReportFile(code)) return true;
  bool ok = append ? AppendReportFile(name) : RewriteReportFile(name);
  if (!ok) {
    core::OutputError(24, name, ReportFileOpenCause());
    return false;
  }
  opened = true;
  ReportState.fileName = name;
  ReportState.appendMode = append;
  ReportState.printerModel = model;
  return true;
}

// The file name and printer model after the report name: a new file, or the
// last destination appended to.
bool ParsePrintDestination(int& position, int code, bool& opened) {
  opened = false;
  bool ok = true;
  // The last destination is the starting value, so a PRINT without a file name reuses both its
  // file and its printer model.
  std::string name = ReportState.fileName;
  uint8_t model = ReportState.printerModel;
  bool named = false;
  if (position <= Argc) {
    name = Argv[position++];
    named = true;
  }
  // In "PRINT report out.txt ps" the position is now 4 and "ps" is the model. A model can only
  // follow a file name.
  if (position <= Argc) {
    if (!ParsePrinterModel(Argv[position], model)) {
      core::Error(60);
      ok = false;
    }
    ++position;
  }
  // Checked even after a bad model, so one line can report both error 60 and error 12 before it is
  // refused.
  if (position <= Argc) {
    core::Error(12);
    ok = false;
  }
  if (!ok) return false;
  // Without a name there must be an earlier PRINT that opened a file; FinishPrint is what sets
  // destinationGiven.
  if (!named && !ReportState.destinationGiven) {
    core::Error(31);
    return false;
  }
  // A named file is written anew, and an unnamed one is appended to.
  return OpenReportDestination(code, name, !named, model, opened);
}

// Closes the report file; a write that failed on the way (a full disk, a
// device that refuses) is reported, as the body itself stops quietly.
void FinishPrint(bool opened) {
  if (!opened) return;
  // Set before the close is checked, so a later PRINT without a name may append to this file even
  // if closing it reported an error.
  ReportState.destinationGiven = true;
  if (!CloseReportFile()) core::OutputError(29, ReportState.fileName);
}

// ---- Report commands ----------------------------------------------------------

void ReportCommand(int code) {
  if (Argc >= 2) {
    core::Error(12);
    return;
  }
  ReportPrinting = false;
  OpenWindow(code);
}

void GraphCommand(int code) {
  if (Argc >= 2) {
    core::Error(12);
    return;
  }
  ReportPrinting = false;
  // Unlike ReportCommand, this goes through the calculation step, and a failed calculation opens
  // no window.
  OpenGraph(code);
}

// INCDETAILS and INCSUMMARY ignore a line with arguments, without an error.
void IncrementReportCommand(int code) {
  if (Argc >= 2) return;
  ReportPrinting = false;
  OpenWindow(code);
}

void ExportCommand(const core::Action& exporter) {
  if (Argc >= 2) {
    core::Error(12);
    return;
  }
  ReportPrinting = false;
  // Automatic calculation is switched on and the estimate brought up to date before the exporter
  // runs, so that it does not tabulate old results.
  core::AutoCalcOn();
  core::hooks().ForceAutoEstimate();
  exporter();
}

}  // namespace

// ---- Comparison lists -------------------------------------------------------

void DefaultComparisonList() {
  ComparisonList.fill(nullptr);
  ComparisonList[0] = core::curest;
  int entry = 1;
  // The current estimate is skipped because it already stands first. With A, B, C, D in the list
  // and C current, the result is C, A, B.
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr && entry < 3; e = e->next) {
    if (e != core::curest) ComparisonList[entry++] = e;
  }
}

bool ParseComparisonList(int& position) {
  ComparisonList.fill(nullptr);
  int names = 0;
  // Takes at most three names and, unlike the bracketed form, does not add the current estimate. A
  // fourth word stays unread, and the callers answer it with error 12.
  for (int entry = 0; entry < 3 && position <= Argc; ++entry) {
    if (!ParseComparisonName(position, ComparisonList[entry])) return false;
    ++names;
  }
  if (names == 0) DefaultComparisonList();
  return true;
}

bool ParseBracketedComparisonList(int& position) {
  ComparisonList.fill(nullptr);
  bool useDefault = true;
  // A single word left that is no bracket is not part of a list: the default list is used and the
  // word stays unread, so that in "PRINT report out.txt" it serves as the file name. A bracket
  // alone cannot hold a list and gives error 4.
  if (position == Argc) {
    if (BeginsWith(Argv[position], '(') || BeginsWith(Argv[position], ')')) {
      core::Error(4);
      return false;
    }
  } else if (position < Argc) {
    // With two or more words left, the first has to open a list, even where a file name and a
    // printer model are meant.
    if (!BeginsWith(Argv[position], '(')) {
      core::Error(12);
      return false;
    }
    useDefault = false;
  }
  if (useDefault) {
    DefaultComparisonList();
    return true;
  }
  ++position;
  int names = 0;
  bool closed = false;
  if (!ParseBracketedNames(position, names, closed)) return false;
  if (closed) {
    CompleteClosedList(names);
    return true;
  }
  // Reached after three names, or when the words ran out. "( A B C )" finds its ")" here, while "(
  // A B" has no word left and gets error 51.
  if (position <= Argc && BeginsWith(Argv[position], ')')) {
    ++position;
    return true;
  }
  core::Error(51);
  return false;
}

namespace {

// Puts the estimate's current component back on every way out.
class CurrentComponentGuard {
 public:
  explicit CurrentComponentGuard(core::EstimateRecord* estimate)
      : estimate_(estimate), component_(estimate->curcomponent) {}
  // A destructor does this so that the early stop, the normal end and an exception all restore the
  // component.
  ~CurrentComponentGuard() { estimate_->curcomponent = component_; }
  CurrentComponentGuard(const CurrentComponentGuard&) = delete;
  CurrentComponentGuard& operator=(const CurrentComponentGuard&) = delete;

 private:
  core::EstimateRecord* estimate_;
  core::ComponentRecord* component_;
};

}  // namespace

void PrintAllDetailReports() {
  core::EstimateRecord* estimate = core::curest;
  if (estimate == nullptr) return;
  CurrentComponentGuard keep(estimate);
  // PreOrderList is filled from index 1, hence the + 1 in the copy below; count is the number of
  // components listed.
  int count = core::ListComponentsPreOrder();
  // A report may recalculate and refill the shared list: walk a copy.
  std::vector<core::ComponentRecord*> components(core::PreOrderList.begin() + 1,
                                                 core::PreOrderList.begin() + 1 + count);
  for (core::ComponentRecord* component : components) {
    // The report body takes no component argument, so each one is made current for its turn.
    estimate->curcomponent = component;
    bool stop = false;
    core::hooks().WriteDetailTextReport(stop);
    // A body that sets stop ends the whole run, not just its own component's report.
    if (stop) break;
  }
}

// ---- Handlers ---------------------------------------------------------------

void EstCompareCommand() {
  int position = 2;
  // Argc is tested first because a bare command has no Argv[2] to look at.
  bool ok = (Argc != 1 && BeginsWith(Argv[2], '(')) ? ParseBracketedComparisonList(position)
                                                      : ParseComparisonList(position);
  if (!ok) return;
  if (position <= Argc) {
    core::Error(12);
    return;
  }
  ReportPrinting = false;
  core::hooks().OpenReportWindow(37, ComparisonList[0], ComparisonList[1], ComparisonList[2]);
}

void DisplayCommand() {
  if (Argc <= 1) {
    ReportPrinting = false;
    RunDetailReport();
    return;
  }
  int position = 2;
  int code = 0;
  if (!ParseReportName(position, code)) return;
  if (code == 37) {
    // DISPLAY takes the names with or without brackets, whereas PRINT accepts only the bracketed
    // form, since bare names could not be told from its file name.
    bool bracketed = Argc != 2 && position <= Argc && BeginsWith(Argv[position], '(');
    if (!(bracketed ? ParseBracketedComparisonList(position) : ParseComparisonList(position))) return;
  }
  if (position <= Argc) {
    core::Error(12);
    return;
  }
  ReportPrinting = false;
  DisplayByCode(code);
}

void PrintCommand() {
  if (Argc < 2) return;
  bool opened = false;
  // Compared exactly, including case, and before the keyword lookup. No body runs: the file is
  // only opened and closed, which leaves a new file empty and remembers it as the destination for
  // later PRINTs.
  if (Argv[2] == "ANullReport") {
    int position = 3;
    // Code 1 stands in as a code that writes a file; without one OpenReportDestination would open
    // nothing.
    if (!ParsePrintDestination(position, 1, opened)) return;
    ReportPrinting = true;
    FinishPrint(opened);
    return;
  }
  int position = 2;
  int code = 0;
  if (!ParseReportName(position, code)) return;
  // The list has to be read before the destination, whose words follow it on the line.
  if (code == 37 && !ParseBracketedComparisonList(position)) return;
  if (!ParsePrintDestination(position, code, opened)) return;
  ReportPrinting = true;
  PrintByCode(code);
  FinishPrint(opened);
}

void RedrawCommand() {}

// The hook is looked up inside the lambda, when the export runs, and not when the command is set
// up.
void ExcelImagesCommand() { ExportCommand([] { core::hooks().ExportImages(); }); }
void ExcelReportsCommand() { ExportCommand([] { core::hooks().ExportReports(); }); }
void ExcelAllRepsCommand() {}
void ExcelAllImgsCommand() {}

// The numbers below are codes of the table in ReportCodes, and the table's titles say what opens.
void ActivityCommand() { ReportCommand(1); }
void RepArchiveCommand() { ReportCommand(8); }
void CdReportCommand() { ReportCommand(30); }
void MilestonesCommand() { ReportCommand(32); }
void ClefCommand() { ReportCommand(38); }
// Opens the cost profile, code 40; the cost report, 131, belongs to RepCostCommand.
void CostCommand() { ReportCommand(40); }
void CBreakageCommand() { ReportCommand(41); }
void EBreakageCommand() { ReportCommand(61); }
void EquationsCommand() { ReportCommand(64); }
void GCdfCommand() { GraphCommand(82); }
void GCostCommand() { GraphCommand(83); }
void GStaffCommand() { GraphCommand(84); }
void GPdfCommand() { GraphCommand(85); }
void GMilestonesCommand() { GraphCommand(86); }
void IncDetailsCommand() { IncrementReportCommand(92); }
void IncSummaryCommand() { IncrementReportCommand(93); }
void MaintSizeCommand() { ReportCommand(100); }
void NamesCommand() { ReportCommand(110); }
void RepCostCommand() { ReportCommand(131); }
void RepEffortCommand() { ReportCommand(132); }
void DetailsCommand() { ReportCommand(135); }
void RepRiskCommand() { ReportCommand(136); }
void ScheduleCommand() { ReportCommand(143); }
// Code 149 is the size detail report in the table, in spite of the command's name.
void RepReuseCommand() { ReportCommand(149); }
void SizeSummaryCommand() { ReportCommand(150); }
void SizingCommand() { ReportCommand(151); }
void StaffCommand() { ReportCommand(152); }
void StructureCommand() { ReportCommand(155); }

void InitLegacyPrintSettings() {
  ReportState = ReportDestination{};
  ReportPrinting = false;
  // The text report bodies are computing code: they run from the command
  // language with or without a window.
  reports::text::InstallTextReports();
  reports::text::ResetReportLine();
}

void ResetReportState() {
  // The file is closed first, while ReportState still describes it.
  CloseReportFile();
  InitLegacyPrintSettings();
  // The list holds plain pointers to estimates, so it is emptied to keep none from before the
  // reset.
  ComparisonList.fill(nullptr);
}

}  // namespace commands
