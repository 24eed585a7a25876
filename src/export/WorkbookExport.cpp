#include "export/WorkbookExport.h"

#include <utility>

#include "commands/ReportCodes.h"
#include "core/DebugLog.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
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

std::string JoinLost(const std::vector<std::string>& lost) {
  std::string text;
  for (const std::string& item : lost) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// The workbook to write into: the file's content, or a new workbook. False
// when the user would rather keep a file that a rewrite would change.
bool OpenEstimateWorkbook(const core::EstimateRecord* estimate, const std::string& path, Workbook& workbook) {
  LoadedWorkbook loaded;
  std::string problem;
  const std::string name = estimate->name.str();
  switch (LoadWorkbook(path, loaded, problem)) {
    case LoadStatus::Missing:
      workbook = Workbook{WorkbookTitle(name), {}};
      return true;
    case LoadStatus::Unreadable:
      Log("OpenWorkbook(): " + path + ": " + problem);
      if (!core::GetPermission(9, path + " (it is not a workbook that can be kept)")) return false;
      workbook = Workbook{WorkbookTitle(name), {}};
      return true;
    case LoadStatus::Loaded:
      break;
  }
  if (!TitleMatches(loaded.workbook.title, name)) loaded.lost.insert(loaded.lost.begin(), "title of another estimate");
  if (!loaded.lost.empty() && !core::GetPermission(9, path + " (its " + JoinLost(loaded.lost) + " would be lost)")) {
    return false;
  }
  workbook = std::move(loaded.workbook);
  workbook.title = WorkbookTitle(name);
  return true;
}

Sheet HeadingSheet(const GridContext& context) {
  ReportGrid grid;
  const GridExtent extent = FillHeadingGrid(context, grid);
  return SheetFromGrid(HeadingSheetName(context.estimate->name.str()), grid, extent);
}

Sheet RequestedSheet(const GridContext& context, const SheetRequest& request) {
  const std::string shortName = commands::ReportShortName(request.code);
  if (!request.png.empty()) {
    Sheet sheet;
    sheet.name = shortName + " Image";
    sheet.pictures.push_back(SheetPicture{SharePictureBytes(request.png), "png", 0, 0});
    return sheet;
  }
  ReportGrid grid;
  const GridExtent extent = GridReport(request.code, context, grid);
  Sheet sheet = SheetFromGrid(shortName, grid, extent);
  if (request.live) sheet.comment = LiveMarkerText();
  return sheet;
}

bool FillWorkbook(core::EstimateRecord* estimate, const std::vector<SheetRequest>& requests, Workbook& workbook) {
  try {
    const GridContext context = MakeGridContext(estimate);
    workbook.PutFirst(HeadingSheet(context));
    for (const SheetRequest& request : requests) workbook.Put(RequestedSheet(context, request));
    return true;
  } catch (const GridRangeError& error) {
    Log(std::string("DoExportReport(): ") + error.what());
    return false;
  }
}

}  // namespace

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
  return folder + core::FitFileName(core::Cp1252ToUtf8(core::SanitizeFileName(estimate->name.view())), ".xlsx");
}

bool ExportToWorkbook(core::EstimateRecord* estimate, const std::vector<SheetRequest>& requests) {
  Log("DoExportReport() called");
  if (estimate == nullptr) return false;
  const std::string path = WorkbookPath(estimate);
  Workbook workbook;
  if (!OpenEstimateWorkbook(estimate, path, workbook)) {
    Log("DoExportReport(): left " + path + " as it was");
    return false;
  }
  std::string problem = "a report could not be tabulated";
  const FileWrite outcome =
      FillWorkbook(estimate, requests, workbook) ? WriteWorkbook(path, workbook, problem) : FileWrite::NotWritten;
  if (outcome != FileWrite::Written) {
    Log("DoExportReport() failed: " + path + ": " + problem);
    core::Error(FileWriteError(outcome));
    return false;
  }
  for (const SheetRequest& request : requests) LiveExportMade = LiveExportMade || request.live;
  Log("DoExportReport() succeeded");
  return true;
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
  Folders() = ExportFolders{};
  OfferedRule() = nullptr;
}

}  // namespace exports
