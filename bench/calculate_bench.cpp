// Speed of the calculation: one CalculateEstimate of estimates with 1 to
// 10,000 components under COCOMO_II.2000_Waterfall, and Monte Carlo runs of
// 1,000 and 10,000 trials on 100 leaves, of 1,000 to 50,000 trials on 1,000
// leaves and of 1,000 trials on 10,000 components, with triangular sizes, on
// one thread and on every core. Cost must grow linearly with components and
// with trials; the counter "allocs" reports the heap allocations of one
// calculation without trials, which must be 0, "us_per_component" the time of
// one calculation per component, "passes_per_s" the component-passes a Monte
// Carlo run makes per second and "heap_MiB" the most heap a calculation held
// at once beyond what the estimate held before it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

#include "core/Calculate.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Sampling.h"
#include "core/Trials.h"
#include "core/UiState.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"
#include "BenchTree.h"

namespace {

std::atomic<long> allocations{0};
// Bytes held by operator new now, and the most held since the last reset.
std::atomic<long> heldBytes{0};
std::atomic<long> peakBytes{0};

void Hold(long bytes) {
  const long now = heldBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  long peak = peakBytes.load(std::memory_order_relaxed);
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void Release(void* p) {
  if (p != nullptr) heldBytes.fetch_sub(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

// Every allocation of the program is counted, with the bytes it holds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    Hold(static_cast<long>(malloc_usable_size(p)));
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
// Over-aligned types (the component records) come through these.
void* operator new(std::size_t size, std::align_val_t alignment) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t align = static_cast<std::size_t>(alignment);
  if (void* p = std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align)) {
    Hold(static_cast<long>(malloc_usable_size(p)));
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
#pragma GCC diagnostic pop

namespace {

using core::ComponentRecord;

ComponentRecord* AddLeaf(ComponentRecord* parent, ComponentRecord*& last) {
  ComponentRecord* c = bench::AppendChild(parent, last, "Leaf", 2);
  if (c != nullptr) core::SetIncrement(c, 1);
  return c;
}

// A fresh COCOMO_II.2000_Waterfall estimate whose top component has `leaves`
// leaves of 500..5,499 lines; with `uncertain` each size is a triangle around it.
// With no leaves the top component itself has the size.
void BuildEstimate(int leaves, bool uncertain) {
  core::ResetEstimateModule();
  core::ResetComponentModule();
  core::ResetUiState();
  core::ResetRandomGenerator();
  models::BuildBuiltInModels();
  models::ChooseStartupDefaults();
  core::EnsureEstimate();
  ComponentRecord* last = nullptr;
  if (leaves == 0) core::curest->topcomponent->slocdist.pointValue = 20000;
  for (int i = 0; i < leaves; ++i) {
    ComponentRecord* c = AddLeaf(core::curest->topcomponent, last);
    if (c == nullptr) break;
    const double size = 500 + (i * 7919) % 5000;
    c->slocdist.pointValue = size;
    if (uncertain) {
      c->slocdist.shape = core::kShapeTriangular;
      c->slocdist.triangularMin = size * 0.8;
      c->slocdist.triangularLikely = size;
      c->slocdist.triangularMax = size * 1.5;
    }
  }
}

void Calculate(benchmark::State& state) {
  bool failed = false;
  allocations = 0;
  const long before = heldBytes.load();
  peakBytes = before;
  core::CalculateEstimate(failed);
  state.counters["allocs"] = static_cast<double>(allocations.load());
  state.counters["heap_MiB"] = static_cast<double>(peakBytes.load() - before) / (1024.0 * 1024.0);
  if (failed) state.SkipWithError("the calculation failed");
}

void BM_CalculateEstimate(benchmark::State& state) {
  // The tree holds at most 10,000 components, the top one included.
  const int leaves = std::min<int>(static_cast<int>(state.range(0)), core::kMaxComponents - 1);
  BuildEstimate(leaves, false);
  const long setup = allocations.load();
  if (setup == 0) state.SkipWithError("allocations are not being counted");
  for (auto _ : state) Calculate(state);
  state.SetComplexityN(leaves);
  state.counters["leaves"] = leaves;
  state.counters["us_per_component"] = benchmark::Counter(
      (leaves + 1) / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CalculateEstimate)
    ->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A single-component COCOMO_II.2000_Waterfall estimate: one full pass.
void BM_SingleComponentEstimate(benchmark::State& state) {
  BuildEstimate(0, false);
  for (auto _ : state) Calculate(state);
}
BENCHMARK(BM_SingleComponentEstimate)->Unit(benchmark::kMicrosecond);

void BM_MonteCarlo(benchmark::State& state) {
  const int trials = static_cast<int>(state.range(0));
  BuildEstimate(100, true);
  core::MonteCarloTrials = trials == 1000 ? core::TrialChoice::Trials1000 : core::TrialChoice::Trials10000;
  for (auto _ : state) Calculate(state);
  state.SetComplexityN(trials);
  state.counters["trials"] = core::curest->trialcount;
}
BENCHMARK(BM_MonteCarlo)
    ->Arg(1000)->Arg(10000)
    ->UseRealTime()->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

core::TrialChoice ChoiceOf(int trials) {
  switch (trials) {
    case 500: return core::TrialChoice::Trials500;
    case 1000: return core::TrialChoice::Trials1000;
    case 5000: return core::TrialChoice::Trials5000;
    case 10000: return core::TrialChoice::Trials10000;
    default: return core::TrialChoice::Trials50000;
  }
}

// Monte Carlo on 1,000 leaves on one thread and on one thread per core (the
// second argument, 0); the 50,000-trial run is the largest a user can ask
// for. "passes_per_s" counts the component-passes of the whole run per
// second, "passes_per_core_s" the same per thread.
void MonteCarloRun(benchmark::State& state, int leaves) {
  const int trials = static_cast<int>(state.range(0));
  BuildEstimate(leaves, true);
  core::SetCalculationThreads(static_cast<int>(state.range(1)));
  const int threads = std::min(core::CalculationThreads(), trials);
  core::MonteCarloTrials = ChoiceOf(trials);
  for (auto _ : state) Calculate(state);
  core::SetCalculationThreads(0);
  state.SetComplexityN(trials);
  const double passes = (leaves + 1.0) * (trials + 1);
  state.counters["threads"] = threads;
  state.counters["passes_per_s"] = benchmark::Counter(passes, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["passes_per_core_s"] =
      benchmark::Counter(passes / threads, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MonteCarloLarge(benchmark::State& state) { MonteCarloRun(state, 1000); }
BENCHMARK(BM_MonteCarloLarge)
    ->ArgsProduct({{500, 1000, 5000}, {1}})
    ->UseRealTime()->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_MonteCarloLarge)
    ->ArgsProduct({{500, 1000, 5000}, {0}})
    ->UseRealTime()->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// How the run scales with the threads between one and one per core.
BENCHMARK(BM_MonteCarloLarge)->Args({5000, 2})->Args({5000, 4})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonteCarloLarge)
    ->Args({50000, 0})->Args({50000, 1})
    ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Monte Carlo on the largest tree a user can build: 1,000 trials on 9,999
// leaves, on every core and on one thread.
void BM_MonteCarloLargeTree(benchmark::State& state) {
  MonteCarloRun(state, core::kMaxComponents - 1);
}
BENCHMARK(BM_MonteCarloLargeTree)
    ->Args({1000, 0})->Args({1000, 1})
    ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
