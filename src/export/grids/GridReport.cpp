/*
 * Turns a report code into a filled grid: the code is looked up in a fixed table, and the routine
 * found there runs while the context's estimate and display settings are in force. A code not in
 * the table gives a one-cell error grid. The estimate heading is filled outside that dispatch, so
 * it runs under whatever settings are in force at the call.
 */
#include "export/grids/GridReport.h"

#include <array>
#include <utility>

#include "core/DisplayNames.h"
#include "core/EstimateDisplay.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/TextHelpers.h"
#include "core/Utilities.h"

namespace exports {

namespace {

// The report codes whose grid routine exists, with their routines.
constexpr std::array<std::pair<int, GridRoutine>, 20> kGridRoutines{{
    {1, FillActivityGrid},
    {8, FillArchiveGrid},
    {30, FillCostDriverGrid},
    {37, FillComparisonGrid},
    {41, FillCostBreakageGrid},
    {61, FillEffortBreakageGrid},
    {64, FillEquationsGrid},
    {92, FillIncrementDetailGrid},
    {93, FillIncrementSummaryGrid},
    {100, FillMaintenanceSizeGrid},
    {110, FillNamesGrid},
    {131, FillCostGrid},
    {132, FillEffortGrid},
    {135, FillDetailGrid},
    {136, FillRiskGrid},
    {143, FillScheduleGrid},
    {149, FillSizeDetailGrid},
    {150, FillSizeSummaryGrid},
    {151, FillSizeGrid},
    {155, FillStructureGrid},
}};

constexpr int kMaxSheetColumn = 16384;

}  // namespace

GridRoutine FindGridRoutine(int code) {
  for (const auto& [routineCode, routine] : kGridRoutines) {
    if (routineCode == code) return routine;
  }
  return nullptr;
}

bool HasGridRoutine(int code) { return FindGridRoutine(code) != nullptr; }

GridExtent GridReport(int code, const GridContext& context, ReportGrid& grid) {
  // Has to exist before the routine is called. It is destroyed after the extent is computed, or
  // when the routine throws, so the earlier estimate and settings come back either way.
  ScopedGridState state(context);
  GridRoutine routine = FindGridRoutine(code);
  return routine != nullptr ? routine(context, grid) : FillErrorGrid(context, grid);
}

GridExtent FillErrorGrid(const GridContext&, ReportGrid& grid) {
  grid.Set(1, 1, "Error");
  return {1, 1};
}

GridExtent FillHeadingGrid(const GridContext& context, ReportGrid& grid) {
  const core::EstimateRecord* e = context.estimate;
  const models::ModelRecord* m = context.model;
  const std::string modelFile = m != nullptr ? core::TrimTrailing(core::FieldText(m->FileName)) : std::string();
  // Each pair becomes one column, label over value. A value that is missing stays as an empty
  // text, which keeps the later columns in place.
  std::vector<std::pair<std::string, std::string>> columns = {
      {"Estimate Name", e != nullptr ? core::TrimTrailing(e->name.view()) : std::string()},
      {"Estimate ID", core::EstimateId(e)},
      {"File Name", e != nullptr ? core::TrimTrailing(e->filename.view()) : std::string()},
      {"Model Name", core::ModelNameForReport(m)},
      {"Model ID", m != nullptr ? core::FieldText(m->Year) : std::string()},
      {"Process Model", m != nullptr ? core::ModelTypeLongName(m->ModelKind) : std::string()},
      {"Phases", m != nullptr ? core::TrimTrailing(core::FieldText(m->ProcessModel)) : std::string()},
      {"Model File", !modelFile.empty() && modelFile[0] == ':' ? std::string("Built in") : modelFile},
      {"Description", core::EstimateComment(e)},
      {core::ProductName() + " Version", core::ProductTitle()},
      {"Date", core::LongDateText()},
      {"Time", core::TimeText()},
  };
  // Appended last, so the first 12 columns keep their positions for every model kind.
  if (m != nullptr && m->ModelKind < 2) {
    columns.push_back({"Development Mode", core::ModeNameLeft(e)});
    columns.push_back({"Calculation Mode", core::CalcModelName(e != nullptr ? e->calcmodel : 0)});
  }
  int column = 0;
  for (auto& [label, value] : columns) {
    ++column;
    grid.Set(column, 1, std::move(label));
    grid.Set(column, 2, std::move(value));
  }
  return {2, GridIndex(column)};
}

std::string ExcelColumnLetters(int column) {
  if (column <= 0 || column > kMaxSheetColumn) return "BAD";
  std::string letters;
  // Letters have no zero digit, hence n - 1 in both steps. For 28, 27 % 26 = 1 gives B, then 27 /
  // 26 = 1 gives A in front: AB.
  for (int n = column; n > 0; n = (n - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return letters;
}

}  // namespace exports
