// Replaying a command file that builds an estimate of many components, as
// the estimate-file reader replays a saved estimate: for every component a
// "goto" to its parent, a "subcomp" line and lines of its own. The time per
// component must stay flat as the tree grows to the limit of 10,000, also
// when every component has a size and a breakage line (each of them tests
// the estimate's total size against its limit).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "commands/CommandQueue.h"
#include "commands/FileState.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UiState.h"

namespace {

enum class Sizing { FunctionPoints, SizeAndBreakage };

// A component's own size lines; `k` varies the values.
void AppendSizeLines(std::vector<std::string>& lines, Sizing sizing, int k) {
  if (sizing == Sizing::FunctionPoints) {
    lines.push_back("wsfp 0 0 3");
    return;
  }
  lines.push_back("dsi " + std::to_string(1000 + k % 4000));
  lines.push_back("brak " + std::to_string(k % 20));
}

// The lines of an estimate of `total` components: the top component, groups
// of 100 under it, and their leaves, written in pre-order. With sizes and
// breakage every component has its own (a group's size goes when its first
// leaf comes); with function points only the leaves have counts.
std::vector<std::string> ComponentFile(int total, Sizing sizing = Sizing::FunctionPoints) {
  std::vector<std::string> lines = {"set auto off", "estcreate Bench", "rename Top", "id TOP"};
  if (sizing == Sizing::SizeAndBreakage) AppendSizeLines(lines, sizing, 0);
  int made = 1;
  for (int g = 1; made < total; ++g) {
    std::string group = "G";
    group += std::to_string(g);
    lines.insert(lines.end(), {"goto Top", "subcomp " + group, "id G", "comment \"a group\""});
    if (sizing == Sizing::SizeAndBreakage) AppendSizeLines(lines, sizing, made);
    ++made;
    for (int k = 1; k <= 100 && made < total; ++k, ++made) {
      std::string leaf = group;
      leaf += "L";
      leaf += std::to_string(k);
      lines.insert(lines.end(), {"goto " + group, "subcomp " + leaf, "id L", "comment \"a leaf\""});
      AppendSizeLines(lines, sizing, made);
    }
  }
  lines.push_back("set auto on");
  return lines;
}

void StartProgram() {
  static bool started = false;
  if (started) return;
  core::InitializeProgram();
  started = true;
}

void ReplayComponentFile(benchmark::State& state, Sizing sizing) {
  StartProgram();
  const int total = static_cast<int>(state.range(0));
  const std::vector<std::string> lines = ComponentFile(total, sizing);
  for (auto _ : state) {
    state.PauseTiming();
    core::ResetEstimateModule();
    core::EnsureEstimate();
    commands::ReadingEstimateFile = true;
    state.ResumeTiming();
    for (const std::string& line : lines) {
      commands::RealDoCommand(line);
      if (core::LastError != -1) {
        state.SkipWithError(("failed: " + line).c_str());
        break;
      }
    }
    state.PauseTiming();
    commands::ReadingEstimateFile = false;
    if (core::CountComponents() != total) state.SkipWithError("wrong number of components");
    core::ResetEstimateModule();
    state.ResumeTiming();
  }
  state.SetComplexityN(total);
  state.counters["components"] = total;
  state.counters["per_component"] =
      benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_ReplayComponentFile(benchmark::State& state) { ReplayComponentFile(state, Sizing::FunctionPoints); }
void BM_ReplaySizedComponentFile(benchmark::State& state) { ReplayComponentFile(state, Sizing::SizeAndBreakage); }

BENCHMARK(BM_ReplayComponentFile)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_ReplaySizedComponentFile)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One command that leaves the tree alone, on an estimate of 10,000
// components: it must not walk the tree.
void BM_CommandOnFullEstimate(benchmark::State& state) {
  StartProgram();
  core::ResetEstimateModule();
  core::EnsureEstimate();
  commands::ReadingEstimateFile = true;
  for (const std::string& line : ComponentFile(core::kMaxComponents)) commands::RealDoCommand(line);
  const std::string lines[] = {"goto G50L50", "id X", "goto G99L1", "comment \"changed\""};
  size_t i = 0;
  for (auto _ : state) {
    commands::RealDoCommand(lines[i++ % 4]);
    if (core::LastError != -1) state.SkipWithError("command failed");
  }
  commands::ReadingEstimateFile = false;
  core::ResetEstimateModule();
}

BENCHMARK(BM_CommandOnFullEstimate)->Unit(benchmark::kMicrosecond);

}  // namespace
