// Reading an estimate file of 1,250 to 10,000 components in a fresh process,
// as a user opening a saved estimate: the time from starting the process to
// the estimate being built, the process's processor time ("cpu_ms", which a
// loaded machine disturbs less than the elapsed time) and its peak memory
// ("peak_MiB").
//
// The file is written once by this program; each iteration starts the same
// program again, in a child process that runs only BM_ReadInThisProcess on the
// file named by PELMAR_BENCH_ESTIMATE_FILE. Time and peak memory must grow
// linearly with the components.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "commands/EstimateFileWriter.h"
#include "commands/FileState.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "modelfiles/CommandContext.h"

extern char** environ;

namespace {

constexpr const char* kFileVariable = "PELMAR_BENCH_ESTIMATE_FILE";

// The lines of an estimate of `total` components: groups of 100 leaves under
// the top component, every leaf with a size and a breakage.
std::vector<std::string> ComponentLines(int total) {
  std::vector<std::string> lines = {"set auto off", "estcreate Bench", "rename Top", "id TOP"};
  int made = 1;
  for (int g = 1; made < total; ++g) {
    const std::string group = std::string("G").append(std::to_string(g));
    lines.insert(lines.end(), {"goto Top", "subcomp " + group, "id G", "comment \"a group\""});
    ++made;
    for (int k = 1; k <= 100 && made < total; ++k, ++made) {
      lines.insert(lines.end(), {"goto " + group, "subcomp " + group + "L" + std::to_string(k), "id L",
                                 "dsi " + std::to_string(1000 + made % 4000), "brak " + std::to_string(made % 20)});
    }
  }
  return lines;
}

// Writes the estimate file of `total` components; its path.
std::string WriteFile(int total) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("pelmar_bench_" + std::to_string(total) + ".est")).string();
  std::filesystem::remove(path);
  core::InitializeProgram();
  core::ResetEstimateModule();
  core::EnsureEstimate();
  commands::ReadingEstimateFile = true;
  for (const std::string& line : ComponentLines(total)) commands::RealDoCommand(line);
  commands::ReadingEstimateFile = false;
  modelfiles::SetEstimateFileMode();
  if (!commands::WriteEstimateFile(path)) return {};
  core::ResetEstimateModule();
  return path;
}

// Runs this program on the file with only the in-process read; false when it
// did not end well. Peak memory in MiB, processor time in milliseconds.
bool ReadInChild(const std::string& program, const std::string& path, double& peakMiB, double& cpuMs) {
  const std::string filter = "--benchmark_filter=BM_ReadInThisProcess";
  const std::string variable = std::string(kFileVariable) + "=" + path;
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(filter.c_str()), nullptr};
  std::vector<char*> envp = {const_cast<char*>(variable.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ReadEstimateFileFreshProcess(benchmark::State& state) {
  const int total = static_cast<int>(state.range(0));
  const std::string path = WriteFile(total);
  if (path.empty()) {
    state.SkipWithError("the estimate file could not be written");
    return;
  }
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  double peak = 0, cpu = 0, cpuSum = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = ReadInChild(program, path, peak, cpu);
    cpuSum += cpu;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!ok) state.SkipWithError("the child process failed");
  }
  std::filesystem::remove(path);
  state.SetComplexityN(total);
  state.counters["peak_MiB"] = peak;
  state.counters["cpu_ms"] = benchmark::Counter(cpuSum, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadEstimateFileFreshProcess)
    ->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)
    ->UseManualTime()->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The child's part: start the program and read the file once.
void BM_ReadInThisProcess(benchmark::State& state) {
  const char* path = std::getenv(kFileVariable);
  if (path == nullptr) {
    state.SkipWithError("only run by BM_ReadEstimateFileFreshProcess");
    for (auto _ : state) {
    }
    return;
  }
  for (auto _ : state) {
    core::InitializeProgram();
    commands::ReadTextEstimateFile(path);
    if (core::CountComponents() < 2) std::_Exit(2);
  }
}
BENCHMARK(BM_ReadInThisProcess)->Iterations(1);

}  // namespace
