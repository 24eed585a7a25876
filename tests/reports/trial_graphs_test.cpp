// The graphs of the Monte Carlo trials on the recording canvas: the axis
// step, the bars in proportion to their counts, the cumulative curve, the
// trial count in the header and the guards of a very narrow page.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/Estimate.h"
#include "core/TextHelpers.h"
#include "reports/Graphs.h"
#include "reports/ReportFixture.h"

namespace reports_test {
namespace {

using platform::PageItem;

constexpr platform::Color kBarBlue{0, 0, 255};

class TrialGraphTest : public ReportTest {
 protected:
  // Gives the current estimate these effort trials (and the same costs,
  // durations and sizes).
  void SetTrials(const std::vector<float>& values) {
    core::EstimateRecord* e = core::curest;
    e->trialcount = static_cast<int32_t>(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      e->mc_trials_effort[i + 1] = values[i];
      e->mc_trials_cost[i + 1] = values[i];
      e->mc_trials_completion[i + 1] = values[i];
      e->mc_trials_size[i + 1] = values[i];
    }
  }
  DrawnPage DrawGraph(int code, int xAxis = 0, int width = 632) {
    platform::RecordingCanvas canvas(metrics_);
    reports::PageRequest request;
    request.rect = {0, 0, width, 1085};
    request.xAxis = xAxis;
    DrawnPage drawn;
    drawn.result = reports::ReportToCanvas(core::curest, code, canvas, request);
    drawn.page = canvas.TakePage();
    return drawn;
  }
};

// The probability bars: blue boxes, left to right.
std::vector<PageItem> Bars(const platform::PageRecord& page) {
  std::vector<PageItem> bars;
  for (const PageItem& item : page.items) {
    if (item.kind == PageItem::Fill && item.color == kBarBlue) bars.push_back(item);
  }
  return bars;
}

// The curve: its blue lines in drawing order.
std::vector<PageItem> CurveLines(const platform::PageRecord& page) {
  std::vector<PageItem> lines;
  for (const PageItem& item : page.items) {
    if (item.kind == PageItem::Line && item.color == kBarBlue) lines.push_back(item);
  }
  return lines;
}

TEST_F(TrialGraphTest, AxisStepByLargestValue) {
  struct Case {
    float maximum;
    int32_t step;
  } cases[] = {{0, 0},           {0.6f, 1},         {10, 1},           {20, 2},           {37.2f, 5},
               {100, 10},        {150, 25},         {500, 50},         {1000, 100},       {1001, 250},
               {999999, 100000}, {1.5e6f, 500000},  {2.5e6f, 1000000}, {7e6f, 2000000},   {1.5e7f, 5000000},
               {4.5e7f, 10000000}, {9.5e7f, 20000000},     {1.2e8f, 0},       {2e9f, 0}};
  for (const Case& c : cases) {
    reports::TrialValues.maximum = c.maximum;
    EXPECT_EQ(reports::TrialAxisStep(), c.step) << c.maximum;
  }
}

TEST_F(TrialGraphTest, ValueAxisLabels) {
  struct Case {
    float maximum;
    std::vector<std::string> labels;  // right of "0" on the axis line
  } cases[] = {
      {37.2f, {"5", "10", "15", "20", "25", "30", "35"}},
      {0.6f, {"0.60"}},
      {1.2e8f, {"120,000,000"}},
      {9.5e7f, {"20,000,000", "40,000,000", "60,000,000", "80,000,000"}},
      {0, {"1"}},
  };
  Load("cocomo2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maximum);
    SetTrials({c.maximum / 2, c.maximum});
    DrawnPage page = DrawGraph(85, 2);
    int axisY = -1;
    for (const PageItem& item : page.page.items) {
      if (item.kind == PageItem::Text && item.text == "0" && axisY < 0 && item.y1 > 300) axisY = item.y1;
    }
    std::vector<std::string> labels;
    for (const PageItem& item : page.page.items) {
      if (item.kind == PageItem::Text && item.y1 == axisY && item.text != "0") {
        labels.push_back(core::TrimLeading(item.text));
      }
    }
    EXPECT_EQ(labels, c.labels);
    EXPECT_TRUE(page.Has("Duration (Months)"));
  }
}

TEST_F(TrialGraphTest, OneTrialIsOneFullBarInTheLastBinAndACurveJumpingAtTheEnd) {
  Load("cocomo2");
  SetTrials({42});
  DrawnPage bars = DrawGraph(85);
  std::vector<PageItem> shown = Bars(bars.page);
  ASSERT_EQ(shown.size(), 1u);
  // 7-pixel characters: LM = 31, BW = 7, R = 558.
  EXPECT_EQ(shown[0].x1, 74 * 7 + 31 + 1);
  int top = shown[0].y1;
  EXPECT_EQ(shown[0].y2 - top, 22 * kLH + 2);
  EXPECT_FALSE(bars.Has("Trials:"));

  std::vector<PageItem> curve = CurveLines(DrawGraph(82).page);
  ASSERT_EQ(curve.size(), 527u);  // 526 segments and the last pixel
  EXPECT_EQ(curve.front().x1, 31);
  EXPECT_EQ(curve.front().y1, top + 22 * kLH + 1);  // 0 % at the start
  EXPECT_EQ(curve.back().x1, 527 + 31 - 1);
  EXPECT_EQ(curve.back().y1, top);  // 100 % at the right end
}

TEST_F(TrialGraphTest, BarHeightsAreInProportionToTheCounts) {
  Load("cocomo2");
  std::vector<float> trials(10, 100.0f);
  trials.insert(trials.end(), 5, 50.0f);  // bin trunc(0.5 x 75) + 1 = 38
  SetTrials(trials);
  std::vector<PageItem> shown = Bars(DrawGraph(85).page);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].x1, 37 * 7 + 31 + 1);
  int full = shown[1].y2 - shown[1].y1, half = shown[0].y2 - shown[0].y1;
  EXPECT_EQ(full, 22 * kLH + 2);
  EXPECT_EQ(full, 2 * half);
}

TEST_F(TrialGraphTest, TheHeaderShowsTheTrialCountWithSeparators) {
  Load("cocomo2");
  std::vector<float> trials(1000);
  for (int i = 0; i < 1000; ++i) trials[i] = 10.0f + static_cast<float>(i % 37);
  SetTrials(trials);
  for (int code : {82, 85}) {
    DrawnPage page = DrawGraph(code);
    EXPECT_TRUE(page.Has("Trials:")) << code;
    EXPECT_TRUE(page.Has("1,000")) << code;
  }
  // The cumulative fractions rise to 1 and never fall.
  reports::LoadTrialValues(0);
  std::array<float, reports::kCurveBins + 1> bins;
  reports::BinCumulative(bins, 527);
  EXPECT_FLOAT_EQ(bins[527], 1.0f);
  for (int k = 2; k <= 527; ++k) ASSERT_GE(bins[k], bins[k - 1]);
}

TEST_F(TrialGraphTest, AxisTitleByChoice) {
  Load("cocomo2");
  SetTrials({5, 10});
  struct Case {
    int choice;
    const char* title;
  } cases[] = {{0, "Effort (Person-Months)"}, {1, "Cost (K$)"}, {2, "Duration (Months)"}, {3, "Size (KSLOC)"}};
  for (const Case& c : cases) EXPECT_TRUE(DrawGraph(82, c.choice).Has(c.title)) << c.choice;
  // Cost and size are loaded in thousands.
  reports::LoadTrialValues(1);
  EXPECT_FLOAT_EQ(reports::TrialValues.maximum, 0.01f);
  reports::LoadTrialValues(3);
  EXPECT_FLOAT_EQ(reports::TrialValues.maximum, 0.01f);
}

TEST_F(TrialGraphTest, AllValuesZeroDrawOnlyTheFrameAndGrid) {
  Load("cocomo2");
  SetTrials({0, 0, 0});
  DrawnPage curve = DrawGraph(82);
  EXPECT_TRUE(CurveLines(curve.page).empty());
  for (const char* label : {"0%", "10%", "50%", "100%", "0", "1"}) EXPECT_TRUE(curve.Has(label)) << label;
  EXPECT_TRUE(Bars(DrawGraph(85).page).empty());
}

TEST_F(TrialGraphTest, WideAndVeryNarrowPages) {
  Load("cocomo2");
  SetTrials({1, 2, 3, 4});
  // More than 4,800 plot pixels: bins of several pixels, the last point
  // inside the plot.
  std::vector<PageItem> wide = CurveLines(DrawGraph(82, 0, 10000).page);
  ASSERT_FALSE(wide.empty());
  EXPECT_LE(static_cast<int>(wide.size()), reports::kCurveBins);
  EXPECT_LT(wide.back().x1, 10000 - 14);
  // Too narrow for a pixel a bar: nothing divides by the bar width.
  for (int code : {82, 85}) {
    DrawnPage narrow = DrawGraph(code, 0, 30);
    EXPECT_TRUE(narrow.Has("Probability")) << code;
    EXPECT_GT(narrow.result.height, 0);
  }
}

}  // namespace
}  // namespace reports_test
