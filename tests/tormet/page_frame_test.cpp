// The page-change sequence of the notebook, driven without a window.
#include <string>
#include <vector>

#include "editor/PageFrame.h"
#include "TormetFixture.h"

namespace tormettest {
namespace {

// Replaces the hooks of the page change with ones that append a line of text to steps, so that the
// order of a whole sequence can be compared without a window. The tests call ChangePage,
// RefreshTopPage, FillInTopPage or ForceDistributionTotals and then read steps, clearing it first
// when earlier page changes would get in the way. The focusable flag is what the focus hook
// answers, which lets a test play a page where no cell can take the focus.
class PageFrame : public TormetTest {
 protected:
  void SetUp() override {
    TormetTest::SetUp();
    editor::editorHooks().ReleaseActiveControl = [this] { Step("commit"); };
    auto& h = editor::pageFrameHooks();
    h.RunLeaveCheck = [this](editor::LeaveCheck check) {
      // The active page is read while the hook runs, so the step also proves when the page number
      // changes: "leave 1 on 0" means page 0 was still active during its check.
      Step("leave " + std::to_string(static_cast<int>(check)) + " on " + std::to_string(editor::ActivePage()));
    };
    h.HideAllCells = [this] { Step("hide cells"); };
    h.HideRowLabels = [this] { Step("hide labels"); };
    h.ShowHeading = [this](const std::string& text) { Step("heading " + text); };
    h.LayoutPage = [this](int page) { Step("layout " + std::to_string(page)); };
    h.FillPage = [this](int page) { Step("fill " + std::to_string(page)); };
    h.SetHelpContext = [this](int32_t context) { Step("help " + std::to_string(context)); };
    h.FocusFirstCell = [this] {
      Step("focus");
      // The result tells the page change whether a cell took the focus; false leads to the log
      // line tested further down.
      return focusable;
    };
    h.FocusHistoryGridSoon = [this] { Step("grid focus soon"); };
  }
  void Step(const std::string& text) { steps.push_back(text); }

  std::vector<std::string> steps;
  bool focusable = true;
};

TEST_F(PageFrame, TheOldPageIsLeftBeforeTheNewOneIsLaidOut) {
  ASSERT_EQ(editor::ActivePage(), 0);
  editor::ChangePage(8);
  // The frame's own steps in order; what the new page shows is its layout
  // routine's (which fills it), and the window tests check that.
  std::vector<std::string> frame;
  int laidOut = 0;
  for (const std::string& s : steps) {
    // Only the layout of page 8 is counted. Other layout and fill steps are dropped by their
    // prefix (rfind with position 0 matches at the start only), which leaves the frame's own
    // steps.
    if (s == "layout 8") ++laidOut;
    else if (s.rfind("layout", 0) != 0 && s.rfind("fill", 0) != 0) frame.push_back(s);
  }
  // The active control is released before the leave check, and both come before anything is
  // hidden, so the old page is finished while its cells are still there.
  const std::vector<std::string> expected = {"commit",      "leave 1 on 0",          "hide cells", "hide labels",
                                             "heading Effort Distribution", "help 400100", "focus"};
  EXPECT_EQ(frame, expected);
  EXPECT_EQ(laidOut, 1) << "the new page is laid out (and so filled) once";
  EXPECT_EQ(editor::ActivePage(), 8);
  steps.clear();
  editor::ChangePage(8);
  EXPECT_TRUE(steps.empty()) << "the active page again changes nothing";
  // kPageCount is one past the last index and is ignored like the active page, so page 8 is still
  // the one left below.
  editor::ChangePage(editor::kPageCount);
  EXPECT_TRUE(steps.empty());
  editor::ChangePage(3);
  // Step 0 is the commit, so the leave check is step 1. The two ignored calls added nothing, which
  // keeps this index right.
  EXPECT_EQ(steps[1], "leave 3 on 8");
  EXPECT_EQ(steps.back(), "grid focus soon") << "no cell takes the focus on the calibration page";
}

TEST_F(PageFrame, RefreshRunsTheLeaveCheckAndTheLayoutAgain) {
  editor::ChangePage(1);
  steps.clear();
  editor::RefreshTopPage();
  std::vector<std::string> layouts, leaves;
  for (const std::string& s : steps) {
    if (s.rfind("layout", 0) == 0) layouts.push_back(s);
    if (s.rfind("leave", 0) == 0) leaves.push_back(s);
  }
  // The refresh is made of two page changes, 1 to 2 and back to 1. Since a change to the active
  // page does nothing, it has to pass through another page.
  EXPECT_EQ(layouts, (std::vector<std::string>{"layout 2", "layout 1"}));
  EXPECT_EQ(leaves, (std::vector<std::string>{"leave 0 on 1", "leave 0 on 2"}));
  EXPECT_EQ(editor::ActivePage(), 1);
}

TEST_F(PageFrame, HeadingsFollowTheCostUnitWhenThePageIsEntered) {
  editor::SetCostInPersonHours(true);
  editor::ChangePage(18);
  // Commit, leave, hide cells and hide labels are steps 0 to 3, so the heading is step 4. The unit
  // is set before the page is entered, as the heading is shown during the change.
  EXPECT_EQ(steps[4], "heading Default Cost per Person-Hour");
}

TEST_F(PageFrame, FillInTopPageLogsAndLaysOutOnlyWhenAsked) {
  core::DebugEnabled = true;
  editor::FillInTopPage(false);
  editor::FillInTopPage(true);
  // The first call gives "fill 0" alone; the second gives "layout 0" and then "fill 0", so the
  // cells are laid out before they are filled.
  EXPECT_EQ(steps, (std::vector<std::string>{"fill 0", "layout 0", "fill 0"}));
  bool logged = false;
  for (const std::string& line : debugOutput.Lines()) {
    logged = logged || line.find("FillInTopPage(true) for Equations") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

TEST_F(PageFrame, APageWithoutAFocusableCellIsLogged) {
  core::DebugEnabled = true;
  focusable = false;
  editor::ChangePage(2);
  bool logged = false;
  for (const std::string& line : debugOutput.Lines()) {
    logged = logged || line.find("Can't find a ced[r,c] to focus") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

TEST_F(PageFrame, DistributionTotalsAreForcedInOrderAndTheirPageRefilled) {
  struct Case {
    int page;
    bool refilled;
  } cases[] = {{0, false}, {8, true}, {9, true}, {10, true}, {11, false}};
  for (const Case& c : cases) {
    editor::ChangePage(c.page);
    // The steps of the page change itself are dropped, so only those of ForceDistributionTotals
    // are compared.
    steps.clear();
    editor::ForceDistributionTotals();
    std::vector<std::string> expected;
    // The four checks run in this fixed order whatever page is active. On page 9 the steps are
    // "leave 6 on 9", "leave 3 on 9", "leave 4 on 9", "leave 5 on 9" and then "fill 9"; on page 11
    // the fill is missing.
    for (int check : {6, 3, 4, 5}) {
      expected.push_back("leave " + std::to_string(check) + " on " + std::to_string(c.page));
    }
    if (c.refilled) expected.push_back("fill " + std::to_string(c.page));
    EXPECT_EQ(steps, expected) << c.page;
  }
}

}  // namespace
}  // namespace tormettest
