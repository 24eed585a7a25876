/*
 * Spreads the project's maintenance effort over the components as phase 7, and prices phase
 * efforts into component and increment costs. Both walks follow CalcTree.postOrder, so a parent
 * sums children that are already finished. Efforts must be in place before ComputeCosts runs, and
 * SharedPhaseCosts must have filled column 0 for phases 0 and 1, because ComputeCosts subtracts
 * from that column instead of building it.
 */
#include "core/Maintenance.h"

#include <array>
#include <span>

#include "core/EafCache.h"
#include "core/Params.h"
#include "core/Calculate.h"
#include "core/Component.h"
#include "core/Equations.h"
#include "core/Estimate.h"
#include "core/Sizes.h"

namespace core {

namespace {

float Priced(int32_t costPerPM, float effort) { return Fit(static_cast<double>(costPerPM) * effort); }

// The maintenance filter of a leaf: one for every increment, but an increment
// outside 1..20 is refused by EffortFilter as always.
int16_t MaintenanceFilter(const ComponentRecord* leaf, int16_t filter) {
  return CalcTree.incrementsInRange ? filter : EffortFilter(7, leaf->increment);
}

// A leaf of maintenance size 2000 at 500 per person-month gives 4; with an eaf of 1.5 that is 6,
// and a filter of 50 percent leaves 3. Without amcf the size is first cut to the leaf's PACT
// percentage. A zero sizePerEffort means no effort and avoids the division.
float LeafMaintenance(ComponentRecord* leaf, double sizePerEffort, int16_t filter, bool amcf) {
  double a = sizePerEffort == 0.0 ? 0.0 : leaf->maintenancesize / sizePerEffort;
  if (!amcf) a = a * ComponentPact(leaf) / 100.0;
  const float effort = Fit(a * leaf->eaf[7], kCalcMaintenanceTooLarge);
  return Fit(MaintenanceFilter(leaf, filter) * static_cast<double>(effort) / 100.0, kCalcMaintenanceTooLarge);
}

// A parent's value is the sum of its children's, in their order.
template <class F>
float ChildrenSum(std::span<ComponentRecord* const> children, F value) {
  float sum = 0.0f;
  for (const ComponentRecord* c : children) sum = Fit(static_cast<double>(sum) + value(c));
  return sum;
}

// Which phases 0..7 take part.
using Phases = std::array<bool, 8>;

// The leaf's cost per person-month of a phase taking part.
int32_t LeafCost(ComponentRecord* leaf, int phase, bool known) {
  return known ? leaf->costperpm[phase] : CostPerPersonMonth(leaf, phase);
}

// A leaf whose increment is outside the table still gets its own costs, which its parents sum, but
// adds to no column. Phase 7 is priced on the leaf alone and goes into no increment column.
void PriceLeaf(EstimateRecord& e, ComponentRecord* leaf, const Phases& enabled,
               std::array<bool, kIncrementMax + 1>& hasLeaves, bool known) {
  const int j = leaf->increment;
  const bool inTable = j >= 1 && j <= kIncrementMax;
  if (inTable) hasLeaves[j] = true;
  for (int p = 0; p <= 7; ++p) {
    if (!enabled[static_cast<size_t>(p)]) continue;
    leaf->costofphase[p] = Priced(LeafCost(leaf, p, known), leaf->effort[p]);
    if (p < 7 && inTable) e.cost[p][j] = Fit(static_cast<double>(e.cost[p][j]) + leaf->costofphase[p]);
  }
}

// Child by child, each phase summed in the children's order.
void PriceParent(ComponentRecord* parent, std::span<ComponentRecord* const> children, const Phases& enabled) {
  PerPhase<float> sum{};
  for (size_t k = 0; k < children.size(); ++k) {
    PrefetchAhead(children, k, &ComponentRecord::costofphase);
    const ComponentRecord* c = children[k];
    for (size_t p = 0; p < sum.size(); ++p) {
      if (enabled[p]) sum[p] = Fit(static_cast<double>(sum[p]) + c->costofphase[p]);
    }
  }
  parent->costofphase = sum;
}

// Column 0 of TX at the increments' average cost per person-month of TX.
void SharedTransitionCost() {
  EstimateRecord& e = *curest;
  float cost = 0.0f, effort = 0.0f;
  for (int j = 1; j <= IncrementCount(); ++j) {
    cost = Fit(static_cast<double>(cost) + e.cost[6][j]);
    effort = Fit(static_cast<double>(effort) + e.effort[6][j]);
  }
  // With 300 of cost over 30 person-months in the increments, the average is 10, so 5 shared
  // person-months cost 50. Zero effort gives zero cost.
  e.cost[6][0] = effort == 0.0f ? 0.0f : Fit(e.effort[6][0] * (static_cast<double>(cost) / effort));
}

void BreakageCosts(const std::array<bool, kIncrementMax + 1>& hasLeaves) {
  EstimateRecord& e = *curest;
  for (int j = 2; j <= IncrementCount(); ++j) {
    for (int k = 1; k <= CalcPhaseCount; ++k) {
      double rate = e.effort[k][j] == 0.0f ? 0.0 : static_cast<double>(e.cost[k][j]) / e.effort[k][j];
      // An increment without leaves has no average cost of its own, so its breakage is priced at
      // the top component's rate.
      if (!hasLeaves[j]) rate = CostPerPersonMonth(e.topcomponent, k);
      e.breakagecost[k][j] = Fit(e.breakageeffort[k][j] * rate);
    }
  }
}

}  // namespace

void ComputeMaintenance(uint8_t& state) {
  if (state != kCalcOk) return;
  EstimateRecord& e = *curest;
  const double size = ComponentMaintenanceSize(e.topcomponent, e.useamcf != 0);
  float effort = 0.0f;
  MaintenanceEffortEquation(effort, state, size);
  if (state != kCalcOk) return;
  if (BreakRequested()) {
    state = kCalcBreak;
    return;
  }
  // Zero effort would make the ratio infinite; passing 0 makes LeafMaintenance give every leaf
  // none.
  SpreadMaintenanceEffort(effort > 0.0f ? size / effort : 0.0);
  TakeFault(state);
  if (state == kCalcOk && e.topcomponent->effort[7] > 100000000.0f) state = kCalcMaintenanceTooLarge;
}

void SpreadMaintenanceEffort(double sizePerEffort) {
  // Looked up once, for increment 1, and used for every leaf while all increments are in range.
  const int16_t filter = EffortFilter(7, 1);
  const bool amcf = curest->useamcf != 0;
  for (const PassTree::Entry& entry : CalcTree.postOrder) {
    ComponentRecord* c = entry.component;
    if (entry.Leaf()) {
      c->effort[7] = LeafMaintenance(c, sizePerEffort, filter, amcf);
    } else {
      c->effort[7] = ChildrenSum(CalcTree.ChildrenOf(static_cast<size_t>(entry.parent)),
                                 [](const ComponentRecord* child) { return child->effort[7]; });
    }
  }
}

SharedPhaseCosts::SharedPhaseCosts() {
  EstimateRecord& e = *curest;
  // Phases 2 to 6 are cleared too, though Add fills just 0 and 1; phase 6 is set later by
  // SharedTransitionCost when there are several increments.
  for (int p = 0; p <= 6; ++p) e.cost[p][0] = 0.0f;
  // Phase 0 takes no part under COSYSMO: its costs are not kept then.
  known_ = LeafCostsKnown() && CalcPhases[0] && CalcPhases[1];
}

void SharedPhaseCosts::Add(ComponentRecord* leaf) {
  EstimateRecord& e = *curest;
  for (int p = 0; p <= 1; ++p) {
    e.cost[p][0] = Fit(e.cost[p][0] + static_cast<double>(LeafCost(leaf, p, known_)) * leaf->effort[p]);
  }
}

void ComputeCosts() {
  EstimateRecord& e = *curest;
  const int n = IncrementCount();
  // Column 0 is left alone here, since it already holds the whole project's costs of phases 0 and
  // 1.
  for (int p = 0; p <= 6; ++p) {
    for (int j = 1; j <= n; ++j) e.cost[p][j] = 0.0f;
  }
  std::array<bool, kIncrementMax + 1> hasLeaves{};
  const Phases& enabled = CalcPhases;
  const bool known = LeafCostsKnown();
  const PassTree& tree = CalcTree;
  for (size_t i = 0; i < tree.postOrder.size(); ++i) {
    PrefetchAhead(tree.postOrder, i, &ComponentRecord::increment, &ComponentRecord::effort,
                  &ComponentRecord::costofphase, &ComponentRecord::costperpm);
    const PassTree::Entry& entry = tree.postOrder[i];
    if (entry.Leaf()) {
      PriceLeaf(e, entry.component, enabled, hasLeaves, known);
    } else {
      PriceParent(entry.component, tree.ChildrenOf(static_cast<size_t>(entry.parent)), enabled);
    }
  }
  KeepLeafCosts();
  // Takes increment 1's share out of the project's cost: 100 in column 0 with 40 in column 1
  // leaves 60. This has to follow the walk that fills column 1.
  e.cost[0][0] = Fit(static_cast<double>(e.cost[0][0]) - e.cost[0][1]);
  e.cost[1][0] = Fit(static_cast<double>(e.cost[1][0]) - e.cost[1][1]);
  if (n < 2) return;
  SharedTransitionCost();
  BreakageCosts(hasLeaves);
}

}  // namespace core
