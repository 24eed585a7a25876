#pragma once
// Where the Sizing page's grid of size-driver counts puts its rows, columns,
// separators and size lines, which dimension runs down the rows, which
// across the columns and which the selector picks, and the command word of
// each cell. Pure arithmetic over the frame's rectangle, without widgets.
#include <QRect>
#include <string>

#include "core/UiState.h"

namespace ui {

// Dimension 0: size drivers; 1: difficulty classes; 2: types of reuse.
struct SizingDimensions {
  int rows = 0;
  int columns = 1;
  int selector = 2;
};
// The dimensions of the orientation chosen on the Preferences menu; a model
// without the reuse dimension always has drivers down and classes across.
SizingDimensions SizingDimensionsOf(core::SizingLayout layout, bool reuseDimension);

// a: the outer margin; b: the gap between the header line and the first row.
struct SizingMargins {
  int a = 12;
  int b = 10;
};
SizingMargins SizingMarginsFor(int rows);

struct SizingGridGeometry {
  int rows = 0, columns = 0;
  QRect frame;
  SizingMargins margins;
  int sizeLineTop = 0;     // the size lines' labels and values
  int headerLineTop = 0;   // the line under the column headers
  int sizeLineRule = 0;    // the line above the size lines
  int columnWidth = 0;
  int cellOffset = 0;      // centres a 48-pixel cell in its column
  int firstCellTop = 0;
  int rowPitch = 0;

  // Rows and columns from 1; separators k = 1..9.
  QRect Cell(int row, int column) const;
  QRect RowLabel(int row) const;
  QRect ColumnHeader(int column) const;
  QRect Separator(int k) const;
  bool SeparatorShown(int k) const { return k == 1 || columns > k - 1; }
};
SizingGridGeometry PlaceSizingGrid(int rows, int columns, QRect frame);

// "WSSZDIST y i0 i1 i2 0 1" for the 0-based positions of the three dimensions.
std::string SizingCellWord(int driver, int sizeClass, int reuse);

}  // namespace ui
