#pragma once
// The notebook's active page and the page-change sequence. The window code
// reports the page the user asks for before the notebook shows it, so the
// leave check of the page being left runs while that page is still the
// active one; the cells and labels are reached through the frame's hooks.
#include <cstdint>
#include <functional>
#include <string>

#include "editor/PageTable.h"

namespace editor {

struct PageFrameHooks {
  // Lays out page 0..30 (placing and configuring its cells) and fills it.
  std::function<void(int page)> LayoutPage = [](int) {};
  // Writes the edited model's values into the page's cells.
  std::function<void(int page)> FillPage = [](int) {};
  std::function<void(LeaveCheck)> RunLeaveCheck = [](LeaveCheck) {};
  std::function<void()> HideAllCells = [] {};
  std::function<void()> HideRowLabels = [] {};
  // Sets and centres the heading label.
  std::function<void(const std::string&)> ShowHeading = [](const std::string&) {};
  std::function<void(int32_t)> SetHelpContext = [](int32_t) {};
  // Focuses the first of kFirstFocusCells that is visible and enabled;
  // false when none qualifies.
  std::function<bool()> FocusFirstCell = [] { return true; };
  // Queues the focus of the Equation Calibration page's history grid.
  std::function<void()> FocusHistoryGridSoon = [] {};
  // Tells the notebook to show the page (without a new change sequence).
  std::function<void(int page)> ShowNotebookPage = [](int) {};
};

PageFrameHooks& pageFrameHooks();

// The active page, 0..30 ("Equations" at start).
int ActivePage();
// The page-change sequence for the page the user asked for: the active cell
// commits, the active page's leave check runs, every cell and row label is
// hidden, then the new page gets its heading, its layout and its help
// context, becomes the active page and its first cell takes the focus. The
// page that is already active changes nothing.
void ChangePage(int page);
// Runs the sequence again for the active page (over the second page, or the
// first when the active page is the second), so its leave check and its
// layout run.
void RefreshTopPage();
// Refreshes the active page: lays it out first when asked, then fills it.
void FillInTopPage(bool relayout);

// Before every file and model command: the four distribution checks in the
// order labor, effort, schedule, activity, whatever page is active; then the
// active page is filled again when it is one of the effort, schedule or
// activity distributions.
void ForceDistributionTotals();

// Back to the first page and harmless hooks.
void ResetPageFrame();

}  // namespace editor
