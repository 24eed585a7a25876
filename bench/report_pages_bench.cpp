// Speed of the page reports: one page of the Structure, Size Detail and
// Schedule reports of a 10,000-component estimate over 20 increments, drawn
// on a recording canvas. A report window redraws its page after every
// command, so a page must cost what its own rows cost plus one pre-order
// listing, never a walk of the tree per row.
#include <benchmark/benchmark.h>

#include "core/Calculate.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Sampling.h"
#include "core/UiState.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"
#include "platform/PageRecord.h"
#include "reports/ReportToCanvas.h"
#include "BenchTree.h"

namespace {

using core::ComponentRecord;

ComponentRecord* AddChild(ComponentRecord* parent, ComponentRecord*& last, int level) {
  return bench::AppendChild(parent, last, level == 2 ? "Subsystem" : "Unit", level);
}

// The top component, 99 subsystems and 100 units under each: 10,000
// components; unit i lies in increment 1 + i mod 20.
bool BuildEstimate() {
  static bool built = false;
  if (built) return true;
  bench::StartWithEstimate();
  ComponentRecord* lastParent = nullptr;
  int unit = 0;
  for (int p = 0; p < 99; ++p) {
    ComponentRecord* parent = AddChild(core::curest->topcomponent, lastParent, 2);
    ComponentRecord* lastUnit = nullptr;
    for (int u = 0; u < 100 && parent != nullptr; ++u, ++unit) {
      ComponentRecord* c = AddChild(parent, lastUnit, 3);
      if (c == nullptr) return false;
      core::SetIncrement(c, 1 + unit % 20);
      c->slocdist.pointValue = 500 + (unit * 7919) % 5000;
    }
  }
  for (int i = 2; i <= 20; ++i) core::curest->breakage[i] = 5;
  core::ComponentTreeChanged();
  bool failed = false;
  core::CalculateEstimate(failed);
  built = !failed;
  return built;
}

void DrawPage(benchmark::State& state, int code, int page) {
  if (!BuildEstimate()) {
    state.SkipWithError("the estimate could not be built");
    return;
  }
  platform::SyntheticMetrics metrics;
  reports::PageRequest request;
  request.page = static_cast<int16_t>(page);
  int16_t pages = 0;
  size_t items = 0;
  for (auto _ : state) {
    platform::RecordingCanvas canvas(metrics);
    reports::PageResult result = reports::ReportToCanvas(core::curest, code, canvas, request);
    pages = result.pageCount;
    items = canvas.Page().items.size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["pages"] = pages;
  state.counters["items"] = static_cast<double>(items);
  state.counters["components"] = core::CountEstimateComponents(core::curest);
}

void BM_StructureFirstPage(benchmark::State& state) { DrawPage(state, 155, 1); }
void BM_StructureLastPage(benchmark::State& state) { DrawPage(state, 155, 1000); }
void BM_SizeDetailTopComponent(benchmark::State& state) { DrawPage(state, 149, 1); }
void BM_SizeDetailLeaf(benchmark::State& state) { DrawPage(state, 149, 3); }
void BM_ScheduleFirstPage(benchmark::State& state) { DrawPage(state, 143, 1); }

BENCHMARK(BM_StructureFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructureLastPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SizeDetailTopComponent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SizeDetailLeaf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleFirstPage)->Unit(benchmark::kMillisecond);

}  // namespace
