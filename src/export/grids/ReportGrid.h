#pragma once
// The table of texts that a report is laid out in before it leaves the
// program as a workbook sheet or a CSV file. Cells are addressed by (column,
// row) from 1; the table grows on demand and a cell never written reads as
// empty. Row and column numbers are 16-bit: a number outside 1..32,767 is a
// range error (GridRangeError), never a write outside the table.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace exports {

inline constexpr int kGridMaxIndex = 32767;

class GridRangeError : public std::range_error {
 public:
  using std::range_error::range_error;
};

// The number when it lies in 1..32,767; GridRangeError otherwise.
int16_t GridIndex(long long number);

class ReportGrid {
 public:
  void Set(long long column, long long row, std::string text);
  // The text of the cell; empty for a cell never written and for row or
  // column 0.
  const std::string& Cell(int column, int row) const;
  // Empties the cells of one row.
  void ClearRow(int row);
  // The last row and column that hold a cell (written, even if empty).
  int LastRow() const { return static_cast<int>(rows_.size()); }
  int LastColumn() const;

 private:
  std::vector<std::vector<std::string>> rows_;  // rows_[row - 1][column - 1]
  size_t widest_ = 0;                           // the most cells of a row
};

// The report's extent as its grid routine reports it.
struct GridExtent {
  int16_t rows = 0;
  int16_t columns = 0;
};

}  // namespace exports
