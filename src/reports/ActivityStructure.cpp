// The Activity report (one page: each phase's effort spread over the model's
// activities) and the Structure report (the component tree, one row per
// component in pre-order).
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "reports/PageReports.h"
#include "reports/ReportTexts.h"

namespace reports {

using platform::Canvas;

namespace {

// Cuts the fraction off rather than rounding: Frac(0.75, 1001) is 750.
int Frac(double f, int s) { return static_cast<int>(std::trunc(f * s)); }

// ---- Activity ----

struct ActivityColumns {
  // Right edge of the activity names, where the page's vertical rule is drawn; the value columns
  // divide the width from here to the right margin.
  int A = 0;
  std::vector<int> col;      // col[1..t]
  int phaseCol[8] = {};      // column of each enabled phase 0..7
  int total = 0;
};

// Splits the width right of the names evenly over the enabled phases and one total column. With W
// 1000, M 10, A 190 and all eight phases enabled, t is 9 and w is 88, so the columns end at 278,
// 366 and so on up to 894, and the last at 990.
ActivityColumns ActivityLayout(Canvas& canvas) {
  const ReportGeometry& g = Geometry;
  const models::ModelRecord* m = core::curest->model;
  int widest = 0;
  for (int a = 1; a <= std::min<int>(m->ActivityCount, models::kActivityMax); ++a) {
    widest = std::max(widest, canvas.TextWidth(core::ActivityName(a) + " X"));
  }
  ActivityColumns c;
  c.A = Check16(g.M + widest);
  int enabled = 0;
  for (int p = 0; p <= 7; ++p) enabled += core::PhaseEnabled(p) ? 1 : 0;
  int t = 1 + enabled;
  int w = (g.W - g.M - c.A) / t;
  c.col.assign(t + 1, 0);
  for (int i = 1; i < t; ++i) c.col[i] = Check16(c.A + i * w);
  // Set from the margin instead of A + t * w, so that the remainder of the division does not leave
  // the last column short of the edge.
  c.col[t] = g.W - g.M;
  int k = 1;
  for (int p = 0; p <= 6; ++p) {
    if (core::PhaseEnabled(p)) c.phaseCol[p] = c.col[k++];
  }
  // The total follows the last enabled phase of 0..6. With phase 7 disabled, k equals t here and
  // the total stands at the right margin; otherwise phase 7 takes that last column.
  c.total = c.col[k];
  if (core::PhaseEnabled(7)) c.phaseCol[7] = c.col[t];
  return c;
}

// Takes h as the bottom of the page header and hands back in y a position one line above the first
// row, because the row loop adds LH before it draws.
void ActivityHeadings(Canvas& canvas, const ActivityColumns& c, int& y, int h) {
  const ReportGeometry& g = Geometry;
  y = Check16(h + 3 * g.G);
  TextOutCentred(canvas, c.A, g.W, y, "Effort in " + core::EffortUnitName());
  y = Check16(y + 3 * g.G + g.LH);
  TextOutRight(canvas, c.total, y, "Total");
  y = Check16(y + g.LH);
  TextOutAt(canvas, g.M, y, "Activity");
  for (int p = 0; p <= 6; ++p) {
    if (core::PhaseEnabled(p)) TextOutRight(canvas, c.phaseCol[p], y, PhaseAbbrev(p));
  }
  // The total column's heading names the range really summed, so its ends move when phase 0 or
  // phase 6 is disabled.
  int first = core::PhaseEnabled(0) ? 0 : 1;
  int last = core::PhaseEnabled(6) ? 6 : LastDevelopmentPhase();
  TextOutRight(canvas, c.total, y, PhaseAbbrev(first) + " to " + PhaseAbbrev(last));
  if (core::PhaseEnabled(7)) TextOutRight(canvas, c.phaseCol[7], y, PhaseAbbrev(7));
  DrawLine(canvas, 0, y + (3 * g.G) / 2 + g.LH, g.W - 1, y + (3 * g.G) / 2 + g.LH);
  y = Check16(y + 3 * g.G);
}

// One row of values: each enabled phase 0..6, their total, and phase 7.
void ActivityValues(Canvas& canvas, const ActivityColumns& c, int y, const double v[8], int decimals) {
  // Adds the unrounded values, so the printed total can differ in its last digit from the sum of
  // the printed figures. Phase 7 is shown beside it but never included.
  double total = 0;
  for (int p = 0; p <= 6; ++p) {
    if (!core::PhaseEnabled(p)) continue;
    TextOutRight(canvas, c.phaseCol[p], y, core::FormatEffortGrouped(8, decimals, static_cast<float>(v[p])));
    total += v[p];
  }
  TextOutRight(canvas, c.total, y, core::FormatEffortGrouped(8, decimals, static_cast<float>(total)));
  if (core::PhaseEnabled(7)) {
    TextOutRight(canvas, c.phaseCol[7], y, core::FormatEffortGrouped(8, decimals, static_cast<float>(v[7])));
  }
}

}  // namespace

// Finds the two size classes around the estimate's developed size and the fraction f between them.
// With bounds 2, 8, 32, 128 and 512, a size of 20 gives lower 1, upper 2 and f = 12 / 24 = 0.5.
// Equal lower and upper mean that the size lies outside the bounds, and f is then not needed.
SizePlace PlaceSize() {
  const models::ModelRecord* m = core::curest->model;
  double s = core::SumDevelopedSizes(core::curest->topcomponent);
  const auto& T = m->SizeClassBounds;
  SizePlace place;
  if (s > T[4]) {
    place.lower = place.upper = 4;
  } else if (s < T[0]) {
    place.lower = place.upper = 0;
  } else {
    // A size equal to a bound stays in the interval below it, with f = 1, except at T[0], which
    // gives lower 0 and f = 0. The test against 4 keeps the index inside the five bounds.
    place.upper = 1;
    while (place.upper < 4 && s > T[place.upper]) ++place.upper;
    place.lower = place.upper - 1;
    double span = static_cast<double>(T[place.upper]) - T[place.lower];
    // Thresholds a user model sets equal: no interpolation.
    place.f = span == 0 ? 0 : (s - T[place.lower]) / span;
  }
  return place;
}

// Interpolates the activity's share of a phase at the place PlaceSize found: shares of 10 and 14
// with f 0.5 give 12. Lower is 4 only above the top bound and upper is 0 only below the bottom
// one, so those two cases take the end value unchanged.
double ActivityPercent(int phase, int activity, const SizePlace& place) {
  const models::ModelRecord* m = core::curest->model;
  const auto& P = m->ActivityDistribution[core::curest->mode % 3][phase][activity];
  if (place.lower == 4) return P[4];
  if (place.upper != 0) return P[place.lower] + (P[place.upper] - P[place.lower]) * place.f;
  return P[0];
}

void DrawActivityPage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  result.pageCount = 1;
  int h = DrawReportHeader(canvas, PageHeader(OnePage(request), 1));
  const ReportGeometry& g = Geometry;
  ActivityColumns c = ActivityLayout(canvas);
  int y = 0;
  ActivityHeadings(canvas, c, y, h);
  // One choice for the whole page, made from the effort of phases 0 to 6, so that all rows and the
  // totals line up: one decimal below 1,000,000, none from there on.
  int decimals = core::PhaseRangeEffort(1, 6) + core::PhaseEffort(0) < 1000000 ? 1 : 0;
  SizePlace place = PlaceSize();
  // Collects the unrounded row values by phase; the closing row prints these sums through the same
  // function as the activities. Disabled phases stay at zero.
  double sums[8] = {};
  int n = std::min<int>(core::curest->model->ActivityCount, models::kActivityMax);
  for (int a = 1; a <= n; ++a) {
    y = Check16(y + g.LH);
    TextOutAt(canvas, g.M, y, core::ActivityName(a));
    double v[8] = {};
    for (int p = 0; p <= 7; ++p) {
      if (!core::PhaseEnabled(p)) continue;
      v[p] = core::PhaseEffort(p) * ActivityPercent(p, a, place) / 100;
      sums[p] += v[p];
    }
    ActivityValues(canvas, c, y, v, decimals);
  }
  DrawLine(canvas, 0, y + (3 * g.G) / 2 + g.LH, g.W - 1, y + (3 * g.G) / 2 + g.LH);
  y = Check16(y + 3 * g.G + g.LH);
  TextOutAt(canvas, g.M, y, "Totals");
  ActivityValues(canvas, c, y, sums, decimals);
  int bottom = Check16(y + (3 * g.G) / 2 + g.LH);
  DrawFrame(canvas, h + 1, bottom);
  DrawLine(canvas, c.A, h, c.A, bottom);
  ReportPageEnd(canvas);
  result.height = Check16(bottom + 1);
}

// ---- Structure ----

namespace {

// Column edges, running y, decimals and increment ranges shared by the steps of one page.
// StructureHeadings has to run first, since the rows and totals place their text by the edges it
// sets.
struct StructurePage {
  int LR = 0, NX = 0, SR = 0, ER = 0, CR = 0, XR = 0, NW = 0;
  int y = 0;
  int De = 1, Dc = 1;
  // Turns the last column from the increment into the EAF; no increment ranges are gathered then.
  bool cosysmo = false;
  // First and last increment of the rows' subtrees, by slot - first.
  std::vector<std::pair<int, int>> increments;
  int firstSlot = 0;
};

void StructureHeadings(Canvas& canvas, StructurePage& s, int h) {
  const ReportGeometry& g = Geometry;
  s.LR = Check16(canvas.TextWidth("Level") + g.M);
  s.NX = s.LR + g.M / 2;
  s.SR = Frac(0.63, g.W);
  s.ER = Frac(0.75, g.W);
  s.CR = Frac(0.88, g.W);
  s.XR = g.W - g.M;
  // Room kept free left of the size column's right edge, so that a long component name is cut
  // before it runs into the number.
  s.NW = canvas.TextWidth(" 99,999,999");
  s.cosysmo = core::curest->model->ModelKind == 3;
  s.y = Check16(h + 3 * g.G);
  TextOutRight(canvas, s.ER, s.y, "Effort in");
  s.y = Check16(s.y + g.LH);
  TextOutRight(canvas, s.SR, s.y, "Developed");
  TextOutRight(canvas, s.ER, s.y, "Person-");
  TextOutRight(canvas, s.CR, s.y, "Cost");
  if (!s.cosysmo) TextOutRight(canvas, s.XR, s.y, "Incre-");
  s.y = Check16(s.y + g.LH);
  TextOutAt(canvas, g.M, s.y, "Level");
  TextOutAt(canvas, s.NX, s.y, "Component Name");
  TextOutRight(canvas, s.SR, s.y, "Size");
  TextOutRight(canvas, s.ER, s.y, core::EffortUnitWord());
  TextOutRight(canvas, s.CR, s.y, CostHeading("(K", 3, ")"));
  TextOutRight(canvas, s.XR, s.y, s.cosysmo ? "EAF" : "ment");
}

// The first and last increment of the subtrees of slots first..last, in one
// backward pass over the pre-order list from the end to `first`: a
// component's descendants are the slots after it with a deeper level.
void ListIncrementRanges(StructurePage& s, int first, int last, int count) {
  struct Pending {
    int level, low, high;
  };
  std::vector<Pending> stack;
  s.increments.assign(last - first + 1, {0, 0});
  s.firstSlot = first;
  // Starts at the end of the list, not at the page's last row, because the subtree of a row on
  // this page may continue on later pages.
  for (int slot = count; slot >= first; --slot) {
    core::ComponentRecord* c = core::PreOrderList[slot];
    Pending mine{c->level, 0, 0};
    bool any = false;
    // The deeper entries on top of the stack are this component's children, each already holding
    // the range of its own subtree. For levels 1, 2, 2 whose leaves have increments 3 and 1, the
    // first slot pops both and gets 1 to 3.
    while (!stack.empty() && stack.back().level > c->level) {
      Pending child = stack.back();
      stack.pop_back();
      // A low of 0 means no increment; merging it would pull the minimum down to 0.
      if (child.low == 0) continue;
      mine.low = any ? std::min(mine.low, child.low) : child.low;
      mine.high = any ? std::max(mine.high, child.high) : child.high;
      any = true;
    }
    // Only a leaf's own increment counts; a parent's range comes from its children alone.
    if (c->firstchild == nullptr) mine.low = mine.high = c->increment;
    stack.push_back(mine);
    if (slot <= last) s.increments[slot - first] = {mine.low, mine.high};
  }
}

void StructureRow(Canvas& canvas, StructurePage& s, int slot) {
  const ReportGeometry& g = Geometry;
  core::ComponentRecord* c = core::PreOrderList[slot];
  s.y = Check16(s.y + g.LH);
  int edge = Frac(0.3, g.W);
  // Names are indented in four equal steps up to 0.3 of the width. With NX 40 and an edge of 300,
  // d is 65, so level 3 starts at 170; levels outside 1 to 4 start at the edge itself.
  int d = (edge - s.NX) / 4;
  int x = c->level >= 1 && c->level <= 4 ? s.NX + (c->level - 1) * d : edge;
  TextOutRight(canvas, s.LR, s.y, core::FormatIntGrouped(c->level, 3));
  TextOutAt(canvas, x, s.y, FitTextToWidth(canvas, s.SR - x - s.NW, core::TrimTrailing(c->name.str())));
  TextOutRight(canvas, s.SR, s.y, core::FormatSizeGrouped(8, core::DevelopedSize(c)));
  TextOutRight(canvas, s.ER, s.y, core::FormatEffortGrouped(9, s.De, core::ComponentPhaseEffortSum(c, 0, 6)));
  TextOutRight(canvas, s.CR, s.y, core::FormatRealGrouped(9, s.Dc, core::ComponentPhaseCostSum(c, 0, 6) / 1000));
  std::string last;
  if (s.cosysmo) {
    last = core::FormatReal(7, 4, ComponentEaf(c));
  } else {
    // Slots are counted over the whole list but the ranges start at the page's first slot, hence
    // the offset. A range of one increment prints as a single number, otherwise as "1 to 3".
    auto [f, l] = s.increments[slot - s.firstSlot];
    last = f == l ? core::FormatInt(f, 8) : core::FormatIntGrouped(f, 2) + " to " + core::FormatInt(l, 2);
  }
  TextOutRight(canvas, s.XR, s.y, last);
}

void StructureTotals(Canvas& canvas, StructurePage& s) {
  const ReportGeometry& g = Geometry;
  core::EstimateRecord* e = core::curest;
  if (e->increments <= 1) return;
  float i1 = e->effort[0][0] + e->effort[1][0] + e->effort[6][0];
  float c1 = e->cost[0][0] + e->cost[1][0] + e->cost[6][0];
  // Remembers whether the initial line was drawn, since that line also makes the gap below the
  // rows. Without it the breakage line adds the same gap, and so lands at the same height in both
  // cases.
  bool initial = i1 > 0;
  if (initial) {
    s.y = Check16(s.y + 3 * g.G + g.LH);
    TextOutAt(canvas, g.M, s.y, "Increment #1 Initial " + InitialPhaseList());
    TextOutRight(canvas, s.ER, s.y, core::FormatEffortGrouped(9, s.De, i1));
    TextOutRight(canvas, s.CR, s.y, core::FormatRealGrouped(9, s.Dc, c1 / 1000));
  }
  double bs = core::TotalBreakageSize(e);
  float be = 0, bc = 0;
  for (int i = 1; i <= e->increments; ++i) {
    for (int p = 1; p <= LastDevelopmentPhase(); ++p) {
      be += core::IncrementBreakageEffort(i, p);
      bc += core::IncrementBreakageCost(i, p);
    }
  }
  // Breakage size alone is enough to show the line, even with no breakage effort.
  if (be > 0 || bs > 0) {
    if (!initial) s.y = Check16(s.y + 3 * g.G + g.LH);
    s.y = Check16(s.y + g.LH);
    TextOutAt(canvas, g.M, s.y, "Total Breakage (all increments)");
    TextOutRight(canvas, s.SR, s.y, core::FormatSizeGrouped(8, bs));
    TextOutRight(canvas, s.ER, s.y, core::FormatEffortGrouped(9, s.De, be));
    TextOutRight(canvas, s.CR, s.y, core::FormatRealGrouped(9, s.Dc, bc / 1000));
  }
}

}  // namespace

void DrawStructurePage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  int16_t count = ListedComponentCount();
  int rows = ReportLinesPerPage(canvas, request.rect);
  const PageRequest shown = PagedRequest(request, count, rows, result);
  const int page = shown.page;
  int h = DrawReportHeader(canvas, PageHeader(shown, 155));
  const ReportGeometry& g = Geometry;
  StructurePage s;
  StructureHeadings(canvas, s, h);
  DrawLine(canvas, 0, s.y + (3 * g.G) / 2 + g.LH, g.W - 1, s.y + (3 * g.G) / 2 + g.LH);
  s.y = Check16(s.y + 3 * g.G);
  s.De = core::PhaseRangeEffort(0, 6) <= 10000 ? 1 : 0;
  s.Dc = core::PhaseRangeCost(0, 6) <= 10000000 ? 1 : 0;
  // Slots count from 1: with 40 rows to a page, page 2 covers 41 to 80, cut off at the component
  // count. An empty list gives last < first and draws no rows.
  int first = (page - 1) * rows + 1;
  int last = std::min(first + rows - 1, static_cast<int>(count));
  if (first <= count && last >= first) {
    // Has to come before the rows, which index into the ranges it fills.
    if (!s.cosysmo) ListIncrementRanges(s, first, last, count);
    for (int slot = first; slot <= last; ++slot) StructureRow(canvas, s, slot);
  }
  if (page == result.pageCount) StructureTotals(canvas, s);
  int bottom = Check16(s.y + (3 * g.G) / 2 + g.LH);
  DrawFrame(canvas, h + 1, bottom);
  ReportPageEnd(canvas);
  result.height = Check16(bottom + 1);
}

}  // namespace reports
