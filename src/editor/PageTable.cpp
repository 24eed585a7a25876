/*
 * Holds the fixed table of notebook pages and derives headings and control names from it. A page
 * is identified by its position in the table, which the page frame uses to look up the leave check
 * and help context. Lookups treat bad input differently: an unknown caption gives no index, a bad
 * page index gives an empty heading, and a bad cell or label number throws.
 */
#include "editor/PageTable.h"

#include <stdexcept>

#include "editor/Preferences.h"

namespace editor {

namespace {

using enum LeaveCheck;
using enum HeadingKind;

// Row position is the page index, and PageFrame.cpp relies on it: index 3 is the calibration page
// and 1 and 2 serve its refresh detour. Moving a row means changing those numbers too.
constexpr std::array<PageEntry, kPageCount> kPages = {{
    {"Equations", "D_eq", 200100, CopyMode1Equations, Caption, ""},
    {"Hours per PM", "D_hsm", 200200, None, Fixed, "Hours per Person-Month"},
    {"Scale Factors", "D_scale", 200300, None, Caption, ""},
    {"Equation Calibration", "D_calib", 200400, None, Caption, ""},
    {"Cost Drivers", "D_cd", 300100, None, Caption, ""},
    {"Effort Multipliers", "D_em", 300200, EffortMultipliers, Caption, ""},
    {"Default Cost Drivers", "D_cd_dft", 300300, None, Caption, ""},
    {"MODP Maintenance", "D_modp", 300400, None, Caption, ""},
    {"Effort Distribution", "D_eff", 400100, EffortDistribution, Caption, ""},
    {"Schedule Distribution", "D_sch", 400200, ScheduleDistribution, Caption, ""},
    {"Activity Distribution", "D_act", 400300, ActivityDistribution, Caption, ""},
    {"Labor Distribution", "D_LABOR", 400400, LaborDistribution, Caption, ""},
    {"Labor Names && Costs", "D_cost", 600300, None, Caption, ""},
    {"Function Point Weight", "D_fp", 9, None, Caption, ""},
    {"LOC per FP", "D_lang", 7, None, Fixed, "SLOC per Function Point"},
    {"Function Point Cmplx", "D_adjust", 8, None, Fixed, "Function Point Complexity"},
    {"Adaptation", "D_adapt", 600100, None, Caption, ""},
    {"Maintenance", "D_maint", 600200, None, Caption, ""},
    {"Cost per PM", "D_cpm", 600400, None, CostUnit, "Default Cost per "},
    {"Sizes", "D_size", 600500, None, Caption, ""},
    {"SCED Acceleration", "D_sced", 300500, None, Caption, ""},
    {"Miscellaneous", "D_misc", 600900, None, Caption, ""},
    {"Activities", "D_NM_ACT", 600600, None, Caption, ""},
    {"Phases", "D_NM_PHA", 600700, None, Caption, ""},
    {"Milestone Hints", "D_MS_HNT", 600800, None, Caption, ""},
    {"Sizing", "D_Sizing", 700311, None, Caption, ""},
    {"Reuse", "D_Reuse", 700316, None, Caption, ""},
    {"Reuse Weights", "D_Reusew", 700318, None, Caption, ""},
    {"Tabs", "D_TAB", 400700, None, Caption, ""},
    {"Effort Filter", "D_EFILT", 400500, None, Caption, ""},
    {"Schedule Filter", "D_SFILT", 400600, None, Caption, ""},
}};

// Bounds are inclusive and start at 1, unlike the page indexes, which start at 0.
void CheckIndex(int value, int last, const char* what) {
  if (value < 1 || value > last) throw std::out_of_range(std::string(what) + " out of range");
}

}  // namespace

const std::array<PageEntry, kPageCount>& Pages() { return kPages; }

std::optional<int> PageIndexByCaption(std::string_view caption) {
  for (int i = 0; i < kPageCount; ++i) {
    // The match is exact, so a search must use the stored form with its doubled ampersand, as in
    // "Labor Names && Costs".
    if (kPages[i].caption == caption) return i;
  }
  return std::nullopt;
}

std::string PageHeading(int index) {
  if (index < 0 || index >= kPageCount) return {};
  const PageEntry& page = kPages[index];
  switch (page.headingKind) {
    case Fixed: return std::string(page.heading);
    // The preference is read on each call, so a heading already shown keeps its old unit until it
    // is asked for again.
    case CostUnit: return std::string(page.heading) + (CostInPersonHours() ? "Person-Hour" : "Person-Month");
    case Caption: break;
  }
  return std::string(page.caption);
}

// CellName(12, 20) gives "ced_12_20"; row 0 or column 21 throws.
std::string CellName(int row, int column) {
  CheckIndex(row, kCellRows, "cell row");
  CheckIndex(column, kCellColumns, "cell column");
  return "ced_" + std::to_string(row) + "_" + std::to_string(column);
}

std::string RowLabelName(int n) {
  CheckIndex(n, kCellRows, "row label");
  return "clab_" + std::to_string(n);
}

}  // namespace editor
