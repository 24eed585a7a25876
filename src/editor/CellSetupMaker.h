#pragma once
// One cell of a page as its table gives it: place, picture, length (the
// width follows from it: 8 pixels a character and 8 more), command, hint and
// help context; shown, enabled, and its own arrow neighbour until the page
// links it.
#include <string>

#include "editor/EquationsPage.h"

namespace editor {

struct CellPlace {
  int row;
  int column;
  int left;
  int top;
};

inline CellSetup MakeCell(CellPlace at, const char* picture, int maxLength, std::string command, std::string hint,
                          int helpContext) {
  CellSetup c;
  c.row = at.row;
  c.column = at.column;
  c.left = at.left;
  c.top = at.top;
  c.picture = std::string(picture);
  c.maxLength = maxLength;
  c.width = 8 * maxLength + 8;
  c.command = std::move(command);
  c.hint = std::move(hint);
  c.helpContext = helpContext;
  c.above = c.below = {at.row, at.column};
  return c;
}

// Links cells (first..last, column) of a column: the first and last rows are
// their own neighbours.
inline void LinkColumn(CellSetup& c, int first, int last) {
  c.above = {c.row == first ? first : c.row - 1, c.column};
  c.below = {c.row == last ? last : c.row + 1, c.column};
}

}  // namespace editor
