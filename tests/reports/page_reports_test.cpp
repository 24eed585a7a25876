// The page reports on the fixture estimates: page counts, the page a too
// high page number draws, the texts that depend on the estimate's shape, and
// the guards against empty trees and degenerate models.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/CommandQueue.h"
#include "core/Component.h"
#include "core/Sizes.h"
#include "core/Estimate.h"
#include "core/NumberText.h"
#include "core/Results.h"
#include "core/TextHelpers.h"
#include "models/Catalogue.h"
#include "reports/PageReports.h"
#include "reports/ReportFixture.h"

namespace reports_test {
namespace {

class PageReportTest : public ReportTest {
 protected:
  // Gives the current estimate n more leaves under its top component.
  void AddLeaves(int n) {
    for (int i = 0; i < n; ++i) {
      const std::string name = "Extra" + std::to_string(i);
      core::SetIncrement(test_support::AppendChild(core::curest, core::curest->topcomponent, name), 1);
    }
    // One announcement covers the whole batch. Nothing is calculated here, so a test that needs
    // results for the new leaves calls Calculate itself.
    core::ComponentTreeChanged();
  }
};

// Page 20 lies beyond every count in the table, so each case must draw its last page and print
// that page's number, not 20. For 12 pages the header reads "Page:" followed by 12 right-aligned
// in four places.
TEST_F(PageReportTest, PageCountsAndTheLastPageForATooHighNumber) {
  struct Case {
    const char* fixture;
    int code, pageCount;
    const char* lastPageText;  // shown when page 20 is asked for
  } cases[] = {
      {"cocomo81_one", 135, 12, "Part11"},   // Detail: one page per component
      {"cocomo81_one", 149, 12, "Reuse for Part11"},
      {"cocomo81_two", 92, 2, "2 of  2"},    // Increment Detail: one page per increment
      {"cocomo81_two", 61, 2, "Grand Total"},
      {"cocomo81_two", 41, 2, "Grand Total"},
      {"cocomo2", 155, 1, "Client"},
      {"cocomo2", 1, 1, "Totals"},
      {"cocomo2", 93, 1, "Starting Point for each Increment:"},
      {"cosysmo", 135, 3, "Ground"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.code));
    // Each case loads its fixture into a restarted program, so estimates of the case before cannot
    // add pages. The report date and time are stamped again after the restart.
    Restart();
    reports::StampReportDateTime();
    Load(c.fixture);
    DrawnPage page = Draw(c.code, 20);
    EXPECT_EQ(page.result.pageCount, c.pageCount);
    EXPECT_TRUE(page.Has(c.lastPageText));
    EXPECT_TRUE(page.Has("Page: " + core::FormatInt(c.pageCount, 4)));
    EXPECT_GT(page.result.height, 0);
  }
}

// With one increment the top page carries the staffing figures; with two it carries a note
// instead, because its effort and cost then include initial work and breakage. The note is drawn
// line by line, so each line is looked up on its own.
TEST_F(PageReportTest, DetailTopPageByIncrementCount) {
  Load("cocomo81_one");
  DrawnPage one = Draw(135, 1);
  EXPECT_TRUE(one.Has("Staffing"));
  EXPECT_TRUE(one.Has("(Months)"));
  EXPECT_FALSE(one.Has("This page includes the"));

  Restart();
  reports::StampReportDateTime();
  Load("cocomo81_two");
  DrawnPage two = Draw(135, 1);
  EXPECT_FALSE(two.Has("Staffing"));
  for (const char* line : {"This page includes the", "Effort and Cost from", "every component PLUS",
                           "the Effort and Cost from", "Increment #1 RQ and PD", "PLUS the Effort and Cost",
                           "due to breakage.", "Included:", "Incr #1:", "Breakage SLOC:",
                           "The EBR report has details."}) {
    EXPECT_TRUE(two.Has(line)) << line;
  }
  // The frame is drawn deeper than its rows need, so that the note's
  // fourteen lines fit inside it; the note's wording leaves it as it is.
  EXPECT_EQ(two.result.height, 437);
  // A component page never carries the note.
  EXPECT_FALSE(Draw(135, 2).Has("This page includes the"));
}

TEST_F(PageReportTest, DetailCostsInThousandsWithOneDecimal) {
  Load("cocomo81_one");
  DrawnPage page = Draw(135, 1);
  EXPECT_TRUE(page.Has("Cost (K$)"));
  for (int phase = 1; phase <= 4; ++phase) {
    float cost = core::PhaseCost(phase);
    // Keeps the check meaningful: costs of zero would agree with a page that shows no real
    // figures.
    ASSERT_GT(cost, 100000);
    std::string shown = core::FormatRealGrouped(11, 1, cost / 1000);
    ASSERT_TRUE(page.Has(core::TrimLeading(shown))) << shown;
    // The commas must go before std::stod, which stops at the first one and would read "1,234.5"
    // as 1.
    std::string digits;
    for (char ch : shown) {
      if (ch != ',' && ch != ' ') digits += ch;
    }
    // One decimal of K$ is a step of 100, so rounding moves a cost by at most 50: 123,456 is shown
    // as 123.5, which is 44 off.
    EXPECT_NEAR(std::stod(digits) * 1000, cost, 50.0) << shown;
    // From 1,000,000 on the shown number has four digits before the point and needs a comma.
    if (cost >= 1e6) {
      EXPECT_NE(shown.find(','), std::string::npos) << shown;  // grouped
    }
  }
}

TEST_F(PageReportTest, CosysmoDetailLabelsTheSubtotalTotal) {
  Load("cosysmo");
  DrawnPage page = Draw(135, 1);
  bool total = false, development = false;
  for (const std::string& t : page.Texts()) {
    // rfind with position 0 tests for a prefix; the part after the bracket is left open.
    total = total || t.rfind("Total (", 0) == 0;
    development = development || t.rfind("Development (", 0) == 0;
  }
  EXPECT_TRUE(total);
  EXPECT_FALSE(development);
  EXPECT_TRUE(page.Has("Parent:"));
  EXPECT_FALSE(page.Has("Development Mode:"));
}

// 6 components and 69 new leaves make 75 rows, 40 on the first page and 35 on the second. Extra0
// is row 7, so page 2 runs from Extra34 to Extra68, all directly under the top component and hence
// at level 2. Page 9 is asked for and page 2 is drawn. The breakage total follows the last row
// only.
TEST_F(PageReportTest, StructureOfSeventyFiveComponentsTakesTwoPages) {
  Load("cocomo81_two");  // 6 components
  AddLeaves(69);
  Calculate();
  DrawnPage first = Draw(155, 1);
  DrawnPage second = Draw(155, 9);
  EXPECT_EQ(first.result.pageCount, 2);
  EXPECT_TRUE(first.Has("Top"));
  EXPECT_FALSE(first.Has("Total Breakage (all increments)"));
  EXPECT_TRUE(second.Has("Extra68"));
  EXPECT_FALSE(second.Has("Top"));
  EXPECT_TRUE(second.Has("Total Breakage (all increments)"));
  // Rows 41..75: 35 level texts on page 2.
  EXPECT_EQ(second.Count("2"), 35 + 0);
}

TEST_F(PageReportTest, StructureShowsIncrementRangesOfSubtrees) {
  Load("cocomo81_two");
  DrawnPage page = Draw(155, 1);
  EXPECT_TRUE(page.Has("1 to  2"));  // the top component spans both increments
}

TEST_F(PageReportTest, ScheduleMonthRows) {
  Load("cocomo2");
  // The completion is written by hand, with no Calculate before the drawing. A part of a month
  // takes a full row, so 20.2 gives 21 rows.
  core::curest->completion = 20.2f;
  DrawnPage page = Draw(143, 1);
  EXPECT_EQ(page.result.pageCount, 1);
  EXPECT_TRUE(page.Has("21"));
  EXPECT_FALSE(page.Has("22"));
  // 48.5 needs 49 rows, one more than a page holds, so month 49 stands alone on page 2.
  core::curest->completion = 48.5f;  // 40-line pages hold 48 months
  DrawnPage second = Draw(143, 2);
  EXPECT_EQ(second.result.pageCount, 2);
  EXPECT_TRUE(second.Has("49"));
  EXPECT_FALSE(second.Has("48"));
  // Without any months there is still one page.
  core::curest->completion = 0;
  EXPECT_EQ(Draw(143, 1).result.pageCount, 1);
}

TEST_F(PageReportTest, NamesOfTenEstimatesTakeThreePages) {
  Load("cocomo2");
  // The loaded estimate is the first, so nine more make ten. At four estimates a page they fill
  // pages of 4, 4 and 2.
  for (int i = 2; i <= 10; ++i) ASSERT_EQ(test_support::RunLine("estcreate E" + std::to_string(i)), "OK");
  DrawnPage last = Draw(110, 3);
  EXPECT_EQ(last.result.pageCount, 3);
  EXPECT_EQ(last.Count("Estimate Name:"), 1 + 2);  // the header's and two estimates
  EXPECT_TRUE(last.Has("E9"));
  EXPECT_TRUE(last.Has("E10"));
  EXPECT_TRUE(last.Has("Built in"));
  EXPECT_EQ(Draw(110, 1).Count("Estimate Name:"), 1 + 4);
}

// The first increment shows its initial part and no breakage; breakage starts with the second. The
// grand total waits for the last page. Code 41 is checked for its cost heading on the same
// fixture.
TEST_F(PageReportTest, BreakageReportsPageByIncrement) {
  Load("cocomo81_two");
  DrawnPage first = Draw(61, 1);
  DrawnPage second = Draw(61, 2);
  EXPECT_TRUE(first.Has("Increment 1 of 2"));
  EXPECT_TRUE(first.Has("Initial RQ & PD"));
  EXPECT_FALSE(first.Has("Breakage"));
  EXPECT_FALSE(first.Has("Grand Total"));
  EXPECT_TRUE(second.Has("Increment 2 of 2"));
  EXPECT_TRUE(second.Has("Breakage"));
  EXPECT_TRUE(second.Has("Incr 2 Total"));
  EXPECT_TRUE(second.Has("Grand Total"));
  EXPECT_TRUE(Draw(41, 2).Has("Cost (K$)"));
}

// Page 1 is the parent Mission and page 2 its leaf Sensor. Only the leaf may show the three values
// its size came from, since a parent has no such entry of its own; the result after the equals
// sign is not checked.
TEST_F(PageReportTest, SizeDetailCellsOfLeavesAndParents) {
  Load("cosysmo");
  DrawnPage top = Draw(149, 1);
  EXPECT_TRUE(top.Has("Sizing Summary for Mission") || top.Has("Reuse for Mission"));
  DrawnPage sensor = Draw(149, 2);
  bool tri = false;
  for (const std::string& t : sensor.Texts()) tri = tri || t.rfind("Tri(5,8,12)=", 0) == 0;
  EXPECT_TRUE(tri);
  for (const std::string& t : top.Texts()) EXPECT_EQ(t.find("Tri("), std::string::npos) << t;
}

TEST_F(PageReportTest, IncrementDetailStopMonthIsStartPlusDuration) {
  Load("cocomo81_one");
  ASSERT_EQ(test_support::RunLine("wsdelay 1 102 1.5"), "OK");  // before DD
  Calculate();
  const core::EstimateRecord* e = core::curest;
  // Confirms that the command reached phase index 2 of increment 1, the DD row read below; the
  // bound of 1.4 leaves room for float rounding.
  ASSERT_GT(e->delay[2][1], 1.4f);
  DrawnPage page = Draw(92, 1);
  const platform::PageItem* dd = page.Find("DD");
  ASSERT_NE(dd, nullptr);
  // Collects the cells on the DD line in drawing order, so the indexes below depend on the columns
  // being drawn from left to right.
  std::vector<std::string> row;
  for (const platform::PageItem& item : page.page.items) {
    if (item.kind == platform::PageItem::Text && item.y1 == dd->y1) row.push_back(core::TrimLeading(item.text));
  }
  // This has to stop the test on a mismatch, because the checks below index up to row[8].
  ASSERT_EQ(row.size(), 9u);  // code, "--", name, effort, cost, delay, start, months, stop
  EXPECT_EQ(row[5], "1.5");
  // The stop month is start plus duration; the delay is not added as a further term, although the
  // row shows it.
  EXPECT_EQ(row[8], core::TrimLeading(core::FormatRealGrouped(6, 1, e->phasestart[2][1] + e->duration[2][1])));
}

TEST_F(PageReportTest, ComparisonOfOneEstimateFillsOneColumn) {
  Load("cocomo2");
  DrawnPage page = Draw(37, 1);
  EXPECT_TRUE(page.Has("Modern"));
  EXPECT_TRUE(page.Has("Estimate Summary  (RQ to IT)"));
  EXPECT_TRUE(page.Has("COCOMO II"));
  EXPECT_TRUE(page.Has("Average Staffing"));
}

// A COSYSMO estimate compared under a current COCOMO one keeps its size's
// decimal: each column's size is written by its own model.
TEST_F(PageReportTest, ComparisonSizeFollowsEachColumnsOwnModel) {
  Load("cocomo2");
  core::EstimateRecord* cocomo = core::curest;
  // estcreate makes the new estimate current, so the commands up to Calculate act on it and leave
  // the COCOMO one alone.
  commands::RealDoCommand("estcreate Systems");
  commands::RealDoCommand("dbselect \"COSYSMO 2.0\"");
  commands::RealDoCommand("wsszdist y 0 0 0 0 1 7");
  commands::RealDoCommand("wsszdist y 1 1 0 0 1 3");
  Calculate();
  core::EstimateRecord* systems = core::curest;
  const double size = core::EstComponentDeliveredSize(systems, systems->topcomponent);
  // With a whole size the checks below could not tell the two models' formats apart. A size of
  // 12.3, for example, must appear as 12.3 and not as the rounded 12.
  ASSERT_GT(std::abs(size - std::nearbyint(size)), 0.05) << "the fixture needs a fractional size";
  // The COCOMO estimate has to be current while drawing; otherwise a report that formats every
  // column by the current model would pass too.
  core::curest = cocomo;
  DrawnPage page = Draw(37, 1);
  EXPECT_TRUE(page.Has(core::TrimLeading(core::FormatRealGrouped(9, 1, size))));
  EXPECT_FALSE(page.Has(core::FormatInt(static_cast<int32_t>(std::nearbyint(size)), 1)));
}

// The estimate has no component tree, so these reports must not rely on a top component. Each
// still returns one page with a height above zero. The estimate is passed to ReportToCanvas
// directly, and this test owns it and deletes it at the end.
TEST_F(PageReportTest, AnEstimateWithoutComponentsDrawsNoRows) {
  core::EstimateRecord* empty = core::NewEstimate(2);
  ASSERT_NE(empty, nullptr);
  empty->name = "Empty";
  for (int code : {135, 155, 149, 61}) {
    platform::RecordingCanvas canvas(metrics_);
    reports::PageRequest request;
    reports::PageResult result = reports::ReportToCanvas(empty, code, canvas, request);
    EXPECT_EQ(result.pageCount, 1) << code;
    EXPECT_GT(result.height, 0) << code;
  }
  delete empty;
}

// Three equal bounds make classes of zero width, and the size lies exactly on them, so
// interpolating between two of them would be 0 / 0.
TEST_F(PageReportTest, ActivityWithEqualSizeClassThresholdsShowsNoNaN) {
  Load("cocomo81_one");
  models::ModelRecord* model = core::curest->model;
  auto saved = model->SizeClassBounds;
  double size = core::curest->topcomponent->developedsize;
  model->SizeClassBounds = {0, static_cast<float>(size), static_cast<float>(size), static_cast<float>(size),
                            static_cast<float>(size) * 2};
  DrawnPage page = Draw(1, 1);
  // The model record outlives the drawing, so its bounds are put back before the first check.
  model->SizeClassBounds = saved;
  for (const std::string& t : page.Texts()) {
    EXPECT_EQ(t.find("nan"), std::string::npos) << t;
    EXPECT_EQ(t.find('*'), std::string::npos) << t;
  }
}

}  // namespace
}  // namespace reports_test
