#pragma once
// The calculation driver: one calculation pass of the current estimate (a
// nominal sweep with every effort multiplier 1.0, where the program profile
// asks for it a sweep with SCED at its Nominal value that fills nosced, then
// the real sweep, the timeline, maintenance and costs), and the whole
// calculation with its Monte Carlo trials and the final pass at the means.
//
// A successful pass clears the estimate's needscalc and switches automatic
// estimation on; a failed one shows its numbered message (the profile's code
// of the state), keeps needscalc set and switches automatic estimation off.
// A program whose profile has no automatic estimation leaves the switch alone.
#include <cstdint>

namespace core {

// Calculates the current estimate completely, Monte Carlo included. failed is
// true after a failed calculation.
void CalculateEstimate(bool& failed);
// One pass; trial is true for a Monte Carlo trial pass.
void CalculationPass(bool trial, bool& failed);
// The computing of one pass alone, without the status line, the outcome or
// the message: the state it ended in (kCalcOk on success). It touches only
// the current estimate, its tree and this thread's calculation state.
uint8_t RunCalculationPass();
// The status line a pass shows while it runs.
void ShowCalculationStatus();
// Clears the estimate's and the components' results (not sizes, not eaf).
void ClearResults();
// Keeps every component's nominal efforts after the nominal sweep.
void StoreNominalEfforts();
// Applies the effort and schedule filters.
void ApplyFilters();
// Every parent's phase efforts 0..6 from its children.
void RollUpPhaseEffort();
// The break poll: a calculation is never interrupted.
bool BreakRequested();

// The numbered message the last pass handed to Error: 62 for the small-size
// warning, the error code of a failure, 0 when it reported nothing.
int LastCalculationMessage();

}  // namespace core
