// The Schedule and Activity grids: month rows over the whole schedule, and
// each phase's effort over the model's activities by size class.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "export/GridFixture.h"

namespace export_test {
namespace {

using exports::GridExtent;
using exports::ReportGrid;

// Each test calls Run to build an estimate, has Tabulate fill a grid (143 is the month grid, 1 the
// activity grid), and compares cell text with values worked out from the core functions. Cells are
// addressed by column, then row, both from 1, with headings in row 1. The estimate under test is
// reached through core::curest, so a test that needs a special schedule or model changes that
// record after Run and before Tabulate.
class TimeGridTest : public GridFixture {};

TEST_F(TimeGridTest, ScheduleHasOneRowPerMonthStartedAndSpreadsAllTheEffort) {
  Run({"ndsi 10000", "estimate"});
  core::EstimateRecord* e = core::curest;
  ReportGrid grid;
  GridExtent extent = Tabulate(143, grid);
  const std::vector<int> phases = exports::EnabledPhases(exports::MakeGridContext(e));
  const int phaseCount = static_cast<int>(phases.size());
  EXPECT_EQ(extent.columns, 5 + phaseCount);
  EXPECT_EQ(grid.Cell(1, 1), "Month");
  EXPECT_EQ(grid.Cell(2, 1), "RQ Effort");
  EXPECT_EQ(grid.Cell(extent.columns, 1), "Cumulative Cost (K$)");
  // A month that is only partly used still gets a row, hence the rounding up; the extra row is the
  // heading.
  const int months = static_cast<int>(std::ceil(e->completion));
  ASSERT_EQ(extent.rows, 1 + months);
  EXPECT_EQ(grid.Cell(1, 2), "    1");
  float whole = 0;
  for (int phase : phases) whole += core::PhaseEffort(phase);
  // The last month's row carries the sum over the enabled phases, so effort dropped while
  // splitting by month would show here.
  EXPECT_EQ(grid.Cell(phaseCount + 3, extent.rows), core::FormatEffortGrouped(12, 1, whole));
}

TEST_F(TimeGridTest, AScheduleOfSevenPointTwoMonthsHasEightMonthRows) {
  Run({"ndsi 10000", "estimate"});
  core::curest->completion = 7.2f;
  ReportGrid grid;
  GridExtent extent = Tabulate(143, grid);
  EXPECT_EQ(extent.rows, 9);
  EXPECT_EQ(grid.Cell(1, 9), "    8");
  // Rounding 7.2 up gives 8 months and, with the heading, 9 rows, so row 9 covers months 7 to 8.
  // Phase 1 is in column 3 because RQ takes column 2.
  const float last = core::PhaseEffortInWindow(1, 7, 8);
  EXPECT_EQ(grid.Cell(3, 9), core::FormatEffortGrouped(7, 1, last));
}

TEST_F(TimeGridTest, ANonPositiveCompletionGivesTheHeadingAlone) {
  Run({"ndsi 10000", "estimate"});
  // For -3 the sum of heading and months would be -2 rows, so the negative case checks that the
  // count stops at the heading.
  for (float completion : {0.0f, -3.0f}) {
    core::curest->completion = completion;
    ReportGrid grid;
    EXPECT_EQ(Tabulate(143, grid).rows, 1) << completion;
    EXPECT_EQ(grid.Cell(1, 2), "");
  }
}

TEST_F(TimeGridTest, ActivityRowsSpreadEachPhaseAndEndInTotals) {
  Run({"ndsi 10000", "estimate"});
  ReportGrid grid;
  GridExtent extent = Tabulate(1, grid);
  const models::ModelRecord* m = core::curest->model;
  // With no activities, row 2 would be the totals and the name check below would fail.
  ASSERT_GT(m->ActivityCount, 0);
  EXPECT_EQ(extent.rows, m->ActivityCount + 2);
  EXPECT_EQ(grid.Cell(1, 1), "Activity");
  EXPECT_EQ(grid.Cell(1, 2), core::ActivityName(1));
  EXPECT_EQ(grid.Cell(1, extent.rows), "Totals");
  // Column 1 names the activity and the enabled phases follow, so with four phases the range
  // column is the sixth.
  const int range = 2 + static_cast<int>(exports::EnabledPhases(exports::MakeGridContext(core::curest)).size());
  EXPECT_EQ(grid.Cell(range, 1), exports::RangeLabel(exports::MakeGridContext(core::curest)) + " Effort");
  const bool mn = core::EstPhaseEnabled(core::curest, 7);
  // Phase 7, when enabled, adds one column after the range.
  EXPECT_EQ(extent.columns, range + (mn ? 1 : 0));
}

// A size on a class threshold takes that class's percent unchanged; beyond
// the last threshold the last class's, below the first the first class's.
TEST_F(TimeGridTest, ActivityPercentFollowsTheSizeClassOfTheEstimate) {
  Run({"ndsi 10000", "estimate"});
  models::ModelRecord* m = core::curest->model;
  const double size = core::SumDevelopedSizes(core::curest->topcomponent);
  struct Case {
    std::array<float, 5> bounds;
    int sizeClass;
  };
  const float s = static_cast<float>(size);
  // For a size of 16 the first bounds are 2, 4, 16, 32, 64, and the match at index 2 picks class
  // 2. The second set ends near 10.7, below the size, giving class 4; the third starts at 32,
  // giving class 0.
  const Case cases[] = {
      {{s / 8, s / 4, s, s * 2, s * 4}, 2},
      {{s / 16, s / 8, s / 4, s / 2, s / 1.5f}, 4},
      {{s * 2, s * 3, s * 4, s * 5, s * 6}, 0},
  };
  for (const Case& c : cases) {
    for (int k = 0; k < 5; ++k) m->SizeClassBounds[k] = c.bounds[static_cast<size_t>(k)];
    ReportGrid grid;
    Tabulate(1, grid);
    const float percent = m->ActivityDistribution[core::curest->mode % 3][1][1][static_cast<size_t>(c.sizeClass)];
    EXPECT_EQ(grid.Cell(3, 2), core::FormatEffortGrouped(10, 1, core::PhaseEffort(1) * percent / 100))
        << c.sizeClass;
  }
}

TEST_F(TimeGridTest, AModelWithoutActivitiesGivesTheHeadingAndZeroTotals) {
  Run({"ndsi 10000", "estimate"});
  core::curest->model->ActivityCount = 0;
  ReportGrid grid;
  GridExtent extent = Tabulate(1, grid);
  EXPECT_EQ(extent.rows, 2);
  EXPECT_EQ(grid.Cell(1, 2), "Totals");
  EXPECT_EQ(grid.Cell(2, 2), "       0.0");
}

TEST_F(TimeGridTest, CosysmoActivityHasNoRqOrMaintenanceColumns) {
  Run({"dbselect \"COSYSMO 2.0\"", "estimate"});
  ReportGrid grid;
  GridExtent extent = Tabulate(1, grid);
  const exports::GridContext context = exports::MakeGridContext(core::curest);
  EXPECT_EQ(grid.Cell(2, 1), exports::PhaseCode(context, 1) + " Effort");
  // rfind from position 0 tests for a prefix; the range label in the last column means that no
  // maintenance column follows it.
  EXPECT_EQ(grid.Cell(extent.columns, 1).rfind(exports::PhaseCode(context, 1) + " to ", 0), 0u);
}

}  // namespace
}  // namespace export_test
