// The component page of the systems-engineering Archive report: its parent
// and description, the development setting of each defined cost driver, its
// results, its cost per phase and its labour distribution.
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
#include "reports/ReportTexts.h"
#include "reports/SystemsArchive.h"

namespace reports::archive {

using platform::Canvas;

namespace {

// The bound sits just under 0.0001, so with the strict comparisons below a value of 0.0001 still
// counts as defined, while 0 does not.
constexpr float kUndefined = 0.000099f;

// The right edge of each enabled phase's labour column (phases 0..6); -1 for
// a phase that is not enabled.
std::vector<int> LaborColumns() {
  // The columns share the band from 0.68 to 0.98 of the body width D, in the order of the enabled
  // phases. With D = 1000 and four enabled phases a is 680 and b is 300, so the right edges fall
  // at M + 755, 830, 905 and 980.
  const ReportGeometry& g = Geometry;
  const int D = g.W - 2 * g.M;
  const int a = static_cast<int>(std::nearbyint(0.68 * D)), b = static_cast<int>(std::nearbyint(0.3 * D));
  int c = 0;
  // Phase 7 is counted although it gets no column, so when it is enabled its share stays blank at
  // the right. With D = 1000 and five phases enabled, phase 7 among them, the step is 60 and the
  // last column ends at M + 920.
  for (int p = 0; p <= 7; ++p) c += core::PhaseEnabled(p) ? 1 : 0;
  std::vector<int> x(7, -1);
  int j = 0;
  for (int p = 0; p <= 6 && c > 0; ++p) {
    if (core::PhaseEnabled(p)) x[p] = Check16(g.M + a + std::lround(static_cast<double>(++j) * b / c));
  }
  return x;
}

// The development setting as the driver box shows it; empty when undefined.
std::string DriverSettingText(core::ComponentRecord* c, int slot) {
  // EffectiveDriverRating answers through these four variables; sameasdev is needed for the call
  // but does not affect the text.
  bool sameasdev = false, rated = false;
  uint8_t rating = 0;
  float value = 0;
  core::EffectiveDriverRating(c, slot, true, sameasdev, rated, rating, value);
  if (rated) {
    // A rated driver is judged by its multiplier but shown by its level name, whereas an unrated
    // one is both judged and shown by its value, to three decimals.
    return core::DriverMultiplier(c, slot, true, 1) < kUndefined ? "" : core::RatingLevelName(rating, true);
  }
  return value < kUndefined ? "" : core::FormatReal(5, 3, value);
}

std::string DriverAbbrev(int slot) {
  const auto& a = core::curest->model->DriverAbbrev[slot];
  // Taking the smaller of the stored length and the array size keeps the copy inside Chars even
  // when Length is larger.
  return std::string(a.Chars.data(), std::min<size_t>(a.Length, a.Chars.size()));
}

// Answers the box's bottom.
int DriverBox(Canvas& canvas, core::ComponentRecord* k, int y, int q) {
  // The text is placed from y and the frame from q, which the caller sets to y + Half(G) + LH.
  // With G = 4 the title lands 6 pixels below q, level with the title of ResultsBox at q +
  // Half(G).
  const ReportGeometry& g = Geometry;
  const int title = Check16(y + 3 * g.G + g.LH);
  TextOutAt(canvas, X(0.02), title, "Cost Driver");
  TextOutRight(canvas, X(0.3), title, "Development");
  DrawLine(canvas, g.M, title + Half(g.G) + g.LH, X(0.42), title + Half(g.G) + g.LH);
  int row = Check16(title + 3 * g.G + g.LH);
  for (int slot = 0; slot < core::kDriverSlots; ++slot) {
    std::string setting = DriverSettingText(k, slot);
    // An undefined driver takes no line, so the box is only as tall as its defined drivers need.
    if (setting.empty()) continue;
    TextOutAt(canvas, X(0.02), row, DriverAbbrev(slot) + ":");
    if (k->drivers->devinherit[slot] != 0) TextOutAt(canvas, X(0.17), row, "*");
    TextOutRight(canvas, X(0.3), row, setting);
    Advance(row, g.LH);
  }
  const int bottom = Check16(row + Half(g.G));
  // The frame has to wait until the rows are written, because their number decides its bottom. At
  // that point row already stands one line below the last driver.
  DrawBox(canvas, g.M, q + 1, X(0.42), bottom);
  return bottom;
}

// Answers the y of the last line.
int ResultsBox(Canvas& canvas, core::ComponentRecord* k, int q, int valueX) {
  const ReportGeometry& g = Geometry;
  // Effort and cost are both summed over phases 1 to n, so EAF, productivity label and unit cost
  // describe the same span that DevelopmentPhases names in the title.
  const int n = LastDevelopmentPhase();
  int y = Check16(q + Half(g.G));
  TextOutAt(canvas, X(0.46), y, "Results");
  TextOutRight(canvas, valueX, y, DevelopmentPhases());
  DrawLine(canvas, X(0.44), y + Half(g.G) + g.LH, g.W - g.M, y + Half(g.G) + g.LH);
  Advance(y, 3 * g.G + g.LH);
  // EAF is the actual effort over the nominal one and is shown as 0 when the nominal effort is 0,
  // which avoids the division.
  const float nominal = core::ComponentNominalPdToP5(k), actual = core::ComponentPhaseEffortSum(k, 1, n);
  const std::string unit = core::EffortUnitAbbrev();
  Lines(canvas, y, X(0.46), valueX,
        {{"EAF", core::FormatReal(9, 4, nominal == 0 ? 0.0 : actual / nominal)},
         {"Nominal " + unit, core::FormatEffortGrouped(10, 1, nominal)}});
  DrawLine(canvas, X(0.44), y + Half(g.G), g.W - g.M, y + Half(g.G));
  Advance(y, 3 * g.G);
  const bool developed = core::IsProductivityOnDevelopedSize(), perHour = core::IsProductivityPerHour();
  const double size = developed ? core::ComponentDevelopedSize(k) : core::ComponentDeliveredSize(k);
  const float cost = core::ComponentPhaseCostSum(k, 1, n);
  // Cost is divided by 1000 to suit the "K" in its label, but the unit cost uses the full amount,
  // and is 0 for size 0. The cut at 15 characters just fits a one-character currency: "$ /
  // Requirement" is exactly 15 long, and a longer currency loses the end of the word.
  Lines(canvas, y, X(0.46), valueX,
        {{"Actual " + unit, core::FormatEffortGrouped(10, 1, actual)},
         {CostLabel(), core::FormatRealGrouped(11, 1, cost / 1000)},
         {SizeLabel(), core::FormatSizeGrouped(9, size)},
         {perHour ? "Requirements / PH" : "Requirements / PM",
          core::FormatRealGrouped(8, perHour ? 3 : 1, core::ComponentProductivity(k))},
         {(Currency() + " / Requirement").substr(0, 15),
          core::FormatRealGrouped(8, 2, size == 0 ? 0.0f : static_cast<float>(cost / size))}});
  // Lines leaves y one line past the last entry, so a line height is taken back. The caller relies
  // on getting the last line itself when it spaces the next box.
  const int last = Check16(y - g.LH);
  DrawBox(canvas, X(0.44), q + 1, g.W - g.M, last + g.LH + Half(g.G));
  DrawLine(canvas, X(0.72), q + 1, X(0.72), last + g.LH + Half(g.G));
  return last;
}

// The box of a right-hand column with a title line; answers the first row's y.
int RightBoxTitle(Canvas& canvas, int q, const std::string& left, const std::string& centred, int centreFrom) {
  // The title sits Half(G) below q and the first row 3G + LH below the title, which leaves room
  // for the rule between them. An empty left title is skipped.
  const ReportGeometry& g = Geometry;
  const int title = Check16(q + Half(g.G));
  if (!left.empty()) TextOutAt(canvas, X(0.46), title, left);
  TextOutCentred(canvas, centreFrom, g.W - g.M, title, centred);
  DrawLine(canvas, X(0.44), title + Half(g.G) + g.LH, g.W - g.M, title + Half(g.G) + g.LH);
  return Check16(title + 3 * g.G + g.LH);
}

// Answers the last phase row's y.
int PhaseCostBox(Canvas& canvas, core::ComponentRecord* k, int q) {
  const ReportGeometry& g = Geometry;
  int y = RightBoxTitle(canvas, q, "Phase", "Cost / " + core::CostUnitName(), X(0.72));
  // Starting at the first row's y gives the frame and the answer a sound value even when no phase
  // is enabled.
  int last = y;
  // Phase 7 has a cost row here when enabled, though the labour columns stop at phase 6.
  for (int p = 0; p <= 7; ++p) {
    if (!core::PhaseEnabled(p)) continue;
    last = y;
    TextOutAt(canvas, X(0.46), y, core::PhaseName(p));
    if (k->costinherit[p] != 0) TextOutRight(canvas, X(0.84), y, "*");
    // The angle brackets enclose the currency and rate of a phase whose labormix flag is set; the
    // star further left marks an inherited cost.
    if (k->labormix[p] != 0) {
      TextOutRight(canvas, X(0.85), y, "<");
      TextOutRight(canvas, X(0.96), y, ">");
    }
    TextOutRight(canvas, X(0.87), y, Currency());
    float rate = static_cast<float>(core::CostPerPersonMonth(k, p));
    if (core::IsCostPerPersonHour()) rate = PerHour(rate);
    TextOutRight(canvas, X(0.94), y, core::FormatReal(6, 0, rate));
    Advance(y, g.LH);
  }
  DrawBox(canvas, X(0.44), q + 1, g.W - g.M, last + g.LH + Half(g.G));
  DrawLine(canvas, X(0.72), q + 1, X(0.72), last + g.LH + Half(g.G));
  return last;
}

// Answers the box's bottom.
int LaborBox(Canvas& canvas, core::ComponentRecord* k, int q, const std::vector<int>& columns) {
  // The columns come from LaborColumns, where -1 stands for a phase that is not enabled; both the
  // heading and the class rows must skip it. Labour classes count from 1, so index 0 of the
  // percentages is not read.
  const ReportGeometry& g = Geometry;
  int y = RightBoxTitle(canvas, q, "", "Labor Distribution Worksheet", X(0.44));
  TextOutAt(canvas, X(0.46), y, "Labor Class");
  for (int p = 0; p <= 6; ++p) {
    if (columns[p] >= 0) TextOutRight(canvas, columns[p], y, PhaseAbbrev(p));
  }
  DrawLine(canvas, X(0.44), y + Half(g.G) + g.LH, g.W - g.M, y + Half(g.G) + g.LH);
  Advance(y, 3 * g.G + g.LH);
  for (int c = 1; c <= core::kLaborClasses; ++c) {
    TextOutAt(canvas, X(0.46), y, core::LaborClassName(c));
    for (int p = 0; p <= 6; ++p) {
      if (columns[p] >= 0) TextOutRight(canvas, columns[p], y, core::FormatInt(k->labormixpercent[p][c], 3));
    }
    Advance(y, g.LH);
  }
  const int bottom = Check16(y + Half(g.G));
  DrawBox(canvas, X(0.44), q + 1, g.W - g.M, bottom);
  return bottom;
}

}  // namespace

// The drivers fill the left column while results, phase costs and labour are stacked in the right
// one. Each right-hand box starts three line heights below the last line of the one before, so
// their order here fixes the layout.
void DrawComponentPage(Canvas& canvas, core::ComponentRecord* k, int& y) {
  const ReportGeometry& g = Geometry;
  const int y0 = y, w = g.W - g.M - X(0.15);
  Advance(y, Half(g.G));
  TextOutAt(canvas, X(0.01), y, "Parent:");
  if (k->parent != nullptr) TextOutAt(canvas, X(0.15), y, FitTextToWidth(canvas, w, core::TrimTrailing(k->parent->name.str())));
  Advance(y, g.LH);
  TextOutAt(canvas, X(0.01), y, "Description:");
  TextOutAt(canvas, X(0.15), y, FitTextToWidth(canvas, w, core::ComponentComment(k)));
  Advance(y, g.LH);
  DrawBox(canvas, g.M, y0 + 1, g.W - g.M, y + Half(g.G));
  const int q = Check16(y + Half(g.G) + g.LH);
  const int driverEnd = DriverBox(canvas, k, y, q);
  const std::vector<int> columns = LaborColumns();
  // The results are right-aligned with the labour column of the last development phase, which is
  // why the columns are worked out before any right-hand box. The phase has to lie in 0 to 6, the
  // range of the vector.
  const int lastColumn = columns[LastDevelopmentPhase()];
  int last = ResultsBox(canvas, k, q, lastColumn);
  last = PhaseCostBox(canvas, k, Check16(last + 3 * g.LH));
  const int laborEnd = LaborBox(canvas, k, Check16(last + 3 * g.LH), columns);
  y = std::max(driverEnd, laborEnd);
}

}  // namespace reports::archive
