#pragma once
// Increments: the effort step of a calculation pass (the whole project and
// each increment, the integration penalty and the breakage of later
// increments), the increment start point, the transition phase of the shared
// column and the timeline of phase start months and completion.
//
// The walks run inside a calculation pass, over its laid-out tree (CalcTree).
//
// Column 0 of the result tables is the whole project; at the end of a pass it
// holds only the parts of phases 0, 1 and 6 that all increments share.
#include <cstdint>

namespace core {

void ComputeEfforts(uint8_t& state);
// The estimate's increment count from the highest increment of any leaf.
void SetIncrementCount();
// Sum of the total sizes of the current estimate's leaves of increment j.
double IncrementTotalSize(int increment);
// Scales phases 1..6 of every leaf of increment j by (effort + share) / effort
// (by 0 when effort is 0), and sums the increment's effort column again in
// the same walk.
void ScaleIncrementEffort(int increment, float effort, float share);
void ApplyStartPoint();
void ComputeTransition();
void ComputeTimeline(uint8_t& state);

}  // namespace core
