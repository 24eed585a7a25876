// The Schedule report: month by month, each phase's effort in the month, the
// month's and the cumulative effort and cost.
#include <algorithm>
#include <cmath>

#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/TextHelpers.h"
#include "reports/PageReports.h"
#include "reports/ReportTexts.h"

namespace reports {

using platform::Canvas;

// Months are rounded up, so a completion of 12.2 takes 13 rows. The range test is written as a
// negated "within" so that a NaN fails it too and raises RangeError before the conversion.
int16_t ScheduleMonths() {
  float completion = core::curest ? core::curest->completion : 0;
  if (!(completion >= -32768.0f && completion <= 32767.0f)) throw RangeError();
  return core::CeilSmallInt(completion);
}

namespace {

// Right edges of the text columns, the positions of the two vertical lines (V1, V2) and the
// decimals (D). Entries of disabled phases stay 0 and are skipped when drawing.
struct ScheduleColumns {
  int Mo = 0, To = 0, CE = 0, Co = 0, CC = 0, V1 = 0, V2 = 0;
  int phase[7] = {};
  int D = 1;
};

ScheduleColumns ScheduleLayout(Canvas& canvas) {
  const ReportGeometry& g = Geometry;
  int S = g.W - 2 * g.M;
  ScheduleColumns c;
  c.Mo = Check16(g.M + canvas.TextWidth("Month"));
  // The columns right of the phases sit at fixed shares of the width between the margins. With W =
  // 700 and M = 10, S is 680 and the edges are 404, 499, 594 and 690.
  c.To = g.M + static_cast<int>(std::trunc(0.58 * S));
  c.CE = g.M + static_cast<int>(std::trunc(0.72 * S));
  c.Co = g.M + static_cast<int>(std::trunc(0.86 * S));
  c.CC = g.W - g.M;
  c.V1 = g.M / 3 + c.Mo;
  c.V2 = g.M / 3 + c.To;
  int enabled = 0;
  for (int p = 0; p <= 6; ++p) enabled += core::PhaseEnabled(p) ? 1 : 0;
  // One share more than the enabled phases leaves room for the Total column. With V1 = 53, To =
  // 404 and five phases, w is 351 / 6 = 58 and the phases end at 111, 169 and so on up to 343.
  int w = (c.To - c.V1) / (1 + enabled);
  int k = 1;
  for (int p = 0; p <= 6; ++p) {
    // k advances for enabled phases alone, so a disabled phase leaves no gap in the table.
    if (core::PhaseEnabled(p)) c.phase[p] = Check16(c.V1 + k++ * w);
  }
  // One decimal is shown up to a total effort of 1000, none above it. The same setting formats the
  // cost columns.
  c.D = core::PhaseRangeEffort(0, 6) <= 1000 ? 1 : 0;
  return c;
}

int ScheduleHeadings(Canvas& canvas, const ScheduleColumns& c, int h) {
  const ReportGeometry& g = Geometry;
  int y = Check16(h + 3 * g.G);
  TextOutCentred(canvas, c.Mo, c.To, y, "Effort this Month");
  TextOutRight(canvas, c.Co, y, "Cost");
  int y2 = Check16(y + g.LH);
  TextOutCentred(canvas, c.Mo, c.To, y2, core::Concat({"(", core::EffortUnitName(), ")"}));
  TextOutRight(canvas, c.CE, y2, "Cumulative");
  // With "$" this gives "(K$) This", the middle line of a heading that reads "Cost", "(K$) This",
  // "Month" downwards.
  std::string thisMonth = CostHeading("(K", 3, ") This");
  if (thisMonth.size() > 9) thisMonth.resize(9);
  TextOutRight(canvas, c.Co, y2, thisMonth);
  TextOutRight(canvas, c.CC, y2, "Cumulative");
  int y3 = Check16(y + 2 * g.LH);
  TextOutRight(canvas, c.Mo, y3, "Month");
  for (int p = 0; p <= 6; ++p) {
    if (core::PhaseEnabled(p)) TextOutRight(canvas, c.phase[p], y3, PhaseAbbrev(p));
  }
  TextOutRight(canvas, c.To, y3, "Total");
  TextOutRight(canvas, c.CE, y3, "Effort");
  TextOutRight(canvas, c.Co, y3, "Month");
  TextOutRight(canvas, c.CC, y3, CostHeading("Cost (K", 8, ")"));
  // The caller places the rule and the first row from this last heading line.
  return y3;
}

}  // namespace

void DrawSchedulePage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  int R = ReportLinesPerPage(canvas, request.rect) == 40 ? 48 : 36;
  int m = ScheduleMonths();
  // Rounds up to whole pages: 50 months at 36 rows give 49 / 36 + 1 = 2, and exactly 36 months
  // give 1. A schedule without months still has one page.
  result.pageCount = static_cast<int16_t>(m <= 0 ? 1 : (m - 1) / R + 1);
  int page = std::min<int>(request.page, result.pageCount);
  int first = (page - 1) * R + 1;
  // The page is already capped, so this happens just when there are no months; the 0 then keeps
  // the month loop from running.
  if (first > m) first = 0;
  int last = std::min(first + R - 1, m);
  PageRequest shown = request;
  // The header receives the capped page number, so it agrees with the rows drawn when a page past
  // the end was asked for.
  shown.page = static_cast<int16_t>(page);
  int h = DrawReportHeader(canvas, PageHeader(shown, 143));
  const ReportGeometry& g = Geometry;
  ScheduleColumns c = ScheduleLayout(canvas);
  int y3 = ScheduleHeadings(canvas, c, h);
  DrawLine(canvas, 0, y3 + (3 * g.G) / 2 + g.LH, g.W - 1, y3 + (3 * g.G) / 2 + g.LH);
  int y = Check16(y3 + 3 * g.G + g.LH);
  double sumE = 0, sumC = 0;
  // The loop starts at month 1 on later pages too, because the cumulative columns need the months
  // before the page. Those months are added up and then skipped without drawing.
  for (int i = 1; first > 0 && i <= last; ++i) {
    float e = 0, cost = 0;
    float monthly[7] = {};
    for (int j = 0; j <= 6; ++j) {
      if (!core::PhaseEnabled(j)) continue;
      // Month i covers the time from i - 1 to i. The phase values are kept so that the drawing
      // below need not compute them again.
      monthly[j] = core::PhaseEffortInWindow(j, i - 1, i);
      e += monthly[j];
      cost += core::PhaseCostInWindow(j, i - 1, i);
    }
    // The running sums are doubles, which limits the rounding error of adding many floats; they
    // are narrowed just for formatting.
    sumE += e;
    sumC += cost;
    if (i < first) continue;
    TextOutCentred(canvas, g.M, c.Mo, y, core::FormatIntGrouped(i, 4));
    for (int j = 0; j <= 6; ++j) {
      if (core::PhaseEnabled(j)) TextOutRight(canvas, c.phase[j], y, core::FormatEffortGrouped(4, c.D, monthly[j]));
    }
    TextOutRight(canvas, c.To, y, core::FormatEffortGrouped(5, c.D, e));
    TextOutRight(canvas, c.CE, y, core::FormatEffortGrouped(10, c.D, static_cast<float>(sumE)));
    TextOutRight(canvas, c.Co, y, core::FormatRealGrouped(7, c.D, cost / 1000));
    TextOutRight(canvas, c.CC, y, core::FormatRealGrouped(10, c.D, static_cast<float>(sumC / 1000)));
    y = Check16(y + g.LH);
  }
  // The loop leaves y one line below the last row, so it is moved back before the bottom edge is
  // measured.
  y = Check16(y - g.LH);
  int bottom = Check16(y + (3 * g.G) / 2 + g.LH);
  DrawFrame(canvas, h + 1, bottom);
  DrawLine(canvas, c.V1, h + 1, c.V1, bottom);
  DrawLine(canvas, c.V2, h + 1, c.V2, bottom);
  ReportPageEnd(canvas);
  result.height = Check16(bottom + 1);
}

}  // namespace reports
