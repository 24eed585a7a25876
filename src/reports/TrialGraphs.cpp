// The graphs of the Monte Carlo trials: 75 probability bars and the
// cumulative probability curve of one kind of trial result, over a yellow
// plot with the value axis below. A page loads, bins and draws up to 50,000
// trials in fixed tables, without allocating.
#include <algorithm>
#include <cmath>

#include "core/DisplayNames.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "reports/Graphs.h"
#include "reports/ReportTexts.h"

namespace reports {

using platform::Canvas;
using platform::Color;

// LoadTrialValues fills this table, and the axis, binning and drawing code reads it. The values
// stand at 1..count, and maximum stays 0 when no value is positive, which the curve and the bars
// take as nothing to plot.
TrialTable TrialValues;

namespace {

constexpr Color kYellow{255, 255, 0}, kGreen{0, 128, 0}, kBlue{0, 0, 255};
constexpr int kPlotLines = 22;

struct TrialFrame {
  int16_t W = 0, CW = 0, LH = 0, HB = 0, TOP = 0, LM = 0, BW = 0, R = 0, BOT = 0;
};
// The frame of the page being drawn: DrawTrialGraphFrame resets and fills it, then the tick, grid,
// curve and bar routines read it.
TrialFrame TF;

bool IsCosysmo() { return core::curest->model != nullptr && core::curest->model->ModelKind == 3; }

std::string AxisTitle(int choice) {
  switch (choice) {
    case 0: return "Effort (" + core::EffortUnitName() + ")";
    case 1: return "Cost (K" + CurrencyText(core::curest->model) + ")";
    case 3: return IsCosysmo() ? "Size" : "Size (KSLOC)";
    default: return "Duration (Months)";
  }
}

// Needs f.W and f.HB already set. The font is chosen first because the character width and line
// height measured here scale the whole plot.
void SetTrialGeometry(Canvas& canvas, TrialFrame& f) {
  SetReportTextFont(canvas);
  f.CW = Check16(canvas.TextWidth("M"));
  f.LH = Check16(canvas.TextHeight("Sample Text"));
  f.TOP = Check16(f.HB + static_cast<long long>(std::trunc(1.5 * f.LH)));
  f.LM = Check16(static_cast<long long>(std::trunc(4.5 * f.CW)));
  // A page too narrow for one pixel a bar gets bars of no width.
  f.BW = Check16(std::max(0, (f.W - 2 * f.CW - f.LM - 1) / kProbabilityBins));
  // With W 632 and CW 8, LM is 36, BW is 579 / 75 = 7 and R is 36 + 525 + 2 = 563.
  // DrawProbabilityBars gets the same 7 back from R - LM - 1.
  f.R = Check16(f.LM + kProbabilityBins * f.BW + 2);
  f.BOT = Check16(f.TOP + 2 + kPlotLines * f.LH);
}

void DrawTrialTicks(Canvas& canvas, int32_t step, int labelY) {
  const TrialFrame& f = TF;
  float m = TrialValues.maximum;
  int n = static_cast<int>(std::trunc(m / step));
  // A maximum below one step, such as 0.4 with step 1, reaches no tick, so the maximum itself is
  // written at the right end. The return also keeps a zero n out of the division below.
  if (n == 0) {
    TextOutRight(canvas, f.R, labelY, core::TrimLeading(core::TrimTrailing(core::FormatRealGrouped(10, 2, m))));
    return;
  }
  canvas.SetPenColor(platform::kBlack);
  // The pixel distance between ticks: a maximum of 7.5 with step 1 gives n = 7, and an inner width
  // of 526 makes p about 70.1.
  float p = (static_cast<float>(n) * step / m) * static_cast<float>(f.R - f.LM - 1) / n;
  int bottom = f.TOP + Round16(22.3 * f.LH);
  for (int i = 1; i <= n; ++i) {
    int x = Round16(static_cast<double>(i * p) + f.LM);
    std::string label = core::FormatIntGrouped(static_cast<int64_t>(i) * step, 9);
    TextOutRight(canvas, x, labelY, core::TrimLeading(core::TrimTrailing(label)));
    // The label is already placed; this holds the line inside the right border.
    if (x >= f.R) x = f.R - 1;
    DrawLine(canvas, x, f.TOP, x, bottom);
  }
}

void DrawTrialAxis(Canvas& canvas) {
  const TrialFrame& f = TF;
  int labelY = Check16(f.TOP + kPlotLines * f.LH + 3);
  TextOutAt(canvas, f.LM, labelY, "0");
  int32_t step = TrialAxisStep();
  if (step > 0) {
    DrawTrialTicks(canvas, step, labelY);
  } else {
    // A step of 0 means that no value is positive or that the maximum is above 100,000,000.
    float m = TrialValues.maximum;
    TextOutRight(canvas, f.R, labelY, m == 0 ? "1" : core::FormatRealGrouped(12, 0, m));
  }
}

void DrawTrialGraphFrame(Canvas& canvas, const PageRequest& request, PageResult& result, int code) {
  TrialFrame& f = TF;
  f = TrialFrame{};
  f.W = Check16(request.rect.right);
  std::string title = AxisTitle(request.xAxis);
  canvas.SetBrushColor(platform::kWhite);
  HeaderRequest header = PageHeader(request, code);
  header.header = kButtonFace;
  // The header is drawn before the geometry is set because its height decides where the plot
  // begins.
  f.HB = DrawReportHeader(canvas, header);
  SetTrialGeometry(canvas, f);
  result.height = Check16(static_cast<long long>(std::trunc(f.TOP + 24.5 * f.LH)));
  DrawBox(canvas, 0, f.HB + 1, f.W, result.height, platform::kBlack, platform::kWhite);
  DrawBox(canvas, f.LM, f.TOP, f.R, f.BOT, platform::kBlack, platform::kWhite);
  canvas.SetBrushColor(kYellow);
  canvas.FillRect({f.LM + 1, f.TOP + 1, f.R - 1, f.BOT - 1});
  canvas.SetBrushColor(platform::kWhite);
  TextOutCentred(canvas, Geometry.M, Geometry.W - Geometry.M, f.TOP + 23 * f.LH + 3, title);
  // The axis follows the yellow fill, which would otherwise cover the tick lines.
  DrawTrialAxis(canvas);
}

void DrawProbabilityGrid(Canvas& canvas) {
  const TrialFrame& f = TF;
  float h = static_cast<float>(kPlotLines * f.LH - 1) / 10;
  for (int m = 1; m <= 10; ++m) {
    int y = m == 10 ? f.TOP : Round16(f.TOP + kPlotLines * f.LH - static_cast<double>(m * h));
    canvas.SetPenColor(platform::kBlack);
    DrawLine(canvas, f.LM - 4, y, f.R, y);
    // Labels are centred on their grid line, but the 100% label is held at the plot top instead of
    // rising above it.
    int labelTop = std::max<int>(y - f.LH / 2, f.TOP);
    TextOutRight(canvas, f.LM - 7, labelTop, core::FormatInt(10 * m, 3) + "%");
  }
}

int CurveY(float fraction, bool first) {
  const TrialFrame& f = TF;
  double height = static_cast<double>(f.BOT - f.TOP - 1) * fraction;
  int y = (f.BOT - 1) - (first ? Trunc16(height) : Round16(height));
  y = std::max<int>(y, f.TOP);
  return first ? std::min<int>(y, f.BOT - 1) : y;
}

void DrawCumulativeCurve(Canvas& canvas) {
  const TrialFrame& f = TF;
  int c = f.R - f.LM;
  // Each bin takes d whole pixels, rounded up so that the bins needed fit kCurveBins; c then
  // becomes the number of bins that fit the width. The floor of 1 keeps d usable as a divisor.
  int d = std::max<int>(1, core::CeilSmallInt(static_cast<float>(c) / kCurveBins));
  c = std::clamp(c / d, 1, kCurveBins);
  TextOutAt(canvas, f.CW, f.HB + 5, "Probability");
  TextOutRight(canvas, f.LM - 7, f.TOP + 21 * f.LH + 3, "0%");
  DrawProbabilityGrid(canvas);
  if (!(TrialValues.maximum > 0)) return;
  std::array<float, kCurveBins + 1> bins;
  BinCumulative(bins, c);
  canvas.SetPenColor(kBlue);
  int x = f.LM, y = CurveY(bins[1], true);
  for (int k = 2; k <= c; ++k) {
    int x2 = Check16(k * d + f.LM - 1), y2 = CurveY(bins[k], false);
    canvas.Line(x, y, x2, y2);
    x = x2;
    y = y2;
  }
  int last = Check16(c * d + f.LM - 1);
  // With a single bin the loop above draws nothing, and this is the curve's only stroke.
  canvas.Line(last, y, last, y);
}

void DrawProbabilityBars(Canvas& canvas) {
  const TrialFrame& f = TF;
  int bw = std::max(0, (f.R - f.LM - 1) / kProbabilityBins);
  TextOutAt(canvas, f.CW, f.HB + 5, "Probability");
  TextOutRight(canvas, f.LM - 7, f.TOP + 21 * f.LH + 3, "0");
  if (!(TrialValues.maximum > 0)) return;
  std::array<float, kProbabilityBins + 1> bins;
  BinProbabilities(bins);
  for (int k = 1; k <= kProbabilityBins; ++k) {
    int x1 = (k - 1) * bw + f.LM + 1;
    // A bin at 1 reaches TOP and an empty one gives BOT and no box. Truncating upwards on the page
    // leaves even a tiny share at least one pixel high.
    int top = Trunc16(f.BOT - static_cast<double>(f.BOT - f.TOP) * bins[k]);
    if (top < f.BOT) DrawBox(canvas, x1, top, x1 + bw, f.BOT, kGreen, kBlue);
  }
}

void DrawTrialGraph(Canvas& canvas, const PageRequest& request, PageResult& result, int code,
                    void (*body)(Canvas&)) {
  result.pageCount = 1;
  // Loading comes first because the axis drawn with the frame needs the maximum.
  LoadTrialValues(request.xAxis);
  DrawTrialGraphFrame(canvas, request, result, code);
  body(canvas);
}

}  // namespace

// Choice 0 is effort, 1 cost in thousands, 2 duration and the rest size, matching AxisTitle. The
// current estimate must exist.
void LoadTrialValues(int choice) {
  TrialTable& t = TrialValues;
  const core::EstimateRecord* e = core::curest;
  t.count = std::clamp<int32_t>(e->trialcount, 0, core::NUMTRIALS);
  t.maximum = 0;
  float hours = (choice == 0 && core::IsEffortInPersonHours() && e->model) ? e->model->HoursPerPM : 1.0f;
  bool cosysmo = IsCosysmo();
  for (int32_t i = 1; i <= t.count; ++i) {
    float v;
    switch (choice) {
      case 0: v = e->mc_trials_effort[i] * hours; break;
      case 1: v = e->mc_trials_cost[i] / 1000; break;
      case 2: v = e->mc_trials_completion[i]; break;
      default: v = static_cast<float>(cosysmo ? e->mc_trials_size[i] : e->mc_trials_size[i] / 1000); break;
    }
    // An infinite value would become the maximum and flatten the graph, and a NaN has no bin, so
    // both count as 0.
    if (!std::isfinite(v)) v = 0;
    t.values[i] = v;
    if (v > t.maximum) t.maximum = v;
  }
}

int32_t TrialAxisStep() {
  float m = TrialValues.maximum;
  if (!(m > 0) || m > 1e9f) return 0;
  int64_t n = static_cast<int64_t>(std::ceil(static_cast<double>(m)));
  if (n <= 10) return 1;
  if (n <= 20) return 2;
  if (n <= 50) return 5;
  if (n <= 100) return 10;
  // From here the step is 25, 50 or 100 times a power of ten, doubled once u reaches 10,000. A
  // maximum of 20,000 gives u = 100 and step 2,500; 1,500,000 gives u = 10,000 and step 500,000.
  int64_t u = 1;
  while (u < 1000000) {
    if (n <= 200 * u) return static_cast<int32_t>(25 * u * (u >= 10000 ? 2 : 1));
    if (n <= 500 * u) return static_cast<int32_t>(50 * u * (u >= 10000 ? 2 : 1));
    if (n <= 1000 * u) return static_cast<int32_t>(100 * u * (u >= 10000 ? 2 : 1));
    u *= 10;
  }
  return 0;
}

void BinProbabilities(std::array<float, kProbabilityBins + 1>& bins) {
  bins.fill(0);
  const TrialTable& t = TrialValues;
  if (!(t.maximum > 0)) return;
  for (int32_t i = 1; i <= t.count; ++i) {
    // With a maximum of 50, the value 25 gives 37.5 and so bin 38. The maximum itself gives 76 and
    // is clamped into bin 75; negative values go to bin 1.
    int k = static_cast<int>(std::trunc(t.values[i] / t.maximum * kProbabilityBins)) + 1;
    bins[std::clamp(k, 1, kProbabilityBins)] += 1;
  }
  int peak = 1;
  for (int k = 2; k <= kProbabilityBins; ++k) {
    if (bins[k] > bins[peak]) peak = k;
  }
  // A fraction of the fullest bin, kept as a real: the fullest bin reaches
  // the plot top and every other bar stands in proportion to it.
  float most = bins[peak];
  if (most <= 0) return;
  for (int k = 1; k <= kProbabilityBins; ++k) bins[k] /= most;
}

void BinCumulative(std::array<float, kCurveBins + 1>& bins, int c) {
  bins.fill(0);
  const TrialTable& t = TrialValues;
  c = std::clamp(c, 1, kCurveBins);
  if (!(t.maximum > 0)) return;
  for (int32_t i = 1; i <= t.count; ++i) {
    // Rounds to the nearest of c points, unlike the bars: with c = 11, half the maximum lands in
    // bin 6 and the maximum in bin 11.
    int k = static_cast<int>(std::nearbyint(t.values[i] / t.maximum * (c - 1))) + 1;
    bins[std::clamp(k, 1, c)] += 1;
  }
  // The counts become running sums and then fractions. Since every trial lands in 1..c, bins[c]
  // ends at 1; entries beyond c stay 0.
  for (int k = 2; k <= c; ++k) bins[k] += bins[k - 1];
  if (t.count > 0) {
    for (int k = 1; k <= c; ++k) bins[k] /= static_cast<float>(t.count);
  }
}

void DrawCumulativeProbabilityGraph(Canvas& canvas, const PageRequest& request, PageResult& result) {
  DrawTrialGraph(canvas, request, result, 82, DrawCumulativeCurve);
}

void DrawProbabilityGraph(Canvas& canvas, const PageRequest& request, PageResult& result) {
  DrawTrialGraph(canvas, request, result, 85, DrawProbabilityBars);
}

}  // namespace reports
