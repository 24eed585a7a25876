// The Equations report: the effort, schedule and (COCOMO family) annual
// maintenance equations in force for the estimate, in one boxed page.
#include <cmath>
#include <string>

#include "core/Component.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Power.h"
#include "core/Results.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "reports/EquationRows.h"
#include "reports/PageReports.h"
#include "reports/ReportTexts.h"

namespace reports {

using platform::Canvas;

// Writes the estimating equations as text, with the coefficients, exponents and factors now in
// force filled in, and lays them out in a box. The functions outside the unnamed namespaces are
// building blocks that another page uses too. DrawEquationsPage sets the columns, chooses the
// block for the model family, and passes y by reference through the row and separator functions,
// so the order of the calls is the order on the page. Model and top component are read from the
// shared core::curest at each call.
std::string Trimmed(int width, int decimals, double value) {
  return core::TrimLeading(core::FormatReal(width, decimals, value));
}

void DrawEquationRow(Canvas& canvas, const EquationColumns& c, int& y, const Equation& row) {
  // The exponent starts where the equation text ends, so the width must be measured in the same
  // font that draws the text one line lower.
  TextOutAt(canvas, c.equation + canvas.TextWidth(row.text), y, row.exponent);
  TextOutAt(canvas, c.description, y, row.note);
  y = Check16(y + Geometry.LH);
  TextOutAt(canvas, c.label, y, row.label);
  TextOutAt(canvas, c.equation, y, row.text);
  TextOutAt(canvas, c.equals, y, "=");
  TextOutAt(canvas, c.description, y, row.description);
}

void DrawSeparator(Canvas& canvas, int& y) {
  const ReportGeometry& g = Geometry;
  int rule = Check16(y + (3 * g.G) / 2 + g.LH);
  DrawLine(canvas, g.M, rule, g.W - g.M, rule);
  y = Check16(y + 3 * g.G + g.LH);
}

void DrawBox(Canvas& canvas, int left, int top, int right, int bottom) {
  DrawLine(canvas, left, top, right, top);
  DrawLine(canvas, right, top, right, bottom);
  DrawLine(canvas, right, bottom, left, bottom);
  DrawLine(canvas, left, bottom, left, top);
}

namespace {

// The EAF is effort over nominal effort: 120 against 100 gives 1.2000. A nominal of 0 counts as an
// EAF of 0 and so ends up as the blank.
std::string EafText(float effort, float nominal) {
  const core::EstimateRecord* e = core::curest;
  if (e->needscalc != 0 || e->topcomponent == nullptr) return " ";
  double eaf = nominal == 0 ? 0.0 : effort / nominal;
  if (eaf < 0.000099) return " ";
  return "EAF = " + core::FormatReal(7, 4, eaf);
}

}  // namespace

std::string DevelopmentEafText() {
  const core::ComponentRecord* top = core::curest->topcomponent;
  // Checked here although EafText checks it too, because the arguments below read the component
  // before EafText runs.
  if (top == nullptr) return " ";
  return EafText(core::ComponentPhaseEffortSum(top, 1, LastDevelopmentPhase()), core::ComponentNominalPdToP5(top));
}

std::string MaintenanceEafText() {
  const core::ComponentRecord* top = core::curest->topcomponent;
  if (top == nullptr) return " ";
  // Phase 7 alone is set against the maintenance nominal, as the development phases are against
  // theirs above.
  return EafText(core::ComponentPhaseEffortSum(top, 7, 7), core::ComponentNominalMn(top));
}

std::string SizeTerm() {
  int32_t divisor = core::curest->model->SizeDivisor;
  // The closing bracket belongs to the one the caller opens before the term: a divisor of 10
  // completes "(Size / 10)".
  return divisor == 1 ? "Size)" : "Size / " + std::to_string(divisor) + ")";
}

float ScedFactor() { return core::curest->topcomponent != nullptr ? core::ScheduleConstraintFactor() : 1.0f; }

std::string ScedFactorText() {
  float f = ScedFactor();
  return f != 1 ? "  *  " + core::FormatReal(5, 3, f) : "";
}

std::string ScedNote() { return ScedFactor() != 1 ? "Based on effort with SCED = Nominal" : ""; }

// From months = C * PM^x and PM = hours / H follows months = (C / H^x) * hours^x, so only the
// coefficient changes and the exponent stays. With C = 3, H = 100 and x = 0.5 the power is 10 and
// the result 0.3.
float PerHourScheduleCoefficient() {
  float power = 0;
  bool ok = false;
  core::TryPower(power, ok, static_cast<float>(core::curest->model->HoursPerPM), core::ScheduleExponent());
  // Written as a negated comparison so that a power that is not a number is caught as well, before
  // it is used as a divisor.
  if (!ok || !(power > 0)) return 0;
  return core::ScheduleCoefficient() / power;
}

namespace {

std::string HoursLine() {
  return core::FormatInt(core::curest->model->HoursPerPM, 3) + " hours per Person-Month";
}

// Each of the three rows is followed by a separator, so y ends where the line with the hours per
// month goes.
void CocomoBlock(Canvas& canvas, const EquationColumns& c, int& y) {
  const Equation rows[] = {
      {"Effort", "=  " + Trimmed(8, 4, core::EffortCoefficient()) + "  *  EAF  *  (KSLOC)",
       Trimmed(7, 4, core::EffortExponent()), DevelopmentEafText(), "Effort in Person-Months"},
      {"Schedule", "=  " + Trimmed(7, 4, core::ScheduleCoefficient()) + ScedFactorText() + "  *  (Effort)",
       Trimmed(7, 4, core::ScheduleExponent()), ScedNote(), "Duration in Months"},
      {"Maintenance Effort", "=  " + Trimmed(7, 4, core::MaintenanceCoefficient()) + "  *  EAF  *  (KSLOC)",
       Trimmed(7, 4, core::MaintenanceExponent()), MaintenanceEafText(), "Effort (per year) in Person-Months"},
  };
  for (const Equation& row : rows) {
    DrawEquationRow(canvas, c, y, row);
    DrawSeparator(canvas, y);
  }
}

void CosysmoBlock(Canvas& canvas, const EquationColumns& c, int& y, bool perHour) {
  const float hours = core::curest->model->HoursPerPM;
  const std::string unit = perHour ? "Person-Hours" : "Person-Months";
  // Effort in hours is the effort in months times the hours per month, so the factor goes into the
  // coefficient: 0.25 at 152 hours becomes 38.
  const float effortCoefficient = core::EffortCoefficient() * (perHour ? hours : 1.0f);
  const float scheduleCoefficient = perHour ? PerHourScheduleCoefficient() : core::ScheduleCoefficient();
  DrawEquationRow(canvas, c, y,
                  {"Effort", "=  " + Trimmed(8, 4, effortCoefficient) + "  *  EAF  *  (" + SizeTerm(),
                   Trimmed(7, 4, core::EffortExponent()), DevelopmentEafText(), "Effort in " + unit});
  DrawSeparator(canvas, y);
  DrawEquationRow(canvas, c, y,
                  {"Schedule",
                   "=  " + Trimmed(7, 4, scheduleCoefficient) + ScedFactorText() + "  *  (Effort in " + unit + ")",
                   Trimmed(7, 4, core::ScheduleExponent()), ScedNote(), "Duration in Months"});
  // The hours line is left out for equations in person-hours, so no separator is drawn and the
  // schedule row stays the last one in the box.
  if (perHour) return;
  DrawSeparator(canvas, y);
}

}  // namespace

void DrawEquationsPage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  result.pageCount = 1;
  int h = DrawReportHeader(canvas, PageHeader(OnePage(request), 64));
  const ReportGeometry& g = Geometry;
  const bool cosysmo = core::curest->model->ModelKind == 3;
  const int D = g.W - 2 * g.M;
  // Turns a fraction of the width between the margins into an x position, rounded to the nearest
  // pixel: 0.205 of 600 is 123, counted from M.
  auto at = [&](double f) { return Check16(g.M + static_cast<long long>(std::nearbyint(D * f))); };
  // The model of kind 3 has longer equation texts, with the size term and the effort unit in
  // words, so "=" and the description start further right.
  const EquationColumns c{at(0.01), at(0.205), at(cosysmo ? 0.73 : 0.58), at(cosysmo ? 0.753 : 0.603)};
  int y = Check16(h + 3 * g.G);
  // Kept as the top of the box, which can be drawn only once the rows have settled its bottom.
  const int y0 = y;
  y = Check16(y + (3 * g.G) / 2);
  TextOutCentred(canvas, g.M, g.W - g.M, y, core::ModelFamilyName() + " Estimating Equations");
  DrawSeparator(canvas, y);
  const bool perHour = cosysmo && core::IsEffortInPersonHours();
  if (cosysmo) {
    CosysmoBlock(canvas, c, y, perHour);
  } else {
    CocomoBlock(canvas, c, y);
  }
  if (!perHour) TextOutCentred(canvas, g.M, g.W - g.M, y, HoursLine());
  // Moves on by a line even when no hours line was drawn. The box closes 1.5G below this y, and
  // the outer frame one line height below the box.
  y = Check16(y + g.LH);
  const int boxBottom = Check16(y + (3 * g.G) / 2);
  DrawBox(canvas, g.M, y0, g.W - g.M, boxBottom);
  int bottom = Check16(y + (3 * g.G) / 2 + g.LH);
  DrawFrame(canvas, h + 1, bottom);
  ReportPageEnd(canvas);
  result.height = Check16(bottom + 1);
}

}  // namespace reports
