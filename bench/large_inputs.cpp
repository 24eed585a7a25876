// Large inputs read from outside, each of which must take time in proportion
// to its size (Google Benchmark's complexity fit, O(N)):
//  - a file of history lines (as tormet_calibrate and a model file read
//    them): N new histories of a few lines each, up to 30,000;
//  - an estimate file of N components all under the top component;
//  - an estimate file of a chain N components deep (each the only child of
//    the one before), and PRINT STRUCTURE of that chain;
//  - a command file that builds such a chain, each component sized by a
//    `dsi` line, read as a file and typed line by line.
// The estimate files are written once per size by the program's own writer;
// only the reading (or the report) is timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/History.h"
#include "calibration/HistoryFile.h"
#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "commands/EstimateFileWriter.h"
#include "commands/FileState.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Startup.h"
#include "models/Catalogue.h"
#include "modelfiles/CommandContext.h"
#include "modelfiles/EditorServices.h"

namespace {

namespace fs = std::filesystem;

std::string HistoryLines(int histories) {
  std::ostringstream lines;
  for (int k = 1; k <= histories; ++k) {
    lines << "1033 Project" << k << "\r\n"
          << "1006 " << 10 + k % 500 << "\r\n"
          << "1009 " << 8 + k % 30 << "\r\n"
          << "1011 " << 10000 + k % 90000 << "\r\n";
  }
  return lines.str();
}

void BM_ReadHistoryLines(benchmark::State& state) {
  const int histories = static_cast<int>(state.range(0));
  core::InitializeProgram();
  models::ModelRecord* model = models::FindModelByName("COCOMO_II.2000_Waterfall");
  if (model == nullptr) {
    state.SkipWithError("no standard model");
    return;
  }
  modelfiles::SetCurrentModel(model);
  const std::string text = HistoryLines(histories);
  for (auto _ : state) {
    state.PauseTiming();
    calibration::ResetHistories();
    calibration::EnsureHistoryList(model->ModelKind);
    std::istringstream in(text);
    state.ResumeTiming();
    calibration::ReadHistoryLines(in, [&](const std::string&) { state.SkipWithError("a line was refused"); });
  }
  if (calibration::Histories().size() != static_cast<size_t>(histories)) state.SkipWithError("histories missing");
  state.SetComplexityN(histories);
}
BENCHMARK(BM_ReadHistoryLines)
    ->Arg(3750)->Arg(7500)->Arg(10000)->Arg(15000)->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

enum class Shape { Flat, Chain };

// The lines that build an estimate of `total` components: every one under
// the top component, or each under the one before.
std::vector<std::string> ShapeLines(Shape shape, int total) {
  std::vector<std::string> lines = {"set auto off", "estcreate Bench", "rename C1", "dsi 1000"};
  for (int k = 2; k <= total; ++k) {
    if (shape == Shape::Flat) lines.push_back("goto C1");
    lines.push_back("subcomp C" + std::to_string(k));
    lines.push_back("dsi " + std::to_string(1000 + k % 4000));
  }
  return lines;
}

void ClearEstimates() {
  core::ResetEstimateModule();
  core::ResetComponentModule();
}

// A fresh program state with one empty estimate.
void StartFresh() {
  core::InitializeProgram();
  ClearEstimates();
  core::EnsureEstimate();
}

// Runs the lines as an estimate file's lines are run.
void RunLines(const std::vector<std::string>& lines) {
  commands::ReadingEstimateFile = true;
  for (const std::string& line : lines) commands::RealDoCommand(line);
  commands::ReadingEstimateFile = false;
}

// Writes the estimate file; its path, or empty when it could not be written.
std::string WriteShape(Shape shape, int total) {
  const std::string path =
      (fs::temp_directory_path() / ("pelmar_bench_shape_" + std::to_string(static_cast<int>(shape)) + "_" +
                                    std::to_string(total) + ".est"))
          .string();
  fs::remove(path);
  StartFresh();
  RunLines(ShapeLines(shape, total));
  modelfiles::SetEstimateFileMode();
  const bool written = core::CountComponents() == total && commands::WriteEstimateFile(path);
  ClearEstimates();
  return written ? path : std::string();
}

void ReadShape(benchmark::State& state, Shape shape) {
  const int total = static_cast<int>(state.range(0));
  const std::string path = WriteShape(shape, total);
  if (path.empty()) {
    state.SkipWithError("the estimate file could not be written");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ClearEstimates();
    state.ResumeTiming();
    commands::ReadTextEstimateFile(path);
  }
  if (core::CountComponents() != total) state.SkipWithError("components missing after reading");
  fs::remove(path);
  state.SetComplexityN(total);
}

void BM_ReadFlatEstimate(benchmark::State& state) { ReadShape(state, Shape::Flat); }
void BM_ReadChainEstimate(benchmark::State& state) { ReadShape(state, Shape::Chain); }
BENCHMARK(BM_ReadFlatEstimate)
    ->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadChainEstimate)
    ->Arg(1250)->Arg(2500)->Arg(5000)->Arg(9999)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The chain's lines as a command file, read as the program reads one.
void BM_BuildDsiChain(benchmark::State& state) {
  const int total = static_cast<int>(state.range(0));
  const std::string path =
      (fs::temp_directory_path() / ("pelmar_bench_chain_" + std::to_string(total) + ".cmd")).string();
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : ShapeLines(Shape::Chain, total)) file << line << "\r\n";
    if (!file) {
      state.SkipWithError("the command file could not be written");
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    StartFresh();
    state.ResumeTiming();
    commands::ReadTextCommandFile(path);
  }
  if (core::CountComponents() != total) state.SkipWithError("components missing after building");
  ClearEstimates();
  fs::remove(path);
  state.SetComplexityN(total);
}
BENCHMARK(BM_BuildDsiChain)
    ->Arg(1000)->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same lines typed one at a time, as the command window and pelmar_replay
// run them: no file is being read.
void BM_BuildDsiChainLineByLine(benchmark::State& state) {
  const int total = static_cast<int>(state.range(0));
  const std::vector<std::string> lines = ShapeLines(Shape::Chain, total);
  for (auto _ : state) {
    state.PauseTiming();
    StartFresh();
    state.ResumeTiming();
    for (const std::string& line : lines) commands::RealDoCommand(line);
  }
  if (core::CountComponents() != total) state.SkipWithError("components missing after building");
  ClearEstimates();
  state.SetComplexityN(total);
}
BENCHMARK(BM_BuildDsiChainLineByLine)
    ->Arg(1000)->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_PrintStructureOfAChain(benchmark::State& state) {
  const int total = static_cast<int>(state.range(0));
  const std::string path = WriteShape(Shape::Chain, total);
  const std::string report = (fs::temp_directory_path() / "pelmar_bench_structure.rep").string();
  if (path.empty()) {
    state.SkipWithError("the estimate file could not be written");
    return;
  }
  ClearEstimates();
  commands::ReadTextEstimateFile(path);
  for (auto _ : state) commands::RealDoCommand("print structure \"" + report + "\"");
  if (!fs::exists(report) || fs::file_size(report) < static_cast<uintmax_t>(total) * 20)
    state.SkipWithError("the report was not written whole");
  fs::remove(path);
  fs::remove(report);
  state.SetComplexityN(total);
}
BENCHMARK(BM_PrintStructureOfAChain)
    ->Arg(1250)->Arg(2500)->Arg(5000)->Arg(9999)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
