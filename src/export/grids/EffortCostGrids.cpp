// The Effort and Cost reports as grids: one design applied to effort and to
// cost. Every component's own figure in each enabled phase, over the whole
// range and for annual maintenance, then the summary rows of the estimate.
#include <algorithm>

#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "export/grids/GridReport.h"

namespace exports {

namespace {

// What the two grids differ in.
struct Measure {
  const char* word;  // in the phase headings
  float (*component)(const core::ComponentRecord*, int, int);
  float (*breakage)(int increment, int phase);
  float (*phase)(int phase);
  float (*range)(int first, int last);
  core::PhaseByColumn core::EstimateRecord::*table;  // column 0: the initial parts
  std::string (*cell)(float value);
};

std::string EffortText(float effort) { return core::FormatEffort(8, 1, effort); }
std::string CostText(float cost) { return core::FormatReal(8, 1, Thousands(cost)); }

const Measure kEffort{"Effort", core::ComponentPhaseEffortSum, core::IncrementBreakageEffort, core::PhaseEffort,
                      core::PhaseRangeEffort, &core::EstimateRecord::effort, EffortText};
const Measure kCost{"Cost", core::ComponentPhaseCostSum, core::IncrementBreakageCost, core::PhaseCost,
                    core::PhaseRangeCost, &core::EstimateRecord::cost, CostText};

struct Columns {
  std::vector<int> phases;  // enabled phases; phases[i] in column 2 + i
  int total = 0;            // the range column T
  bool maintenance = false;  // T + 1 holds phase 7

  // The column of a phase; 0 when it does not take part.
  int Of(int phase) const {
    auto it = std::find(phases.begin(), phases.end(), phase);
    return it == phases.end() ? 0 : 2 + static_cast<int>(it - phases.begin());
  }
};

Columns WriteHeading(const GridContext& context, const Measure& m, ReportGrid& grid) {
  Columns columns{EnabledPhases(context), 0, !IsCosysmo(context) && GridPhaseEnabled(context, 7)};
  grid.Set(1, 1, "Component Name");
  for (int phase : columns.phases) grid.Set(columns.Of(phase), 1, PhaseCode(context, phase) + " " + m.word);
  columns.total = 2 + static_cast<int>(columns.phases.size());
  grid.Set(columns.total, 1, RangeLabel(context));
  if (columns.maintenance) grid.Set(columns.total + 1, 1, PhaseCode(context, 7) + " " + m.word);
  return columns;
}

void WriteComponentRow(const Measure& m, const Columns& columns, ReportGrid& grid, int row,
                       const core::ComponentRecord* c, const std::string& label) {
  grid.Set(1, row, label);
  for (int phase : columns.phases) grid.Set(columns.Of(phase), row, m.cell(m.component(c, phase, phase)));
  grid.Set(columns.total, row, m.cell(m.component(c, 0, 6)));
  if (columns.maintenance) grid.Set(columns.total + 1, row, m.cell(m.component(c, 7, 7)));
}

// "Increment #1 Initial" when the initial parts add up to more than 0;
// answers the last row written.
int WriteInitialRow(const GridContext& context, const Measure& m, const Columns& columns, ReportGrid& grid,
                    int row) {
  const core::PhaseByColumn& table = context.estimate->*m.table;
  const bool tx = columns.Of(6) != 0;
  const float sum = table[0][0] + table[1][0] + (tx ? table[6][0] : 0);
  if (sum <= 0) return row;
  row = GridIndex(row + 1);
  grid.Set(1, row, "Increment #1 Initial");
  for (int phase : {0, 1, 6}) {
    if (columns.Of(phase) != 0) grid.Set(columns.Of(phase), row, m.cell(table[static_cast<size_t>(phase)][0]));
  }
  grid.Set(columns.total, row, m.cell(sum));
  return row;
}

void WriteBreakageRow(const GridContext& context, const Measure& m, const Columns& columns, ReportGrid& grid,
                      int row) {
  grid.Set(1, row, "Breakage");
  float sum = 0;
  for (int phase = 1; phase <= context.phaseCount; ++phase) {
    float value = 0;
    for (int increment = 1; increment <= context.estimate->increments; ++increment) {
      value += m.breakage(increment, phase);
    }
    if (columns.Of(phase) != 0) grid.Set(columns.Of(phase), row, m.cell(value));
    sum += value;
  }
  grid.Set(columns.total, row, m.cell(sum));
}

void WriteGrandTotalRow(const Measure& m, const Columns& columns, ReportGrid& grid, int row) {
  grid.Set(1, row, "Grand Total");
  for (int phase : columns.phases) grid.Set(columns.Of(phase), row, m.cell(m.phase(phase)));
  grid.Set(columns.total, row, m.cell(m.range(0, 6)));
  if (columns.maintenance) grid.Set(columns.total + 1, row, m.cell(m.phase(7)));
}

GridExtent FillMeasureGrid(const GridContext& context, const Measure& m, ReportGrid& grid) {
  // Settles the estimate's increment count before the summary rows read it.
  core::TotalBreakageSize(context.estimate);
  const Columns columns = WriteHeading(context, m, grid);
  int row = 1;
  for (const core::ComponentRecord* c : context.components) {
    row = GridIndex(row + 1);
    WriteComponentRow(m, columns, grid, row, c, c->name.str());
  }
  row = GridIndex(row + 2);
  if (!context.components.empty()) WriteComponentRow(m, columns, grid, row, context.components[0], "Component Totals");
  if (context.estimate->increments > 1) {
    row = WriteInitialRow(context, m, columns, grid, row);
    row = GridIndex(row + 1);
    WriteBreakageRow(context, m, columns, grid, row);
  }
  row = GridIndex(row + 1);
  WriteGrandTotalRow(m, columns, grid, row);
  return {GridIndex(row), GridIndex(columns.total + (columns.maintenance ? 1 : 0))};
}

}  // namespace

GridExtent FillEffortGrid(const GridContext& context, ReportGrid& grid) { return FillMeasureGrid(context, kEffort, grid); }

GridExtent FillCostGrid(const GridContext& context, ReportGrid& grid) { return FillMeasureGrid(context, kCost, grid); }

}  // namespace exports
