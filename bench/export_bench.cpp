// Speed and memory of workbook exports on large estimates: Export All into a
// new workbook, and the live update of three live sheets after one edit, at
// 1,000 and 10,000 components. The live update runs in a workbook that holds
// every report (Export All first), as a user's workbook does.
//
// Counters: peak_MB is the most that the program's own allocations (operator
// new, counted here) grew above what they held before the first iteration;
// held_MB is what they still hold after the last one.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/CommandQueue.h"
#include "commands/FileState.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UiState.h"
#include "export/GridReport.h"
#include "export/LiveUpdate.h"
#include "export/WorkbookFile.h"
#include "export/WorkbookExport.h"

namespace {

std::atomic<long long> allocated{0};
std::atomic<long long> peak{0};

void* Allocate(size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  const long long now = allocated += static_cast<long long>(malloc_usable_size(p));
  long long seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return p;
}

void Release(void* p) {
  if (p == nullptr) return;
  allocated -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace {

namespace fs = std::filesystem;

constexpr double kMegabyte = 1024.0 * 1024.0;

// Starts counting the peak from what is held now; answers that.
long long StartPeak() {
  peak = allocated.load();
  return allocated.load();
}

// An estimate of `total` components with sizes: the top component, groups of
// 100 under it and their leaves, as an estimate file replays them.
bool BuildEstimate(int total) {
  static int built = 0;
  if (built == total) return true;
  static bool started = false;
  if (!started) core::InitializeProgram();
  started = true;
  core::ResetEstimateModule();
  core::EnsureEstimate();
  commands::ReadingEstimateFile = true;
  std::vector<std::string> lines = {"set auto off", "estcreate Bench", "rename Top", "id TOP", "dsi 1000"};
  for (int made = 1, g = 1; made < total; ++g) {
    const std::string group = "G" + std::to_string(g);
    lines.insert(lines.end(), {"goto Top", "subcomp " + group, "id G"});
    ++made;
    for (int k = 1; k <= 100 && made < total; ++k, ++made) {
      lines.insert(lines.end(), {"goto " + group, "subcomp " + group + "L" + std::to_string(k), "id L",
                                 "dsi " + std::to_string(1000 + made % 4000)});
    }
  }
  lines.push_back("set auto on");
  for (const std::string& line : lines) {
    commands::RealDoCommand(line);
    if (core::LastError != -1) return false;
  }
  commands::ReadingEstimateFile = false;
  built = total;
  return true;
}

std::string Folder() {
  const fs::path folder = fs::temp_directory_path() / "pelmar-export-bench";
  fs::create_directories(folder);
  exports::Folders().workbooks = folder.string();
  return folder.string();
}

void BM_ExportAllNewWorkbook(benchmark::State& state) {
  if (!BuildEstimate(static_cast<int>(state.range(0)))) return state.SkipWithError("estimate not built");
  Folder();
  const std::string path = exports::WorkbookPath(core::curest);
  const long long before = StartPeak();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(path);
    state.ResumeTiming();
    if (!exports::ExportAllReports(core::curest)) state.SkipWithError("export failed");
  }
  state.counters["peak_MB"] = static_cast<double>(peak - before) / kMegabyte;
  state.counters["held_MB"] = static_cast<double>(allocated - before) / kMegabyte;
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
}

// Every report exported twice into one workbook, a labour rate changed in
// between: the second export must find a workbook it can keep (no question
// asked) and every sheet must survive, read back whole.
void BM_ExportAllTwiceKeepsEverySheet(benchmark::State& state) {
  if (!BuildEstimate(static_cast<int>(state.range(0)))) return state.SkipWithError("estimate not built");
  Folder();
  const std::string path = exports::WorkbookPath(core::curest);
  size_t sheets = 0, cells = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(path);
    state.ResumeTiming();
    bool ok = exports::ExportAllReports(core::curest);
    commands::RealDoCommand("wscost  0  0   6000");
    ok = ok && exports::ExportAllReports(core::curest);
    state.PauseTiming();
    exports::LoadedWorkbook loaded;
    std::string problem;
    if (!ok || exports::LoadWorkbook(path, loaded, problem) != exports::LoadStatus::Loaded) {
      return state.SkipWithError(("not kept: " + problem).c_str());
    }
    sheets = loaded.workbook.sheets.size();
    cells = 0;
    for (const exports::Sheet& sheet : loaded.workbook.sheets) {
      if (sheet.rows.empty()) return state.SkipWithError(("sheet lost: " + sheet.name).c_str());
      for (const auto& [row, columns] : sheet.rows) cells += columns.size();
    }
    state.ResumeTiming();
  }
  if (sheets != 1 + exports::ExportAllOrder().size()) state.SkipWithError("a sheet is missing");
  state.counters["sheets"] = static_cast<double>(sheets);
  state.counters["cells"] = static_cast<double>(cells);
}

// The grid routines alone, for every report of Export All: the part of an
// export that tabulates rather than writes.
void BM_TabulateAllGrids(benchmark::State& state) {
  if (!BuildEstimate(static_cast<int>(state.range(0)))) return state.SkipWithError("estimate not built");
  for (auto _ : state) {
    const exports::GridContext context = exports::MakeGridContext(core::curest);
    for (int code : exports::ExportAllOrder()) {
      exports::ReportGrid grid;
      benchmark::DoNotOptimize(exports::GridReport(code, context, grid));
    }
  }
}

// Detail, Size and Structure exported live into a workbook that holds every
// report; each iteration changes a labour rate (not timed) and runs the live
// update.
void BM_LiveUpdateThreeSheets(benchmark::State& state) {
  if (!BuildEstimate(static_cast<int>(state.range(0)))) return state.SkipWithError("estimate not built");
  Folder();
  const std::string path = exports::WorkbookPath(core::curest);
  fs::remove(path);
  exports::ResetLiveUpdate();
  bool ok = state.range(1) == 0 || exports::ExportAllReports(core::curest);
  for (int code : {135, 151, 155}) ok = ok && exports::ExportReport(core::curest, code, true);
  if (!ok) return state.SkipWithError("live export failed");
  const auto before = fs::last_write_time(path);
  int rate = 5000;
  for (auto _ : state) {
    state.PauseTiming();
    commands::RealDoCommand("wscost  0  0 " + std::to_string(rate++));
    state.ResumeTiming();
    exports::RealUpdateLiveSheets();
  }
  if (fs::last_write_time(path) == before) state.SkipWithError("the live update left the workbook as it was");
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
}

BENCHMARK(BM_ExportAllTwiceKeepsEverySheet)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TabulateAllGrids)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportAllNewWorkbook)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
// Second argument: 1 when the workbook holds every report besides the live ones.
BENCHMARK(BM_LiveUpdateThreeSheets)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
