/*
 * Turns sizes into efforts and efforts into durations for the current estimate, working through
 * curest and thread-local pass state. ComputeEAF gives each leaf its adjustment factors;
 * IncrementEffortStep then solves the effort equation for an increment, spreads the result over
 * its leaves by PhaseEffortShare and sums them into the estimate's column. ComputeSchedules comes
 * last: it solves the schedules, applies SCED to the efforts and divides the months among the
 * phases. CalcPhases, CalcPhaseCount and, through PhaseEffortFractions, the effort shares must be
 * set before efforts are spread. Failures travel in the state argument, while range faults met by
 * Fit wait in CalcFault until TakeFault moves them there.
 */
#include "core/Equations.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "core/Calculate.h"
#include "core/Component.h"
#include "core/EafCache.h"
#include "core/Enumerations.h"
#include "core/Estimate.h"
#include "core/Params.h"
#include "core/Sizes.h"
#include "models/ModelRecord.h"

namespace core {

thread_local constinit Sweep CalcSweep = Sweep::Real;
thread_local constinit int CalcPhaseCount = 0;
thread_local constinit std::array<float, 7> PhaseEffortShare{};
thread_local constinit std::array<float, 7> PhaseScheduleShare{};
thread_local constinit uint8_t CalcFault = 0;
thread_local constinit std::array<bool, 8> CalcPhases{};

namespace {

// Must stay equal to cdSCED, since it indexes the same driver tables.
constexpr int kSced = 9;
// PhaseEaf leaves out a multiplier at or below this value instead of multiplying by it.
constexpr float kUndefinedMultiplier = 9.9e-5f;

const models::ModelRecord& Model() { return *curest->model; }

bool IsCosysmo() { return Model().ModelKind == 3; }

// The equations of one pass give the same result for the same inputs (the
// model does not change during a pass): the last successful results of each
// kind, forgotten at the start of every pass.
struct Remembered {
  bool known = false;
  double size = 0.0;
  float a = 0.0f;
  float e = 0.0f;
  float result = 0.0f;

  // Comparing bits rather than values means a hit stands for exactly the same input: 0.0 and -0.0
  // differ, and a NaN matches itself.
  bool Holds(double s, float ca, float ce) const {
    return known && std::bit_cast<uint64_t>(s) == std::bit_cast<uint64_t>(size) &&
           std::bit_cast<uint32_t>(ca) == std::bit_cast<uint32_t>(a) &&
           std::bit_cast<uint32_t>(ce) == std::bit_cast<uint32_t>(e);
  }
};
thread_local constinit std::array<Remembered, 3> remembered{};  // effort, maintenance, schedule
enum : size_t { kRememberEffort, kRememberMaintenance, kRememberSchedule };
// A size here counts only while its flag in fractionsKnown is set.
thread_local constinit double fractionsSize[2] = {-1.0, -1.0};  // effort, schedule
thread_local constinit bool fractionsKnown[2] = {false, false};
// True while a PassEquations scope lives: only then is anything remembered.
thread_local constinit bool remembering = false;

// The coefficient and exponent of each equation, which do not change during
// a pass either.
struct Terms {
  bool known = false;
  float a = 0.0f;
  float e = 0.0f;
};
thread_local constinit std::array<Terms, 3> terms{};

// The callables run only when this kind is not yet known. Outside a PassEquations scope known is
// stored as false, so each call works the terms out afresh.
template <class Coefficient, class Exponent>
Terms TermsOf(size_t kind, Coefficient coefficient, Exponent exponent) {
  if (terms[kind].known) return terms[kind];
  Terms t;
  t.e = exponent();
  t.a = coefficient();
  t.known = remembering;
  terms[kind] = t;
  return t;
}

// Shared effort equation: A * (size / divisor)^E * 152 / hours per month.
void EquationEffortOnce(float& effort, uint8_t& state, double size, float a, float e) {
  // Cleared first, so that every failing exit leaves an effort of 0.
  effort = 0.0f;
  const models::ModelRecord& m = Model();
  float scaled = 0.0f;
  // Tested left to right, so neither the division here nor the one by HoursPerPM below can meet a
  // zero.
  if (m.SizeDivisor == 0 || m.HoursPerPM == 0 || !StoreSingle(scaled, size / m.SizeDivisor)) {
    state = kCalcPowerFailed;
    return;
  }
  float p = 0.0f;
  Power(p, state, scaled, e);
  if (state != kCalcOk) return;
  // The 152 hours rescale the result to the model's own month: with a = 3, p = 40 and 160 hours
  // per month, 3 * 40 * 152 / 160 gives 114.
  if (!StoreSingle(effort, static_cast<double>(a) * p * 152.0 / m.HoursPerPM)) {
    effort = 0.0f;
    state = kCalcPowerFailed;
  }
}

// The same, or what it gave last for the same inputs in this pass.
void EquationEffort(float& effort, uint8_t& state, double size, float a, float e, Remembered& last) {
  // A hit leaves state as it came in; only successful results are stored, so there is no failure
  // to repeat.
  if (last.Holds(size, a, e)) {
    effort = last.result;
    return;
  }
  EquationEffortOnce(effort, state, size, a, e);
  // A failure is not kept, so the same inputs fail and report again the next time.
  if (state == kCalcOk && remembering) last = {true, size, a, e, effort};
}

// Table value of a phase and size class, interpolated for a size.
template <class Table>
float Interpolated(Table percent, int phase, double size) {
  int c = 0, p = 0;
  SizeClass(size, c, p);
  // Class 4 comes back only for a size above the last bound and position 0 only for one below the
  // first; both take the end column as it is, without extrapolating.
  if (c == 4) return percent(phase, 4);
  if (p == 0) return percent(phase, 0);
  const auto& bounds = Model().SizeClassBounds;
  double width = static_cast<double>(bounds[p]) - bounds[c];
  // Two equal neighbouring bounds would otherwise divide by zero.
  if (width == 0.0) return percent(phase, c);
  // Linear between the bounds: with bounds 2 and 8 and percentages 20 and 26, a size of 5 gives 20
  // + 3 / 6 * 6 = 23.
  double t = percent(phase, c) + (size - bounds[c]) / width * (percent(phase, p) - percent(phase, c));
  return static_cast<float>(t);
}

// Straight line through atApm0 at an adjustment of 0 and the table value at 0.16, not clamped
// here. With table 24, atApm0 20 and an adjustment of 0.08 the result is 22.
float AdaInterpolated(float table, float atApm0) {
  return static_cast<float>(atApm0 + AdaApm() / 0.16 * (static_cast<double>(table) - atApm0));
}

bool IsLeafComponent(const ComponentRecord* c) { return c->firstchild == nullptr; }

// The development mode as an index of the model's tables (0..2).
int ModeIndex() { return std::min<int>(curest->mode, models::kModeCount - 1); }

bool InTables(int phase, int sizeClass) {
  return phase >= 0 && phase < models::kDistPhaseCount && sizeClass >= 0 && sizeClass < models::kSizeClassCount;
}

}  // namespace

void SetCalcPhases() {
  for (int p = 0; p <= 7; ++p) CalcPhases[static_cast<size_t>(p)] = PhaseEnabled(p);
}

int IncrementCount() {
  const int n = curest->increments;
  return n < 1 ? 1 : (n > kIncrementMax ? kIncrementMax : n);
}

// An earlier failure in state wins over the fault, and CalcFault itself is not cleared here.
void TakeFault(uint8_t& state) {
  if (state == kCalcOk && CalcFault != 0) state = CalcFault;
}

// Both ends of a scope clear everything, so no result outlives the model and settings it came
// from. Scopes must not be nested: the end of the inner one would switch remembering off for the
// outer one too.
void PassEquations::Remember(bool on) {
  remembering = on;
  remembered = {};
  terms = {};
  fractionsKnown[0] = fractionsKnown[1] = false;
}

void EffortEquation(float& effort, uint8_t& state, double size) {
  const Terms t = TermsOf(kRememberEffort, EffortCoefficient, EffortExponent);
  EquationEffort(effort, state, size, t.a, t.e, remembered[kRememberEffort]);
}

// Has its own slots for terms and result, so it neither reuses nor displaces those of the
// development effort.
void MaintenanceEffortEquation(float& effort, uint8_t& state, double size) {
  const Terms t = TermsOf(kRememberMaintenance, MaintenanceCoefficient, MaintenanceExponent);
  EquationEffort(effort, state, size, t.a, t.e, remembered[kRememberMaintenance]);
}

void ScheduleEquation(float& months, uint8_t& state, float effort) {
  const EstimateRecord& e = *curest;
  // With these modes the months come from the estimate's own schedule entries and the effort is
  // ignored: entry 0 alone in mode 1, otherwise the sum of entries 1 to 5.
  if (IsCosysmo() && e.schedmode >= 1) {
    state = kCalcOk;
    if (e.schedmode == 1) {
      months = e.schedule[0];
    } else {
      float sum = 0.0f;
      for (int k = 1; k <= 5; ++k) sum = Fit(static_cast<double>(sum) + e.schedule[k]);
      months = sum;
    }
    return;
  }
  const Terms t = TermsOf(kRememberSchedule, ScheduleCoefficient, ScheduleExponent);
  const float exponent = t.e;
  const float coefficient = t.a;
  Remembered& last = remembered[kRememberSchedule];
  // The single-precision effort widens to double exactly, so the bit comparison holds for it as
  // well.
  if (last.Holds(effort, coefficient, exponent)) {
    months = last.result;
    return;
  }
  float p = 0.0f;
  Power(p, state, effort, exponent);
  months = 0.0f;
  if (state != kCalcOk) return;
  if (!StoreSingle(months, static_cast<double>(coefficient) * p)) {
    months = 0.0f;
    state = kCalcPowerFailed;
    return;
  }
  if (remembering) last = {true, effort, coefficient, exponent, months};
}

// Position is the first bound from 1 up that is not below the size, and the class is the one
// before it. With bounds 2, 8, 32, 128 and 512, size 32 gives position 2 and class 1, size 2 gives
// 1 and 0, size 600 gives 4 and 4, and size 1 gives 0 and 0.
void SizeClass(double size, int& sizeClass, int& position) {
  const auto& t = Model().SizeClassBounds;
  if (size > t[4]) {
    sizeClass = position = 4;
    return;
  }
  if (size < t[0]) {
    sizeClass = position = 0;
    return;
  }
  position = 1;
  while (position < 4 && !(size <= t[position])) ++position;
  sizeClass = position - 1;
}

float PhaseEffortPercent(int phase, int sizeClass) {
  if (!InTables(phase, sizeClass)) return 0.0f;
  const models::ModelRecord& m = Model();
  const int mode = ModeIndex();
  float t = m.PhaseEffortDistribution[mode][phase][sizeClass];
  // Only the Ada model has a second table to interpolate with; the others use the percentage as
  // stored.
  if (m.ModelKind != 1) return t;
  return AdaInterpolated(t, m.AdaPhaseEffortAtApm0[mode][phase][sizeClass]);
}

float PhaseSchedulePercent(int phase, int sizeClass) {
  if (!InTables(phase, sizeClass)) return 0.0f;
  const models::ModelRecord& m = Model();
  const int mode = ModeIndex();
  float t = m.PhaseScheduleDistribution[mode][phase][sizeClass];
  if (m.ModelKind != 1) return t;
  return AdaInterpolated(t, m.AdaPhaseScheduleAtApm0[mode][phase][sizeClass]);
}

namespace {

// True when the shares of kind k were last filled for this size in this pass.
bool FractionsKnown(int k, double size) {
  // A miss already marks the size as known, so the caller must fill the shares straight after a
  // false result.
  if (fractionsKnown[k] && std::bit_cast<uint64_t>(fractionsSize[k]) == std::bit_cast<uint64_t>(size)) return true;
  fractionsKnown[k] = remembering;
  fractionsSize[k] = size;
  return false;
}

}  // namespace

void PhaseEffortFractions(double size) {
  // The shares live in a shared array, so on a hit they are still in place and nothing needs
  // copying.
  if (FractionsKnown(0, size)) return;
  for (int phase = 0; phase <= 6; ++phase) {
    PhaseEffortShare[phase] =
        PhaseEnabled(phase) ? Interpolated(PhaseEffortPercent, phase, size) / 100.0f : 0.0f;
  }
}

void ScheduleFractions(double size) {
  if (FractionsKnown(1, size)) return;
  const EstimateRecord& e = *curest;
  for (int phase = 0; phase <= 6; ++phase) {
    PhaseScheduleShare[phase] =
        PhaseEnabled(phase) ? Interpolated(PhaseSchedulePercent, phase, size) / 100.0f : 0.0f;
  }
  if (!(IsCosysmo() && e.schedmode == 2)) return;
  // User months per phase: the development phases share the schedule as the
  // user gave it; the transition phase keeps the model's share.
  double s = 0.0;
  // Adds all five phases, including those not taking part, so the shares of the remaining ones can
  // total less than 1.
  for (int k = 1; k <= 5; ++k) s += e.schedule[k];
  for (int k = 1; k <= 5; ++k) {
    if (!PhaseEnabled(k)) {
      PhaseScheduleShare[k] = 0.0f;
    } else {
      // Entries 2, 3, 5, 6 and 4 total 20, which gives the first phase 0.1. A total of practically
      // zero cannot be divided by, so each phase gets an even fifth.
      PhaseScheduleShare[k] = s <= 0.0001 ? 0.2f : static_cast<float>(e.schedule[k] / s);
    }
  }
}

// ---- Effort adjustment ------------------------------------------------------

namespace {

// A rating outside XL..XH stands for no multiplier at all.
bool ComponentRatingsValid(const ComponentRecord* c) {
  const models::ModelRecord& m = Model();
  const DriverSettings& s = *c->drivers;
  for (int d = 0; d < models::kDriverCount; ++d) {
    if (!m.DriverEnabled[d]) continue;
    // Only a component's own settings are tested; an inherited one is tested at the ancestor that
    // holds it, and a maintenance rating equal to development is covered by this line.
    if (!s.devinherit[d] && s.devrated[d] && !DevRatingDefined(d, s.devrating[d])) return false;
    if (!s.mninherit[d] && !s.mnsameasdev[d] && s.mnrated[d] && !MaintRatingDefined(d, s.mnrating[d])) {
      return false;
    }
  }
  return true;
}

// Multiplies the leaf's eaf of one phase by every applicable driver.
void PhaseEaf(ComponentRecord* leaf, int phase, uint8_t& state) {
  // LeafEaf skips phase 6, so the only phase treated as maintenance here is 7.
  const bool development = phase <= 5;
  const auto& enabled = Model().DriverEnabled;
  float& eaf = leaf->eaf[phase];
  for (int d = 0; d < models::kDriverCount && state == kCalcOk; ++d) {
    // A driver the model does not use has no multiplier.
    if (d == kSced || !enabled[d]) continue;
    float m = DriverMultiplier(leaf, d, development, phase);
    if (m > kUndefinedMultiplier && m != 1.0f) {
      // Rounded to single after each factor in slot order; the cached factors match to the bit
      // only while this order and rounding stay.
      eaf = Fit(static_cast<double>(eaf) * m);
      // Must precede the test for smallness: Fit returns 0 on overflow, which would otherwise be
      // reported as a factor too small.
      TakeFault(state);
      if (state == kCalcOk && eaf < 1e-20f) state = kCalcEafTooSmall;
    }
  }
}

void LeafEaf(ComponentRecord* leaf, const std::array<bool, 8>& enabled, uint8_t& state) {
  for (int p = 1; p <= 7 && state == kCalcOk; ++p) {
    if (!enabled[p]) continue;
    leaf->eaf[p] = 1.0f;
    if (p == 6 || CalcSweep == Sweep::Nominal) continue;
    PhaseEaf(leaf, p, state);
  }
  // Phase 0 shares the factor of phase 1. Phase 6 stays at 1 because its effort is taken from
  // development effort that is already adjusted.
  leaf->eaf[0] = leaf->eaf[1];
  leaf->eaf[6] = 1.0f;
}

}  // namespace

bool AllDriverValuesValid() {
  if (const std::optional<bool> known = DriverValidityFromCache()) return *known;
  bool valid = true;
  // The list starts at index 1 and ends at a null entry; the walk stops at the first component
  // that fails.
  for (int i = 1; valid && PreOrderList[i] != nullptr; ++i) valid = ComponentRatingsValid(PreOrderList[i]);
  return valid;
}

void ComputeEAF(uint8_t& state) {
  // A false answer falls through to the leaf-by-leaf path, which sets every factor anew and
  // reports any failure.
  if (state == kCalcOk && LeafEafFromCache(CalcSweep == Sweep::Nominal)) return;
  for (int i = 1; PreOrderList[i] != nullptr && state == kCalcOk; ++i) {
    ComponentRecord* c = PreOrderList[i];
    if (!IsLeafComponent(c)) continue;
    LeafEaf(c, CalcPhases, state);
    if (state == kCalcOk && BreakRequested()) state = kCalcBreak;
  }
}

// ---- Effort of an increment ---------------------------------------------------

double IncrementEquation(int increment, float& effort, uint8_t& state) {
  effort = 0.0f;
  if (state == kCalcOk && BreakRequested()) state = kCalcBreak;
  if (state != kCalcOk) return 0.0;
  double size = SumIncrementSizes(curest->topcomponent, increment);
  EffortEquation(effort, state, size);
  // Size per person-month, so 32000 lines at 100 person-months give 320. A zero effort gives 0,
  // which SpreadLeafEffort reads as nothing to spread.
  return effort == 0.0f ? 0.0 : size / effort;
}

void IncrementEffortStep(int increment, float& effort, uint8_t& state) {
  const double sizePerEffort = IncrementEquation(increment, effort, state);
  // On failure the leaves and the estimate's column keep their earlier values.
  if (state != kCalcOk) return;
  SumIncrementEffortAfter(increment, [sizePerEffort](ComponentRecord* leaf) { SpreadLeafEffort(leaf, sizePerEffort); });
}

void SpreadLeafEffort(ComponentRecord* leaf, double sizePerEffort) {
  const auto& enabled = CalcPhases;
  // The leaf's nominal effort: 8000 lines at 320 per person-month give 25, which is then split by
  // phase share and eaf.
  double k = sizePerEffort == 0.0 ? 0.0 : leaf->incrementsize / sizePerEffort;
  for (int p = 0; p <= 5; ++p) {
    leaf->effort[p] = enabled[p] ? Fit(k * PhaseEffortShare[p] * leaf->eaf[p]) : 0.0f;
  }
  // Phase 6 is a share of the adjusted development total, so this sum must follow the loop above;
  // phase 0 stays out of it.
  float development = 0.0f;
  for (int p = 1; p <= CalcPhaseCount; ++p) development = Fit(static_cast<double>(development) + leaf->effort[p]);
  leaf->effort[6] = enabled[6] ? Fit(static_cast<double>(development) * PhaseEffortShare[6]) : 0.0f;
}

void StoreIncrementEffort(int column, const std::array<float, 7>& sum) {
  EstimateRecord& e = *curest;
  // Rows of phases not taking part keep what they held.
  for (int p = 0; p <= 6; ++p) {
    if (CalcPhases[p]) e.effort[p][column] = sum[p];
  }
  // A total at or below -99999 is left standing, although the phase rows above have been stored.
  if (e.effortpdtop5[column] <= -99999.0f) return;
  float development = 0.0f;
  for (int p = 1; p <= CalcPhaseCount; ++p) {
    development = Fit(static_cast<double>(development) + e.effort[p][column]);
  }
  e.effortpdtop5[column] = development;
}

void SumIncrementEfforts(int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kIncrementMax);
  // Returns before the walk when clamping leaves no column, so nothing is written.
  if (first > last) return;
  SumIncrementEffortsAfter(first, last, [](ComponentRecord*) {});
}

// ---- SCED --------------------------------------------------------------------

namespace {

// The SCED multiplier of every phase 0..6; false when all are exactly 1.
bool ScedMultipliers(std::array<float, 7>& m) {
  m.fill(1.0f);
  ComponentRecord* top = curest->topcomponent;
  const bool nominal = CalcSweep == Sweep::Nominal;
  bool any = false;
  // The nominal-SCED sweep takes the model's value for the Nominal rating.
  const bool nominalSced = CalcSweep == Sweep::NominalSced;
  auto rated = [&](int phase) {
    // Asks the model directly for the Nominal value, bypassing the rating held by the top
    // component.
    if (nominalSced) return DriverValueIfEnabled(kSced, true, phase, rlNominal);
    return DriverMultiplier(top, kSced, true, phase);
  };
  for (int k = 1; k <= CalcPhaseCount; ++k) {
    m[k] = nominal ? 1.0f : rated(k);
    if (m[k] != 1.0f) any = true;
  }
  // Only the development phases decide this; phases 0 and 6 are not looked up when all of those
  // are 1.
  if (!any) return false;
  m[0] = m[1];
  if (CalcPhases[6] && !nominal) {
    // Phase 6 takes the phase 1 multiplier looked up under the intermediate model. The estimate is
    // shared, so its own setting must be put back before anything else reads it.
    const uint8_t calcmodel = curest->calcmodel;
    curest->calcmodel = 0;
    m[6] = rated(1);
    curest->calcmodel = calcmodel;
  }
  return true;
}

float Scaled(float value, float factor) { return Fit(static_cast<double>(value) * factor); }

}  // namespace

// Scales in place, so a second call on the same efforts would apply SCED twice. Column 0 is scaled
// directly, while the increment columns are summed again from the scaled leaves.
void ApplySced() {
  if (!Model().DriverEnabled[kSced]) return;
  std::array<float, 7> m{};
  if (!ScedMultipliers(m)) return;
  EstimateRecord& e = *curest;
  const auto& enabled = CalcPhases;
  for (int p = 0; p <= 6; ++p) {
    if (enabled[p]) e.effort[p][0] = Scaled(e.effort[p][0], m[p]);
  }
  e.cost[0][0] = Scaled(e.cost[0][0], m[0]);
  e.cost[1][0] = Scaled(e.cost[1][0], m[1]);
  SumIncrementEffortsAfter(1, IncrementCount(), [&](ComponentRecord* leaf) {
    for (int p = 0; p <= 6; ++p) {
      if (enabled[p]) leaf->effort[p] = Scaled(leaf->effort[p], m[p]);
    }
  });
  for (int k = 1; k <= CalcPhaseCount; ++k) {
    for (int j = 2; j <= IncrementCount(); ++j) e.breakageeffort[k][j] = Scaled(e.breakageeffort[k][j], m[k]);
  }
}

// ---- Schedule ------------------------------------------------------------------

float IncrementPhaseEffortWithBreakage(int column, int phase) {
  const EstimateRecord& e = *curest;
  if (column < 0 || column > kIncrementMax || phase < 1 || phase > 5) return 0.0f;
  float value = e.effort[phase][column];
  // Columns 0 and 1 carry no breakage, so they return the plain effort.
  if (column >= 2) value = Fit(static_cast<double>(value) + e.breakageeffort[phase][column]);
  return value;
}

namespace {

float DevelopmentEffort(int column, bool withBreakage) {
  float sum = 0.0f;
  for (int k = 1; k <= CalcPhaseCount; ++k) {
    float v = withBreakage ? IncrementPhaseEffortWithBreakage(column, k) : curest->effort[k][column];
    sum = Fit(static_cast<double>(sum) + v);
  }
  return sum;
}

// Durations of one column from its schedules A (with breakage) and B.
void ColumnDurations(int i, float a, float b) {
  EstimateRecord& e = *curest;
  const float t = DevelopmentEffort(i, true);
  // Without effort there is nothing to divide by, so phases 1 to 6 get no duration.
  if (!(t > 0.0f)) {
    for (int p = 1; p <= 6; ++p) e.duration[p][i] = 0.0f;
    return;
  }
  std::array<float, 6> d{};
  float s = 0.0f;
  for (int k = 1; k <= CalcPhaseCount; ++k) {
    // The phase's part of the column's actual effort. Set against its nominal part it weights the
    // schedule share: 0.2 * 0.3 / 0.25 gives 0.24.
    float c = Fit(static_cast<double>(IncrementPhaseEffortWithBreakage(i, k)) / t);
    // A phase with no nominal effort share contributes nothing.
    d[k] = PhaseEffortShare[k] == 0.0f
               ? 0.0f
               : Fit(static_cast<double>(PhaseScheduleShare[k]) * c / PhaseEffortShare[k]);
    s = Fit(static_cast<double>(s) + d[k]);
  }
  // Phases 0 and 6 follow the schedule without breakage, unlike the development phases below.
  e.duration[0][i] = Fit(static_cast<double>(b) * PhaseScheduleShare[0]);
  e.duration[6][i] = Fit(static_cast<double>(b) * PhaseScheduleShare[6]);
  for (int k = 1; k <= CalcPhaseCount; ++k) {
    // No share at all: the phases get no duration.
    e.duration[k][i] = s == 0.0f ? 0.0f : Fit(static_cast<double>(a) * d[k] / s);
  }
}

}  // namespace

void ComputeSchedules(uint8_t& state) {
  EstimateRecord& e = *curest;
  std::array<float, kIncrementMax + 1> a{}, b{};
  for (int i = 0; i <= IncrementCount() && state == kCalcOk; ++i) {
    // Solved before ApplySced runs, so the SCED multiplier does not feed back into the schedule
    // equation; the constraint factor below adjusts the months instead.
    ScheduleEquation(b[i], state, DevelopmentEffort(i, false));
    if (state == kCalcOk) ScheduleEquation(a[i], state, DevelopmentEffort(i, true));
    TakeFault(state);
    if (state == kCalcOk && BreakRequested()) state = kCalcBreak;
  }
  ScheduleFractions(e.topcomponent->developedsize);
  if (state == kCalcOk) {
    ApplySced();
    const float factor = ScheduleConstraintFactor();
    for (int i = 0; i <= IncrementCount(); ++i) {
      a[i] = Scaled(a[i], factor);
      b[i] = Scaled(b[i], factor);
    }
  }
  if (state == kCalcOk && BreakRequested()) state = kCalcBreak;
  if (state != kCalcOk) return;
  // Runs after ApplySced, so the phases are weighted by efforts that include SCED.
  for (int i = 0; i <= IncrementCount(); ++i) ColumnDurations(i, a[i], b[i]);
  // Increment 1 takes the whole project's durations for phases 0 and 1. This must follow the loop,
  // which writes its own values there.
  e.duration[0][1] = e.duration[0][0];
  e.duration[1][1] = e.duration[1][0];
  // Collects faults from scaling and from the durations, which Fit has turned into zeros.
  TakeFault(state);
}

}  // namespace core
