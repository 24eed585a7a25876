// The Archive report on the recording canvas: its pages and their
// components, the sections of page 1 by model, the worksheets of pages 2 to
// 4, the component pages, and a layout that keeps every page's drawing on
// the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/Component.h"
#include "core/Estimate.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "reports/ArchiveLayout.h"
#include "reports/ReportFixture.h"

namespace reports_test {
namespace {

using platform::PageItem;

class ArchiveTest : public ReportTest {
 protected:
  void Fresh(const char* fixture) {
    Restart();
    reports::StampReportDateTime();
    Load(fixture);
  }
  // The SCED of the whole estimate as a typed schedule factor.
  static void SetSchedule(float factor) {
    core::ComponentRecord* top = core::curest->topcomponent;
    top->drivers.Edit().devinherit[9] = 0;
    top->drivers.Edit().devrated[9] = 0;
    core::curest->scedfactor = factor;
  }
};

TEST_F(ArchiveTest, PagesAndTheirComponents) {
  Fresh("ada");  // Top with Alpha and Beta
  struct Case {
    int asked, shown;
    const char* component;  // in the header's component block; "" for none
  } cases[] = {{1, 1, ""}, {4, 4, ""}, {5, 5, "Top"}, {6, 6, "Top"}, {7, 7, "Alpha"},
               {8, 8, "Alpha"}, {10, 10, "Beta"}, {12, 10, "Beta"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    DrawnPage page = Draw(8, c.asked);
    EXPECT_EQ(page.result.pageCount, 10);
    EXPECT_TRUE(page.Has("Page: " + core::FormatInt(c.shown, 4)));
    EXPECT_EQ(page.Has("Component Name:"), *c.component != '\0');
    if (*c.component != '\0') {
      EXPECT_TRUE(page.Has(c.component));
    }
  }
  // The dispatcher puts the current component back.
  EXPECT_EQ(core::curest->curcomponent, core::curest->topcomponent);
}

TEST_F(ArchiveTest, PageOneSectionsByModel) {
  struct Case {
    const char* fixture;
    std::vector<const char*> shown, absent;
  } cases[] = {
      {"cocomo81_one",
       {"Built in.", "COCOMO Estimating Equations", "Effort", "Schedule", "Maintenance Effort", "Results"},
       {"COCOMO II Scale Factors", "Ada Process Model Factors", "Included in the Effort and Productivity figures:"}},
      {"cocomo2", {"COCOMO II Scale Factors", "Precedentedness:", "Process Maturity:"}, {"Ada Process Model Factors"}},
      {"ada", {"Ada Process Model Factors", "APM (Sigma):", "Maintenance APM Conformance:"}, {"COCOMO II Scale Factors"}},
      {"cocomo81_two", {"   Total Breakage Effort (all increments)", "   Total Breakage Cost (all increments)"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    Fresh(c.fixture);
    DrawnPage page = Draw(8, 1);
    for (const char* text : c.shown) EXPECT_TRUE(page.Has(core::TrimLeading(text))) << text;
    for (const char* text : c.absent) EXPECT_FALSE(page.Has(text)) << text;
  }
}

TEST_F(ArchiveTest, AdaWorksheetRowsReadNotApplicableWhileTheWorksheetIsOff) {
  Fresh("ada");
  core::curest->apmworksheet = 0;
  core::curest->mnapmworksheet = 0;
  DrawnPage off = Draw(8, 1);
  EXPECT_EQ(off.Count("n/a"), 6);
  core::curest->apmworksheet = 1;
  EXPECT_EQ(Draw(8, 1).Count("n/a"), 2);
}

TEST_F(ArchiveTest, ScheduleFactorOnTheEquationAndTheTopComponentsDrivers) {
  Fresh("cocomo81_one");
  SetSchedule(1.0f);
  EXPECT_FALSE(Draw(8, 1).Has("Based on effort with SCED = Nominal"));
  EXPECT_FALSE(Draw(8, 6).Has("100.0%"));
  SetSchedule(1.2f);
  DrawnPage equations = Draw(8, 1);
  EXPECT_TRUE(equations.Has("Based on effort with SCED = Nominal"));
  bool factorShown = false;
  for (const std::string& text : equations.Texts()) factorShown |= text.find("*  1.200  *  (Effort)") != std::string::npos;
  EXPECT_TRUE(factorShown);
  EXPECT_TRUE(Draw(8, 6).Has("120.0%"));
}

TEST_F(ArchiveTest, EafTextsOnlyForACalculatedEstimate) {
  Fresh("cocomo81_one");
  auto eafTexts = [](const DrawnPage& page) {
    int n = 0;
    for (const std::string& text : page.Texts()) n += text.rfind("EAF = ", 0) == 0 ? 1 : 0;
    return n;
  };
  EXPECT_GE(eafTexts(Draw(8, 1)), 1);
  core::curest->needscalc = 1;
  EXPECT_EQ(eafTexts(Draw(8, 1)), 0);
}

TEST_F(ArchiveTest, WorksheetPages) {
  Fresh("cocomo2");
  DrawnPage two = Draw(8, 2);
  // Increments 1..20 whatever the estimate's count; the first has no breakage.
  EXPECT_TRUE(two.Has("20"));
  EXPECT_GE(two.Count("--"), 2);
  EXPECT_TRUE(two.Has("Increment 1 may contain RQ and PD effort for components developed in later increments."));
  EXPECT_TRUE(two.Has("0.0"));  // row 1 of a single-increment estimate: zero in width 3
  core::curest->filterson = 0;
  DrawnPage four = Draw(8, 4);
  EXPECT_TRUE(four.Has("Disabled"));
  EXPECT_EQ(four.Count("100"), 20 * 2 * reports::Archive.n + (reports::Archive.mn ? 1 : 0));
  DrawnPage three = Draw(8, 3);
  EXPECT_TRUE(three.Has("Labor Cost Worksheet"));
}

TEST_F(ArchiveTest, ComponentPages) {
  Fresh("cocomo2");
  DrawnPage sizing = Draw(8, 5);  // the top component: a parent
  const PageItem* method = sizing.Find("Sizing Method:");
  ASSERT_NE(method, nullptr);
  EXPECT_TRUE(sizing.Has("Subcomponents"));
  EXPECT_EQ(sizing.Count("n/a"), 4);
  DrawnPage leaf = Draw(8, 9);  // Storage, a leaf
  EXPECT_TRUE(leaf.Has("SLOC"));
  EXPECT_TRUE(leaf.Has("--"));  // increment breakage belongs to the top component only
  // The drivers listing has no gaps: every shown driver one line below the
  // one before it.
  DrawnPage drivers = Draw(8, 6);
  int x = reports::Archive.X(0.02);
  std::vector<int> rows;
  for (const PageItem& item : drivers.page.items) {
    if (item.kind == PageItem::Text && item.x1 == x && item.text.size() > 1 && item.text.back() == ':') {
      rows.push_back(item.y1);
    }
  }
  ASSERT_GT(rows.size(), 5u);
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i] - rows[i - 1], kLH);
  EXPECT_FALSE(drivers.Has("Excludes Increment #1 initial PD."));  // one increment
}

TEST_F(ArchiveTest, EveryPageStaysOnItsPage) {
  for (const char* fixture : {"cocomo81_one", "cocomo81_two", "cocomo2", "ada"}) {
    Fresh(fixture);
    int pages = Draw(8, 1).result.pageCount;
    for (bool headers : {true, false}) {
      for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(std::string(fixture) + " page " + std::to_string(p));
        DrawnPage page = Draw(8, p, headers);
        ASSERT_GT(page.result.height, 0);
        EXPECT_LE(page.result.height, 1085 + 200);
        for (const PageItem& item : page.page.items) {
          ASSERT_GE(item.x1, 0);
          ASSERT_LE(item.y1, page.result.height);
          ASSERT_LT(item.x1, 632) << item.text;
          if (item.kind == PageItem::Line) {
            ASSERT_LE(std::max(item.x1, item.x2), 631);
            ASSERT_GE(std::min(item.y1, item.y2), -1);
          }
        }
      }
    }
  }
}

// A systems-engineering estimate's archive has pages of its own, with the
// equations in person-hours that the software models' pages never show.
TEST_F(ArchiveTest, ASystemsEstimateIsDrawnByItsOwnArchivePages) {
  Fresh("cosysmo");
  EXPECT_TRUE(Draw(8, 1).Has("COSYSMO Estimating Equations"));
  EXPECT_TRUE(Draw(8, 1).Has("Effort in Person-Hours"));
  Fresh("cocomo2");
  EXPECT_TRUE(Draw(8, 1).Has("COCOMO Estimating Equations"));
  EXPECT_FALSE(Draw(8, 1).Has("Effort in Person-Hours"));
}

}  // namespace
}  // namespace reports_test
