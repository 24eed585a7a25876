// The shared page machinery: text placing and fitting, lines per page, the
// header geometry, the filter test, the increment pages and the dispatcher's
// guarantees.
#include <gtest/gtest.h>

#include "core/Component.h"
#include "core/Estimate.h"
#include "reports/PageMachinery.h"
#include "reports/ReportFixture.h"
#include "support/StartedProgram.h"

namespace reports_test {
namespace {

using platform::RecordingCanvas;
using platform::SyntheticMetrics;

// One-byte characters measure 7 px each, so "ABCDE" is 35 px. The cases cover both sides of the
// limit: a text that fits comes back whole, while a cut one loses whole characters until it is
// narrower than the width. The three two-byte letters take 42 px against 36; dropping one leaves
// 28 px.
TEST(FitTextToWidth, KeepsExactWidthAndCutsToStrictlyNarrower) {
  SyntheticMetrics metrics;
  RecordingCanvas canvas(metrics);  // body font: 7 px a character
  struct Case {
    int width;
    std::string text, fitted;
  } cases[] = {
      {35, "ABCDE", "ABCDE"},  // exactly as wide: kept
      {34, "ABCDE", "ABCD"},   // 28 < 34
      {28, "ABCDE", "ABC"},    // 28 is not strictly narrower than 28
      {3, "ABCDE", "A"},       // never shorter than one character
      // Cut between characters, never inside one (these metrics measure bytes).
      {36, "\xC3\xA4\xC3\xB6\xC3\x9F", "\xC3\xA4\xC3\xB6"},
      {3, "\xE3\x83\x97\xE3\x83\xAD", "\xE3\x83\x97"},
      {0, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reports::FitTextToWidth(canvas, c.width, c.text), c.fitted) << c.width << " " << c.text;
  }
}

// The left edge is x1 + (x2 - x1 - text width) / 2 in integer arithmetic, so a text wider than its
// span sticks out on both sides. Rounding direction matters for negative values: -41 / 2 gives -20
// and x = 80, where rounding down would give 79. With x2 at or below x1 nothing is centred and the
// text starts at x1.
TEST(TextOutCentred, CentresTruncatingAndStartsAtLeftWithoutSpan) {
  SyntheticMetrics metrics;
  struct Case {
    int x1, x2;
    std::string text;
    int x;
  } cases[] = {
      {100, 200, "ABCD", 136},   // (100 - 28) / 2 = 36
      {100, 110, "ABCD", 91},    // (10 - 28) / 2 = -9: left of x1
      {100, 101, "ABCDEF", 80},  // (1 - 42) / 2 = -20, toward zero
      {100, 100, "ABCD", 100},   // no span
      {100, 50, "ABCD", 100},
  };
  for (const Case& c : cases) {
    // Each case gets its own canvas, so that item 0 is the text just placed.
    RecordingCanvas canvas(metrics);
    reports::TextOutCentred(canvas, c.x1, c.x2, 5, c.text);
    EXPECT_EQ(canvas.Page().items.at(0).x1, c.x) << c.x1 << ".." << c.x2;
  }
}

// Check16 hands back a value inside the range unchanged and throws on the first value beyond
// either end.
TEST(Check16, RaisesOutsideTheSixteenBitRange) {
  EXPECT_EQ(reports::Check16(-32768), -32768);
  EXPECT_EQ(reports::Check16(32767), 32767);
  EXPECT_THROW(reports::Check16(32768), reports::RangeError);
  EXPECT_THROW(reports::Check16(-32769), reports::RangeError);
  SyntheticMetrics metrics;
  RecordingCanvas canvas(metrics);
  // The right edge itself is in range; the left edge is not, since -32760 - 28 = -32788 lies below
  // -32768.
  EXPECT_THROW(reports::TextOutRight(canvas, -32760, 0, "ABCD"), reports::RangeError);
}

// A body font of a chosen line height.
struct LineMetrics : platform::TextMetrics {
  int height;
  explicit LineMetrics(int h) : height(h) {}
  int TextWidth(const platform::FontSpec&, std::string_view t) const override { return 7 * int(t.size()); }
  int TextHeight(const platform::FontSpec&, std::string_view) const override { return height; }
};

// The line count is an integer division that must exceed 60: 976 / 16 = 61 gives 40 lines, but 975
// / 16 = 60 gives 30. 1085 / 19 = 57 also gives 30. A line height of 0 must not be divided by and
// gives 30 as well.
TEST(ReportLinesPerPage, FortyWhenMoreThanSixtyLinesFit) {
  struct Case {
    int bottom, height, lines;
  } cases[] = {{1085, 16, 40}, {1085, 19, 30}, {976, 16, 40}, {975, 16, 30}, {1085, 0, 30}};
  for (const Case& c : cases) {
    LineMetrics metrics(c.height);
    RecordingCanvas canvas(metrics);
    EXPECT_EQ(reports::ReportLinesPerPage(canvas, {0, 0, 632, c.bottom}), c.lines) << c.bottom << "/" << c.height;
  }
}

class MachineryTest : public ReportTest {};

TEST_F(MachineryTest, HeaderGeometryFromTheFonts) {
  Load("cocomo81_one");
  DrawnPage page = Draw(1);
  // reports::Geometry is shared state, so it is read only after a page has been drawn.
  EXPECT_EQ(reports::Geometry.W, 632);
  EXPECT_EQ(reports::Geometry.M, kM);
  EXPECT_EQ(reports::Geometry.G, kG);
  EXPECT_EQ(reports::Geometry.LH, kLH);
  // Title at 2G, the second line at B = 3G + 24, the estimate block from
  // B + 3G + LH.
  const platform::PageItem* title = page.Find("One - Activity Report");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->y1, 2 * kG);
  const platform::PageItem* pageNo = page.Find("Page:    1");
  ASSERT_NE(pageNo, nullptr);
  // With G = 4 the second line stands at B = 3 x 4 + 24 = 36, the same 36 the estimate block below
  // is measured from.
  EXPECT_EQ(pageNo->y1, 36);
  EXPECT_EQ(page.Find("Estimate Name:")->y1, 36 + 3 * kG + kLH);
  EXPECT_TRUE(page.Has("Development Mode:"));  // a COCOMO 81 model
}

TEST_F(MachineryTest, TitleTooWideShowsTheReportTitleAlone) {
  Load("cocomo81_one");
  // The 640 px of the name alone exceed the page's 632, so the title is drawn without the estimate
  // name.
  core::curest->name = std::string(40, 'N');  // 40 x 16 px is wider than the page
  DrawnPage page = Draw(135);
  EXPECT_TRUE(page.Has("Detail Report"));
}

TEST_F(MachineryTest, HeadersOffStartsTheBodyAtThreeGapsLessOne) {
  Load("cocomo81_one");
  DrawnPage page = Draw(135, 1, false);
  ASSERT_FALSE(page.Texts().empty());
  EXPECT_FALSE(page.Has("Estimate Name:"));
  // Takes the first text in drawing order and skips other kinds of items, which may be recorded
  // before it.
  int first = 0;
  for (const platform::PageItem& item : page.page.items) {
    if (item.kind == platform::PageItem::Text) {
      first = item.y1;
      break;
    }
  }
  EXPECT_EQ(first, 3 * kG - 1);
}

TEST_F(MachineryTest, IsFilterActiveLooksAtEnabledPhasesAndMaintenance) {
  Load("cocomo2");
  core::EstimateRecord* e = core::curest;
  // Puts every factor at 100, which counts as unchanged, and switches the filters on. It must run
  // before each case, because all cases change the same estimate and a leftover 90 would make the
  // next one active.
  auto reset = [e] {
    for (auto& row : e->efilter) row.fill(100);
    for (auto& row : e->sfilter) row.fill(100);
    e->filterson = 1;
    e->modelfilters = 0;
  };
  struct Case {
    const char* what;
    int phase, increment;
    bool schedule, active;
  } cases[] = {
      {"nothing changed", -1, 0, false, false},
      {"effort of phase 3, increment 20", 3, 20, false, true},
      {"schedule of phase 0", 0, 1, true, true},
      {"maintenance of increment 1", 7, 1, false, true},
      {"maintenance of increment 2 is not looked at", 7, 2, false, false},
  };
  for (const Case& c : cases) {
    reset();
    // Phase -1 leaves all factors alone; otherwise exactly one cell is changed.
    if (c.phase >= 0) (c.schedule ? e->sfilter : e->efilter)[c.phase][c.increment] = 90;
    EXPECT_EQ(reports::IsFilterActive(e), c.active) << c.what;
  }
  // A changed factor does not count while filterson is 0.
  reset();
  e->efilter[3][1] = 90;
  e->filterson = 0;
  EXPECT_FALSE(reports::IsFilterActive(e)) << "filters off";
}

// At 30 lines a page the 65 leaves of increment 1 need three pages (30 + 30 + 5). Increment 2 has
// no leaves and still gets a page, and increment 3 gets one. Increment 15 lies beyond the count of
// 3: its leaf is collected but gets no page.
TEST_F(MachineryTest, IncrementPagesCoverEveryLeafOfAllTwentyIncrements) {
  core::EstimateRecord* e = core::curest;
  core::ComponentRecord* top = e->topcomponent;
  auto leaves = [&](int n, int increment) {
    for (int i = 0; i < n; ++i) {
      const std::string name = std::string("L").append(std::to_string(increment)).append("_").append(std::to_string(i));
      core::SetIncrement(test_support::AppendChild(e, top, name), increment);
    }
  };
  leaves(65, 1);
  leaves(5, 3);
  leaves(1, 15);  // beyond the increment count the pages go to
  // The tree change is announced and the pre-order list rebuilt before the pages are built; the
  // second build below repeats both calls after its new leaf.
  core::ComponentTreeChanged();
  core::ListComponentsPreOrder();
  e->increments = 3;
  EXPECT_EQ(reports::BuildIncrementPages(30), 5);  // 3 + 1 + 1
  // A page is marked continued when another page of the same increment follows it, so the last
  // page of increment 1 is not.
  const bool continued[] = {true, true, false, false, false};
  const int increment[] = {1, 1, 1, 2, 3};
  for (int n = 1; n <= 5; ++n) {
    const reports::IncrementPage* page = reports::GetIncrementPage(n);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->increment, increment[n - 1]) << n;
    EXPECT_EQ(page->continued, continued[n - 1]) << n;
  }
  EXPECT_EQ(reports::GetIncrementPage(6), nullptr);
  EXPECT_EQ(reports::IncrementPageList.leaves[1].size(), 65u);
  EXPECT_EQ(reports::IncrementPageList.leaves[15].size(), 1u);
  reports::FreeIncrementPages();
  EXPECT_TRUE(reports::IncrementPageList.leaves[15].empty());

  // A single leaf in increment 21 voids the whole build: no pages, and an empty list even for
  // increment 1, whose 65 leaves are still in the tree.
  core::SetIncrement(test_support::AppendChild(e, top, "Outside"), 21);
  core::ComponentTreeChanged();
  core::ListComponentsPreOrder();
  EXPECT_EQ(reports::BuildIncrementPages(30), 0);
  EXPECT_TRUE(reports::IncrementPageList.leaves[1].empty());
}

// Page 3 is asked for to show that the requested number does not raise the page count.
TEST_F(MachineryTest, CodesWithoutARoutineGetOneEmptyPageOfMinimumHeight) {
  Load("cocomo81_one");
  for (int code : {32, 38, 40, 152, 250}) {
    DrawnPage page = Draw(code, 3);
    EXPECT_EQ(page.result.pageCount, 1) << code;
    EXPECT_EQ(page.result.height, reports::kMinimumPageHeight) << code;
    EXPECT_TRUE(page.Texts().empty()) << code;
  }
}

TEST_F(MachineryTest, ARangeErrorIsSwallowedAndTheCurrentEstimateRestored) {
  Load("cocomo81_one");
  core::EstimateRecord* drawn = core::curest;
  // The new estimate becomes the current one, so the report is drawn for an estimate that is not
  // current and has to switch and switch back.
  ASSERT_EQ(test_support::RunLine("estcreate Other"), "OK");
  core::EstimateRecord* other = core::curest;
  core::ComponentRecord* component = other->curcomponent;
  platform::RecordingCanvas canvas(metrics_);
  reports::PageRequest request;
  request.rect = {0, 0, 40000, 1085};  // beyond the 16-bit range
  reports::PageResult result = reports::ReportToCanvas(drawn, 135, canvas, request);
  // Reaching this line shows that the error did not leave ReportToCanvas. The current estimate and
  // its current component must be restored on this path too, or later commands would act on the
  // wrong estimate.
  EXPECT_GE(result.pageCount, 1);
  EXPECT_EQ(core::curest, other);
  EXPECT_EQ(core::curest->curcomponent, component);
  EXPECT_EQ(drawn->curcomponent, drawn->topcomponent);
}

}  // namespace
}  // namespace reports_test
