/*
 * Turns the effort, cost, breakage and duration tables of an estimate into single figures for a
 * cell, an increment, a phase or a range of phases. The effort and cost sums work out which phases
 * take part, add base and breakage for a cell, and build larger totals from those cells. One set
 * of helpers serves effort and cost through a flag; the exported functions set it and pass on the
 * caller's estimate or curest. A null estimate or an index outside the tables yields 0.
 */
#include "core/Results.h"

#include <algorithm>
#include <array>

#include "core/Params.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Sizes.h"
#include "core/UiState.h"
#include "models/ModelRecord.h"

namespace core {

namespace {

using Table = PhaseByColumn;

// The estimate's increments, held to the table bounds.
int Increments(const EstimateRecord* e) { return std::clamp<int>(e->increments, 0, kIncrementMax); }

// Each addition is rounded back to single precision at once instead of carrying a double total, so
// the last digits of a sum depend on the order of its terms. Reordering a loop that calls this can
// change the figures.
float Add(float sum, float value) { return static_cast<float>(static_cast<double>(sum) + value); }

// Column 0 is refused because it is no increment of its own; BaseOf folds it into increment 1.
// Phase 7 is refused because PhaseOf takes it from the top component.
bool ValidCell(int increment, int phase) {
  return increment >= 1 && increment <= kIncrementMax && phase >= 0 && phase <= 6;
}

// The range is cut to 0..7, so -2..9 sums every enabled phase, and first above last gives 0.
float PhaseArraySum(const PerPhase<float>& values, int first, int last) {
  float sum = 0.0f;
  for (int p = std::max(first, 0); p <= std::min(last, 7); ++p) {
    if (PhaseEnabled(p)) sum = Add(sum, values[p]);
  }
  return sum;
}

// Which phases 0..7 of an estimate take part, worked out once per question.
using Phases = std::array<bool, 8>;

Phases PhasesOf(const EstimateRecord* e) {
  Phases on{};
  for (int p = 0; p <= 7; ++p) on[static_cast<size_t>(p)] = EstPhaseEnabled(e, p);
  return on;
}

// With several increments, column 0 of phases 0, 1 and 6 counts once, in increment 1. For 3
// increments with table[1][0] = 4 and table[1][1] = 6, increment 1 gives 10. With a single
// increment column 0 is left out. The shared case is decided before the participation test, so
// IncrementOf and PhaseRangeOf test the phase themselves before adding it.
float BaseOf(const EstimateRecord* e, const Phases& on, const Table& table, int j, int p) {
  if (e == nullptr || !ValidCell(j, p)) return 0.0f;
  if (j == 1 && e->increments > 1 && (p == 0 || p == 1 || p == 6)) return Add(table[p][1], table[p][0]);
  if (!on[static_cast<size_t>(p)]) return 0.0f;
  return table[p][j];
}

// Cells outside increments 2 and up or phases 1..5 give 0, so callers can add the result without
// testing first.
float BreakageOf(const EstimateRecord* e, const Phases& on, const BreakageTable& table, int j, int p) {
  if (e == nullptr || j < 2 || j > kIncrementMax || p < 1 || p > 5) return 0.0f;
  return on[static_cast<size_t>(p)] ? table[p][j] : 0.0f;
}

float IncrementPhaseOf(const EstimateRecord* e, const Phases& on, bool cost, int j, int p) {
  if (cost) return Add(BaseOf(e, on, e->cost, j, p), BreakageOf(e, on, e->breakagecost, j, p));
  return Add(BaseOf(e, on, e->effort, j, p), BreakageOf(e, on, e->breakageeffort, j, p));
}

float IncrementPhaseOf(const EstimateRecord* e, bool cost, int j, int p) {
  return e == nullptr ? 0.0f : IncrementPhaseOf(e, PhasesOf(e), cost, j, p);
}

// j is checked against the table size in BaseOf and BreakageOf, not against the estimate's own
// increment count. Phase 7 stays out because it is not held per increment.
float IncrementOf(const EstimateRecord* e, bool cost, int j) {
  float sum = 0.0f;
  if (e == nullptr) return sum;
  const Phases on = PhasesOf(e);
  for (int p = 0; p <= 6; ++p) {
    if (on[static_cast<size_t>(p)]) sum = Add(sum, IncrementPhaseOf(e, on, cost, j, p));
  }
  return sum;
}

// Phase 7 has no increment columns, so it is read straight from the top component without
// consulting the participation array; PhaseRangeOf applies that test before calling.
float PhaseOf(const EstimateRecord* e, const Phases& on, bool cost, int p) {
  if (e == nullptr || p < 0 || p > 7) return 0.0f;
  if (p == 7) {
    const ComponentRecord* top = e->topcomponent;
    if (top == nullptr) return 0.0f;
    return cost ? top->costofphase[7] : top->effort[7];
  }
  float sum = 0.0f;
  for (int j = 1; j <= Increments(e); ++j) sum = Add(sum, IncrementPhaseOf(e, on, cost, j, p));
  return sum;
}

float PhaseOf(const EstimateRecord* e, bool cost, int p) {
  return e == nullptr ? 0.0f : PhaseOf(e, PhasesOf(e), cost, p);
}

float PhaseRangeOf(const EstimateRecord* e, bool cost, int first, int last) {
  float sum = 0.0f;
  if (e == nullptr) return sum;
  const Phases on = PhasesOf(e);
  for (int p = std::max(first, 0); p <= std::min(last, 7); ++p) {
    if (on[static_cast<size_t>(p)]) sum = Add(sum, PhaseOf(e, on, cost, p));
  }
  return sum;
}

// Each increment contributes its figure times the share of its duration inside the window. A phase
// that starts at month 2 and lasts 4, seen through 3..5, gives (5 - 3) / 4, half its effort.
float InWindow(bool cost, int p, float from, float to) {
  const EstimateRecord* e = curest;
  if (e == nullptr || p < 0 || p > 6 || !PhaseEnabled(p)) return 0.0f;
  float sum = 0.0f;
  for (int j = 1; j <= Increments(e); ++j) {
    const double s = e->phasestart[p][j];
    const double d = e->duration[p][j];
    const double end = s + d;
    // Drops increments that do not overlap the window and keeps a zero duration from reaching the
    // division.
    if (s < to && end > from && d > 0.0) {
      const double part = (std::min<double>(to, end) - std::max<double>(s, from)) / d;
      sum = Add(sum, static_cast<float>(IncrementPhaseOf(e, cost, j, p) * part));
    }
  }
  return sum;
}

// size / (effort * hours), guarded as the accessors guard every division.
float Productivity(double size, float effort, int hours) {
  if (effort == 0.0f) return 0.0f;
  // Negative efforts take this branch as well as tiny positive ones; 1e37 is also the result when
  // StoreSingle fails.
  if (effort < 1e-30f) return 1e37f;
  float result = 0.0f;
  if (!StoreSingle(result, size / (static_cast<double>(effort) * hours))) return 1e37f;
  return result;
}

// A factor of 1 leaves the result per person-month, which is also the outcome when the estimate
// has no model.
int ProductivityHours(const EstimateRecord* e) {
  return IsProductivityPerHour() && e->model != nullptr ? e->model->HoursPerPM : 1;
}

}  // namespace

float ComponentPhaseEffortSum(const ComponentRecord* c, int first, int last) {
  return c == nullptr ? 0.0f : PhaseArraySum(c->effort, first, last);
}

float ComponentPhaseCostSum(const ComponentRecord* c, int first, int last) {
  return c == nullptr ? 0.0f : PhaseArraySum(c->costofphase, first, last);
}

float EstIncrementPhaseBaseEffort(const EstimateRecord* e, int j, int p) {
  return e == nullptr ? 0.0f : BaseOf(e, PhasesOf(e), e->effort, j, p);
}
float EstIncrementPhaseBaseCost(const EstimateRecord* e, int j, int p) {
  return e == nullptr ? 0.0f : BaseOf(e, PhasesOf(e), e->cost, j, p);
}
float EstIncrementBreakageEffort(const EstimateRecord* e, int j, int p) {
  return e == nullptr ? 0.0f : BreakageOf(e, PhasesOf(e), e->breakageeffort, j, p);
}
float EstIncrementBreakageCost(const EstimateRecord* e, int j, int p) {
  return e == nullptr ? 0.0f : BreakageOf(e, PhasesOf(e), e->breakagecost, j, p);
}
float EstIncrementPhaseEffort(const EstimateRecord* e, int j, int p) { return IncrementPhaseOf(e, false, j, p); }
float EstIncrementPhaseCost(const EstimateRecord* e, int j, int p) { return IncrementPhaseOf(e, true, j, p); }
float EstIncrementEffort(const EstimateRecord* e, int j) { return IncrementOf(e, false, j); }
float EstIncrementCost(const EstimateRecord* e, int j) { return IncrementOf(e, true, j); }
float EstPhaseEffort(const EstimateRecord* e, int p) { return PhaseOf(e, false, p); }
float EstPhaseCost(const EstimateRecord* e, int p) { return PhaseOf(e, true, p); }
float EstPhaseRangeEffort(const EstimateRecord* e, int first, int last) {
  return PhaseRangeOf(e, false, first, last);
}
float EstPhaseRangeCost(const EstimateRecord* e, int first, int last) {
  return PhaseRangeOf(e, true, first, last);
}

// curest may be null in these short forms, since the Est forms they call test for it and return 0.
float IncrementPhaseBaseEffort(int j, int p) { return EstIncrementPhaseBaseEffort(curest, j, p); }
float IncrementPhaseBaseCost(int j, int p) { return EstIncrementPhaseBaseCost(curest, j, p); }
float IncrementBreakageEffort(int j, int p) { return EstIncrementBreakageEffort(curest, j, p); }
float IncrementBreakageCost(int j, int p) { return EstIncrementBreakageCost(curest, j, p); }
float IncrementPhaseEffort(int j, int p) { return EstIncrementPhaseEffort(curest, j, p); }
float IncrementPhaseCost(int j, int p) { return EstIncrementPhaseCost(curest, j, p); }
float IncrementEffort(int j) { return EstIncrementEffort(curest, j); }
float IncrementCost(int j) { return EstIncrementCost(curest, j); }
float PhaseEffort(int p) { return EstPhaseEffort(curest, p); }
float PhaseCost(int p) { return EstPhaseCost(curest, p); }
float PhaseRangeEffort(int first, int last) { return EstPhaseRangeEffort(curest, first, last); }
float PhaseRangeCost(int first, int last) { return EstPhaseRangeCost(curest, first, last); }

float ComponentNominalPdToP5(const ComponentRecord* c) { return c == nullptr ? 0.0f : c->nominalpdtop5; }
float ComponentNominalMn(const ComponentRecord* c) { return c == nullptr ? 0.0f : c->nominalmn; }
float EstimateNominalPdToP5() { return curest == nullptr ? 0.0f : curest->nominalpdtop5; }

float EstPhaseDuration(const EstimateRecord* e, int p) {
  if (e == nullptr || p < 0 || p > 6 || !EstPhaseEnabled(e, p)) return 0.0f;
  float sum = 0.0f;
  for (int j = 1; j <= Increments(e); ++j) sum = Add(sum, e->duration[p][j]);
  return sum;
}

float PhaseDuration(int p) { return EstPhaseDuration(curest, p); }

float PhaseEffortInWindow(int p, float from, float to) { return InWindow(false, p, from, to); }
float PhaseCostInWindow(int p, float from, float to) { return InWindow(true, p, from, to); }

// Increment 1 begins with phase 0 whatever the start point. Later ones begin at the phase their
// start point selects, so increment 4 with startpoint 3 reads phasestart[2][4].
float IncrementStartTime(int j) {
  const EstimateRecord* e = curest;
  if (e == nullptr || j < 1 || j > kIncrementMax) return 0.0f;
  if (j == 1) return e->phasestart[0][1];
  switch (e->startpoint) {
    case 0: return e->phasestart[0][j];
    case 1:
    case 2: return e->phasestart[1][j];
    case 3: return e->phasestart[2][j];
    default: return 0.0f;
  }
}

float EstProductivity(EstimateRecord* e, int first, int last) {
  if (e == nullptr || e->topcomponent == nullptr) return 0.0f;
  const double size = IsProductivityOnDevelopedSize() ? EstimateDevelopedSize(e)
                                                       : e->topcomponent->deliveredsize;
  return Productivity(size, EstPhaseRangeEffort(e, first, last), ProductivityHours(e));
}

// Effort covers phases 1 to the model's PhaseCount, leaving phase 0 out, whereas EstProductivity
// lets the caller choose the range.
float ComponentProductivity(const ComponentRecord* c) {
  if (c == nullptr || curest == nullptr || curest->model == nullptr) return 0.0f;
  const double size = IsProductivityOnDevelopedSize() ? c->developedsize : c->deliveredsize;
  const float effort = ComponentPhaseEffortSum(c, 1, curest->model->PhaseCount);
  return Productivity(size, effort, ProductivityHours(curest));
}

}  // namespace core
