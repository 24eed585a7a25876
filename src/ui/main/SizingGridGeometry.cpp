/*
 * Works out the Sizing page's grid in whole pixels. PlaceSizingGrid derives the margins, lines,
 * column width and row pitch from the frame and the counts, and the rectangle methods only
 * multiply and add those stored values. A geometry must therefore come from PlaceSizingGrid before
 * it is asked for a cell, and be placed again when the frame or a count changes.
 */
#include "ui/main/SizingGridGeometry.h"

#include <array>

namespace ui {

SizingDimensions SizingDimensionsOf(core::SizingLayout layout, bool reuseDimension) {
  if (!reuseDimension) return {};
  // By menu item: rows, columns, selector.
  static constexpr std::array<SizingDimensions, 6> kTable{{
      {0, 1, 2}, {0, 2, 1}, {2, 1, 0}, {2, 0, 1}, {1, 0, 2}, {1, 2, 0}}};
  const auto index = static_cast<std::size_t>(layout);
  // A layout outside the table gets the default: drivers down, classes across.
  return index < kTable.size() ? kTable[index] : SizingDimensions{};
}

SizingMargins SizingMarginsFor(int rows) {
  static constexpr std::array<SizingMargins, 8> kByRows{{
      {30, 40}, {20, 30}, {20, 24}, {12, 12}, {12, 12}, {8, 8}, {6, 6}, {3, 2}}};
  return rows >= 1 && rows <= 8 ? kByRows[static_cast<std::size_t>(rows - 1)] : SizingMargins{};
}

SizingGridGeometry PlaceSizingGrid(int rows, int columns, QRect frame) {
  SizingGridGeometry g;
  g.rows = rows;
  g.columns = columns;
  g.frame = frame;
  g.margins = SizingMarginsFor(rows);
  const int a = g.margins.a, b = g.margins.b;
  const int top = frame.top(), height = frame.height();
  g.sizeLineTop = top + height - a - 17;
  g.headerLineTop = top + 2 * a + 17;
  g.sizeLineRule = top + height - 2 * a - 19;
  // A frame 819 wide with 3 columns gives 600 / 3 = 200 and a cell offset of 76, so column 2's
  // cells start at x 200 + 76 + 215 = 491. Zero columns give width 0 instead of a division by
  // zero.
  g.columnWidth = columns != 0 ? (frame.width() - 219) / columns : 0;
  g.cellOffset = (g.columnWidth - 48) / 2;
  g.firstCellTop = g.headerLineTop + b + 2;
  // Shares the space left between the 24-pixel rows equally among the gaps. Three rows in a frame
  // 300 high from y 0 leave 62, so the pitch is 62 / 2 + 24 = 55. A single row has no gap to
  // divide by and keeps pitch 0.
  if (rows > 1) g.rowPitch = (g.sizeLineRule - g.headerLineTop - 2 - 2 * b - 24 * rows) / (rows - 1) + 24;
  return g;
}

QRect SizingGridGeometry::Cell(int row, int column) const {
  return {(column - 1) * columnWidth + cellOffset + 215, (row - 1) * rowPitch + firstCellTop, 48, 24};
}

QRect SizingGridGeometry::RowLabel(int row) const { return {40, (row - 1) * rowPitch + firstCellTop + 4, 170, 16}; }

QRect SizingGridGeometry::ColumnHeader(int column) const {
  return {(column - 1) * columnWidth + 217, frame.top() + margins.a + 2, columnWidth - 2, 16};
}

QRect SizingGridGeometry::Separator(int k) const {
  const int top = frame.top() + 1;
  return {215 + (k - 1) * columnWidth, top, 2, sizeLineRule - top};
}

std::string SizingCellWord(int driver, int sizeClass, int reuse) {
  return "WSSZDIST y " + std::to_string(driver) + " " + std::to_string(sizeClass) + " " + std::to_string(reuse) +
         " 0 1";
}

}  // namespace ui
