/*
 * Stores report texts in rows that grow separately, each only as wide as its last written cell.
 * Writes pass through GridIndex, which throws on a bad number, while reads outside the stored
 * cells give an empty text.
 */
#include "export/grids/ReportGrid.h"

#include <algorithm>

namespace exports {

namespace {
// Cell answers a reference, so the empty text must outlive the call.
const std::string kEmpty;
}

// The wide parameter lets 32,768 be refused before narrowing could change it.
int16_t GridIndex(long long number) {
  if (number < 1 || number > kGridMaxIndex) {
    throw GridRangeError("grid row or column " + std::to_string(number) + " outside 1..32767");
  }
  return static_cast<int16_t>(number);
}

void ReportGrid::Set(long long column, long long row, std::string text) {
  // Both numbers are checked before any resize, so a refused write leaves the table unchanged.
  const int c = GridIndex(column);
  const int r = GridIndex(row);
  if (static_cast<int>(rows_.size()) < r) rows_.resize(static_cast<size_t>(r));
  std::vector<std::string>& cells = rows_[static_cast<size_t>(r - 1)];
  if (static_cast<int>(cells.size()) < c) {
    // A new row is as wide as the widest so far, most likely.
    if (cells.empty()) cells.reserve(std::max(widest_, static_cast<size_t>(c)));
    cells.resize(static_cast<size_t>(c));
    widest_ = std::max(widest_, cells.size());
  }
  cells[static_cast<size_t>(c - 1)] = std::move(text);
}

const std::string& ReportGrid::Cell(int column, int row) const {
  if (row < 1 || column < 1 || row > static_cast<int>(rows_.size())) return kEmpty;
  const std::vector<std::string>& cells = rows_[static_cast<size_t>(row - 1)];
  if (column > static_cast<int>(cells.size())) return kEmpty;
  return cells[static_cast<size_t>(column - 1)];
}

// The cells stay in place, so LastRow and LastColumn do not change.
void ReportGrid::ClearRow(int row) {
  if (row < 1 || row > static_cast<int>(rows_.size())) return;
  for (std::string& cell : rows_[static_cast<size_t>(row - 1)]) cell.clear();
}

int ReportGrid::LastColumn() const {
  size_t last = 0;
  for (const std::vector<std::string>& cells : rows_) last = std::max(last, cells.size());
  return static_cast<int>(last);
}

}  // namespace exports
