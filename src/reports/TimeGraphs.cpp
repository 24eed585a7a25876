// The graphs over time: the frame they share (colour scheme, geometry from
// the font, plot frame, legend, months axis) and the staffing, cost profile
// and milestone graphs drawn into it.
#include <algorithm>
#include <cmath>

#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/TextHelpers.h"
#include "reports/Graphs.h"
#include "reports/ReportTexts.h"

namespace reports {

using platform::Canvas;
using platform::Color;

// The one frame the drawing helpers here read. DrawTimeGraphFrame resets and fills it for each
// graph, so it must run before anything that uses a position or colour from it.
TimeGraphFrame Frame;

namespace {

constexpr Color kBlue{0, 0, 255}, kNavy{0, 0, 128}, kGrey{128, 128, 128}, kAqua{0, 255, 255};
constexpr Color kSilver{192, 192, 192}, kLight230{230, 230, 230}, kLight245{245, 245, 245};
constexpr int kColumns = 68;
constexpr int kPlotLines = 20;

// The colours of a scheme: screen (W < 1,000) or light (printer pages).
void ChooseScheme(TimeGraphFrame& f) {
  using platform::kBlack;
  using platform::kWhite;
  f.light = f.W >= 1000;
  if (f.light) {
    f.background = f.plot = kWhite;
    f.frame = f.grid = kBlack;
    f.phasePen.fill(kBlack);
    f.phaseBrush = {kWhite, kGrey, kLight230, kBlack, kSilver, kWhite, kLight245};
  } else {
    f.background = kButtonFace;
    f.plot = kBlue;
    f.frame = f.grid = kWhite;
    f.phasePen = {kWhite, kNavy, kGrey, kBlack, kButtonFace, kWhite, kAqua};
    // On screen a bar's outline has the colour of its fill, so it does not show; the light scheme
    // outlines in black instead.
    f.phaseBrush = f.phasePen;
  }
}

// W and HB must already be set, since the margins and TOP are derived from them. The font is
// selected first because the measurements below depend on it.
void SetFrameGeometry(Canvas& canvas, TimeGraphFrame& f) {
  SetReportTextFont(canvas);
  int cw = canvas.TextWidth("M");
  f.CW = Check16(cw == 11 ? 10 : cw);
  f.LH = Check16(canvas.TextHeight("Sample Text"));
  f.LM = Check16(7 * f.CW);
  int rm = f.CW + 4;
  f.TOP = Check16(f.HB + f.LH);
  // A page too narrow for one pixel a column gets columns of no width.
  f.BW = Check16(std::max(0, (f.W - f.LM - rm - 2) / kColumns));
  // The right margin takes up what the whole-pixel columns leave over. With W = 640 and CW = 8, LM
  // is 56 and BW is 570 / 68 = 8, so RM becomes 38 and the inside of the plot is exactly 68 * 8 =
  // 544 pixels wide.
  f.RM = Check16(f.W - kColumns * f.BW - f.LM - 2);
  f.BH = Check16(static_cast<long long>(std::trunc(0.81 * f.LH)));
}

// Twenty text lines plus three pixels for the frame; the month labels hang from here, so frame,
// fill and labels move together.
int PlotBottom() { return Check16(Frame.TOP + kPlotLines * Frame.LH + 3); }

// Where a legend entry stands across the page.
enum LegendPlace : uint8_t { X0, X33, X35, X67, X70, Q1, Q2 };
struct LegendEntry {
  int8_t phase;
  LegendPlace place;
  int8_t row;
};
struct LegendRow {
  bool tx;
  int phases;  // 0: any other count
  bool cosysmo;
  std::array<LegendEntry, 6> entries;  // phase -1 ends the list
};

// The first matching row wins, so the rows with a definite count must stand before the row with 0
// of the same tx value. An entry list shorter than six needs its -1 to stop DrawLegend.
constexpr LegendRow kLegends[] = {
    {true, 2, false, {{{0, Q1, 22}, {1, Q1, 23}, {2, Q2, 22}, {6, Q2, 23}, {-1, X0, 0}}}},
    {true, 3, false, {{{0, X0, 22}, {1, X0, 23}, {2, X35, 23}, {3, X70, 22}, {6, X70, 23}, {-1, X0, 0}}}},
    {true, 0, false, {{{0, X0, 22}, {1, X0, 23}, {2, X33, 22}, {3, X33, 23}, {4, X67, 22}, {6, X67, 23}}}},
    {false, 2, false, {{{0, X0, 23}, {1, X35, 23}, {2, X70, 23}, {-1, X0, 0}}}},
    {false, 3, false, {{{0, X0, 22}, {1, X0, 23}, {2, X70, 22}, {3, X70, 23}, {-1, X0, 0}}}},
    {false, 4, true, {{{1, Q1, 22}, {2, Q1, 23}, {3, Q2, 23}, {4, Q2, 22}, {-1, X0, 0}}}},
    {false, 5, false, {{{1, X0, 22}, {2, X0, 23}, {3, X33, 23}, {4, X67, 22}, {5, X67, 23}, {-1, X0, 0}}}},
    {false, 0, false, {{{0, X0, 22}, {1, X0, 23}, {2, X35, 23}, {3, X70, 22}, {4, X70, 23}, {-1, X0, 0}}}},
};

// Without an estimate or model the count is 0 and the general row is taken. A four-phase model
// without phase 6 gets the row for 4 only when its ModelKind is 3; otherwise it falls through to
// the last row.
const LegendRow& ChooseLegend() {
  const models::ModelRecord* m = core::curest ? core::curest->model : nullptr;
  int count = m ? m->PhaseCount : 0;
  bool cosysmo = m && m->ModelKind == 3;
  bool tx = core::PhaseEnabled(6);
  for (const LegendRow& row : kLegends) {
    if (row.tx != tx) continue;
    if (row.phases == 0 || (row.phases == count && (!row.cosysmo || cosysmo))) return row;
  }
  return kLegends[std::size(kLegends) - 1];
}

int LegendX(LegendPlace place) {
  const TimeGraphFrame& f = Frame;
  // This spreads entries over the width less 3 CW on both sides, while quarter measures from the
  // left edge of the page. With W = 640, CW = 8 and RM = 38, X35 gives 24 + 207 = 231 and Q1 gives
  // 148.
  auto at = [&](double share) { return 3 * f.CW + static_cast<int>(std::trunc((f.W - 6 * f.CW) * share)); };
  auto quarter = [&](double share) { return static_cast<int>(std::trunc((f.W - f.CW - f.RM) * share)); };
  switch (place) {
    case X33: return at(0.33);
    case X35: return at(0.35);
    case X67: return at(0.67);
    case X70: return at(0.70);
    case Q1: return quarter(0.25);
    case Q2: return quarter(0.66);
    default: return 3 * f.CW;
  }
}

void DrawLegend(Canvas& canvas) {
  for (const LegendEntry& e : ChooseLegend().entries) {
    if (e.phase < 0) break;
    DrawPhaseLegendEntry(canvas, e.phase, LegendX(e.place), e.row);
  }
  // The entries leave the brush in the colour of the last phase, so it is put back before the axis
  // labels are written.
  canvas.SetBrushColor(Frame.background);
}

void DrawMonthTicks(Canvas& canvas, int step, float completion, int labelY) {
  const TimeGraphFrame& f = Frame;
  int n = static_cast<int>(std::trunc(completion / step));
  // The duration is shorter than one step, so its value is written at the right end in place of
  // ticks; this also keeps n out of the division below.
  if (n == 0) {
    TextOutRight(canvas, f.W - f.RM, labelY, core::FormatReal(10, 3, completion));
    return;
  }
  canvas.SetPenColor(f.grid);
  // The pixels per step: the part of the axis covered by whole steps, divided among them. For 24
  // months the step is 5 and n is 4; on an axis 546 pixels wide p is 113.75, and the ticks stop at
  // month 20, short of the right edge.
  float p = (static_cast<float>(n) * step / completion) * static_cast<float>(f.W - f.RM - f.LM) / n;
  int bottom = Round16(20.3 * f.LH) + f.TOP;
  for (int i = 1; i <= n; ++i) {
    int x = Round16(static_cast<double>(i * p) + f.LM);
    TextOutRight(canvas, x, labelY, core::FormatInt(static_cast<int64_t>(i) * step, 4));
    DrawLine(canvas, x, f.TOP, x, bottom);
  }
}

void DrawMonthAxis(Canvas& canvas) {
  const TimeGraphFrame& f = Frame;
  int labelY = PlotBottom();
  TextOutAt(canvas, f.LM, labelY, "0");
  float completion = core::curest ? core::curest->completion : 0;
  // A step of 0 means there is no scale to draw, because the duration is 0 or above 5000. The
  // right end is then labelled "1" or with the duration itself.
  int step = MonthAxisStep();
  if (step > 0) {
    DrawMonthTicks(canvas, step, completion, labelY);
  } else {
    TextOutRight(canvas, f.W - f.RM, labelY, completion == 0 ? "1" : core::FormatReal(10, 1, completion));
  }
}

// Finds the step of the first row whose bound n does not pass.
template <typename Row, size_t N>
int StepFor(const Row (&rows)[N], int n, int otherwise) {
  // The rows must ascend by upTo, since the first bound that holds n decides. Zero, negative and
  // too large numbers all get the fallback step.
  if (n <= 0) return otherwise;
  for (const Row& row : rows) {
    if (n <= row.upTo) return row.step;
  }
  return otherwise;
}

struct StepRow {
  int upTo, step;
};
// The steps keep the axis to ten ticks at most: 50 months give ten steps of 5, and the fallback of
// 500 gives ten at the 5000 limit.
constexpr StepRow kMonthSteps[] = {{10, 1}, {20, 2}, {50, 5}, {100, 10}, {200, 25}, {500, 50}, {1000, 100}};
// Here the limit is six ticks, as with 150 in steps of 25, because the labels are stacked
// vertically.
constexpr StepRow kValueSteps[] = {{5, 1},       {10, 2},      {25, 5},      {50, 10},     {100, 20},
                                   {150, 25},    {300, 50},    {500, 100},   {1000, 200},  {1500, 250},
                                   {2500, 500},  {5000, 1000}, {10000, 2000}, {15000, 2500}, {25000, 5000}};

}  // namespace

int16_t Round16(double value) {
  double r = std::nearbyint(value);
  // Written as a negated range test so that NaN, for which both comparisons are false, also throws
  // instead of reaching the cast.
  if (!(r >= -32768 && r <= 32767)) throw RangeError();
  return static_cast<int16_t>(r);
}

int16_t Trunc16(double value) {
  double r = std::trunc(value);
  if (!(r >= -32768 && r <= 32767)) throw RangeError();
  return static_cast<int16_t>(r);
}

void DrawBox(Canvas& canvas, int x1, int y1, int x2, int y2, Color pen, Color brush) {
  canvas.SetBrushColor(brush);
  canvas.FillRect({Check16(x1), Check16(y1), Check16(x2), Check16(y2)});
  // An empty or reversed box gets no outline, so a bar of height 0 leaves no stray line. Otherwise
  // the outline runs on x2 - 1 and y2 - 1, which lets neighbouring bars share a coordinate without
  // overlapping.
  if (x2 <= x1 || y2 <= y1) return;
  canvas.SetPenColor(pen);
  int r = x2 - 1, b = y2 - 1;
  canvas.Line(x1, y1, r, y1);
  canvas.Line(r, y1, r, b);
  canvas.Line(r, b, x1, b);
  canvas.Line(x1, b, x1, y1);
}

int16_t MonthAxisStep() {
  float completion = core::curest ? core::curest->completion : 0;
  if (completion == 0 || completion > 5000) return 0;
  return static_cast<int16_t>(StepFor(kMonthSteps, core::CeilSmallInt(completion), 500));
}

int16_t ValueAxisStep(float value) {
  // Values above 32766 get no scale, which keeps the rounded-up number within 16 bits. A value of
  // 40 falls under the bound 50 and is marked in steps of 10.
  if (value == 0 || value > 32766) return 0;
  return static_cast<int16_t>(StepFor(kValueSteps, core::CeilSmallInt(value), 10000));
}

void DrawPhaseLegendEntry(Canvas& canvas, int phase, int x, int row) {
  const TimeGraphFrame& f = Frame;
  canvas.SetPenColor(platform::kBlack);
  canvas.SetBrushColor(f.background);
  int top = Check16(f.TOP + row * f.LH);
  TextOutAt(canvas, x + 4 * f.CW, top, core::PhaseName(phase));
  // The IT box keeps a black outline on screen, where its colour is the
  // background's.
  Color pen = (phase == 4 && !f.light) ? platform::kBlack : f.phasePen[phase];
  // Centres the box on its text line: with LH = 16 and BH = 12 it starts 2 pixels down.
  int y0 = top + (f.LH - f.BH) / 2;
  DrawBox(canvas, x, y0, x + 3 * f.CW, y0 + f.BH, pen, f.phaseBrush[phase]);
}

// The order matters: ChooseScheme needs W, the header needs the colours, and SetFrameGeometry
// needs the HB that the header answers. Below the plot come the month labels, "Months" on row 21
// and the legend on rows 22 and 23, all inside the height of 24.5 lines.
void DrawTimeGraphFrame(Canvas& canvas, const PageRequest& request, PageResult& result, int code) {
  TimeGraphFrame& f = Frame;
  f = TimeGraphFrame{};
  f.W = Check16(request.rect.right);
  ChooseScheme(f);
  canvas.SetBrushColor(f.background);
  HeaderRequest header = PageHeader(request, code);
  header.body = f.background;
  header.header = kButtonFace;
  f.HB = DrawReportHeader(canvas, header);
  SetFrameGeometry(canvas, f);
  result.height = Check16(static_cast<long long>(std::trunc(f.TOP + 24.5 * f.LH)));
  DrawBox(canvas, 0, f.HB + 1, f.W, result.height, platform::kBlack, f.background);
  DrawBox(canvas, f.LM, f.TOP, f.W - f.RM, PlotBottom(), f.frame, f.background);
  canvas.SetPenColor(platform::kBlack);
  canvas.SetBrushColor(f.plot);
  // Fills one pixel inside the box just drawn, so its outline survives around the plot colour.
  canvas.FillRect({f.LM + 1, f.TOP + 1, Check16(f.W - f.RM - 1), Check16(PlotBottom() - 1)});
  canvas.SetBrushColor(f.background);
  TextOutAt(canvas, f.W / 2, f.TOP + 21 * f.LH, "Months");
  DrawLegend(canvas);
  DrawMonthAxis(canvas);
}

// ---- Staffing and cost profile ---------------------------------------------

namespace {

using WindowValue = float (*)(int phase, float from, float to);

struct ColumnValues {
  float values[79][7] = {};  // [column 1..78][phase 0..6]
  int columns = 0;
  float maximum = 0;
};

float StaffInWindow(int phase, float from, float to) {
  float s = to - from;
  float v = core::PhaseEffortInWindow(phase, from, to);
  // Dividing by the length of the window turns effort into average staff: 6 units of effort over 2
  // months give 3. An empty window skips the division.
  return s > 0 ? v / s : v;
}

float ThousandsInWindow(int phase, float from, float to) {
  // Scaling the divisor gives thousands per month in one step: a cost of 30000 over 2 months is
  // 30000 / 2000 = 15.
  float s = (to - from) * 1000;
  float v = core::PhaseCostInWindow(phase, from, to);
  return s > 0 ? v / s : v;
}

// Cuts the duration into equal windows, one per column, and asks value for each enabled phase.
// With 34 months and 68 columns a window is half a month, and column 3 covers months 1.0 to 1.5. A
// current estimate is required.
void FillColumns(ColumnValues& c, WindowValue value) {
  const TimeGraphFrame& f = Frame;
  c.columns = f.BW > 0 ? (f.W - f.RM - f.LM - 2) / f.BW : 0;
  float completion = core::curest->completion;
  if (!(completion > 0) || c.columns <= 0) return;
  float s = completion / c.columns;
  for (int i = 1; i <= c.columns && i <= 78; ++i) {
    float t0 = (i - 1) * s, total = 0;
    for (int j = 0; j <= 6; ++j) {
      if (!core::PhaseEnabled(j)) continue;
      c.values[i][j] = value(j, t0, t0 + s);
      total += c.values[i][j];
    }
    // The maximum is that of the stacked totals, not of a single phase, because it scales whole
    // columns. It stays 0 when nothing was filled, and then no bars are drawn.
    c.maximum = std::max(c.maximum, total);
  }
}

void DrawValueTicks(Canvas& canvas, int step, float maximum) {
  const TimeGraphFrame& f = Frame;
  int n = static_cast<int>(std::trunc(maximum / step));
  if (n == 0) {
    TextOutRight(canvas, f.LM - 7, f.TOP, core::FormatReal(7, 3, maximum));
    return;
  }
  // One pixel less than the plot lines keeps the highest possible tick inside the frame. For a
  // maximum of 40 and LH = 16, p is 319 / 4 = 79.75 and the fourth tick lands at TOP + 1.
  float p = (static_cast<float>(n) * step / maximum) * static_cast<float>(kPlotLines * f.LH - 1) / n;
  for (int k = 1; k <= n; ++k) {
    int y = Round16(f.TOP + kPlotLines * f.LH - static_cast<double>(k * p));
    canvas.SetPenColor(f.grid);
    DrawLine(canvas, f.LM - 5, y, f.W - f.RM, y);
    // Labels are centred on their tick, except that one near the top is held at TOP so it does not
    // climb out of the plot.
    int labelTop = std::max<int>(y - f.LH / 2, f.TOP);
    TextOutRight(canvas, f.LM - 7, labelTop, core::FormatInt(static_cast<int64_t>(k) * step, 7));
  }
}

void DrawValueAxis(Canvas& canvas, const std::string& title, float maximum) {
  const TimeGraphFrame& f = Frame;
  int step = ValueAxisStep(maximum);
  TextOutAt(canvas, f.CW, f.HB + 2, title);
  TextOutRight(canvas, f.LM - 7, f.TOP + 19 * f.LH + 3, "0");
  if (step > 0) {
    DrawValueTicks(canvas, step, maximum);
  } else {
    TextOutRight(canvas, f.LM - 7, f.TOP, maximum != 0 ? core::FormatReal(7, 0, maximum) : "1");
  }
}

// Stacks each column's phases from the plot bottom upward; a stack that would
// leave the plot is cut at its top line.
void DrawColumnBars(Canvas& canvas, const ColumnValues& c) {
  const TimeGraphFrame& f = Frame;
  if (!(c.maximum > 0)) return;
  // Pixels per unit, with the tallest column filling the plot: for LH = 16 and a maximum of 40
  // this is 322 / 40 = 8.05, so a phase value of 15 is 120 pixels high after truncation.
  float q = static_cast<float>(kPlotLines * f.LH + 2) / c.maximum;
  for (int i = 1; i <= c.columns && i <= 78; ++i) {
    int base = f.TOP + kPlotLines * f.LH + 2;
    for (int j = 0; j <= 6; ++j) {
      if (!core::PhaseEnabled(j) || !(c.values[i][j] > 0)) continue;
      int x1 = (i - 1) * f.BW + f.LM + 1;
      int top = base - Trunc16(static_cast<double>(q) * c.values[i][j]);
      if (top <= f.TOP) top = f.TOP + 1;
      DrawBox(canvas, x1, top, x1 + f.BW, base, f.phasePen[j], f.phaseBrush[j]);
      // The next enabled phase stands on top of this one, so phase order is stacking order from
      // the bottom.
      base = top;
    }
  }
}

void DrawColumnGraph(Canvas& canvas, const PageRequest& request, PageResult& result, int code,
                     WindowValue value, const std::string& title) {
  result.pageCount = 1;
  // The frame comes first because the column count is taken from its geometry. The axis is drawn
  // before the bars, which therefore cover its grid lines.
  DrawTimeGraphFrame(canvas, request, result, code);
  ColumnValues columns;
  FillColumns(columns, value);
  DrawValueAxis(canvas, title, columns.maximum);
  DrawColumnBars(canvas, columns);
}

void DrawMilestoneBars(Canvas& canvas) {
  const TimeGraphFrame& f = Frame;
  const core::EstimateRecord* e = core::curest;
  // The caller must have ruled out a completion of 0, which would divide by zero here.
  float sc = static_cast<float>(f.W - f.RM - f.LM - 2) / e->completion;
  int increments = std::clamp<int>(e->increments, 0, core::kIncrementMax);
  for (int i = 1; i <= increments; ++i) {
    int y1 = f.TOP + (i - 1) * f.LH + (f.LH == 8 ? 1 : 3);
    for (int k = 0; k <= 6; ++k) {
      if (!core::PhaseEnabled(k)) continue;
      float a = e->phasestart[k][i];
      // Start and end are both rounded from their distance to month 0, not from a rounded width,
      // so a phase that begins where another ends meets it without a gap. At 16 pixels a month, a
      // start of 3 and a duration of 2.5 give offsets 48 and 88.
      int x1 = Round16(static_cast<double>(a * sc)) + f.LM + 1;
      int x2 = Round16(static_cast<double>((a + e->duration[k][i]) * sc)) + f.LM + 1;
      if (x1 < x2) DrawBox(canvas, x1, y1, x2, y1 + f.BH, f.phasePen[k], f.phaseBrush[k]);
    }
  }
}

}  // namespace

void DrawStaffingGraph(Canvas& canvas, const PageRequest& request, PageResult& result) {
  DrawColumnGraph(canvas, request, result, 84, StaffInWindow, "Staffing");
}

void DrawCostProfileGraph(Canvas& canvas, const PageRequest& request, PageResult& result) {
  DrawColumnGraph(canvas, request, result, 83, ThousandsInWindow,
                  core::Concat({"K", CurrencyText(core::curest->model), "/Month"}));
}

void DrawMilestoneGraph(Canvas& canvas, const PageRequest& request, PageResult& result) {
  result.pageCount = 1;
  DrawTimeGraphFrame(canvas, request, result, 86);
  const TimeGraphFrame& f = Frame;
  // All increment rows are named, up to kIncrementMax, even those for which the estimate has no
  // bars.
  for (int i = 1; i <= core::kIncrementMax; ++i) {
    TextOutAt(canvas, f.CW, f.TOP + (i - 1) * f.LH, "Incr " + core::FormatInt(i, 2));
  }
  if (core::curest->completion != 0) DrawMilestoneBars(canvas);
}

}  // namespace reports
