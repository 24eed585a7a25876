#pragma once
// The report codes: every report and graph is named by one byte, the action
// code of its report word. The table gives each code its title and short name
// and says which forms it has (a text report, a page in the report window, a
// grid for the export, or a graph).
#include <cstdint>
#include <string>

namespace commands {

struct ReportCodeRow {
  uint8_t code;
  const char* title;      // at most 35 characters
  const char* shortName;  // at most 17 characters
  bool text;              // has a text form that DISPLAY and PRINT run
  bool page;              // the report window draws a page
  bool grid;              // the export tabulates it
  bool graph;             // drawn as a graph
};

// The row of a code, or none. Code 33 (CLEF) has no row of its own: it is
// the component data report 38 under another word.
const ReportCodeRow* FindReportCode(int code);

// The title of a code; a single blank for a code without one.
std::string ReportTitle(int code);
// The short name of a code; "ERROR" for a code without one.
std::string ReportShortName(int code);

// Codes whose text form DISPLAY and PRINT run (33 runs the form of 38).
bool HasTextForm(int code);
// Codes for which PRINT opens the report file: the text forms and the two
// reports (136, 149) whose text form is empty.
bool OpensReportFile(int code);
// The graphs that PRINT does not close a file for: 83, 84 and 86.
bool IsPrintedGraph(int code);

}  // namespace commands
