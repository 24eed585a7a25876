#include "export/WorkbookExport.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

#include "commands/ReportCodes.h"
#include "core/DebugLog.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "platform/MessageBoxes.h"
#include "export/GridReport.h"
#include "export/Workbook.h"
#include "export/WorkbookFile.h"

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
// screen, the rest of the `count` items counted ("and 12 more").
std::string JoinLost(const std::vector<std::string>& lost, size_t count) {
  constexpr size_t kMostItems = 12, kMostCharacters = 600;
  std::string text;
  size_t listed = 0;
  for (; listed < lost.size() && listed < kMostItems; ++listed) {
    const std::string& item = lost[listed];
    if (listed > 0 && core::TextLength(text) + 2 + core::TextLength(item) > kMostCharacters) break;
    text += (text.empty() ? "" : ", ") + std::string(core::TextPrefix(item, kMostCharacters));
  }
  if (listed < count) text += " and " + std::to_string(count - listed) + " more";
  return text;
}

// Asks whether to overwrite the named file with Cancel the default: Return,
// or nobody to answer, leaves the user's file as it was.
bool PermissionToReplace(const std::string& name) { return core::GetPermission(9, name, platform::mrCancel); }

// The sheets that the heading and the requests replace whole.
std::vector<std::string> ReplacedSheets(const core::EstimateRecord* estimate, const std::vector<SheetRequest>& requests) {
  std::vector<std::string> names = {HeadingSheetName(estimate->name.str())};
  for (const SheetRequest& request : requests) {
    names.push_back(commands::ReportShortName(request.code) + (request.png.empty() ? "" : " Image"));
  }
  return names;
}

// The workbook to write into: the file's content, or a new workbook. False
// when the user would rather keep a file that a rewrite would change (the
// question says why it would change). A live update says that a refusal
// ends it for this workbook.
bool OpenEstimateWorkbook(const core::EstimateRecord* estimate, const std::string& path, bool liveUpdate,
                          const std::vector<SheetRequest>& requests, Workbook& workbook) {
  LoadedWorkbook loaded;
  std::string problem;
  const std::string name = estimate->name.str();
  const std::string refusal = liveUpdate ? "; Cancel ends live update of this workbook" : "";
  LoadOptions options;
  options.replaced = ReplacedSheets(estimate, requests);
  options.carryOver = true;
  switch (LoadWorkbook(path, loaded, problem, options)) {
    case LoadStatus::Missing:
      workbook = Workbook{WorkbookTitle(name), {}, {}};
      return true;
    case LoadStatus::Unreadable:
      Log("OpenWorkbook(): " + path + ": " + problem);
      if (!PermissionToReplace(path + " (it cannot be kept: " + problem + refusal + ")")) {
        return false;
      }
      workbook = Workbook{WorkbookTitle(name), {}, {}};
      return true;
    case LoadStatus::Loaded:
      break;
  }
  if (!TitleMatches(loaded.workbook.title, name)) {
    loaded.lost.emplace(loaded.lost.begin(), "title of another estimate");
    ++loaded.lostCount;
  }
  if (!loaded.lost.empty() &&
      !PermissionToReplace(path + " (its " + JoinLost(loaded.lost, loaded.lostCount) + " would be lost" + refusal +
                           ")")) {
    return false;
  }
  workbook = std::move(loaded.workbook);
  workbook.title = WorkbookTitle(name);
  return true;
}

// A live sheet belongs to the file it was exported into, wherever the
// export folders point later.
void RememberLiveWorkbook(const std::string& path) {
  std::error_code ignored;
  const std::string full = std::filesystem::absolute(path, ignored).lexically_normal().string();
  std::vector<std::string>& live = LiveWorkbookList();
  if (std::find(live.begin(), live.end(), full) == live.end()) live.push_back(full);
}

Sheet HeadingSheet(const GridContext& context) {
  ReportGrid grid;
  const GridExtent extent = FillHeadingGrid(context, grid);
  return SheetFromGrid(HeadingSheetName(context.estimate->name.str()), grid, extent);
}

// A report's sheet is tabulated when the writer comes to it, so that one
// report's grid at a time is held.
Sheet RequestedSheet(const std::shared_ptr<const GridContext>& context, const SheetRequest& request) {
  const std::string shortName = commands::ReportShortName(request.code);
  Sheet sheet;
  if (!request.png.empty()) {
    sheet.name = shortName + " Image";
    sheet.pictures.push_back(SheetPicture{SharePictureBytes(request.png), "png", 0, 0});
    return sheet;
  }
  sheet.name = shortName;
  sheet.fromGrid = [context, code = request.code] {
    GridRows rows;
    rows.extent = GridReport(code, *context, rows.grid);
    return rows;
  };
  if (request.live) sheet.comment = LiveMarkerText();
  return sheet;
}

bool FillWorkbook(core::EstimateRecord* estimate, const std::vector<SheetRequest>& requests, Workbook& workbook) {
  try {
    const auto context = std::make_shared<const GridContext>(MakeGridContext(estimate));
    workbook.PutFirst(HeadingSheet(*context));
    for (const SheetRequest& request : requests) workbook.Put(RequestedSheet(context, request));
    return true;
  } catch (const GridRangeError& error) {
    Log(std::string("DoExportReport(): ") + error.what());
    return false;
  }
}

}  // namespace

std::vector<std::string>& LiveWorkbookList() {
  static std::vector<std::string> live;
  return live;
}

void ForgetLiveWorkbook(const std::string& path) {
  std::vector<std::string>& live = LiveWorkbookList();
  live.erase(std::remove(live.begin(), live.end(), path), live.end());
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
  Log("DoExportReport() called");
  if (estimate == nullptr) return WriteOutcome::Failed;
  Workbook workbook;
  if (!OpenEstimateWorkbook(estimate, path, liveUpdate, requests, workbook)) {
    Log("DoExportReport(): left " + path + " as it was");
    return WriteOutcome::Refused;
  }
  std::string problem = "a report could not be tabulated";
  const FileWrite outcome =
      FillWorkbook(estimate, requests, workbook) ? WriteWorkbook(path, workbook, problem) : FileWrite::NotWritten;
  if (outcome != FileWrite::Written) {
    Log("DoExportReport() failed: " + path + ": " + problem);
    if (failure != nullptr) *failure = problem;
    else core::OutputError(FileWriteError(outcome), path, problem);
    return WriteOutcome::Failed;
  }
  for (const SheetRequest& request : requests) {
    if (!request.live) continue;
    LiveExportMade = true;
    RememberLiveWorkbook(path);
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
