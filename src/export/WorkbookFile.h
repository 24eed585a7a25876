#pragma once
// Writing a workbook model to an .xlsx file and reading one back.
//
// Writing is whole-file and safe: the workbook goes to a new temporary file
// in the same folder, which is renamed over the old file only when every
// write succeeded; on any failure the temporary file is removed and the old
// file is left as it was.
//
// Reading takes back what the model holds (sheet order and names, texts and
// numbers, the comment of A1, pictures, column widths, bold and bordered
// cells) and lists what it cannot carry over: formulas, charts, comments
// other than the live marker, a user's formatting (fonts, fills, number
// formats, alignment, merged cells, conditional formats, validations, links,
// tables) and parts it does not know.
#include <string>
#include <vector>

#include "export/Workbook.h"

namespace exports {

// Writes the workbook; false with a description of the failure in `problem`.
bool SaveWorkbook(const std::string& path, const Workbook& workbook, std::string& problem);

enum class LoadStatus {
  Missing,     // no file of that name
  Loaded,      // read; `lost` lists what a rewrite would not keep
  Unreadable,  // not a workbook this program can read
};

struct LoadedWorkbook {
  Workbook workbook;
  std::vector<std::string> lost;
};

LoadStatus LoadWorkbook(const std::string& path, LoadedWorkbook& loaded, std::string& problem);

}  // namespace exports
