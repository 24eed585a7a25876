// The Archive report on the canvas: everything an estimate holds, four pages
// about the estimate as a whole and then two pages for every component. This
// file holds the page routine, the shared column layout and page 1.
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
#include "core/UiState.h"
#include "reports/ArchiveLayout.h"
#include "reports/PageReports.h"
#include "reports/ReportTexts.h"
#include "reports/text/TextReportSupport.h"

namespace reports {

using platform::Canvas;

// The one layout the Archive pages share. DrawArchivePage refills it through SetArchiveLayout once
// the header is drawn, the page routines then move its Y down as they write, and DrawArchivePage
// reads the final Y to place the frame. Anything that draws a section has to leave Y where the
// next step expects it.
ArchiveLayout Archive;

// Turns a fraction of the content width P into whole units, dropping the remainder, so the parts
// of a split may add up to slightly less than P.
int ArchiveLayout::Wf(double f) const { return static_cast<int>(std::trunc(f * P)); }
// Position at a fraction of the content width, counted from the left margin: with M = 50 and P =
// 1000, X(0.20) is 250.
int ArchiveLayout::X(double f) const { return Check16(static_cast<long long>(M) + Wf(f)); }

namespace {

// Packs the enabled phases 0 to 6 into columns, which counts from 1. With phases 1, 2 and 4
// enabled, n is 3, columns[1..3] are 1, 2, 4 and last is 4. Phase 7 gets no entry there and shows
// only in mn.
void SetPhaseColumns(ArchiveLayout& a) {
  a.n = 0;
  for (int p = 0; p <= 6; ++p) {
    if (core::PhaseEnabled(p)) a.columns[static_cast<size_t>(++a.n)] = static_cast<int8_t>(p);
  }
  a.tx = core::PhaseEnabled(6);
  a.mn = core::PhaseEnabled(7);
  // Has to be read before n is raised to 1 below, so that it is 0 when no phase is enabled.
  a.last = a.n > 0 ? a.columns[static_cast<size_t>(a.n)] : 0;
  if (a.n == 0) a.n = 1;  // no enabled phase: one empty column keeps the divisions sound
}

// Computes several alternative sets of column positions. The arrays are indexed by phase number,
// not by column number, so a drawing loop can go over phases and look its position up directly.
// Needs n, columns, mn and last from SetPhaseColumns.
void SetColumnSets(ArchiveLayout& a) {
  int half = a.Wf(0.5), w84 = a.Wf(0.84), w88 = a.Wf(0.88), w01 = a.Wf(0.01);
  // Set C gives maintenance a column of its own when phase 7 is enabled; its position is C[7], set
  // below.
  int nc = a.mn ? a.n + 1 : a.n;
  // Set D counts in half columns: two for each phase and a single one for maintenance. With five
  // phases and maintenance m is 11, so a width w88 of 880 gives phase columns 160 apart.
  int m = a.mn ? 2 * a.n + 1 : 2 * a.n;
  for (int k = 1; k <= a.n; ++k) {
    size_t p = static_cast<size_t>(a.columns[static_cast<size_t>(k)]);
    // The edges divide the right half of the content evenly; for k = n the formula gives exactly
    // the right margin, W - M.
    a.edge[p] = a.M + a.P - half + k * half / a.n;
    a.A[p] = a.edge[p] - w01;
    a.B0[p] = a.X(0.16) + (k - 1) * w84 / a.n;
    // B0 is where a column of set B begins and B where it ends, held 1% of the width short of the
    // next column's start.
    a.B[p] = a.B0[p] + w84 / a.n - w01;
    a.C[p] = a.X(0.68) + k * a.Wf(0.3) / nc;
    a.D0[p] = a.X(0.12) + (k - 1) * 2 * w88 / m;
  }
  size_t L = static_cast<size_t>(a.last);
  // The last column is pinned to the right margin because truncation can leave set B short: with P
  // = 1010, 0.16 gives 161 and 0.84 gives 848, together 1009.
  a.A[L] = a.W - a.M - w01;
  a.B[L] = a.W - a.M - w01;
  a.C[7] = a.X(0.98);
  a.half = (a.D0[2] - a.D0[1]) / 2;
  // D1 is the middle of each phase's pair of half columns, so it can only be filled once D0 and
  // half are known.
  for (int p = 0; p <= 6; ++p) a.D1[static_cast<size_t>(p)] = a.D0[static_cast<size_t>(p)] + a.half;
  a.DM = (a.D1[L] + a.W - a.M) / 2;
  a.Q = static_cast<int>(std::trunc(0.75 * a.half));
}

}  // namespace

// Prepares the shared layout for one page. It runs after the header, whose bottom fixes the first
// Y, and before any drawing that reads Archive.
void SetArchiveLayout(int headerBottom) {
  ArchiveLayout& a = Archive;
  // Starts from an empty layout so that positions of phases enabled for an earlier page do not
  // survive into this one.
  a = ArchiveLayout{};
  a.W = Geometry.W;
  a.M = Geometry.M;
  a.G = Geometry.G;
  a.LH = Geometry.LH;
  a.P = a.W - 2 * a.M;
  a.Y = Check16(headerBottom + 3 * a.G);
  // One decimal is used while the effort of phases 0 to 6 is at most 10000, none above that.
  a.decimals = core::PhaseRangeEffort(0, 6) <= 10000 ? 1 : 0;
  SetPhaseColumns(a);
  SetColumnSets(a);
}

// Draws the outline as four lines, each starting where the one before ended.
void ArchiveBox(Canvas& canvas, int x1, int top, int x2, int bottom) {
  DrawLine(canvas, x1, top, x2, top);
  DrawLine(canvas, x2, top, x2, bottom);
  DrawLine(canvas, x2, bottom, x1, bottom);
  DrawLine(canvas, x1, bottom, x1, top);
}

// Opens a boxed section with a centred title and leaves Y on its first text row. The returned top
// must be handed to ArchiveSectionEnd, because the box can be drawn only when the height is known.
// With Y = 500, lead 120, G = 10 and LH = 40, the top is 620, the title 635, the rule 690 and the
// first row 705.
int ArchiveSectionStart(Canvas& canvas, int lead, const std::string& title) {
  ArchiveLayout& a = Archive;
  a.Y = Check16(a.Y + lead);
  int top = a.Y;
  a.Y = Check16(a.Y + 3 * a.G / 2);
  TextOutCentred(canvas, a.M, a.W - a.M, a.Y, title);
  a.titleRule = a.Y + 3 * a.G / 2 + a.LH;
  DrawLine(canvas, a.M, a.titleRule, a.W - a.M, a.titleRule);
  a.Y = Check16(a.Y + 3 * a.G + a.LH);
  return top;
}

// Draws a rule under the row at Y and moves to the row after it. Y must still be on the last
// written row, not below it: with Y = 100, G = 10 and LH = 40 the rule is at 155 and the next row
// at 170.
void ArchiveRule(Canvas& canvas) {
  ArchiveLayout& a = Archive;
  int rule = a.Y + 3 * a.G / 2 + a.LH;
  DrawLine(canvas, a.M, rule, a.W - a.M, rule);
  a.Y = Check16(a.Y + 3 * a.G + a.LH);
}

// Closes a section opened at top. Y must be on the last written row. It is left at the bottom of
// that row, not at the bottom of the box, so the lead of the next section is counted from there.
void ArchiveSectionEnd(Canvas& canvas, int top) {
  ArchiveLayout& a = Archive;
  a.Y = Check16(a.Y + a.LH);
  ArchiveBox(canvas, a.M, top, a.W - a.M, a.Y + 3 * a.G / 2);
}

std::string JoinedPhaseCodes(int c) { return EnabledPhaseCodes(1, c); }

// ---- The page routine ---------------------------------------------------------

int16_t ArchivePageCount() { return Check16(4 + 2LL * ListedComponentCount()); }

// Maps a page to its component. Pages 1 to 4 have none; after them integer division pairs the
// pages, so 5 and 6 both give component 1, and 7 and 8 give component 2.
core::ComponentRecord* ArchivePageComponent(int page) {
  if (page <= 4) return nullptr;
  return ListedComponent((page - 3) / 2);
}

// Draws one page in a fixed order: settle the page number, select the component, draw the header,
// set the layout below it, run the page's routine, then frame whatever height that routine used.
void DrawArchivePage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  result.pageCount = ArchivePageCount();
  PageRequest shown = request;
  // A request outside the report is pulled to its nearest page: 0 becomes 1, and a number past the
  // end becomes the last page.
  shown.page = std::clamp<int16_t>(request.page, 1, result.pageCount);
  int page = shown.page;
  core::ComponentRecord* component = ArchivePageComponent(page);
  // Raised before anything is drawn, since the two component pages need a record.
  if (page > 4 && component == nullptr) throw RangeError();
  // Selects the page's component for the whole program, or none on pages 1 to 4. The selection is
  // not restored afterwards.
  core::curest->curcomponent = component;
  int hb = DrawReportHeader(canvas, PageHeader(shown, 8, page > 4));
  SetArchiveLayout(hb);
  switch (page) {
    case 1: DrawArchivePage1(canvas); break;
    case 2: DrawArchivePage2(canvas); break;
    case 3: DrawArchivePage3(canvas); break;
    case 4: DrawArchivePage4(canvas); break;
    default:
      // Odd pages from 5 on show the sizing of a component, and the even page after each shows the
      // drivers of the same component.
      if (page % 2 == 1) {
        DrawArchiveComponentSizing(canvas, component);
      } else {
        DrawArchiveComponentDrivers(canvas, component);
      }
  }
  const ArchiveLayout& a = Archive;
  // The frame's height is known only now, from the Y that the page routine left in the shared
  // layout.
  int E = Check16(a.Y + 3 * a.G / 2 + a.LH);
  DrawFrame(canvas, hb + 1, E);
  ReportPageEnd(canvas);
  result.height = Check16(E + 1);
}

// ---- Page 1 ---------------------------------------------------------------------

namespace {

// False for every kind when the estimate has no model.
bool IsModelKind(int kind) { return core::curest->model != nullptr && core::curest->model->ModelKind == kind; }

// Draws the box with the file names, description and hours per person-month. It sits directly
// under the header and has no title, so it sets its own top instead of using ArchiveSectionStart.
void DrawFileBlock(Canvas& canvas) {
  ArchiveLayout& a = Archive;
  const core::EstimateRecord* e = core::curest;
  int top = a.Y;
  a.Y = Check16(a.Y + 3 * a.G / 2);
  // Values start at 20% and may run to the right margin; names and the description are cut to that
  // width.
  int vx = a.X(0.20), width = a.W - a.M - vx;
  std::string modelFile = core::TrimTrailing(text::FixedString(e->model->FileName));
  struct Row {
    const char* label;
    std::string value;
  } rows[] = {
      {"File:", e->filename.empty() ? "" : ShortenFileName(canvas, width, e->filename.str())},
      {"Description:", FitTextToWidth(canvas, width, core::EstimateComment(e))},
      {"Model File:", !modelFile.empty() && modelFile[0] == ':' ? "Built in." : ShortenFileName(canvas, width, modelFile)},
  };
  for (const Row& row : rows) {
    TextOutAt(canvas, a.X(0.01), a.Y, row.label);
    TextOutAt(canvas, vx, a.Y, row.value);
    a.Y = Check16(a.Y + a.LH);
  }
  // The loop already stands on the next free row, so this step leaves one row blank before the
  // hours.
  a.Y = Check16(a.Y + a.LH);
  TextOutAt(canvas, a.X(0.01), a.Y, "Hours per Person-Month:");
  TextOutAt(canvas, a.X(0.30), a.Y, core::FormatInt(e->model->HoursPerPM, 3));
  ArchiveSectionEnd(canvas, top);
}

// Gives a blank instead of a factor when the value is under 0.000099. That covers the 0 which
// DrawArchiveEquations passes when it has no computed effort.
std::string EafText(float eaf) { return eaf < 0.000099f ? " " : "EAF = " + core::FormatReal(7, 4, eaf); }

// Quotient that gives 0 for a zero divisor, so an estimate without nominal effort still prints.
float Ratio(float a, float b) { return b == 0 ? 0.0f : a / b; }

std::string Coefficient(float value) { return core::TrimLeading(core::FormatReal(7, 4, value)); }

// The text pieces of one equation. The exponent and the note go on the upper of its two rows, the
// rest on the lower.
struct Equation {
  std::string label, equation, exponent, note, result;
};

// Draws an equation over two rows. Y stays on the lower row after the last one, as
// ArchiveSectionEnd requires; otherwise a rule follows.
void DrawEquation(Canvas& canvas, const Equation& q, bool last) {
  ArchiveLayout& a = Archive;
  int x = a.X(0.24);
  // The exponent is written first, one row higher and shifted right by the width of the equation
  // text, so it reads as a superscript at its end.
  TextOutAt(canvas, x + canvas.TextWidth(q.equation), a.Y, q.exponent);
  TextOutAt(canvas, a.X(0.623), a.Y, q.note);
  a.Y = Check16(a.Y + a.LH);
  TextOutAt(canvas, a.X(0.01), a.Y, q.label);
  TextOutAt(canvas, x, a.Y, q.equation);
  TextOutAt(canvas, a.X(0.60), a.Y, q.result);
  if (!last) ArchiveRule(canvas);
}

// Shows the effort, schedule and maintenance equations with the coefficients in force, and beside
// both effort equations the overall adjustment factor that the top component's results imply.
void DrawArchiveEquations(Canvas& canvas) {
  const core::EstimateRecord* e = core::curest;
  int top = ArchiveSectionStart(canvas, 3 * Archive.LH, core::ModelFamilyName() + " Estimating Equations");
  float dev = 0, mn = 0;
  const core::ComponentRecord* t = e->topcomponent;
  // Both factors stay 0, and so print as blank, while the estimate awaits recalculation or has no
  // top component.
  if (e->needscalc == 0 && t != nullptr) {
    // The factor is actual effort over nominal effort: 120 against a nominal 100 gives 1.2.
    dev = Ratio(core::ComponentPhaseEffortSum(t, 1, LastDevelopmentPhase()), core::ComponentNominalPdToP5(t));
    mn = Ratio(core::ComponentPhaseEffortSum(t, 7, 7), core::ComponentNominalMn(t));
  }
  // The constraint factor is only asked for when there is a component; without one it counts as 1.
  float f = t != nullptr ? core::ScheduleConstraintFactor() : 1.0f;
  std::string schedule = "=  " + Coefficient(core::ScheduleCoefficient()) + "  *  ";
  // A factor of exactly 1 is left out of the equation, and the note about SCED is left out by the
  // same test.
  if (f != 1) schedule += core::FormatReal(5, 3, f) + "  *  ";
  std::string unit = core::EffortUnitName();
  Equation equations[] = {
      {"Effort", "=  " + Coefficient(core::EffortCoefficient()) + "  *  EAF  *  (KSLOC)",
       Coefficient(core::EffortExponent()), EafText(dev), "=  Effort in " + unit},
      {"Schedule", schedule + "(Effort)", Coefficient(core::ScheduleExponent()),
       f != 1 ? "Based on effort with SCED = Nominal" : "", "=  Duration in Months"},
      {"Maintenance Effort", "=  " + Coefficient(core::MaintenanceCoefficient()) + "  *  EAF  *  (KSLOC)",
       Coefficient(core::MaintenanceExponent()), EafText(mn), "=  Effort (per year) in " + unit},
  };
  for (size_t i = 0; i < std::size(equations); ++i) DrawEquation(canvas, equations[i], i + 1 == std::size(equations));
  ArchiveSectionEnd(canvas, top);
}


// Lists the five scale factors with their ratings. The ratings array must keep the order that
// ScaleFactorText uses for its first index.
void DrawArchiveScaleFactors(Canvas& canvas) {
  ArchiveLayout& a = Archive;
  const core::EstimateRecord* e = core::curest;
  int top = ArchiveSectionStart(canvas, 3 * a.LH, "COCOMO II Scale Factors");
  const uint8_t ratings[5] = {e->prec, e->flex, e->resl, e->team, e->pmat};
  for (int i = 0; i < 5; ++i) {
    TextOutAt(canvas, a.X(0.01), a.Y, ScaleFactorText(i, 0) + ":");
    std::string value = "n/a";
    // A rating of 0 prints as empty text, because index 0 of ScaleFactorText gives the factor's
    // name and not a rating.
    if (IsModelKind(2)) value = ratings[i] >= 1 ? ScaleFactorText(i, ratings[i]) : "";
    TextOutAt(canvas, a.X(0.55), a.Y, value);
    // No step after the fifth row: ArchiveSectionEnd expects Y on the last written row.
    if (i < 4) a.Y = Check16(a.Y + a.LH);
  }
  ArchiveSectionEnd(canvas, top);
}

// A value that goes with a worksheet is put in angle brackets, others between blanks so that both
// forms have the same number of characters.
std::string ApmText(bool worksheet, float value) {
  if (!IsModelKind(1)) return "n/a";
  return core::Concat({worksheet ? "<" : " ", core::FormatReal(4, 2, value), worksheet ? ">" : " "});
}

void DrawArchiveAdaFactors(Canvas& canvas) {
  ArchiveLayout& a = Archive;
  const core::EstimateRecord* e = core::curest;
  int top = ArchiveSectionStart(canvas, 3 * a.LH, "Ada Process Model Factors");
  TextOutAt(canvas, a.X(0.01), a.Y, "APM (Sigma):");
  TextOutAt(canvas, a.X(0.55), a.Y, ApmText(e->apmworksheet != 0, IsModelKind(1) ? core::AdaApm() : 0));
  a.Y = Check16(a.Y + a.LH);
  TextOutAt(canvas, a.X(0.01), a.Y, "MNAPM (Sigma):");
  TextOutAt(canvas, a.X(0.55), a.Y, ApmText(e->mnapmworksheet != 0, IsModelKind(1) ? core::AdaMnApm() : 0));
  // Two rows down, which leaves a blank row before the worksheet heading.
  a.Y = Check16(a.Y + 2 * a.LH);
  TextOutAt(canvas, a.X(0.01), a.Y, "Ada Process Model Conformance Worksheet");
  // The order has to match the indexes of apmrating and ApmRatingText. The first four entries
  // depend on apmworksheet, the last two on mnapmworksheet.
  static const char* const kFactors[6] = {"Experience with Ada Process Model:", "Design Thoroughness at PDR:",
                                          "Risks Eliminated at PDR:", "Requirements Volatility:",
                                          "MPP in Development & Maintenance:", "Maintenance APM Conformance:"};
  for (int i = 0; i < 6; ++i) {
    // Steps before writing, so Y ends on the sixth row as ArchiveSectionEnd needs; the step is
    // doubled before entry 4, where the second group starts.
    a.Y = Check16(a.Y + (i == 4 ? 2 : 1) * a.LH);
    bool used = IsModelKind(1) && (i < 4 ? e->apmworksheet != 0 : e->mnapmworksheet != 0);
    TextOutAt(canvas, 2 * a.M, a.Y, kFactors[i]);
    std::string value = used ? core::TrimTrailing(core::ApmRatingText(i, e->apmrating[static_cast<size_t>(i)])) : "n/a";
    TextOutAt(canvas, a.X(0.55), a.Y, value);
  }
  ArchiveSectionEnd(canvas, top);
}

// Writes a label and a right-aligned value, then moves on. Y is afterwards on the next free row,
// so ArchiveRule or ArchiveSectionEnd right after it would leave a row too much.
void ResultRow(Canvas& canvas, const std::string& label, const std::string& value) {
  ArchiveLayout& a = Archive;
  TextOutAt(canvas, a.X(0.01), a.Y, label);
  TextOutRight(canvas, a.X(0.98), a.Y, value);
  a.Y = Check16(a.Y + a.LH);
}

// Adds the breakage figures that the results above already contain. Called with Y on the free row
// after the last result, which is why the rule below is placed without adding a row height.
void DrawBreakageBlock(Canvas& canvas, int c, bool developed) {
  ArchiveLayout& a = Archive;
  core::EstimateRecord* e = core::curest;
  DrawLine(canvas, a.M, a.Y + 3 * a.G / 2, a.W - a.M, a.Y + 3 * a.G / 2);
  a.Y = Check16(a.Y + 3 * a.G);
  ResultRow(canvas,
            developed ? "Included in the Effort, Cost, Size, and Productivity figures:"
                      : "Included in the Effort and Productivity figures:",
            "");
  double breakageSize = core::TotalBreakageSize(e);
  // Breakage lines are listed only when productivity counts developed size, as the delivered size
  // heading does not mention size at all.
  if (breakageSize > 0 && developed) {
    ResultRow(canvas, "   Increment Breakage SLOC", core::FormatSizeGrouped(8, breakageSize));
  }
  float effort = 0, cost = 0;
  // Sums over all increments and the phases 1 to c, with the increment number also held to
  // kIncrementMax.
  for (int i = 1; i <= e->increments && i <= core::kIncrementMax; ++i) {
    for (int p = 1; p <= c; ++p) {
      effort += core::IncrementBreakageEffort(i, p);
      cost += core::IncrementBreakageCost(i, p);
    }
  }
  std::string initial = "   Increment #1 Initial " + EnabledPhaseList({1, 6});
  // The initial effort is phase 1 plus phase 6 if that is enabled: 30 and 5 give 35, or 30 without
  // phase 6.
  float initialEffort = e->effort[1][0] + (a.tx ? e->effort[6][0] : 0.0f);
  float initialCost = e->cost[1][0] + (a.tx ? e->cost[6][0] : 0.0f);
  ResultRow(canvas, "   Total Breakage Effort (all increments)", core::FormatEffortGrouped(9, 1, effort));
  ResultRow(canvas, initial + " Effort", core::FormatEffortGrouped(9, 1, initialEffort));
  // Costs are summed in full units and divided only for printing, so 250000 shows as 250.0.
  ResultRow(canvas, "   Total Breakage Cost (all increments)", core::FormatRealGrouped(9, 1, cost / 1000));
  ResultRow(canvas, initial + " Cost", core::FormatRealGrouped(9, 1, initialCost / 1000));
}

// Draws the closing results box. Its heading row has a title on the left and the phase codes on
// the right, so it does the work of ArchiveSectionStart and ArchiveSectionEnd itself.
void DrawArchiveResults(Canvas& canvas) {
  ArchiveLayout& a = Archive;
  core::EstimateRecord* e = core::curest;
  int c = LastDevelopmentPhase();
  a.Y = Check16(a.Y + 3 * a.LH);
  int top = a.Y;
  a.Y = Check16(a.Y + 3 * a.G / 2);
  TextOutAt(canvas, a.X(0.01), a.Y, "Results");
  TextOutRight(canvas, a.X(0.98), a.Y, JoinedPhaseCodes(c));
  ArchiveRule(canvas);
  float actual = core::PhaseRangeEffort(1, c), nominal = core::EstimateNominalPdToP5();
  std::string pm = core::EffortUnitAbbrev();
  // Here the factor covers the whole estimate: actual effort of phases 1 to c over the nominal
  // effort.
  ResultRow(canvas, "EAF", core::FormatReal(9, 4, Ratio(actual, nominal)));
  // Written without ResultRow because ArchiveRule needs Y to be still on this row.
  TextOutAt(canvas, a.X(0.01), a.Y, "Nominal " + pm);
  TextOutRight(canvas, a.X(0.98), a.Y, core::FormatEffortGrouped(10, 1, nominal));
  ArchiveRule(canvas);
  float cost = core::PhaseRangeCost(1, c);
  bool developed = core::IsProductivityOnDevelopedSize();
  // The same size serves the size row and the unit cost; it is 0 for an estimate without
  // components.
  double size = e->topcomponent == nullptr ? 0
                : developed                ? core::DevelopedSize(e->topcomponent)
                                           : core::ComponentDeliveredSize(e->topcomponent);
  bool perHour = core::IsProductivityPerHour();
  ResultRow(canvas, "Actual " + pm, core::FormatEffortGrouped(10, 1, actual));
  ResultRow(canvas, "Cost (K" + CurrencyText(e->model) + ")", core::FormatRealGrouped(11, 1, cost / 1000));
  ResultRow(canvas, developed ? "Developed Size" : "Delivered Size", core::FormatSizeGrouped(9, size));
  ResultRow(canvas, perHour ? "Productivity (Lines / PH)" : "Productivity (Lines / PM)",
            core::FormatRealGrouped(8, perHour ? 3 : 1, core::EstProductivity(e, 1, c)));
  ResultRow(canvas, "Unit Cost (" + CurrencyText(e->model) + " / Line)",
            core::FormatRealGrouped(8, 2, size == 0 ? 0.0f : static_cast<float>(cost / size)));
  // With a single increment there is no breakage to report.
  if (e->increments > 1) DrawBreakageBlock(canvas, c, developed);
  // ResultRow has already moved below the last row, so only the gap is added and Y becomes the
  // bottom of the box.
  a.Y = Check16(a.Y + 3 * a.G / 2);
  ArchiveBox(canvas, a.M, top + 1, a.W - a.M, a.Y);
}

}  // namespace

// Draws the blocks from top to bottom, each starting from the Y the one before left. The model
// kind decides whether a factor block appears: scale factors for 2, Ada factors for 1, neither for
// other kinds.
void DrawArchivePage1(Canvas& canvas) {
  DrawFileBlock(canvas);
  DrawArchiveEquations(canvas);
  if (IsModelKind(2)) DrawArchiveScaleFactors(canvas);
  if (IsModelKind(1)) DrawArchiveAdaFactors(canvas);
  DrawArchiveResults(canvas);
}

}  // namespace reports
