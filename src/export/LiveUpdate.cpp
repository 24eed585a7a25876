#include "export/LiveUpdate.h"

#include <set>
#include <utility>

#include "core/DebugLog.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "export/workbook/Workbook.h"
#include "export/WorkbookExport.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/update/WorkbookUpdate.h"

namespace exports {

namespace {

struct LiveState {
  CallPoster poster;
  std::vector<PostedCall> waiting;  // under the default poster
  bool pending = false;
  // The estimates current at the requests since the last live update, by
  // serial number: each had a recalculation that its workbooks follow.
  std::set<uint64_t> asked;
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

// The live sheets of a workbook read, in sheet order, each with the report
// it receives (by its name; a name that is no report's gets the Detail
// report) and written under its own name; none when its title names another
// estimate (a title the user gave it names none: the live workbook list says
// whose it is). The heading sheet is written anyway.
std::vector<SheetRequest> LiveSheetRequests(const core::EstimateRecord* estimate, const std::string& path,
                                            const WorkbookUpdate& update) {
  std::vector<SheetRequest> requests;
  if (TitleOfAnotherEstimate(update.Title(), estimate->name.str())) return requests;
  Log("      Matches current estimate name.");
  const std::string heading = SheetNameKey(HeadingSheetName(estimate->name.str()));
  for (const std::string& sheet : update.LiveSheets()) {
    Log("EXPORT LIVE UPDATE: " + path + " " + sheet);
    if (SheetNameKey(sheet) != heading) requests.push_back(SheetRequest{SheetNameToReportCode(sheet), true, {}, sheet});
  }
  return requests;
}

// Live update of the workbook ends, and the user is told why (once: the
// workbook is no longer updated).
void StopLiveUpdate(const std::string& path, const std::string& why) {
  ForgetLiveWorkbook(path);
  core::MsgDlg("Live update of " + path + " has stopped: " + why + ".", platform::DialogType::Warning, platform::mbOK);
}

// Rewrites the live sheets of one workbook, read once. A workbook that is
// gone leaves live update; one that cannot be opened, read or written ends
// it with a word to the user; a refused overwrite ends it too.
void UpdateLiveWorkbook(core::EstimateRecord* estimate, const std::string& path) {
  WorkbookUpdate update;
  std::string problem;
  const UpdateRead read = update.Read(path, problem);
  switch (read) {
    case UpdateRead::Missing: ForgetLiveWorkbook(path); return;
    case UpdateRead::NotOpened: StopLiveUpdate(path, "it cannot be opened (" + problem + ")"); return;
    case UpdateRead::Unreadable:
      StopLiveUpdate(path, IsExportRefusal(problem) ? "it " + problem + ", so it was left as it was"
                                                    : "it cannot be read (" + problem + ")");
      return;
    case UpdateRead::Read: break;
  }
  const std::vector<SheetRequest> requests = LiveSheetRequests(estimate, path, update);
  if (requests.empty()) return;
  switch (ExportIntoWorkbook(estimate, path, update, read, problem, requests, true, &problem)) {
    case WriteOutcome::Refused: ForgetLiveWorkbook(path); break;
    case WriteOutcome::Failed:
      StopLiveUpdate(path, IsExportRefusal(problem) ? "it " + problem + ", so it was left as it was"
                                                    : "it could not be written (" + problem + ")");
      break;
    case WriteOutcome::Written: break;
  }
}

// A workbook whose estimate is no longer in memory leaves live update: no
// estimate made later, whatever its name or address, takes it up but by a
// live export of its own.
void ForgetWorkbooksOfClosedEstimates() {
  std::erase_if(LiveWorkbookList(),
                [](const LiveWorkbook& w) { return core::FindEstimateBySerial(w.estimate) == nullptr; });
}

// The estimate whose live updates rewrite the workbook, when it is one of
// those asked for and still has the name it had at the live export (one
// renamed since starts a workbook of its own).
core::EstimateRecord* UpdatingEstimate(const LiveWorkbook& workbook, const std::set<uint64_t>& asked) {
  if (asked.count(workbook.estimate) == 0) return nullptr;
  core::EstimateRecord* estimate = core::FindEstimateBySerial(workbook.estimate);
  if (estimate == nullptr || !core::SameName(estimate->name.view(), workbook.name)) return nullptr;
  return estimate;
}

}  // namespace

void InstallCallPoster(CallPoster poster) { State().poster = std::move(poster); }

void RunPostedCalls() {
  std::vector<PostedCall> calls = std::move(State().waiting);
  State().waiting.clear();
  for (PostedCall& call : calls) call();
}

void UpdateLiveSheets() { UpdateLiveSheetsOf(core::curest); }

void UpdateLiveSheetsOf(const core::EstimateRecord* estimate) {
  if (core::Exiting) return;
  if (estimate != nullptr) State().asked.insert(estimate->serial);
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
  std::set<uint64_t> asked = std::exchange(State().asked, {});
  if (core::curest != nullptr) asked.insert(core::curest->serial);
  if (LiveExportMade && !core::Exiting) {
    ForgetWorkbooksOfClosedEstimates();
    const std::vector<LiveWorkbook> workbooks = LiveWorkbookList();
    for (const LiveWorkbook& workbook : workbooks) {
      core::EstimateRecord* estimate = UpdatingEstimate(workbook, asked);
      if (estimate != nullptr) UpdateLiveWorkbook(estimate, workbook.path);
    }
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
