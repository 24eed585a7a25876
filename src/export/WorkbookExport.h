#pragma once
// Exporting reports of an estimate into its workbook: the file
// "<estimate name>.xlsx" (the name passed through SanitizeFileName, in
// UTF-8, cut on a whole character where the name would pass the file
// system's limit) in the Workbooks folder. The heading sheet is written
// anew, then the report and picture sheets asked for; everything else the
// file holds is kept as it is stored (WorkbookUpdate.h). The user is asked
// first, and nothing is written when the answer is no, where the export
// would lose what the user put on one of the program's sheets, or replace
// the title of another estimate's workbook, or where the file cannot
// be read as a workbook at all (damaged, too large: the question says why).
// A file that cannot be opened (held by another, not permitted) or that is
// encrypted is never offered for overwrite: error 24 says why. A file that
// another program saved while the user was asked is kept, and a warning
// says to export again. A failed write shows error 29; either way the old
// file stays as it was.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Estimate.h"
#include "export/workbook/update/WorkbookUpdate.h"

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
  // The sheet's name where it is not the report's short name (a live sheet
  // the user renamed); empty: the short name (" Image" after it for a
  // picture).
  std::string sheet = {};
};
// The name of the sheet a request writes.
std::string RequestSheetName(const SheetRequest& request);
// Requests whose sheets share a name (ASCII case aside, as sheet names are
// compared) write one sheet: the later request stands, in the place of the
// first.
std::vector<SheetRequest> OneRequestPerSheet(std::vector<SheetRequest> requests);

// A workbook that received a live export in this run: its full path, and
// the estimate it was exported from, by the record's serial number (a name
// may be another estimate's later, and an address another record's) and by
// the name the estimate had then.
struct LiveWorkbook {
  std::string path;
  uint64_t estimate = 0;
  std::string name;
};
// The live workbooks in the order of their first live export; a live update
// rewrites the live sheets of those of the estimates it updates.
std::vector<LiveWorkbook>& LiveWorkbookList();
// One estimate to a live workbook: the file becomes the estimate's, whoever's
// it was (the later live export takes it).
void RememberLiveWorkbook(const core::EstimateRecord* estimate, const std::string& path);
void ForgetLiveWorkbook(const std::string& path);

enum class WriteOutcome { Written, Refused, Failed };
// Writes the requested sheets into the workbook file. Refused: the user
// kept a file that a rewrite would change; under live update the question
// says that this ends live update of the file. Failed: the numbered error is
// shown, or, when `problem` is given, what failed is put there for the
// caller to tell. A live export written makes the file the estimate's live
// workbook; where the file has live sheets that it did not write, a live
// update of the estimate is asked for, which brings them into step.
WriteOutcome ExportToWorkbookFile(core::EstimateRecord* estimate, const std::string& path,
                                  const std::vector<SheetRequest>& requests, bool liveUpdate,
                                  std::string* problem = nullptr);
// The same for a workbook already read (a live update looks at its sheets
// first): `read` and `problem` are what its reading gave.
WriteOutcome ExportIntoWorkbook(core::EstimateRecord* estimate, const std::string& path, WorkbookUpdate& update,
                                UpdateRead read, std::string problem, const std::vector<SheetRequest>& requests,
                                bool liveUpdate, std::string* failure = nullptr);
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
