// The Risk and Equations grids: percentile rows of the sorted trials, and the
// equations' factors as the estimate's state allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "export/GridFixture.h"

namespace export_test {
namespace {

using exports::GridExtent;
using exports::ReportGrid;

class EstimateGridTest : public GridFixture {
 protected:
  // Trials 1..n of falling sizes and efforts, and costs and completions each
  // in an order of its own (trial i holds the (7i mod n)-th cost and the
  // (3i mod n)-th completion), so that only a sort of each array by itself
  // puts every column in order. Sorted, entry j holds size 1000 j, effort j,
  // cost 2 j thousand and completion j / 2: no column repeats another.
  // Entry 0 holds a value no row may show.
  void GiveTrials(int n) {
    core::EstimateRecord* e = core::curest;
    e->trialcount = n;
    e->mc_trials_size[0] = 777777;
    e->mc_trials_effort[0] = 7777;
    for (int i = 1; i <= n; ++i) {
      const auto at = static_cast<size_t>(i);
      e->mc_trials_size[at] = 1000.0 * (n + 1 - i);
      e->mc_trials_effort[at] = static_cast<float>(n + 1 - i);
      e->mc_trials_cost[at] = 2000.0f * static_cast<float>(7 * i % n + 1);
      e->mc_trials_completion[at] = 0.5f * static_cast<float>(3 * i % n + 1);
    }
  }
};

TEST_F(EstimateGridTest, RiskRowsReadEveryTwentiethOfTheSortedTrials) {
  Run({"ndsi 10000", "estimate"});
  GiveTrials(500);
  ReportGrid grid;
  GridExtent extent = Tabulate(136, grid);
  EXPECT_EQ(extent.rows, 21);
  EXPECT_EQ(extent.columns, 5);
  EXPECT_EQ(grid.Cell(3, 1), "Effort (Person-Months)");
  EXPECT_EQ(grid.Cell(1, 2), "  5%");
  EXPECT_EQ(grid.Cell(1, 21), "100%");
  for (int k = 1; k <= 20; ++k) {
    SCOPED_TRACE(k);
    const int j = 25 * k;
    EXPECT_EQ(grid.Cell(1, k + 1), core::FormatInt(5 * k, 3) + "%");
    EXPECT_EQ(grid.Cell(2, k + 1), core::FormatSizeGrouped(10, 1000.0 * j));
    EXPECT_EQ(grid.Cell(3, k + 1), core::FormatEffortGrouped(10, 1, static_cast<float>(j)));
    EXPECT_EQ(grid.Cell(4, k + 1), core::FormatRealGrouped(11, 1, 2.0f * j));
    EXPECT_EQ(grid.Cell(5, k + 1), core::FormatRealGrouped(11, 1, 0.5f * j));
  }
  // The arrays stay sorted: a second export gives the same table.
  ReportGrid again;
  Tabulate(136, again);
  for (int row = 1; row <= 21; ++row) {
    for (int column = 1; column <= 5; ++column) EXPECT_EQ(again.Cell(column, row), grid.Cell(column, row));
  }
}

// Fewer than 20 trials: a row never reads entry 0, which is no trial.
TEST_F(EstimateGridTest, RiskOfFewTrialsNeverShowsEntryZero) {
  Run({"ndsi 10000", "estimate"});
  GiveTrials(10);
  ReportGrid grid;
  Tabulate(136, grid);
  EXPECT_EQ(grid.Cell(3, 2), core::FormatEffortGrouped(10, 1, 1));
  EXPECT_EQ(grid.Cell(3, 21), core::FormatEffortGrouped(10, 1, 10));
}

TEST_F(EstimateGridTest, RiskWithoutTrialsHasTheFiftyPercentRowAlone) {
  Run({"ndsi 10000", "estimate"});
  GiveTrials(1);
  ReportGrid grid;
  GridExtent extent = Tabulate(136, grid);
  EXPECT_EQ(extent.rows, 2);
  EXPECT_EQ(grid.Cell(1, 2), "50%");
  EXPECT_EQ(grid.Cell(1, 3), "");
}

TEST_F(EstimateGridTest, EquationsRowsByModelKind) {
  struct Case {
    const char* model;
    int rows;
    const char* secondRow;
    const char* lastRow;
  };
  const Case cases[] = {
      {"COCOMO_II.2000_Waterfall", 4, "Effort Equation (PM = Multiplier * EAF * (Size / Divisor) ** Exponent)",
       "Maintenance Equation"},
      {"COSYSMO 2.0", 5, "Effort Equation (PH = Multiplier * EAF * (Size / Divisor) ** Exponent)",
       "Schedule Equation (Duration = Multiplier * SCED Acc * PM ** Exponent)"},
  };
  for (const Case& c : cases) {
    Run({std::string("dbselect \"") + c.model + "\"", "ndsi 10000", "estimate"});
    ReportGrid grid;
    GridExtent extent = Tabulate(64, grid);
    EXPECT_EQ(extent.rows, c.rows) << c.model;
    EXPECT_EQ(extent.columns, 6);
    EXPECT_EQ(grid.Cell(1, 2), c.secondRow);
    EXPECT_EQ(grid.Cell(1, c.rows), c.lastRow);
  }
}

TEST_F(EstimateGridTest, EquationsOfAnEstimateNeedingRecalculationShowAnEafOfOne) {
  Run({"dbselect \"COCOMO_II.2000_Waterfall\"", "ndsi 10000", "rely h", "estimate"});
  ReportGrid calculated;
  Tabulate(64, calculated);
  EXPECT_NE(calculated.Cell(4, 2), "1.0000");
  EXPECT_EQ(calculated.Cell(4, 2).size(), 7u);
  core::curest->needscalc = 1;
  ReportGrid stale;
  Tabulate(64, stale);
  EXPECT_EQ(stale.Cell(4, 2), "1.0000");
  EXPECT_EQ(stale.Cell(4, 4), "1.0000");
}


TEST_F(EstimateGridTest, CostDriverColumnsPairEachShownDriversSettingAndMultiplier) {
  Run({"dbselect \"COCOMO_II.2000_Waterfall\"", "rename Product", "subcomp Core", "dsi 10000", "rely vh",
       "goto Product", "subcomp Plain", "dsi 500", "goto Product", "estimate"});
  ReportGrid grid;
  GridExtent extent = Tabulate(30, grid);
  EXPECT_EQ(extent.rows, 4);
  EXPECT_EQ(extent.columns % 2, 0);
  int rely = 0;
  for (int column = 3; column <= extent.columns; ++column) {
    if (grid.Cell(column, 1) == "RELY") rely = column;
  }
  ASSERT_GT(rely, 0);
  EXPECT_EQ(grid.Cell(rely + 1, 1), "RELY (EM)");
  EXPECT_EQ(grid.Cell(rely, 3), "VH");
  EXPECT_EQ(grid.Cell(rely, 4), "N");
  EXPECT_GT(std::stod(grid.Cell(rely + 1, 3)), 1.0);
  EXPECT_EQ(grid.Cell(rely + 1, 4), "1.0000");
  // The EAF of the rated component is its multiplier; the other's is 1.
  EXPECT_EQ(grid.Cell(2, 3), "  " + grid.Cell(rely + 1, 3));
  EXPECT_EQ(grid.Cell(2, 4), "  1.0000");
}


// ---- Comparison -------------------------------------------------------------------

// The row of the label column that holds the text; 0 when none does.
int RowOf(const ReportGrid& grid, const std::string& label) {
  for (int row = 1; row <= grid.LastRow(); ++row) {
    if (grid.Cell(1, row) == label) return row;
  }
  return 0;
}

TEST_F(EstimateGridTest, ComparisonOfDifferentProcessModelsNamesEachColumnsOwnPhases) {
  Run({"dbselect \"COCOMO_II.2000_Waterfall\"", "ndsi 10000", "estimate", "estcreate Other",
       "dbselect \"COCOMO_II.2000_MBASE\"", "ndsi 20000", "estimate", "estselect Estimate1"});
  ASSERT_NE(core::FieldText(core::curest->model->ProcessModel),
            core::FieldText(core::FindEstimate("Other")->model->ProcessModel));
  ReportGrid grid;
  GridExtent extent = Tabulate(37, grid);
  EXPECT_EQ(extent.columns, 3);
  EXPECT_EQ(grid.Cell(2, 1), "Estimate1");
  EXPECT_EQ(grid.Cell(3, 1), "Other");
  const int summary = RowOf(grid, "Estimate Summary");
  ASSERT_GT(summary, 0);
  EXPECT_EQ(grid.Cell(2, summary), "RQ to IT");
  EXPECT_NE(grid.Cell(3, summary), "");
  const int phase = RowOf(grid, "Phase");
  ASSERT_GT(phase, 0);
  EXPECT_NE(grid.Cell(2, phase) + grid.Cell(3, phase), "");
  EXPECT_EQ(extent.rows, grid.LastRow());
  EXPECT_EQ(grid.Cell(1, extent.rows), "Average Staffing");
}

// Each estimate's own recalculation flag decides: a stale estimate is left
// out, the others stay, whichever of them is current.
TEST_F(EstimateGridTest, ComparisonLeavesOutEstimatesWhoseResultsAreStale) {
  Run({"ndsi 10000", "estimate", "estcreate Other", "ndsi 20000", "estimate", "estcreate Third", "ndsi 500",
       "estimate", "estselect Estimate1"});
  core::FindEstimate("Other")->needscalc = 1;
  ReportGrid grid;
  GridExtent extent = Tabulate(37, grid);
  EXPECT_EQ(extent.columns, 3);
  EXPECT_EQ(grid.Cell(2, 1), "Estimate1");
  EXPECT_EQ(grid.Cell(3, 1), "Third");
  const int summary = RowOf(grid, "Estimate Summary (RQ to IT)");
  EXPECT_GT(summary, 0);
  EXPECT_EQ(grid.Cell(2, summary), "");

  core::curest->needscalc = 1;
  ReportGrid staleCurrent;
  extent = Tabulate(37, staleCurrent);
  EXPECT_EQ(extent.columns, 2);
  EXPECT_EQ(staleCurrent.Cell(2, 1), "Third");

  core::FindEstimate("Third")->needscalc = 1;
  ReportGrid none;
  extent = Tabulate(37, none);
  EXPECT_EQ(extent.rows, 1);
  EXPECT_EQ(none.Cell(1, 1), "No Valid Estimates");
}

// Each column's size in its own model's units: a COSYSMO size keeps its
// decimal under a current COCOMO estimate, and a COCOMO size is whole lines
// under a current COSYSMO one.
TEST_F(EstimateGridTest, ComparisonSizeFollowsEachColumnsOwnModel) {
  Run({"estcreate Systems", "dbselect \"COSYSMO 2.0\"", "wsszdist y 0 0 0 0 1 7", "wsszdist y 1 1 0 0 1 3",
       "estimate", "estselect Estimate1", "dbselect \"COCOMO_II.2000_Waterfall\"", "ndsi 10000", "estimate"});
  core::EstimateRecord* systems = core::FindEstimate("Systems");
  ASSERT_NE(systems, nullptr);
  // A COSYSMO estimate's developed and delivered sizes are one.
  const double size = core::EstComponentDeliveredSize(systems, systems->topcomponent);
  ASSERT_EQ(size, core::EstComponentDevelopedSize(systems, systems->topcomponent));
  ASSERT_GT(std::abs(size - std::nearbyint(size)), 0.05) << "the fixture needs a fractional size";
  for (const char* current : {"Estimate1", "Systems"}) {
    SCOPED_TRACE(current);
    Run({std::string("estselect ") + current});
    ReportGrid grid;
    Tabulate(37, grid);
    const int row = std::max(RowOf(grid, "Delivered Size"), RowOf(grid, "Developed Size"));
    ASSERT_GT(row, 0);
    const int cocomo = grid.Cell(2, 1) == "Estimate1" ? 2 : 3;
    EXPECT_EQ(core::TrimLeading(grid.Cell(5 - cocomo, row)), core::TrimLeading(core::FormatRealGrouped(9, 1, size)));
    EXPECT_EQ(core::TrimLeading(grid.Cell(cocomo, row)), "10,000");
  }
}

TEST_F(EstimateGridTest, ComparisonOfSeveralIncrementsShowsDashesForTimes) {
  Run({"rename Product", "subcomp A", "dsi 10000", "goto Product", "subcomp B", "dsi 8000", "increment 2",
       "goto Product", "estimate"});
  ReportGrid grid;
  Tabulate(37, grid);
  const int staffing = RowOf(grid, "Average Staffing");
  ASSERT_GT(staffing, 0);
  EXPECT_EQ(grid.Cell(2, staffing), "--");
  EXPECT_EQ(grid.Cell(2, staffing - 1), "--");
  EXPECT_EQ(grid.Cell(2, RowOf(grid, "Increments")), " 2");
}

}  // namespace
}  // namespace export_test
