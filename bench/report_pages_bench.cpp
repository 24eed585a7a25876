// Speed of the page reports: one page of the Structure, Size Detail and
// Schedule reports of a 10,000-component estimate over 20 increments, and the
// first page of the Size report at 1,000 and at 10,000 components, drawn on a
// recording canvas. A report window redraws its page after every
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

// The top component, total / 100 - 1 subsystems and the rest of the total
// as units spread evenly under them: 99 subsystems of 100 units for 10,000
// components, 9 of 110 for 1,000. Unit i lies in increment 1 + i mod 20.
// Built again only when another total is asked for.
bool BuildEstimate(int total = 10000) {
  static int built = 0;
  if (built == total) return true;
  built = 0;
  core::ResetEstimateModule();
  core::ResetComponentModule();
  bench::StartWithEstimate();
  const int subsystems = total / 100 - 1;
  const int units = (total - 1 - subsystems) / subsystems;
  ComponentRecord* lastParent = nullptr;
  int unit = 0;
  for (int p = 0; p < subsystems; ++p) {
    ComponentRecord* parent = AddChild(core::curest->topcomponent, lastParent, 2);
    ComponentRecord* lastUnit = nullptr;
    for (int u = 0; u < units && parent != nullptr; ++u, ++unit) {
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
  if (!failed) built = total;
  return !failed;
}

void DrawPage(benchmark::State& state, int code, int page, int total = 10000) {
  if (!BuildEstimate(total)) {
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
// No component is adapted and none has a SLOC distribution: the page looks
// at every component to choose its titles.
void BM_SizeFirstPage(benchmark::State& state) { DrawPage(state, 151, 1, static_cast<int>(state.range(0))); }

BENCHMARK(BM_StructureFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructureLastPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SizeDetailTopComponent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SizeDetailLeaf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SizeFirstPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
