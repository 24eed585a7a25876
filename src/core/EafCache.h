#pragma once
// The effort adjustment factors of a whole calculation, worked out once.
//
// A leaf's eaf is the product of its driver multipliers, each resolved through
// the component's inherited settings. Nothing of that changes between the
// passes of one calculation (the Monte Carlo trials and the final pass) except
// the size-interpolated MODP maintenance multiplier, so while a scope lives
// one pre-order walk, at the first check of the driver values, reads each
// component's settings once: it checks them, resolves them top-down into
// compact rows (a component that inherits every setting shares its parent's
// row) and notes which leaves' own fields still differ from the resolved
// settings. The first real sweep builds each row's per-phase eaf from the rows
// alone and writes the settings of those leaves; later real sweeps copy the
// eaf and only redo the maintenance eaf of the rows whose MODP follows the
// size.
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

// Sets the eaf of every leaf of the current estimate from the cache, building
// it first when needed: the real factors, or with `nominal` every factor 1.
// False when no scope is active or the cache cannot serve this pass (the
// caller then computes them step by step).
bool LeafEafFromCache(bool nominal);

// Whether every own driver setting has a defined multiplier in this pass:
// the walk that builds the cache reads every component's settings once and
// keeps the answer, re-checking per pass only the MODP maintenance ratings,
// whose multipliers follow the size. None when no scope is active.
std::optional<bool> DriverValidityFromCache();

// Nor does any leaf's cost per person-month: once a costing of the whole tree
// has resolved them into the leaves' own fields (for every phase taking part),
// later passes of the calculation read them there. The fields also hold them
// from the start when the walk found each leaf's equal to what resolving
// would give. False when no scope is active.
bool LeafCostsKnown();
void KeepLeafCosts();

}  // namespace core
