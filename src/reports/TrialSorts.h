#pragma once
// The in-place sorts of the Monte Carlo trial arrays.
#include <span>

namespace core {
struct EstimateRecord;
}

namespace reports {

// Sort values[0 .. n-1] ascending in place by a Shell sort: the gap starts at
// (n - 1) div 2 (at least 1) and halves after each pass down to a pass with
// gap 1; within a pass an element moves back by the gap while it is smaller
// than the one before it, the last step back landing on position 0. Fewer
// than two elements are left alone. n beyond the values or beyond the 50,000
// trials raises RangeError.
void ShellSortSingles(std::span<float> values, int n);
void ShellSortDoubles(std::span<double> values, int n);

// Sorts the estimate's four trial arrays over entries 1..its trial count,
// each by itself (entry k of one array no longer belongs to the same trial as
// entry k of another), and answers the count, held to 0..the trial slots.
int SortTrials(core::EstimateRecord* estimate);
// The sorted position that percentile row k (1..20) of n trials reads:
// k x (n div 20), and for fewer than 20 trials the k twentieth of them
// rounded up, never position 0.
int RiskRowPosition(int k, int n);

}  // namespace reports
