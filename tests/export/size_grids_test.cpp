// The size grids: sizing methods, the REVL cell, the breakage row and the
// size-driver items of the Size Detail grid.
#include <gtest/gtest.h>

#include "core/Component.h"
#include "core/Estimate.h"
#include "export/GridFixture.h"

namespace export_test {
namespace {

using exports::GridExtent;
using exports::ReportGrid;

class SizeGridTest : public GridFixture {};

TEST_F(SizeGridTest, ParentsAreSubcAndHaveNoRevlWhateverTheirSettings) {
  Run({"rename Product", "brak 20", "subcomp Core", "dsi 10000", "brak 15", "goto Product", "subcomp Plain",
       "dsi 500", "brak 0", "goto Product", "estimate"});
  core::curest->topcomponent->adapted = 1;
  core::curest->topcomponent->fpsizing = 1;
  ReportGrid grid;
  GridExtent extent = Tabulate(151, grid);
  EXPECT_EQ(extent.columns, 15);
  EXPECT_EQ(extent.rows, 4);  // no breakage: no "Increment Breakage SLOC" row
  EXPECT_EQ(grid.Cell(5, 2), "Subc");
  EXPECT_EQ(grid.Cell(6, 2), "");
  EXPECT_EQ(grid.Cell(2, 3), "Core");
  EXPECT_EQ(grid.Cell(5, 3), "SLOC");
  EXPECT_EQ(grid.Cell(6, 3), " 15");
  EXPECT_EQ(grid.Cell(6, 4), "");
  ReportGrid summary;
  EXPECT_EQ(Tabulate(150, summary).columns, 7);
  EXPECT_EQ(summary.Cell(7, 3), " 15");
  EXPECT_EQ(summary.Cell(7, 2), "");
}

TEST_F(SizeGridTest, MaintenanceColumnsFollowTheEstimatesStyle) {
  Run({"ndsi 10000", "estimate"});
  struct Case {
    uint8_t amcf;
    int columns;
    const char* last;
  };
  for (const Case& c : {Case{1, 8, "Maintenance UNMF"}, Case{0, 6, "PACT"}}) {
    core::curest->useamcf = c.amcf;
    ReportGrid grid;
    GridExtent extent = Tabulate(100, grid);
    EXPECT_EQ(extent.columns, c.columns);
    EXPECT_EQ(grid.Cell(c.columns, 1), c.last);
    EXPECT_EQ(grid.Cell(c.columns + 1, 1), "");
    EXPECT_EQ(grid.Cell(c.columns, 2).size(), c.amcf != 0 ? 4u : 3u);
  }
}

// A model whose reuse categories are switched off has one category, whatever
// count of categories it kept from before: its items are headed without a
// category name.
TEST_F(SizeGridTest, SizeDetailWithReuseSwitchedOffHasOneCategory) {
  Run({"dbselect \"COSYSMO 2.0\"", "estimate"});
  models::ModelRecord* m = core::curest->model;
  const int perCategory = m->ProxyCount * m->ComplexityCount;
  ASSERT_GT(perCategory, 0);
  ASSERT_GT(m->ReuseClassCount, 1);
  ReportGrid withReuse;
  EXPECT_EQ(Tabulate(149, withReuse).columns, 4 + m->ReuseClassCount * perCategory);

  m->ReuseWeightsEnabled = 0;
  ReportGrid grid;
  GridExtent extent = Tabulate(149, grid);
  EXPECT_EQ(extent.columns, 4 + perCategory);
  EXPECT_EQ(withReuse.Cell(5, 1), "New Easy Requirements");
  EXPECT_EQ(grid.Cell(5, 1), "Easy Requirements");
  EXPECT_EQ(grid.Cell(extent.columns + 1, 1), "");

  m->ProxyCount = 0;
  ReportGrid none;
  EXPECT_EQ(Tabulate(149, none).columns, 4);
}

}  // namespace
}  // namespace export_test
