#pragma once
// Writing a workbook model to an .xlsx file and reading one back.
//
// Writing is whole-file and safe, through the export writers' replacing
// writer (export/FileReplace.h): an old file is replaced only when every write
// succeeded and is left as it was otherwise; a device is written itself.
//
// Reading takes back what the model holds (sheet order and names, texts and
// numbers with the number formats this program writes, the comment of A1,
// pictures, column widths, bold and bordered cells) and lists what it cannot
// carry over: formulas, charts, comments other than the live marker, a
// user's formatting (fonts, fills, other number formats, alignment, merged
// cells, conditional formats, validations, links, tables), parts it does not
// know, and sheets the writer cannot write (their names, or past the most
// sheets a workbook holds).
#include <string>
#include <vector>

#include "export/FileReplace.h"
#include "export/Workbook.h"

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
// and its reading stops as soon as a budget is passed. There are two, each
// one for the whole file, shared by all its parts and by all the sheets read
// at once (each thread takes from them as it goes):
// - its work: the bytes unpacked, charged as they come, and a shared text
//   each time a cell shows it (a rewrite writes it for each); and the steps
//   of parsing what was unpacked (two for an element, one for each
//   attribute, one for every 64 characters as they arrive);
// - its memory: every object the read holds (texts and the shared-text
//   table, cells, converted sheets, pictures), charged before it is taken
//   with the blocks it really takes. The shared-text table takes at most an
//   eighth of it, and so do the sheets out of order that are read whole
//   for a rewrite, together.
// The budgets lie above the largest workbook this program writes (every
// report of an estimate of 10,000 components: about 3.7 million cells, some
// 150 MB of parts unpacked once another program has saved it; read back
// whole, it fits them), so that a workbook it wrote can always be read back,
// even where none of its sheets can be copied as they are stored; and they
// keep the reading of any file of up to 25 MB within 512 MB (what the read
// holds, and the parsers and compressors besides) and 5 seconds of
// processor time.
struct WorkbookLimits {
  static constexpr unsigned long long kUnpackedBytes = 512ull * 1024 * 1024;   // all parts read, unpacked
  static constexpr unsigned long long kHeldBytes = 448ull * 1024 * 1024;       // what the read holds
  static constexpr unsigned long long kSteps = 36'000'000;                     // steps of parsing all parts read
  static constexpr long kPictures = 1'000;
  static constexpr int kRows = 1'048'576;                                       // a sheet's rows and columns
  static constexpr int kColumns = 16'384;
};

// The budgets of one read (tests give smaller ones).
struct ReadBudget {
  unsigned long long unpackedBytes = WorkbookLimits::kUnpackedBytes;
  unsigned long long heldBytes = WorkbookLimits::kHeldBytes;
  unsigned long long steps = WorkbookLimits::kSteps;
};

// How a workbook is read for a rewrite.
struct LoadOptions {
  // Sheets about to be replaced whole (names compared as sheet names): only
  // their names and places are read.
  std::vector<std::string> replaced;
  // A sheet that this program wrote and that holds nothing but cells (and
  // the live marker) is not read into the model but carried over: the
  // rewrite copies it from this file as it is stored. Another program's
  // sheet is not read into the model either: its cells are made in this
  // program's form as they are read (several sheets at a time) and held
  // deflated until the rewrite writes them.
  bool carryOver = false;
  // Sheets are only looked at: their names, places and comments are read,
  // not their cells.
  bool namesOnly = false;
  ReadBudget budget;
};

struct LoadedWorkbook {
  Workbook workbook;
  std::vector<std::string> lost;
};

LoadStatus LoadWorkbook(const std::string& path, LoadedWorkbook& loaded, std::string& problem,
                        const LoadOptions& options = {});

// The styles part this program writes into every workbook (always the same,
// so that a sheet's cells keep their formats when it is carried over).
const std::string& WorkbookStylesPart();

}  // namespace exports
