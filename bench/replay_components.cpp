// Replaying a command file that builds an estimate of many components, as
// the estimate-file reader replays a saved estimate: for every component a
// "goto" to its parent, a "subcomp" line and lines of its own. The time per
// component must stay flat as the tree grows to the limit of 10,000.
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

// The lines of an estimate of `total` components: the top component, groups
// of 100 under it, and their leaves, written in pre-order.
std::vector<std::string> ComponentFile(int total) {
  std::vector<std::string> lines = {"set auto off", "estcreate Bench", "rename Top", "id TOP"};
  int made = 1;
  for (int g = 1; made < total; ++g) {
    std::string group = "G";
    group += std::to_string(g);
    lines.insert(lines.end(), {"goto Top", "subcomp " + group, "id G", "comment \"a group\""});
    ++made;
    for (int k = 1; k <= 100 && made < total; ++k, ++made) {
      std::string leaf = group;
      leaf += "L";
      leaf += std::to_string(k);
      lines.insert(lines.end(), {"goto " + group, "subcomp " + leaf, "id L", "comment \"a leaf\"", "wsfp 0 0 3"});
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

void BM_ReplayComponentFile(benchmark::State& state) {
  StartProgram();
  const int total = static_cast<int>(state.range(0));
  const std::vector<std::string> lines = ComponentFile(total);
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
}

BENCHMARK(BM_ReplayComponentFile)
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
