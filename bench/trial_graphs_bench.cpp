// Speed of the Monte Carlo graphs: a report window redraws them after every
// change, so loading, binning and drawing 50,000 trials must stay cheap. The
// trial table and the bins are fixed arrays; the binning rows allocate
// nothing, the page rows add only what the recording canvas keeps.
#include <benchmark/benchmark.h>

#include "core/Estimate.h"
#include "platform/PageRecord.h"
#include "reports/Graphs.h"
#include "reports/ReportToCanvas.h"
#include "BenchTree.h"

namespace {

// The start-up estimate with 50,000 spread trial results.
bool BuildEstimate() {
  static bool built = false;
  if (built) return true;
  bench::StartWithEstimate();
  core::EstimateRecord* e = core::curest;
  e->trialcount = core::NUMTRIALS;
  uint32_t seed = 12345;
  for (int i = 1; i <= core::NUMTRIALS; ++i) {
    seed = seed * 1664525u + 1013904223u;
    float spread = 50.0f + static_cast<float>(seed >> 16) / 655.36f;
    e->mc_trials_effort[i] = spread;
    e->mc_trials_cost[i] = spread * 9000.0f;
    e->mc_trials_completion[i] = spread / 5.0f;
    e->mc_trials_size[i] = spread * 200.0;
  }
  built = true;
  return built;
}

void BM_LoadAndBin50000Trials(benchmark::State& state) {
  if (!BuildEstimate()) {
    state.SkipWithError("the estimate could not be built");
    return;
  }
  std::array<float, reports::kProbabilityBins + 1> bars;
  std::array<float, reports::kCurveBins + 1> curve;
  for (auto _ : state) {
    reports::LoadTrialValues(static_cast<int>(state.range(0)));
    reports::BinProbabilities(bars);
    reports::BinCumulative(curve, 527);
    benchmark::DoNotOptimize(bars.data());
    benchmark::DoNotOptimize(curve.data());
  }
  state.counters["trials"] = reports::TrialValues.count;
}

void DrawGraph(benchmark::State& state, int code) {
  if (!BuildEstimate()) {
    state.SkipWithError("the estimate could not be built");
    return;
  }
  platform::SyntheticMetrics metrics;
  reports::PageRequest request;
  size_t items = 0;
  for (auto _ : state) {
    platform::RecordingCanvas canvas(metrics);
    reports::ReportToCanvas(core::curest, code, canvas, request);
    items = canvas.Page().items.size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
  state.counters["trials"] = core::curest->trialcount;
}

void BM_ProbabilityGraph50000Trials(benchmark::State& state) { DrawGraph(state, 85); }
void BM_CumulativeGraph50000Trials(benchmark::State& state) { DrawGraph(state, 82); }

BENCHMARK(BM_LoadAndBin50000Trials)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProbabilityGraph50000Trials)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CumulativeGraph50000Trials)->Unit(benchmark::kMicrosecond);

}  // namespace
