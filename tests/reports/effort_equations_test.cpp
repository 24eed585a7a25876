// The Effort and Cost pages (phase columns, the summary of the last page),
// the Equations page, the Maintenance Size page and the Size Summary page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Params.h"
#include "core/UiState.h"
#include "reports/PageReports.h"
#include "reports/ReportFixture.h"

namespace reports_test {
namespace {

class TableReportTest : public ReportTest {
 protected:
  // The texts of the row at y, by their right edge.
  std::map<int, std::string> Row(const DrawnPage& page, int y) {
    std::map<int, std::string> row;
    for (const platform::PageItem& i : page.page.items) {
      if (i.kind == platform::PageItem::Text && i.y1 == y) row[i.x1 + metrics_.TextWidth(i.font, i.text)] = i.text;
    }
    return row;
  }
  static double Number(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return std::atof(text.c_str());
  }
};

// Columns of a COCOMO 81 model with RQ and five phases: the right edges are
// a + w (j + 1) with a = 0.22 W = 139 and w = (W - M - a) / 6 = 79; the
// Grand Total of each phase is the component totals plus the initial part of
// increment 1 plus the breakage.
TEST_F(TableReportTest, EffortSummaryAddsUpByPhase) {
  Fresh("cocomo81_two");
  DrawnPage page = Draw(132);
  EXPECT_TRUE(page.Has("Effort per Component (Person-Months)"));
  EXPECT_TRUE(page.Has("RQ to IT"));
  const int totals = RowOf(page, "Component Totals"), initial = RowOf(page, "Increment #1 Initial"),
            breakage = RowOf(page, "Breakage"), grand = RowOf(page, "Grand Total");
  ASSERT_GT(totals, 0);
  EXPECT_EQ(initial, totals + kLH);
  EXPECT_EQ(breakage, initial + kLH);
  EXPECT_EQ(grand, breakage + 3 * kG + kLH);
  std::map<int, std::string> t = Row(page, totals), i = Row(page, initial), b = Row(page, breakage),
                             g = Row(page, grand);
  for (int x : {218, 297, 376, 455, 534, 612}) {
    SCOPED_TRACE(x);
    ASSERT_TRUE(g.count(x) && t.count(x));
    double sum = Number(t[x]) + (i.count(x) ? Number(i[x]) : 0) + (b.count(x) ? Number(b[x]) : 0);
    EXPECT_NEAR(Number(g[x]), sum, 0.15);
  }
  EXPECT_FALSE(i.count(297 + 79 * 4 - 79));  // no TX column: nothing of TX's part
}

TEST_F(TableReportTest, TitlesAndSummaryRowsByFixture) {
  struct Case {
    const char* fixture;
    int code;
    const char* title;
    const char* summary;
    bool incrementRows;
  } cases[] = {
      {"cocomo81_one", 132, "Effort per Component (Person-Months)", "Effort Summary", false},
      {"cocomo81_one", 131, "Cost per Component (K$)", "Cost Summary", false},
      {"cocomo81_two", 131, "Cost per Component (K$)", "Cost Summary", false},  // no costs: no rows
      {"cosysmo", 132, "Effort per Component (Person-Months)", "Effort Summary", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.code));
    Fresh(c.fixture);
    DrawnPage page = Draw(c.code);
    EXPECT_TRUE(page.Has(c.title));
    EXPECT_TRUE(page.Has(c.summary));
    EXPECT_TRUE(page.Has("Component Totals"));
    EXPECT_TRUE(page.Has("Grand Total"));
    EXPECT_EQ(page.Has("Breakage"), c.incrementRows);
    EXPECT_EQ(page.Has("Increment #1 Initial"), c.incrementRows);
  }
}

// Costs in thousands: every phase costs 90,000 a person-month, so a
// component's cost in K$ is 90 times its effort.
TEST_F(TableReportTest, CostIsEffortTimesRateInThousands) {
  Fresh("cocomo81_one");
  DrawnPage effort = Draw(132), cost = Draw(131);
  const int y = RowOf(effort, "Part5");
  ASSERT_EQ(y, RowOf(cost, "Part5"));
  std::map<int, std::string> e = Row(effort, y), k = Row(cost, y);
  ASSERT_EQ(e.size(), k.size());
  for (const auto& [x, text] : e) {
    if (x == 20 + 35) continue;  // the name
    EXPECT_NEAR(Number(k[x]), 90 * Number(text), 0.05 + 90 * 0.05) << x;
  }
}

TEST_F(TableReportTest, SummaryOnlyOnTheLastPage) {
  Fresh("cocomo2");
  AddLeaves(40);
  for (int code : {131, 132}) {
    DrawnPage first = Draw(code, 1), second = Draw(code, 2);
    EXPECT_EQ(first.result.pageCount, 2);
    EXPECT_FALSE(first.Has("Grand Total"));
    EXPECT_TRUE(second.Has("Grand Total"));
    EXPECT_TRUE(first.Has("Component Name"));
  }
}

// A development effort of a million person-months or more is shown without
// decimals.
TEST_F(TableReportTest, LargeEffortsLoseTheirDecimal) {
  Fresh("cocomo2");
  DrawnPage small = Draw(132);
  // 90 million lines at RELY very high and CPLX extra high:
  // 2.94 x 90,020^1.0997 x 1.26 x 1.74, about 1.8 million person-months.
  for (const char* line : {"goto Client", "dsi 90000000", "goto System", "rely vhigh", "cplx xhigh"}) {
    ASSERT_EQ(test_support::RunLine(line), "OK") << line;
  }
  Calculate();
  DrawnPage large = Draw(132);
  auto anyDecimal = [](const DrawnPage& page, int y) {
    for (const platform::PageItem& i : page.page.items) {
      if (i.kind == platform::PageItem::Text && i.y1 == y && i.text.find('.') != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(anyDecimal(small, RowOf(small, "Grand Total")));
  EXPECT_FALSE(anyDecimal(large, RowOf(large, "Grand Total")));
  EXPECT_FALSE(anyDecimal(large, RowOf(large, "Client")));
}

// Equation texts and where they stand: D = W - 2M = 592; label at
// M + 0.01 D, equation at M + 0.205 D, "=" at M + 0.58 D, description at
// M + 0.603 D; the exponent above the equation's end.
TEST_F(TableReportTest, CocomoEquations) {
  Fresh("cocomo2_mc");
  DrawnPage page = Draw(64, 3);
  EXPECT_EQ(page.result.pageCount, 1);
  EXPECT_TRUE(page.Has("Page:    1"));
  EXPECT_TRUE(page.Has("COCOMO Estimating Equations"));
  const platform::PageItem* effort = page.Find("=  2.9400  *  EAF  *  (KSLOC)");
  ASSERT_NE(effort, nullptr);
  EXPECT_EQ(effort->x1, 141);
  const platform::PageItem* exponent = page.Find("1.0997");  // 0.91 + 0.01 x 18.97
  ASSERT_NE(exponent, nullptr);
  EXPECT_EQ(exponent->x1, 141 + 29 * 7);
  EXPECT_EQ(exponent->y1, effort->y1 - kLH);
  EXPECT_EQ(page.Find("Effort in Person-Months")->x1, 377);
  EXPECT_EQ(page.Find("Effort")->x1, 26);
  EXPECT_TRUE(page.Has("EAF =  1.0000"));
  EXPECT_TRUE(page.Has("=  3.6700  *  (Effort)"));
  EXPECT_TRUE(page.Has("0.3179"));  // 0.28 + 0.2 x 0.1897
  EXPECT_FALSE(page.Has("Based on effort with SCED = Nominal"));
  EXPECT_TRUE(page.Has("Effort (per year) in Person-Months"));
  EXPECT_TRUE(page.Has("152 hours per Person-Month"));
}

TEST_F(TableReportTest, ScheduleConstraintAndRecalculationTexts) {
  Fresh("cocomo2_mc");
  ASSERT_EQ(test_support::RunLine("goto Product"), "OK");
  ASSERT_EQ(test_support::RunLine("sced vlow"), "OK");
  Calculate();
  DrawnPage page = Draw(64);
  EXPECT_TRUE(page.Has("=  3.6700  *  0.750  *  (Effort)"));  // 75 % of the nominal schedule
  EXPECT_TRUE(page.Has("Based on effort with SCED = Nominal"));
  core::curest->needscalc = 1;
  DrawnPage stale = Draw(64);
  for (const std::string& text : stale.Texts()) EXPECT_EQ(text.rfind("EAF =", 0), std::string::npos) << text;
}

// COSYSMO in person-months and in person-hours: the person-hour schedule
// coefficient is c / 152^e, worked here with the library's pow.
TEST_F(TableReportTest, CosysmoEquationsByEffortUnit) {
  Fresh("cosysmo");
  models::ModelRecord* m = core::curest->model;
  const int mode = core::curest->mode;
  const float savedCoefficient = m->Equations[1][mode][0];
  const int32_t savedDivisor = m->SizeDivisor;
  m->Equations[1][mode][0] = 3.0f;
  m->SizeDivisor = 1000;
  DrawnPage months = Draw(64);
  core::EffortInPersonHoursChecked = true;
  DrawnPage hours = Draw(64);
  core::EffortInPersonHoursChecked = false;
  m->Equations[1][mode][0] = savedCoefficient;
  m->SizeDivisor = savedDivisor;
  EXPECT_TRUE(months.Has("COSYSMO Estimating Equations"));
  EXPECT_TRUE(months.Has("=  3.0000  *  (Effort in Person-Months)"));
  EXPECT_TRUE(months.Has("152 hours per Person-Month"));
  EXPECT_NE(months.Find("Effort in Person-Months"), nullptr);
  EXPECT_EQ(months.Find("Effort in Person-Months")->x1, 466);  // M + 0.753 D
  EXPECT_EQ(months.Find("=")->x1, 452);                        // M + 0.73 D
  EXPECT_TRUE(months.Has("=  0.2536  *  EAF  *  (Size / 1000)"));
  char perHour[80];
  std::snprintf(perHour, sizeof perHour, "=  %.4f  *  (Effort in Person-Hours)",
                3.0 / std::pow(152.0, static_cast<double>(core::ScheduleExponent())));
  EXPECT_TRUE(hours.Has(perHour)) << perHour;
  EXPECT_TRUE(hours.Has("Effort in Person-Hours"));
  EXPECT_FALSE(hours.Has("152 hours per Person-Month"));
}

// Every cell of an adapted leaf's row, whose PACT (12) and AMCF (15) differ,
// as are its maintenance understanding and unfamiliarity from the defaults;
// the last command chooses the style. Right edges: level at M, name at
// 0.07 W, then 0.43, 0.55, 0.625, 0.695, 0.83 W and W - M.
TEST_F(TableReportTest, MaintenanceColumnsFollowTheStyle) {
  Fresh("cocomo2_mc");
  struct Case {
    std::vector<std::string> lines;
    bool amcf;
    std::map<int, std::string> reused;
  } cases[] = {
      {{"amcf 15", "pact 12"},
       false,
       {{27, "2"}, {86, "Reused"}, {272, "   12,000"}, {348, "    4,900"}, {395, "Adapt"}, {439, " 12"}}},
      {{"pact 12", "amcf 15"},
       true,
       {{27, "2"},
        {86, "Reused"},
        {272, "   12,000"},
        {348, "    4,900"},
        {395, "Adapt"},
        {439, " 15"},
        {525, " 35"},
        {612, "0.60"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    for (const std::string& line : {std::string("goto Product"), std::string("mnunderstand 35"),
                                    std::string("mnunfamiliar 0.6"), c.lines[0], c.lines[1]}) {
      ASSERT_EQ(test_support::RunLine(line), "OK") << line;
    }
    Calculate();
    DrawnPage page = Draw(100);
    EXPECT_EQ(page.Has("PACT"), !c.amcf);
    EXPECT_EQ(page.Has("AMCF"), c.amcf);
    EXPECT_EQ(page.Has("UNMF"), c.amcf);
    EXPECT_EQ(page.Count("Maintenance"), c.amcf ? 2 : 0);
    EXPECT_EQ(Row(page, RowOf(page, "Reused")), c.reused);
    const int note = RowOf(page, "For adapted components, Size Maintained  =  New Lines + Adapted Lines");
    EXPECT_EQ(note, RowOf(page, "Fresh") + 2 * kLH);
    EXPECT_EQ(page.result.height, note + 3 * kG / 2 + kLH + 1);
  }
}

TEST_F(TableReportTest, SizeSummaryNotesOnEveryPage) {
  Fresh("cocomo2");
  AddLeaves(40);
  for (int p : {1, 2}) {
    DrawnPage page = Draw(150, p);
    EXPECT_TRUE(page.Has("Delivered Size excludes REVL and increment breakage SLOC.  It is the size of the finished "
                         "product."));
    EXPECT_TRUE(page.Has("Maintained Size = New Lines + Adapted Lines."));
    EXPECT_TRUE(page.Has("Method"));
  }
}

// COSYSMO: one title row, the drivers by full name up to four of them and by
// short name beyond; a parent shows the sums of its leaves.
TEST_F(TableReportTest, CosysmoSizeSummary) {
  Fresh("cosysmo");
  DrawnPage page = Draw(150);
  EXPECT_TRUE(page.Has("Requirements"));
  EXPECT_TRUE(page.Has("Total EREQ"));
  EXPECT_FALSE(page.Has("Method"));
  EXPECT_FALSE(page.Has("Developed Size is used in the estimating equations."));
  EXPECT_EQ(RowOf(page, "Level"), RowOf(page, "Total EREQ"));
  std::map<int, std::string> mission = Row(page, RowOf(page, "Mission")), sensor = Row(page, RowOf(page, "Sensor")),
                             ground = Row(page, RowOf(page, "Ground"));
  for (const auto& [x, text] : mission) {
    if (x <= 316 || x == 612) continue;  // level, name and the total
    EXPECT_NEAR(Number(text), Number(sensor[x]) + Number(ground[x]), 0.15) << x;
  }
  models::ModelRecord* m = core::curest->model;
  const int16_t saved = m->ProxyCount;
  m->ProxyCount = 5;
  DrawnPage five = Draw(150);
  m->ProxyCount = saved;
  EXPECT_FALSE(five.Has("Requirements"));
}

}  // namespace
}  // namespace reports_test
