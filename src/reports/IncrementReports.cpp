// The Increment Detail report (one page per increment) and the Increment
// Summary report (one row per increment).
#include <algorithm>
#include <cmath>

#include "core/DisplayNames.h"
#include "core/PadCopy.h"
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

// One right-aligned column: both heading lines and the values below end at edge, and underline is
// the length of the rule that runs left from there. The edge stays 0 until PlaceColumns works it
// out.
struct Column {
  double fraction;  // the edge is M + trunc(fraction x S); 1 for W - M
  const char* line1;
  std::string line2;
  int underline;
  int edge = 0;
};

// Reads Geometry, so the page header must have been drawn first. With W = 632 and M = 15, S is 602
// and the fraction 0.45 puts the edge at 15 + trunc(270.9) = 285.
void PlaceColumns(std::vector<Column>& columns) {
  const ReportGeometry& g = Geometry;
  int S = g.W - 2 * g.M;
  for (Column& c : columns) {
    c.edge = c.fraction >= 1 ? g.W - g.M : g.M + static_cast<int>(std::trunc(c.fraction * S));
  }
}

// Heading lines 1 and 2 from y1, the label at M on line 2, and the
// underlines; answers line 2's y.
int ColumnHeadings(Canvas& canvas, const std::vector<Column>& columns, int y1, const std::string& label,
                   int labelUnderline) {
  const ReportGeometry& g = Geometry;
  int y2 = Check16(y1 + g.LH);
  TextOutAt(canvas, g.M, y2, label);
  for (const Column& c : columns) {
    TextOutRight(canvas, c.edge, y1, c.line1);
    TextOutRight(canvas, c.edge, y2, c.line2);
  }
  // The rule lies between the heading and the first row, which both callers put at y2 + 3G + LH.
  // With G = 4 and LH = 13 the rule is at y2 + 19 and the first row at y2 + 25.
  int u = Check16(y2 + (3 * g.G) / 2 + g.LH);
  DrawLine(canvas, g.M, u, g.M + labelUnderline, u);
  for (const Column& c : columns) DrawLine(canvas, c.edge - c.underline, u, c.edge, u);
  return y2;
}

}  // namespace

// Phase 6 closes an increment whenever it is enabled; otherwise the last development phase does.
// IncrementStopMonth depends on this choice.
int IncrementEndPhase() { return core::PhaseEnabled(6) ? 6 : LastDevelopmentPhase(); }

// The stop is the start month of the closing phase plus its duration, so a start of 12.0 and a
// duration of 2.5 give 14.5. The phase's delay is not added, because its start month already
// counts it.
float IncrementStopMonth(int i) {
  const core::EstimateRecord* e = core::curest;
  int p = IncrementEndPhase();
  return e->phasestart[p][i] + e->duration[p][i];
}

// An index outside the milestone table gives an empty text. The three characters are taken by
// count, not up to a terminator, so blanks in a shorter abbreviation are kept.
std::string MilestoneCode(int index) {
  const models::ModelRecord* m = core::curest->model;
  if (index < 0 || index >= models::kMilestoneCount) return {};
  return std::string(m->MilestoneAbbrev[index].data(), 3);
}

std::string StartPointCode() {
  const models::ModelRecord* m = core::curest->model;
  // A start point past the end of the table is held to the last entry, which keeps the index
  // within StartPointAbbrev on the upper side.
  int s = std::min<int>(core::curest->startpoint, models::kStartPointCount - 1);
  return std::string(m->StartPointAbbrev[s].data(), 3);
}

namespace {

std::string Months(float v) { return core::FormatRealGrouped(6, 1, v); }

std::string BreakagePercent(int i) {
  // Breakage applies to the size of earlier increments, and the first increment has none, so it
  // shows dashes.
  if (i < 2) return "--";
  return core::TrimLeading(core::FormatInt(core::curest->breakage[i], 2) + "%");
}

// DrawIncrementDetailPage addresses these columns by position: 0 effort, 1 cost, 2 delay, 3 start,
// 4 months, 5 stop. A change of order here must be made there as well.
std::vector<Column> DetailColumns(Canvas& canvas) {
  int unit = canvas.TextWidth(core::EffortUnitName());
  int month = canvas.TextWidth("Month");
  std::vector<Column> columns = {
      {0.45, "Effort in", core::EffortUnitName(), unit},   {0.64, "", CostHeading("Cost (K", 8, ")"), unit},
      {0.73, "Delay", "Before", month},                     {0.82, "Start", "Month", month},
      {0.91, "", "Months", month},                          {1.0, "Stop", "Month", month}};
  PlaceColumns(columns);
  return columns;
}

void InformationRows(Canvas& canvas, int k, int y) {
  const ReportGeometry& g = Geometry;
  core::EstimateRecord* e = core::curest;
  // L starts the right-hand label and V ends the left-hand value one margin before it. With W =
  // 632 and M = 15 that is L = 347 and V = 332.
  int L = static_cast<int>(std::trunc(0.55 * g.W));
  int V = L - g.M;
  double z = core::SumIncrementSizes(e->topcomponent, k);
  double b = core::IncrementBreakageSize(e, k);
  // Captures y by reference and moves it down one line after drawing, so the calls below stack in
  // the order they are written.
  auto row = [&](const std::string& l1, const std::string& v1, const std::string& l2, const std::string& v2) {
    TextOutAt(canvas, g.M, y, l1);
    TextOutRight(canvas, V, y, core::TrimLeading(v1));
    TextOutAt(canvas, L, y, l2);
    TextOutRight(canvas, g.W - g.M, y, v2);
    y = Check16(y + g.LH);
  };
  row("Increment:", core::TrimLeading(core::FormatInt(k, 2)) + " of " + core::FormatInt(e->increments, 2),
      "Milestone in previous increment:", k < 2 ? "--" : MilestoneCode(core::IncrementStartMilestone(k)));
  row("SLOC subtotal for this increment:", core::FormatSizeGrouped(9, z), "Starting point, each increment:",
      StartPointCode());
  row("Breakage SLOC:", core::FormatSizeGrouped(9, b), "Breakage (previous SLOC Modified):", BreakagePercent(k));
  // The subtotal excludes breakage, so the total is the sum of the two sizes above it: 10,000 and
  // 500 give 10,500.
  row("Total SLOC developed in this increment:", core::FormatSizeGrouped(9, z + b), "", "");
}

}  // namespace

// The page number is the increment number. A request past the end is held to the last increment,
// so page 5 of an estimate with three increments draws increment 3, and the header shows the held
// number too.
void DrawIncrementDetailPage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  core::EstimateRecord* e = core::curest;
  result.pageCount = std::max<int16_t>(1, e->increments);
  int k = std::min<int>(request.page, result.pageCount);
  PageRequest shown = request;
  shown.page = static_cast<int16_t>(k);
  // Must come before the measuring below: it sets Geometry and leaves the body font selected,
  // which the TextWidth calls rely on.
  int h = DrawReportHeader(canvas, PageHeader(shown, 92));
  const ReportGeometry& g = Geometry;
  int a = canvas.TextWidth("MN ");
  int c = canvas.TextWidth("MN --  ");
  // Measures the total label with all seven phases, enabled or not, so that the underline is long
  // enough for whichever label the loop builds.
  std::string all = "Total (";
  for (int p = 0; p <= 6; ++p) all.append(p ? "+" : "").append(PhaseAbbrev(p));
  int P = canvas.TextWidth(all + ")");
  // This is the y of the fourth and last row of InformationRows: the first row at h + 3G plus
  // three line heights. Adding a row there means changing this sum.
  int y4 = Check16(h + 3 * g.G + 3 * g.LH);
  InformationRows(canvas, k, Check16(h + 3 * g.G));
  DrawLine(canvas, 0, y4 + (3 * g.G) / 2 + g.LH, g.W - 1, y4 + (3 * g.G) / 2 + g.LH);
  std::vector<Column> cols = DetailColumns(canvas);
  int y = ColumnHeadings(canvas, cols, Check16(y4 + 3 * g.G + g.LH), "Phase", P);
  y = Check16(y + 3 * g.G + g.LH);
  std::string label = "Total (";
  float effort = 0, cost = 0;
  // Keeps the y of the last phase row drawn. The closing rule and the total are placed from it,
  // because y has by then moved on by a line.
  int r = y;
  for (int p = 0; p <= 6; ++p) {
    if (!core::PhaseEnabled(p)) continue;
    // A blank line goes before phase 1 and before phase 6. The test follows the check for disabled
    // phases, so a phase that is not shown leaves no gap.
    if (p == 1 || p == 6) y = Check16(y + g.LH);
    label.append(p ? "+" : "").append(PhaseAbbrev(p));
    TextOutAt(canvas, g.M, y, PhaseAbbrev(p));
    TextOutAt(canvas, g.M + a, y, "--");
    TextOutAt(canvas, g.M + c, y, core::PhaseName(p));
    float pe = core::IncrementPhaseEffort(k, p), pc = core::IncrementPhaseCost(k, p);
    float delay = e->delay[p][k], start = e->phasestart[p][k], months = e->duration[p][k];
    TextOutRight(canvas, cols[0].edge, y, core::FormatEffortGrouped(12, 1, pe));
    TextOutRight(canvas, cols[1].edge, y, core::FormatRealGrouped(12, 1, pc / 1000));
    TextOutRight(canvas, cols[2].edge, y, Months(delay));
    TextOutRight(canvas, cols[3].edge, y, Months(start));
    TextOutRight(canvas, cols[4].edge, y, Months(months));
    // The start month already counts the delay before the phase.
    TextOutRight(canvas, cols[5].edge, y, Months(start + months));
    // The totals add the unrounded values of the enabled phases, so the printed total can differ
    // in its last digit from the sum of the printed rows.
    effort += pe;
    cost += pc;
    r = y;
    y = Check16(y + g.LH);
  }
  label += ")";
  int u = Check16(r + (3 * g.G) / 2 + g.LH);
  DrawLine(canvas, g.M, u, g.M + P, u);
  for (const Column& col : cols) DrawLine(canvas, col.edge - col.underline, u, col.edge, u);
  int t = Check16(r + 3 * g.G + g.LH);
  TextOutAt(canvas, g.M, t, label);
  TextOutRight(canvas, cols[0].edge, t, core::FormatEffortGrouped(12, 1, effort));
  TextOutRight(canvas, cols[1].edge, t, core::FormatRealGrouped(12, 1, cost / 1000));
  float start = core::IncrementStartTime(k);
  TextOutRight(canvas, cols[3].edge, t, Months(start));
  // The total months are the span from start to stop, not the sum of the phase durations: a start
  // of 2.0 and a stop of 14.5 give 12.5. Delays between phases are therefore included.
  TextOutRight(canvas, cols[4].edge, t, Months(IncrementStopMonth(k) - start));
  TextOutRight(canvas, cols[5].edge, t, Months(IncrementStopMonth(k)));
  int bottom = Check16(t + (3 * g.G) / 2 + g.LH);
  // With headers off h is -1, so the frame then starts at the top pixel row, 0.
  DrawFrame(canvas, h + 1, bottom);
  ReportPageEnd(canvas);
  result.height = Check16(bottom + 1);
}

void DrawIncrementSummaryPage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  core::EstimateRecord* e = core::curest;
  result.pageCount = 1;
  int h = DrawReportHeader(canvas, PageHeader(OnePage(request), 93));
  const ReportGeometry& g = Geometry;
  int y = Check16(h + 3 * g.G + g.LH);
  TextOutAt(canvas, g.M, y, "Starting Point for each Increment:");
  // The same cap as in StartPointCode, so the code and the name printed side by side come from the
  // same entry.
  int s = std::min<int>(e->startpoint, models::kStartPointCount - 1);
  TextOutAt(canvas, static_cast<int>(std::trunc(0.4 * g.W)), y,
            StartPointCode() + ",  " + core::FieldText(e->model->StartPointNames[s]));
  int below = Check16(y + g.LH);
  DrawLine(canvas, 0, below + (3 * g.G) / 2 + g.LH, g.W - 1, below + (3 * g.G) / 2 + g.LH);
  int unit = canvas.TextWidth(core::EffortUnitName());
  int month = canvas.TextWidth("Month");
  // The row loop below uses these columns by position, 0 to 7. The size column's underline is
  // measured from a sample number, so its length does not depend on the sizes shown.
  std::vector<Column> cols = {{0.17, "Developed", "Size", canvas.TextWidth("99,999,999")},
                              {0.26, "Break", "-age", canvas.TextWidth("Break")},
                              {0.45, "Effort in", core::EffortUnitName(), unit},
                              {0.64, "", CostHeading("Cost (K", 8, ")"), unit},
                              {0.73, "Mile-", "stone", month},
                              {0.82, "Start", "Month", month},
                              {0.91, "", "Months", month},
                              {1.0, "Stop", "Month", month}};
  PlaceColumns(cols);
  int incr = canvas.TextWidth("Incr");
  y = ColumnHeadings(canvas, cols, Check16(below + 3 * g.G + g.LH), "Incr", incr);
  y = Check16(y + 3 * g.G + g.LH);
  int last = y;
  for (int i = 1; i <= e->increments; ++i) {
    // Includes breakage, so this matches the total size on the increment's detail page.
    double size = core::SumIncrementSizes(e->topcomponent, i) + core::IncrementBreakageSize(e, i);
    float start = core::IncrementStartTime(i);
    TextOutRight(canvas, g.M + incr, y, core::FormatInt(i, 2));
    TextOutRight(canvas, cols[0].edge, y, core::FormatSizeGrouped(9, size));
    TextOutRight(canvas, cols[1].edge, y, i < 2 ? "--" : core::FormatInt(e->breakage[i], 2) + "%");
    TextOutRight(canvas, cols[2].edge, y, core::FormatEffortGrouped(12, 1, core::IncrementEffort(i)));
    TextOutRight(canvas, cols[3].edge, y, core::FormatRealGrouped(12, 1, core::IncrementCost(i) / 1000));
    TextOutRight(canvas, cols[4].edge, y, i < 2 ? "--" : MilestoneCode(core::IncrementStartMilestone(i)));
    TextOutRight(canvas, cols[5].edge, y, Months(start));
    TextOutRight(canvas, cols[6].edge, y, Months(IncrementStopMonth(i) - start));
    TextOutRight(canvas, cols[7].edge, y, Months(IncrementStopMonth(i)));
    // Remembers the last row drawn, so the frame closes beneath it and not beneath the empty line
    // that y already points to.
    last = y;
    y = Check16(y + g.LH);
  }
  int bottom = Check16(last + (3 * g.G) / 2 + g.LH);
  DrawFrame(canvas, h + 1, bottom);
  ReportPageEnd(canvas);
  result.height = Check16(bottom + 1);
}

}  // namespace reports
