#include "export/WorkbookExport.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "commands/ReportCodes.h"
#include "core/DebugLog.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "platform/MessageBoxes.h"
#include "export/LiveUpdate.h"
#include "export/grids/GridReport.h"
#include "export/workbook/Workbook.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/update/WorkbookUpdate.h"
#include "export/workbook/zip/ZipDirectory.h"

namespace exports {

bool LiveExportMade = false;

namespace {

ReportOfferedRule& OfferedRule() {
  static ReportOfferedRule rule;
  return rule;
}

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

// What would be lost, as the question lists it: no more than fits a
// screen, the rest of the `count` items counted ("and 12 more"); an item cut
// to fit ends in "...".
std::string JoinLost(const std::vector<std::string>& lost, size_t count) {
  constexpr size_t kMostItems = 12, kMostCharacters = 600;
  std::string text;
  size_t listed = 0;
  for (; listed < lost.size() && listed < kMostItems; ++listed) {
    const std::string& item = lost[listed];
    if (listed > 0 && core::TextLength(text) + 2 + core::TextLength(item) > kMostCharacters) break;
    const std::string_view shown = core::TextPrefix(item, kMostCharacters);
    text += (text.empty() ? "" : ", ") + std::string(shown) + (shown.size() < item.size() ? "..." : "");
  }
  if (listed < count) text += " and " + std::to_string(count - listed) + " more";
  return text;
}

// Asks whether to overwrite the named file with Cancel the default: Return,
// or nobody to answer, leaves the user's file as it was.
bool PermissionToReplace(const std::string& name) { return core::GetPermission(9, name, platform::mrCancel); }

// The sheets that the heading and the requests write, the heading first,
// and which of them hold pictures.
std::vector<std::string> OwnSheets(const core::EstimateRecord* estimate, const std::vector<SheetRequest>& requests,
                                   std::vector<bool>& pictures) {
  std::vector<std::string> names = {HeadingSheetName(estimate->name.str())};
  pictures = {false};
  for (const SheetRequest& request : requests) {
    names.push_back(RequestSheetName(request));
    pictures.push_back(!request.png.empty());
  }
  return names;
}

// "text", built by appending (GCC 12 warns, wrongly, of a quote put in
// front of a string with +).
std::string InQuotes(const std::string& text) {
  std::string quoted(1, '"');
  quoted += text;
  quoted += '"';
  return quoted;
}

// Whose workbook it is and which of its sheets the export replaces, where
// its title names another estimate (whose name makes the same file name).
std::string AnotherEstimatesSheets(const WorkbookUpdate& update, const std::vector<std::string>& own) {
  std::vector<std::string> replaced;
  for (const std::string& sheet : update.SheetNames()) {
    for (const std::string& name : own) {
      if (SheetNameKey(sheet) == SheetNameKey(name)) replaced.push_back(InQuotes(ShownName(sheet)));
    }
  }
  std::string text = "it is the workbook of the estimate " + InQuotes(ShownName(TitleEstimateName(update.Title())));
  if (replaced.empty()) return text + ": its title would become this estimate's";
  text += replaced.size() == 1 ? ": its sheet " : ": its sheets ";
  for (size_t i = 0; i < replaced.size(); ++i) {
    if (i > 0) text += i + 1 == replaced.size() ? " and " : ", ";
    text += replaced[i];
  }
  return text + " would be replaced by this estimate's";
}

// Another program saved the file while the user was asked (or the export
// ran): nothing was written, and exporting again takes in what it saved.
void ChangedMeanwhile(const std::string& path) {
  core::MsgDlg("Another program changed " + path + " while it was being exported into, so nothing was written.  "
               "Export again.",
               platform::DialogType::Warning, platform::mbOK);
}

// The writer gave up though nothing failed in input or output: the user's
// file is as it was (a new one was not made).
void NotExportedInto(const std::string& path, const std::string& refusal) {
  std::error_code ignored;
  const bool there = std::filesystem::exists(path, ignored);
  core::MsgDlg(path + " " + refusal + (there ? ", so it was left as it was." : ", so nothing was written."),
               platform::DialogType::Warning, platform::mbOK);
}

// A cause told after "Can't open file.  ".
std::string Capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

Sheet HeadingSheet(const GridContext& context) {
  ReportGrid grid;
  const GridExtent extent = FillHeadingGrid(context, grid);
  return SheetFromGrid(HeadingSheetName(context.estimate->name.str()), grid, extent);
}

// A report's sheet is tabulated when the writer comes to it, so that one
// report's grid at a time is held.
Sheet RequestedSheet(const std::shared_ptr<const GridContext>& context, const SheetRequest& request) {
  Sheet sheet;
  sheet.name = RequestSheetName(request);
  if (!request.png.empty()) {
    sheet.pictures.push_back(SheetPicture{SharePictureBytes(request.png), "png", 0, 0});
    return sheet;
  }
  sheet.fromGrid = [context, code = request.code] {
    GridRows rows;
    rows.extent = GridReport(code, *context, rows.grid);
    return rows;
  };
  if (request.live) sheet.comment = LiveMarkerText();
  return sheet;
}

// The program's sheets of the export, the heading first, under the names
// given (those the workbook has them by, where it has them).
bool OwnSheetsOf(core::EstimateRecord* estimate, const std::vector<SheetRequest>& requests,
                 const std::vector<std::string>& names, std::vector<Sheet>& sheets) {
  try {
    const auto context = std::make_shared<const GridContext>(MakeGridContext(estimate));
    sheets.push_back(HeadingSheet(*context));
    for (const SheetRequest& request : requests) sheets.push_back(RequestedSheet(context, request));
    for (size_t i = 0; i < sheets.size() && i < names.size(); ++i) sheets[i].name = names[i];
    return true;
  } catch (const GridRangeError& error) {
    Log(std::string("DoExportReport(): ") + error.what());
    return false;
  }
}

// Whether the workbook read has a live sheet that the export does not write
// (one exported from another estimate before, or in an earlier run): once
// the file is the estimate's live workbook, it follows the estimate too.
bool LiveSheetsLeftBehind(const WorkbookUpdate& update, const std::vector<std::string>& written) {
  std::set<std::string> keys;
  for (const std::string& name : written) keys.insert(SheetNameKey(name));
  const std::vector<std::string> live = update.LiveSheets();
  return std::any_of(live.begin(), live.end(), [&](const std::string& s) { return keys.count(SheetNameKey(s)) == 0; });
}

// A new workbook of the program's sheets, where there was none or the user
// let a file that cannot be read be replaced.
FileWrite WriteNewWorkbookAt(const std::string& path, const std::string& estimateName, std::vector<Sheet> sheets,
                             std::string& problem) {
  Workbook workbook{WorkbookTitle(estimateName), {}};
  for (Sheet& sheet : sheets) workbook.Put(std::move(sheet));
  return WriteWorkbook(path, workbook, problem);
}

}  // namespace

std::string RequestSheetName(const SheetRequest& request) {
  if (!request.sheet.empty()) return request.sheet;
  return commands::ReportShortName(request.code) + (request.png.empty() ? "" : " Image");
}

std::vector<SheetRequest> OneRequestPerSheet(std::vector<SheetRequest> requests) {
  std::vector<SheetRequest> one;
  std::map<std::string, size_t> placeOf;  // by SheetNameKey
  for (SheetRequest& request : requests) {
    const auto [it, added] = placeOf.emplace(SheetNameKey(RequestSheetName(request)), one.size());
    if (added) {
      one.push_back(std::move(request));
    } else {
      one[it->second] = std::move(request);
    }
  }
  return one;
}

std::vector<LiveWorkbook>& LiveWorkbookList() {
  static std::vector<LiveWorkbook> live;
  return live;
}

// A live sheet belongs to the file it was exported into, wherever the
// export folders point later.
void RememberLiveWorkbook(const core::EstimateRecord* estimate, const std::string& path) {
  std::error_code ignored;
  const std::string full = std::filesystem::absolute(path, ignored).lexically_normal().string();
  std::vector<LiveWorkbook>& live = LiveWorkbookList();
  const auto it = std::find_if(live.begin(), live.end(), [&](const LiveWorkbook& w) { return w.path == full; });
  LiveWorkbook& workbook = it != live.end() ? *it : live.emplace_back(LiveWorkbook{full, 0, {}});
  workbook.estimate = estimate->serial;
  workbook.name = estimate->name.str();
}

void ForgetLiveWorkbook(const std::string& path) {
  std::vector<LiveWorkbook>& live = LiveWorkbookList();
  std::erase_if(live, [&](const LiveWorkbook& w) { return w.path == path; });
}

ExportFolders& Folders() {
  static ExportFolders folders;
  return folders;
}

std::string WorkbookFolder() {
  const ExportFolders& f = Folders();
  if (!f.workbooks.empty()) return f.workbooks;
  return f.reports.empty() ? std::string(".") : f.reports;
}

std::string WorkbookPath(const core::EstimateRecord* estimate) {
  std::string folder = WorkbookFolder();
  if (folder.back() != '/') folder += '/';
  return folder + core::FitFileName(core::TextToUtf8(core::SanitizeFileName(estimate->name.view())), ".xlsx");
}

WriteOutcome ExportToWorkbookFile(core::EstimateRecord* estimate, const std::string& path,
                                  const std::vector<SheetRequest>& requests, bool liveUpdate, std::string* failure) {
  if (estimate == nullptr) return WriteOutcome::Failed;
  WorkbookUpdate update;
  std::string problem;
  const UpdateRead read = update.Read(path, problem);
  return ExportIntoWorkbook(estimate, path, update, read, problem, requests, liveUpdate, failure);
}

WriteOutcome ExportIntoWorkbook(core::EstimateRecord* estimate, const std::string& path, WorkbookUpdate& update,
                                UpdateRead read, std::string problem, const std::vector<SheetRequest>& asked,
                                bool liveUpdate, std::string* failure) {
  Log("DoExportReport() called");
  if (estimate == nullptr) return WriteOutcome::Failed;
  // Two report windows whose sheets share a name write that sheet once.
  const std::vector<SheetRequest> requests = OneRequestPerSheet(asked);
  const std::string name = estimate->name.str();
  const std::string refusal = liveUpdate ? "; Cancel ends live update of this workbook" : "";
  // A file that cannot be opened is told with the system's cause; a write
  // that failed with what failed; one the writer gave up, with why it left
  // the file as it was.
  const auto failed = [&](const std::string& why, int error, bool opening) {
    Log("DoExportReport() failed: " + path + ": " + why);
    if (failure != nullptr) *failure = why == kChangedMeanwhile ? why + "; export again" : why;
    else if (why == kChangedMeanwhile) ChangedMeanwhile(path);
    else if (IsExportRefusal(why)) NotExportedInto(path, why);
    else if (opening) core::CantOpenFileError(path, Capitalized(why));
    else core::OutputError(error, path, why);
    return WriteOutcome::Failed;
  };
  std::vector<bool> pictures;
  std::vector<std::string> names = OwnSheets(estimate, requests, pictures);
  // A file the writer would refuse is never offered for overwrite.
  if (const std::string refused = core::WriteRefusal(path); !refused.empty()) return failed(refused, 24, true);
  if (read == UpdateRead::NotOpened) return failed(problem, 24, true);
  if (read == UpdateRead::Read) read = update.Prepare(names, pictures, problem);
  // A part in a form the edits cannot follow leaves the workbook as it is:
  // replacing it would lose every sheet of the user's.
  if (read == UpdateRead::Unreadable && IsExportRefusal(problem)) return failed(problem, 0, false);
  if (read == UpdateRead::Unreadable) {
    Log("OpenWorkbook(): " + path + ": " + problem);
    if (!PermissionToReplace(path + " (it cannot be kept: " + problem + refusal + ")")) {
      Log("DoExportReport(): left " + path + " as it was");
      return WriteOutcome::Refused;
    }
  }
  if (read == UpdateRead::Read) {
    const std::vector<std::string>& lost = update.Lost();
    std::string why = lost.empty() ? std::string() : JoinLost(lost, update.LostCount()) + " would be lost";
    if (TitleOfAnotherEstimate(update.Title(), name)) {
      why = AnotherEstimatesSheets(update, names) + (why.empty() ? "" : "; " + why);
    }
    if (!why.empty() && !PermissionToReplace(path + " (" + why + refusal + ")")) {
      Log("DoExportReport(): left " + path + " as it was");
      return WriteOutcome::Refused;
    }
    // A sheet the workbook has keeps the name it has there.
    const std::vector<std::string> listed = update.SheetNames();
    for (std::string& own : names) {
      for (const std::string& sheet : listed) {
        if (SheetNameKey(sheet) == SheetNameKey(own)) own = sheet;
      }
    }
  }
  const bool behind = read == UpdateRead::Read && LiveSheetsLeftBehind(update, names);
  std::vector<Sheet> sheets;
  problem = "a report could not be tabulated";
  FileWrite outcome = FileWrite::NotWritten;
  if (OwnSheetsOf(estimate, requests, names, sheets)) {
    // A title of the user's own stays; none, or another estimate's, becomes
    // this estimate's.
    const bool ownTitle = !update.Title().empty() && !TitleOfAnotherEstimate(update.Title(), name);
    outcome = read == UpdateRead::Read ? update.Write(sheets, ownTitle ? std::string() : WorkbookTitle(name), problem)
                                       : WriteNewWorkbookAt(path, name, std::move(sheets), problem);
  }
  if (outcome != FileWrite::Written) return failed(problem, FileWriteError(outcome), false);
  if (std::any_of(requests.begin(), requests.end(), [](const SheetRequest& r) { return r.live; })) {
    LiveExportMade = true;
    RememberLiveWorkbook(estimate, path);
    if (!liveUpdate && behind) UpdateLiveSheetsOf(estimate);
  }
  Log("DoExportReport() succeeded");
  return WriteOutcome::Written;
}

bool ExportToWorkbook(core::EstimateRecord* estimate, const std::vector<SheetRequest>& requests) {
  if (estimate == nullptr) return false;
  return ExportToWorkbookFile(estimate, WorkbookPath(estimate), requests, false) == WriteOutcome::Written;
}

bool ExportReport(core::EstimateRecord* estimate, int code, bool live) {
  return ExportToWorkbook(estimate, {SheetRequest{code, live, {}}});
}

bool ExportImage(core::EstimateRecord* estimate, int code, std::vector<unsigned char> png) {
  if (png.empty()) return false;
  return ExportToWorkbook(estimate, {SheetRequest{code, false, std::move(png)}});
}

const std::vector<int>& ExportAllOrder() {
  static const std::vector<int> order = {61, 41, 93, 92, 155, 151, 143, 110, 135, 37,
                                         8,  1,  64, 30, 132, 131, 150, 149, 136};
  return order;
}

void InstallReportOfferedRule(ReportOfferedRule rule) { OfferedRule() = std::move(rule); }

bool ReportOffered(const core::EstimateRecord* estimate, int code) {
  return !OfferedRule() || OfferedRule()(estimate, code);
}

bool ExportAllReports(core::EstimateRecord* estimate) {
  if (estimate == nullptr) return false;
  std::vector<SheetRequest> requests;
  for (int code : ExportAllOrder()) {
    if (ReportOffered(estimate, code) && HasGridRoutine(code)) requests.push_back(SheetRequest{code, false, {}});
  }
  return ExportToWorkbook(estimate, requests);
}

void ResetWorkbookExport() {
  LiveExportMade = false;
  LiveWorkbookList().clear();
  Folders() = ExportFolders{};
  OfferedRule() = nullptr;
}

}  // namespace exports
