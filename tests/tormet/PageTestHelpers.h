#pragma once
// What the page tests share: the model command lines sent while a test
// runs, in order, as the command window's echo sees them; and the check of
// where a page puts one of its cells and what it sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/Hooks.h"
#include "editor/EquationsPage.h"

namespace tormettest {

class SentCommands {
 public:
  SentCommands() {
    core::DebugEnabled = true;
    core::hooks().EchoModelCommand = [this](const std::string& line, int16_t) { lines_.push_back(line); };
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

// The cell stands at (row, column) of the grid and at (left, top) on the
// screen, and its edits go out after `command`.
inline ::testing::AssertionResult CellIs(const editor::CellSetup& s, int row, int column, int left, int top,
                                         const std::string& command) {
  if (s.row == row && s.column == column && s.left == left && s.top == top && s.command == command)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "cell (" << s.row << ", " << s.column << ") at " << s.left << ", " << s.top
                                       << " sending \"" << s.command << "\"";
}

}  // namespace tormettest
