// Speed of the calculation: one CalculateEstimate of estimates with 10 to
// 10,000 components under COCOMO_II.2000_Waterfall, and Monte Carlo runs of
// 1,000 and 10,000 trials on 100 leaves with triangular sizes. Cost must grow
// linearly with components and with trials; the counter "allocs" reports the
// heap allocations of one calculation, which must be 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/Calculate.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Sampling.h"
#include "core/UiState.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Every allocation of the program is counted.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using core::ComponentRecord;

ComponentRecord* AddLeaf(ComponentRecord* parent, ComponentRecord*& last) {
  ComponentRecord* c = core::NewComponent(core::curest);
  if (c == nullptr) return nullptr;
  c->name = "Leaf";
  c->parent = parent;
  c->level = 2;
  c->increment = 1;
  if (last == nullptr) {
    parent->firstchild = c;
  } else {
    last->nextsibling = c;
    c->prevsibling = last;
  }
  last = c;
  return c;
}

// A fresh COCOMO_II.2000_Waterfall estimate whose top component has `leaves`
// leaves of 500..5,499 lines; with `uncertain` each size is a triangle around it.
void BuildEstimate(int leaves, bool uncertain) {
  core::ResetEstimateModule();
  core::ResetComponentModule();
  core::ResetUiState();
  core::ResetRandomGenerator();
  models::BuildBuiltInModels();
  models::ChooseStartupDefaults();
  core::EnsureEstimate();
  ComponentRecord* last = nullptr;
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
  core::CalculateEstimate(failed);
  state.counters["allocs"] = static_cast<double>(allocations.load());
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
}
BENCHMARK(BM_CalculateEstimate)
    ->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_MonteCarlo(benchmark::State& state) {
  const int trials = static_cast<int>(state.range(0));
  BuildEstimate(100, true);
  core::MonteCarloTrials = trials == 1000 ? core::TrialChoice::Trials1000 : core::TrialChoice::Trials10000;
  for (auto _ : state) Calculate(state);
  state.SetComplexityN(trials);
  state.counters["trials"] = core::curest->trialcount;
}
BENCHMARK(BM_MonteCarlo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
