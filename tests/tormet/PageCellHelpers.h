#pragma once
// What the editor's page tests share: a page's cell found by its place in
// the grid, and a value committed in it as the cell protocol sends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EquationsPage.h"
#include "editor/TormetProfile.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace tormettest {

// A copy, so that a table made for the call may go.
inline editor::CellSetup CellAt(const std::vector<editor::CellSetup>& cells, int row, int column) {
  for (const editor::CellSetup& c : cells)
    if (c.row == row && c.column == column) return c;
  ADD_FAILURE() << "no cell (" << row << ", " << column << ")";
  return {};
}

// The cell's prefix, a blank and the text in double quotes, to the command
// processor.
inline void CommitCell(const editor::CellSetup& cell, const std::string& text) {
  std::string line;
  ASSERT_TRUE(editor::EditCellCommandLine(cell.command, text, line));
  modelfiles::TormetCommand(line);
}

}  // namespace tormettest
