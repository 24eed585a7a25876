#pragma once
// The in-place sorts of the Monte Carlo trial arrays.
#include <span>

namespace reports {

// Sort values[0 .. n-1] ascending in place by a Shell sort: the gap starts at
// (n - 1) div 2 (at least 1) and halves after each pass down to a pass with
// gap 1; within a pass an element moves back by the gap while it is smaller
// than the one before it, the last step back landing on position 0. Fewer
// than two elements are left alone. n beyond the values or beyond the 50,000
// trials raises RangeError.
void ShellSortSingles(std::span<float> values, int n);
void ShellSortDoubles(std::span<double> values, int n);

}  // namespace reports
