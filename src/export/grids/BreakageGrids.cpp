// The Effort & Breakage and Cost & Breakage reports as grids: increment by
// increment, the leaves of the increment with their effort (or cost) per
// phase, the breakage that requirement changes add and the increment's
// subtotal, then the grand total. One design applied to effort and to cost.
#include <algorithm>

#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "export/grids/GridReport.h"
#include "reports/ReportTexts.h"

namespace exports {

namespace {

// Everything that differs between the two reports. The row writers fetch amounts only through
// these pointers, so a change to the layout reaches effort and cost alike.
struct Measure {
  const char* word;
  bool isCost;
  float (*component)(const core::ComponentRecord*, int, int);
  float (*breakage)(int increment, int phase);
  float (*increment)(int increment, int phase);
  float (*phase)(int phase);
  core::PhaseByColumn core::EstimateRecord::*table;  // column 0: the initial parts
};

const Measure kEffort{"Effort", false, core::ComponentPhaseEffortSum, core::IncrementBreakageEffort,
                      core::IncrementPhaseEffort, core::PhaseEffort, &core::EstimateRecord::effort};
const Measure kCost{"Cost", true, core::ComponentPhaseCostSum, core::IncrementBreakageCost,
                    core::IncrementPhaseCost, core::PhaseCost, &core::EstimateRecord::cost};

std::string Cell(const Measure& m, float value, int width) {
  // Cost goes through Thousands to match the K in the heading; effort is printed as it comes.
  if (m.isCost) return core::FormatRealGrouped(width, 1, static_cast<float>(Thousands(value)));
  return core::FormatEffortGrouped(width, 1, value);
}

// Keeps references to the context and the measure, so it must not outlive the FillBreakageGrid
// call that makes it.
struct Layout {
  const GridContext& context;
  const Measure& m;
  std::vector<int> phases;  // enabled phases from column 4
  int total = 0;            // T

  // Returns 0 for a phase without a column, which cannot clash with a real one because phases
  // start at column 4. With phases 1, 2 and 3 enabled, phase 2 is in column 5 and phase 0 gives 0.
  int Of(int phase) const {
    auto it = std::find(phases.begin(), phases.end(), phase);
    return it == phases.end() ? 0 : 4 + static_cast<int>(it - phases.begin());
  }
};

// Writes a value in the phase's column and the total of the values written
// in column T.
class RowSum {
 public:
  RowSum(const Layout& layout, ReportGrid& grid, int row) : l_(layout), grid_(grid), row_(row) {}
  void Add(int phase, float value) {
    if (l_.Of(phase) != 0) grid_.Set(l_.Of(phase), row_, Cell(l_.m, value, 9));
    // The sum grows even when the phase has no column, so the total can be larger than the cells
    // visible in the row.
    sum_ += value;
  }
  void Close() { grid_.Set(l_.total, row_, Cell(l_.m, sum_, 10)); }

 private:
  const Layout& l_;
  ReportGrid& grid_;
  int row_;
  float sum_ = 0;
};

void WriteLabel(ReportGrid& grid, int row, const std::string& label, int increment) {
  grid.Set(1, row, label);
  grid.Set(2, row, core::FormatInt(increment, 2));
}

int WriteInitialRow(const Layout& l, ReportGrid& grid, int row) {
  // The member pointer in the measure selects the effort or the cost table of the same estimate;
  // the row then reads only column 0 of it.
  const core::PhaseByColumn& table = l.context.estimate->*l.m.table;
  const bool tx = GridPhaseEnabled(l.context, 6);
  row = GridIndex(row + 1);
  WriteLabel(grid, row, "--  Initial " + reports::InitialPhaseList(), 1);
  RowSum sum(l, grid, row);
  sum.Add(0, table[0][0]);
  sum.Add(1, table[1][0]);
  if (tx) sum.Add(6, table[6][0]);
  sum.Close();
  return row;
}

int WriteLeafRows(const Layout& l, ReportGrid& grid, int row, int increment) {
  for (core::ComponentRecord* c : l.context.components) {
    // Components with children are passed over, and so are leaves of other increments.
    // FillBreakageGrid calls this once per increment, so a leaf appears in the block of its own
    // increment.
    if (c->firstchild != nullptr || c->increment != increment) continue;
    row = GridIndex(row + 1);
    WriteLabel(grid, row, c->name.str(), increment);
    grid.Set(3, row, core::FormatSizeGrouped(10, core::DevelopedSize(c)));
    RowSum sum(l, grid, row);
    for (int phase : l.phases) sum.Add(phase, l.m.component(c, phase, phase));
    sum.Close();
  }
  return row;
}

int WriteIncrementEnd(const Layout& l, ReportGrid& grid, int row, int increment) {
  core::EstimateRecord* e = l.context.estimate;
  const std::string number = core::FormatInt(increment, 2);
  // Needed by the subtotal as well, so it is computed even when no breakage row is written.
  const double breakageSize = core::IncrementBreakageSize(e, increment);
  // Increment 1 gets no breakage row, nor does a later increment whose breakage entry is zero. The
  // row number advances inside the branch, so a skipped row leaves no gap before the subtotal.
  if (increment > 1 && e->breakage[static_cast<size_t>(increment)] != 0) {
    row = GridIndex(row + 1);
    WriteLabel(grid, row, "--  Increment " + number + " Breakage", increment);
    grid.Set(3, row, core::FormatSizeGrouped(8, breakageSize));
    RowSum sum(l, grid, row);
    for (int phase = 1; phase <= l.context.phaseCount; ++phase) sum.Add(phase, l.m.breakage(increment, phase));
    sum.Close();
  }
  row = GridIndex(row + 1);
  WriteLabel(grid, row, "--  Increment " + number + " Subtotal", increment);
  const double size = core::SumIncrementSizes(e->topcomponent, increment) + breakageSize;
  grid.Set(3, row, core::FormatSizeGrouped(10, size));
  RowSum sum(l, grid, row);
  // The subtotal is asked for per phase from the increment function, not added up from the leaf
  // and breakage rows above.
  for (int phase : l.phases) sum.Add(phase, l.m.increment(increment, phase));
  sum.Close();
  return row;
}

GridExtent FillBreakageGrid(const GridContext& context, const Measure& m, ReportGrid& grid) {
  Layout l{context, m, EnabledPhases(context)};
  // The total column follows the last phase: three enabled phases take columns 4 to 6 and the
  // total takes 7. It must be set before any RowSum is closed.
  l.total = 4 + static_cast<int>(l.phases.size());
  grid.Set(1, 1, "Leaf Component Name");
  grid.Set(2, 1, "Increment");
  grid.Set(3, 1, "Developed Size");
  for (int phase : l.phases) grid.Set(l.Of(phase), 1, PhaseCode(context, phase) + " " + m.word);
  grid.Set(l.total, 1, m.isCost ? "Total Cost (K" + Currency(context) + ")" : "Total Effort (" + UnitAbbrev(context) + ")");
  core::TotalBreakageSize(context.estimate);  // settles the increment count
  const int increments = context.estimate->increments;
  int row = 1;
  for (int increment = 1; increment <= increments; ++increment) {
    // The initial parts get a row of their own only when there are several increments, ahead of
    // the leaves of increment 1.
    if (increment == 1 && increments > 1) row = WriteInitialRow(l, grid, row);
    row = WriteLeafRows(l, grid, row, increment);
    row = WriteIncrementEnd(l, grid, row, increment);
  }
  row = GridIndex(row + 1);
  grid.Set(1, row, "--  Grand Total");
  grid.Set(3, row, core::FormatSizeGrouped(10, core::DevelopedSize(context.estimate->topcomponent)));
  RowSum sum(l, grid, row);
  // The phase function takes no estimate, while the size above comes from context.estimate; both
  // must refer to the same estimate for the row to agree.
  for (int phase : l.phases) sum.Add(phase, m.phase(phase));
  sum.Close();
  return {GridIndex(row), GridIndex(l.total)};
}

}  // namespace

GridExtent FillEffortBreakageGrid(const GridContext& context, ReportGrid& grid) {
  return FillBreakageGrid(context, kEffort, grid);
}

GridExtent FillCostBreakageGrid(const GridContext& context, ReportGrid& grid) {
  return FillBreakageGrid(context, kCost, grid);
}

}  // namespace exports
