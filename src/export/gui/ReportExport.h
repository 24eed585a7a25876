#pragma once
// Connects the export to the report windows: the Export button of a report
// window opens "Select Export Options" for that window, the EXPORT command
// and the live update take the open report windows (codes and page
// pictures), Export All takes the reports the estimate's model offers, and
// the refresh that ends every command asks for a live update. The program's
// start-up calls InstallReportExport once, after
// reports::gui::InstallReportWindowHooks.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "core/Estimate.h"
#include "export/LiveUpdate.h"

namespace exports::gui {

void InstallReportExport();

// Whether the Reports menu shows the report for the estimate's model:
// a COSYSMO model has no maintenance, size, breakage or increment reports,
// the COCOMO family no Size Detail.
bool ReportInReportsMenu(const core::EstimateRecord* estimate, int code);

// The open report windows that the EXPORT command and the live update take:
// those of the estimate and every comparison window, in the order they were
// opened; with their page as PNG when asked.
std::vector<OpenReport> OpenReportWindowsOf(core::EstimateRecord* estimate, bool withPictures);

// How the export dialog is run: modally by default. Tests replace it to
// drive the dialog.
using ExportDialogRunner = std::function<void(QDialog& dialog)>;
ExportDialogRunner& RunExportDialog();

// The export folders to and from the "Directories" key below the program's
// key in the user's registry: "Reports", "Workbooks" (empty: the Reports
// folder), "CSVs", "BMPs".
void ReadExportFolders(const std::string& programKey);
void WriteExportFolders(const std::string& programKey);

}  // namespace exports::gui
