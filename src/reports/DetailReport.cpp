// The Detail report: one page per component with the effort and cost of each
// phase; on the top component's page the estimate's totals.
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

// Walks the pre-order component list, whose entries run from index 1 up to the first null, and
// draws one page for the component at the requested position. DrawDetailPage picks the component,
// sorts the page into one of three kinds, has SetColumns measure the columns into a DetailPage,
// and then draws from top to bottom, with each block starting from the y the one before it left.
// The kind decides whether figures come from the component or from the whole estimate, and whether
// durations or a side note appear. Drawing a page also changes the current component of the shared
// estimate.
int16_t ListedComponentCount() {
  int16_t n = 0;
  while (n < core::kWalkListSlots && core::PreOrderList[n + 1] != nullptr) ++n;
  return n;
}

// The span starts at list index 1, so its element 0 is the component of slot 1. It views the list
// itself and shows later changes to those entries, but its length stays as counted here.
std::span<core::ComponentRecord* const> ListedComponents() {
  return {core::PreOrderList.data() + 1, static_cast<size_t>(ListedComponentCount())};
}

// Slots count from 1. A slot outside 1..n gives the last component instead of failing: with 5
// components, slots 0 and 9 both give the fifth. Null comes back only when the list is empty.
core::ComponentRecord* ListedComponent(int slot) {
  int16_t n = ListedComponentCount();
  if (n == 0) return nullptr;
  if (slot < 1 || slot > n) slot = n;
  return core::PreOrderList[slot];
}

namespace {

// 0 top component of a one-increment estimate, 1 top component of several
// increments, 2 any other component.
struct DetailPage {
  int kind = 0;
  core::ComponentRecord* component = nullptr;
  int last = 5;  // the last development phase
  // Right edges of the effort, cost, duration and staffing columns; their texts are right-aligned
  // on them.
  int E = 0, K = 0, D = 0, T = 0;
  // a and b are offsets from the left margin to the "--" and to the phase name. P, U and R are
  // underline lengths: P for the phase column, U for effort and cost, R for duration and staffing.
  int a = 0, b = 0, P = 0, U = 0, R = 0;
};

// On the top component's page (kinds 0 and 1) the figures are those of the whole estimate, which
// is why the side note of kind 1 has to say what they include beyond the components. Other pages
// sum the component's own phases.
float Effort(const DetailPage& d, int first, int last) {
  if (d.kind == 2) return core::ComponentPhaseEffortSum(d.component, first, last);
  return first == last ? core::PhaseEffort(first) : core::PhaseRangeEffort(first, last);
}

float Cost(const DetailPage& d, int first, int last) {
  if (d.kind == 2) return core::ComponentPhaseCostSum(d.component, first, last);
  return first == last ? core::PhaseCost(first) : core::PhaseRangeCost(first, last);
}

// Costs are divided by 1000 here, to match the "(K" in the column heading, so callers pass them
// unscaled.
void Values(Canvas& canvas, const DetailPage& d, int y, float effort, float cost) {
  TextOutRight(canvas, d.E, y, core::FormatEffortGrouped(11, 1, effort));
  TextOutRight(canvas, d.K, y, core::FormatRealGrouped(11, 1, cost / 1000));
}

// Draws at y and then moves y one line down, so consecutive calls stack up. A caller that needs
// the y of the row itself must pass a copy, as TotalRows does.
void PhaseRow(Canvas& canvas, const DetailPage& d, int& y, int phase) {
  const ReportGeometry& g = Geometry;
  TextOutAt(canvas, g.M, y, PhaseAbbrev(phase));
  TextOutAt(canvas, g.M + d.a, y, "--");
  TextOutAt(canvas, g.M + d.b, y, core::PhaseName(phase));
  float e = Effort(d, phase, phase);
  Values(canvas, d, y, e, Cost(d, phase, phase));
  if (d.kind == 0) {
    float t = core::PhaseDuration(phase);
    TextOutRight(canvas, d.D, y, core::FormatRealGrouped(7, 1, t));
    // Staffing is effort over duration: 30 in 10 months shows 3.0. A phase without duration shows
    // 0 instead of dividing by zero.
    TextOutRight(canvas, d.T, y, core::FormatRealGrouped(11, 1, t == 0 ? 0.0f : e / t));
  }
  y = Check16(y + g.LH);
}

// Duration and staffing are underlined only on kind 0, the only kind that fills those columns. The
// staffing rule is left out under the phase rows, because the subtotal below has no staffing
// figure.
void Underlines(Canvas& canvas, const DetailPage& d, int y, bool staffing) {
  const ReportGeometry& g = Geometry;
  DrawLine(canvas, g.M, y, g.M + d.P, y);
  DrawLine(canvas, d.E - d.U, y, d.E, y);
  DrawLine(canvas, d.K - d.U, y, d.K, y);
  if (d.kind == 0) {
    DrawLine(canvas, d.D - d.R, y, d.D, y);
    if (staffing) DrawLine(canvas, d.T - d.R, y, d.T, y);
  }
}

// Returns the y of the first of the two heading lines. The caller works out the first phase row
// and the start of the side note from it.
int Headings(Canvas& canvas, const DetailPage& d, int h) {
  const ReportGeometry& g = Geometry;
  std::string unit = core::Concat({"(", core::EffortUnitName(), ")"});
  int y0 = Check16(h + 3 * g.G);
  TextOutCentred(canvas, d.E - d.U, d.E, y0, "Effort");
  if (d.kind == 0) TextOutRight(canvas, d.D, y0, "Duration");
  int y1 = Check16(y0 + g.LH);
  TextOutAt(canvas, g.M, y1, "Phase");
  TextOutRight(canvas, d.E, y1, unit);
  TextOutRight(canvas, d.K, y1, CostHeading("Cost (K", 8, ")"));
  if (d.kind == 0) {
    TextOutRight(canvas, d.D, y1, "(Months)");
    TextOutRight(canvas, d.T, y1, "Staffing");
  }
  Underlines(canvas, d, y1 + (3 * g.G) / 2 + g.LH, true);
  return y0;
}

void DrawIncludedNote(Canvas& canvas, int x, int y, int bottom, int top, int ruleX) {
  const ReportGeometry& g = Geometry;
  const core::EstimateRecord* e = core::curest;
  // Column 0 of the effort table for phases 0, 1 and 6, the same three phases that the Effort
  // report shows as the initial part of increment 1.
  float i1 = e->effort[0][0] + e->effort[1][0] + e->effort[6][0];
  float br = 0;
  for (int i = 1; i <= e->increments; ++i) {
    for (int p = 1; p <= LastDevelopmentPhase(); ++p) br += core::IncrementBreakageEffort(i, p);
  }
  DrawLine(canvas, ruleX, top, ruleX, bottom);
  // The initial phases in words, as the Archive report's note names them;
  // three of them ("RQ, PD, and TX") break after the second.
  const std::string phases = InitialPhasesInWords();
  // For "RQ, PD, and TX" the match is at 6: the first part keeps its comma as "RQ, PD," and the
  // rest starts at 8 as "and TX". Both branches end up with seven lines, so the height of the note
  // does not depend on the phases.
  const size_t last = phases.rfind(", and ");
  std::vector<std::string> lines = {"This page includes the", "Effort and Cost from", "every component PLUS",
                                    "the Effort and Cost from"};
  if (last == std::string::npos) {
    lines.insert(lines.end(), {"Increment #1 " + phases, "PLUS the Effort and Cost", "due to breakage."});
  } else {
    lines.insert(lines.end(), {"Increment #1 " + phases.substr(0, last + 1), phases.substr(last + 2) + " PLUS the Effort",
                               "and Cost due to breakage."});
  }
  for (const std::string& line : lines) {
    TextOutAt(canvas, x, y, line);
    y = Check16(y + g.LH);
  }
  y = Check16(y + g.LH);
  TextOutAt(canvas, x, y, "Included:");
  y = Check16(y + g.LH);
  TextOutAt(canvas, x, y, " Incr #1:");
  TextOutRight(canvas, g.W - g.M, y, core::FormatEffortGrouped(10, 1, i1));
  y = Check16(y + g.LH);
  TextOutAt(canvas, x, y, " Breakage:");
  TextOutRight(canvas, g.W - g.M, y, core::FormatEffortGrouped(10, 1, br));
  y = Check16(y + g.LH);
  TextOutAt(canvas, x, y, " Breakage SLOC:");
  TextOutRight(canvas, g.W - g.M, y, core::FormatSizeGrouped(7, core::TotalBreakageSize(core::curest)));
  // The skipped line makes this the fourteenth line, at 13 line heights below the start.
  // DrawDetailPage reserves exactly that height, so adding a line here means changing it there
  // too.
  y = Check16(y + 2 * g.LH);
  TextOutAt(canvas, x, y, "The EBR report has details.");
}

// Needs the report font to be set, since the offsets and underline lengths are measured from
// sample texts. Edges are fractions of the width between the margins, cut to whole pixels: for S =
// 601 they lie 300, 420 and 510 to the right of M, and staffing ends at the right margin.
void SetColumns(Canvas& canvas, DetailPage& d) {
  const ReportGeometry& g = Geometry;
  int S = g.W - 2 * g.M;
  d.E = g.M + static_cast<int>(std::trunc(0.5 * S));
  d.K = g.M + static_cast<int>(std::trunc(0.7 * S));
  d.D = g.M + static_cast<int>(std::trunc(0.85 * S));
  d.T = g.W - g.M;
  d.a = canvas.TextWidth("MN ");
  d.b = canvas.TextWidth("MN --  ");
  d.P = canvas.TextWidth("Development (PD+DD+CT+IT)");
  d.U = canvas.TextWidth(core::Concat({"(", core::EffortUnitName(), ")"}));
  d.R = canvas.TextWidth("Duration");
  d.last = LastDevelopmentPhase();
}

// Subtotal, delay, phase 6 and the totals row; answers the last row's y.
int TotalRows(Canvas& canvas, const DetailPage& d, int y) {
  const ReportGeometry& g = Geometry;
  const core::EstimateRecord* e = core::curest;
  std::string label = e->model->ModelKind == 3 ? "Total (" : "Development (";
  TextOutAt(canvas, g.M, y, label + EnabledPhaseCodes(1, d.last) + ")");
  Values(canvas, d, y, Effort(d, 1, d.last), Cost(d, 1, d.last));
  if (d.kind == 0) {
    float sum = 0;
    for (int p = 1; p <= d.last; ++p) sum += core::PhaseDuration(p);
    TextOutRight(canvas, d.D, y, core::FormatRealGrouped(7, 1, sum));
  }
  float delay = 0;
  // Sums the delays of phase 0 and the development phases. The row is drawn only when the sum is
  // above 0.
  for (int p = 0; p <= d.last; ++p) delay += e->delay[p][1];
  // The gap after the subtotal is added once, whether the delay row, the phase 6 row or both
  // follow.
  if ((d.kind == 0 && delay > 0) || core::PhaseEnabled(6)) y = Check16(y + 3 * g.G);
  if (d.kind == 0 && delay > 0) {
    y = Check16(y + g.LH);
    TextOutAt(canvas, g.M, y, "Delay between phases");
    TextOutRight(canvas, d.D, y, core::FormatRealGrouped(7, 1, delay));
  }
  if (core::PhaseEnabled(6)) {
    y = Check16(y + g.LH);
    // PhaseRow moves the y it is given; the copy keeps y on the row just drawn, which the spacing
    // below and the returned value rely on.
    int row = y;
    PhaseRow(canvas, d, row, 6);
  }
  // With neither phase 0 nor phase 6 enabled, the totals would only repeat the development
  // subtotal, so the row is left out.
  if (core::PhaseEnabled(0) || core::PhaseEnabled(6)) {
    y = Check16(y + 3 * g.G + g.LH);
    TextOutAt(canvas, g.M, y, "Totals (" + EnabledPhaseCodes(0, 6) + ")");
    Values(canvas, d, y, Effort(d, 0, 6), Cost(d, 0, 6));
    if (d.kind == 0) TextOutRight(canvas, d.D, y, core::FormatRealGrouped(7, 1, e->completion));
  }
  // Phase 7 is a yearly figure, so it stands below the totals and is not part of them. Its
  // staffing is the effort over 12 months: 24 gives 2.0.
  if (core::PhaseEnabled(7)) {
    y = Check16(y + 3 * g.G + g.LH);
    TextOutAt(canvas, g.M, y, PhaseAbbrev(7));
    TextOutAt(canvas, g.M + d.a, y, "--");
    TextOutAt(canvas, g.M + d.b, y, core::PhaseName(7) + " (per year) ");
    float effort = Effort(d, 7, 7);
    TextOutRight(canvas, d.E, y, core::FormatEffortGrouped(10, 1, effort));
    TextOutRight(canvas, d.K, y, core::FormatRealGrouped(11, 1, Cost(d, 7, 7) / 1000));
    if (d.kind == 0) TextOutRight(canvas, d.T, y, core::FormatRealGrouped(11, 1, effort / 12));
  }
  return y;
}

}  // namespace

void DrawDetailPage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  core::EstimateRecord* e = core::curest;
  int16_t count = ListedComponentCount();
  result.pageCount = count < 1 ? 1 : count;
  // A page number past the end shows the last page, and the header gets this corrected number as
  // well.
  int16_t page = request.page > result.pageCount ? result.pageCount : request.page;
  DetailPage d;
  d.component = ListedComponent(page);
  // Set before the header is drawn. The component stays current after the page is finished.
  if (d.component != nullptr) e->curcomponent = d.component;
  PageRequest shown = request;
  shown.page = page;
  int h = DrawReportHeader(canvas, PageHeader(shown, 135, d.component != nullptr));
  const ReportGeometry& g = Geometry;
  if (d.component == nullptr) {
    result.height = Check16(h + 1);
    return;
  }
  // The order of the tests matters: the number of increments counts only once the component is
  // known to be the top one.
  d.kind = d.component != e->topcomponent ? 2 : (e->increments == 1 ? 0 : 1);
  SetColumns(canvas, d);
  int y0 = Headings(canvas, d, h);
  // Skips the second heading line and leaves 3G plus a line for the rule, which Headings draws
  // halfway through that gap.
  int y = Check16(y0 + g.LH + 3 * g.G + g.LH);
  if (core::PhaseEnabled(0)) {
    PhaseRow(canvas, d, y, 0);
    y = Check16(y + 3 * g.G);
  }
  for (int p = 1; p <= d.last; ++p) PhaseRow(canvas, d, y, p);
  Underlines(canvas, d, y + (3 * g.G) / 2, false);
  y = TotalRows(canvas, d, Check16(y + 3 * g.G));
  int bottom = Check16(y + (3 * g.G) / 2 + g.LH);
  // The side note is 14 lines high; on a short page the frame (and the page
  // height) take it in, so that its last lines are not cut off.
  if (d.kind == 1) bottom = std::max(bottom, static_cast<int>(Check16(y0 + 13 * g.LH + (3 * g.G) / 2 + g.LH)));
  DrawFrame(canvas, h + 1, bottom);
  int S = g.W - 2 * g.M;
  if (d.kind == 1) {
    // The cost column ends at 0.7 of the width and kind 1 has no duration or staffing, so the note
    // can use the space from 0.72 on.
    DrawIncludedNote(canvas, g.M + static_cast<int>(std::trunc(0.73 * S)), y0, bottom, h,
                     g.M + static_cast<int>(std::trunc(0.72 * S)));
  }
  ReportPageEnd(canvas);
  result.height = Check16(bottom + 1);
}

}  // namespace reports
