// The Risk report: the Monte Carlo trials of the estimate as a percentile
// table of size, effort, cost and duration; and the sorts of the trial arrays.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "reports/PageReports.h"
#include "reports/ReportTexts.h"
#include "reports/TrialSorts.h"

namespace reports {

using platform::Canvas;

namespace {

// Sorts the first n values ascending, in place, by comparing values a gap apart and halving the
// gap until a last pass with gap 1. For n = 10 the gaps are 4, 2 and 1. That last pass is a plain
// insertion sort, so it alone guarantees the order; the wider ones just move values most of the
// way sooner.
template <class T>
void ShellSort(std::span<T> values, int n) {
  // The count is tested before any access: a negative one, or one beyond the span or NUMTRIALS,
  // raises RangeError.
  if (n < 0 || static_cast<size_t>(n) > values.size() || n > core::NUMTRIALS) throw RangeError();
  if (n < 2) return;
  for (int gap = std::max((n - 1) / 2, 1);; gap /= 2) {
    for (int i = 0; i <= n - 1 - gap; ++i) {
      int c = i;
      while (values[c] > values[c + gap]) {
        std::swap(values[c], values[c + gap]);
        // After a swap the smaller value may belong further down, so the walk steps back one gap.
        // It stops at 0 to keep the index from going negative.
        c = c > gap ? c - gap : 0;
      }
    }
    if (gap == 1) return;
  }
}

// Right edges of the five columns, the distance from an edge to its vertical line, and the
// decimals for effort, cost and duration.
struct RiskColumns {
  int p = 0, size = 0, effort = 0, cost = 0, duration = 0, gap = 0;
  int de = 1, dc = 1, dd = 1;
};

RiskColumns Layout(Canvas& canvas) {
  const ReportGeometry& g = Geometry;
  RiskColumns c;
  c.p = Check16(g.M + canvas.TextWidth("Probability"));
  // The space right of the label column is split in four. With W = 700, M = 10 and a label 70
  // wide, p is 80 and 152.5 rounds to 152, giving edges 232, 384 and 536. The last edge is set to
  // the margin, 690, so rounding does not shift it.
  int cw = static_cast<int>(std::nearbyint((g.W - g.M - c.p) / 4.0));
  c.size = Check16(c.p + cw);
  c.effort = Check16(c.p + 2 * cw);
  c.cost = Check16(c.p + 3 * cw);
  c.duration = g.W - g.M;
  c.gap = static_cast<int>(std::nearbyint(cw * 0.05));
  return c;
}

void Titles(Canvas& canvas, const RiskColumns& c, int y) {
  const ReportGeometry& g = Geometry;
  TextOutRight(canvas, c.effort, y, "Effort");
  TextOutRight(canvas, c.cost, y, "Cost");
  TextOutRight(canvas, c.duration, y, "Duration");
  int y2 = Check16(y + g.LH);
  TextOutCentred(canvas, g.M, c.p, y2, "Probability");
  TextOutRight(canvas, c.size, y2, "Size");
  TextOutRight(canvas, c.effort, y2, core::Concat({"(", core::EffortUnitName(), ")"}));
  std::string currency = CurrencyText(core::curest->model);
  // An empty currency text falls back to "$"; a longer one is cut to its first character.
  TextOutRight(canvas, c.cost, y2, "(K" + (currency.empty() ? std::string("$") : currency.substr(0, 1)) + ")");
  TextOutRight(canvas, c.duration, y2, "(Months)");
}

// The position counts from 1 in the sorted arrays. The four arrays are sorted separately, so a row
// shows the same percentile of four quantities and not the results of a single trial.
void Row(Canvas& canvas, const RiskColumns& c, int y, const std::string& label, int position) {
  const core::EstimateRecord* e = core::curest;
  TextOutRight(canvas, c.p, y, label);
  TextOutRight(canvas, c.size, y, core::FormatSizeGrouped(10, e->mc_trials_size[position]));
  TextOutRight(canvas, c.effort, y, core::FormatEffortGrouped(10, c.de, e->mc_trials_effort[position]));
  TextOutRight(canvas, c.cost, y, core::FormatRealGrouped(11, c.dc, e->mc_trials_cost[position] / 1000));
  TextOutRight(canvas, c.duration, y, core::FormatRealGrouped(11, c.dd, e->mc_trials_completion[position]));
}

}  // namespace

void ShellSortSingles(std::span<float> values, int n) { ShellSort(values, n); }
void ShellSortDoubles(std::span<double> values, int n) { ShellSort(values, n); }

// The sorted position that row k (1..20) of n trials reads: k x (n div 20),
// and for fewer than 20 trials the k twentieth of them rounded up.
int RiskRowPosition(int k, int n) {
  int step = n / 20;
  // With 1000 trials the step is 50, so row 1 reads position 50 and row 20 reads position 1000.
  if (step > 0) return k * step;
  // With 10 trials, row 3 gives (30 + 19) / 20 = 2 and row 20 gives 219 / 20 = 10, so neighbouring
  // rows can read the same position.
  return std::max(1, (k * n + 19) / 20);
}

// Sorts the estimate's own trial arrays, so the order in which the trials ran, and the match
// between arrays by position, is lost. The count is clamped first, and the clamped value is
// returned for callers to index with.
int SortTrials(core::EstimateRecord* e) {
  const int n = std::clamp(e->trialcount, 0, core::NUMTRIALS);
  ShellSortDoubles(e->mc_trials_size.Entries(n), n);
  ShellSortSingles(e->mc_trials_effort.Entries(n), n);
  ShellSortSingles(e->mc_trials_cost.Entries(n), n);
  ShellSortSingles(e->mc_trials_completion.Entries(n), n);
  return n;
}

void DrawRiskPage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  core::EstimateRecord* e = core::curest;
  // Sorting must come first: both the choice of decimals and the rows rely on the largest value
  // standing at position n.
  const int n = SortTrials(e);
  result.pageCount = 1;
  int h = DrawReportHeader(canvas, PageHeader(OnePage(request), 136));
  const ReportGeometry& g = Geometry;
  RiskColumns c = Layout(canvas);
  int y = Check16(h + 3 * g.G);
  Titles(canvas, c, y);
  // The rule falls halfway into the 3G gap between the second title line and the first row.
  int rule = Check16(y + g.LH + (3 * g.G) / 2 + g.LH);
  DrawLine(canvas, 0, rule, g.W - 1, rule);
  y = Check16(y + g.LH + 3 * g.G);
  const int largest = std::max(n, 1);
  // Decimals are chosen once per column from its largest value, so a column stays uniform. Cost is
  // compared with 1,000,000,000 because Row divides it by 1000, which makes the limit 1,000,000 as
  // printed.
  c.de = e->mc_trials_effort[largest] < 1000000 ? 1 : 0;
  c.dc = e->mc_trials_cost[largest] < 1000000000 ? 1 : 0;
  c.dd = e->mc_trials_completion[largest] < 1000000 ? 1 : 0;
  if (n > 1) {
    for (int k = 1; k <= 20; ++k) {
      y = Check16(y + g.LH);
      Row(canvas, c, y, core::FormatInt(5 * k, 3) + "%", RiskRowPosition(k, n));
    }
  } else if (n == 1) {
    // A single trial has no spread, so it is shown as one 50% row.
    y = Check16(y + g.LH);
    Row(canvas, c, y, "50%", 1);
  }
  int bottom = Check16(y + (3 * g.G) / 2 + g.LH);
  DrawFrame(canvas, h + 1, bottom);
  for (int x : {c.p, c.size, c.effort, c.cost}) DrawLine(canvas, x + c.gap, h, x + c.gap, bottom);
  ReportPageEnd(canvas);
  result.height = Check16(bottom + 1);
}

}  // namespace reports
