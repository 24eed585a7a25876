// The component-table page reports on the fixture estimates: rows per page
// and the page count, the Size report's columns, distribution texts and
// notes, and where titles and rows land on the page.
#include <gtest/gtest.h>

#include "core/Component.h"
#include "core/Estimate.h"
#include "reports/PageReports.h"
#include "reports/ReportFixture.h"

namespace reports_test {
namespace {

constexpr int kW = 632;

class SizeReportTest : public ReportTest {
 protected:
  // The right edge of the first text item with this trimmed text.
  int RightOf(const DrawnPage& page, const std::string& text) {
    const platform::PageItem* item = page.Find(text);
    return item ? item->x1 + metrics_.TextWidth(item->font, item->text) : -1;
  }
};

// 40 rows fit on a page of the window (more than 60 body lines fit), 30 on a
// shorter one; a page number beyond the last draws the last page.
TEST_F(SizeReportTest, RowsPerPageAndPageCount) {
  struct Case {
    int leaves;  // besides the top component
    int bottom;  // of the page rectangle
    int page, pageCount;
    const char* first;  // the first row's name
    const char* absent;
  } cases[] = {
      {39, 1085, 1, 1, "Top", ""},           {40, 1085, 2, 2, "Leaf39", "Leaf38"},
      {40, 1085, 9, 2, "Leaf39", "Top"},     {30, 900, 2, 2, "Leaf29", "Leaf28"},
      {29, 900, 1, 1, "Top", ""},            {0, 1085, 5, 1, "Top", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.leaves) + " leaves, page " + std::to_string(c.page));
    Restart();
    ASSERT_EQ(test_support::RunLine("rename Top"), "OK");
    AddLeaves(c.leaves);
    DrawnPage page = Draw(151, c.page, true, {0, 0, kW, c.bottom});
    EXPECT_EQ(page.result.pageCount, c.pageCount);
    EXPECT_TRUE(page.Has(c.first));
    if (*c.absent != 0) {
      EXPECT_FALSE(page.Has(c.absent));
    }
    EXPECT_TRUE(page.Has("Developed Size is used in the estimating equations."));
  }
}

TEST_F(SizeReportTest, AdaptedAndDistributedRows) {
  Load("cocomo2_mc");
  DrawnPage page = Draw(151);
  // One adapted component switches on the adaptation titles.
  EXPECT_TRUE(page.Has("UNFM"));
  EXPECT_FALSE(page.Has("SLOC Distribution"));
  const int reused = RowOf(page, "Reused"), fresh = RowOf(page, "Fresh");
  ASSERT_GT(reused, 0);
  ASSERT_GT(fresh, 0);
  const platform::PageItem* triangle = page.Find("Triangular(8000,10000,15000)");
  ASSERT_NE(triangle, nullptr);
  EXPECT_EQ(triangle->y1, fresh);
  EXPECT_EQ(RightOf(page, "Triangular(8000,10000,15000)"), kW - kM);
  struct Cell {
    const char* text;
    int right;
  } cells[] = {{"Adapt", 289}, {"2,000", 394}, {"10,000", 460}, {"20", 484}, {"30", 508}, {"40", 532}};
  for (const Cell& cell : cells) {
    SCOPED_TRACE(cell.text);
    const platform::PageItem* item = nullptr;
    for (const platform::PageItem& i : page.page.items) {
      if (i.kind == platform::PageItem::Text && i.y1 == reused && i.text.find(cell.text) != std::string::npos &&
          i.x1 + metrics_.TextWidth(i.font, i.text) == cell.right) {
        item = &i;
      }
    }
    EXPECT_NE(item, nullptr);
  }
  EXPECT_TRUE(page.Has("SLOC"));  // Fresh: plain source lines
  EXPECT_TRUE(page.Has("Subc"));
}

// Title rows at H + 3G and H + 3G + L, the first body row one line and 3G
// below the second; with headers off H is -1.
TEST_F(SizeReportTest, TitleAndRowPositions) {
  Load("cocomo2_mc");
  for (bool headers : {true, false}) {
    SCOPED_TRACE(headers);
    DrawnPage page = Draw(151, 1, headers);
    const int titles = RowOf(page, "Lvl");
    if (!headers) {
      EXPECT_EQ(titles, 3 * kG - 1 + kLH);
    }
    EXPECT_EQ(RowOf(page, "Developed"), titles - kLH);
    EXPECT_EQ(RowOf(page, "Product"), titles + 3 * kG + kLH);
    EXPECT_EQ(page.Find("Lvl")->x1, kM);
    EXPECT_EQ(page.Find("Product")->x1, 41);  // 0.065 W
  }
}

TEST_F(SizeReportTest, DistributionTexts) {
  Load("cocomo2_mc");
  core::ComponentRecord* c = Named("Fresh");
  ASSERT_NE(c, nullptr);
  auto with = [](uint8_t shape, std::initializer_list<double> v) {
    core::DistributionRecord d;
    d.shape = shape;
    const double* p = v.begin();
    switch (shape) {
      case core::kShapeUniform: d.uniformMin = p[0], d.uniformMax = p[1]; break;
      case core::kShapeTriangular: d.triangularMin = p[0], d.triangularLikely = p[1], d.triangularMax = p[2]; break;
      case core::kShapeTrapezoidal:
        d.trapezoidMin = p[0], d.trapezoidLower = p[1], d.trapezoidUpper = p[2], d.trapezoidMax = p[3];
        break;
      case core::kShapeNormal: d.normalMean = p[0], d.normalSd = p[1]; break;
      default: d.pointValue = p[0];
    }
    return d;
  };
  struct Case {
    core::DistributionRecord d;
    const char* text;
  } cases[] = {
      {with(0, {5000}), ""},
      {with(1, {100, 200}), "Uniform(100,200)"},
      {with(2, {1, 2.4, 4}), "Triangular(1,2,4)"},
      {with(3, {10, 20, 30, 40}), "Trap(10,20,30,40)"},
      {with(4, {1500, 120.6}), "Normal(1500,121)"},
      {with(1, {1, 123456789}), "Uniform(1,********)"},
      {with(7, {5}), ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    c->slocdist = k.d;
    EXPECT_EQ(reports::FormatSizeDistribution(c), k.text);
  }
  c->slocdist = with(1, {100, 200});
  EXPECT_EQ(reports::FormatSizeDistribution(core::curest->topcomponent), "");
}

// Without an adapted component the distributions get their own title; the
// titles follow the whole estimate, not the page.
TEST_F(SizeReportTest, DistributionTitleUntilSomeComponentIsAdapted) {
  Load("cocomo2_mc");
  ASSERT_EQ(test_support::RunLine("goto Reused"), "OK");
  ASSERT_EQ(test_support::RunLine("dsi 4000"), "OK");
  Calculate();
  DrawnPage plain = Draw(151);
  EXPECT_TRUE(plain.Has("SLOC Distribution"));
  EXPECT_FALSE(plain.Has("UNFM"));
  ASSERT_EQ(test_support::RunLine("goto Fresh"), "OK");
  ASSERT_EQ(test_support::RunLine("dsi 4000"), "OK");
  Calculate();
  DrawnPage none = Draw(151);  // no distribution anywhere: the adaptation titles
  EXPECT_TRUE(none.Has("UNFM"));
}

TEST_F(SizeReportTest, IncrementBreakageRowOnlyWithBreakage) {
  for (const char* fixture : {"cocomo81_two", "cocomo2"}) {
    SCOPED_TRACE(fixture);
    Fresh(fixture);
    DrawnPage page = Draw(151);
    const bool breakage = std::string(fixture) == "cocomo81_two";
    EXPECT_EQ(page.Has("Increment Breakage"), breakage);
    const int notes = RowOf(page, "Developed Size includes lines developed and discarded due to REVL and increment "
                                  "breakage.");
    EXPECT_EQ(RowOf(page, "Developed Size is used in the estimating equations."), notes + kLH);
    EXPECT_EQ(page.result.height, notes + kLH + 3 * kG / 2 + kLH + 1);
  }
}

}  // namespace
}  // namespace reports_test
