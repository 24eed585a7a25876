// The Structure report as a grid: the component tree with each component's
// level, developed size, effort, cost, and its effort adjustment factor
// (COSYSMO) or the increments it spans; for COCOMO models with several
// increments, the initial part of increment 1 and the total breakage follow.
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "export/grids/GridReport.h"
#include "reports/ReportTexts.h"

namespace exports {

namespace {

std::string EffortCell(float effort) { return core::FormatEffortGrouped(11, 1, effort); }
// Scaled to thousands to match the K in the cost heading.
std::string CostCell(float cost) { return core::FormatRealGrouped(11, 1, static_cast<float>(Thousands(cost))); }

// A component within one increment shows just that number; one that runs from 1 to 3 shows both
// ends joined by "to".
std::string IncrementSpan(core::ComponentRecord* c) {
  const int first = core::FirstIncrementOf(c);
  const int last = core::LastIncrementOf(c);
  if (first == last) return core::FormatInt(first, 2);
  return core::FormatIntGrouped(first, 2) + " to " + core::FormatInt(last, 2);
}

// The factor is worked back from the results: effort of phases 1 to phaseCount over the nominal
// effort, so 120 against 100 gives 1.2000. A nominal effort of zero gives 0.0000 and avoids the
// division.
std::string EafCell(const GridContext& context, core::ComponentRecord* c) {
  const float nominal = core::ComponentNominalPdToP5(c);
  const float effort = core::ComponentPhaseEffortSum(c, 1, context.phaseCount);
  return core::FormatReal(7, 4, nominal == 0 ? 0.0 : effort / nominal);
}

void WriteComponentRow(const GridContext& context, ReportGrid& grid, int row, core::ComponentRecord* c) {
  grid.Set(1, row, core::TrimLeading(core::FormatInt(c->level, 3)));
  grid.Set(2, row, c->name.str());
  grid.Set(3, row, core::FormatSizeGrouped(8, core::DevelopedSize(c)));
  // Effort and cost are summed over the same phases, 0 to 6, so the two cells describe the same
  // work.
  grid.Set(4, row, EffortCell(core::ComponentPhaseEffortSum(c, 0, 6)));
  grid.Set(5, row, CostCell(core::ComponentPhaseCostSum(c, 0, 6)));
  grid.Set(6, row, IsCosysmo(context) ? EafCell(context, c) : IncrementSpan(c));
}

// Adds rows 0, 1 and 6 of the table's column 0. It serves the effort and the cost table alike,
// which keeps both figures of the initial row on the same phases.
float InitialPart(const core::PhaseByColumn& table) { return table[0][0] + table[1][0] + table[6][0]; }

// The summary rows after the last component; answers the last row written.
int WriteSummaryRows(const GridContext& context, ReportGrid& grid, int row) {
  core::EstimateRecord* e = context.estimate;
  // The row number moves on only when a row is written, so a missing initial part leaves no gap
  // before the breakage row.
  if (InitialPart(e->effort) > 0) {
    ++row;
    grid.Set(2, row, "Increment #1 Initial " + reports::InitialPhaseList());
    grid.Set(4, row, EffortCell(InitialPart(e->effort)));
    grid.Set(5, row, CostCell(InitialPart(e->cost)));
  }
  const double breakageSize = core::TotalBreakageSize(e);
  float effort = 0;
  float cost = 0;
  // Breakage is totalled over increments 1 to the estimate's count and phases 1 to phaseCount;
  // both ranges start at 1.
  for (int increment = 1; increment <= e->increments; ++increment) {
    for (int phase = 1; phase <= context.phaseCount; ++phase) {
      effort += core::IncrementBreakageEffort(increment, phase);
      cost += core::IncrementBreakageCost(increment, phase);
    }
  }
  // Either effort or size is enough for the row, so breakage that has a size but no effort is
  // still shown.
  if (effort > 0 || breakageSize > 0) {
    ++row;
    grid.Set(2, row, "Total Breakage (all increments)");
    grid.Set(3, row, core::FormatSizeGrouped(8, breakageSize));
    grid.Set(4, row, EffortCell(effort));
    grid.Set(5, row, CostCell(cost));
  }
  return row;
}

}  // namespace

GridExtent FillStructureGrid(const GridContext& context, ReportGrid& grid) {
  grid.Set(1, 1, "Level");
  grid.Set(2, 1, "Component Name");
  grid.Set(3, 1, "Developed Size");
  grid.Set(4, 1, "Effort in " + UnitName(context));
  grid.Set(5, 1, "Cost (K" + Currency(context) + ")");
  grid.Set(6, 1, IsCosysmo(context) ? "EAF" : "Increment");
  int row = 1;
  for (core::ComponentRecord* c : context.components) {
    row = GridIndex(row + 1);
    WriteComponentRow(context, grid, row, c);
  }
  // With one increment the grid ends at the last component. Otherwise up to two rows follow: ten
  // components end on row 11, and the extent is then 11, 12 or 13 rows.
  if (!IsCosysmo(context) && context.estimate != nullptr && context.estimate->increments > 1) {
    row = WriteSummaryRows(context, grid, row);
  }
  return {GridIndex(row), 6};
}

}  // namespace exports
