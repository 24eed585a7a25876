#pragma once
// The open report windows and what the rest of the program does with them:
// open one for a report command, redraw them after a command, grey them out
// while automatic estimation is off, and close those of a deleted estimate.
#include <QList>
#include <QPointer>
#include <cstdint>
#include <functional>

#include "reports/gui/ReportForm.h"

namespace reports::gui {

// The open windows (a window that went away is left out).
QList<ReportForm*> OpenReportWindows();

// The report commands' window: a new window of the current estimate. While a
// PRINT command writes, nothing. With automatic estimation off it is
// switched on and the window is drawn by the refresh that ends the command.
void OpenReportWindow(uint8_t code, core::EstimateRecord* e1, core::EstimateRecord* e2, core::EstimateRecord* e3);
// Recalculates every estimate that needs it (stopping, drawing nothing, at a
// failure), then redraws every window.
void UpdateAllReports();
// The Estimate Names windows, redrawn by every refresh.
void RedrawNamesReports();
// Greys out the windows of the current estimate (as drawn or compared),
// except the Estimate Names windows.
void GreyOutCurrentEstimateReports();
// Closes the windows of an estimate about to be deleted; comparison windows
// only lose it and close with their last estimate.
void CloseEstimateReports(core::EstimateRecord* estimate);
void CloseAllReportWindows();

// The Export button's action: nothing until the export installs its own
// (exports::gui::InstallReportExport opens the export dialog).
extern std::function<void(ReportForm& window)> ExportReportWindow;

// Installs the report window's hooks: OpenReportWindow and
// CloseEstimateReports; the automatic-estimation refresh and switch-off
// hooks keep what was installed before and then redraw (UpdateAllReports)
// or grey out (GreyOutCurrentEstimateReports) the windows. The program's
// start-up calls it once the main window has installed its own hooks.
void InstallReportWindowHooks();

}  // namespace reports::gui
