#pragma once
// The total developed size of an estimate's tree, as the limit tests of the
// size and parameter commands need it, kept between commands so that a change
// confined to one subtree costs what that subtree costs instead of a roll-up of
// the whole tree.
//
// The kept total belongs to one estimate and is trusted only while nothing
// else changed what the sizes are computed from: the estimate's top component
// and model (with the model's sizing values), the component tree's revision,
// and a counter that every other writer of a size input moves on through
// SizeInputsChanged. A change measured through SizeTotalChange carries the
// kept total over as: kept - the subtree's sum before + its sum after.
//
// The decisions are those of a roll-up of the whole tree. Sums of whole
// sizes (every COCOMO source-line size) are exact, so the carried total is the
// rolled-up one to the unit. Sums with fractions (sizes from size drivers)
// round: the carried total keeps a bound of its error, and a limit test whose
// answer lies within that bound rolls the whole tree up instead.
#include <cstdint>
#include <optional>

#include "core/Component.h"
#include "core/Estimate.h"

namespace core {

// Something changed a size input outside a measured change (a command that
// does not measure its change, a calculation setting sizes from their
// distributions, a model conversion): the kept total is dropped.
void SizeInputsChanged();

// The kept total of the estimate while it is valid, without rolling anything
// up; none otherwise.
std::optional<double> KeptDevelopedSizeTotal(const EstimateRecord* estimate);

// Tests: with keeping off every limit test rolls the whole tree up, as the
// reference the kept totals are compared with. On by default and after a reset.
void SetSizeTotalKeeping(bool on);
// Tests: the kept total dropped and keeping on.
void ResetSizeTotalModule();

// What is known of the developed sizes summed over some leaves.
struct SizeTally {
  double sum = 0;        // as the roll-up adds them
  double magnitude = 0;  // at least the sum of their absolute values
  double error = 0;      // at least |sum - the exact sum|; 0 when exact
  int count = 0;         // components walked
  bool exact = true;     // whole sizes whose magnitude keeps every sum exact
};

// One change of one estimate, confined to a subtree. Measure the subtree that
// the change replaces (Before), change the tree, measure the subtree that now
// holds everything the change touched (After), then Keep the change or, after
// undoing it, PutBack. A change neither kept nor put back drops the kept total,
// and so does one during which the kept total was set or dropped elsewhere or
// SizeInputsChanged was called.
class SizeTotalChange {
 public:
  explicit SizeTotalChange(EstimateRecord* estimate);
  ~SizeTotalChange();
  SizeTotalChange(const SizeTotalChange&) = delete;
  SizeTotalChange& operator=(const SizeTotalChange&) = delete;

  // The subtree (none: nothing) that the change is about to replace.
  void Before(ComponentRecord* root);
  // Before anything changed: true when the estimate's total would exceed the
  // limit with the Before subtree replaced by a leaf of this developed size.
  bool WouldExceed(double leafSize, double limit);
  // The subtree (none: nothing) that holds the changed part now.
  void After(ComponentRecord* root);
  // After the change: true when the estimate's total now exceeds the limit.
  bool Exceeds(double limit);
  // The change stays: the kept total follows it.
  void Keep();
  // The change was undone (or never made): the kept total is what it was.
  void PutBack();

 private:
  bool Undisturbed() const;

  EstimateRecord* estimate_;
  uint64_t serial_;
  ComponentRecord* beforeRoot_ = nullptr;
  std::optional<SizeTally> base_;       // the whole tree before the change
  std::optional<SizeTally> before_;
  std::optional<SizeTally> after_;
  std::optional<SizeTally> fullAfter_;  // the whole tree after, when rolled up
  bool settled_ = false;
};

// The tally of a subtree, rolling its developed sizes up (none: an empty
// tally).
SizeTally MeasureDevelopedSizes(EstimateRecord* estimate, ComponentRecord* root);

}  // namespace core
