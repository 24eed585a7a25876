#pragma once
// Component sizes: a leaf's size from size drivers, function points, adapted
// and new code or plain source lines, and the roll-ups of delivered,
// developed, total, maintenance and increment sizes up the tree, with the
// breakage of later increments.
//
// Sizes are doubles. For the COCOMO-family models they are whole source lines
// (rounded to the nearest, halves to even, where stated); COSYSMO sizes from
// size drivers are not rounded. The roll-ups walk the subtree in post-order
// with a local walk; the shared walk lists are left alone.
//
// Routines without an estimate argument use curest's model; the overloads
// that take an estimate first use that estimate's model.
#include <array>
#include <cstdint>

#include "core/Component.h"
#include "core/Estimate.h"

namespace core {

int32_t FunctionPointCount(ComponentRecord* c);
double SizeDriverWeight(int driver, int complexity, int reuse);
double SizeDriverSize(ComponentRecord* c);
double SizeDriverTotal(ComponentRecord* c, int driver);
// AAF = 0.4 DM + 0.3 CM + 0.3 IM + CPI.
double AdaptationFactor(ComponentRecord* c);
// SU when DM or CM is non-zero, else 0.
int16_t EffectiveSwUnderstanding(ComponentRecord* c);
// AAM, the adaptation adjustment multiplier.
double AdaptationAdjustment(ComponentRecord* c);
// A leaf's delivered (equivalent) size.
double LeafEquivalentSize(ComponentRecord* c);

// Roll-ups over c's subtree; each returns c's own result.
double SumDeliveredSizes(ComponentRecord* c);
double SumDevelopedSizes(ComponentRecord* c);
double ComponentTotalSize(ComponentRecord* c, bool useamcf);
double ComponentMaintenanceSize(ComponentRecord* c, bool useamcf);
double SumIncrementSizes(ComponentRecord* c, int increment);  // 0 = every increment

// While one lives (a calculation pass holds one: no size input changes during
// it), the whole tree of the estimate is rolled up once for its sizes (see
// RollUpTreeSizes); later asks read what that roll-up left in the components,
// which is what a new roll-up would give.
struct KnownTreeSizes {
  bool active = false;
  const EstimateRecord* estimate = nullptr;
  const ComponentRecord* top = nullptr;
  bool developed = false;  // developed sizes rolled up
  bool delivered = false;  // delivered sizes rolled up
  bool totals = false;     // total and maintenance sizes rolled up
  bool useamcf = false;    // ... with or without AMCF
  int incrementColumn = -1;  // the increment (0 all) whose sizes incrementsize holds; -1 none
};
class TreeSizesScope {
 public:
  explicit TreeSizesScope(const EstimateRecord* estimate);
  ~TreeSizesScope();
  TreeSizesScope(const TreeSizesScope&) = delete;
  TreeSizesScope& operator=(const TreeSizesScope&) = delete;

 private:
  KnownTreeSizes previous_;
};

// Inside a TreeSizesScope of the estimate: rolls up the delivered and
// developed sizes of the whole tree, with `totals` the total and maintenance
// sizes too (with AMCF as the estimate uses it), in one walk, as the separate
// roll-ups would, and keeps them known.
void RollUpTreeSizes(EstimateRecord* estimate, bool totals);

// Makes every parent's count of one size-driver cell the sum of its children's.
double SumSizeDriverCounts(ComponentRecord* c, int driver, int complexity, int reuse);

// Lowest / highest increment among the leaves of c's subtree; 0 for none.
int FirstIncrementOf(ComponentRecord* c);
int LastIncrementOf(ComponentRecord* c);

// Breakage size of increment j: breakage[j] / 100 x the total size of the
// increments before it, rounded; 0 for j < 2 or beyond the estimate's
// increments. One walk of the tree.
double IncrementBreakageSize(EstimateRecord* estimate, int increment);
// Breakage sizes of increments 1..20 by increment (0 where
// IncrementBreakageSize gives 0), all from one walk of the tree.
using IncrementSizes = std::array<double, kIncrementMax + 1>;
IncrementSizes IncrementBreakageSizes(EstimateRecord* estimate);
// Sets the estimate's increment count from its leaves and sums the breakage
// sizes of increments 2..n.
double TotalBreakageSize(EstimateRecord* estimate);
double EstIncrementTotalSize(EstimateRecord* estimate, int increment);
// The top component's developed size plus the breakage size.
double EstimateDevelopedSize(EstimateRecord* estimate);

double ComponentDevelopedSize(const ComponentRecord* c);
double ComponentDeliveredSize(const ComponentRecord* c);
// With breakage for curest's top component, without for any other.
double DevelopedSize(ComponentRecord* c);
double EstComponentDevelopedSize(EstimateRecord* estimate, ComponentRecord* c);
double EstComponentDeliveredSize(EstimateRecord* estimate, ComponentRecord* c);
// True when some leaf has a developed size of exactly 0.
bool AnyLeafWithoutSize();
bool EstAnyLeafWithoutSize(const EstimateRecord* estimate);

// The same routines for a given estimate's model.
int32_t FunctionPointCount(const EstimateRecord* estimate, const ComponentRecord* c);
double SizeDriverWeight(const EstimateRecord* estimate, int driver, int complexity, int reuse);
double SizeDriverSize(const EstimateRecord* estimate, const ComponentRecord* c);
double SizeDriverTotal(const EstimateRecord* estimate, const ComponentRecord* c, int driver);
double AdaptationFactor(EstimateRecord* estimate, ComponentRecord* c);
int16_t EffectiveSwUnderstanding(EstimateRecord* estimate, ComponentRecord* c);
double AdaptationAdjustment(EstimateRecord* estimate, ComponentRecord* c);
double LeafEquivalentSize(EstimateRecord* estimate, ComponentRecord* c);
double SumDeliveredSizes(EstimateRecord* estimate, ComponentRecord* c);
double SumDevelopedSizes(EstimateRecord* estimate, ComponentRecord* c);
double ComponentTotalSize(EstimateRecord* estimate, ComponentRecord* c, bool useamcf);
double ComponentMaintenanceSize(EstimateRecord* estimate, ComponentRecord* c, bool useamcf);
double SumIncrementSizes(EstimateRecord* estimate, ComponentRecord* c, int increment);

}  // namespace core
