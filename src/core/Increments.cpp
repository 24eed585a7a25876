/*
 * Splits the current estimate's effort over its increments and lays their phases out in time. In
 * the tables of curest, column 0 stands for the whole project and columns 1 to n for the
 * increments. ComputeEfforts fills the efforts, ApplyStartPoint and ComputeTransition adjust
 * efforts and durations in place, and ComputeTimeline chains the durations and delays into start
 * months. The steps share curest and CalcTree, and a state other than kCalcOk stops the later
 * steps of a calculation.
 */
#include "core/Increments.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/Params.h"
#include "core/Calculate.h"
#include "core/Component.h"
#include "core/Equations.h"
#include "core/Estimate.h"
#include "core/Maintenance.h"
#include "core/Sizes.h"

namespace core {

namespace {

// Working values of the effort step, per increment 1..20.
struct IncrementWork {
  std::array<float, kIncrementMax + 1> effort{};  // nominal equation effort E_j
  std::array<double, kIncrementMax + 1> size{};   // the increment's own size S_j
  std::array<float, kIncrementMax + 1> ratio{};   // effective adjustment
  std::array<float, kIncrementMax + 1> share{};   // integration penalty
};

float Sum(float a, double b) { return Fit(static_cast<double>(a) + b); }

// A fault is taken before a break is asked for, so a break request never replaces an error already
// in state.
void Poll(uint8_t& state) {
  TakeFault(state);
  if (state == kCalcOk && BreakRequested()) state = kCalcBreak;
}

// The whole project's effort spread over every leaf, summed into column 0 and
// priced for the shared phases in one walk.
void WholeProjectStep(uint8_t& state) {
  float effort = 0.0f;
  const double sizePerEffort = IncrementEquation(0, effort, state);
  if (state != kCalcOk) return;
  SharedPhaseCosts costs;
  SumIncrementEffortAfter(0, [&](ComponentRecord* leaf) {
    // The spread comes before costs.Add, which is to price the leaf's new effort.
    SpreadLeafEffort(leaf, sizePerEffort);
    costs.Add(leaf);
  });
}

void EachIncrementStep(IncrementWork& w, uint8_t& state) {
  EstimateRecord& e = *curest;
  const int n = IncrementCount();
  // A single increment is the whole project, so column 0 is copied and no equation is solved
  // again.
  if (n == 1) {
    for (int p = 0; p <= 6; ++p) e.effort[p][1] = e.effort[p][0];
    e.effortpdtop5[1] = e.effortpdtop5[0];
    return;
  }
  for (int j = 1; j <= n && state == kCalcOk; ++j) {
    IncrementEffortStep(j, w.effort[j], state);
    if (state != kCalcOk) return;
    // Read inside the loop, because this one field serves each increment in turn.
    w.size[j] = e.topcomponent->incrementsize;
    // An increment without nominal effort gets the neutral ratio 1, which avoids a division by
    // zero.
    w.ratio[j] = w.effort[j] == 0.0f ? 1.0f : Fit(static_cast<double>(e.effortpdtop5[j]) / w.effort[j]);
  }
}

// The whole project's excess over the sum of its increments in the
// development phases after the first, charged to increments 2..n by size.
void IntegrationPenalty(IncrementWork& w) {
  // Increment 1 counts in the sums but is charged nothing. Example: effortpdtop5 of 100 against
  // 40, 30 and 20 leaves x = 10, and phase 1 of 17 against 7, 5 and 3 leaves y = 2, so z = 8. With
  // sizes of 3000 and 1000, increments 2 and 3 are charged 6 and 2.
  const EstimateRecord& e = *curest;
  const int n = IncrementCount();
  float x = e.effortpdtop5[0];
  float y = e.effort[1][0];
  for (int j = 1; j <= n; ++j) {
    x = Sum(x, -static_cast<double>(e.effortpdtop5[j]));
    y = Sum(y, -static_cast<double>(e.effort[1][j]));
  }
  const float z = Sum(x, -static_cast<double>(y));
  double total = 0.0;
  for (int j = 2; j <= n; ++j) total += w.size[j];
  for (int j = 2; j <= n; ++j) w.share[j] = total == 0.0 ? 0.0f : Fit(w.size[j] / total * z);
}

void Breakage(IncrementWork& w, uint8_t& state) {
  EstimateRecord& e = *curest;
  const int n = IncrementCount();
  double earlier = 0.0;
  for (int j = 2; j <= n && state == kCalcOk; ++j) {
    // Grows by one increment per pass, so increment j breaks a percentage of everything delivered
    // before it: 10 percent of 5000 adds 500 to its own size.
    earlier += IncrementTotalSize(j - 1);
    const double size = std::nearbyint(e.breakage[j] / 100.0 * earlier);
    float equation = 0.0f;
    EffortEquation(equation, state, w.size[j] + size);
    if (state != kCalcOk) return;
    const float adjusted = Fit(static_cast<double>(equation) * w.ratio[j]);
    // Breakage effort is the excess over the increment's effort without breakage, never below 0:
    // an equation result of 10 with ratio 1.2 gives 12, and against 9 leaves 3.
    const float extra = std::max(0.0f, Sum(adjusted, -static_cast<double>(e.effortpdtop5[j])));
    for (int k = 1; k <= 5; ++k) e.breakageeffort[k][j] = Fit(static_cast<double>(extra) * PhaseEffortShare[k]);
    ScaleIncrementEffort(j, e.effortpdtop5[j], w.share[j]);
  }
}

// Factors of the requirements and the first development phase that
// increments 2..n repeat, by start point.
void StartPointFactors(float& rq, float& pd) {
  switch (curest->startpoint) {
    case 1: rq = 0.0f; pd = 1.0f; break;
    // A quarter of phase 1 remains here, which agrees with ReferenceMonth, where milestone 2 lies
    // three quarters through that phase.
    case 2: rq = 0.0f; pd = 0.25f; break;
    case 3: rq = 0.0f; pd = 0.0f; break;
    default: rq = 1.0f; pd = 1.0f; break;
  }
}

}  // namespace

void SetIncrementCount() {
  curest->increments = static_cast<uint8_t>(LastIncrementOf(curest->topcomponent));
}

double IncrementTotalSize(int increment) {
  const bool useamcf = curest->useamcf != 0;
  double sum = 0.0;
  // An increment number outside 1 to kIncrementMax is matched leaf by leaf, so LeavesOf is asked
  // only for numbers within that range.
  if (increment < 1 || increment > kIncrementMax) {
    for (ComponentRecord* c : CalcTree.leaves) {
      if (c->increment == increment) sum += ComponentTotalSize(c, useamcf);
    }
    return sum;
  }
  for (ComponentRecord* c : CalcTree.LeavesOf(increment)) sum += ComponentTotalSize(c, useamcf);
  return sum;
}

void ScaleIncrementEffort(int increment, float effort, float share) {
  // Effort 20 with share 5 gives the factor 1.25, so each enabled phase from 1 to 6 grows by a
  // quarter. With effort 0 the factor is 0, which clears those phases instead of dividing by zero.
  const double factor = effort == 0.0f ? 0.0 : (static_cast<double>(effort) + share) / effort;
  const auto& enabled = CalcPhases;
  SumIncrementEffortAfter(increment, [&](ComponentRecord* leaf) {
    for (int p = 1; p <= 6; ++p) {
      if (enabled[p]) leaf->effort[p] = Fit(leaf->effort[p] * factor);
    }
  });
}

// Each step runs only while state is kCalcOk, so a failure leaves the results of the earlier steps
// in place. SetIncrementCount must come before the increment steps, since their loops run to
// IncrementCount().
void ComputeEfforts(uint8_t& state) {
  EstimateRecord& e = *curest;
  e.effortpdtop5.fill(0.0f);
  Poll(state);
  if (state == kCalcOk && !AllDriverValuesValid()) state = kCalcUndefinedRating;
  if (state == kCalcOk) ComputeEAF(state);
  Poll(state);
  if (state == kCalcOk) PhaseEffortFractions(SumDevelopedSizes(e.topcomponent));
  if (state == kCalcOk) WholeProjectStep(state);
  Poll(state);
  if (state == kCalcOk) SetIncrementCount();
  IncrementWork work;
  if (state == kCalcOk) EachIncrementStep(work, state);
  Poll(state);
  const bool several = IncrementCount() > 1;
  if (state == kCalcOk && several) IntegrationPenalty(work);
  if (state == kCalcOk && several) Breakage(work, state);
  Poll(state);
  if (state != kCalcOk) return;
  // After a success effortpdtop5 no longer holds efforts, so nothing later may use it as one.
  for (int j = 0; j <= IncrementCount(); ++j) e.effortpdtop5[j] = -100000.0f;
}

void ApplyStartPoint() {
  EstimateRecord& e = *curest;
  float rq = 1.0f, pd = 1.0f;
  StartPointFactors(rq, pd);
  // Phases 0 and 1 of column 0 become what is left without increment 1. The subtraction is done in
  // place, so a repeated call would take it off again.
  e.effort[0][0] = Sum(e.effort[0][0], -static_cast<double>(e.effort[0][1]));
  e.effort[1][0] = Sum(e.effort[1][0], -static_cast<double>(e.effort[1][1]));
  const int n = IncrementCount();
  if (n < 2) return;
  SumIncrementEffortsAfter(2, n, [rq, pd](ComponentRecord* leaf) {
    if (leaf->increment <= 1) return;
    leaf->effort[0] = Fit(static_cast<double>(leaf->effort[0]) * rq);
    // Must run before effort[1] is scaled below. With effort[1] = 40, pd = 0.25 and a share of
    // 0.1, phase 6 loses 0.75 * 40 * 0.1 = 3, and phase 1 then drops to 10.
    leaf->effort[6] = Sum(leaf->effort[6], -(1.0 - pd) * leaf->effort[1] * PhaseEffortShare[6]);
    leaf->effort[1] = Fit(static_cast<double>(leaf->effort[1]) * pd);
  });
  for (int j = 2; j <= n; ++j) {
    e.breakageeffort[1][j] = Fit(static_cast<double>(e.breakageeffort[1][j]) * pd);
    e.duration[0][j] = Fit(static_cast<double>(e.duration[0][j]) * rq);
    e.duration[1][j] = Fit(static_cast<double>(e.duration[1][j]) * pd);
    e.duration[6][j] = Sum(e.duration[6][j], -(1.0 - pd) * e.duration[6][j] * PhaseEffortShare[1]);
  }
}

void ComputeTransition() {
  EstimateRecord& e = *curest;
  if (IncrementCount() == 1) {
    e.duration[6][1] = e.duration[6][0];
    return;
  }
  // The staffing level is taken before effort[6][0] is overwritten below. The new duration spreads
  // the recomputed phase 6 effort over that same staff; zero staff gives a zero duration.
  const double staff = e.duration[6][0] == 0.0f ? 0.0 : static_cast<double>(e.effort[6][0]) / e.duration[6][0];
  double development = e.effort[1][0];
  for (int k = 1; k <= CalcPhaseCount; ++k) development += e.effort[k][1];
  e.effort[6][0] = Fit(development * PhaseEffortShare[6] - e.effort[6][1]);
  e.duration[6][1] = staff == 0.0 ? 0.0f : Fit((static_cast<double>(e.effort[6][0]) + e.effort[6][1]) / staff);
}

// ---- Timeline ------------------------------------------------------------------

namespace {

float End(int phase, int increment) {
  const EstimateRecord& e = *curest;
  return Fit(static_cast<double>(e.phasestart[phase][increment]) + e.duration[phase][increment],
             kCalcDurationTooLong);
}

// Phase k of increment j starts when phase k-1 ends, plus its delay.
void ChainPhases(int j, int first) {
  EstimateRecord& e = *curest;
  const int pc = CalcPhaseCount;
  for (int k = first + 1; k <= pc; ++k) {
    e.phasestart[k][j] = Fit(static_cast<double>(End(k - 1, j)) + e.delay[k][j], kCalcDurationTooLong);
  }
  if (PhaseEnabled(6)) {
    e.phasestart[6][j] = Fit(static_cast<double>(End(pc, j)) + e.delay[6][j], kCalcDurationTooLong);
  }
}

// The month at which increment j (2..n) may start, from the milestone of the
// previous increment.
float ReferenceMonth(int j) {
  const EstimateRecord& e = *curest;
  const int prev = j - 1;
  const int m = IncrementStartMilestone(j);
  // From increment 3 on, the previous increment may itself have begun at this milestone. The
  // phases before it were then skipped, so the start of its first phase is used instead of an
  // earlier phase's end.
  const bool sameStart = j > 2 && e.startpoint == m;
  switch (m) {
    case 0: return e.phasestart[0][prev];
    case 1: return sameStart ? e.phasestart[1][prev] : End(0, prev);
    case 2:
      return sameStart ? e.phasestart[1][prev]
                       : Fit(e.phasestart[1][prev] + 0.75 * e.duration[1][prev], kCalcDurationTooLong);
    case 3: return sameStart ? e.phasestart[2][prev] : End(1, prev);
    case 4:
    case 5:
    case 6:
    case 7: return End(m - 2, prev);
    case 8: return End(6, prev);
    default: return 0.0f;
  }
}

int FirstPhaseOfStartPoint(int startpoint) {
  if (startpoint == 1 || startpoint == 2) return 1;
  return startpoint == 3 ? 2 : 0;
}

float Completion() {
  const int last = PhaseEnabled(6) ? 6 : CalcPhaseCount;
  float completion = 0.0f;
  for (int j = 1; j <= IncrementCount(); ++j) completion = std::max(completion, End(last, j));
  const float whole = std::trunc(completion);
  // Drops a tiny rounding excess, so 24.00005 becomes 24; a value just below a whole month stays
  // as it is.
  if (completion - whole < 0.0001f) completion = whole;
  return completion;
}

}  // namespace

void ComputeTimeline(uint8_t& state) {
  if (state != kCalcOk) return;
  EstimateRecord& e = *curest;
  e.phasestart[0][1] = std::max(0.0f, e.delay[0][1]);
  ChainPhases(1, 0);
  const int b = FirstPhaseOfStartPoint(e.startpoint);
  // Ascending order matters: ReferenceMonth(j) reads the finished timeline of increment j - 1.
  for (int j = 2; j <= IncrementCount(); ++j) {
    const float t = ReferenceMonth(j);
    // Cleared before the start of phase b is set, since b may be 0 or 1; a skipped phase then
    // keeps no month from an earlier calculation.
    e.phasestart[0][j] = 0.0f;
    e.phasestart[1][j] = 0.0f;
    e.phasestart[b][j] = std::max(0.0f, Fit(static_cast<double>(t) + e.delay[b][j], kCalcDurationTooLong));
    ChainPhases(j, b);
  }
  e.completion = Completion();
  // Faults from the month sums are taken first, so the length limit is tested only on a timeline
  // without one.
  TakeFault(state);
  if (state == kCalcOk && e.completion > 32000.0f) state = kCalcDurationTooLong;
}

}  // namespace core
