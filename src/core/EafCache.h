#pragma once
// The effort adjustment factors of a whole calculation, worked out once.
//
// A leaf's eaf is the product of its driver multipliers, each resolved through
// the component's inherited settings. Nothing of that changes between the
// passes of one calculation (the Monte Carlo trials and the final pass) except
// the size-interpolated MODP maintenance multiplier, so while a scope lives
// the first real sweep resolves every component's settings once, top-down,
// and builds each leaf's per-phase eaf; later real sweeps copy them and only
// redo the maintenance eaf of the leaves whose MODP follows the size.
//
// The results are those of the step-by-step path to the bit: the factors are
// multiplied in the same order and a leaf's own fields receive the same
// resolved settings. When any product would fail (a value beyond the single
// range, or below the smallest eaf), the pass takes the step-by-step path,
// which reports the failure as it always has.
#include <cstdint>
#include <optional>

namespace core {

class EafCacheScope {
 public:
  EafCacheScope();
  ~EafCacheScope();
  EafCacheScope(const EafCacheScope&) = delete;
  EafCacheScope& operator=(const EafCacheScope&) = delete;
};

// Sets the real-sweep eaf of every leaf of the current estimate from the
// cache, building it first when needed; false when no scope is active or the
// cache cannot serve this pass (the caller then computes them step by step).
bool LeafEafFromCache();

// Whether every own driver setting has a defined multiplier does not change
// within a calculation unless a MODP maintenance rating, which follows the
// size, took part: the answer kept for the calculation, none when not known.
std::optional<bool> KnownDriverValidity();
void KeepDriverValidity(bool valid);

// Nor does any leaf's cost per person-month: once a costing of the whole tree
// has resolved them into the leaves' own fields (for every phase taking part),
// later passes of the calculation read them there. False when no scope is
// active.
bool LeafCostsKnown();
void KeepLeafCosts();

}  // namespace core
