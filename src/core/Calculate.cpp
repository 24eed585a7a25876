#include "core/Calculate.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/Component.h"
#include "core/EafCache.h"
#include "core/Equations.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Increments.h"
#include "core/InheritedSettings.h"
#include "core/Maintenance.h"
#include "core/Messages.h"
#include "core/MonteCarlo.h"
#include "core/Params.h"
#include "core/ProgramProfile.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/Trials.h"
#include "core/UiState.h"

namespace core {

namespace {

int lastMessage = 0;

constexpr float kEffortLimit = 100000000.0f;

const std::string& StatusText() {
  static const std::string text = "Performing COCOMO calculations...       ";
  return text;
}

void Poll(uint8_t& state) {
  TakeFault(state);
  if (state == kCalcOk && BreakRequested()) state = kCalcBreak;
}

// The steps run by each of the two sweeps, each only while the state is 0.
void RunSweep(uint8_t& state) {
  if (state == kCalcOk) ComputeEfforts(state);
  if (state == kCalcOk) ComputeSchedules(state);
  if (state == kCalcOk) ApplyStartPoint();
  TakeFault(state);
  if (state == kCalcOk) ComputeTransition();
  TakeFault(state);
  if (state == kCalcOk) ApplyFilters();
  TakeFault(state);
  if (state == kCalcOk) RollUpPhaseEffort();
  TakeFault(state);
}

void NominalSweep(uint8_t& state) {
  CalcSweep = Sweep::Nominal;
  RunSweep(state);
  if (state == kCalcOk) ComputeMaintenance(state);
  if (state == kCalcOk) StoreNominalEfforts();
  Poll(state);
  if (state != kCalcOk) return;
  curest->nominalpdtop5 = PhaseRangeEffort(1, 5);
  if (curest->nominalpdtop5 > kEffortLimit) state = kCalcEffortTooLarge;
}

void RealSweep(uint8_t& state) {
  CalcSweep = Sweep::Real;
  RunSweep(state);
  if (state == kCalcOk) ComputeTimeline(state);
  if (state == kCalcOk) ComputeMaintenance(state);
  if (state == kCalcOk) ComputeCosts();
  Poll(state);
  if (state == kCalcOk && PhaseRangeEffort(0, 6) > kEffortLimit) state = kCalcEffortTooLarge;
  if (state == kCalcOk) SumDeliveredSizes(curest->topcomponent);
}

// Multipliers as rated, SCED at the model's Nominal value: fills nosced.
void NominalScedSweep(uint8_t& state) {
  CalcSweep = Sweep::NominalSced;
  RunSweep(state);
  Poll(state);
  if (state != kCalcOk) return;
  curest->nosced = PhaseRangeEffort(1, 5);
  if (curest->nosced > kEffortLimit) state = kCalcEffortTooLarge;
}

// Warning 62: a size above 0 but below what the model was calibrated for.
bool SizeIsSmall() {
  const double size = DevelopedSize(curest->topcomponent);
  const double limit = curest->model->ModelKind == 3 ? 80.0 : 2000.0;
  return size > 0.0 && size < limit;
}

void Report(uint8_t state, bool trial) {
  lastMessage = 0;
  if (state == kCalcOk) {
    if (!trial && SizeIsSmall()) lastMessage = 62;
  } else {
    lastMessage = CalculationErrorCode(state);
  }
  if (lastMessage != 0) Error(lastMessage);
}

void Outcome(uint8_t state, bool& failed) {
  failed = state != kCalcOk;
  curest->needscalc = failed ? 1 : 0;
  if (!Profile().switchesAutoEstimation) return;
  if (failed) {
    AutoCalcOff();
  } else {
    AutoCalcOn();
  }
}

int ModelPhaseCount() {
  const int n = curest->model->PhaseCount;
  return n < 1 ? 1 : (n > 5 ? 5 : n);
}

// The developed, delivered and increment sizes of the tree at the means, in
// one walk of the laid-out tree (the walk lists still hold it).
void SumSizesAtMeans(ComponentRecord* top) {
  const PassTreeScope tree;
  const TreeSizesScope sizes(curest);
  RollUpTreeSizes(curest, false);
  SumIncrementSizes(top, 0);
}

}  // namespace

bool BreakRequested() { return false; }

int LastCalculationMessage() { return lastMessage; }

void ClearResults() {
  EstimateRecord& e = *curest;
  e.nominalpdtop5 = 0.0f;
  e.nosced = 0.0f;
  e.completion = 0.0f;
  e.effortpdtop5 = {};
  for (auto* table : {&e.effort, &e.duration, &e.cost, &e.phasestart}) *table = {};
  for (auto* table : {&e.breakageeffort, &e.breakagecost}) *table = {};
  for (int i = 1; PreOrderList[i] != nullptr; ++i) {
    ComponentRecord* c = PreOrderList[i];
    c->effort.fill(0.0f);
    c->costofphase.fill(0.0f);
    c->nominalpdtop5 = 0.0f;
    c->nominalmn = 0.0f;
  }
}

void StoreNominalEfforts() {
  for (int i = 1; PreOrderList[i] != nullptr; ++i) {
    ComponentRecord* c = PreOrderList[i];
    c->nominalpdtop5 = Fit(static_cast<double>(c->effort[1]) + c->effort[2] + c->effort[3] + c->effort[4] + c->effort[5]);
    c->nominalmn = c->effort[7];
  }
}

namespace {

float Filtered(float value, int16_t percent) {
  if (percent == 100) return value;
  return Fit(static_cast<double>(value) * percent / 100.0);
}

// The effort filters of phases 0..6 of each increment that has leaves.
class EffortFilters {
 public:
  // With the filters off: all 100 %.
  explicit EffortFilters(std::nullptr_t) {
    for (auto& row : percent_) row.fill(100);
  }
  EffortFilters() {
    for (int j = 1; j <= kIncrementMax; ++j) {
      if (CalcTree.LeavesOf(j).empty()) continue;
      for (int k = 0; k <= 6; ++k) {
        percent_[j][k] = EffortFilter(k, j);
        if (CalcPhases[k] && percent_[j][k] != 100) any_ = true;
      }
    }
  }
  // True when some leaf's effort changes: a leaf outside 1..20 is refused by
  // EffortFilter as always.
  bool Change() const { return any_ || !CalcTree.incrementsInRange; }
  int16_t operator()(int p, int j) const {
    if (j < 1 || j > kIncrementMax) return EffortFilter(p, j);
    return percent_[j][p];
  }

 private:
  std::array<std::array<int16_t, 7>, kIncrementMax + 1> percent_{};
  bool any_ = false;
};

}  // namespace

void ApplyFilters() {
  EstimateRecord& e = *curest;
  const auto& enabled = CalcPhases;
  const int n = IncrementCount();
  // With the filters off every filter is 100 %: only a leaf outside the
  // increments 1..20 is refused, by EffortFilter as always.
  const bool on = e.filterson != 0;
  const EffortFilters filter = on || !CalcTree.incrementsInRange ? EffortFilters() : EffortFilters(nullptr);
  // The leaves are filtered and summed into columns 1..n in one walk; column 0
  // reads none of them.
  if (filter.Change()) {
    SumIncrementEffortsAfter(1, n, [&](ComponentRecord* leaf) {
      for (int p = 0; p <= 6; ++p) {
        if (enabled[p]) leaf->effort[p] = Filtered(leaf->effort[p], filter(p, leaf->increment));
      }
    });
  } else if (n > 1) {
    SumIncrementEfforts(1, n);
  }
  // With one increment and no filter, column 1 already holds the sums of the
  // leaves: the copy of column 0, which summed them in the same order, or
  // their sum again after SCED.
  if (!on) return;
  for (int p : {0, 1, 6}) {
    e.effort[p][0] = Filtered(e.effort[p][0], EffortFilter(p, 1));
    e.cost[p][0] = Filtered(e.cost[p][0], EffortFilter(p, 1));
  }
  for (int k = 1; k <= 5; ++k) {
    for (int j = 2; j <= n; ++j) e.breakageeffort[k][j] = Filtered(e.breakageeffort[k][j], EffortFilter(k, j));
  }
  for (int p = 0; p <= 6; ++p) {
    for (int j = 1; j <= n; ++j) e.duration[p][j] = Filtered(e.duration[p][j], ScheduleFilter(p, j));
  }
}

void RollUpPhaseEffort() {
  const PassTree& tree = CalcTree;
  for (size_t i = 0; i < tree.parents.size(); ++i) {
    ComponentRecord* c = tree.parents[i];
    // Child by child, each phase summed in the children's order.
    std::array<float, 7> sum{};
    const std::span<ComponentRecord* const> children = tree.ChildrenOf(i);
    for (size_t k = 0; k < children.size(); ++k) {
      PrefetchAhead(children, k, &ComponentRecord::effort);
      for (int p = 0; p <= 6; ++p) sum[p] = Fit(static_cast<double>(sum[p]) + children[k]->effort[p]);
    }
    for (int p = 0; p <= 6; ++p) c->effort[p] = sum[p];
  }
}

uint8_t RunCalculationPass() {
  EstimateRecord& e = *curest;
  CalcPhaseCount = ModelPhaseCount();
  SetCalcPhases();
  const PassTreeScope tree;
  const PassEquations equations;
  const TreeSizesScope sizes(&e);
  RollUpTreeSizes(&e, true);
  ModpTotalSizeScope modpSize(ComponentTotalSize(e.topcomponent, e.useamcf != 0));
  ClearResults();
  uint8_t state = kCalcOk;
  CalcFault = 0;
  Poll(state);
  NominalSweep(state);
  if (state == kCalcOk && Profile().nominalScedSweep) NominalScedSweep(state);
  if (state == kCalcOk) RealSweep(state);
  TakeFault(state);
  return state;
}

void ShowCalculationStatus() { hooks().ShowStatus(StatusText()); }

void CalculationPass(bool trial, bool& failed) {
  const bool status = ShouldShowCalculationStatus();
  if (status) ShowCalculationStatus();
  const uint8_t state = RunCalculationPass();
  Outcome(state, failed);
  Report(state, trial);
  if (status) hooks().ClearStatus();
}

void CalculateEstimate(bool& failed) {
  failed = true;
  if (curest == nullptr || curest->topcomponent == nullptr || curest->model == nullptr) return;
  ListComponentsPreOrder();
  ListComponentsPostOrder();
  const PassTreeHold layout;
  const EafCacheScope eafCache;
  ClearTrials();
  // The trials' passes read the resolved rows; a calculation of one pass
  // resolves each leaf's settings once either way.
  const InheritedSettingsScope inherited(curest->trialcount > 1);
  failed = false;
  if (curest->trialcount > 1) RunTrials(curest->trialcount, failed);
  ComponentRecord* top = curest->topcomponent;
  SetInputsToMeans();
  SumSizesAtMeans(top);
  if (failed) {
    ClearTrials();
    return;
  }
  CalculationPass(false, failed);
  if (!failed) RecordTrial(1);
}

}  // namespace core
