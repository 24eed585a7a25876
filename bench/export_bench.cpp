// Speed and memory of workbook exports on large estimates: Export All into a
// new workbook, and the live update of three live sheets after one edit, at
// 1,000 and 10,000 components. The live update runs in a workbook that holds
// every report (Export All first), as a user's workbook does. The same into
// a workbook that LibreOffice saved (made with soffice once; skipped where
// it is not installed: scripts/setup installs it), and the first
// export of one report and the first live update after LibreOffice saved it,
// each in a child process, every sheet's values compared afterwards. And
// every generated hostile workbook (tests/export/HostileWorkbooks.h) at full
// size met by an export into it and by a live update of it, each in a child
// process; and the largest workbook read against half of every budget.
//
// Counters: peak_MB is the most that the program's own allocations (operator
// new, counted here) grew above what they held before the first iteration;
// held_MB is what they still hold after the last one. For a run in a child:
// cpu_s its processor time (user and system), seconds its wall time, peak_MB
// how far its own allocations grew, rss_MB its peak resident memory
// (getrusage, the parent's pages it started with among them; the libraries'
// own allocations too), added_MB that less what the process held when it
// started the child; file_MB the file's size.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <new>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "commands/CommandQueue.h"
#include "commands/FileState.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/Startup.h"
#include "core/UiState.h"
#include "export/grids/GridReport.h"
#include "export/LiveUpdate.h"
#include "export/workbook/writer/SheetXml.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/package/PackageCheck.h"
#include "export/workbook/zip/ZipWriter.h"
#include "export/workbook/update/WorkbookUpdate.h"
#include "export/WorkbookExport.h"
#include "platform/ScriptedMessageBoxes.h"
#include "../tests/export/HostileWorkbooks.h"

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

// ---- Workbooks that LibreOffice saved ---------------------------------------

extern "C" char** environ;

// Runs the program with the arguments (no shell); true when it ends with 0.
bool RunProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The estimate's workbook with every report and Detail, Size and Structure
// live, as LibreOffice saves it; made once per size and kept in the bench
// folder. Empty when soffice is not installed or fails.
std::string LibreOfficeWorkbook(int total) {
  const std::string saved = Folder() + "/libreoffice-" + std::to_string(total) + ".xlsx";
  if (fs::exists(saved)) return saved;
  const std::string path = exports::WorkbookPath(core::curest);
  fs::remove(path);
  bool ok = exports::ExportAllReports(core::curest);
  for (int code : {135, 151, 155}) ok = ok && exports::ExportReport(core::curest, code, true);
  const std::string out = Folder() + "/soffice";
  fs::create_directories(out);
  if (!ok || !RunProgram({"soffice", "--headless", "--convert-to", "xlsx", "--outdir", out, path})) return {};
  std::error_code error;
  fs::rename(fs::path(out) / fs::path(path).filename(), saved, error);
  return error ? std::string() : saved;
}

// The estimate of the row's size and its workbook as LibreOffice saves it;
// empty, and the row skipped, when either cannot be had.
std::string SavedByLibreOffice(benchmark::State& state) {
  if (!BuildEstimate(static_cast<int>(state.range(0)))) {
    state.SkipWithError("estimate not built");
    return {};
  }
  Folder();
  const std::string saved = LibreOfficeWorkbook(static_cast<int>(state.range(0)));
  if (saved.empty()) state.SkipWithError("soffice is not installed or could not convert the workbook");
  return saved;
}

// Export All into a workbook LibreOffice saved: no question (a question is
// answered Cancel and fails the run), every sheet replaced.
void BM_ExportAllIntoLibreOfficeWorkbook(benchmark::State& state) {
  const std::string saved = SavedByLibreOffice(state);
  if (saved.empty()) return;
  const std::string path = exports::WorkbookPath(core::curest);
  platform::ScriptedMessageBoxes boxes;
  platform::ScopedMessageBoxes scope(boxes);
  const long long before = StartPeak();
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(saved, path, fs::copy_options::overwrite_existing);
    boxes.Answer(platform::mrCancel);
    state.ResumeTiming();
    if (!exports::ExportAllReports(core::curest)) return state.SkipWithError("a question was asked, or the export failed");
  }
  state.counters["peak_MB"] = static_cast<double>(peak - before) / kMegabyte;
  state.counters["questions"] = static_cast<double>(boxes.Shown().size());
}

// The live update of Detail, Size and Structure after one edit, in a
// workbook that LibreOffice saved (second argument 0: the first update after
// it was saved, which rewrites the file in this program's form; 1: the
// updates after that).
void BM_LiveUpdateInLibreOfficeWorkbook(benchmark::State& state) {
  const std::string saved = SavedByLibreOffice(state);
  if (saved.empty()) return;
  const std::string path = exports::WorkbookPath(core::curest);
  exports::ResetLiveUpdate();
  for (int code : {135, 151, 155}) exports::ExportReport(core::curest, code, true);
  fs::copy_file(saved, path, fs::copy_options::overwrite_existing);
  platform::ScriptedMessageBoxes boxes;
  platform::ScopedMessageBoxes scope(boxes);
  int rate = 7000;
  if (state.range(1) == 1) exports::RealUpdateLiveSheets();
  const long long before = StartPeak();
  for (auto _ : state) {
    state.PauseTiming();
    if (state.range(1) == 0) fs::copy_file(saved, path, fs::copy_options::overwrite_existing);
    boxes.Answer(platform::mrCancel);
    commands::RealDoCommand("wscost  0  0 " + std::to_string(rate++));
    state.ResumeTiming();
    exports::RealUpdateLiveSheets();
  }
  if (!boxes.Shown().empty()) state.SkipWithError("a question was asked");
  state.counters["peak_MB"] = static_cast<double>(peak - before) / kMegabyte;
}

// ---- Runs in a child process ------------------------------------------------------

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMegabyte;
}

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6; }

// Runs `work` in a child process once per iteration and reports what the
// child cost (the counters above); the child's exit status, or -1 when it
// did not exit.
int RunInChild(benchmark::State& state, const std::function<int()>& work) {
  double seconds = 0, cpu = 0, rss = 0, added = 0;
  long long grown = 0;
  int status = 0;
  for (auto _ : state) {
    const double held = ResidentMegabytes();
    int channel[2];
    if (pipe(channel) != 0) return state.SkipWithError("no pipe"), -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      // The child tells how far its own allocations grew.
      const long long before = StartPeak();
      const int code = work();
      grown = peak - before;
      _exit(write(channel[1], &grown, sizeof grown) == sizeof grown ? code : 4);
    }
    close(channel[1]);
    struct rusage usage {};
    const bool waited = child > 0 && wait4(child, &status, 0, &usage) == child;
    const bool told = read(channel[0], &grown, sizeof grown) == sizeof grown;
    close(channel[0]);
    if (!waited || !told) {
      state.SkipWithError("the child failed");
      return -1;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    rss = static_cast<double>(usage.ru_maxrss) / 1024.0;
    added = rss - held;
  }
  state.counters["seconds"] = seconds;
  state.counters["cpu_s"] = cpu;
  state.counters["rss_MB"] = rss;
  state.counters["added_MB"] = added;
  state.counters["peak_MB"] = static_cast<double>(grown) / kMegabyte;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- The first write into a workbook that LibreOffice saved ------------------------

// Every entry of a zip by name, as stored: its packed bytes and CRC.
std::map<std::string, std::string> StoredEntries(const std::string& path) {
  std::map<std::string, std::string> entries;
  const exports::ZipReader zip(path, 1ull << 32);
  for (const std::string& name : zip.EntryNames()) {
    std::string& bytes = entries[name];
    const auto stored = zip.StoredAs(name);
    bytes = std::to_string(stored ? stored->crc : 0) + ":";
    zip.CopyStored(name, [&](std::string_view piece) {
      bytes.append(piece);
      return true;
    });
  }
  return entries;
}

// Every part of the workbook but the sheets named in `rewritten` (and the
// parts that list the sheets, the styles and the title) as `before` stored
// it; a description of the first difference, or empty.
std::string ValuesKept(const std::string& before, const std::string& after, const std::vector<std::string>& rewritten) {
  exports::WorkbookUpdate update;
  std::string problem;
  if (update.Read(before, problem) != exports::UpdateRead::Read) return "unreadable: " + problem;
  const std::vector<std::string> names = update.SheetNames();
  const std::map<std::string, std::string> old = StoredEntries(before), now = StoredEntries(after);
  size_t kept = 0;
  for (const auto& [name, bytes] : old) {
    const bool sheet = name.rfind("xl/worksheets/", 0) == 0;
    if (!sheet) continue;
    auto it = now.find(name);
    if (it != now.end() && it->second == bytes) ++kept;
  }
  return kept + rewritten.size() >= names.size() ? std::string() : "a sheet not written changed";
}

// The first write after LibreOffice saved the workbook: one report exported
// (Detail; second argument 0), or the live update of Detail, Size and
// Structure after an edit (1). In a child; no question may be asked, and
// every sheet the write leaves alone must keep its values.
void BM_FirstWriteIntoLibreOfficeWorkbook(benchmark::State& state) {
  const std::string saved = SavedByLibreOffice(state);
  if (saved.empty()) return;
  const std::string path = exports::WorkbookPath(core::curest);
  const bool live = state.range(1) == 1;
  exports::ResetLiveUpdate();
  for (int code : {135, 151, 155}) exports::ExportReport(core::curest, code, live);
  fs::copy_file(saved, path, fs::copy_options::overwrite_existing);
  commands::RealDoCommand("wscost  0  0 7777");
  const int outcome = RunInChild(state, [&] {
    platform::ScriptedMessageBoxes boxes;
    platform::ScopedMessageBoxes scope(boxes);
    boxes.Answer(platform::mrCancel);
    if (live) exports::RealUpdateLiveSheets();
    const bool written = live || exports::ExportReport(core::curest, 135, false);
    return !boxes.Shown().empty() ? 3 : written ? 0 : 1;
  });
  if (outcome != 0) return state.SkipWithError(outcome == 3 ? "a question was asked" : "the write failed");
  std::vector<std::string> rewritten = {exports::HeadingSheetName(core::curest->name.str()), "Detail"};
  if (live) rewritten.insert(rewritten.end(), {"Size", "Structure"});
  const std::string differs = ValuesKept(saved, path, rewritten);
  if (!differs.empty()) state.SkipWithError(("a sheet's values were not kept: " + differs).c_str());
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / kMegabyte;
}

// ---- Hostile workbooks ----------------------------------------------------------

// The row's file at full size, made once and kept in the bench folder.
std::string HostileFile(const hostile::Row& row) {
  std::string name = row.kind;
  for (char& c : name) c = c == ' ' ? '-' : c;
  const std::string path = Folder() + "/hostile-" + name + ".xlsx";
  if (fs::exists(path)) return path;
  if (hostile::WriteRow(path, row, true)) return path;
  fs::remove(path);
  return {};
}

// What a child that met a hostile workbook tells by its exit status: 0
// nothing was written and nothing said (a live update that found no live
// sheet), 1 it was refused as too large, 2 refused otherwise (the one
// message says why), 3 more than one message, 4 the file was written.
int OutcomeOf(const platform::ScriptedMessageBoxes& boxes, bool written) {
  const std::vector<platform::MessageRequest> shown = boxes.Shown();
  if (shown.size() > 1) return 3;
  if (written) return 4;
  if (shown.empty()) return 0;
  return shown[0].text.find(exports::kTooLargeToRead) != std::string::npos ? 1 : 2;
}

// The file copied to the workbook of a small estimate, and `work` run on it
// in a child process with message boxes of its own (RunInChild); -1, the
// run skipped, where the file or the estimate cannot be had.
int RunOnWorkbookInChild(benchmark::State& state, const std::string& file,
                         const std::function<int(platform::ScriptedMessageBoxes&)>& work) {
  if (file.empty()) return state.SkipWithError("the file could not be made"), -1;
  if (!BuildEstimate(10)) return state.SkipWithError("estimate not built"), -1;
  fs::copy_file(file, exports::WorkbookPath(core::curest), fs::copy_options::overwrite_existing);
  const int outcome = RunInChild(state, [&] {
    platform::ScriptedMessageBoxes boxes;
    platform::ScopedMessageBoxes scope(boxes);
    return work(boxes);
  });
  state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / kMegabyte;
  return outcome;
}

// Any file of at most 25 MB is read or refused within 5 s of processor time
// and 512 MB: past them, the run is skipped with its figures.
void WithinTheBound(benchmark::State& state) {
  const double cpu = state.counters["cpu_s"], rss = state.counters["rss_MB"];
  if (cpu >= 5 || rss >= 512) {
    state.SkipWithError(("past 5 s of processor time or 512 MB: " + std::to_string(cpu) + " s, " +
                         std::to_string(rss) + " MB").c_str());
  }
}

// The file meets the program in a child process on one of the two paths: an
// export of one report into it, or a live update (which reads it first to
// find its live sheets). Either must refuse it or read it within 5 s of
// processor time and 512 MB, whatever it does then. A file refused is left
// as it was, and the one message says why (Cancel answers the question
// whether to replace it). A file read is written by the export (OK answers
// a question it asks: the sheets another estimate's, or content on them
// the write would lose; the export reads the package's parts, not the
// cells of the user's sheets, which it copies as stored, so that a file
// the reader of the sheets refuses may be written into), and by a live
// update where it has live sheets. A file the reader takes is never refused
// as too large.
void BM_ReadHostileWorkbook(benchmark::State& state, const hostile::Row* row, bool live) {
  const std::string file = HostileFile(*row);
  const bool read = row->outcome == hostile::Outcome::Loaded;
  const int outcome = RunOnWorkbookInChild(state, file, [&](platform::ScriptedMessageBoxes& boxes) {
    const std::string path = exports::WorkbookPath(core::curest);
    if (live) {
      exports::RememberLiveWorkbook(core::curest, path);
      exports::LiveExportMade = true;
      exports::RealUpdateLiveSheets();
      return OutcomeOf(boxes, false);
    }
    boxes.Answer(read ? platform::mrOk : platform::mrCancel);
    const bool written = exports::ExportReport(core::curest, 135, false);
    return OutcomeOf(boxes, written);
  });
  if (outcome < 0) return;
  const std::string path = exports::WorkbookPath(core::curest);
  state.counters["outcome"] = outcome;
  std::ifstream before(file, std::ios::binary), after(path, std::ios::binary);
  const bool same = std::equal(std::istreambuf_iterator<char>(before), std::istreambuf_iterator<char>(),
                               std::istreambuf_iterator<char>(after), std::istreambuf_iterator<char>());
  if (outcome == 3) return state.SkipWithError("more than one message");
  if (outcome != 4 && !same && !(live && outcome == 0)) return state.SkipWithError("the file was changed");
  if (read && outcome == 1) return state.SkipWithError("a file the reader takes was refused as too large");
  WithinTheBound(state);
}

// Registered first, so that they run while the process is small.
const int kHostileRows = [] {
  for (const hostile::Row& row : hostile::Rows()) {
    for (const bool live : {false, true}) {
      const std::string name = std::string("BM_ReadHostileWorkbook/") + row.kind + (live ? "/live" : "/export");
      benchmark::RegisterBenchmark(name.c_str(), BM_ReadHostileWorkbook, &row, live)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
    }
  }
  return 0;
}();

// The largest workbook of this program (Export All of 10,000 components) as
// LibreOffice saved it, read as an export reads it (the one that costs its
// reading most) and as a live update does, and this program's own, read as
// an export does: each within half of every budget of a read (the counters
// give the parts of them it took; steps and memory do not depend on the
// machine, processor time does).
void BM_ReadLargestWorkbook(benchmark::State& state) {
  const bool own = state.range(1) == 1, live = state.range(2) == 1;
  std::string path;
  if (own) {
    if (!BuildEstimate(static_cast<int>(state.range(0)))) return state.SkipWithError("estimate not built");
    Folder();
    path = exports::WorkbookPath(core::curest);
    fs::remove(path);
    if (!exports::ExportAllReports(core::curest)) return state.SkipWithError("export failed");
  } else {
    path = SavedByLibreOffice(state);
    if (path.empty()) return;
  }
  exports::ReadTaken taken;
  for (auto _ : state) {
    exports::WorkbookUpdate update;
    std::string problem;
    exports::UpdateRead read = update.Read(path, problem);
    if (read == exports::UpdateRead::Read && !live) {
      read = update.Prepare({exports::HeadingSheetName(core::curest->name.str()), "Detail"}, {false, false}, problem);
    }
    if (read != exports::UpdateRead::Read) return state.SkipWithError(("not read: " + problem).c_str());
    taken = update.Taken();
  }
  const exports::ReadBudget budget;
  const double shares[] = {static_cast<double>(taken.steps) / static_cast<double>(budget.steps),
                           static_cast<double>(taken.heldBytes) / static_cast<double>(budget.heldBytes),
                           static_cast<double>(taken.unpackedBytes) / static_cast<double>(budget.unpackedBytes),
                           static_cast<double>(taken.cpuNanoseconds) / static_cast<double>(budget.cpuNanoseconds)};
  state.counters["steps_share"] = shares[0];
  state.counters["held_share"] = shares[1];
  state.counters["unpacked_share"] = shares[2];
  state.counters["cpu_share"] = shares[3];
  state.counters["cpu_s"] = static_cast<double>(taken.cpuNanoseconds) / 1e9;
  for (const double share : shares) {
    if (share > 0.5) return state.SkipWithError("past half of a budget");
  }
}

// ---- An export into a large workbook of the user's --------------------------------

constexpr int kLargeSheets = 100;
constexpr int kLargeRows = 100, kLargeColumns = 100;  // 1,000,000 cells in all

// A workbook of 100 sheets and a million cells as the user's own, as a
// spreadsheet program stores it (formulas over numbers, formatted by a styles
// part of its own: a font, a fill, a number format), written once.
std::string UsersLargeWorkbook() {
  const std::string path = (fs::temp_directory_path() / "pelmar-export-bench-users.xlsx").string();
  if (fs::exists(path)) return path;
  using hostile::Part;
  const std::string main = hostile::kMain, rel = hostile::kRel;
  std::string types = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-"
                      "officedocument.spreadsheetml.sheet.main+xml\"/><Override PartName=\"/xl/styles.xml\" "
                      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
  std::string sheets, rels;
  for (int i = 1; i <= kLargeSheets; ++i) {
    const std::string n = std::to_string(i);
    types += "<Override PartName=\"/xl/worksheets/sheet" + n +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    sheets += "<sheet name=\"Analysis " + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
  }
  std::vector<Part> parts = {
      {"[Content_Types].xml", hostile::Text(types + "</Types>")},
      {"_rels/.rels", hostile::Text(std::string("<Relationships xmlns=\"") + hostile::kPackageRelationships +
                                    "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                                    "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")},
      {"xl/workbook.xml", hostile::Text("<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheets>" + sheets +
                                        "</sheets></workbook>")},
      {"xl/_rels/workbook.xml.rels",
       hostile::Text(std::string("<Relationships xmlns=\"") + hostile::kPackageRelationships + "\">" + rels +
                     "<Relationship Id=\"rId999\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/></Relationships>")},
      {"xl/styles.xml",
       hostile::Text("<styleSheet xmlns=\"" + main + "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" "
                     "formatCode=\"0.000%\"/></numFmts><fonts count=\"2\"><font><sz val=\"10\"/><name val=\"Arial\"/>"
                     "</font><font><i/><sz val=\"10\"/><name val=\"Arial\"/></font></fonts><fills count=\"3\"><fill>"
                     "<patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
                     "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/></patternFill></fill></fills>"
                     "<borders count=\"1\"><border/></borders><cellStyleXfs count=\"1\"><xf/></cellStyleXfs>"
                     "<cellXfs count=\"3\"><xf/><xf fontId=\"1\" fillId=\"2\" applyFont=\"1\" applyFill=\"1\"/>"
                     "<xf numFmtId=\"164\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>")}};
  for (int i = 1; i <= kLargeSheets; ++i) {
    parts.push_back({"xl/worksheets/sheet" + std::to_string(i) + ".xml",
                     hostile::Numbered("<worksheet xmlns=\"" + main + "\"><sheetData>",
                                       [](unsigned long long r) {
                                         const std::string row = std::to_string(r + 1);
                                         std::string xml = "<row r=\"" + row + "\">";
                                         for (int c = 0; c < kLargeColumns; ++c) {
                                           const std::string ref = exports::ColumnLetters(c) + row;
                                           xml += c % 2 == 0 ? "<c r=\"" + ref + "\" s=\"2\"><v>" + std::to_string(r * c) + ".5</v></c>"
                                                             : "<c r=\"" + ref + "\" s=\"1\"><f>" + exports::ColumnLetters(c - 1) +
                                                                   row + "*2</f><v>" + std::to_string(2 * r * (c - 1) + 1) + "</v></c>";
                                         }
                                         return xml + "</row>";
                                       },
                                       kLargeRows, "</sheetData></worksheet>")});
  }
  return hostile::WriteZip(path, parts) ? path : std::string();
}

// The same 100 sheets and million cells as this program writes them (its
// own styles), written once: numbers only, or (`asLarge`) every other cell
// a text, so that the file is as large as the user's.
std::string OwnLargeWorkbook(bool asLarge) {
  const std::string path =
      (fs::temp_directory_path() / (asLarge ? "pelmar-export-bench-own-texts.xlsx" : "pelmar-export-bench-own.xlsx"))
          .string();
  if (fs::exists(path)) return path;
  exports::Workbook workbook{exports::WorkbookTitle("Bench"), {}};
  for (int i = 1; i <= kLargeSheets; ++i) {
    exports::Sheet sheet;
    sheet.name = "Analysis " + std::to_string(i);
    for (int r = 0; r < kLargeRows; ++r) {
      for (int c = 0; c < kLargeColumns; ++c) {
        exports::SheetCell& cell = sheet.rows[r][c];
        if (asLarge && c % 2 == 1) {
          // Texts that hardly compress, as the user's formulas and values.
          static unsigned long long seed = 88172645463325252ull;
          char text[17];
          for (char& digit : std::span(text, 16)) {
            seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
            digit = "0123456789abcdef"[seed & 15];
          }
          cell.text = std::string(text, 16);
          continue;
        }
        cell.number = true;
        cell.value = r * c + 0.5;
        cell.text = std::to_string(r * c) + ".5";
        cell.decimals = 1;
        cell.border = true;
      }
    }
    workbook.sheets.push_back(std::move(sheet));
  }
  std::string problem;
  return exports::SaveWorkbook(path, workbook, problem) ? path : std::string();
}

// One report (Detail) of an estimate of 1,000 components exported into a
// workbook of 100 sheets and a million cells: the user's own (first
// argument 1: formulas and formatting of its own, which the export copies
// as stored) beside one of this program's own of as many cells (0), and one
// of this program's own of as many bytes (2). No question may be asked.
// Counters: peak_MB as above, file_MB the workbook's size.
void BM_ExportIntoAWorkbookOf100Sheets(benchmark::State& state) {
  const bool users = state.range(0) == 1;
  if (!BuildEstimate(1000)) return state.SkipWithError("estimate not built");
  Folder();
  const std::string source = users ? UsersLargeWorkbook() : OwnLargeWorkbook(state.range(0) == 2);
  if (source.empty()) return state.SkipWithError("the workbook could not be made");
  const std::string path = exports::WorkbookPath(core::curest);
  platform::ScriptedMessageBoxes boxes;
  platform::ScopedMessageBoxes scope(boxes);
  boxes.Answer(platform::mrCancel);
  const long long before = StartPeak();
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(source, path, fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    if (!exports::ExportReport(core::curest, 135, false)) return state.SkipWithError("a question was asked, or the export failed");
  }
  state.counters["peak_MB"] = static_cast<double>(peak - before) / kMegabyte;
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / kMegabyte;
  state.counters["questions"] = static_cast<double>(boxes.Shown().size());
}

// How the small parts of a workbook of many are reached: by nothing, each
// by a relationship of a part of a thousand's (which the package's
// relationships reach), or all by the relationships of one part.
enum class Reach { Nothing, ByThousands, FromOnePart };

// A workbook of one sheet and `parts` small parts more (written stored),
// reached as `reach` says, as the package check meets them; made once and
// kept in the bench folder.
std::string WorkbookOfParts(long long parts, Reach reach) {
  static const char* const kReached[] = {"", "-reached", "-one-part"};
  const std::string path = Folder() + "/parts-" + std::to_string(parts) + kReached[static_cast<int>(reach)] + ".xlsx";
  if (fs::exists(path)) return path;
  const std::string rels = std::string("<Relationships xmlns=\"") + hostile::kPackageRelationships + "\">";
  const std::string office = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const auto name = [](long long i) { return "docProps/p" + std::to_string(1'000'000 + i).substr(1) + ".bin"; };
  std::string root = rels + hostile::RelationshipElement("rId0", office + "officeDocument", "xl/workbook.xml");
  std::vector<std::pair<std::string, std::string>> groups;  // the parts that reach them, and their relationships
  const long long perGroup = reach == Reach::FromOnePart ? std::max(parts, 1LL) : 1000;
  for (long long i = 0; reach != Reach::Nothing && i < parts; i += perGroup) {
    const std::string group = "docProps/g" + std::to_string(i / perGroup) + ".xml";
    root += hostile::RelationshipElement("rId" + std::to_string(i / perGroup + 1), office + "custom", group);
    std::string list = rels;
    for (long long k = i; k < i + perGroup && k < parts; ++k) {
      list += hostile::RelationshipElement("rId" + std::to_string(k - i), office + "custom", "/" + name(k));
    }
    groups.emplace_back(group, "<g/>");
    groups.emplace_back(exports::RelationshipsPart(group), list + "</Relationships>");
  }
  const std::vector<std::pair<std::string, std::string>> workbook = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Default Extension=\"bin\" ContentType=\"application/octet-stream\"/>"
       "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
       "spreadsheetml.worksheet+xml\"/></Types>"},
      {"_rels/.rels", root + "</Relationships>"},
      {"xl/workbook.xml", std::string("<workbook xmlns=\"") + hostile::kMain + "\" xmlns:r=\"" + hostile::kRel +
                              "\"><sheets><sheet name=\"Sheet\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       rels + hostile::RelationshipElement("rId1", office + "worksheet", "worksheets/sheet1.xml") + "</Relationships>"},
      {"xl/worksheets/sheet1.xml", hostile::SheetHead() + hostile::SheetTail()}};
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return {};
  bool ok = true;
  {
    exports::ZipOut zip(out);
    for (const auto& [part, text] : workbook) ok = ok && zip.Add(part, text);
    for (const auto& [part, text] : groups) ok = ok && zip.Add(part, text);
    for (long long i = 0; i < parts && ok; ++i) ok = zip.Add(name(i), "x");
    ok = ok && zip.Finish();
  }
  return std::fclose(out) == 0 && ok ? path : std::string();
}

// The check of what must hold of a workbook package (PackageCheck.h), as an
// export runs it on the file it read and on the one it wrote, against the
// number of parts: reached by nothing (each a fault), or each by a
// relationship of its own (a relationships part for each thousand, or one
// for them all). Linear: the time for each part stays the same from 1,000
// to 260,000.
void BM_PackageCheck(benchmark::State& state, Reach reach) {
  const long long parts = state.range(0);
  const bool reached = reach != Reach::Nothing;
  const std::string path = WorkbookOfParts(parts, reach);
  if (path.empty()) return state.SkipWithError("the workbook could not be made");
  size_t faults = 0;
  for (auto _ : state) faults = exports::PackageFaults(path, false).size();
  if (faults != (reached ? 0u : static_cast<size_t>(parts))) {
    return state.SkipWithError(("unexpected faults: " + exports::PackageFaults(path, false).front()).c_str());
  }
  state.SetComplexityN(parts);
  state.counters["per_part"] = benchmark::Counter(static_cast<double>(parts) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / kMegabyte;
}

// The check before the replace (PackageCheck.h's NewFileIsSound) as an
// export runs it: the old file's check, the new file's, and the new file's
// faults looked up among the old one's. Here the new file is a copy of the
// old one, whose parts nothing reaches: each part a fault of both, so that
// the look-up meets as many faults as there are parts. Linear: the time for
// each part stays the same from 1,000 to 260,000 (faults looked up in a
// list would make it grow with the parts).
void BM_CheckBeforeTheReplace(benchmark::State& state) {
  const long long parts = state.range(0);
  const std::string path = WorkbookOfParts(parts, Reach::Nothing);
  if (path.empty()) return state.SkipWithError("the workbook could not be made");
  core::ReplacingOutput out;
  out.temporary = Folder() + "/new-" + std::to_string(parts) + ".xlsx";
  fs::copy_file(path, out.temporary, fs::copy_options::overwrite_existing);
  out.file = std::fopen(out.temporary.c_str(), "ab");
  if (out.file == nullptr) return state.SkipWithError("the copy could not be opened");
  std::string problem;
  bool sound = false;
  for (auto _ : state) sound = exports::NewFileIsSound(out, path, problem);
  std::fclose(out.file);
  fs::remove(out.temporary);
  if (!sound) return state.SkipWithError(("refused: " + problem).c_str());
  state.SetComplexityN(parts);
  state.counters["per_part"] = benchmark::Counter(static_cast<double>(parts) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 260,000 empty entries that no content type types and nothing reaches (two
// faults of the package each), stored (0) or deflated (1), beside five
// sheets of a megabyte: a workbook of 260,009 entries in some 25 MB, made
// once and kept in the bench folder.
std::string WorkbookOfEmptyEntries(bool deflated) {
  const std::string path = Folder() + "/empty-entries" + (deflated ? "-deflated" : "-stored") + ".xlsx";
  if (fs::exists(path)) return path;
  const std::vector<hostile::Part> parts =
      hostile::Sheets(std::vector<hostile::Content>(5, hostile::CellRows("<c><v>1</v></c>", 70'000)));
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return {};
  bool ok = true;
  {
    exports::ZipOut zip(out);
    for (const hostile::Part& part : parts) {
      std::string text;
      part.content([&](std::string_view piece) { text.append(piece); });
      ok = ok && zip.Add(part.name, text);
    }
    const exports::ZipReader::Stored empty{0, 0, 0, 0, 0x0800};
    for (unsigned long long i = 0; i < 260'000 && ok; ++i) {
      const std::string name = "e/" + hostile::Base36(i);
      ok = deflated ? zip.Add(name, std::string_view()) : zip.AddStored(name, empty, [](auto&) { return true; });
    }
    ok = ok && zip.Finish();
  }
  if (std::fclose(out) == 0 && ok) return path;
  fs::remove(path);
  return {};
}

// One report (Detail) of a small estimate exported into the workbook of
// 260,009 entries (argument: its empty entries stored 0, deflated 1), in a
// child process: no question, the file written, within 5 s of processor
// time and 512 MB on a quiet machine. Its cost is the reading of the
// zip's directory and the package check, each linear in the entries.
void BM_ExportIntoAWorkbookOf260009Entries(benchmark::State& state) {
  const auto exported = [](platform::ScriptedMessageBoxes& boxes) {
    boxes.Answer(platform::mrCancel);
    const bool written = exports::ExportReport(core::curest, 135, false);
    return written && boxes.Shown().empty() ? 0 : 3;
  };
  const int outcome = RunOnWorkbookInChild(state, WorkbookOfEmptyEntries(state.range(0) == 1), exported);
  if (outcome < 0) return;
  if (outcome != 0) return state.SkipWithError("a question was asked, or the export failed");
  WithinTheBound(state);
}

// One report (Detail) of a small estimate exported into a workbook of one
// sheet and as many small parts as the argument, all reached by the
// relationships of one part (200,000 of them: some 22.7 MB), in a child
// process: no question, the file written, within 5 s of processor time and
// 512 MB on a quiet machine. Its cost is the reading of the zip's directory
// and of the one part's relationships, the package check of both files
// (each relationship's part found, every part reached) and the copy.
void BM_ExportIntoAWorkbookOfRelationshipsOfOnePart(benchmark::State& state) {
  const auto exported = [](platform::ScriptedMessageBoxes& boxes) {
    boxes.Answer(platform::mrCancel);
    const bool written = exports::ExportReport(core::curest, 135, false);
    return written && boxes.Shown().empty() ? 0 : 3;
  };
  const int outcome = RunOnWorkbookInChild(state, WorkbookOfParts(state.range(0), Reach::FromOnePart), exported);
  if (outcome < 0) return;
  if (outcome != 0) return state.SkipWithError("a question was asked, or the export failed");
  WithinTheBound(state);
}

// Argument: the empty entries stored (0) or deflated (1). First of the
// registered, after the hostile workbooks, while the process is small.
BENCHMARK(BM_ExportIntoAWorkbookOf260009Entries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
// Argument: the relationships of the one part.
BENCHMARK(BM_ExportIntoAWorkbookOfRelationshipsOfOnePart)
    ->Arg(65'536)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ExportAllTwiceKeepsEverySheet)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
// Argument: 1 the user's workbook, 0 this program's own of as many cells, 2
// of as many bytes.
BENCHMARK(BM_ExportIntoAWorkbookOf100Sheets)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);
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
// Arguments: components, 1 this program's own workbook (0 LibreOffice's
// copy), 1 as a live update reads it (0 as an export).
BENCHMARK(BM_ReadLargestWorkbook)
    ->Args({10000, 0, 0})
    ->Args({10000, 0, 1})
    ->Args({10000, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ExportAllIntoLibreOfficeWorkbook)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LiveUpdateInLibreOfficeWorkbook)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// Second argument: 0 one report exported, 1 the live update.
BENCHMARK(BM_FirstWriteIntoLibreOfficeWorkbook)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Argument: the parts.
BENCHMARK_CAPTURE(BM_PackageCheck, unreached, Reach::Nothing)
    ->RangeMultiplier(4)->Range(1'000, 256'000)->Arg(260'000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(3);
BENCHMARK_CAPTURE(BM_PackageCheck, reached, Reach::ByThousands)
    ->RangeMultiplier(4)->Range(1'000, 256'000)->Arg(260'000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(3);
BENCHMARK_CAPTURE(BM_PackageCheck, one_part, Reach::FromOnePart)
    ->RangeMultiplier(4)->Range(1'000, 256'000)->Arg(200'000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(3);
BENCHMARK(BM_CheckBeforeTheReplace)
    ->RangeMultiplier(4)->Range(1'000, 256'000)->Arg(260'000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(3);

}  // namespace
