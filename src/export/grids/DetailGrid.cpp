// The Detail report as a grid: one row per component with its effort, cost,
// duration and staffing in every enabled phase, the block totals and the
// annual maintenance figures; with several increments, the initial part of
// increment 1 and the total breakage follow the components.
#include <algorithm>

#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "export/grids/GridReport.h"
#include "reports/ReportTexts.h"

namespace exports {

namespace {

// The columns of the four blocks: each begins with one column per enabled
// phase; effort, cost and duration end in their total columns (a subtotal and
// a total for COCOMO models, one total for COSYSMO).
struct DetailLayout {
  // Column numbers derive from phases, width and effort, so the heading and all row writers must
  // take them from here to stay aligned.
  bool cosysmo = false;
  std::vector<int> phases;  // enabled phases, in order
  int width = 0;            // block width
  int effort = 0;           // first effort column
  int n = 0;                // development phases 1..n

  // Blocks lie side by side at equal distances. A COCOMO model with four enabled phases has width
  // 6: effort starts at column 6, cost at 12, duration at 18, staffing at 24 and maintenance at
  // 28.
  int Cost() const { return effort + width; }
  int Duration() const { return effort + 2 * width; }
  int Staffing() const { return effort + 3 * width; }
  int Phases() const { return static_cast<int>(phases.size()); }
  // The development subtotal of a block starting at first, and its total.
  int Subtotal(int first) const { return first + Phases(); }
  // For COSYSMO the subtotal and the total are the same column, so code that sets both must set
  // the total last.
  int Total(int first) const { return cosysmo ? Subtotal(first) : Subtotal(first) + 1; }
  // The staffing block has no total columns, so maintenance follows directly after its last phase.
  int Maintenance() const { return Staffing() + Phases(); }
  // The offset of a phase within a block; -1 when it does not take part.
  int Offset(int phase) const {
    // The offset is the position among the enabled phases, not the phase number: with phases 0, 1,
    // 2 and 6 enabled, phase 6 has offset 3.
    auto it = std::find(phases.begin(), phases.end(), phase);
    return it == phases.end() ? -1 : static_cast<int>(it - phases.begin());
  }
};

DetailLayout MakeLayout(const GridContext& context) {
  DetailLayout d;
  d.cosysmo = IsCosysmo(context);
  d.phases = EnabledPhases(context);
  // Relies on phases being filled in above; the extra one or two columns hold the totals.
  d.width = d.Phases() + (d.cosysmo ? 1 : 2);
  // The effort block begins right after the fixed columns that WriteHeading writes: four for
  // COSYSMO, five otherwise because of the Increment column. A new fixed column has to be counted
  // here too.
  d.effort = d.cosysmo ? 5 : 6;
  d.n = context.phaseCount;
  return d;
}

std::string EffortCell(float effort, int width = 11) { return core::FormatEffortGrouped(width, 1, effort); }
std::string CostCell(float cost, int width = 11) {
  return core::FormatRealGrouped(width, 1, static_cast<float>(Thousands(cost)));
}
std::string Months(float months) { return core::FormatRealGrouped(7, 1, months); }
// A phase without duration shows a staffing of 0 rather than dividing by zero.
std::string Staff(float effort, float months) { return core::FormatRealGrouped(11, 1, months == 0 ? 0 : effort / months); }

// "(RQ+PD+...)" over the given phases.
std::string PhaseList(const GridContext& context, const std::vector<int>& phases) {
  std::string list;
  for (int phase : phases) list.append(list.empty() ? "(" : "+").append(PhaseCode(context, phase));
  return list + ")";
}

void WriteBlockHeading(const GridContext& context, const DetailLayout& d, ReportGrid& grid, int first,
                       const std::string& suffix, const std::string& subtotal, const std::string& total) {
  std::vector<int> development;
  for (int phase = 1; phase <= d.n; ++phase) development.push_back(phase);
  // Phase 0 is named in the total even when it has no column of its own, while the other phases
  // are named only if enabled.
  std::vector<int> all{0};
  for (int phase : d.phases) {
    if (phase > 0) all.push_back(phase);
  }
  for (int i = 0; i < d.Phases(); ++i) grid.Set(first + i, 1, PhaseCode(context, d.phases[i]) + suffix);
  // The single COSYSMO column carries the total's title but lists the development phases; the
  // subtotal text goes unused.
  if (d.cosysmo) {
    grid.Set(d.Subtotal(first), 1, total + " " + PhaseList(context, development));
    return;
  }
  grid.Set(d.Subtotal(first), 1, subtotal + " " + PhaseList(context, development));
  grid.Set(d.Total(first), 1, total + " " + PhaseList(context, all));
}

int WriteHeading(const GridContext& context, const DetailLayout& d, ReportGrid& grid) {
  std::vector<std::string> fixed = {"Component Name", "Component ID", "Developed Size"};
  if (!d.cosysmo) fixed.push_back("Increment");
  fixed.push_back("Level");
  for (size_t i = 0; i < fixed.size(); ++i) grid.Set(static_cast<long long>(i + 1), 1, fixed[i]);
  const std::string cur = Currency(context);
  WriteBlockHeading(context, d, grid, d.effort, " Effort (" + UnitAbbrev(context) + ")", "Effort Subtotal",
                    "Total Effort");
  WriteBlockHeading(context, d, grid, d.Cost(), " Cost (K" + cur + ")", "Cost Subtotal", "Total Cost");
  WriteBlockHeading(context, d, grid, d.Duration(), " Duration", "Duration", "Total Duration");
  for (int i = 0; i < d.Phases(); ++i) grid.Set(d.Staffing() + i, 1, PhaseCode(context, d.phases[i]) + " Staffing");
  // The returned number is the last column in use and becomes the grid's column extent. For
  // COSYSMO that is the last staffing phase, as no maintenance columns follow.
  if (d.cosysmo) return d.Staffing() + d.Phases() - 1;
  const std::string mn = PhaseTitle(context, 7);
  const int m = d.Maintenance();
  grid.Set(m, 1, mn + " Effort (per year)");
  grid.Set(m + 1, 1, mn + " Cost (K" + cur + " per year)");
  grid.Set(m + 2, 1, mn + " Staffing");
  return m + 2;
}

// The effort and cost of a row over phases first..last: the estimate's for
// the top component, the component's own for the others.
float RowEffort(bool top, const core::ComponentRecord* c, int first, int last) {
  // The top row uses functions that take no component and give the figures of the estimate as a
  // whole. A single phase goes through its own function, not a range of one.
  if (!top) return core::ComponentPhaseEffortSum(c, first, last);
  return first == last ? core::PhaseEffort(first) : core::PhaseRangeEffort(first, last);
}
float RowCost(bool top, const core::ComponentRecord* c, int first, int last) {
  if (!top) return core::ComponentPhaseCostSum(c, first, last);
  return first == last ? core::PhaseCost(first) : core::PhaseRangeCost(first, last);
}

// Duration and staffing of the top row of a one-increment estimate.
void WriteTimeCells(const GridContext& context, const DetailLayout& d, ReportGrid& grid, int row) {
  float development = 0;
  // Adds up phases 1 to n whether or not they have a column, so the subtotal can exceed the
  // visible durations.
  for (int phase = 1; phase <= d.n; ++phase) development += core::PhaseDuration(phase);
  for (int i = 0; i < d.Phases(); ++i) {
    const int phase = d.phases[i];
    const float months = core::PhaseDuration(phase);
    grid.Set(d.Duration() + i, row, Months(months));
    grid.Set(d.Staffing() + i, row, Staff(core::PhaseEffort(phase), months));
  }
  grid.Set(d.Subtotal(d.Duration()), row, Months(development));
  // The total is the estimate's stored completion, not a sum of the phase durations. For COSYSMO
  // it goes to the same column as the line above and must come second.
  grid.Set(d.Total(d.Duration()), row, Months(context.estimate->completion));
}

void WriteMaintenanceCells(const DetailLayout& d, ReportGrid& grid, int row, bool top,
                           const core::ComponentRecord* c) {
  const float effort = RowEffort(top, c, 7, 7);
  grid.Set(d.Maintenance(), row, EffortCell(effort, 10));
  grid.Set(d.Maintenance() + 1, row, CostCell(RowCost(top, c, 7, 7)));
  // Staffing is the yearly effort over 12 months and is given for the top row alone; other
  // components leave the cell empty.
  if (top) grid.Set(d.Maintenance() + 2, row, core::FormatRealGrouped(11, 1, effort / 12));
}

void WriteComponentRow(const GridContext& context, const DetailLayout& d, ReportGrid& grid, int row,
                       core::ComponentRecord* c, bool top) {
  grid.Set(1, row, c->name.str());
  grid.Set(2, row, c->id.str());
  grid.Set(3, row, core::FormatSizeGrouped(10, core::DevelopedSize(c)));
  if (!d.cosysmo) grid.Set(4, row, core::FormatInt(c->increment, 2));
  // Level moves up to column 4 when there is no Increment column.
  grid.Set(d.cosysmo ? 4 : 5, row, core::FormatInt(c->level, 5));
  for (int i = 0; i < d.Phases(); ++i) {
    grid.Set(d.effort + i, row, EffortCell(RowEffort(top, c, d.phases[i], d.phases[i])));
    grid.Set(d.Cost() + i, row, CostCell(RowCost(top, c, d.phases[i], d.phases[i])));
  }
  // For COSYSMO this fills the block's only total column; the wider range of phases 0 to 6 is
  // written just for the other models.
  grid.Set(d.Subtotal(d.effort), row, EffortCell(RowEffort(top, c, 1, d.n)));
  grid.Set(d.Subtotal(d.Cost()), row, CostCell(RowCost(top, c, 1, d.n)));
  if (!d.cosysmo) {
    grid.Set(d.Total(d.effort), row, EffortCell(RowEffort(top, c, 0, 6)));
    grid.Set(d.Total(d.Cost()), row, CostCell(RowCost(top, c, 0, 6)));
    WriteMaintenanceCells(d, grid, row, top, c);
  }
  // With several increments the duration and staffing cells stay empty on every row, the top one
  // included.
  if (top && context.estimate->increments <= 1) WriteTimeCells(context, d, grid, row);
}

// Writes the cells of one block for the phases given, its subtotal and total.
void WritePartCells(const DetailLayout& d, ReportGrid& grid, int row, int first,
                    const std::vector<std::pair<int, std::string>>& cells, const std::string& subtotal,
                    const std::string& total) {
  for (const auto& [phase, text] : cells) {
    const int offset = d.Offset(phase);
    // A phase without a column is dropped here, yet it may still count in the subtotal and total,
    // which the caller works out.
    if (offset >= 0) grid.Set(first + offset, row, text);
  }
  grid.Set(d.Subtotal(first), row, subtotal);
  grid.Set(d.Total(first), row, total);
}

void WriteInitialRow(const GridContext& context, const DetailLayout& d, ReportGrid& grid, int row) {
  const core::EstimateRecord* e = context.estimate;
  const bool tx = GridPhaseEnabled(context, 6);
  grid.Set(1, row, "--  Initial " + reports::InitialPhaseList());
  grid.Set(4, row, "1");
  // Takes the table and the formatting function as arguments, so effort and cost share one choice
  // of phases: 0, 1 and, if enabled, 6, each from column 0 of the table.
  const auto initial = [&](const core::PhaseByColumn& table, auto cell) {
    std::vector<std::pair<int, std::string>> cells = {{0, cell(table[0][0])}, {1, cell(table[1][0])}};
    if (tx) cells.push_back({6, cell(table[6][0])});
    return cells;
  };
  const auto effort = [](float v) { return EffortCell(v, 10); };
  const auto cost = [](float v) { return CostCell(v, 10); };
  // Zero when phase 6 is off, so the total leaves it out. With initial efforts of 2.0, 3.0 and 1.0
  // for phases 0, 1 and 6, the subtotal is 3.0 and the total 6.0.
  const float txEffort = tx ? e->effort[6][0] : 0;
  const float txCost = tx ? e->cost[6][0] : 0;
  WritePartCells(d, grid, row, d.effort, initial(e->effort, effort), effort(e->effort[1][0]),
                 effort(e->effort[0][0] + e->effort[1][0] + txEffort));
  WritePartCells(d, grid, row, d.Cost(), initial(e->cost, cost), cost(e->cost[1][0]),
                 cost(e->cost[0][0] + e->cost[1][0] + txCost));
}

void WriteBreakageRow(const GridContext& context, const DetailLayout& d, ReportGrid& grid, int row,
                      double breakageSize) {
  grid.Set(1, row, "--  Total Breakage (all increments)");
  grid.Set(3, row, core::FormatSizeGrouped(10, breakageSize));
  std::vector<std::pair<int, std::string>> effortCells;
  std::vector<std::pair<int, std::string>> costCells;
  float effortSum = 0;
  float costSum = 0;
  for (int phase = 1; phase <= d.n; ++phase) {
    float effort = 0;
    float cost = 0;
    // Breakage is added over all increments for each phase, so this single row stands for the
    // whole estimate.
    for (int increment = 1; increment <= context.estimate->increments; ++increment) {
      effort += core::IncrementBreakageEffort(increment, phase);
      cost += core::IncrementBreakageCost(increment, phase);
    }
    effortCells.push_back({phase, EffortCell(effort, 10)});
    costCells.push_back({phase, CostCell(cost, 10)});
    effortSum += effort;
    costSum += cost;
  }
  // Only the development phases are added up here, so the subtotal and the total show the same
  // sum.
  WritePartCells(d, grid, row, d.effort, effortCells, EffortCell(effortSum, 10), EffortCell(effortSum, 10));
  WritePartCells(d, grid, row, d.Cost(), costCells, CostCell(costSum, 10), CostCell(costSum, 10));
}

}  // namespace

GridExtent FillDetailGrid(const GridContext& context, ReportGrid& grid) {
  const DetailLayout d = MakeLayout(context);
  // Settles the estimate's increment count before any row depends on it.
  const double breakageSize = core::TotalBreakageSize(context.estimate);
  const int columns = WriteHeading(context, d, grid);
  int row = 1;
  for (core::ComponentRecord* c : context.components) {
    row = GridIndex(row + 1);
    // The component in row 2 is taken as the top one and gets the estimate's own figures, so
    // context.components must begin with the top component.
    WriteComponentRow(context, d, grid, row, c, row == 2);
  }
  if (!d.cosysmo && context.estimate->increments > 1) {
    WriteInitialRow(context, d, grid, GridIndex(row + 1));
    // Both extra rows are counted at once: with five components in rows 2 to 6, the initial part
    // goes to row 7 and the breakage to row 8, which is then the row extent.
    row = GridIndex(row + 2);
    WriteBreakageRow(context, d, grid, row, breakageSize);
  }
  return {GridIndex(row), GridIndex(columns)};
}

}  // namespace exports
