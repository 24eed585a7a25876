// The graphs over time on the recording canvas: the frame's geometry and
// colour schemes, the months and value axes, the legend by model, the
// stacked staffing and cost bars and the milestone rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/TextHelpers.h"
#include "reports/Graphs.h"
#include "reports/ReportFixture.h"

namespace reports_test {
namespace {

using platform::Color;
using platform::PageItem;

constexpr Color kBlue{0, 0, 255};

// The colour a painted page shows at a pixel: the last fill or straight line
// drawn over it; none (white) when nothing was.
Color ColourAt(const platform::PageRecord& page, int x, int y) {
  Color colour = platform::kWhite;
  // Items are read in drawing order with no early exit, so a later item hides an earlier one, as
  // paint does. A sloping line is ignored because its bounding box would claim pixels it does not
  // touch.
  for (const PageItem& item : page.items) {
    // A fill stops short of x2 and y2, while the straight-line test below includes both end
    // points.
    if (item.kind == PageItem::Fill && x >= item.x1 && x < item.x2 && y >= item.y1 && y < item.y2) {
      colour = item.color;
    } else if (item.kind == PageItem::Line && x >= std::min(item.x1, item.x2) && x <= std::max(item.x1, item.x2) &&
               y >= std::min(item.y1, item.y2) && y <= std::max(item.y1, item.y2) &&
               (item.x1 == item.x2 || item.y1 == item.y2)) {
      colour = item.color;
    }
  }
  return colour;
}

// The filled boxes drawn inside the plot in one of the phase brushes.
std::vector<PageItem> PlotBoxes(const platform::PageRecord& page) {
  // The frame is shared state that a graph sets as it is drawn, so the boxes must be collected
  // before another page is drawn.
  const reports::TimeGraphFrame& f = reports::Frame;
  std::vector<PageItem> boxes;
  for (const PageItem& item : page.items) {
    if (item.kind != PageItem::Fill || item.x1 <= f.LM || item.y1 <= f.TOP) continue;
    // The last column ends at W - RM - 1, one pixel before the right frame line, so a bar there
    // still passes. A bar standing on the plot bottom has y2 equal to TOP + 20 LH + 2 and passes
    // too.
    if (item.x2 >= f.W - f.RM || item.y2 > f.TOP + 20 * f.LH + 2) continue;
    // A full-height bar in the first column would start at this same corner, so the colour is
    // compared as well as the position.
    if (item.x1 == f.LM + 1 && item.y1 == f.TOP + 1 && item.color == f.plot) continue;  // the plot itself
    boxes.push_back(item);
  }
  return boxes;
}

// Body text whose "M" is 11 pixels wide.
class WideMMetrics : public platform::SyntheticMetrics {
 public:
  int TextWidth(const platform::FontSpec& font, std::string_view text) const override {
    if (font.role == platform::FontRole::Body && text == "M") return 11;
    return SyntheticMetrics::TextWidth(font, text);
  }
};

class TimeGraphTest : public ReportTest {};

// The right margin takes up what the whole-pixel columns leave over. At width 632, 570 div 68
// gives BW 8, the plot is 68 x 8 + 2 = 546 pixels wide, and RM is 632 - 49 - 546 = 37. Widths 999
// and 1000 stand on either side of the change of colour scheme.
TEST_F(TimeGraphTest, FrameGeometryAndSchemeByPageWidth) {
  struct Case {
    int width;
    int LM, BW, RM;
    Color interior, framePen, background;
  } cases[] = {
      // 7-pixel characters: LM = 49, BW = (W - 49 - 11 - 2) div 68.
      {632, 49, 8, 37, kBlue, platform::kWhite, reports::kButtonFace},
      {999, 49, 13, 64, kBlue, platform::kWhite, reports::kButtonFace},
      {1000, 49, 13, 65, platform::kWhite, platform::kBlack, platform::kWhite},
      {1200, 49, 16, 61, platform::kWhite, platform::kBlack, platform::kWhite},
  };
  Load("cocomo2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    DrawnPage page = Draw(84, 1, true, {0, 0, c.width, 1085});
    const reports::TimeGraphFrame& f = reports::Frame;
    EXPECT_EQ(f.LM, c.LM);
    EXPECT_EQ(f.BW, c.BW);
    EXPECT_EQ(f.RM, c.RM);
    EXPECT_EQ(f.TOP, f.HB + kLH);
    EXPECT_EQ(f.BH, 12);  // trunc(0.81 x 16)
    EXPECT_EQ(page.result.height, f.TOP + 392);  // 24.5 lines
    // The plot spans exactly 68 columns plus its two frame pixels.
    EXPECT_EQ(c.width - f.RM - f.LM, 68 * f.BW + 2);
    // The three samples are the first pixel inside the plot, a point on the left frame line below
    // its corner, and a point in the margin left of the plot.
    EXPECT_EQ(ColourAt(page.page, f.LM + 1, f.TOP + 1), c.interior);
    EXPECT_EQ(ColourAt(page.page, f.LM, f.TOP + 5), c.framePen);
    EXPECT_EQ(ColourAt(page.page, 3, f.HB + 5), c.background);
    EXPECT_EQ(page.result.pageCount, 1);
  }
}

// The left margin is seven character widths, so LM 70 shows that the limited width of 10 is used
// in the layout; an unlimited 11 would give 77. With HB at -1, TOP is one line lower, at kLH - 1.
TEST_F(TimeGraphTest, AnElevenPixelMIsTakenAsTenAndHeadersOffStartAtTheTop) {
  Load("cocomo2");
  WideMMetrics metrics;
  reports::RecordedPage drawn = reports::RecordPage(core::curest, 86, {.headers = false}, metrics);
  EXPECT_EQ(reports::Frame.CW, 10);
  EXPECT_EQ(reports::Frame.LM, 70);
  EXPECT_EQ(reports::Frame.HB, -1);
  EXPECT_EQ(reports::Frame.TOP, kLH - 1);
  // The outer frame starts at y 0.
  bool outerAtTop = std::any_of(drawn.page.items.begin(), drawn.page.items.end(), [](const PageItem& i) {
    return i.kind == PageItem::Fill && i.y1 == 0 && i.x1 == 0 && i.color == reports::kButtonFace;
  });
  EXPECT_TRUE(outerAtTop);
}

// Many cases come in pairs around a limit: 10 months still step by 1, and 10.01 step by 2. A step
// of 0 means that no regular ticks are drawn, which happens for zero and for values beyond the
// largest range.
TEST_F(TimeGraphTest, AxisSteps) {
  struct MonthCase {
    float completion;
    int step;
  } months[] = {{0, 0},    {0.6f, 1},  {10, 1},     {10.01f, 2}, {24.2f, 5},  {50, 5},     {51, 10},
                {150, 25}, {300, 50},  {1000, 100}, {1001, 500}, {5000, 500}, {5000.5f, 0}, {6000, 0}};
  Load("cocomo2");
  for (const MonthCase& c : months) {
    // MonthAxisStep has no argument and reads the current estimate, so changing this field is
    // enough and no page has to be drawn.
    core::curest->completion = c.completion;
    EXPECT_EQ(reports::MonthAxisStep(), c.step) << c.completion;
  }
  struct ValueCase {
    float value;
    int step;
  } values[] = {{0, 0},        {0.4f, 1},     {5, 1},        {5.5f, 2},     {25.1f, 10},    {100, 20},
                {101, 25},     {151, 50},     {301, 100},    {1000, 200},   {1001, 250},    {2500, 500},
                {5000, 1000},  {10000, 2000}, {15000, 2500}, {25000, 5000}, {25001, 10000}, {32766, 10000},
                {32767, 0},    {-3, 10000}};
  for (const ValueCase& c : values) EXPECT_EQ(reports::ValueAxisStep(c.value), c.step) << c.value;
}

// At 24.2 months the step is 5, so ticks and grid lines stand at 5, 10, 15 and 20. When no tick
// fits, the right end carries a single label instead: 0.6 is below its step of 1 and 6000 has step
// 0, so both show the completion itself, while zero shows 1.
TEST_F(TimeGraphTest, MonthsAxisLabelsByCompletion) {
  struct Case {
    float completion;
    std::vector<std::string> labels;  // on the axis line after "0"
    int gridLines;
  } cases[] = {
      {24.2f, {"5", "10", "15", "20"}, 4},
      {0, {"1"}, 0},
      {0.6f, {"0.600"}, 0},
      {6000, {"6000.0"}, 0},
  };
  Load("cocomo2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.completion);
    core::curest->completion = c.completion;
    DrawnPage page = Draw(86);
    const reports::TimeGraphFrame& f = reports::Frame;
    int axisY = f.TOP + 20 * f.LH + 3;
    std::vector<std::string> labels;
    int gridLines = 0;
    for (const PageItem& item : page.page.items) {
      if (item.kind == PageItem::Text && item.y1 == axisY && item.x1 > f.LM) {
        labels.push_back(core::TrimLeading(item.text));
      }
      if (item.kind == PageItem::Line && item.x1 == item.x2 && item.y1 == f.TOP && item.y2 == f.TOP + 325) {
        ++gridLines;  // a grid line ends 20.3 lines below the plot top
      }
    }
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(gridLines, c.gridLines);
    // The right end of the axis is at the plot's right edge.
    const PageItem* last = page.Find(c.labels.back());
    ASSERT_NE(last, nullptr);
    // The untrimmed text is measured, since leading blanks take up width too, at 7 pixels a
    // character.
    int lastRight = last->x1 + static_cast<int>(last->text.size()) * 7;
    if (c.gridLines == 0) {
      EXPECT_EQ(lastRight, f.W - f.RM);
    } else {
      EXPECT_LT(lastRight, f.W - f.RM);  // the last tick is short of the edge
    }
  }
}

TEST_F(TimeGraphTest, LegendEntriesByModel) {
  struct Case {
    const char* fixture;
    bool quarters;  // the entries stand on the quarter positions
  } cases[] = {{"cocomo2", false}, {"cosysmo", true}, {"cocomo81_two", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    Restart();
    reports::StampReportDateTime();
    Load(c.fixture);
    DrawnPage page = Draw(84);
    const reports::TimeGraphFrame& f = reports::Frame;
    std::vector<std::string> shown, expected;
    std::vector<int> xs;
    for (const PageItem& item : page.page.items) {
      if (item.kind == PageItem::Text && (item.y1 == f.TOP + 22 * f.LH || item.y1 == f.TOP + 23 * f.LH) &&
          item.text != "Months") {
        shown.push_back(item.text);
        // The colour box stands four characters left of its name, so this is the x of the box.
        xs.push_back(item.x1 - 4 * f.CW);
      }
    }
    int count = core::curest->model->PhaseCount;
    for (int p = 0; p <= 6; ++p) {
      // Phases 1 to PhaseCount are listed. Phase 0 joins them unless the model has five phases or
      // is of kind 3, and phase 6 also appears when it is enabled. The vectors are compared in
      // order, so the names must be drawn by rising phase number.
      bool listed = (p >= 1 && p <= count) || (p == 0 && count != 5 && core::curest->model->ModelKind != 3) ||
                    (p == 6 && core::PhaseEnabled(6));
      if (listed) expected.push_back(core::PhaseName(p));
    }
    EXPECT_EQ(shown, expected);
    // With CW 7 and RM 37 on a 632-pixel page the first quarter position is 588 / 4 = 147; the
    // other layout starts at 3 CW = 21.
    int q1 = (f.W - f.CW - f.RM) / 4;
    EXPECT_EQ(std::count(xs.begin(), xs.end(), q1) > 0, c.quarters);
    EXPECT_EQ(std::count(xs.begin(), xs.end(), 3 * f.CW) > 0, !c.quarters);
  }
}

TEST_F(TimeGraphTest, TheITBoxHasABlackOutlineOnScreenOnly) {
  Load("cocomo2");
  for (int width : {632, 1200}) {
    DrawnPage page = Draw(84, 1, true, {0, 0, width, 1085});
    const reports::TimeGraphFrame& f = reports::Frame;
    const PageItem* label = page.Find(core::PhaseName(4));
    ASSERT_NE(label, nullptr);
    // The box is centred in its text line: with LH 16 and BH 12 it starts 2 pixels below the top
    // of the text. Sampling 3 pixels further down keeps clear of the corner.
    int x = label->x1 - 4 * f.CW, y0 = label->y1 + (f.LH - f.BH) / 2;
    EXPECT_EQ(ColourAt(page.page, x, y0 + 3), platform::kBlack) << width;
    // The left edge is black at both widths; the inside is what changes with the colour scheme.
    EXPECT_EQ(ColourAt(page.page, x + 5, y0 + 3), (width < 1000 ? reports::kButtonFace : Color{192, 192, 192}));
  }
}

TEST_F(TimeGraphTest, AnUncalculatedEstimateDrawsNoBars) {
  Load("cocomo2");
  // Zeroing the completion after loading leaves the rest of the estimate in place, so this field
  // alone must suppress the bars.
  core::curest->completion = 0;
  for (int code : {83, 84, 86}) {
    SCOPED_TRACE(code);
    DrawnPage page = Draw(code);
    EXPECT_TRUE(PlotBoxes(page.page).empty());
    if (code == 86) {
      // The milestone graph labels all 20 rows even without bars. It has increments where the
      // other two graphs have a value axis, so the checks below are skipped for it.
      for (int i = 1; i <= 20; ++i) EXPECT_TRUE(page.Has("Incr " + core::FormatInt(i, 2)));
      continue;
    }
    const reports::TimeGraphFrame& f = reports::Frame;
    const PageItem* zero = nullptr;
    for (const PageItem& item : page.page.items) {
      if (item.kind == PageItem::Text && item.text == "0" && item.y1 == f.TOP + 19 * f.LH + 3) zero = &item;
    }
    ASSERT_NE(zero, nullptr);
    // A one-digit label is 7 pixels wide and ends one character before the plot. Without data the
    // value axis still runs from 0 at the bottom to 1 at the top.
    EXPECT_EQ(zero->x1 + 7, f.LM - 7);
    bool oneAtTop = std::any_of(page.page.items.begin(), page.page.items.end(), [&](const PageItem& i) {
      return i.kind == PageItem::Text && i.text == "1" && i.y1 == f.TOP && i.x1 + 7 == f.LM - 7;
    });
    EXPECT_TRUE(oneAtTop);
  }
}

TEST_F(TimeGraphTest, StaffingAndCostStacksReachThePlotTopInPhaseOrder) {
  struct Case {
    const char* fixture;
    int code;
  } cases[] = {{"cocomo2", 84}, {"cocomo81_two", 84}, {"cocomo81_one", 83}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.code));
    Restart();
    reports::StampReportDateTime();
    Load(c.fixture);
    int code = c.code;
    DrawnPage page = Draw(code);
    const reports::TimeGraphFrame& f = reports::Frame;
    std::vector<PageItem> boxes = PlotBoxes(page.page);
    ASSERT_FALSE(boxes.empty());
    // This starts far below the plot, which is about 20 lines of 16 pixels high, so the first box
    // replaces it.
    int highest = f.TOP + 1000;
    int bottom = f.TOP + 20 * f.LH + 2;
    for (size_t i = 0; i < boxes.size(); ++i) {
      const PageItem& b = boxes[i];
      highest = std::min(highest, b.y1);
      // Columns are counted from LM + 1, the first pixel inside the frame line.
      EXPECT_EQ((b.x1 - f.LM - 1) % f.BW, 0);
      EXPECT_EQ(b.x2 - b.x1, f.BW);
      // A box sits on the plot bottom or on the box below it in its column.
      bool onBottom = b.y2 == bottom;
      // This relies on the drawing order: a column is finished from the bottom up before the next
      // begins. As y2 is exclusive, equal edges mean neither a gap nor an overlap.
      bool onPrevious = i > 0 && boxes[i - 1].x1 == b.x1 && boxes[i - 1].y1 == b.y2;
      EXPECT_TRUE(onBottom || onPrevious) << i;
    }
    // The tallest stack is cut at the frame's top line.
    EXPECT_EQ(highest, f.TOP + 1);
    EXPECT_TRUE(page.Has(code == 84 ? "Staffing" : "K$/Month"));
  }
}

TEST_F(TimeGraphTest, MilestoneRowsPerIncrement) {
  Load("cocomo81_two");
  DrawnPage page = Draw(86);
  const reports::TimeGraphFrame& f = reports::Frame;
  std::vector<PageItem> boxes = PlotBoxes(page.page);
  ASSERT_FALSE(boxes.empty());
  std::vector<int> rows;
  for (const PageItem& b : boxes) {
    // With a 16-pixel line the bars start 3 pixels below their row line.
    EXPECT_EQ((b.y1 - f.TOP - 3) % f.LH, 0);
    EXPECT_EQ(b.y2 - b.y1, f.BH);
    // Rows count from 1: a bar at TOP + 3 is in row 1 and one at TOP + 19 in row 2. The highest
    // row must therefore equal the number of increments.
    rows.push_back((b.y1 - f.TOP - 3) / f.LH + 1);
  }
  EXPECT_EQ(*std::max_element(rows.begin(), rows.end()), core::curest->increments);
  EXPECT_EQ(*std::min_element(rows.begin(), rows.end()), 1);
  // The last phase of the last increment ends at the right edge of the plot.
  int right = 0;
  for (const PageItem& b : boxes) right = std::max(right, b.x2);
  // The plot interior ends at W - RM - 1; one pixel is allowed for rounding months to pixels.
  EXPECT_NEAR(right, f.W - f.RM - 1, 1);
}

// At width 40 the column formula gives 40 - 49 - 11 - 2 = -22, and -22 div 68 truncates to 0. The
// graphs must still finish and draw their axis title with zero-width columns.
TEST_F(TimeGraphTest, AVeryNarrowPageDrawsWithoutColumns) {
  Load("cocomo2");
  for (int code : {83, 84, 86}) {
    SCOPED_TRACE(code);
    DrawnPage page = Draw(code, 1, false, {0, 0, 40, 1085});
    EXPECT_EQ(reports::Frame.BW, 0);
    EXPECT_TRUE(page.Has("Months"));
    EXPECT_TRUE(PlotBoxes(page.page).empty());
  }
}

}  // namespace
}  // namespace reports_test
