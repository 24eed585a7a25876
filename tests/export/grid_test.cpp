/*
 * Checks how estimates are turned into text tables: first the grid that holds the cells, then the
 * reports that fill it. The report tests drive the program with typed commands through Run, which
 * leave their result in core::curest, then fill a fresh grid by report code or from a GridContext
 * and compare cell text. Commands run in order, so an estimate must be created, selected and sized
 * before it is tabulated. Cells are addressed column first, then row, counting from 1, with row 1
 * holding the headings.
 */
#include <gtest/gtest.h>

#include "core/Estimate.h"
#include "core/UiState.h"
#include "export/grids/GridReport.h"
#include "export/GridFixture.h"

namespace export_test {
namespace {

using exports::GridExtent;
using exports::ReportGrid;

// One write at column 3, row 2 sets both bounds. Reading is lenient: index 0, a gap and a cell far
// past the bounds all give an empty string, so callers need no bounds check before Cell.
TEST(ReportGridTest, GrowsOnDemandAndReadsUnwrittenCellsAsEmpty) {
  ReportGrid grid;
  grid.Set(3, 2, "x");
  EXPECT_EQ(grid.Cell(3, 2), "x");
  EXPECT_EQ(grid.Cell(1, 1), "");
  EXPECT_EQ(grid.Cell(0, 0), "");
  EXPECT_EQ(grid.Cell(40, 40), "");
  EXPECT_EQ(grid.LastRow(), 2);
  EXPECT_EQ(grid.LastColumn(), 3);
  grid.ClearRow(2);
  EXPECT_EQ(grid.Cell(3, 2), "");
}

// Writing is strict where reading is not: both indexes must lie in 1 to 32767, the largest signed
// 16-bit value, and 0 is refused.
TEST(ReportGridTest, NumbersOutsideTheSixteenBitRangeAreRangeErrors) {
  ReportGrid grid;
  EXPECT_NO_THROW(grid.Set(32767, 1, "last"));
  EXPECT_THROW(grid.Set(32768, 1, "x"), exports::GridRangeError);
  EXPECT_THROW(grid.Set(1, 32768, "x"), exports::GridRangeError);
  EXPECT_THROW(grid.Set(0, 1, "x"), exports::GridRangeError);
  EXPECT_THROW(exports::GridIndex(-1), exports::GridRangeError);
}

TEST(ExcelColumnLettersTest, Table) {
  const std::pair<int, const char*> cases[] = {{1, "A"},    {26, "Z"},    {27, "AA"},      {52, "AZ"},
                                               {53, "BA"},  {255, "IU"},  {256, "IV"},     {702, "ZZ"},
                                               {703, "AAA"}, {16384, "XFD"}, {0, "BAD"}, {-3, "BAD"},
                                               {16385, "BAD"}};
  for (const auto& [column, letters] : cases) EXPECT_EQ(exports::ExcelColumnLetters(column), letters) << column;
}

class GridReportTest : public GridFixture {};

TEST_F(GridReportTest, CodesWithoutAGridGetTheErrorGrid) {
  for (int code : {32, 82, 152, 7}) {
    ReportGrid grid;
    GridExtent extent = Tabulate(code, grid);
    EXPECT_EQ(extent.rows, 1);
    EXPECT_EQ(extent.columns, 1);
    EXPECT_EQ(grid.Cell(1, 1), "Error") << code;
  }
}

TEST_F(GridReportTest, HeadingHasFourteenColumnsForCocomo81AndTwelveForCocomoII) {
  Run({"dbselect COCOMO_85"});
  ReportGrid grid;
  GridExtent extent = exports::FillHeadingGrid(exports::MakeGridContext(core::curest), grid);
  EXPECT_EQ(extent.rows, 2);
  EXPECT_EQ(extent.columns, 14);
  EXPECT_EQ(grid.Cell(1, 1), "Estimate Name");
  EXPECT_EQ(grid.Cell(1, 2), "Estimate1");
  EXPECT_EQ(grid.Cell(10, 1), "Halvermont Version");
  EXPECT_EQ(grid.Cell(11, 2), "March 5, 2024");
  EXPECT_EQ(grid.Cell(14, 1), "Calculation Mode");

  Run({"dbselect \"COCOMO_II.2000_Waterfall\""});
  ReportGrid modern;
  extent = exports::FillHeadingGrid(exports::MakeGridContext(core::curest), modern);
  EXPECT_EQ(extent.columns, 12);
  EXPECT_EQ(modern.Cell(13, 1), "");
}

TEST_F(GridReportTest, NamesGridListsEveryEstimate) {
  // Creating an estimate makes it current, so Estimate1 is selected again; the flag cleared
  // through core::curest below is then its own.
  Run({"estcreate Other", "estselect Estimate1"});
  ReportGrid grid;
  GridExtent extent = Tabulate(110, grid);
  EXPECT_EQ(extent.rows, 3);
  EXPECT_EQ(extent.columns, 11);
  EXPECT_EQ(grid.Cell(1, 2), "Estimate1");
  EXPECT_EQ(grid.Cell(1, 3), "Other");
  EXPECT_EQ(grid.Cell(10, 2), "Built in");
  core::curest->modified = 0;
  core::FindEstimate("Other")->modified = 1;
  ReportGrid again;
  Tabulate(110, again);
  // Column 5 shows the opposite of the modified flag: 0 reads Yes and 1 reads No.
  EXPECT_EQ(again.Cell(5, 2), "Yes");
  EXPECT_EQ(again.Cell(5, 3), "No");
}

// ---- Structure ----------------------------------------------------------------

class StructureGridTest : public GridFixture {};

TEST_F(StructureGridTest, OneIncrementTreeHasHeadingAndOneRowPerComponent) {
  Run({"rename Product", "subcomponent Core", "ndsi 10000", "component Parser", "ndsi 2500", "estimate"});
  ReportGrid grid;
  GridExtent extent = Tabulate(155, grid);
  EXPECT_EQ(extent.rows, 4);
  EXPECT_EQ(extent.columns, 6);
  const char* heading[] = {"Level", "Component Name", "Developed Size", "Effort in Person-Months", "Cost (K$)",
                           "Increment"};
  for (int column = 1; column <= 6; ++column) EXPECT_EQ(grid.Cell(column, 1), heading[column - 1]);
  EXPECT_EQ(grid.Cell(1, 2), "1");
  EXPECT_EQ(grid.Cell(2, 2), "Product");
  // The parent's size is the sum of its children, 10,000 + 2,500. The padding fits a number set
  // eight wide before its comma goes in: 12,500 takes nine characters, while a plain 500 takes
  // eight.
  EXPECT_EQ(grid.Cell(3, 2), "   12,500");
  EXPECT_EQ(grid.Cell(1, 3), "2");
  EXPECT_EQ(grid.Cell(2, 3), "Core");
  EXPECT_EQ(grid.Cell(3, 3), "   10,000");
  EXPECT_EQ(grid.Cell(6, 3), " 1");
  EXPECT_EQ(grid.Cell(2, 4), "Parser");
  // Only the shape of the effort is checked, its width and decimal point, not its amount.
  EXPECT_EQ(grid.Cell(4, 2).size(), 11u);
  EXPECT_NE(grid.Cell(4, 2).find('.'), std::string::npos);
  EXPECT_EQ(grid.Cell(1, 5), "");
  EXPECT_EQ(grid.Cell(0, 1), "");
  EXPECT_EQ(grid.Cell(1, 0), "");

  // A second run must match cell for cell, which would fail if tabulating changed the estimate.
  ReportGrid second;
  Tabulate(155, second);
  for (int row = 1; row <= extent.rows; ++row) {
    for (int column = 1; column <= extent.columns; ++column) EXPECT_EQ(second.Cell(column, row), grid.Cell(column, row));
  }
}

TEST_F(StructureGridTest, ParentSpanningIncrementsAndBreakageGiveTheSummaryRows) {
  Run({"rename Product", "subcomponent A", "ndsi 10000", "component B", "ndsi 10000", "increment 3",
       "wsbreakage 3 10", "estimate"});
  ReportGrid grid;
  GridExtent extent = Tabulate(155, grid);
  // A stays in increment 1 and B moves to 3, so the parent shows the range and each child its own
  // number.
  EXPECT_EQ(grid.Cell(6, 2), " 1 to  3");
  EXPECT_EQ(grid.Cell(6, 4), " 3");
  int last = extent.rows;
  EXPECT_EQ(grid.Cell(2, last), "Total Breakage (all increments)");
  EXPECT_EQ(grid.Cell(3, last), "    1,000");
  // Heading, parent and two children make four rows, so at least one summary row must follow.
  EXPECT_GE(last, 5);
}

TEST_F(StructureGridTest, SeveralIncrementsWithoutBreakageOrInitialPartsGiveNoSummaryRows) {
  Run({"rename Product", "subcomponent A", "ndsi 10000", "component B", "ndsi 10000", "increment 2"});
  // Clearing the results by hand while keeping two increments leaves nothing to summarise, so only
  // the heading and three components remain.
  core::curest->effort = {};
  core::curest->breakage = {};
  core::curest->increments = 2;
  ReportGrid grid;
  EXPECT_EQ(Tabulate(155, grid).rows, 4);
}

TEST_F(StructureGridTest, CosysmoShowsTheEafAndNeverSummaryRows) {
  Run({"dbselect \"COSYSMO 2.0\"", "estimate"});
  // Set after estimating, so that several increments alone would call for summary rows if this
  // model allowed them.
  core::curest->increments = 3;
  ReportGrid grid;
  GridExtent extent = Tabulate(155, grid);
  EXPECT_EQ(grid.Cell(6, 1), "EAF");
  EXPECT_EQ(extent.rows, 2);
  EXPECT_EQ(grid.Cell(6, 2).size(), 7u);
}

TEST_F(StructureGridTest, PersonHoursFromTheContextShowWholeHoursAndLeaveTheSettingAlone) {
  Run({"ndsi 10000", "estimate"});
  exports::GridContext context = exports::MakeGridContext(core::curest);
  // The unit is changed in the context only; the global setting checked at the end must stay
  // false.
  context.display.effortInPersonHours = true;
  ReportGrid grid;
  exports::GridReport(155, context, grid);
  EXPECT_EQ(grid.Cell(4, 1), "Effort in Person-Hours");
  EXPECT_EQ(grid.Cell(4, 2).find('.'), std::string::npos) << grid.Cell(4, 2);
  EXPECT_FALSE(core::EffortInPersonHoursChecked);
}

TEST_F(StructureGridTest, TabulatingAnotherEstimateLeavesTheCurrentOneCurrent) {
  // The size goes to Other while it is current, then Estimate1 is selected, so 500 can only come
  // from the estimate passed in the context.
  Run({"estcreate Other", "ndsi 500", "estselect Estimate1"});
  core::EstimateRecord* other = core::FindEstimate("Other");
  ReportGrid grid;
  exports::GridReport(155, exports::MakeGridContext(other), grid);
  EXPECT_EQ(grid.Cell(3, 2), "     500");
  EXPECT_EQ(core::curest, core::FindEstimate("Estimate1"));
}

}  // namespace
}  // namespace export_test
