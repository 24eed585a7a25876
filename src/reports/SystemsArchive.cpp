// The Archive report of a COSYSMO estimate: two estimate pages (file, model,
// equations, schedule and results; the labour cost worksheet), then two
// pages per component (its size detail; its drivers, results, phase costs and
// labour distribution).
#include <algorithm>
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
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "reports/EquationRows.h"
#include "reports/PageReports.h"
#include "reports/ReportTexts.h"
#include "reports/SystemsArchive.h"

namespace reports {

using platform::Canvas;

namespace archive {

// A position across the body: M + f x (W - 2M), rounded.
int X(double f) {
  // X(0) is the left margin and X(1) the right one. With M = 20 and W = 1040, X(0.2) is 20 + 200 =
  // 220.
  const ReportGeometry& g = Geometry;
  return Check16(g.M + static_cast<long long>(std::nearbyint(f * (g.W - 2 * g.M))));
}
// by may be negative; ResultsBox uses that to step back a line.
void Advance(int& y, int by) { y = Check16(y + by); }

// The result is never empty, which CostLabel relies on when it takes the first character.
std::string Currency() {
  std::string currency = CurrencyText(core::curest->model);
  return currency.empty() ? std::string("$") : currency;
}
// Only the first character of the currency follows the K: "$" gives "Cost (K$)" and a text such as
// "USD" would give "Cost (KU)".
std::string CostLabel() { return "Cost (K" + Currency().substr(0, 1) + ")"; }
// The codes of phases 1 .. the last development phase joined by "+".
std::string DevelopmentPhases() { return EnabledPhaseCodes(1, LastDevelopmentPhase()); }
// A model without hours per month yields 0 and not a division by zero. At 152 hours, 7600 a month
// becomes 50 an hour.
float PerHour(float perMonth) {
  float hours = core::curest->model->HoursPerPM;
  return hours > 0 ? perMonth / hours : 0;
}
// ResultsBox picks the size figure by the same switch, so label and number must be changed
// together.
std::string SizeLabel() {
  return core::IsProductivityOnDevelopedSize() ? "Developed Size" : "Delivered Size";
}

// y ends one line below the last pair, ready for more text; a caller that wants a separator
// directly under the last pair has to step back first.
void Lines(Canvas& canvas, int& y, int labelX, int valueX, const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    TextOutAt(canvas, labelX, y, line.label);
    TextOutRight(canvas, valueX, y, line.value);
    Advance(y, Geometry.LH);
  }
}

}  // namespace archive

namespace {

using namespace archive;

// ---- Page 1 -------------------------------------------------------------------

std::string ModelFileText(Canvas& canvas, int width) {
  // The name is read as a fixed 255 characters and its trailing padding trimmed. A leading colon
  // marks a built-in model, for which no file name is shown.
  std::string file = core::TrimTrailing(std::string(core::curest->model->FileName.data(), 255));
  if (!file.empty() && file[0] == ':') return "Built in.";
  return ShortenFileName(canvas, width, file);
}

void FileBox(Canvas& canvas, int& y) {
  const ReportGeometry& g = Geometry;
  const core::EstimateRecord* e = core::curest;
  // w is the room between the value column and the right margin, and the long texts below are cut
  // to it. y0 keeps the top edge, because the box is drawn only when its height is known.
  const int y0 = y, w = g.W - g.M - X(0.2);
  Advance(y, Half(g.G));
  TextOutAt(canvas, X(0.01), y, "File:");
  TextOutAt(canvas, X(0.2), y, ShortenFileName(canvas, w, e->filename.str()));
  Advance(y, g.LH);
  TextOutAt(canvas, X(0.01), y, "Description:");
  TextOutAt(canvas, X(0.2), y, FitTextToWidth(canvas, w, core::EstimateComment(e)));
  Advance(y, g.LH);
  TextOutAt(canvas, X(0.01), y, "Model File:");
  TextOutAt(canvas, X(0.2), y, ModelFileText(canvas, w));
  Advance(y, g.LH);
  DrawBox(canvas, g.M, y0, g.W - g.M, y + Half(g.G));
  Advance(y, 3 * g.G + g.LH);
}

// Draws only the heading part of a box. The caller must save y beforehand and draw the frame
// itself once the contents are done.
void TitledBoxStart(Canvas& canvas, int& y, const std::string& title) {
  const ReportGeometry& g = Geometry;
  Advance(y, Half(g.G));
  TextOutCentred(canvas, g.M, g.W - g.M, y, title);
  DrawSeparator(canvas, y);
}

// The exponent is the same in both units, so the caller changes only the coefficient and the unit
// name.
Equation EffortEquation(const std::string& coefficient, const std::string& unit) {
  return {"Effort", "=  " + coefficient + "  *  EAF  *  (" + SizeTerm(), Trimmed(7, 4, core::EffortExponent()),
          DevelopmentEafText(), "Effort in " + unit};
}
Equation ScheduleEquation(float coefficient, const std::string& unit) {
  return {"Schedule", "=  " + Trimmed(7, 4, coefficient) + ScedFactorText() + "  *  (Effort in " + unit + ")",
          Trimmed(7, 4, core::ScheduleExponent()), ScedNote(), "Duration in Months"};
}

void EquationsBox(Canvas& canvas, int& y) {
  const ReportGeometry& g = Geometry;
  const int y0 = y;
  TitledBoxStart(canvas, y, core::ModelFamilyName() + " Estimating Equations");
  EquationColumns c{X(0.01), X(0.24), X(0.6), X(0.623)};
  const float hours = core::curest->model->HoursPerPM;
  // A person-month is HoursPerPM person-hours, so the effort coefficient is multiplied by the
  // hours: 0.25 at 152 hours becomes 38. The schedule equation takes effort as its input and so
  // needs a separate per-hour coefficient.
  DrawEquationRow(canvas, c, y, EffortEquation(Trimmed(7, 3, core::EffortCoefficient() * hours), "Person-Hours"));
  DrawSeparator(canvas, y);
  DrawEquationRow(canvas, c, y, ScheduleEquation(PerHourScheduleCoefficient(), "Person-Hours"));
  DrawSeparator(canvas, y);
  TextOutCentred(canvas, g.M, g.W - g.M, y,
                 core::FormatInt(core::curest->model->HoursPerPM, 3) + " hours per Person-Month");
  DrawSeparator(canvas, y);
  // The person-month pair uses slightly shifted columns. c is a local copy, so the shift must come
  // after the person-hour rows and affects nothing beyond this box.
  c.equation -= 10;
  c.equals += 40;
  c.description += 40;
  DrawEquationRow(canvas, c, y, EffortEquation(Trimmed(7, 4, core::EffortCoefficient()), "Person-Months"));
  DrawSeparator(canvas, y);
  DrawEquationRow(canvas, c, y, ScheduleEquation(core::ScheduleCoefficient(), "Person-Months"));
  Advance(y, g.LH);
  DrawBox(canvas, g.M, y0, g.W - g.M, y + Half(g.G));
  Advance(y, 3 * g.G + g.LH);
}

void PerPhaseSchedule(Canvas& canvas, int& y) {
  const core::EstimateRecord* e = core::curest;
  const char* labels[] = {"User-Supplied Schedule (per Phase)", "Delay before Phase:", "Duration of Phase:"};
  // Row 0 holds the phase abbreviations as headings, row 1 the delays and row 2 the durations.
  for (int row = 0; row < 3; ++row) {
    TextOutAt(canvas, X(0.01), y, labels[row]);
    for (int p = 1; p <= 5; ++p) {
      if (!core::PhaseEnabled(p)) continue;
      std::string text = row == 0   ? PhaseAbbrev(p)
                         : row == 1 ? core::FormatReal(5, 1, core::IncrementDelay(e, p, 1))
                                    : core::FormatReal(5, 1, e->schedule[p]);
      // The position depends on the phase number and not on how many were drawn: phase 1 ends at
      // 0.5 and phase 5 at 0.9. A disabled phase therefore leaves a gap and the three rows stay
      // aligned.
      TextOutRight(canvas, X(0.4 + 0.1 * p), y, text);
    }
    Advance(y, Geometry.LH);
  }
}

void ScheduleBox(Canvas& canvas, int& y) {
  const ReportGeometry& g = Geometry;
  const core::EstimateRecord* e = core::curest;
  // In any other mode there is no user-supplied schedule to show; y is left alone and the results
  // box takes this place.
  if (e->schedmode != 1 && e->schedmode != 2) return;
  const int y0 = y;
  TitledBoxStart(canvas, y, core::ModelFamilyName() + " Schedule");
  if (e->schedmode == 1) {
    TextOutAt(canvas, X(0.01), y, "User-Supplied Schedule (Total Project):");
    // Element 0 of schedule is the total for the project; PerPhaseSchedule reads elements 1 to 5
    // for the phases.
    TextOutRight(canvas, X(0.98), y, core::FormatReal(9, 1, e->schedule[0]));
    Advance(y, g.LH);
  } else {
    PerPhaseSchedule(canvas, y);
  }
  Advance(y, Half(g.G));
  DrawBox(canvas, g.M, y0 + 1, g.W - g.M, y);
  Advance(y, g.G + g.LH);
}

std::vector<Line> IncrementLines() {
  const core::EstimateRecord* e = core::curest;
  std::vector<Line> lines;
  const bool developed = core::IsProductivityOnDevelopedSize();
  double breakageSize = core::TotalBreakageSize(core::curest);
  // The breakage size is listed only when the results show the developed size, because the
  // delivered size does not include it.
  if (breakageSize > 0 && developed) {
    lines.push_back({"   Increment Breakage SLOC", core::FormatSizeGrouped(8, breakageSize)});
  }
  float effort = 0, cost = 0;
  for (int i = 1; i <= e->increments; ++i) {
    // The sums run over all increments but stop at the last development phase, the same range as
    // the actual effort and cost in ResultsBox.
    for (int p = 1; p <= LastDevelopmentPhase(); ++p) {
      effort += core::IncrementBreakageEffort(i, p);
      cost += core::IncrementBreakageCost(i, p);
    }
  }
  // Phase 6 counts towards the initial effort and cost only when it is enabled, in step with the
  // phase names in the label.
  const bool tx = core::PhaseEnabled(6);
  std::string phases = EnabledPhaseList({1, 6});
  float initialEffort = e->effort[1][0] + (tx ? e->effort[6][0] : 0);
  float initialCost = e->cost[1][0] + (tx ? e->cost[6][0] : 0);
  lines.push_back({"   Total Breakage Effort (all increments)", core::FormatEffortGrouped(9, 1, effort)});
  lines.push_back({"   Increment #1 Initial " + phases + " Effort", core::FormatEffortGrouped(9, 1, initialEffort)});
  // Costs are shown in thousands, as the K in CostLabel says: 1,250,000 appears as 1250.0.
  lines.push_back({"   Total Breakage Cost (all increments)", core::FormatRealGrouped(9, 1, cost / 1000)});
  lines.push_back({"   Increment #1 Initial " + phases + " Cost", core::FormatRealGrouped(9, 1, initialCost / 1000)});
  return lines;
}

void ResultsBox(Canvas& canvas, int& y) {
  const ReportGeometry& g = Geometry;
  const core::EstimateRecord* e = core::curest;
  const int y0 = y, n = LastDevelopmentPhase();
  Advance(y, Half(g.G));
  TextOutAt(canvas, X(0.01), y, "Results");
  TextOutRight(canvas, X(0.98), y, DevelopmentPhases());
  DrawSeparator(canvas, y);
  const float nominal = core::EstimateNominalPdToP5(), actual = core::PhaseRangeEffort(1, n);
  const std::string unit = core::EffortUnitAbbrev();
  // EAF is worked back from the results as actual over nominal effort, so 120 against 100 gives
  // 1.2000. A nominal effort of zero shows 0.
  Lines(canvas, y, X(0.01), X(0.98),
        {{"EAF", core::FormatReal(9, 4, nominal == 0 ? 0.0 : actual / nominal)},
         {"Nominal " + unit, core::FormatEffortGrouped(10, 1, nominal)}});
  // Lines has already moved below the last pair; the separator has to start from that pair's own
  // line, or a blank line would appear.
  Advance(y, -g.LH);
  DrawSeparator(canvas, y);
  double size = core::IsProductivityOnDevelopedSize() ? core::DevelopedSize(e->topcomponent)
                                                      : core::ComponentDeliveredSize(e->topcomponent);
  Lines(canvas, y, X(0.01), X(0.98),
        {{"Actual " + unit, core::FormatEffortGrouped(10, 1, actual)},
         {CostLabel(), core::FormatRealGrouped(11, 1, core::PhaseRangeCost(1, n) / 1000)},
         {SizeLabel(), core::FormatSizeGrouped(9, size)}});
  // With a single increment there is no breakage section. The heading names cost and size only
  // when productivity is based on developed size.
  if (e->increments > 1) {
    DrawLine(canvas, g.M, y + Half(g.G), g.W - g.M, y + Half(g.G));
    Advance(y, 3 * g.G);
    TextOutAt(canvas, X(0.01), y,
              core::IsProductivityOnDevelopedSize() ? "Included in the Effort, Cost, Size, and Productivity figures:"
                                                    : "Included in the Effort and Productivity figures:");
    Advance(y, g.LH);
    Lines(canvas, y, X(0.01), X(0.98), IncrementLines());
  }
  Advance(y, Half(g.G));
  DrawBox(canvas, g.M, y0 + 1, g.W - g.M, y);
}

void EstimatePage(Canvas& canvas, int& y) {
  // The results box reads sizes from the top component, so without one the page body stays empty.
  // The boxes below share y, and each starts where the one before left it.
  if (core::curest->topcomponent == nullptr) return;
  FileBox(canvas, y);
  EquationsBox(canvas, y);
  ScheduleBox(canvas, y);
  ResultsBox(canvas, y);
}

// ---- Page 2 -------------------------------------------------------------------

void LaborCostPage(Canvas& canvas, int& y) {
  const ReportGeometry& g = Geometry;
  Advance(y, g.LH);
  const int y0 = y;
  Advance(y, Half(g.G));
  TextOutCentred(canvas, g.M, g.W - g.M, y, "Labor Cost Worksheet");
  // r is the height of the rule under the title. It is kept so that the column divider can start
  // there and not cut through the centred title.
  const int r = Check16(y + Half(g.G) + g.LH);
  DrawLine(canvas, g.M, r, g.W - g.M, r);
  Advance(y, 3 * g.G + g.LH);
  // The asterisk appears when modellabor is set.
  TextOutAt(canvas, X(0.01), y,
            core::curest->modellabor != 0 ? "Names of Labor Classes  *" : "Names of Labor Classes");
  TextOutCentred(canvas, X(0.4), g.W - g.M, y, "Cost / " + core::CostUnitName());
  DrawSeparator(canvas, y);
  for (int k = 1; k <= core::kLaborClasses; ++k) {
    float rate = static_cast<float>(core::LaborRate(k));
    // The rates are per person-month and are divided by the model's hours only when costs are
    // shown per hour, to match the unit in the column title.
    if (core::IsCostPerPersonHour()) rate = PerHour(rate);
    TextOutAt(canvas, X(0.01), y, core::LaborClassName(k));
    TextOutRight(canvas, X(0.7), y, core::FormatRealGrouped(6, 0, rate));
    Advance(y, g.LH);
  }
  const int bottom = Check16(y + Half(g.G));
  DrawBox(canvas, g.M, y0, g.W - g.M, bottom);
  DrawLine(canvas, X(0.4), r, X(0.4), bottom);
}

}  // namespace

void DrawSystemsArchivePage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  core::EstimateRecord* e = core::curest;
  const int n = ListedComponentCount();
  // Two estimate pages and two per component: three components make 8 pages.
  result.pageCount = Check16(2 + 2LL * n);
  PageRequest shown = request;
  // The page is held between 1 and the last page, and the header gets this corrected number
  // through shown.
  shown.page = std::min<int16_t>(request.page < 1 ? 1 : request.page, result.pageCount);
  const int page = shown.page;
  // Integer division sends both pages of a pair to one component: 3 and 4 give the first, 5 and 6
  // the second.
  core::ComponentRecord* component = page >= 3 ? ListedComponent((page - 1) / 2) : nullptr;
  // Pages 1 and 2 belong to no component, so they clear the estimate's current component; later
  // pages set it to the one shown.
  e->curcomponent = component;
  int h = DrawReportHeader(canvas, PageHeader(shown, 8, page >= 4 && page % 2 == 0));
  const ReportGeometry& g = Geometry;
  int y = Check16(h + 3 * g.G);
  using archive::Half;
  if (page == 1) {
    EstimatePage(canvas, y);
  } else if (page == 2) {
    LaborCostPage(canvas, y);
  } else if (page % 2 == 1) {
    // Odd pages from 3 on are size details. The body reads the component's name at once, so it
    // must not be null, and it expects y at exactly 3 * G below the header, as set above.
    DrawSizeDetailBody(canvas, component, y);
  } else {
    archive::DrawComponentPage(canvas, component, y);
  }
  int bottom = Check16(y + Half(g.G) + g.LH);
  DrawFrame(canvas, h + 1, bottom);
  ReportPageEnd(canvas);
  result.height = Check16(bottom + 1);
}

}  // namespace reports
