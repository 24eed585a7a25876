#pragma once
// The parametric core of a calculation pass: the effort, maintenance and
// schedule equations, the size classes and the phase shares interpolated
// between them, the effort adjustment factor of every leaf, the spreading of
// an increment's effort over its leaves and phases, the SCED multiplier and
// the schedule step.
//
// Every step works on the current estimate and the shared component lists
// that the calculation driver fills at its start. Sizes are source lines
// (size-driver units for COSYSMO), efforts person-months, durations months;
// every result is single precision.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Component.h"
#include "core/Power.h"

namespace core {

// ---- Calculation state --------------------------------------------------

// The calculation state handed from step to step: a step does nothing unless
// it is kCalcOk on entry, so the first failure is the one reported.
inline constexpr uint8_t kCalcOk = 0;
inline constexpr uint8_t kCalcBreak = 1;              // a break was requested
inline constexpr uint8_t kCalcUndefinedRating = 2;    // error 40
inline constexpr uint8_t kCalcPowerFailed = 3;        // error 33
inline constexpr uint8_t kCalcMaintenanceTooLarge = 4;  // error 50
inline constexpr uint8_t kCalcDurationTooLong = 7;    // error 46
inline constexpr uint8_t kCalcEffortTooLarge = 8;     // error 45
inline constexpr uint8_t kCalcEafTooSmall = 9;        // error 74

enum class Sweep : uint8_t { Nominal, NominalSced, Real };

// Nominal (every effort multiplier 1.0), nominal SCED (every multiplier as
// rated but SCED at the model's Nominal value) or real.
// The state of a pass below is per thread: trials run passes in parallel.
extern thread_local Sweep CalcSweep;
// The model's number of development phases, set at the start of each pass.
extern thread_local int CalcPhaseCount;
// Fraction of the nominal effort and of the schedule in each phase 0..6, for
// the size of the whole estimate.
extern thread_local std::array<float, 7> PhaseEffortShare;
extern thread_local std::array<float, 7> PhaseScheduleShare;

// An arithmetic fault met in the current pass (a value beyond the single-
// precision range, or not a number): the state to report, 0 when none.
extern thread_local uint8_t CalcFault;
// Stores a computed value in single precision. A value that is not finite or
// lies beyond the single range records the fault (kCalcEffortTooLarge unless
// another state is given) and gives 0, so no infinity or NaN reaches a result.
inline float Fit(double value, uint8_t failState = kCalcEffortTooLarge) {
  // Not a number compares false, and an infinity lies beyond the range.
  if (std::fabs(value) <= std::numeric_limits<float>::max()) [[likely]] {
    return static_cast<float>(value);
  }
  if (CalcFault == 0) CalcFault = failState;
  return 0.0f;
}
// Which of the phases 0..7 take part in the current pass, set at its start
// with CalcPhaseCount.
extern thread_local std::array<bool, 8> CalcPhases;
void SetCalcPhases();
// The current estimate's number of increments, held to 1..20.
int IncrementCount();
// Moves a recorded fault into the state when the state is still ok.
void TakeFault(uint8_t& state);

// ---- Equations -----------------------------------------------------------

// Within a pass an equation or share table met again with the same inputs
// gives what it gave before without working it out again; a PassEquations
// scope forgets them at its start and at its end.
class PassEquations {
 public:
  PassEquations() { Remember(true); }
  ~PassEquations() { Remember(false); }
  PassEquations(const PassEquations&) = delete;
  PassEquations& operator=(const PassEquations&) = delete;

 private:
  static void Remember(bool on);
};

void EffortEquation(float& effort, uint8_t& state, double size);
void MaintenanceEffortEquation(float& effort, uint8_t& state, double size);
void ScheduleEquation(float& months, uint8_t& state, float effort);

// Place of a size among the model's five size-class bounds.
void SizeClass(double size, int& sizeClass, int& position);
// Table percentages of phase 0..6 in size class 0..4 (Ada COCOMO interpolated
// by the process-model adjustment).
float PhaseEffortPercent(int phase, int sizeClass);
float PhaseSchedulePercent(int phase, int sizeClass);
// Fill PhaseEffortShare and PhaseScheduleShare for a size.
void PhaseEffortFractions(double size);
void ScheduleFractions(double size);

// ---- Steps of the sweep --------------------------------------------------

// False when some own rated driver setting stands for a multiplier the model
// leaves undefined.
bool AllDriverValuesValid();
// The eaf of every leaf, per phase.
void ComputeEAF(uint8_t& state);
// Nominal effort of increment j (0 = the whole project) spread over its leaves
// and summed into the estimate's effort column j.
void IncrementEffortStep(int increment, float& effort, uint8_t& state);
// The nominal effort of increment j alone; the size per person-month by which
// it is spread.
double IncrementEquation(int increment, float& effort, uint8_t& state);
// One leaf's share of that effort, by phase.
void SpreadLeafEffort(ComponentRecord* leaf, double sizePerEffort);
// The estimate's effort columns first..last (within 1..20) from their leaves,
// in one walk.
void SumIncrementEfforts(int first, int last);
// The estimate's effort column from the sums of its leaves' phase efforts.
void StoreIncrementEffort(int column, const std::array<float, 7>& sum);
// The estimate's effort column from the leaves of the increment (0 = all),
// each leaf first changed by step(leaf) in the same walk.
template <class Step>
void SumIncrementEffortAfter(int column, Step step) {
  std::array<float, 7> sum{};
  for (ComponentRecord* leaf : CalcTree.LeavesOf(column)) {
    step(leaf);
    for (int p = 0; p <= 6; ++p) sum[p] = Fit(static_cast<double>(sum[p]) + leaf->effort[p]);
  }
  StoreIncrementEffort(column, sum);
}
// SumIncrementEfforts, every leaf first changed by step(leaf) in the same
// walk (the leaves of other increments too).
template <class Step>
void SumIncrementEffortsAfter(int first, int last, Step step) {
  first = std::max(first, 1);
  last = std::min(last, kIncrementMax);
  std::array<std::array<float, 7>, kIncrementMax + 1> sum{};
  for (ComponentRecord* leaf : CalcTree.leaves) {
    step(leaf);
    const int j = leaf->increment;
    if (j < first || j > last) continue;
    for (int p = 0; p <= 6; ++p) sum[j][p] = Fit(static_cast<double>(sum[j][p]) + leaf->effort[p]);
  }
  for (int j = first; j <= last; ++j) StoreIncrementEffort(j, sum[j]);
}
void ApplySced();
void ComputeSchedules(uint8_t& state);
// effort[phase][column] plus, for columns 2..20, the breakage effort.
float IncrementPhaseEffortWithBreakage(int column, int phase);

}  // namespace core
