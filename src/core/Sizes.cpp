/*
 * Works out the size of each leaf component from its own inputs and the estimate's model, then
 * rolls leaf sizes up so that a parent holds the sum of its children. The results are stored in
 * the component records, so the accessors near the end return what the last roll-up left and need
 * one to have run first. While a TreeSizesScope lives, a per-thread record notes which whole-tree
 * roll-ups are done, and later calls read the stored sizes instead of walking again. Breakage is
 * added last, at estimate level, from the total sizes of the leaves in earlier increments.
 */
#include "core/Sizes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/Enumerations.h"
#include "core/Params.h"

namespace core {

namespace {

constexpr int kCosysmoKind = mkCOSYSMO;

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double Round(double value) { return std::nearbyint(value); }

const models::ModelRecord* ModelOf(const EstimateRecord* e) { return e != nullptr ? e->model : nullptr; }

void CheckCell(int driver, int complexity, int reuse) {
  // All three indices count from 1, so 0 is refused as well as anything above the maximum.
  if (driver < 1 || driver > kSizeDriverMax || complexity < 1 || complexity > kComplexityClassMax || reuse < 1 ||
      reuse > kReuseClassMax) {
    throw std::out_of_range("size-driver cell out of range: " + std::to_string(driver) + "," +
                            std::to_string(complexity) + "," + std::to_string(reuse));
  }
}

// Size-driver sum over drivers first..last: weight / 100 x count x row
// factor, over the classes the model uses; rounded except under COSYSMO.
double SizeDriverSum(const EstimateRecord* e, const ComponentRecord* c, int first, int last) {
  const models::ModelRecord* m = ModelOf(e);
  if (c == nullptr || m == nullptr || m->ProxiesEnabled == 0) return 0;
  // The model's counts are clamped to the array bounds, so an oversized count cannot index past
  // the tables and a negative one gives an empty loop and a sum of 0.
  const int drivers = std::clamp<int>(m->ProxyCount, 0, kSizeDriverMax);
  const int classes = std::clamp<int>(m->ComplexityCount, 0, kComplexityClassMax);
  const int reuses = std::clamp<int>(m->ReuseClassCount, 0, kReuseClassMax);
  double sum = 0;
  for (int a = std::max(first, 1); a <= std::min(last, drivers); ++a) {
    for (int b = 1; b <= classes; ++b) {
      for (int r = 1; r <= reuses; ++r) {
        // SizeDriverWeight has already divided the stored weight by 1000. A stored 50000 becomes
        // 50, then 0.5 per unit, so a count of 4 with a row factor of 1 adds 2.
        sum += SizeDriverWeight(e, a, b, r) / 100.0 * c->sizedrivercount[a][b][r] * m->ProxyRowFactor[a][b];
      }
    }
  }
  return m->ModelKind == kCosysmoKind ? sum : Round(sum);
}

double FunctionPointSize(EstimateRecord* e, ComponentRecord* c) {
  // The cast comes first so that the whole product is formed in double and rounded once, at the
  // end.
  return Round(static_cast<double>(FunctionPointCount(e, c)) * ComponentPcaf(e, c) * ComponentDsiPerFP(e, c));
}

// The developed size of a leaf of the given equivalent size.
double DevelopedOf(EstimateRecord* e, ComponentRecord* c, double equivalent) {
  // Breakage is a percentage on top of the size: 1000 with 15 percent gives 1150. Leaves sized by
  // drivers keep their fraction, the others are rounded to whole units.
  const double developed = equivalent * (100.0 + ComponentBrak(e, c)) / 100.0;
  return c->sizedriversizing != 0 ? developed : Round(developed);
}

double LeafDevelopedSize(EstimateRecord* e, ComponentRecord* c) {
  return DevelopedOf(e, c, LeafEquivalentSize(e, c));
}

double LeafTotalSize(EstimateRecord* e, ComponentRecord* c) {
  if (c->sizedriversizing != 0) return SizeDriverSize(e, c);
  if (c->fpsizing != 0) return FunctionPointSize(e, c);
  // Adapted code counts here at its full size, without the adjustment that LeafEquivalentSize
  // applies to it.
  return c->dsi + c->adsi + c->ndsi;
}

double LeafMaintenanceSize(EstimateRecord* e, ComponentRecord* c, double total, bool useamcf) {
  if (!useamcf) return total;
  const double understanding = ComponentMnUnderstanding(e, c);
  const double unfamiliarity = ComponentMnUnfamiliarity(e, c);
  // For a total of 10000, a factor of 20 percent, understanding 30 and unfamiliarity 0.4: 2000 x
  // (1 + 12 / 100) = 2240.
  return Round(total * ComponentAmcf(e, c) / 100.0 * (1.0 + understanding * unfamiliarity / 100.0));
}

// Sum of a field over c's children.
template <class Field>
double ChildrenSum(ComponentRecord* c, Field field) {
  double sum = 0;
  for (ComponentRecord* k = c->firstchild; k != nullptr; k = k->nextsibling) sum += field(k);
  return sum;
}

// The children of a parent as the pass's laid-out tree holds them, or by the
// sibling links.
struct LaidOutChildren {
  // An index into the laid-out tree's parents, not a component pointer.
  size_t parent;
  template <class F>
  void operator()(F f) const {
    for (ComponentRecord* x : CalcTree.ChildrenOf(parent)) f(x);
  }
};
struct LinkedChildren {
  ComponentRecord* parent;
  template <class F>
  void operator()(F f) const {
    for (ComponentRecord* x = parent->firstchild; x != nullptr; x = x->nextsibling) f(x);
  }
};

// Sum of a field over the children, in their order.
template <class Children, class Field>
double SumOver(Children children, Field field) {
  // Floating-point addition depends on order, so both kinds of children must be walked in the same
  // sequence to give the same sum.
  double sum = 0;
  children([&](ComponentRecord* x) { sum += field(x); });
  return sum;
}

// Calls visit(component, leaf, children) for c's subtree in post-order: over
// the pass's laid-out tree when c is its top.
template <class Visit>
void ForEachPostOrder(ComponentRecord* c, Visit visit) {
  // The two branches pass children of different types, so a visitor has to take that argument as
  // auto. Children are visited before their parent, which lets a parent sum values written earlier
  // in the same walk.
  if (CalcTree.Covers(c)) {
    for (const PassTree::Entry& entry : CalcTree.postOrder) {
      // A negative parent index is raised to 0, because converting it to size_t would give a huge
      // number. The visitors here don't ask a leaf for its children, so the substitute is not read
      // for one.
      visit(entry.component, entry.Leaf(), LaidOutChildren{static_cast<size_t>(std::max(entry.parent, 0))});
    }
    return;
  }
  for (ComponentRecord* k : PostOrder(c)) visit(k, IsLeaf(k), LinkedChildren{k});
}

// Post-order roll-up: leaves get their own value, parents their children's sum.
template <class LeafValue, class Field>
void RollUp(ComponentRecord* c, LeafValue leafValue, Field field) {
  // The field callable must return a reference: the same one writes a component's value and later
  // reads it as a child's value for the parent's sum.
  ForEachPostOrder(c, [&](ComponentRecord* k, bool leaf, auto children) {
    if (leaf) {
      field(k) = leafValue(k);
    } else {
      field(k) = SumOver(children, field);
    }
  });
}

void RollUpTotalAndMaintenance(EstimateRecord* e, ComponentRecord* c, bool useamcf) {
  ForEachPostOrder(c, [&](ComponentRecord* k, bool leaf, auto children) {
    if (leaf) {
      k->totalsize = LeafTotalSize(e, k);
      // Uses the total size set on the line before, so the two assignments cannot be swapped.
      k->maintenancesize = LeafMaintenanceSize(e, k, k->totalsize, useamcf);
    } else {
      k->totalsize = SumOver(children, [](ComponentRecord* x) { return x->totalsize; });
      k->maintenancesize = SumOver(children, [](ComponentRecord* x) { return x->maintenancesize; });
    }
  });
}

// What the whole tree's roll-ups left in the components while a
// TreeSizesScope lives.
thread_local constinit KnownTreeSizes known;

bool Within(const EstimateRecord* e) {
  // The top component is compared too, so giving the estimate another tree inside the scope stops
  // the noted results from being used.
  return known.active && e != nullptr && known.estimate == e && known.top == e->topcomponent;
}

bool KnownDeveloped(const EstimateRecord* e) { return Within(e) && known.developed; }

// Total and maintenance sizes rolled up over c's subtree; inside a scope
// after the whole tree's roll-up, what that left in c.
void TotalAndMaintenance(EstimateRecord* e, ComponentRecord* c, bool useamcf) {
  // This skips the walk for any component, not just the top, because a whole-tree roll-up has
  // filled every record. The caller must therefore pass a component of this estimate's tree. The
  // flag has to match, since it changes the maintenance sizes.
  if (Within(e) && known.totals && known.useamcf == useamcf) return;
  RollUpTotalAndMaintenance(e, c, useamcf);
  // Only a roll-up from the top may set the flags; one over a subtree leaves the other components
  // untouched.
  if (Within(e) && c == e->topcomponent) {
    known.totals = true;
    known.useamcf = useamcf;
  }
}

}  // namespace

// ---- Leaf sizes ----

int32_t FunctionPointCount(const EstimateRecord* e, const ComponentRecord* c) {
  const models::ModelRecord* m = ModelOf(e);
  if (c == nullptr || m == nullptr) return 0;
  int32_t sum = 0;
  for (int t = 0; t < kFunctionTypes; ++t) {
    for (int k = 0; k < kFunctionComplexities; ++k) sum += c->fpcount[t][k] * m->FunctionPointWeights[t][k];
  }
  return sum;
}

double SizeDriverWeight(const EstimateRecord* e, int driver, int complexity, int reuse) {
  // Checked before the model is looked at, so a bad cell throws even for an estimate without a
  // model.
  CheckCell(driver, complexity, reuse);
  const models::ModelRecord* m = ModelOf(e);
  return m != nullptr ? m->SizeDriverWeights[driver][complexity][reuse] / 1000.0 : 0;
}

double SizeDriverSize(const EstimateRecord* e, const ComponentRecord* c) {
  return SizeDriverSum(e, c, 1, kSizeDriverMax);
}

double SizeDriverTotal(const EstimateRecord* e, const ComponentRecord* c, int driver) {
  if (driver < 1 || driver > kSizeDriverMax) throw std::out_of_range("size driver out of range: " + std::to_string(driver));
  // Each driver's total is rounded on its own, except under COSYSMO, so the totals need not add up
  // to SizeDriverSize: two drivers of 0.4 each give 0 and 0 here, but 1 together.
  return SizeDriverSum(e, c, driver, driver);
}

double AdaptationFactor(EstimateRecord* e, ComponentRecord* c) {
  // Summed in tenths so that a factor of exactly 50 is exactly 50.
  const int cm = ComponentAdaptPercent(e, c, 0);
  // Index 1 carries the weight of 4, while indices 0 and 2 carry 3 each. With all three at 50 the
  // sum is 500 tenths, exactly 50, which AdaptationAdjustment compares with its limit.
  const int dm = ComponentAdaptPercent(e, c, 1);
  const int im = ComponentAdaptPercent(e, c, 2);
  return (4.0 * dm + 3.0 * cm + 3.0 * im) / 10.0 + ComponentCpi(e, c);
}

int16_t EffectiveSwUnderstanding(EstimateRecord* e, ComponentRecord* c) {
  // Either of percentages 0 and 1 is enough to bring understanding in. When only percentage 2 is
  // set the result is 0, and the understanding term drops out of AdaptationAdjustment.
  if (ComponentAdaptPercent(e, c, 1) != 0 || ComponentAdaptPercent(e, c, 0) != 0) return ComponentSwUnderstanding(e, c);
  return 0;
}

double AdaptationAdjustment(EstimateRecord* e, ComponentRecord* c) {
  const double aaf = AdaptationFactor(e, c);
  const double aa = ComponentAssessment(e, c);
  const double su = EffectiveSwUnderstanding(e, c);
  const double unfm = ComponentUnfamiliarity(e, c);
  // The two formulas meet at 50, where 50 x 0.02 is 1. With aa 4, su 30 and unfm 0.4, a factor of
  // 40 gives (4 + 40 x 1.24) / 100 = 0.536, and a factor of 60 gives (4 + 60 + 12) / 100 = 0.76.
  if (aaf <= 50.0) return (aa + aaf * (1.0 + 0.02 * su * unfm)) / 100.0;
  return (aa + aaf + su * unfm) / 100.0;
}

double LeafEquivalentSize(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  // The order of these tests sets the precedence when several flags are on: size drivers, then
  // function points, then adaptation, then plain dsi.
  if (c->sizedriversizing != 0) return SizeDriverSize(e, c);
  if (c->fpsizing != 0) return FunctionPointSize(e, c);
  // New code is added before rounding, and dsi plays no part: 0.536 x 1000 adapted + 200 new gives
  // 736.
  if (c->adapted != 0) return Round(AdaptationAdjustment(e, c) * c->adsi + c->ndsi);
  return c->dsi;
}

// ---- Roll-ups ----

double SumDeliveredSizes(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  // Only RollUpTreeSizes sets the delivered flag; the roll-up below doesn't, so repeated calls
  // without it walk the tree each time.
  if (Within(e) && known.delivered && c == e->topcomponent) return c->deliveredsize;
  RollUp(c, [e](ComponentRecord* k) { return LeafEquivalentSize(e, k); },
         [](ComponentRecord* k) -> double& { return k->deliveredsize; });
  return c->deliveredsize;
}

double SumDevelopedSizes(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  if (KnownDeveloped(e) && c == e->topcomponent) return c->developedsize;
  RollUp(c, [e](ComponentRecord* k) { return LeafDevelopedSize(e, k); },
         [](ComponentRecord* k) -> double& { return k->developedsize; });
  // Lets later calls for the top, and SumIncrementSizes, use the stored sizes until the scope
  // ends. Changing a size input inside the scope would leave them stale.
  if (Within(e) && c == e->topcomponent) known.developed = true;
  return c->developedsize;
}

double ComponentTotalSize(EstimateRecord* e, ComponentRecord* c, bool useamcf) {
  if (c == nullptr) return 0;
  TotalAndMaintenance(e, c, useamcf);
  return c->totalsize;
}

double ComponentMaintenanceSize(EstimateRecord* e, ComponentRecord* c, bool useamcf) {
  if (c == nullptr) return 0;
  TotalAndMaintenance(e, c, useamcf);
  return c->maintenancesize;
}

double SumIncrementSizes(EstimateRecord* e, ComponentRecord* c, int increment) {
  if (c == nullptr) return 0;
  // The leaves' developed sizes are already stored, so they are picked by increment instead of
  // computed again. Increment 0 selects every leaf: for sizes 100, 200 and 400 in increments 1, 1
  // and 2, asking for 2 gives 400 and asking for 0 gives 700.
  if (KnownDeveloped(e)) {
    const bool whole = c == e->topcomponent;
    if (whole && known.incrementColumn == increment) return c->incrementsize;
    RollUp(c, [increment](ComponentRecord* k) {
             return (increment == 0 || increment == k->increment) ? k->developedsize : 0.0;
           },
           [](ComponentRecord* k) -> double& { return k->incrementsize; });
    // A subtree's roll-up overwrites part of the incrementsize column, perhaps for another
    // increment, so the column no longer counts as known for the whole tree.
    known.incrementColumn = whole ? increment : -1;
    return c->incrementsize;
  }
  RollUp(c,
         [e, increment](ComponentRecord* k) {
           return (increment == 0 || increment == k->increment) ? LeafDevelopedSize(e, k) : 0.0;
         },
         [](ComponentRecord* k) -> double& { return k->incrementsize; });
  return c->incrementsize;
}

TreeSizesScope::TreeSizesScope(const EstimateRecord* estimate) : previous_(known) {
  // Keeps the enclosing scope's record aside and starts a fresh one for this estimate. Scopes may
  // nest, but must end in reverse order on the thread that opened them.
  known = {true, estimate, estimate != nullptr ? estimate->topcomponent : nullptr};
}

TreeSizesScope::~TreeSizesScope() { known = previous_; }

void RollUpTreeSizes(EstimateRecord* e, bool totals) {
  // Outside a matching scope nothing is rolled up, as there would be nowhere to note that the
  // results are known.
  if (!Within(e) || e->topcomponent == nullptr) return;
  const bool useamcf = e->useamcf != 0;
  ForEachPostOrder(e->topcomponent, [&](ComponentRecord* k, bool leaf, auto children) {
    if (leaf) {
      if (totals) {
        k->totalsize = LeafTotalSize(e, k);
        k->maintenancesize = LeafMaintenanceSize(e, k, k->totalsize, useamcf);
      }
      k->deliveredsize = LeafEquivalentSize(e, k);
      // Starts from the delivered size just stored, which saves working out the leaf's equivalent
      // size a second time.
      k->developedsize = DevelopedOf(e, k, k->deliveredsize);
      return;
    }
    if (totals) {
      k->totalsize = SumOver(children, [](ComponentRecord* x) { return x->totalsize; });
      k->maintenancesize = SumOver(children, [](ComponentRecord* x) { return x->maintenancesize; });
    }
    k->deliveredsize = SumOver(children, [](ComponentRecord* x) { return x->deliveredsize; });
    k->developedsize = SumOver(children, [](ComponentRecord* x) { return x->developedsize; });
  });
  // Set only once the walk is complete, so the flags never vouch for a tree that is half filled.
  known.delivered = true;
  known.developed = true;
  if (!totals) return;
  known.totals = true;
  known.useamcf = useamcf;
}

double SumSizeDriverCounts(ComponentRecord* c, int driver, int complexity, int reuse) {
  CheckCell(driver, complexity, reuse);
  if (c == nullptr) return 0;
  for (ComponentRecord* k : PostOrder(c)) {
    // Leaves keep their own counts; only parents are overwritten, with children finished first.
    if (IsLeaf(k)) continue;
    k->sizedrivercount[driver][complexity][reuse] = ChildrenSum(
        k, [&](const ComponentRecord* x) { return x->sizedrivercount[driver][complexity][reuse]; });
  }
  // Reading through const selects the record's read-only access, so that returning the count
  // doesn't count as a change.
  return std::as_const(*c).sizedrivercount[driver][complexity][reuse];
}

// Over the pass's laid-out tree, what its layout found; elsewhere, what the
// parents keep.
int FirstIncrementOf(ComponentRecord* c) {
  if (CalcTree.Covers(c)) return CalcTree.lowestIncrement;
  return LowestIncrementOf(c);
}
int LastIncrementOf(ComponentRecord* c) {
  if (CalcTree.Covers(c)) return CalcTree.highestIncrement;
  return HighestIncrementOf(c);
}

// ---- Increments and breakage ----

double EstIncrementTotalSize(EstimateRecord* e, int increment) {
  if (e == nullptr || e->topcomponent == nullptr) return 0;
  double sum = 0;
  for (ComponentRecord* k : PreOrder(e->topcomponent)) {
    // The match is exact, so increment 0 does not mean all increments here, unlike in
    // SumIncrementSizes.
    if (IsLeaf(k) && k->increment == increment) sum += ComponentTotalSize(e, k, e->useamcf != 0);
  }
  return sum;
}

namespace {
// Total sizes of the leaves of increments 1..last from one pre-order walk,
// each increment's summed in the order of its own walk. Sets the total and
// maintenance sizes of those leaves, as ComponentTotalSize does.
IncrementSizes LeafIncrementTotals(EstimateRecord* e, int last) {
  IncrementSizes sums{};
  // A last below 1 arises when the estimate has at most one increment, and the sums stay zero.
  if (e->topcomponent == nullptr || last < 1) return sums;
  for (ComponentRecord* k : PreOrder(e->topcomponent)) {
    if (IsLeaf(k) && k->increment >= 1 && k->increment <= last) {
      // The increment number is the index, so element 0 stays unused.
      sums[static_cast<size_t>(k->increment)] += ComponentTotalSize(e, k, e->useamcf != 0);
    }
  }
  return sums;
}

// A breakage of 10 percent for increment j over 5000 of earlier code gives 500.
double Breakage(const EstimateRecord* e, int j, double earlier) { return Round(e->breakage[j] / 100.0 * earlier); }
}  // namespace

double IncrementBreakageSize(EstimateRecord* e, int j) {
  // Increment 1 has no earlier code to break, so its breakage is 0, as it is for a number beyond
  // the estimate's increments.
  if (e == nullptr || j < 2 || j > e->increments || j > kIncrementMax) return 0;
  const IncrementSizes totals = LeafIncrementTotals(e, j - 1);
  double earlier = 0;
  for (int k = 1; k < j; ++k) earlier += totals[k];
  return Breakage(e, j, earlier);
}

IncrementSizes IncrementBreakageSizes(EstimateRecord* e) {
  IncrementSizes sizes{};
  if (e == nullptr) return sizes;
  const int last = std::min<int>(e->increments, kIncrementMax);
  const IncrementSizes totals = LeafIncrementTotals(e, last - 1);
  double earlier = 0;  // the running total of increments 1..j-1, added up in increment order
  for (int j = 2; j <= last; ++j) {
    // With totals of 1000 and 2000 and breakages of 10 and 20 percent for increments 2 and 3, the
    // results are 100 and 600, the latter from 3000. One tree walk serves all increments.
    earlier += totals[j - 1];
    sizes[j] = Breakage(e, j, earlier);
  }
  return sizes;
}

double TotalBreakageSize(EstimateRecord* e) {
  if (e == nullptr || e->topcomponent == nullptr) return 0;
  // Updates the estimate's increment count as a side effect. It must come before the next call,
  // which reads the count to decide how many increments to cover.
  e->increments = static_cast<uint8_t>(std::clamp(LastIncrementOf(e->topcomponent), 1, kIncrementMax));
  const IncrementSizes sizes = IncrementBreakageSizes(e);
  double sum = 0;
  for (int j = 2; j <= e->increments; ++j) sum += sizes[j];
  return sum;
}

double EstimateDevelopedSize(EstimateRecord* e) {
  if (e == nullptr || e->topcomponent == nullptr) return 0;
  // The top's developed size is read as stored, so a roll-up has to come first; the breakage is
  // worked out afresh.
  return e->topcomponent->developedsize + TotalBreakageSize(e);
}

double ComponentDevelopedSize(const ComponentRecord* c) { return c != nullptr ? c->developedsize : 0; }
double ComponentDeliveredSize(const ComponentRecord* c) { return c != nullptr ? c->deliveredsize : 0; }

double DevelopedSize(ComponentRecord* c) { return EstComponentDevelopedSize(curest, c); }

double EstComponentDevelopedSize(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  // Only the top component includes breakage, so its size can exceed the sum of its children's.
  if (e != nullptr && c == e->topcomponent) return EstimateDevelopedSize(e);
  return e != nullptr ? c->developedsize : 0;
}

double EstComponentDeliveredSize(EstimateRecord* e, ComponentRecord* c) {
  return (e != nullptr && c != nullptr) ? c->deliveredsize : 0;
}

bool AnyLeafWithoutSize() { return EstAnyLeafWithoutSize(curest); }

bool EstAnyLeafWithoutSize(const EstimateRecord* e) {
  if (e == nullptr) return false;
  for (ComponentRecord* k : PreOrder(e->topcomponent)) {
    // Looks at the stored sizes, so leaves not yet rolled up are judged by whatever value they
    // last held.
    if (IsLeaf(k) && k->developedsize == 0) return true;
  }
  return false;
}

// ---- The current estimate's forms ----

int32_t FunctionPointCount(ComponentRecord* c) { return FunctionPointCount(curest, c); }
double SizeDriverWeight(int driver, int complexity, int reuse) {
  return SizeDriverWeight(curest, driver, complexity, reuse);
}
double SizeDriverSize(ComponentRecord* c) { return SizeDriverSize(curest, c); }
double SizeDriverTotal(ComponentRecord* c, int driver) { return SizeDriverTotal(curest, c, driver); }
double AdaptationFactor(ComponentRecord* c) { return AdaptationFactor(curest, c); }
int16_t EffectiveSwUnderstanding(ComponentRecord* c) { return EffectiveSwUnderstanding(curest, c); }
double AdaptationAdjustment(ComponentRecord* c) { return AdaptationAdjustment(curest, c); }
double LeafEquivalentSize(ComponentRecord* c) { return LeafEquivalentSize(curest, c); }
double SumDeliveredSizes(ComponentRecord* c) { return SumDeliveredSizes(curest, c); }
double SumDevelopedSizes(ComponentRecord* c) { return SumDevelopedSizes(curest, c); }
double ComponentTotalSize(ComponentRecord* c, bool useamcf) { return ComponentTotalSize(curest, c, useamcf); }
// The flag is the caller's choice; the current estimate's own useamcf is not consulted.
double ComponentMaintenanceSize(ComponentRecord* c, bool useamcf) {
  return ComponentMaintenanceSize(curest, c, useamcf);
}
double SumIncrementSizes(ComponentRecord* c, int increment) { return SumIncrementSizes(curest, c, increment); }

}  // namespace core
