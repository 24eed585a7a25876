#pragma once
// Keeping the live sheets of an estimate's workbooks in step after every
// recalculation of the estimate, and the export requests of the commands
// EXCELIMAGES, EXCELREPORTS and EXPORT.
//
// UpdateLiveSheets asks for one live update to run after the command that
// caused the recalculation: the request is posted as a queued call, and while
// one is waiting no other is posted, so that however many recalculations come
// before it runs, one live update runs. The window code installs how a call
// is posted (a queued call on the window thread); until then calls wait until
// RunPostedCalls.
#include <functional>
#include <vector>

#include "core/Estimate.h"

namespace exports {

using PostedCall = std::function<void()>;
using CallPoster = std::function<void(PostedCall)>;
void InstallCallPoster(CallPoster poster);
// Runs the calls waiting under the default poster (programs without windows
// and tests).
void RunPostedCalls();

// Requests one live update for the current estimate (the one just
// recalculated), or for the estimate given; nothing once the program is
// stopping.
void UpdateLiveSheets();
void UpdateLiveSheetsOf(const core::EstimateRecord* estimate);
bool LiveUpdatePending();
// Rewrites every sheet but the heading sheet that carries the live marker in
// A1, under its own name, with the report its name names (ASCII case
// aside; a name that is no report's gets the Detail report), in each
// workbook file that received a live export in this run, from the estimate
// it was exported from (LiveWorkbookList), where that is the current
// estimate or one current at a request since the last live update. No other
// estimate writes into it, whatever its title, and nothing is asked of a
// workbook that is not written:
// - one whose estimate was closed leaves live update;
// - one whose estimate has been renamed since is left while the name
//   differs (its next export starts a workbook of the new name);
// - one whose title names another estimate is left.
// A workbook whose overwrite the user refuses leaves live update.
void RealUpdateLiveSheets();

// The report windows open for an estimate, in the main window's order, as
// the export requests need them: each window's report code and, for the
// pictures, its page as PNG. The window code installs the source.
struct OpenReport {
  int code = 0;
  std::vector<unsigned char> png;
};
using OpenReportSource = std::function<std::vector<OpenReport>(core::EstimateRecord* estimate, bool withPictures)>;
void InstallOpenReportSource(OpenReportSource source);

// Every open report window of the estimate to its workbook, one shot; the
// pages of those windows as picture sheets.
bool ExportOpenReports(core::EstimateRecord* estimate);
bool ExportOpenReportImages(core::EstimateRecord* estimate);
// The commands' requests: the open reports (pictures) of the current estimate.
void ExportReports();
void ExportImages();

// Installs UpdateLiveSheets, ExportReports and ExportImages as the hooks of
// the computing code.
void InstallExportHooks();

// Back to the state at program start.
void ResetLiveUpdate();

}  // namespace exports
