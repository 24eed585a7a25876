// The Effort & Breakage and Cost & Breakage reports: paged by increment, the
// leaves of each increment with their per-phase values, the increment's
// breakage and total, and a grand total on the last page.
#include <algorithm>
#include <cmath>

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

// What differs between the two reports.
struct BreakageKind {
  // Report number handed to PageHeader.
  int code;
  // Selects cost instead of effort in every value, heading and number format of the page.
  bool cost;
};

// The state of one page while it is drawn. DrawBreakagePage creates it, Columns fills in the
// positions, and the drawing functions pass it along and move y down.
struct BreakagePage {
  BreakageKind kind;
  // Leaf rows per page; replaced by the count that fits the requested rectangle.
  int rows = 30;
  // Decimals for all values of the page, so that its columns line up.
  int D = 1;
  int y = 0;
  // Z and T are the right edges of the size and total columns; N is the room kept free for the
  // size figure when a leaf name is fitted.
  int Z = 0, T = 0, N = 0;
  // Right edge of each phase's column, by phase number. Only enabled phases are set, so test
  // PhaseEnabled before using an entry.
  int edge[7] = {};
};

// Costs are shown in thousands, effort as it is.
float Scaled(const BreakagePage& b, float v) { return b.kind.cost ? v / 1000 : v; }
// Formats a value that has already been scaled; an unscaled cost passed here would print a
// thousand times too large.
std::string Value(const BreakagePage& b, int width, float v) {
  return b.kind.cost ? core::FormatRealGrouped(width, b.D, v) : core::FormatEffortGrouped(width, b.D, v);
}
float ComponentValue(const BreakagePage& b, core::ComponentRecord* c, int p) {
  return b.kind.cost ? core::ComponentPhaseCostSum(c, p, p) / 1000 : core::ComponentPhaseEffortSum(c, p, p);
}
float BreakageValue(const BreakagePage& b, int i, int p) {
  return Scaled(b, b.kind.cost ? core::IncrementBreakageCost(i, p) : core::IncrementBreakageEffort(i, p));
}
float IncrementValue(const BreakagePage& b, int i, int p) {
  return Scaled(b, b.kind.cost ? core::IncrementPhaseCost(i, p) : core::IncrementPhaseEffort(i, p));
}
float GrandValue(const BreakagePage& b, int p) {
  return Scaled(b, b.kind.cost ? core::PhaseCost(p) : core::PhaseEffort(p));
}
// Reads entry 0 of the phase, the initial amount that stands outside the leaf rows.
float InitialValue(const BreakagePage& b, int p) {
  const core::EstimateRecord* e = core::curest;
  return b.kind.cost ? e->cost[p][0] / 1000 : e->effort[p][0];
}

// Splits the right 84% of the content into equal columns: one for size, one for each enabled phase
// and one for the total. With X = 840 and five phases K is 7, so size ends at B + 120, the phases
// at B + 240 to B + 720 and the total at B + 840, which is T.
void Columns(Canvas& canvas, BreakagePage& b) {
  const ReportGeometry& g = Geometry;
  int S = g.W - 2 * g.M;
  int X = static_cast<int>(std::trunc(0.84 * S));
  int B = g.W - g.M - X;
  int K = 2;
  for (int p = 0; p <= 6; ++p) K += core::PhaseEnabled(p) ? 1 : 0;
  b.Z = B + X / K;
  int k = 0;
  for (int p = 0; p <= 6; ++p) {
    // The offset of 2 skips the size column and counts right edges instead of left ones; k
    // advances for enabled phases only.
    if (core::PhaseEnabled(p)) b.edge[p] = Check16(B + static_cast<long long>(X) * (k++ + 2) / K);
  }
  b.T = g.W - g.M;
  b.N = canvas.TextWidth(" 99,999,999");
}

// Underlines each column with the width of a sample number, ending at the column's right edge.
// Expects y on the last written row and leaves it on the first row below the lines.
void Underlines(Canvas& canvas, BreakagePage& b) {
  const ReportGeometry& g = Geometry;
  int u = Check16(b.y + (3 * g.G) / 2 + g.LH);
  DrawLine(canvas, g.M, u, g.M + canvas.TextWidth("Names of Leaf"), u);
  int nine = canvas.TextWidth("9,999,999");
  DrawLine(canvas, b.Z - nine, u, b.Z, u);
  int cell = canvas.TextWidth("99,999.9");
  for (int p = 0; p <= 6; ++p) {
    if (core::PhaseEnabled(p)) DrawLine(canvas, b.edge[p] - cell, u, b.edge[p], u);
  }
  DrawLine(canvas, b.T - nine, u, b.T, u);
  b.y = Check16(b.y + 3 * g.G + g.LH);
}

void Headings(Canvas& canvas, BreakagePage& b, int i, int h) {
  const ReportGeometry& g = Geometry;
  b.y = Check16(h + 3 * g.G);
  // Has to come before the headings, which are aligned to the edges it computes.
  Columns(canvas, b);
  TextOutCentred(canvas, g.M, g.W - g.M, b.y,
                 "Increment " + core::TrimLeading(core::FormatInt(i, 2)) + " of " +
                     core::TrimLeading(core::FormatInt(core::curest->increments, 2)));
  int rule = Check16(b.y + (3 * g.G) / 2 + g.LH);
  DrawLine(canvas, g.M, rule, g.W - g.M, rule);
  b.y = Check16(b.y + 3 * g.G + g.LH);
  TextOutAt(canvas, g.M, b.y, "Names of Leaf");
  TextOutRight(canvas, b.Z, b.y, "Developed");
  for (int p = 0; p <= 6; ++p) {
    if (core::PhaseEnabled(p)) TextOutRight(canvas, b.edge[p], b.y, PhaseAbbrev(p));
  }
  TextOutRight(canvas, b.T, b.y, "Total");
  b.y = Check16(b.y + g.LH);
  TextOutAt(canvas, g.M, b.y, "Components");
  TextOutRight(canvas, b.Z, b.y, "Size");
  std::string under = b.kind.cost ? "Cost" : "Effort";
  for (int p = 0; p <= 6; ++p) {
    if (core::PhaseEnabled(p)) TextOutRight(canvas, b.edge[p], b.y, under);
  }
  TextOutRight(canvas, b.T, b.y, b.kind.cost ? CostHeading("Cost (K", 8, ")") : "Effort");
  Underlines(canvas, b);
}

// A row of values by phase: each enabled phase of first..last at its column
// and their sum at T.
template <class ValueOf>
void PhaseValues(Canvas& canvas, const BreakagePage& b, int first, int last, ValueOf value) {
  float sum = 0;
  for (int p = first; p <= last; ++p) {
    // A disabled phase is neither printed nor added, so the total equals the sum of the columns
    // shown.
    if (!core::PhaseEnabled(p)) continue;
    float v = value(p);
    TextOutRight(canvas, b.edge[p], b.y, Value(b, 7, v));
    sum += v;
  }
  TextOutRight(canvas, b.T, b.y, Value(b, 8, sum));
}

// Shows the initial amounts of phases 0, 1 and 6. Phase 6 counts only when enabled, while phases 0
// and 1 enter the total even if they have no column.
void InitialRow(Canvas& canvas, BreakagePage& b) {
  const ReportGeometry& g = Geometry;
  bool six = core::PhaseEnabled(6);
  TextOutAt(canvas, g.M, b.y, "Initial " + InitialPhaseList());
  float sum = 0;
  for (int p : {0, 1, 6}) {
    if (p == 6 && !six) continue;
    float v = InitialValue(b, p);
    if (core::PhaseEnabled(p)) TextOutRight(canvas, b.edge[p], b.y, Value(b, 7, v));
    sum += v;
  }
  TextOutRight(canvas, b.T, b.y, Value(b, 8, sum));
  b.y = Check16(b.y + g.LH);
}

// Draws everything between header and frame for one page: headings, a slice of the increment's
// leaves and, on the increment's last page, its breakage and total.
void Body(Canvas& canvas, BreakagePage& b, int page, int h) {
  const ReportGeometry& g = Geometry;
  const IncrementPage* P = GetIncrementPage(page);
  // Without such a page only y is set, so the caller can still close an empty frame.
  if (P == nullptr) {
    b.y = Check16(h + 3 * g.G);
    return;
  }
  int i = P->increment;
  core::EstimateRecord* e = core::curest;
  Headings(canvas, b, i, h);
  // The initial amounts belong to the estimate and not to one increment, so they appear once, on
  // the first page.
  if (page == 1 && e->increments > 1) InitialRow(canvas, b);
  const auto& leaves = IncrementPageList.leaves[i];
  // The slice ends at the page's capacity or at the last leaf: with 45 leaves, 30 rows and a first
  // leaf of 30, it runs from 30 to 44.
  size_t end = std::min(leaves.size(), P->firstLeaf + static_cast<size_t>(b.rows));
  for (size_t n = P->firstLeaf; n < end; ++n) {
    core::ComponentRecord* c = leaves[n];
    int maxWidth = b.Z - g.M - b.N;
    TextOutAt(canvas, g.M, b.y, FitTextToWidth(canvas, maxWidth, core::TrimTrailing(c->name.str())));
    TextOutRight(canvas, b.Z, b.y, core::FormatSizeGrouped(8, core::DevelopedSize(c)));
    PhaseValues(canvas, b, 0, 6, [&](int p) { return ComponentValue(b, c, p); });
    b.y = Check16(b.y + g.LH);
  }
  // Steps back onto the last leaf row, since Underlines measures from a written row.
  b.y = Check16(b.y - g.LH);
  Underlines(canvas, b);
  // More leaves of this increment follow on the next page, so its breakage and total wait until
  // then.
  if (P->continued) return;
  double breakage = 0;
  // Breakage applies from the second increment on, and only where a value for it is set.
  if (i >= 2 && e->breakage[i] != 0) {
    breakage = core::IncrementBreakageSize(e, i);
    TextOutAt(canvas, g.M, b.y, "Breakage");
    TextOutRight(canvas, b.Z, b.y, core::FormatSizeGrouped(8, breakage));
    PhaseValues(canvas, b, 1, LastDevelopmentPhase(), [&](int p) { return BreakageValue(b, i, p); });
    b.y = Check16(b.y + g.LH);
  }
  TextOutAt(canvas, g.M, b.y, "Incr " + core::TrimLeading(core::FormatInt(i, 2)) + " Total");
  // The leaf sizes do not include breakage, so it is added here; it is 0 when the breakage row was
  // left out.
  TextOutRight(canvas, b.Z, b.y, core::FormatSizeGrouped(8, core::SumIncrementSizes(e->topcomponent, i) + breakage));
  PhaseValues(canvas, b, 0, 6, [&](int p) { return IncrementValue(b, i, p); });
}

// Common routine of both reports. The row count must be known before the pages are counted, and
// the page count before the header is drawn.
void DrawBreakagePage(Canvas& canvas, const PageRequest& request, PageResult& result, BreakageKind kind) {
  BreakagePage b{kind};
  b.rows = ReportLinesPerPage(canvas, request.rect);
  int16_t count = CountIncrementPages(b.rows);
  // A report without increment pages still gets one page, with only a header and an empty frame.
  result.pageCount = std::max<int16_t>(1, count);
  int page = std::min<int>(request.page, result.pageCount);
  // The cost limit is in full units and the effort limit is not, yet both switch off the decimal
  // at the same printed size: 10000000 shows as 10000 thousands.
  b.D = kind.cost ? (core::PhaseRangeCost(0, 6) <= 10000000 ? 1 : 0) : (core::PhaseRangeEffort(0, 6) <= 10000 ? 1 : 0);
  PageRequest shown = request;
  shown.page = static_cast<int16_t>(page);
  int h = DrawReportHeader(canvas, PageHeader(shown, kind.code));
  const ReportGeometry& g = Geometry;
  Body(canvas, b, page, h);
  // The grand total goes under the last page's increment total, and only if there was an increment
  // to list.
  if (page == result.pageCount && count > 0) {
    b.y = Check16(b.y + 2 * g.LH);
    TextOutAt(canvas, g.M, b.y, "Grand Total");
    TextOutRight(canvas, b.Z, b.y, core::FormatSizeGrouped(8, core::DevelopedSize(core::curest->topcomponent)));
    PhaseValues(canvas, b, 0, 6, [&](int p) { return GrandValue(b, p); });
  }
  int bottom = Check16(b.y + (3 * g.G) / 2 + g.LH);
  DrawFrame(canvas, h + 1, bottom);
  ReportPageEnd(canvas);
  result.height = Check16(bottom + 1);
  // Released last, because Body still reads the leaves through the page list.
  FreeIncrementPages();
}

}  // namespace

void DrawEffortBreakagePage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  DrawBreakagePage(canvas, request, result, {61, false});
}

void DrawCostBreakagePage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  DrawBreakagePage(canvas, request, result, {41, true});
}

}  // namespace reports
