// The Detail, Effort and Cost grids: their layouts, the rows of the top
// component and the summary rows that several increments bring.
#include <gtest/gtest.h>

#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "export/GridFixture.h"

namespace export_test {
namespace {

using exports::GridExtent;
using exports::ReportGrid;

// The column whose heading is the text; 0 when none is.
int ColumnOf(const ReportGrid& grid, const std::string& heading) {
  // Columns count from 1 and row 1 holds the headings. The match is exact, so the unit is part of
  // the text: "PD Effort (PM)" and "PD Effort (PH)" are different columns. With equal headings the
  // leftmost one wins.
  for (int column = 1; column <= grid.LastColumn(); ++column) {
    if (grid.Cell(column, 1) == heading) return column;
  }
  // 0 can't be mistaken for a real column, so callers test for it with ASSERT_GT before they rely
  // on the cells below.
  return 0;
}

// Reads the current estimate, so call it only after Run has selected the model and made the
// estimate; the expected column numbers are built on its result.
int EnabledCount() {
  int count = 0;
  // Phase 7 is left out on purpose: it has no place in the per-phase blocks, and the Effort and
  // Cost test asks for it separately.
  for (int phase = 0; phase <= 6; ++phase) count += core::EstPhaseEnabled(core::curest, phase) ? 1 : 0;
  return count;
}

class PhaseGridTest : public GridFixture {
 protected:
  // Three components over three increments, with breakage in increments 2 and 3.
  void MakeIncrements() {
    // Each "increment" command applies to the component named just before it, so A stays in
    // increment 1, B goes to 2 and C to 3. "wsbreakage" takes an increment and its percent. With
    // Product on top this gives four component rows, 2 to 5, below the headings.
    Run({"rename Product", "subcomponent A", "ndsi 10000", "component B", "ndsi 8000", "increment 2",
         "component C", "ndsi 6000", "increment 3", "wsbreakage 2 10", "wsbreakage 3 20", "estimate"});
  }
};

// ---- Detail ---------------------------------------------------------------------

TEST_F(PhaseGridTest, DetailOfOneIncrementGivesTheTopRowItsDurationsAndStaffing) {
  Run({"rename Product", "subcomponent Core", "ndsi 10000", "component Parser", "ndsi 2500", "estimate"});
  ReportGrid grid;
  GridExtent extent = Tabulate(135, grid);
  const int e = EnabledCount();
  // Five fixed columns, three blocks of e + 2 (effort, cost, duration), e staffing columns and
  // three for maintenance: 5 + 3(e + 2) + e + 3. With e = 6 that is 38.
  EXPECT_EQ(extent.columns, 14 + 4 * e);
  // The heading row counts too: headings, Product, Core and Parser.
  EXPECT_EQ(extent.rows, 4);
  const char* fixed[] = {"Component Name", "Component ID", "Developed Size", "Increment", "Level"};
  for (int column = 1; column <= 5; ++column) EXPECT_EQ(grid.Cell(column, 1), fixed[column - 1]);
  EXPECT_EQ(grid.Cell(6, 1), "RQ Effort (PM)");
  EXPECT_EQ(grid.Cell(extent.columns, 1), "Maintenance Staffing");
  EXPECT_NE(grid.Cell(extent.columns - 2, 1).find(" Effort (per year)"), std::string::npos);

  const int pdDuration = ColumnOf(grid, "PD Duration");
  const int pdStaffing = ColumnOf(grid, "PD Staffing");
  ASSERT_GT(pdDuration, 0);
  ASSERT_GT(pdStaffing, 0);
  // The cost block lies w columns right of the effort block, duration 2w.
  EXPECT_EQ(pdDuration - ColumnOf(grid, "PD Effort (PM)"), 2 * (e + 2));
  // With e = 6 a block is 8 columns wide, so PD effort in column 7 puts PD cost in 15 and PD
  // duration in 23.
  EXPECT_EQ(ColumnOf(grid, "PD Cost (K$)") - ColumnOf(grid, "PD Effort (PM)"), e + 2);
  const float months = core::PhaseDuration(1);
  EXPECT_EQ(grid.Cell(pdDuration, 2), core::FormatRealGrouped(7, 1, months));
  // Staffing is the phase's effort divided by its months, worked out here from the unrounded
  // values and not from the printed cells.
  EXPECT_EQ(grid.Cell(pdStaffing, 2), core::FormatRealGrouped(11, 1, core::PhaseEffort(1) / months));
  const int totalDuration = ColumnOf(grid, "Duration (PD+DD+CT+IT)") + 1;
  EXPECT_EQ(grid.Cell(totalDuration, 1), "Total Duration (RQ+PD+DD+CT+IT)");
  EXPECT_EQ(grid.Cell(totalDuration, 2), core::FormatRealGrouped(7, 1, core::curest->completion));
  // The parent shows the sum of its children, 10,000 + 2,500.
  EXPECT_EQ(grid.Cell(3, 2), "     12,500");
  EXPECT_EQ(grid.Cell(5, 3), "    2");
  // Only the top row has durations, staffing and the maintenance staffing.
  EXPECT_EQ(grid.Cell(pdDuration, 3), "");
  EXPECT_EQ(grid.Cell(pdStaffing, 4), "");
  EXPECT_EQ(grid.Cell(extent.columns, 3), "");
  EXPECT_NE(grid.Cell(extent.columns, 2), "");
}

TEST_F(PhaseGridTest, DetailOfSeveralIncrementsAddsTheInitialAndBreakageRows) {
  MakeIncrements();
  ReportGrid grid;
  GridExtent extent = Tabulate(135, grid);
  // Headings, four components, then the initial row (6) and the breakage row (7).
  ASSERT_EQ(extent.rows, 7);
  // Even the top row leaves its durations and staffing blank once there is more than one
  // increment.
  EXPECT_EQ(grid.Cell(ColumnOf(grid, "PD Duration"), 2), "");
  EXPECT_EQ(grid.Cell(ColumnOf(grid, "PD Staffing"), 2), "");
  // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
  // label is left open.
  EXPECT_EQ(grid.Cell(1, 6).rfind("--  Initial ", 0), 0u) << grid.Cell(1, 6);
  EXPECT_EQ(grid.Cell(4, 6), "1");
  EXPECT_EQ(grid.Cell(1, 7), "--  Total Breakage (all increments)");
  EXPECT_EQ(grid.Cell(3, 7), core::FormatSizeGrouped(10, core::TotalBreakageSize(core::curest)));
  // The breakage of each development phase sits in that phase's column; the
  // subtotal and total are their sum.
  const exports::GridContext context = exports::MakeGridContext(core::curest);
  float sum = 0;
  for (int phase = 1; phase <= context.phaseCount; ++phase) {
    float effort = 0;
    for (int increment = 1; increment <= 3; ++increment) effort += core::IncrementBreakageEffort(increment, phase);
    const std::string code = exports::PhaseCode(context, phase);
    EXPECT_EQ(grid.Cell(ColumnOf(grid, code + " Effort (PM)"), 7), core::FormatEffortGrouped(10, 1, effort));
    sum += effort;
  }
  // Guards the comparisons above: if every breakage were zero, they would pass without proving
  // anything.
  EXPECT_GT(sum, 0);
  // The effort block starts in column 6 and its e phases end in 5 + e. Subtotal and total follow,
  // and they agree here because the breakage adds nothing outside the development phases.
  const int subtotal = 6 + EnabledCount();
  EXPECT_EQ(grid.Cell(subtotal, 7), core::FormatEffortGrouped(10, 1, sum));
  EXPECT_EQ(grid.Cell(subtotal + 1, 7), core::FormatEffortGrouped(10, 1, sum));
}

TEST_F(PhaseGridTest, DetailOfCosysmoHasNoIncrementOrMaintenanceColumns) {
  Run({"dbselect \"COSYSMO 2.0\"", "estimate"});
  ReportGrid grid;
  GridExtent extent = Tabulate(135, grid);
  const int e = EnabledCount();
  // Without the Increment column there are four fixed columns, and each block has one total
  // instead of two: 4 + 3(e + 1) + e. With e = 6 that is 31.
  EXPECT_EQ(extent.columns, 7 + 4 * e);
  EXPECT_EQ(grid.Cell(4, 1), "Level");
  EXPECT_EQ(ColumnOf(grid, "Increment"), 0);
  // The blocks start in column 5, so the third one ends in 4 + 3(e + 1), column 25 when e = 6.
  const int total = 5 + 3 * (e + 1) - 1;  // the duration block's one total column
  EXPECT_EQ(grid.Cell(total, 1).rfind("Total Duration (", 0), 0u) << grid.Cell(total, 1);
  EXPECT_EQ(grid.Cell(total, 2), core::FormatRealGrouped(7, 1, core::curest->completion));
  // "Staffing" has 8 letters, so its first occurrence must also be the end of the heading.
  EXPECT_EQ(grid.Cell(extent.columns, 1).find("Staffing"), grid.Cell(extent.columns, 1).size() - 8);
}

TEST_F(PhaseGridTest, DetailStaffingOfAPhaseWithoutDurationIsZero) {
  Run({"ndsi 10000", "estimate"});
  // Must come after Run, since estimating fills these durations. Clearing the whole row of phase 1
  // makes the divisor of PD staffing zero; the cell must then read 0.0, not infinity.
  for (int column = 0; column <= core::kIncrementMax; ++column) core::curest->duration[1][column] = 0;
  ReportGrid grid;
  Tabulate(135, grid);
  EXPECT_EQ(grid.Cell(ColumnOf(grid, "PD Staffing"), 2), "        0.0");
}

TEST_F(PhaseGridTest, DetailInPersonHoursKeepsStaffingInPersons) {
  Run({"ndsi 10000", "estimate"});
  ReportGrid months;
  Tabulate(135, months);
  exports::GridContext context = exports::MakeGridContext(core::curest);
  // Tabulate takes no display settings, so the test sets up the context itself and calls
  // GridReport directly.
  context.display.effortInPersonHours = true;
  ReportGrid hours;
  exports::GridReport(135, context, hours);
  const int effort = ColumnOf(hours, "PD Effort (PH)");
  ASSERT_GT(effort, 0);
  // Person-hours are printed as whole numbers.
  EXPECT_EQ(hours.Cell(effort, 2).find('.'), std::string::npos) << hours.Cell(effort, 2);
  const int staffing = ColumnOf(hours, "PD Staffing");
  // Staffing derived from the hours would be larger by the hours in a person-month.
  EXPECT_EQ(hours.Cell(staffing, 2), months.Cell(staffing, 2));
}

// ---- Effort and Cost ------------------------------------------------------------

struct MeasureCase {
  // The grid number given to Tabulate; the word is what follows the phase code in that grid's
  // headings.
  int code;
  const char* word;
};

const MeasureCase kMeasures[] = {{132, "Effort"}, {131, "Cost"}};

TEST_F(PhaseGridTest, EffortAndCostOfOneIncrementEndInTotalsAndGrandTotal) {
  Run({"rename Product", "subcomponent Core", "ndsi 10000", "component Parser", "ndsi 2500", "estimate"});
  for (const MeasureCase& m : kMeasures) {
    ReportGrid grid;
    GridExtent extent = Tabulate(m.code, grid);
    // Names take column 1 and the phases start in 2, so the total stands in 2 + e; phase 7, when
    // enabled, adds one more column after it.
    const int t = 2 + EnabledCount();
    const bool mn = core::EstPhaseEnabled(core::curest, 7);
    EXPECT_EQ(extent.columns, t + (mn ? 1 : 0)) << m.word;
    EXPECT_EQ(grid.Cell(3, 1), std::string("PD ") + m.word);
    EXPECT_EQ(grid.Cell(t, 1), exports::RangeLabel(exports::MakeGridContext(core::curest)));
    EXPECT_EQ(grid.Cell(1, 5), "") << m.word;
    EXPECT_EQ(grid.Cell(1, 6), "Component Totals");
    EXPECT_EQ(grid.Cell(1, 7), "Grand Total");
    EXPECT_EQ(extent.rows, 7);
    // Row 2 is the top component, which already contains its children. Adding up the component
    // rows instead would count Core and Parser twice.
    for (int column = 2; column <= t; ++column) EXPECT_EQ(grid.Cell(column, 6), grid.Cell(column, 2)) << column;
  }
  ReportGrid effort;
  Tabulate(132, effort);
  // PreOrderList counts from 1 and the grid has a heading row, so row 3 is entry 2, Core.
  EXPECT_EQ(effort.Cell(3, 3), core::FormatEffort(8, 1, core::ComponentPhaseEffortSum(core::PreOrderList[2], 1, 1)));
  ReportGrid cost;
  Tabulate(131, cost);
  EXPECT_EQ(cost.Cell(3, 7), core::FormatReal(8, 1, core::PhaseCost(1) / 1000.0));
}

TEST_F(PhaseGridTest, BreakageRowAddsEveryIncrementsBreakageOfThePhase) {
  MakeIncrements();
  core::EstimateRecord* e = core::curest;
  // Column 0 holds the initial parts. Clearing it in every phase removes their row, which would
  // otherwise push "Breakage" down by one.
  for (auto& row : e->effort) row[0] = 0;
  for (auto& row : e->cost) row[0] = 0;
  // Drops the breakage the estimate computed, so that only the two values set next can reach the
  // row.
  e->breakageeffort = {};
  e->breakageeffort[1][2] = 2;
  e->breakageeffort[1][3] = 3;
  e->breakagecost = {};
  // The Cost grid prints thousands: 2000 + 3000 gives 5.0, the same text as 2 + 3 in the Effort
  // grid, so one expectation serves both.
  e->breakagecost[1][2] = 2000;
  e->breakagecost[1][3] = 3000;
  for (const MeasureCase& m : kMeasures) {
    ReportGrid grid;
    GridExtent extent = Tabulate(m.code, grid);
    const int t = 2 + EnabledCount();
    // No initial parts: "Breakage" follows "Component Totals" directly.
    EXPECT_EQ(grid.Cell(1, 7), "Component Totals") << m.word;
    EXPECT_EQ(grid.Cell(1, 8), "Breakage");
    EXPECT_EQ(grid.Cell(3, 8), "     5.0") << m.word;
    EXPECT_EQ(grid.Cell(2, 8), "") << m.word;  // no breakage in RQ
    EXPECT_EQ(grid.Cell(t, 8), "     5.0") << m.word;
    EXPECT_EQ(grid.Cell(1, 9), "Grand Total");
    EXPECT_EQ(extent.rows, 9);
  }
}

TEST_F(PhaseGridTest, InitialPartsGiveTheirOwnRow) {
  MakeIncrements();
  core::EstimateRecord* e = core::curest;
  e->effort[0][0] = 1.5f;
  e->effort[1][0] = 2.0f;
  ReportGrid grid;
  Tabulate(132, grid);
  EXPECT_EQ(grid.Cell(1, 8), "Increment #1 Initial");
  const int pd = ColumnOf(grid, "PD Effort");
  EXPECT_EQ(grid.Cell(pd, 8), "     2.0");
  const float tx = core::EstPhaseEnabled(e, 6) ? e->effort[6][0] : 0;
  // The row's total takes phases 0, 1 and 6, each only if enabled. With phase 0 on and nothing in
  // phase 6 it is 2.0 + 1.5 = 3.5.
  EXPECT_EQ(grid.Cell(2 + EnabledCount(), 8), core::FormatEffort(8, 1, 2.0f + tx + (core::EstPhaseEnabled(e, 0) ? 1.5f : 0)));
  EXPECT_EQ(grid.Cell(1, 9), "Breakage");
}

// Catches an export that alters the estimate it reads, which would show as different cells the
// second time.
TEST_F(PhaseGridTest, ExportingTwiceGivesTheSameCells) {
  MakeIncrements();
  for (int code : {131, 132, 135}) {
    ReportGrid first;
    ReportGrid second;
    GridExtent extent = Tabulate(code, first);
    Tabulate(code, second);
    // Starts at 0 to take in the unused row and column before the first real cell.
    for (int row = 0; row <= extent.rows; ++row) {
      for (int column = 0; column <= extent.columns; ++column) {
        EXPECT_EQ(second.Cell(column, row), first.Cell(column, row)) << code;
      }
    }
    EXPECT_EQ(first.Cell(0, 1), "");
    EXPECT_EQ(first.Cell(1, 0), "");
  }
}


// ---- Increments and breakage ------------------------------------------------------

// Increment 2 has neither leaves nor a breakage percent: no breakage row,
// but its subtotal row.
TEST_F(PhaseGridTest, BreakageGridsListLeavesUnderTheirOwnIncrements) {
  Run({"rename Product", "subcomponent A", "ndsi 10000", "component B", "ndsi 8000", "increment 3",
       "component C", "ndsi 6000", "increment 3", "wsbreakage 2 0", "wsbreakage 3 20", "estimate"});
  for (const MeasureCase& m : {MeasureCase{61, "Effort"}, MeasureCase{41, "Cost"}}) {
    ReportGrid grid;
    GridExtent extent = Tabulate(m.code, grid);
    std::vector<std::string> labels;
    // Row 1 is the headings, so label i comes from row i + 2; the subtotal of increment 2, label
    // 3, is row 5.
    for (int row = 2; row <= extent.rows; ++row) labels.push_back(grid.Cell(1, row));
    const std::vector<std::string> expected = {
        "--  Initial RQ & PD",       "A", "--  Increment  1 Subtotal", "--  Increment  2 Subtotal", "B", "C",
        "--  Increment  3 Breakage", "--  Increment  3 Subtotal", "--  Grand Total"};
    // Comparing the whole list at once checks the order as well as which rows are present or left
    // out.
    EXPECT_EQ(labels, expected) << m.word;
    EXPECT_EQ(grid.Cell(2, 5), " 2");
    EXPECT_EQ(grid.Cell(3, 5), "         0");
    EXPECT_EQ(grid.Cell(1, 1), "Leaf Component Name");
  }
}

TEST_F(PhaseGridTest, IncrementSummaryOfOneIncrementShowsDashes) {
  Run({"ndsi 10000", "estimate"});
  ReportGrid grid;
  GridExtent extent = Tabulate(93, grid);
  EXPECT_EQ(extent.rows, 2);
  EXPECT_EQ(extent.columns, 10);
  EXPECT_EQ(grid.Cell(3, 2), "--");
  EXPECT_EQ(grid.Cell(7, 2), "--");
  ReportGrid detail;
  extent = Tabulate(92, detail);
  EXPECT_EQ(extent.columns, 12 + 6 * EnabledCount());
  EXPECT_EQ(detail.Cell(extent.columns, 1), "Stop Month for Increment");
  // Both grids end in the stop month, so the last cell of the detail must match column 10 of the
  // summary.
  EXPECT_EQ(detail.Cell(extent.columns, 2), grid.Cell(10, 2));
}

}  // namespace
}  // namespace export_test
