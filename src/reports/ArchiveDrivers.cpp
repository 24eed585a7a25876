// The component drivers page of the Archive report: parent and description,
// the cost-driver settings for development and maintenance beside the
// component's results, its cost per person-month by phase and its labor
// distribution.
#include <algorithm>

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
#include "reports/ReportTexts.h"

namespace reports {

using core::ComponentRecord;
using platform::Canvas;

namespace {

// MaintenanceText treats these two driver slots specially: slot 9 shows the schedule factor
// instead of a rating, and slot 5 stays blank when ModelKind is 1.
constexpr int kSced = 9, kModp = 5;

int X(double f) { return Archive.X(f); }
// Padding of one and a half G in integer arithmetic: G = 5 gives 15 / 2 = 7.
int Half() { return 3 * Archive.G / 2; }

// EffectiveDriverRating fills the locals: a rated driver prints its level name, an unrated one its
// number to three decimals. Either way a figure under 0.000099, zero included, reads as undefined.
std::string SettingText(ComponentRecord* c, int slot, bool development) {
  bool same = false, rated = false;
  uint8_t rating = 0;
  float value = 0;
  core::EffectiveDriverRating(c, slot, development, same, rated, rating, value);
  std::string text;
  if (rated) {
    // A rated driver is judged by its multiplier, so a level whose multiplier is 0 prints as
    // undefined rather than by its name.
    bool undefined = core::DriverMultiplier(c, slot, development, 1) < 0.000099f;
    text = undefined ? "undefined" : core::RatingLevelName(rating, development);
  } else {
    text = value < 0.000099f ? "undefined" : core::FormatReal(5, 3, value);
  }
  // DrawArchiveDriverRow compares against both exact spellings, with and without parentheses, so a
  // change of wording here has to be made there too.
  if (!development && text == "undefined") return "(undefined)";
  return text;
}

std::string MaintenanceText(ComponentRecord* c, int slot) {
  if (slot == kSced) {
    // The band of 0.01 either side of 100 absorbs float rounding: a factor of 1.1 prints as
    // 110.0%, while 1.0 leaves the cell blank. The component plays no part in this slot.
    float f = core::ScheduleConstraintFactor() * 100;
    return (f < 99.99f || f > 100.01f) ? core::FormatReal(5, 1, f) + "%" : "";
  }
  bool ada = core::curest->model->ModelKind == 1;
  // An empty string leaves the cell blank, so a setting shared with development is not printed
  // twice.
  if (core::MaintenanceSameAsDevelopment(c, slot) || (slot == kModp && ada)) return "";
  return SettingText(c, slot, false);
}

std::string DriverAbbrevText(int slot) {
  const auto& text = core::curest->model->DriverAbbrev[static_cast<size_t>(slot)];
  // Length is capped at the size of the array, so a larger stored length cannot make the string
  // read past Chars.
  return std::string(text.Chars.data(), std::min<size_t>(text.Length, text.Chars.size()));
}

}  // namespace

// Both texts are worked out before anything is drawn, because a row with nothing to show in either
// column is dropped and y stays put, leaving no gap. An undefined development setting with a
// maintenance text such as 110.0% still gets its row.
void DrawArchiveDriverRow(Canvas& canvas, ComponentRecord* c, int slot, int& y) {
  std::string dev = SettingText(c, slot, true);
  std::string mn = MaintenanceText(c, slot);
  if (dev == "undefined" && (mn.empty() || mn == "(undefined)")) return;
  TextOutAt(canvas, X(0.02), y, DriverAbbrevText(slot) + ":");
  if (c->drivers->devinherit[static_cast<size_t>(slot)] != 0) TextOutAt(canvas, X(0.17), y, "*");
  TextOutRight(canvas, X(0.30), y, dev);
  // The asterisk depends on the inherit flag alone, so it can stand beside a blank maintenance
  // cell.
  if (c->drivers->mninherit[static_cast<size_t>(slot)] != 0) TextOutAt(canvas, X(0.34), y, "*");
  TextOutRight(canvas, X(0.40), y, mn);
  y = Check16(y + Archive.LH);
}

// y comes by value: the caller writes the phase name on the same line and advances afterwards.
void DrawArchivePhaseCostRow(Canvas& canvas, int y, ComponentRecord* c, int p) {
  const models::ModelRecord* m = core::curest->model;
  size_t phase = static_cast<size_t>(p);
  if (c->costinherit[phase] != 0) TextOutRight(canvas, X(0.84), y, "*");
  // A nonzero labormix encloses the amount: this mark pairs with the one drawn after the figure.
  if (c->labormix[phase] != 0) TextOutRight(canvas, X(0.85), y, "<");
  TextOutRight(canvas, X(0.87), y, CurrencyText(m));
  float k = static_cast<float>(core::CostPerPersonMonth(c, p));
  // The hourly cost is the monthly one divided by the model's hours: 7600 at 152 hours gives 50.
  // Zero hours prints 0 instead of dividing.
  if (core::IsCostPerPersonHour()) k = m->HoursPerPM > 0 ? k / m->HoursPerPM : 0.0f;
  TextOutRight(canvas, X(0.94), y, core::FormatReal(6, 0, k));
  if (c->labormix[phase] != 0) TextOutRight(canvas, X(0.96), y, ">");
}

namespace {

// Moves the shared Archive.Y to the line after the description, from which
// DrawArchiveComponentDrivers places its two columns. The box comes last because its bottom
// depends on that final Y.
void DrawParentBlock(Canvas& canvas, ComponentRecord* c) {
  ArchiveLayout& a = Archive;
  int top = a.Y;
  a.Y = Check16(a.Y + Half());
  int width = a.W - a.M - X(0.15);
  TextOutAt(canvas, X(0.01), a.Y, "Parent:");
  if (c->parent != nullptr) {
    TextOutAt(canvas, X(0.15), a.Y, FitTextToWidth(canvas, width, core::TrimTrailing(c->parent->name.str())));
  }
  a.Y = Check16(a.Y + a.LH);
  TextOutAt(canvas, X(0.01), a.Y, "Description:");
  TextOutAt(canvas, X(0.15), a.Y, FitTextToWidth(canvas, width, core::ComponentComment(c)));
  a.Y = Check16(a.Y + a.LH);
  ArchiveBox(canvas, a.M, top + 1, a.W - a.M, a.Y + Half());
}

// The cost drivers' column; answers the y after its last row.
int DrawDriverColumn(Canvas& canvas, ComponentRecord* c, int B, int H) {
  const ArchiveLayout& a = Archive;
  TextOutAt(canvas, X(0.02), H, "Cost Driver");
  TextOutRight(canvas, X(0.30), H, "Development");
  TextOutRight(canvas, X(0.40), H, "Maint.");
  DrawLine(canvas, a.M, H + Half() + a.LH, X(0.42), H + Half() + a.LH);
  // The 3G gap straddles the rule just drawn: with G = 4 and LH = 20 the rule is at H + 26 and the
  // first row at H + 32.
  int y = Check16(H + 3 * a.G + a.LH);
  for (int slot = 0; slot < core::kDriverSlots; ++slot) DrawArchiveDriverRow(canvas, c, slot, y);
  ArchiveBox(canvas, a.M, B + 1, X(0.42), y + Half());
  return y;
}

// An empty label makes DrawResultRows draw a rule and ignore the other two texts.
struct ResultRow {
  std::string label, development, maintenance;
};

void DrawResultRows(Canvas& canvas, const std::vector<ResultRow>& rows, int& y) {
  const ArchiveLayout& a = Archive;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].label.empty()) {  // a rule between rows
      // y already stands one line past the previous row, so LH is taken off to measure from that
      // row. With G = 4 the rule lands at y + 6 and the next row at y + 12.
      DrawLine(canvas, X(0.44), y - a.LH + Half() + a.LH, a.W - a.M, y - a.LH + Half() + a.LH);
      y = Check16(y - a.LH + 3 * a.G + a.LH);
      continue;
    }
    TextOutAt(canvas, X(0.46), y, rows[i].label);
    TextOutRight(canvas, X(0.80), y, rows[i].development);
    TextOutRight(canvas, X(0.98), y, rows[i].maintenance);
    y = Check16(y + a.LH);
  }
}

// Development figures sum phase 1 to the last development phase and maintenance is phase 7 alone;
// phase 0 enters neither sum. The rows come back in drawing order.
std::vector<ResultRow> ResultRows(ComponentRecord* c) {
  int n = LastDevelopmentPhase();
  float nominal = core::ComponentNominalPdToP5(c), nominalMn = core::ComponentNominalMn(c);
  float dev = core::ComponentPhaseEffortSum(c, 1, n), mn = core::ComponentPhaseEffortSum(c, 7, 7);
  float cost = core::ComponentPhaseCostSum(c, 1, n), costMn = core::ComponentPhaseCostSum(c, 7, 7);
  bool developed = core::IsProductivityOnDevelopedSize(), perHour = core::IsProductivityPerHour();
  double size = developed ? core::ComponentDevelopedSize(c) : core::ComponentDeliveredSize(c);
  std::string pm = core::EffortUnitAbbrev(), currency = CurrencyText(core::curest->model);
  // Actual over nominal effort: 120 against 100 gives 1.2000. A zero nominal yields 0 rather than
  // a division by zero.
  auto eaf = [](float a, float b) { return core::FormatReal(9, 4, b == 0 ? 0.0f : a / b); };
  // Cost is shown in thousands, but cost per line uses the unscaled amount: 50000 over 2000 lines
  // prints 50.0 and 25.00.
  return {
      {"EAF", eaf(dev, nominal), eaf(mn, nominalMn)},
      {"Nominal " + pm, core::FormatEffortGrouped(10, 1, nominal), core::FormatEffortGrouped(10, 1, nominalMn)},
      {"", "", ""},
      {"Actual " + pm, core::FormatEffortGrouped(10, 1, dev), core::FormatEffortGrouped(10, 1, mn)},
      {"Cost (K" + currency + ")", core::FormatRealGrouped(11, 1, cost / 1000),
       core::FormatRealGrouped(11, 1, costMn / 1000)},
      {developed ? "Developed Size" : "Delivered Size", core::FormatSizeGrouped(9, size), ""},
      {perHour ? "Lines / PH" : "Lines / PM", core::FormatRealGrouped(8, perHour ? 3 : 1, core::ComponentProductivity(c)),
       ""},
      {currency + " / Line", core::FormatRealGrouped(8, 2, size == 0 ? 0.0f : static_cast<float>(cost / size)), ""},
  };
}

// The results box; answers the y after its last row (or note).
int DrawResultsColumn(Canvas& canvas, ComponentRecord* c, int B, int H) {
  const ArchiveLayout& a = Archive;
  TextOutAt(canvas, X(0.46), H, "Results");
  TextOutRight(canvas, X(0.80), H, JoinedPhaseCodes(LastDevelopmentPhase()));
  TextOutRight(canvas, X(0.98), H, core::PhaseName(7));
  int y = Check16(H + a.LH);
  // With y at H + LH this lone rule falls at H + Half() + LH, level with the heading rule of the
  // driver column, so the first rows of both columns line up.
  DrawResultRows(canvas, {{"", "", ""}}, y);
  DrawResultRows(canvas, ResultRows(c), y);
  int N = y + Half();
  ArchiveBox(canvas, X(0.44), B + 1, a.W - a.M, N);
  DrawLine(canvas, X(0.64), B + 1, X(0.64), N);
  DrawLine(canvas, X(0.82), B + 1, X(0.82), N);
  core::EstimateRecord* e = core::curest;
  if (c != e->topcomponent || e->increments <= 1) return y;
  y = Check16(y + 3 * a.G);
  TextOutAt(canvas, X(0.46), y, "Excludes Increment #1 initial " + PhaseAbbrev(1) + ".");
  if (core::TotalBreakageSize(e) > 0) {
    y = Check16(y + a.LH);
    TextOutAt(canvas, X(0.46), y, "Excludes breakage SLOC, Effort & Cost.  See Page 1.");
  }
  // This box starts at N, the bottom edge of the results box, so the two join. y is still on the
  // last note line here, hence the extra LH.
  ArchiveBox(canvas, X(0.44), N, a.W - a.M, y + Half() + a.LH);
  return Check16(y + a.LH);
}

int DrawPhaseCosts(Canvas& canvas, ComponentRecord* c, int T) {
  const ArchiveLayout& a = Archive;
  int y = Check16(T + Half());
  TextOutAt(canvas, X(0.46), y, "Phase");
  TextOutCentred(canvas, X(0.72), a.W - a.M, y, "Cost / " + core::CostUnitName());
  DrawLine(canvas, X(0.44), y + Half() + a.LH, a.W - a.M, y + Half() + a.LH);
  y = Check16(y + 3 * a.G + a.LH);
  for (int p = 0; p <= 7; ++p) {
    // A disabled phase uses no line, so the box closes up around the rows that remain.
    if (!core::PhaseEnabled(p)) continue;
    TextOutAt(canvas, X(0.46), y, core::PhaseName(p));
    DrawArchivePhaseCostRow(canvas, y, c, p);
    y = Check16(y + a.LH);
  }
  ArchiveBox(canvas, X(0.44), T + 1, a.W - a.M, y + Half());
  DrawLine(canvas, X(0.72), T + 1, X(0.72), y + Half());
  return y;
}

int DrawLaborDistribution(Canvas& canvas, ComponentRecord* c, int T) {
  const ArchiveLayout& a = Archive;
  int y = Check16(T + Half());
  TextOutCentred(canvas, X(0.44), a.W - a.M, y, "Labor Distribution Worksheet");
  DrawLine(canvas, X(0.44), y + Half() + a.LH, a.W - a.M, y + Half() + a.LH);
  y = Check16(y + 3 * a.G + a.LH);
  TextOutAt(canvas, X(0.46), y, "Labor Class");
  for (int p = 0; p <= 7; ++p) {
    // Headings and percentages share the right edges in C, indexed by phase, which keeps them
    // aligned when a disabled phase is left out of both.
    if (core::PhaseEnabled(p)) TextOutRight(canvas, a.C[static_cast<size_t>(p)], y, PhaseAbbrev(p));
  }
  DrawLine(canvas, X(0.44), y + Half() + a.LH, a.W - a.M, y + Half() + a.LH);
  y = Check16(y + 3 * a.G + a.LH);
  for (int k = 1; k <= core::kLaborClasses; ++k) {
    TextOutAt(canvas, X(0.46), y, core::LaborClassName(k));
    for (int p = 0; p <= 7; ++p) {
      if (!core::PhaseEnabled(p)) continue;
      int percent = c->labormixpercent[static_cast<size_t>(p)][static_cast<size_t>(k)];
      TextOutRight(canvas, a.C[static_cast<size_t>(p)], y, core::FormatInt(percent, 3));
    }
    y = Check16(y + a.LH);
  }
  ArchiveBox(canvas, X(0.44), T + 1, a.W - a.M, y + Half());
  return y;
}

}  // namespace

// The parent block must go first, since both columns hang from the Y it leaves. The right column
// is a stack: each section returns the y after its last row, and the next starts two lines lower.
void DrawArchiveComponentDrivers(Canvas& canvas, ComponentRecord* component) {
  ArchiveLayout& a = Archive;
  DrawParentBlock(canvas, component);
  int B = Check16(a.Y + Half() + a.LH);
  int H = Check16(B + Half());
  int left = DrawDriverColumn(canvas, component, B, H);
  int right = DrawResultsColumn(canvas, component, B, H);
  right = DrawPhaseCosts(canvas, component, Check16(right + 2 * a.LH));
  right = DrawLaborDistribution(canvas, component, Check16(right + 2 * a.LH));
  // The columns end independently, so the page continues from the lower one.
  a.Y = std::max(left, right);
}

}  // namespace reports
