// The Archive grid's component table: one column set for every row (the
// union of the drivers the components define), an empty cell where a
// component leaves a driver undefined, and every column kept however wide.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/DisplayNames.h"
#include "core/Enumerations.h"
#include "core/TextHelpers.h"
#include "export/grids/ArchiveTable.h"
#include "export/csv/CsvExport.h"
#include "export/GridFixture.h"
#include "export/workbook/WorkbookFile.h"
#include "export/WorkbookSupport.h"
#include "support/WideText.h"

namespace export_test {
namespace {

class ArchiveTableTest : public GridFixture {
 protected:
  // Leaves a driver without a multiplier for one component: typed as 0, set
  // on the component itself.
  static void Undefine(core::ComponentRecord* c, int slot) {
    const size_t at = static_cast<size_t>(slot);
    c->drivers.Edit().devinherit[at] = 0;
    c->drivers.Edit().devrated[at] = 0;
    c->drivers.Edit().devvalue[at] = 0;
  }

  static int ColumnOf(const exports::ReportGrid& grid, int row, const std::string& header) {
    for (int column = 1; column <= grid.LastColumn(); ++column) {
      if (grid.Cell(column, row) == header) return column;
    }
    return 0;
  }
};

TEST_F(ArchiveTableTest, EveryRowSharesTheUnionColumnSet) {
  Run({"rename Product", "subcomp Left", "ndsi 1000", "goto Product", "subcomp Right", "ndsi 2000", "acap 1.5",
       "estimate"});
  exports::GridContext context = exports::MakeGridContext(core::curest);
  ASSERT_EQ(context.components.size(), 3u);
  core::ComponentRecord* top = context.components[0];
  core::ComponentRecord* left = context.components[1];
  core::ComponentRecord* right = context.components[2];
  exports::ScopedGridState state(context);
  Undefine(top, core::cdACAP);   // Left inherits the gap; Right sets its own value
  Undefine(left, core::cdAEXP);  // a gap in the middle of a later row

  exports::ReportGrid grid;
  const auto columns = exports::ArchiveDriverColumns(context, true);
  const exports::GridExtent extent = exports::WriteArchiveTable(columns, context.components, 2, grid);

  const int acap = ColumnOf(grid, 2, "ACAP");
  const int aexp = ColumnOf(grid, 2, "APEX");
  const int cplx = ColumnOf(grid, 2, "CPLX");
  ASSERT_EQ(acap, 1);
  ASSERT_EQ(aexp, 2);
  ASSERT_EQ(cplx, 3);
  EXPECT_EQ(ColumnOf(grid, 2, "SCED"), 0);
  struct Expected {
    int row;
    core::ComponentRecord* component;
    std::string acap, aexp;
  };
  const std::string nominal = core::RatingLevelName(core::rlNominal, true);
  for (const Expected& e : {Expected{3, top, "", "* " + nominal}, Expected{4, left, "", ""},
                            Expected{5, right, "1.500", "* " + nominal}}) {
    SCOPED_TRACE(e.component->name.str());
    EXPECT_EQ(grid.Cell(acap, e.row), e.acap);
    EXPECT_EQ(grid.Cell(aexp, e.row), e.aexp);
    EXPECT_NE(grid.Cell(cplx, e.row), "");  // the driver after the gap stays under its own heading
    EXPECT_EQ(grid.Cell(cplx, e.row).find("Undefined"), std::string::npos);
  }
  EXPECT_EQ(extent.rows, 5);
  EXPECT_EQ(extent.columns, static_cast<int>(columns.size()) + 1);
}

// The labour distribution's headings begin with the class name and " -- ",
// the two cut to 21 characters, whatever bytes the name's characters take.
TEST_F(ArchiveTableTest, LabourHeadingsCutTheNameByCharacters) {
  for (int bytes = 1; bytes <= 4; ++bytes) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes a character");
    const std::string name = test_support::WideText(bytes, 17);
    Run({"wsname 0 \"" + name + "\""});
    exports::GridContext context = exports::MakeGridContext(core::curest);
    exports::ScopedGridState state(context);
    std::vector<std::string> headers;
    for (const exports::ArchiveColumn& column : exports::ArchiveComponentColumns(context)) {
      headers.push_back(column.header);
    }
    const std::string start = name + " -- ";
    EXPECT_GT(std::count_if(headers.begin(), headers.end(), [&start](const std::string& h) { return h.rfind(start, 0) == 0; }),
              0);
  }
}

// A table wider than the 255 columns of old spreadsheet formats keeps every
// column, in CSV and in a workbook as a spreadsheet program reads it.
TEST_F(ArchiveTableTest, KeepsEveryColumnPastTheSheetLimit) {
  exports::GridContext context = exports::MakeGridContext(core::curest);
  std::vector<exports::ArchiveColumn> columns;
  for (int k = 1; k <= 300; ++k) {
    columns.push_back(
        {"", std::string("C").append(std::to_string(k)), [k](core::ComponentRecord*) { return std::to_string(k); }});
  }
  exports::ReportGrid grid;
  const exports::GridExtent extent = exports::WriteArchiveTable(columns, context.components, 1, grid);
  EXPECT_EQ(extent.columns, 301);
  EXPECT_EQ(grid.Cell(300, 1), "C300");
  EXPECT_EQ(grid.Cell(300, 2), "300");
  const std::vector<std::string> lines = exports::CsvLines(grid, extent);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find(",299,300"), std::string::npos);

  REQUIRE_OPENPYXL();
  TempFolder folder;
  exports::Workbook workbook;
  workbook.Put(exports::SheetFromGrid("Archive", grid, extent));
  const std::string path = folder.File("wide.xlsx");
  std::string problem;
  ASSERT_EQ(exports::WriteWorkbook(path, workbook, problem), exports::FileWrite::Written) << problem;
  const std::vector<std::string> facts = ReadBack(path);
  EXPECT_EQ(After(facts, "dims Archive "), "2 301");
  // Column 300 is KN.
  EXPECT_TRUE(Holds(facts, "cell Archive!KN1 s C300"));
  EXPECT_TRUE(Holds(facts, "cell Archive!KN2 n 300"));
}

// The equations block shows the top component's EAF only while the results
// are current; an estimate that needs recalculation shows "1.0000".
TEST_F(ArchiveTableTest, EquationEafFollowsTheResultsOnlyWhileCurrent) {
  Run({"ndsi 10000", "rely vh", "estimate"});
  for (bool stale : {false, true}) {
    SCOPED_TRACE(stale ? "stale" : "current");
    core::curest->needscalc = stale ? 1 : 0;  // as an edit leaves it until the next calculation
    exports::ReportGrid grid;
    Tabulate(8, grid);
    int effortRow = 0;
    for (int row = 1; row <= grid.LastRow() && effortRow == 0; ++row) {
      if (grid.Cell(1, row).rfind("Effort Equation (PM", 0) == 0) effortRow = row;
    }
    ASSERT_GT(effortRow, 0);
    ASSERT_EQ(grid.Cell(1, effortRow + 2), "Maintenance Equation");
    if (stale) {
      EXPECT_EQ(grid.Cell(4, effortRow), "1.0000");
      EXPECT_EQ(grid.Cell(4, effortRow + 2), "1.0000");
    } else {
      EXPECT_NE(grid.Cell(4, effortRow), "1.0000");
      EXPECT_EQ(grid.Cell(4, effortRow), core::TrimLeading(grid.Cell(2, effortRow + 5)));  // the Results block's EAF
    }
  }
}

}  // namespace
}  // namespace export_test
