// The Increment Summary and Increment Detail reports as grids: one row per
// increment with its size and breakage, where it starts, its effort and cost
// and its timing; the Detail grid breaks effort, cost and timing down by
// phase. The milestone and start-point codes and the stop month are the page
// reports' own routines.
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "export/grids/GridReport.h"
#include "reports/PageReports.h"

namespace exports {

namespace {

std::string Months(float months) { return core::FormatRealGrouped(6, 1, months); }
std::string EffortCell(float effort) { return core::FormatEffortGrouped(12, 1, effort); }
// The cost is divided by 1000 before formatting, which is why the cost headings carry a K before
// the currency symbol.
std::string CostCell(float cost) { return core::FormatRealGrouped(12, 1, static_cast<float>(Thousands(cost))); }

// The first increment shows dashes in place of a percentage; from the second on, the increment
// number itself is the index into the breakage table.
std::string BreakageText(const core::EstimateRecord* e, int increment) {
  return increment < 2 ? "--" : core::FormatInt(e->breakage[static_cast<size_t>(increment)], 3) + "%";
}

// Increment 1 starts at the model's first start point; the others at the
// estimate's.
std::string StartingPoint(const GridContext& context, int increment) {
  // Takes exactly three characters, blanks included, without relying on a terminator. The context
  // must have a model here.
  if (increment == 1) return std::string(context.model->StartPointAbbrev[0].data(), 3);
  return reports::StartPointCode();
}

std::string MilestoneText(int increment) {
  return increment < 2 ? "--" : reports::MilestoneCode(core::IncrementStartMilestone(increment));
}

// Leaves' size of the increment, and its breakage size.
double LeafSize(const GridContext& context, int increment) {
  // Answers only the sum taken from the top component down; both callers add the breakage size
  // themselves.
  return core::SumIncrementSizes(context.estimate->topcomponent, increment);
}

// Settles the increment count (a side effect of the breakage total) and
// answers it.
int IncrementCount(const GridContext& context) {
  // The count has to be read after this call, since the call may change it.
  core::TotalBreakageSize(context.estimate);
  return context.estimate->increments;
}

// Writes the cells from the column on; answers the column after them.
int WriteCells(ReportGrid& grid, int row, int column, const std::vector<std::string>& cells) {
  // The column is a local copy, so a caller that writes more cells in the row must continue from
  // the answer.
  for (const std::string& cell : cells) grid.Set(column++, row, cell);
  return column;
}

// One cell per enabled phase of the value, then the total; answers the
// column after them.
template <class Value, class Format>
int WritePhaseBlock(const std::vector<int>& phases, ReportGrid& grid, int row, int column, Value value,
                    Format format, const std::string& total) {
  // Cells are placed by position in the phase list, not by phase number: with phases 1, 2 and 6
  // enabled, phase 6 lands in the third cell. The total comes in as finished text because for the
  // timing blocks it is not a sum.
  for (int phase : phases) grid.Set(column++, row, format(value(phase)));
  grid.Set(column++, row, total);
  return column;
}

// The block order here must match the order in which WriteDetailRow writes its values, as nothing
// else ties a heading to its column.
void WriteDetailHeading(const GridContext& context, const std::vector<int>& phases, ReportGrid& grid) {
  const std::string cur = Currency(context);
  int column = WriteCells(grid, 1, 1,
                          {"Increment", "SLOC Subtotal", "Breakage SLOC", "Developed Size", "Breakage",
                           "Starting Point", "Milestone"});
  // Shares the running column with the code around it, so each block starts where the last one
  // ended. An empty total writes no total column, which only the delay block uses.
  const auto block = [&](const std::string& before, const std::string& after, const std::string& total) {
    for (int phase : phases) grid.Set(column++, 1, before + PhaseCode(context, phase) + after);
    if (!total.empty()) grid.Set(column++, 1, total);
  };
  block("", " Effort", "Total Effort");
  block("", " Cost (K" + cur + ")", "Total Cost (K" + cur + ")");
  block("Delay Before ", "", "");
  block("", " Start Month", "Start Month for Increment");
  block("", " Duration", "Duration of Increment");
  block("", " Stop Month", "Stop Month for Increment");
}

int WriteDetailRow(const GridContext& context, const std::vector<int>& phases, ReportGrid& grid, int i) {
  const core::EstimateRecord* e = context.estimate;
  const int row = GridIndex(i + 1);
  const double size = LeafSize(context, i);
  const double breakage = core::IncrementBreakageSize(context.estimate, i);
  int column = WriteCells(grid, row, 1,
                          {core::FormatInt(i, 2), core::FormatSizeGrouped(10, size),
                           core::FormatSizeGrouped(10, breakage), core::FormatSizeGrouped(10, size + breakage),
                           BreakageText(e, i), StartingPoint(context, i), MilestoneText(i)});
  // Adds up the enabled phases only, so the totals agree with the cells shown before them. The
  // Summary grid asks for the whole increment's figures instead.
  float effort = 0;
  float cost = 0;
  for (int phase : phases) {
    effort += core::IncrementPhaseEffort(i, phase);
    cost += core::IncrementPhaseCost(i, phase);
  }
  // Makes a reader for one phase table, indexed by phase and then increment. It keeps a reference
  // to the table, so it may only be given tables that outlive it, as the estimate's do.
  const auto at = [i](const core::PhaseByColumn& table) {
    return [&table, i](int phase) { return table[static_cast<size_t>(phase)][static_cast<size_t>(i)]; };
  };
  const float start = core::IncrementStartTime(i);
  const float stop = reports::IncrementStopMonth(i);
  column = WritePhaseBlock(phases, grid, row, column, [i](int p) { return core::IncrementPhaseEffort(i, p); },
                           EffortCell, EffortCell(effort));
  column = WritePhaseBlock(phases, grid, row, column, [i](int p) { return core::IncrementPhaseCost(i, p); },
                           CostCell, CostCell(cost));
  // Delays have no total column, so this loop stands in for WritePhaseBlock.
  for (int phase : phases) grid.Set(column++, row, Months(at(e->delay)(phase)));
  column = WritePhaseBlock(phases, grid, row, column, at(e->phasestart), Months, Months(start));
  // The total is elapsed time, not the sum of the phase durations: a start at month 3 and a stop
  // at month 15 give 12, whatever the phases add up to.
  column = WritePhaseBlock(phases, grid, row, column, at(e->duration), Months, Months(stop - start));
  // No stop month is read from a table; it is start plus duration, so 4.5 and 3.0 give 7.5.
  const auto end = [&](int phase) { return at(e->phasestart)(phase) + at(e->duration)(phase); };
  // WritePhaseBlock answers the next free column, so one less is the last column written.
  return WritePhaseBlock(phases, grid, row, column, end, Months, Months(stop)) - 1;
}

}  // namespace

GridExtent FillIncrementSummaryGrid(const GridContext& context, ReportGrid& grid) {
  WriteCells(grid, 1, 1,
             {"Increment", "Developed Size", "Breakage", "Effort (" + UnitAbbrev(context) + ")",
              "Cost (K" + Currency(context) + ")", "Starting Point", "Milestone", "Start Month", "Months",
              "Stop Month"});
  // Settles the count before the loop uses it and before any row reads breakage figures.
  const int increments = IncrementCount(context);
  for (int i = 1; i <= increments; ++i) {
    const float start = core::IncrementStartTime(i);
    const float stop = reports::IncrementStopMonth(i);
    const double size = LeafSize(context, i) + core::IncrementBreakageSize(context.estimate, i);
    WriteCells(grid, GridIndex(i + 1), 1,
               {core::FormatInt(i, 2), core::FormatSizeGrouped(10, size), BreakageText(context.estimate, i),
                EffortCell(core::IncrementEffort(i)), CostCell(core::IncrementCost(i)), StartingPoint(context, i),
                MilestoneText(i), Months(start), Months(stop - start), Months(stop)});
  }
  return {GridIndex(increments + 1), 10};
}

GridExtent FillIncrementDetailGrid(const GridContext& context, ReportGrid& grid) {
  const std::vector<int> phases = EnabledPhases(context);
  WriteDetailHeading(context, phases, grid);
  const int increments = IncrementCount(context);
  // Width of the heading alone, for the case of no increments: 7 leading columns, 6 phase blocks
  // and 5 totals. With 6 phases that is 12 + 36 = 48, the same number each row answers.
  int columns = 12 + 6 * static_cast<int>(phases.size());
  for (int i = 1; i <= increments; ++i) columns = WriteDetailRow(context, phases, grid, i);
  return {GridIndex(increments + 1), GridIndex(columns)};
}

}  // namespace exports
