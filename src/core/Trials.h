#pragma once
// The Monte Carlo trials of a calculation, on every core.
//
// The one random generator stays sequential: the main thread draws every
// trial's inputs in their order, exactly as one trial after the other would,
// and hands them to worker threads that run the passes on working copies of
// the estimate and its tree (each thread with its own current estimate, walk
// lists and calculation state). Each trial's results go into its own slot of
// the trial arrays, so the arrays are those of the sequential run to the bit.
//
// When a trial fails, the calculation ends as the sequential run ends: the
// generator is put back to where the failed trial's draws ended, and that
// trial runs again on the estimate itself, with its message and outcome.
// After the last trial the same is done for it, so the estimate and its tree
// are left as the sequential run leaves them.
namespace core {

// Threads that run the trials: 0 (the default) for one per core, 1 for the
// sequential run on the calling thread.
void SetCalculationThreads(int count);
// The number of threads the next calculation uses (at least 1).
int CalculationThreads();

// Runs trials 1..n of the current estimate (n > 1) and records each; failed
// after a failed trial, the later trials not run.
void RunTrials(int n, bool& failed);

}  // namespace core
