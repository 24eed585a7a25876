// The Archive report as a grid: a complete record of the estimate on one
// sheet. The estimate's settings and results come first as blocks one below
// the other (one empty row between blocks, two after the filters), then the
// component table with one wide row per component (ArchiveTable).
#include <algorithm>
#include <cmath>

#include "core/DisplayNames.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Power.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "export/grids/ArchiveTable.h"
#include "export/grids/GridReport.h"
#include "reports/PageReports.h"
#include "reports/ReportTexts.h"

namespace exports {

namespace {

// Just under 0.0001, the smallest step four decimals can show. Anything lower counts as not set:
// EafText then prints 1.0000 and the SCED block keeps "Undefined".
constexpr float kUndefinedBelow = 0.000099f;

// The writer of one block: cells from column 1 of the rows it is given.
struct Blocks {
  const GridContext& context;
  ReportGrid& grid;
  int row = 0;  // the last row written; a block starts two rows further on

  // Moves the row mark as well as returning it, so a block calls it once and derives its other
  // rows from the result. With row 10 written last, the block starts at 12 and 11 stays empty.
  int Next() { return row = GridIndex(row + 2); }
  // The cells fill the columns from 1 without gaps, so an empty text is needed to skip one. The
  // row mark only moves down, which lets a block write its rows in any order.
  void Line(int at, std::vector<std::string> cells) {
    for (size_t i = 0; i < cells.size(); ++i) grid.Set(static_cast<long long>(i + 1), at, std::move(cells[i]));
    row = std::max(row, at);
  }
  void Cell(int column, int at, std::string text) {
    grid.Set(column, at, std::move(text));
    row = std::max(row, at);
  }
};

std::string Real(int width, int decimals, double value) {
  return core::TrimLeading(core::FormatReal(width, decimals, value));
}
// Keeps the padding of the given width, unlike Real, which trims it.
std::string EffortG(int width, float value) { return core::FormatEffortGrouped(width, 1, value); }
std::string CostG(int width, double value) {
  return core::FormatRealGrouped(width, 1, static_cast<float>(Thousands(value)));
}
double Ratio(double part, double whole) { return whole == 0 ? 0 : part / whole; }
// Without a model the hours are 0, which WriteLaborClasses tests for before dividing.
int Hours(const GridContext& context) { return context.model != nullptr ? context.model->HoursPerPM : 0; }
int Phases(const GridContext& context) { return context.phaseCount; }

// "PD+DD+CT+IT": the development phases.
std::string PhaseList(const GridContext& context) {
  std::string list = PhaseCode(context, 1);
  for (int p = 2; p <= Phases(context); ++p) list.append("+").append(PhaseCode(context, p));
  return list;
}

void WriteHeading(Blocks& b) {
  const GridExtent extent = FillHeadingGrid(b.context, b.grid);
  // The version cells stand in the first column right of the heading grid, whose width is known
  // only after it is filled. They leave the row mark at 2, so the next block starts at row 4.
  const int c = extent.columns + 1;
  b.Cell(c, 1, core::ProductName() + " Spreadsheet Version Number");
  b.Cell(c, 2, "Version 30000");
}

void WriteScaleFactors(Blocks& b) {
  const core::EstimateRecord* e = b.context.estimate;
  // The position in this list is the factor number given to ScaleFactorText, so the order must
  // match the numbering there.
  const int ratings[5] = {e->prec, e->flex, e->resl, e->team, e->pmat};
  const bool cocomoII = b.context.model->ModelKind == 2;
  const int r = b.Next();
  b.Line(r, {"COCOMO II Scale Factors"});
  for (int k = 0; k < 5; ++k) {
    const bool rated = ratings[k] >= 1;  // rating 0 would name the factor
    // The factor names are written for the other model kinds too, with "n/a" beside them, so the
    // block has six rows either way. An unrated factor gets an empty cell.
    b.Line(r + 1 + k, {reports::ScaleFactorText(k, 0),
                       cocomoII ? (rated ? reports::ScaleFactorText(k, ratings[k]) : "") : "n/a"});
  }
}

// An EAF that was not worked out arrives as 0 and is printed as the neutral 1.0000.
std::string EafText(float eaf) { return eaf < kUndefinedBelow ? "1.0000" : Real(7, 4, eaf); }

void WriteEquations(Blocks& b) {
  const core::EstimateRecord* e = b.context.estimate;
  const core::ComponentRecord* top = e->topcomponent;
  const int n = Phases(b.context);
  float development = 0, maintenance = 0;
  // Results that still need calculating are not used: both factors then stay 0 and EafText turns
  // them into 1.0000. The test for a top component also guards the calls below.
  if (e->needscalc == 0 && top != nullptr) {
    development = static_cast<float>(Ratio(core::ComponentPhaseEffortSum(top, 1, n), core::ComponentNominalPdToP5(top)));
    maintenance = static_cast<float>(Ratio(core::ComponentPhaseEffortSum(top, 7, 7), core::ComponentNominalMn(top)));
  }
  // Without a top component the schedule acceleration is the neutral 1.
  const float x = top != nullptr ? core::ScheduleConstraintFactor() : 1.0f;
  const int h = Hours(b.context);
  const std::string divisor = core::FormatInt(b.context.model->SizeDivisor, 7);
  const float a = core::EffortCoefficient(), ex = core::EffortExponent();
  const float c = core::ScheduleCoefficient(), f = core::ScheduleExponent();
  int r = b.Next();
  b.Line(r, {core::ModelFamilyName() + " Estimating Equations", "Multiplier", "Exponent",
             "EAF (or Schedule Acceleration for Schedule Equation)", "Hours per Person-Month", "Divisor"});
  if (IsCosysmo(b.context)) {
    float power = 0;
    bool ok = false;
    // The schedule formula takes person-months, that is PH / h, so the multiplier for person-hours
    // is c divided by h to the power f. With c = 3, h = 100 and f = 0.5 it is 3 / 10 = 0.3. If the
    // power cannot be computed, 0 is printed.
    core::TryPower(power, ok, static_cast<float>(h), f);
    // One person-month is h person-hours, so the multiplier grows by that factor, 2 at 152 hours
    // becoming 304, while the exponent stays the same.
    b.Line(++r, {"Effort Equation (PH = Multiplier * EAF * (Size / Divisor) ** Exponent)", Real(7, 4, a * h),
                 Real(7, 4, ex), EafText(development), core::FormatInt(h, 3), divisor});
    b.Line(++r, {"Schedule Equation (Duration = Multiplier * SCED Acc * PH ** Exponent)",
                 Real(7, 4, ok && power > 0 ? c / power : 0), Real(7, 4, f), core::FormatReal(6, 4, x)});
  }
  // The row number is raised before each line, so this pair follows directly under the heading, or
  // under the two person-hour lines for COSYSMO.
  b.Line(++r, {"Effort Equation (PM = Multiplier * EAF * (Size / Divisor) ** Exponent)", Real(7, 4, a),
               Real(7, 4, ex), EafText(development), core::FormatInt(h, 3), divisor});
  b.Line(++r, {"Schedule Equation (Duration = Multiplier * SCED Acc * PM ** Exponent)", Real(7, 4, c), Real(7, 4, f),
               core::FormatReal(6, 4, x)});
  if (IsCosysmo(b.context)) return;
  // The empty fifth text holds the place of the hours column, so that the divisor lands in column
  // 6 under its heading.
  b.Line(++r, {"Maintenance Equation", Real(7, 4, core::MaintenanceCoefficient()),
               Real(7, 4, core::MaintenanceExponent()), EafText(maintenance), "", divisor});
}

void WriteUserSchedule(Blocks& b) {
  const core::EstimateRecord* e = b.context.estimate;
  // Leaving before Next is called means that a missing schedule takes up no rows, so the next
  // block moves up.
  if (e->schedmode == 0) return;
  const int r = b.Next();
  // In mode 1 entry 0 of the schedule holds the total for the project; in the other modes entry p
  // holds the duration of phase p.
  if (e->schedmode == 1) {
    b.Line(r, {"User-Supplied Schedule (Total Project)", core::FormatReal(9, 1, e->schedule[0])});
    return;
  }
  b.Line(r, {"User-Supplied Schedule (per Phase)"});
  b.Line(r + 1, {"Delay before Phase"});
  b.Line(r + 2, {"Duration of Phase"});
  for (int p = 1; p <= 5; ++p) {
    if (!GridPhaseEnabled(b.context, p)) continue;
    // The column follows from the phase number, so a disabled phase leaves a gap instead of moving
    // the later ones: phase 3 stands in column 4 regardless.
    b.Cell(p + 1, r, PhaseCode(b.context, p));
    b.Cell(p + 1, r + 1, core::FormatReal(5, 1, core::IncrementDelay(e, p, 1)));
    b.Cell(p + 1, r + 2, core::FormatReal(5, 1, e->schedule[static_cast<size_t>(p)]));
  }
}

// The top component's size that productivity is figured on; the developed
// size includes the increments' breakage.
double ProductivitySize(core::ComponentRecord* top) {
  if (top == nullptr) return 0;
  return core::IsProductivityOnDevelopedSize() ? core::DevelopedSize(top) : core::ComponentDeliveredSize(top);
}

// The effort (cost) of phases 1 and 6 outside the increments.
float Initial(const core::PhaseByColumn& table, bool tx) { return table[1][0] + (tx ? table[6][0] : 0.0f); }

// Fills rows r + 9 to r + 13 of the results block, where r is the heading row of that block, so it
// must stay in step with the rows WriteResults uses.
void WriteBreakageResults(Blocks& b, int r) {
  const core::EstimateRecord* e = b.context.estimate;
  const int n = Phases(b.context);
  const bool tx = GridPhaseEnabled(b.context, 6);
  b.Line(r + 9, {"   Increment Breakage SLOC", core::FormatSizeGrouped(8, core::TotalBreakageSize(b.context.estimate))});
  float effort = 0, cost = 0;
  // Breakage is held per increment and phase, so the totals are summed here over the increments in
  // use and phases 1 to n.
  for (int i = 1; i <= e->increments; ++i) {
    for (int p = 1; p <= n; ++p) {
      effort += core::IncrementBreakageEffort(i, p);
      cost += core::IncrementBreakageCost(i, p);
    }
  }
  // The label names phases 1 and 6, and Initial adds phase 6 only if it is enabled, so the figures
  // cover what the label lists.
  const std::string initial = "   Increment #1 Initial " + reports::EnabledPhaseList({1, 6});
  b.Line(r + 10, {"   Total Breakage Effort (all increments)", EffortG(9, effort)});
  b.Line(r + 11, {initial + " Effort", EffortG(9, Initial(e->effort, tx))});
  b.Line(r + 12, {"   Total Breakage Cost (all increments)", CostG(9, cost)});
  b.Line(r + 13, {initial + " Cost", CostG(9, Initial(e->cost, tx))});
}

void WriteResults(Blocks& b) {
  const GridContext& x = b.context;
  const int n = Phases(x);
  const float nominal = core::EstimateNominalPdToP5();
  const float actual = core::PhaseRangeEffort(1, n);
  const float cost = core::PhaseRangeCost(1, n);
  const bool developed = core::IsProductivityOnDevelopedSize();
  const double size = ProductivitySize(x.estimate->topcomponent);
  const std::string unit = core::EffortUnitAbbrev();
  const int r = b.Next();
  b.Line(r, {"Results for entire estimate for phases " + PhaseList(x)});
  // Both efforts are for phases 1 to n of the whole estimate; a nominal effort of 0 gives an EAF
  // of 0.
  b.Line(r + 1, {"EAF", core::FormatReal(9, 4, Ratio(actual, nominal))});
  b.Line(r + 2, {"Nominal " + unit, core::FormatEffortGrouped(10, 1, nominal)});
  b.Line(r + 3, {"Actual " + unit, core::FormatEffortGrouped(10, 1, actual)});
  b.Line(r + 4, {"Cost (K" + Currency(x) + ")", CostG(11, cost)});
  b.Line(r + 5, {developed ? "Developed Size" : "Delivered Size", core::FormatSizeGrouped(9, size)});
  // For COSYSMO the block ends after six rows, and the next one starts two rows below the size.
  if (IsCosysmo(x)) return;
  const bool perHour = core::IsProductivityPerHour();
  const float productivity = core::EstProductivity(x.estimate, 1, n);
  b.Line(r + 6, {perHour ? "Productivity (Lines / PH)" : "Productivity (Lines / PM)",
                 core::FormatRealGrouped(8, perHour ? 3 : 1, productivity)});
  // Uses the full cost, not thousands, over the same size that is printed in row r + 5.
  b.Line(r + 7, {"Unit Cost (" + Currency(x) + " / Line)",
                 core::FormatRealGrouped(8, 2, static_cast<float>(Ratio(cost, size)))});
  b.Line(r + 8, {developed ? "Included in the Effort, Cost, Size, and Productivity figures:"
                           : "Included in the Effort and Productivity figures:"});
  WriteBreakageResults(b, r);
}

void WriteIncrements(Blocks& b) {
  const core::EstimateRecord* e = b.context.estimate;
  const std::vector<int> phases = EnabledPhases(b.context);
  const int r = b.Next();
  b.Line(r, {"Starting Point for increments 2 through 20", reports::StartPointCode()});
  b.Line(r + 2, {"Increment", "Breakage %", "Milestone in previous Increment"});
  for (size_t k = 0; k < phases.size(); ++k) {
    // The first three columns hold increment, breakage and milestone. The column follows from the
    // position in the list, so disabled phases leave no gap here; the rows below use the same
    // rule.
    b.Cell(static_cast<int>(k) + 4, r + 2, "Delay before " + PhaseCode(b.context, phases[k]));
  }
  // All 20 rows are written whatever number of increments the estimate uses, so the block ends at
  // r + 22. Increment 1 has no predecessor, hence the dashes for breakage and milestone.
  for (int i = 1; i <= 20; ++i) {
    const int at = r + 2 + i;
    const size_t ix = static_cast<size_t>(i);
    b.Line(at, {core::FormatInt(i, 2), i == 1 ? "--" : core::FormatInt(e->breakage[ix], 3),
                i == 1 ? "--" : reports::MilestoneCode(core::IncrementStartMilestone(i))});
    for (size_t k = 0; k < phases.size(); ++k) {
      b.Cell(static_cast<int>(k) + 4, at, core::FormatReal(6, 1, core::IncrementDelay(e, phases[k], i)));
    }
  }
}

void WriteBreakageRows(Blocks& b, int r) {
  const core::EstimateRecord* e = b.context.estimate;
  const int n = Phases(b.context);
  const bool tx = GridPhaseEnabled(b.context, 6);
  // With a single increment the first row shows 0.0 instead of the effort stored outside the
  // increments.
  const bool several = e->increments >= 2;
  b.Line(r + 7, {"1", several ? EffortG(9, e->effort[0][0]) : "0.0", several ? EffortG(9, e->effort[1][0]) : "0.0"});
  // Phase 0 stands in column 2 and phase p in column p + 2, so phase 6 comes right after phase n:
  // column 7 when n is 4.
  if (tx) b.Cell(n + 3, r + 7, several ? EffortG(9, e->effort[6][0]) : "0.0");
  for (int i = 2; i <= 20; ++i) {
    const int at = r + 6 + i;
    b.Line(at, {core::FormatInt(i, 2)});
    // The range test comes first, so the breakage is looked up only for increments the estimate
    // uses. The remaining rows are filled with zeros, which keeps the table at 20 increments.
    const bool broken = i <= e->increments && e->breakage[static_cast<size_t>(i)] != 0;
    // Raised before each cell, so phase 1 lands in column 3. Column 2 stays empty from increment 2
    // on.
    int column = 2;
    for (int p = 1; p <= 6; ++p) {
      if (!GridPhaseEnabled(b.context, p)) continue;
      b.Cell(++column, at, broken ? EffortG(9, core::IncrementBreakageEffort(i, p)) : EffortG(3, 0));
    }
  }
}

// The phases whose effort the first increment may hold for later ones, as the
// note names them: "RQ and PD", or "RQ, PD, and TX" where phase 6 is enabled.
std::string NotedInitialPhases(const GridContext& context) {
  std::vector<std::string> codes;
  for (int p : {0, 1, 6}) {
    if (GridPhaseEnabled(context, p)) codes.push_back(PhaseCode(context, p));
  }
  std::string list;
  for (size_t i = 0; i < codes.size(); ++i) {
    // Two codes are joined by a blank and "and "; with three, a comma is put before each later
    // code as well. A single code stands alone.
    if (i > 0) list.append(codes.size() > 2 ? ", " : " ");
    if (i > 0 && i + 1 == codes.size()) list.append("and ");
    list.append(codes[i]);
  }
  return list;
}

void WriteBreakage(Blocks& b) {
  const GridContext& x = b.context;
  const std::string q = NotedInitialPhases(x);
  const int r = b.Next();
  b.Line(r, {"Notes: Breakage Effort is not"});
  b.Line(r + 1, {"associated with individual components."});
  b.Line(r + 2, {"Increment 1 may contain " + q + " effort for"});
  b.Line(r + 3, {"components developed in later increments."});
  b.Line(r + 4, {"Increments 2-20 may contain effort"});
  b.Line(r + 5, {"caused by breakage (not REVL)."});
  b.Line(r + 6, {"Increment"});
  // The phase headings share rows r + 5 and r + 6 with the last lines of the notes, which fill
  // column 1 only. The figures then start at r + 7 in WriteBreakageRows, so adding a note line
  // means moving both.
  int column = 1;
  for (int p : EnabledPhases(x)) {
    b.Cell(++column, r + 5, "Breakage");
    b.Cell(column, r + 6, PhaseCode(x, p) + " Effort");
  }
  WriteBreakageRows(b, r);
}

void WriteLaborClasses(Blocks& b) {
  const int h = Hours(b.context);
  const int r = b.Next();
  b.Line(r, {b.context.estimate->modellabor != 0 ? "Names of Labor Classes  *" : "Names of Labor Classes",
             "Cost / " + core::CostUnitAbbrev()});
  for (int k = 1; k <= 12; ++k) {
    double rate = core::LaborRate(k);
    // Rates are held per person-month and divided by the hours when shown per hour: 15200 at 152
    // hours gives 100.
    if (core::IsCostPerPersonHour()) rate = h > 0 ? rate / h : 0;
    // Without hours per person-month a monthly rate is shown as 0 as well.
    if (h <= 0) rate = 0;
    b.Line(r + k, {core::LaborClassName(k), core::FormatRealGrouped(6, 0, static_cast<float>(rate))});
  }
}

void WriteFilters(Blocks& b) {
  const GridContext& x = b.context;
  const core::EstimateRecord* e = x.estimate;
  const std::vector<int> phases = EnabledPhases(x);
  const int r = b.Next();
  b.Line(r, {"Custom Effort & Schedule Filters"});
  b.Line(r + 1, {"Filters Enabled?", e->filterson != 0 ? "Enabled" : "Disabled"});
  b.Line(r + 2, {"Source", e->modelfilters != 0 ? "Model" : "Estimate"});
  b.Line(r + 4, {"Increment"});
  // Each phase takes two columns, effort then schedule, and the column is raised before each pair.
  // The data rows below count in the same way, so both loops must change together.
  int column = 1;
  for (int p : phases) {
    b.Cell(++column, r + 3, PhaseCode(x, p));
    b.Cell(column, r + 4, "Effort");
    b.Cell(++column, r + 3, PhaseCode(x, p));
    b.Cell(column, r + 4, "Schedule");
  }
  // Phase 7 has an effort filter but no schedule filter, so it takes one column at the far right:
  // with three phases in columns 2 to 7 it is column 8.
  const int last = column + 1;
  b.Cell(last, r + 3, PhaseCode(x, 7));
  b.Cell(last, r + 4, "Effort");
  for (int i = 1; i <= 20; ++i) {
    const int at = r + 4 + i;
    b.Line(at, {core::FormatInt(i, 2)});
    int c = 1;
    for (int p : phases) {
      b.Cell(++c, at, core::FormatInt(core::EffortFilter(p, i), 3));
      b.Cell(++c, at, core::FormatInt(core::ScheduleFilter(p, i), 3));
    }
    // The phase 7 filter does not vary by increment, so only the first row shows it.
    if (i == 1) b.Cell(last, at, core::FormatInt(core::EffortFilter(7, 1), 3));
  }
  // The last data row is r + 24. Setting the mark one further makes Next return r + 27, which
  // leaves two empty rows instead of one.
  b.row = r + 25;
}

void WriteScheduleConstraint(Blocks& b) {
  constexpr int kSced = 9;
  core::ComponentRecord* top = b.context.estimate->topcomponent;
  std::string setting = "Undefined", multiplier = "1.000";
  if (top != nullptr) {
    bool sameasdev = false, rated = false;
    uint8_t rating = 0;
    float value = 0;
    core::EffectiveDriverRating(top, kSced, true, sameasdev, rated, rating, value);
    // A rated driver gets its multiplier from the rating; an unrated one has the multiplier
    // entered directly as its value. The call above must come first, since it sets both.
    const float m = rated ? core::DriverMultiplier(top, kSced, true, 1) : value;
    // A multiplier too small to count as set leaves the defaults "Undefined" and 1.000 in place.
    if (m >= kUndefinedBelow) {
      setting = rated ? core::RatingLevelName(rating, true) : core::FormatReal(5, 3, value);
      multiplier = core::FormatReal(5, 3, m);
    }
  }
  const int r = b.Next();
  b.Line(r, {"SCED Cost Driver Setting", "SCED Effort Multiplier", "Schedule Acceleration/Stretchout"});
  // The factor is turned into a percentage, so 1.0 reads 100.0%.
  b.Line(r + 1, {setting, multiplier, core::FormatReal(5, 1, core::ScheduleConstraintFactor() * 100) + "%"});
}

}  // namespace

// Each writer starts where the one before left the row mark, so the order of the calls is the
// order on the sheet and a skipped block leaves no hole. The context must hold an estimate and a
// model, since the blocks read both without a test.
GridExtent FillArchiveGrid(const GridContext& context, ReportGrid& grid) {
  Blocks b{context, grid};
  const bool cocomo = !IsCosysmo(context);
  WriteHeading(b);
  if (cocomo) WriteScaleFactors(b);
  WriteEquations(b);
  if (!cocomo) WriteUserSchedule(b);
  WriteResults(b);
  if (cocomo) {
    WriteIncrements(b);
    WriteBreakage(b);
  }
  WriteLaborClasses(b);
  if (cocomo) {
    WriteFilters(b);
    WriteScheduleConstraint(b);
  }
  // The table comes last because its length depends on the number of components. Its start row is
  // taken from the mark here, and the extent it reports is the result for the whole grid.
  return WriteArchiveTable(ArchiveComponentColumns(context), context.components, b.Next(), grid);
}

}  // namespace exports
