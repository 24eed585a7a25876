#include "export/LiveUpdate.h"

#include <utility>

#include "core/DebugLog.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "export/Workbook.h"
#include "export/WorkbookExport.h"
#include "export/WorkbookFile.h"

namespace exports {

namespace {

struct LiveState {
  CallPoster poster;
  std::vector<PostedCall> waiting;  // under the default poster
  bool pending = false;
  OpenReportSource openReports;
};

LiveState& State() {
  static LiveState state;
  return state;
}

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

void Post(PostedCall call) {
  if (State().poster) {
    State().poster(std::move(call));
  } else {
    State().waiting.push_back(std::move(call));
  }
}

std::vector<OpenReport> OpenReportsOf(core::EstimateRecord* estimate, bool withPictures) {
  if (!State().openReports || estimate == nullptr) return {};
  return State().openReports(estimate, withPictures);
}

// The report codes of the live sheets of a workbook, in sheet order, from a
// snapshot of its sheets taken before anything is rewritten; none when the
// workbook is not the estimate's.
std::vector<int> LiveSheetCodes(const core::EstimateRecord* estimate, const std::string& path) {
  LoadedWorkbook loaded;
  std::string problem;
  if (LoadWorkbook(path, loaded, problem) != LoadStatus::Loaded) return {};
  if (!TitleMatches(loaded.workbook.title, estimate->name.str())) return {};
  Log("      Matches current estimate name.");
  std::vector<int> codes;
  const std::vector<Sheet> snapshot = loaded.workbook.sheets;
  for (const Sheet& sheet : snapshot) {
    int code = 0;
    if (!sheet.HasMarker() || !ReportCodeOfSheetName(sheet.name, code)) continue;
    Log("EXPORT LIVE UPDATE: " + path + " " + sheet.name);
    codes.push_back(code);
  }
  return codes;
}

// Rewrites the live sheets of one workbook; a refused overwrite ends its
// live update.
void UpdateLiveWorkbook(core::EstimateRecord* estimate, const std::string& path) {
  std::vector<SheetRequest> requests;
  for (int code : LiveSheetCodes(estimate, path)) requests.push_back(SheetRequest{code, true, {}});
  if (requests.empty()) return;
  if (ExportToWorkbookFile(estimate, path, requests, true) == WriteOutcome::Refused) ForgetLiveWorkbook(path);
}

}  // namespace

void InstallCallPoster(CallPoster poster) { State().poster = std::move(poster); }

void RunPostedCalls() {
  std::vector<PostedCall> calls = std::move(State().waiting);
  State().waiting.clear();
  for (PostedCall& call : calls) call();
}

void UpdateLiveSheets() {
  if (core::Exiting) return;
  if (State().pending) {
    Log("UpdateLiveSheets() KILLING old PostMessage(um_DoLive)");
    return;
  }
  State().pending = true;
  Log("UpdateLiveSheets() doing PostMessage(um_DoLive)");
  Post([] {
    State().pending = false;
    RealUpdateLiveSheets();
  });
}

bool LiveUpdatePending() { return State().pending; }

void RealUpdateLiveSheets() {
  Log("RealUpdateLiveSheets() called.  Doing GetActiveWindow()");
  core::EstimateRecord* estimate = core::curest;
  if (LiveExportMade && !core::Exiting && estimate != nullptr) {
    const std::vector<std::string> workbooks = LiveWorkbookList();
    for (const std::string& path : workbooks) UpdateLiveWorkbook(estimate, path);
  }
  Log("RealUpdateLiveSheets() done");
}

void InstallOpenReportSource(OpenReportSource source) { State().openReports = std::move(source); }

bool ExportOpenReports(core::EstimateRecord* estimate) {
  std::vector<SheetRequest> requests;
  for (const OpenReport& report : OpenReportsOf(estimate, false)) requests.push_back(SheetRequest{report.code, false, {}});
  if (requests.empty()) return true;
  return ExportToWorkbook(estimate, requests);
}

bool ExportOpenReportImages(core::EstimateRecord* estimate) {
  std::vector<SheetRequest> requests;
  for (OpenReport& report : OpenReportsOf(estimate, true)) {
    if (!report.png.empty()) requests.push_back(SheetRequest{report.code, false, std::move(report.png)});
  }
  if (requests.empty()) return true;
  return ExportToWorkbook(estimate, requests);
}

void ExportReports() {
  Log("ExportReports() About to Perform(um_ReportsSoon)");
  ExportOpenReports(core::curest);
}

void ExportImages() {
  Log("ExportImages() About to Perform(um_ImagesSoon)");
  ExportOpenReportImages(core::curest);
}

void InstallExportHooks() {
  core::hooks().UpdateLiveSheets = UpdateLiveSheets;
  core::hooks().ExportReports = ExportReports;
  core::hooks().ExportImages = ExportImages;
}

void ResetLiveUpdate() { State() = LiveState{}; }

}  // namespace exports
