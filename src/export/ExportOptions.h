#pragma once
// The choices of the export dialog ("Select Export Options") as data: which
// choices a report offers, the default file names, the legacy report words,
// and the legacy text export itself. The dialog (export/gui) only shows them.
#include <string>

namespace exports {

enum class ExportChoice { Workbook, AllReports, Csv, LegacyText, Bitmap };

struct ExportChoices {
  bool workbook = false;
  bool allReports = false;
  bool csv = false;
  bool legacyText = false;
  bool bitmap = false;
  bool updatePolicy = false;  // one shot / live update
  ExportChoice selected = ExportChoice::Workbook;
};

// The choices for a report code: a graph offers only its picture; the legacy
// text form needs a model with the waterfall flag and a report that has a
// text form.
ExportChoices InitialExportChoices(int code, bool waterfallModel);
// The one-shot / live choice is offered only with the workbook choice.
bool UpdatePolicyEnabled(ExportChoice choice);

// The word that names the report to PRINT; "ERROR" for none.
std::string LegacyReportWord(int code);
// "<estimate name> <short name><extension>", the name passed through
// SanitizeFileName: "Project X Detail.rep". Where the name would pass the
// file system's limit in UTF-8, the part before the extension is cut on a
// whole character. The text is Windows-1252.
std::string DefaultExportFileName(const std::string& estimateName, int code, const std::string& extension);

// Writes the legacy text report of the code to the file through the PRINT
// command's machinery, the path handed over whole (never cut, never trimmed,
// never re-read as a command line). False after the command's numbered error.
bool ExportLegacyText(int code, const std::string& path);

}  // namespace exports
