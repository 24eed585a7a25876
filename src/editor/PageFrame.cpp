/*
 * Runs the notebook's page changes and keeps the active page index that they share. ChangePage
 * filters the request, RunChange closes the old page and EnterPage opens the new one, reaching the
 * window through the replaceable hooks. The index switches in the middle of EnterPage: the leave
 * check before it still belongs to the old page, the layout after it to the new one.
 */
#include "editor/PageFrame.h"

#include "core/DebugLog.h"
#include "editor/EditorHooks.h"

namespace editor {

namespace {

int activePage = 0;

constexpr int kCalibrationPage = 3;

std::string CaptionOf(int page) { return std::string(Pages()[page].caption); }

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

void EnterPage(int page) {
  PageFrameHooks& h = pageFrameHooks();
  h.ShowHeading(PageHeading(page));
  // Set before the hooks below, so that code they call sees the new page in ActivePage().
  activePage = page;
  h.ShowNotebookPage(page);
  h.LayoutPage(page);
  h.SetHelpContext(Pages()[page].helpContext);
  if (page == kCalibrationPage) {
    h.FocusHistoryGridSoon();
  } else if (!h.FocusFirstCell()) {
    Log("Can't find a ced[r,c] to focus");
  }
}

void RunChange(int page) {
  PageFrameHooks& h = pageFrameHooks();
  editorHooks().ReleaseActiveControl();
  Log("Notebook Changing to tab " + std::to_string(page) + " (" + CaptionOf(page) + "), from page " +
      CaptionOf(activePage));
  h.RunLeaveCheck(Pages()[activePage].leaveCheck);
  h.HideAllCells();
  h.HideRowLabels();
  EnterPage(page);
}

}  // namespace

PageFrameHooks& pageFrameHooks() {
  static PageFrameHooks hooks;
  return hooks;
}

int ActivePage() { return activePage; }

void ChangePage(int page) {
  if (page < 0 || page >= kPageCount || page == activePage) return;
  RunChange(page);
}

void RefreshTopPage() {
  const int page = activePage;
  // The detour makes the sequence run twice: page 5 goes 5, 1, 5 and page 1 goes 1, 2, 1. Pages 1
  // and 2 have no leave check, so the way back runs none.
  RunChange(page == 1 ? 2 : 1);
  RunChange(page);
}

void FillInTopPage(bool relayout) {
  Log(std::string(relayout ? "FillInTopPage(true) for " : "FillInTopPage(false) for ") + CaptionOf(activePage));
  if (relayout) pageFrameHooks().LayoutPage(activePage);
  pageFrameHooks().FillPage(activePage);
}

void ForceDistributionTotals() {
  PageFrameHooks& h = pageFrameHooks();
  for (LeaveCheck check : {LeaveCheck::LaborDistribution, LeaveCheck::EffortDistribution,
                           LeaveCheck::ScheduleDistribution, LeaveCheck::ActivityDistribution}) {
    h.RunLeaveCheck(check);
  }
  switch (Pages()[activePage].leaveCheck) {
    case LeaveCheck::EffortDistribution:
    case LeaveCheck::ScheduleDistribution:
    case LeaveCheck::ActivityDistribution: h.FillPage(activePage); break;
    default: break;
  }
}

void ResetPageFrame() {
  activePage = 0;
  // Assigns into the same object, so references from pageFrameHooks() stay valid.
  pageFrameHooks() = PageFrameHooks();
}

}  // namespace editor
