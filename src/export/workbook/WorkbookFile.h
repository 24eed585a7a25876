#pragma once
// Writing a workbook model to an .xlsx file and reading one back.
//
// Writing is whole-file and safe, through the export writers' replacing
// writer (export/FileReplace.h): an old file is replaced only when every write
// succeeded and is left as it was otherwise; a device is written itself.
//
// Reading takes back what the model holds (sheet order and names, texts and
// numbers with the number formats this program writes, the comment of A1,
// pictures, column widths, bold and bordered cells) and lists what it
// cannot hold: formulas, charts, comments other than the live marker, a
// user's formatting (fonts, fills, other number formats, alignment, merged
// cells, conditional formats, validations, links, tables), named ranges,
// custom views, parts it does not know, and sheets the writer cannot write
// (their names, or past the most sheets a workbook holds). An export into a
// workbook that is there does not go through the model: it keeps every part
// it does not write as stored (WorkbookUpdate.h).
#include <string>
#include <string_view>
#include <vector>

#include "export/FileReplace.h"
#include "export/workbook/Workbook.h"

namespace exports {

// Writes the workbook; on failure a description of it in `problem`.
FileWrite WriteWorkbook(const std::string& path, const Workbook& workbook, std::string& problem);
// The same, true when written.
bool SaveWorkbook(const std::string& path, const Workbook& workbook, std::string& problem);

enum class LoadStatus {
  Missing,     // no file of that name
  Loaded,      // read; `lost` lists what a rewrite would not keep
  Unreadable,  // not a workbook this program can read (damaged, or larger than the limits)
};

// What a workbook may cost to be read; a costlier one is not read at all,
// and its reading stops as soon as a budget is passed. Each is one for the
// whole file, shared by all its parts and by all the sheets read at once
// (each thread takes from them as it goes):
// - its work: steps that follow what the work costs (some 60 ns each on the
//   machine below), each charged where it is done: parsing (elements,
//   attributes, every 24 characters as they arrive, the characters of
//   values once more), each part opened, the bytes unpacked, each cell
//   converted and its text as it is deflated (a text that many cells show,
//   for each of them), each entry and every byte of the zip's directory (the
//   program reads it itself: no library reads the zip); and the bytes
//   unpacked and made on their own;
// - its memory: everything the read holds that grows with what the file
//   holds (the reader's records in its own memory resource, the model's
//   cells, pictures and shared texts, the zip's directory), charged before
//   it is taken with the blocks it really takes.
//   The shared-text table takes at most an eighth of it;
// - its processor time: what all its threads spent, the last guard, should
//   a piece of work cost more than its steps say. It is looked at every so
//   many charges, after every call that may take long (the zip's directory
//   read, each piece inflated, each piece parsed) and once at the end: a
//   read past its time is refused, whatever ran last.
// A read stopped by any of them, wherever it stopped (a library that met
// the stop in its own frames among them), is refused as too large.
// The largest workbook this program writes (every report of an estimate of
// 10,000 components, about 3.7 million cells) read whole once LibreOffice
// has saved it (its costliest reading) takes 41.6 million steps, 224 MB unpacked and made and 4.3 MB
// held; and 2.0 to 2.3 s of processor time on an 8-core server at 2.1 GHz
// when quiet (load 1), 3.2 s at load 5, up to 4.3 s at load 9 (a release
// build). Each budget is twice what it takes or more: 84 million steps, 9 s
// of processor time. They keep the reading of any file of up to 25 MB
// within 512 MB (what the read holds, and the parsers and compressors
// besides) and, on a quiet machine, 5 seconds of processor time (no more
// than twice what the largest workbook takes, whatever the work), and stop
// a shape that the steps do not foresee within 9 s
// (bench/export_bench.cpp measures them).
// A build that checks every access (the sanitizers of the test builds) or
// is not optimised runs some times slower: the clock gives it as much more.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__OPTIMIZE__)
inline constexpr long long kSlowBuild = 20;
#else
inline constexpr long long kSlowBuild = 1;
#endif

struct WorkbookLimits {
  static constexpr unsigned long long kUnpackedBytes = 512ull * 1024 * 1024;   // all parts read, unpacked
  static constexpr unsigned long long kHeldBytes = 448ull * 1024 * 1024;       // what the read holds
  static constexpr unsigned long long kSteps = 84'000'000;                     // the work of all parts read
  static constexpr long long kCpuNanoseconds = 9'000'000'000 * kSlowBuild;     // processor time of all threads
  static constexpr long kPictures = 1'000;
  static constexpr int kRows = 1'048'576;                                       // a sheet's rows and columns
  static constexpr int kColumns = 16'384;
};

// The budgets of one read (tests give smaller ones).
struct ReadBudget {
  unsigned long long unpackedBytes = WorkbookLimits::kUnpackedBytes;
  unsigned long long heldBytes = WorkbookLimits::kHeldBytes;
  unsigned long long steps = WorkbookLimits::kSteps;
  long long cpuNanoseconds = WorkbookLimits::kCpuNanoseconds;
};

// What a read took of its budgets.
struct ReadTaken {
  unsigned long long unpackedBytes = 0;
  unsigned long long heldBytes = 0;  // the most held at once
  unsigned long long steps = 0;
  long long cpuNanoseconds = 0;
};

// How a workbook is read.
struct LoadOptions {
  // Sheets are only looked at: their names, places and comments are read,
  // not their cells.
  bool namesOnly = false;
  ReadBudget budget;
};

struct LoadedWorkbook {
  Workbook workbook;
  // What the model does not hold, each item once in the order it was met:
  // the first dozen, each cut to what a screen shows of it, and how many
  // there are in all.
  std::vector<std::string> lost;
  size_t lostCount = 0;
  ReadTaken taken;
};

LoadStatus LoadWorkbook(const std::string& path, LoadedWorkbook& loaded, std::string& problem,
                        const LoadOptions& options = {});

// The styles part this program writes into every workbook it makes (always
// the same).
const std::string& WorkbookStylesPart();

struct ReadAllowance;
// What a read took of its allowance, its processor time as given.
ReadTaken ReadTakenBy(const ReadAllowance& allowance, long long cpuNanoseconds);
// Why a read that passed a budget is refused.
inline constexpr const char* kTooLargeToRead =
    "the file is too large to be read and kept (past what its reading may cost)";

// Why an export leaves a workbook as it was though nothing failed in input
// or output (the file it would write is not sound, or a part of the old one
// is in a form it cannot edit): the problem the writer gives is this mark
// and the reason, and the user is told that the workbook cannot be exported
// into, why, and that it was left as it was.
inline constexpr std::string_view kCannotExportInto = "cannot be exported into: ";
inline std::string CannotExportInto(const std::string& why) { return std::string(kCannotExportInto) + why; }
// Whether a writer's problem is such a refusal.
inline bool IsExportRefusal(std::string_view problem) { return problem.starts_with(kCannotExportInto); }

}  // namespace exports
