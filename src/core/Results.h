#pragma once
// Reading the results of a calculation. The reports, the totals, the exports,
// the estimate-file writer and the calculation itself read the result tables
// only through these accessors: they fold the shared column 0 into increment
// 1, add the breakage of increments 2..n, skip the phases that do not take
// part and give the annual maintenance of phase 7.
//
// Accessors without an estimate argument read the current estimate; the Est
// forms take the estimate and judge phase participation by its model.
// Efforts in person-months, costs in the model's currency, months in months.
#include "core/Power.h"

namespace core {

struct ComponentRecord;
struct EstimateRecord;

// ---- Effort and cost --------------------------------------------------------

float ComponentPhaseEffortSum(const ComponentRecord* c, int first, int last);
float ComponentPhaseCostSum(const ComponentRecord* c, int first, int last);

float EstIncrementPhaseBaseEffort(const EstimateRecord* e, int increment, int phase);
float EstIncrementPhaseBaseCost(const EstimateRecord* e, int increment, int phase);
float EstIncrementBreakageEffort(const EstimateRecord* e, int increment, int phase);
float EstIncrementBreakageCost(const EstimateRecord* e, int increment, int phase);
float EstIncrementPhaseEffort(const EstimateRecord* e, int increment, int phase);
float EstIncrementPhaseCost(const EstimateRecord* e, int increment, int phase);
float EstIncrementEffort(const EstimateRecord* e, int increment);
float EstIncrementCost(const EstimateRecord* e, int increment);
float EstPhaseEffort(const EstimateRecord* e, int phase);
float EstPhaseCost(const EstimateRecord* e, int phase);
float EstPhaseRangeEffort(const EstimateRecord* e, int first, int last);
float EstPhaseRangeCost(const EstimateRecord* e, int first, int last);

float IncrementPhaseBaseEffort(int increment, int phase);
float IncrementPhaseBaseCost(int increment, int phase);
float IncrementBreakageEffort(int increment, int phase);
float IncrementBreakageCost(int increment, int phase);
float IncrementPhaseEffort(int increment, int phase);
float IncrementPhaseCost(int increment, int phase);
float IncrementEffort(int increment);
float IncrementCost(int increment);
// Phase 7 is the top component's annual maintenance.
float PhaseEffort(int phase);
float PhaseCost(int phase);
float PhaseRangeEffort(int first, int last);
float PhaseRangeCost(int first, int last);

// ---- Other results ----------------------------------------------------------

float ComponentNominalPdToP5(const ComponentRecord* c);
float ComponentNominalMn(const ComponentRecord* c);
float EstimateNominalPdToP5();

// Phase 0..6 summed over increments 1..n (column 0 not included).
float PhaseDuration(int phase);
float EstPhaseDuration(const EstimateRecord* e, int phase);

// Effort (cost) of phase 0..6 falling between the months from and to, the
// phase's effort spread evenly over its duration.
float PhaseEffortInWindow(int phase, float from, float to);
float PhaseCostInWindow(int phase, float from, float to);

// Start month of increment j.
float IncrementStartTime(int increment);

// Size per effort over phases first..last, by the display settings.
float EstProductivity(EstimateRecord* e, int first, int last);
float ComponentProductivity(const ComponentRecord* c);

}  // namespace core
