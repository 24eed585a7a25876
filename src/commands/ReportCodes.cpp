/*
 * Answers questions about a report code from one constant table, searched by code. Titles, short
 * names and text forms come from the row found, with a fallback where there is none, while the
 * rules for printing add a few codes by number.
 */
#include "commands/ReportCodes.h"

#include <array>

namespace commands {

namespace {

// One-letter flags keep the table's last four columns readable; they stand in the order of the
// bool fields of ReportCodeRow.
constexpr bool Y = true;
constexpr bool N = false;

// code, title, short name, text, page, grid, graph
constexpr std::array<ReportCodeRow, 29> kReportCodes{{
    {1, "Activity Report", "Activity", Y, Y, Y, N},
    {8, "Archive Report", "Archive", Y, Y, Y, N},
    {30, "Cost Driver Report", "Cost Driver", N, Y, Y, N},
    {32, "Milestone Chart", "Milestones", Y, N, N, N},
    {37, "Estimate Comparison Report", "Comparison", Y, Y, Y, N},
    {38, "Component Data Report", "CLEF", Y, N, N, N},
    {40, "Cost Profile Graph", "Cost Profile", Y, N, N, N},
    {41, "Cost & Breakage Report", "Cost & Breakage", Y, Y, Y, N},
    {61, "Effort & Breakage Report", "Effort & Breakage", Y, Y, Y, N},
    {64, "Equations Report", "Equations", N, Y, Y, N},
    {82, "Cumulative Probability Distribution", "CDF", N, N, N, Y},
    {83, "Graph of Cost vs. Time", "Cost Profile", N, N, N, Y},
    {84, "Graph of Staffing vs. Time", "Staffing Profile", N, N, N, Y},
    {85, "Probability Distribution", "PDF", N, N, N, Y},
    {86, "Graph of Milestones", "Milestones", N, N, N, Y},
    {92, "Increment Detail Report", "Increment Detail", Y, Y, Y, N},
    {93, "Increment Summary Report", "Increment Summary", Y, Y, Y, N},
    {100, "Maintenance Size Report", "Maintenance Size", Y, Y, Y, N},
    {110, "Estimate Names Report", "Names", Y, Y, Y, N},
    {131, "Cost Report", "Cost", N, Y, Y, N},
    {132, "Effort Report", "Effort", N, Y, Y, N},
    {135, "Detail Report", "Detail", Y, Y, Y, N},
    {136, "Risk Report", "Risk", N, Y, Y, N},
    {143, "Schedule Report", "Schedule", Y, Y, Y, N},
    {149, "Size Detail Report", "Size Detail", N, Y, Y, N},
    {150, "Size Summary Report", "Size Summary", N, Y, Y, N},
    {151, "Size Report", "Size", Y, Y, Y, N},
    {152, "Staffing Profile Graph", "Staffing Profile", Y, N, N, N},
    {155, "Component Structure Report", "Structure", Y, Y, Y, N},
}};

}  // namespace

const ReportCodeRow* FindReportCode(int code) {
  for (const ReportCodeRow& row : kReportCodes) {
    // The row lies in a constant table, so the pointer stays valid for the whole run.
    if (row.code == code) return &row;
  }
  return nullptr;
}

std::string ReportTitle(int code) {
  const ReportCodeRow* row = FindReportCode(code);
  return row != nullptr ? row->title : " ";
}

std::string ReportShortName(int code) {
  const ReportCodeRow* row = FindReportCode(code);
  // Short names are not unique: 40 and 83 are both "Cost Profile", so a name does not lead back to
  // one code.
  return row != nullptr ? row->shortName : "ERROR";
}

bool HasTextForm(int code) {
  // Tested before the lookup, since 33 has no row and would otherwise come out as false.
  if (code == 33) return true;
  const ReportCodeRow* row = FindReportCode(code);
  return row != nullptr && row->text;
}

bool OpensReportFile(int code) { return HasTextForm(code) || code == 136 || code == 149; }

// Listed by number, not by the graph flag: 82 and 85 are graphs in the table too, but PRINT runs
// nothing for them.
bool IsPrintedGraph(int code) { return code == 83 || code == 84 || code == 86; }

}  // namespace commands
