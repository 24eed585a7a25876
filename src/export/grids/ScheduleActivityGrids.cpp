// The Schedule and Activity reports as grids: the estimate's effort spread
// over the months of its schedule, and each phase's effort spread over the
// model's activities. The month count and the activity percentages are the
// page reports' own routines.
#include <algorithm>

#include "core/DisplayNames.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "export/grids/GridReport.h"
#include "reports/PageReports.h"
#include "reports/PageText.h"

namespace exports {

namespace {

// Turns the page report's range error into the grids' own error type, so that callers of the fill
// functions have one kind to handle. Other exceptions pass through unchanged.
int MonthCount() {
  try {
    return reports::ScheduleMonths();
  } catch (const reports::RangeError&) {
    throw GridRangeError("schedule month count");
  }
}

// Totals carried from month to month; FillScheduleGrid owns them and WriteMonthRow adds to them.
struct MonthSums {
  double effort = 0;
  double cost = 0;
};

// Month n covers the time from n - 1 to n, so month 1 is the window 0 to 1, and it goes on row n +
// 1 below the heading. The months must be written in ascending order, since running holds the sums
// of those already written.
void WriteMonthRow(const std::vector<int>& phases, ReportGrid& grid, int month, MonthSums& running) {
  const int row = GridIndex(month + 1);
  grid.Set(1, row, core::FormatIntGrouped(month, 5));
  double effort = 0;
  double cost = 0;
  int column = 1;
  for (int phase : phases) {
    const float value = core::PhaseEffortInWindow(phase, static_cast<float>(month - 1), static_cast<float>(month));
    grid.Set(++column, row, core::FormatEffortGrouped(7, 1, value));
    effort += value;
    // Cost has no column per phase; it is gathered here only for the month and cumulative cells.
    cost += core::PhaseCostInWindow(phase, static_cast<float>(month - 1), static_cast<float>(month));
  }
  // Added before the cumulative cells are written, so that they include the current month.
  running.effort += effort;
  running.cost += cost;
  // The loop leaves column on the last phase: with three phases that is 4, and the four sums take
  // columns 5 to 8, in the order of the headings in FillScheduleGrid.
  grid.Set(column + 1, row, core::FormatEffortGrouped(8, 1, static_cast<float>(effort)));
  grid.Set(column + 2, row, core::FormatEffortGrouped(12, 1, static_cast<float>(running.effort)));
  grid.Set(column + 3, row, core::FormatRealGrouped(9, 1, static_cast<float>(Thousands(cost))));
  grid.Set(column + 4, row, core::FormatRealGrouped(12, 1, static_cast<float>(Thousands(running.cost))));
}

// One activity row or the totals row: each enabled phase of 0..6, their sum
// and, when it takes part, phase 7.
void WriteActivityValues(const std::vector<int>& phases, bool maintenance, ReportGrid& grid, int row,
                         const double values[8]) {
  int column = 1;
  double total = 0;
  for (int phase : phases) {
    grid.Set(++column, row, core::FormatEffortGrouped(10, 1, static_cast<float>(values[phase])));
    total += values[phase];
  }
  // Written before phase 7 is looked at, so the maintenance effort stands beside the sum and is
  // not part of it.
  grid.Set(++column, row, core::FormatEffortGrouped(11, 1, static_cast<float>(total)));
  if (maintenance) grid.Set(++column, row, core::FormatEffortGrouped(10, 1, static_cast<float>(values[7])));
}

}  // namespace

// The headings follow the same phase list as WriteMonthRow, so a change to the columns must be
// made in both.
GridExtent FillScheduleGrid(const GridContext& context, ReportGrid& grid) {
  const std::vector<int> phases = EnabledPhases(context);
  const std::string cur = Currency(context);
  int column = 1;
  grid.Set(column, 1, "Month");
  for (int phase : phases) grid.Set(++column, 1, PhaseCode(context, phase) + " Effort");
  for (const std::string& heading : {std::string("Effort this Month"), std::string("Cumulative Effort"),
                                     "Cost (K" + cur + ") this Month", "Cumulative Cost (K" + cur + ")"}) {
    grid.Set(++column, 1, heading);
  }
  // May throw GridRangeError, at which point the headings are already in the grid.
  const int months = MonthCount();
  MonthSums running;
  for (int month = 1; month <= months; ++month) WriteMonthRow(phases, grid, month, running);
  // A count of zero or less writes no month and leaves just the heading row; 24 months give 25
  // rows.
  return {GridIndex(1 + (months > 0 ? months : 0)), GridIndex(column)};
}

GridExtent FillActivityGrid(const GridContext& context, ReportGrid& grid) {
  const std::vector<int> phases = EnabledPhases(context);
  // Decides the heading, the calculation and the last column together, so that the three agree on
  // whether phase 7 is there.
  const bool maintenance = !IsCosysmo(context) && GridPhaseEnabled(context, 7);
  int column = 1;
  grid.Set(column, 1, "Activity");
  for (int phase : phases) grid.Set(++column, 1, PhaseCode(context, phase) + " Effort");
  grid.Set(++column, 1, RangeLabel(context) + " Effort");
  if (maintenance) grid.Set(++column, 1, PhaseCode(context, 7) + " Effort");
  const reports::SizePlace place = reports::PlaceSize();
  // Keeps the loop within the model's activity limit even if the stored count is larger or
  // negative.
  const int activities = std::clamp<int>(context.model->ActivityCount, 0, models::kActivityMax);
  // Indexed by phase number, not by grid column, as is values below.
  double sums[8] = {};
  int row = 1;
  for (int activity = 1; activity <= activities; ++activity) {
    row = GridIndex(row + 1);
    grid.Set(1, row, core::ActivityName(activity));
    double values[8] = {};
    for (int phase = 0; phase <= 7; ++phase) {
      // Phase 7 goes by the maintenance flag, the others by their own switch. A skipped phase
      // keeps its zero in both arrays.
      if (phase == 7 ? !maintenance : !GridPhaseEnabled(context, phase)) continue;
      // The percentage is a share of the phase's effort: 200 at 15 percent gives 30.
      values[phase] = core::PhaseEffort(phase) * reports::ActivityPercent(phase, activity, place) / 100;
      // Adds the values before they are formatted, so the totals row can differ in the last digit
      // from a sum of the printed cells.
      sums[phase] += values[phase];
    }
    WriteActivityValues(phases, maintenance, grid, row, values);
  }
  // Directly below the last activity; without activities it is row 2 and shows zeros.
  row = GridIndex(row + 1);
  grid.Set(1, row, "Totals");
  WriteActivityValues(phases, maintenance, grid, row, sums);
  return {GridIndex(row), GridIndex(column)};
}

}  // namespace exports
