// The memory every reader of a user's file takes. Each reader reads a file
// of 1, 100 and 512 MiB (the bound of a file) in a process of its own, and
// the peak resident set of that process (wait4) is reported ("peak_MiB"),
// beside the peak of the same reader given its kind of file's first line
// alone ("base_MiB"), what the read held above that ("held_MiB") and that
// per MiB of the file ("held_per_file"). A reader may hold no more than
// twice the file and kFixedMiB above its base: a run past that, or a reader
// that crashed, is reported as an error.
//
// Two shapes of file: "lines", the reader's first line and then lines of
// one byte (a line feed alone: the most lines a file of its size can hold,
// where holding each line apart would cost the most), and "one line", the
// first line and then one line of the rest. The readers: those the suites
// give their files to (support/FileReaders.h: READ, an estimate file
// opened or named at start, LOAD, DBLOAD, a USC import, Tormet's opens and
// imports), a command file named at start (whose lines run), the
// preferences, and the tools pelmar_replay, tormet_calibrate and
// pelmar_render. A reader of lines refuses a file of one line as soon as
// the line is past the bound of a line; the preferences refuse any file
// past their own bound (1 MiB) before reading it. A tool's figures count
// this program's own memory too: the system counts it for a child until
// the child starts the tool.
//
// The files of a size and shape are made once, in a folder beside this
// program, and every reader reads that one file, its first line put over
// the file's head: the one line is a hole (a sparse file), the lines are
// written. The folder is removed when the run ends. Every child is this
// program again (or the tool), told by the environment what to do; it runs
// nothing of the benchmark library.
//
// Run (a Release build), all or one size:
//   bench_read_memory_gui --benchmark_counters_tabular=true
//   bench_read_memory_gui --benchmark_filter='MiB:100/'
// Lines run one by one: the readers that run them take some minutes each
// on the largest file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/CommandQueue.h"
#include "core/Startup.h"
#include "platform/qt/QtRegistry.h"
#include "support/FileReaders.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kReaderVariable = "PELMAR_BENCH_READER";
constexpr const char* kFileVariable = "PELMAR_BENCH_FILE";
constexpr double kFixedMiB = 64;

// ---- The readers --------------------------------------------------------------

// A reader: the first line of its kind of file, with its end, and the read
// of the file, in this process or by the tool that reads it.
struct Reader {
  std::string name;
  std::string first;
  std::function<void(const std::string& path)> read;
  const char* tool = nullptr;
  std::function<std::vector<std::string>(const std::string& path)> arguments = {};
};

// Every reader of the suites (test_support::FileReaders), the file named at
// start as a command file too (its lines run), the preferences and the tools.
const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers = [] {
    std::vector<Reader> all;
    for (const test_support::FileReader& r : test_support::FileReaders()) all.push_back({r.what, r.start, r.read});
    const std::string commands = "estcreate \"Bench\"\r\n";
    all.push_back({"a command file named at start", commands, test_support::StartedOn});
    all.push_back({"the preferences", "[General]\r\n", [](const std::string& p) {
                     // The store of the maker "Bench" and the product "Reader" is the file.
                     ::setenv("XDG_CONFIG_HOME", fs::path(p).parent_path().parent_path().c_str(), 1);
                     platform::QtRegistry registry("Bench", "Reader");
                   }});
    const auto file = [](const std::string& p) { return std::vector<std::string>{p}; };
    all.push_back({"pelmar_replay", commands, nullptr, PELMAR_REPLAY_PATH, file});
    all.push_back({"tormet_calibrate", "1000 \"History\"\r\n", nullptr, TORMET_CALIBRATE_PATH,
                   [](const std::string& p) { return std::vector<std::string>{"COCOMO_85", p, "2"}; }});
    all.push_back({"pelmar_render", commands, nullptr, PELMAR_RENDER_PATH,
                   [](const std::string& p) { return std::vector<std::string>{p, "135", "1", p + ".page"}; }});
    return all;
  }();
  return readers;
}

// The child's part: the reader, started as its program starts, on the file.
int ReadInThisProcess(const std::string& name, const std::string& path) {
  for (const Reader& reader : Readers()) {
    if (reader.name != name || !reader.read) continue;
    core::SetProgramArguments({});
    core::InitializeProgram();
    commands::RealDoCommand("goto .c");
    reader.read(path);
    return 0;
  }
  return 2;
}

// ---- The child processes ------------------------------------------------------

// How a child ran: its peak resident set in MiB (negative where it did not
// start) and how it ended.
struct ChildRun {
  double peakMiB = -1;
  int status = 0;
};

// Runs the program with the arguments, and the environment given added to
// this one's, its output dropped.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment) {
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ChildRun run;
  rusage usage{};
  if (started == 0 && wait4(pid, &run.status, 0, &usage) == pid) run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;
  return run;
}

ChildRun RunReader(const Reader& reader, const std::string& path) {
  const std::string offscreen = "QT_QPA_PLATFORM=offscreen";
  if (reader.tool != nullptr) return RunChild(reader.tool, reader.arguments(path), {offscreen});
  return RunChild(fs::read_symlink("/proc/self/exe").string(), {},
                  {std::string(kReaderVariable) + "=" + reader.name, std::string(kFileVariable) + "=" + path, offscreen});
}

// ---- The files ------------------------------------------------------------------

enum Shape { kLines = 0, kOneLine = 1 };

// The folder of the run's files, beside this program, one a run; removed at
// the end.
const fs::path& Folder() {
  static const fs::path folder =
      fs::read_symlink("/proc/self/exe").parent_path() / ("read_memory_files_" + std::to_string(::getpid()));
  return folder;
}

// The file read under `under`, made empty where it is not there: named as
// the preferences' store must be (a product "Reader" of a maker "Bench"),
// and for the others as a command file (a file named at start is run only
// with that name), a second name of the same file.
std::string FileFor(const Reader& reader, const std::string& under) {
  const fs::path folder = Folder() / under;
  const fs::path store = folder / "Bench" / "Reader.conf", commands = folder / "file.cmd";
  if (!fs::exists(commands)) {
    fs::create_directories(store.parent_path());
    std::FILE* made = std::fopen(store.c_str(), "wb");
    if (made != nullptr) std::fclose(made);
    fs::create_hard_link(store, commands);
  }
  return (reader.name == "the preferences" ? store : commands).string();
}

// The head of every file: room for the longest first line.
constexpr size_t kHead = 40;

// The file of a size and shape that the readers share, made once: its head
// is given each reader's first line.
class SharedFile {
 public:
  // The file, made where it is of another size or shape, with the reader's
  // first line at its head (the rest of the head as the rest of the file);
  // false where it could not be written.
  bool Make(const Reader& reader, Shape shape, size_t bytes) {
    path_ = FileFor(reader, "file");
    if (shape != shape_ || bytes != bytes_) {
      shape_ = shape;
      bytes_ = bytes;
      if (!WriteBody()) return false;
    }
    std::string head = reader.first;
    head.resize(kHead, shape == kLines ? '\n' : '\0');
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size());
    if (fd >= 0) ::close(fd);
    return written;
  }
  const std::string& Path() const { return path_; }

 private:
  // Lines of a line feed alone, written; or a hole. The file's names stay.
  bool WriteBody() const {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::ftruncate(fd, static_cast<off_t>(bytes_)) == 0;
    const std::string piece(size_t{1} << 20, '\n');
    for (size_t at = 0; ok && shape_ == kLines && at < bytes_; at += piece.size()) {
      const size_t n = std::min(piece.size(), bytes_ - at);
      ok = ::pwrite(fd, piece.data(), n, static_cast<off_t>(at)) == static_cast<ssize_t>(n);
    }
    return ::close(fd) == 0 && ok;
  }

  std::string path_;
  Shape shape_ = kLines;
  size_t bytes_ = 0;
};

SharedFile shared;

// A reader's peak given the first line alone, found once.
double BaseOf(const Reader& reader, int& status) {
  static std::map<std::string, ChildRun> bases;
  auto found = bases.find(reader.name);
  if (found == bases.end()) {
    const std::string path = FileFor(reader, "base");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out != nullptr) std::fputs(reader.first.c_str(), out);
    if (out == nullptr || std::fclose(out) != 0) return -1;
    found = bases.emplace(reader.name, RunReader(reader, path)).first;
  }
  status = found->second.status;
  return found->second.peakMiB;
}

// What went wrong with a run, or nothing.
std::string Fault(double base, const ChildRun& run, double held, double mib) {
  if (base < 0 || run.peakMiB < 0) return "the reader did not start";
  if (WIFSIGNALED(run.status)) return "the reader was killed by signal " + std::to_string(WTERMSIG(run.status));
  if (held > 2 * mib + kFixedMiB) return "the reader held " + std::to_string(held) + " MiB, more than the bound";
  return {};
}

void BM_ReaderPeak(benchmark::State& state) {
  const Shape shape = static_cast<Shape>(state.range(1));
  const size_t mib = static_cast<size_t>(state.range(0));
  const Reader& reader = Readers()[static_cast<size_t>(state.range(2))];
  state.SetLabel(reader.name + (shape == kLines ? ", lines" : ", one line"));
  int baseStatus = 0;
  const double base = reader.tool != nullptr && *reader.tool == '\0' ? -1 : BaseOf(reader, baseStatus);
  if (base < 0 || !shared.Make(reader, shape, mib << 20)) {
    state.SkipWithError(base < 0 ? "the reader is not built or did not start" : "the file could not be written");
    for (auto _ : state) {
    }
    return;
  }
  ChildRun run;
  for (auto _ : state) run = RunReader(reader, shared.Path());
  const double held = run.peakMiB - base;
  state.counters["file_MiB"] = static_cast<double>(mib);
  state.counters["base_MiB"] = base;
  state.counters["peak_MiB"] = run.peakMiB;
  state.counters["held_MiB"] = held;
  state.counters["held_per_file"] = held / static_cast<double>(mib);
  const std::string fault = Fault(base, run, held, static_cast<double>(mib));
  if (!fault.empty()) state.SkipWithError(fault.c_str());
}

// Size first, then shape: each file is made once and read by every reader.
void ReaderArguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"MiB", "one_line", "reader"});
  for (int mib : {1, 100, 512}) {
    for (int shape : {kLines, kOneLine}) {
      for (int r = 0; r < static_cast<int>(Readers().size()); ++r) b->Args({mib, shape, r});
    }
  }
}
BENCHMARK(BM_ReaderPeak)->Apply(ReaderArguments)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  const char* reader = std::getenv(kReaderVariable);
  const char* file = std::getenv(kFileVariable);
  if (reader != nullptr && file != nullptr) return ReadInThisProcess(reader, file);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(Folder(), ignored);
  return 0;
}
