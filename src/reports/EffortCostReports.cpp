// The Effort and Cost reports: one row per component with its effort (cost)
// in every enabled phase and its total; on the last page the summary of the
// estimate by phase.
#include <cmath>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/TextHelpers.h"
#include "reports/PageReports.h"
#include "reports/ReportTexts.h"
#include "reports/TablePage.h"

namespace reports {

using platform::Canvas;

namespace {

// What tells the two reports apart.
struct PhaseValues {
  // The report code passed to BeginTablePage; IncrementRows also uses it to recognise the cost
  // report by 131.
  int code;
  std::string (*title)();
  const char* summary;
  // The four functions return values in the report's own unit, so for costs they are already in
  // thousands.
  float (*component)(const core::ComponentRecord* c, int first, int last);
  float (*phase)(int phase);
  float (*range)(int first, int last);
  float (*breakage)(int increment, int phase);
  // A pointer to the member of the estimate that holds the phase table. Unlike the functions
  // above, it gives unscaled values, which IncrementRows must divide itself.
  const core::PhaseByColumn core::EstimateRecord::*table;
  std::string (*format)(int width, int decimals, float value);
  float threshold;  // in the report's own unit (thousands for costs)
};

std::string EffortTitle() { return "Effort per Component (" + core::EffortUnitName() + ")"; }
// Only the first character of the currency text is used, so "DM" gives "(KD)"; an empty text falls
// back to "$".
std::string CostTitle() {
  std::string currency = CurrencyText(core::curest->model);
  return core::Concat({"Cost per Component (K", currency.empty() ? std::string("$") : currency.substr(0, 1), ")"});
}
float Thousands(float value) { return value / 1000; }

const PhaseValues kEffort{132,
                          EffortTitle,
                          "Effort Summary",
                          core::ComponentPhaseEffortSum,
                          core::PhaseEffort,
                          core::PhaseRangeEffort,
                          core::IncrementBreakageEffort,
                          &core::EstimateRecord::effort,
                          core::FormatEffortGrouped,
                          1000000.0f};
// The entries follow the field order of PhaseValues. The lambdas capture nothing, which lets them
// convert to the plain function pointers of the struct, and each one applies the division by 1000.
const PhaseValues kCost{131,
                        CostTitle,
                        "Cost Summary",
                        [](const core::ComponentRecord* c, int f, int l) {
                          return Thousands(core::ComponentPhaseCostSum(c, f, l));
                        },
                        [](int p) { return Thousands(core::PhaseCost(p)); },
                        [](int f, int l) { return Thousands(core::PhaseRangeCost(f, l)); },
                        [](int i, int p) { return Thousands(core::IncrementBreakageCost(i, p)); },
                        &core::EstimateRecord::cost,
                        core::FormatRealGrouped,
                        1000000.0f};

struct PhaseColumns {
  std::vector<int> phases;  // the enabled phases among 0..6, in order
  std::vector<int> x;       // right edges; the last is the total's
  // Left edge of the figures, which also limits the width of the names.
  int a = 0;
  // Decimals for every figure on the page, so that the columns line up.
  int d = 1;
  // Right edge of a phase's column, or -1 when the phase is not enabled and has none.
  int At(int phase) const {
    for (size_t j = 0; j < phases.size(); ++j) {
      if (phases[j] == phase) return x[j];
    }
    return -1;
  }
};

PhaseColumns Columns(const PhaseValues& v) {
  const ReportGeometry& g = Geometry;
  PhaseColumns c;
  for (int p = 0; p <= 6; ++p) {
    if (core::PhaseEnabled(p)) c.phases.push_back(p);
  }
  // One column more than there are phases, for the total.
  const int C = static_cast<int>(c.phases.size()) + 1;
  c.a = AtWidth(0.22);
  // The rounded width can leave a remainder, which falls to the total column because its edge is
  // fixed at the right margin. With 500 pixels and 7 columns, w is 71: the phases end at 71 to 426
  // past c.a and the total at 500.
  const int w = static_cast<int>(std::nearbyint(static_cast<double>(g.W - g.M - c.a) / C));
  for (int j = 0; j < C - 1; ++j) c.x.push_back(Check16(c.a + w * (j + 1)));
  c.x.push_back(g.W - g.M);
  // A development total of a million person-months (a thousand million in
  // the currency) or more is shown without decimals.
  c.d = v.phase(0) + v.range(1, 6) < v.threshold ? 1 : 0;
  return c;
}

// Uses three lines: the report title, "Total" alone, and the column headings. The last column
// names its range, from phase 0 if enabled, otherwise 1, to phase 6 if enabled, otherwise the last
// development phase.
void Titles(Canvas& canvas, TablePage& t, const PhaseValues& v, const PhaseColumns& c) {
  const ReportGeometry& g = Geometry;
  SetBoldTextFont(canvas);
  TextOutCentred(canvas, g.M, g.W - g.M, t.y, v.title());
  SetReportTextFont(canvas);
  TextOutRight(canvas, c.x.back(), t.y + g.LH, "Total");
  int y3 = Check16(t.y + 2 * g.LH);
  TextOutAt(canvas, g.M, y3, "Component Name");
  for (size_t j = 0; j < c.phases.size(); ++j) TextOutRight(canvas, c.x[j], y3, PhaseAbbrev(c.phases[j]));
  int lastPhase = core::PhaseEnabled(6) ? 6 : LastDevelopmentPhase();
  std::string range = PhaseAbbrev(core::PhaseEnabled(0) ? 0 : 1) + " to " + PhaseAbbrev(lastPhase);
  TextOutRight(canvas, c.x.back(), y3, range);
  RuleUnderTitles(canvas, t, y3);
}

// The row is the same for components and for the estimate; the value function decides where the
// figures come from. The total is asked for as the range 0 to 6 rather than added up from the
// columns drawn.
void ValueRow(Canvas& canvas, const PhaseValues& v, const PhaseColumns& c, int y, const std::string& label,
              float (*value)(const PhaseValues&, const core::ComponentRecord*, int, int),
              const core::ComponentRecord* component) {
  TextOutAt(canvas, Geometry.M, y, FitTextToWidth(canvas, c.a - Geometry.M, label));
  for (size_t j = 0; j < c.phases.size(); ++j) {
    TextOutRight(canvas, c.x[j], y, v.format(8, c.d, value(v, component, c.phases[j], c.phases[j])));
  }
  TextOutRight(canvas, c.x.back(), y, v.format(8, c.d, value(v, component, 0, 6)));
}

float OfComponent(const PhaseValues& v, const core::ComponentRecord* k, int first, int last) {
  return v.component(k, first, last);
}
// Has the same signature as OfComponent so that ValueRow can take either. The component is
// ignored, which is why Summary can pass null for the grand total.
float OfEstimate(const PhaseValues& v, const core::ComponentRecord*, int first, int last) {
  return first == last ? v.phase(first) : v.range(first, last);
}

// The initial part of increment 1 and the breakage, when the estimate has
// more than one increment.
void IncrementRows(Canvas& canvas, TablePage& t, const PhaseValues& v, const PhaseColumns& c) {
  const ReportGeometry& g = Geometry;
  const core::EstimateRecord* e = core::curest;
  // Brings the raw table values to the report's unit: a stored cost of 250,000 becomes 250. The
  // breakage further down needs no scaling, because v.breakage has already done it.
  const float scale = v.code == 131 ? 1000.0f : 1.0f;
  const int initialPhases[] = {0, 1, 6};
  float initial = 0;
  for (int p : initialPhases) initial += (e->*v.table)[p][0] / scale;
  bool initialRow = initial > 0;
  if (initialRow) {
    t.y = Check16(t.y + g.LH);
    TextOutAt(canvas, g.M, t.y, "Increment #1 Initial");
    for (int p : initialPhases) {
      // A phase that is not enabled has no column to draw in.
      if (c.At(p) >= 0) TextOutRight(canvas, c.At(p), t.y, v.format(8, c.d, (e->*v.table)[p][0] / scale));
    }
    TextOutRight(canvas, c.x.back(), t.y, v.format(8, c.d, initial));
  }
  // Indexed by phase number, so the entries below the first development phase stay 0.
  std::vector<float> breakage(7, 0.0f);
  float sum = 0;
  for (int p = 1; p <= LastDevelopmentPhase(); ++p) {
    for (int i = 1; i <= e->increments; ++i) breakage[p] += v.breakage(i, p);
    sum += breakage[p];
  }
  // Without breakage t.y stays on the last row drawn, and the rule in Summary follows directly
  // below it.
  if (sum <= 0) return;
  // When the initial row is missing, its line is left blank, so the breakage row stands at the
  // same height in both cases.
  t.y = Check16(t.y + (initialRow ? 1 : 2) * g.LH);
  TextOutAt(canvas, g.M, t.y, "Breakage");
  for (int p = 1; p <= LastDevelopmentPhase(); ++p) TextOutRight(canvas, c.At(p), t.y, v.format(8, c.d, breakage[p]));
  TextOutRight(canvas, c.x.back(), t.y, v.format(8, c.d, sum));
}

// Continues below the last component row and leaves t.y on the grand total, from which
// EndTablePage carries on. It needs a top component, which the caller checks.
void Summary(Canvas& canvas, TablePage& t, const PhaseValues& v, const PhaseColumns& c) {
  const ReportGeometry& g = Geometry;
  RuleUnderTitles(canvas, t, t.y);
  t.y = Check16(t.y + (3 * g.G) / 2 + g.LH);
  SetBoldTextFont(canvas);
  TextOutCentred(canvas, g.M, g.W - g.M, t.y, v.summary);
  SetReportTextFont(canvas);
  t.y = Check16(t.y + g.LH);
  // The totals come from the top component. The grand total below asks the estimate instead, and
  // the increment rows in between show the initial and breakage parts that exist only with several
  // increments.
  ValueRow(canvas, v, c, t.y, "Component Totals", OfComponent, core::curest->topcomponent);
  if (core::curest->increments > 1) IncrementRows(canvas, t, v, c);
  int rule = Check16(t.y + (3 * g.G) / 2 + g.LH);
  DrawLine(canvas, g.M, rule, g.M + canvas.TextWidth("Component Name"), rule);
  // The underlines share one length, taken from a sample number, and end at the right edge of
  // their column.
  const int U = canvas.TextWidth("99,999,999");
  for (int x : c.x) DrawLine(canvas, x - U, rule, x, rule);
  t.y = Check16(t.y + 3 * g.G + g.LH);
  ValueRow(canvas, v, c, t.y, "Grand Total", OfEstimate, nullptr);
}

// Both reports run through here. BeginTablePage must come first, as it sets the range of rows and
// the starting y; Columns must precede Titles and the rows, which share its edges and decimals.
void DrawPhaseValuesPage(Canvas& canvas, const PageRequest& request, PageResult& result, const PhaseValues& v) {
  TablePage t = BeginTablePage(canvas, request, v.code, result);
  PhaseColumns c = Columns(v);
  Titles(canvas, t, v, c);
  for (int slot = t.first; slot <= t.last; ++slot) {
    const core::ComponentRecord* k = RowComponent(t, slot);
    // t.y names the row last drawn, so it moves down before each row and not after it.
    t.y = Check16(t.y + Geometry.LH);
    ValueRow(canvas, v, c, t.y, core::TrimTrailing(k->name.str()), OfComponent, k);
  }
  if (t.lastPage && core::curest->topcomponent != nullptr) Summary(canvas, t, v, c);
  EndTablePage(canvas, t, result);
}

}  // namespace

void DrawEffortPage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  DrawPhaseValuesPage(canvas, request, result, kEffort);
}

void DrawCostPage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  DrawPhaseValuesPage(canvas, request, result, kCost);
}

}  // namespace reports
