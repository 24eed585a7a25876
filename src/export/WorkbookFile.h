#pragma once
// Writing a workbook model to an .xlsx file and reading one back.
//
// Writing is whole-file and safe, through the export writers' replacing
// writer (export/FileReplace.h): an old file is replaced only when every write
// succeeded and is left as it was otherwise; a device is written itself.
//
// Reading takes back what the model holds (sheet order and names, texts and
// numbers, the comment of A1, pictures, column widths, bold and bordered
// cells) and lists what it cannot carry over: formulas, charts, comments
// other than the live marker, a user's formatting (fonts, fills, number
// formats, alignment, merged cells, conditional formats, validations, links,
// tables) and parts it does not know.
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

// What a workbook may hold to be read; a larger one is not read at all.
struct WorkbookLimits {
  static constexpr unsigned long long kPartBytes = 128ull * 1024 * 1024;  // all parts read, unpacked, together
  static constexpr long kCells = 1'000'000;                              // cells and shared texts, each
  static constexpr long kPictures = 1'000;
  static constexpr int kRows = 1'048'576;                                // a sheet's rows and columns
  static constexpr int kColumns = 16'384;
};

struct LoadedWorkbook {
  Workbook workbook;
  std::vector<std::string> lost;
};

LoadStatus LoadWorkbook(const std::string& path, LoadedWorkbook& loaded, std::string& problem);

}  // namespace exports
