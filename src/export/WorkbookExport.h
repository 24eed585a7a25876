#pragma once
// Exporting reports of an estimate into its workbook: the file
// "<estimate name>.xlsx" (the name passed through SanitizeFileName, in
// UTF-8, cut on a whole character where the name would pass the file
// system's limit) in the Workbooks folder. The workbook is read back first so that its other sheets
// survive; the heading sheet is written anew, then the report and picture
// sheets asked for, and the file is written whole. When the file holds what
// a rewrite cannot keep, the user is asked first and nothing is written when
// the answer is no. A failure shows the numbered error 24 (the file cannot be
// opened) or 29 (it could not be written) and leaves the old file as it was.
#include <functional>
#include <string>
#include <vector>

#include "core/Estimate.h"

namespace exports {

// The export folders of the preferences (Directories "Reports", "Workbooks",
// "CSVs", "BMPs"); the window code sets them. An empty Workbooks folder means
// the Reports folder, an empty Reports folder the working folder.
struct ExportFolders {
  std::string reports;
  std::string workbooks;
  std::string csvs;
  std::string bmps;
};
ExportFolders& Folders();

std::string WorkbookFolder();
std::string WorkbookPath(const core::EstimateRecord* estimate);

// Set by the first live export of the run; live updates run only after one.
extern bool LiveExportMade;

// One sheet to write: a report's grid (live or one shot) or a page picture.
struct SheetRequest {
  int code = 0;
  bool live = false;
  std::vector<unsigned char> png;  // a picture sheet when not empty
};

// The full paths of the workbooks that received a live export in this run,
// in that order; a live update rewrites their live sheets.
std::vector<std::string>& LiveWorkbookList();
void ForgetLiveWorkbook(const std::string& path);

enum class WriteOutcome { Written, Refused, Failed };
// Writes the requested sheets into the workbook file. Refused: the user
// kept a file that a rewrite would change; under live update the question
// says that this ends live update of the file. Failed: the numbered error is
// shown, or, when `problem` is given, what failed is put there for the
// caller to tell.
WriteOutcome ExportToWorkbookFile(core::EstimateRecord* estimate, const std::string& path,
                                  const std::vector<SheetRequest>& requests, bool liveUpdate,
                                  std::string* problem = nullptr);
// Writes the requested sheets into the estimate's workbook; true on success.
bool ExportToWorkbook(core::EstimateRecord* estimate, const std::vector<SheetRequest>& requests);
bool ExportReport(core::EstimateRecord* estimate, int code, bool live);
bool ExportImage(core::EstimateRecord* estimate, int code, std::vector<unsigned char> png);

// The reports of Export All, in their order.
const std::vector<int>& ExportAllOrder();
// Whether the estimate's model offers a report (the Reports menu shows it);
// the window code installs its rule. Everything by default.
using ReportOfferedRule = std::function<bool(const core::EstimateRecord* estimate, int code)>;
void InstallReportOfferedRule(ReportOfferedRule rule);
bool ReportOffered(const core::EstimateRecord* estimate, int code);
// Every offered report that has a grid, one shot, into one rewrite.
bool ExportAllReports(core::EstimateRecord* estimate);

// Back to the state at program start.
void ResetWorkbookExport();

}  // namespace exports
