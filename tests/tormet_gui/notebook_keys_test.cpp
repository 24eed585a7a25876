// The model editor's notebook by keyboard alone, keys pressed where the
// window system sends them: Ctrl+Tab and Ctrl+PageDown walk every page from
// the first and round to it again, Ctrl+Shift+Tab and Ctrl+PageUp walk it
// backwards, and Tab reaches the tab row from every page.
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <string>
#include <vector>

#include "TormetWindowFixture.h"
#include "ui_gui/NotebookWalks.h"
#include "ui_gui/WindowReturn.h"

namespace tormetgui {
namespace {

using window_return_test::LetItSettle;

class TormetNotebookKeys : public TormetWindowTest {
 protected:
  QTabBar& Tabs() { return *form().TabBar(); }
  // The caption of the tab shown and the page's heading above the notebook.
  std::string Shown() {
    auto* heading = form().findChild<QLabel*>(QStringLiteral("Tab_Label"));
    return Tabs().tabText(Tabs().currentIndex()).toStdString() + " / " + heading->text().toStdString();
  }
  // What the user sees when the tab is chosen with the mouse.
  std::string ShownByClick(int tab) {
    ClickTab(tab);
    LetItSettle();
    return Shown();
  }
};

TEST_F(TormetNotebookKeys, EveryPageIsReachedFromTheFirstAndRoundAgain) {
  ASSERT_EQ(Start(), -1);
  notebook_walks::EveryPageByEveryWalk(
      Tabs(), form(), [this](int tab) { return ShownByClick(tab); }, [this] { return Shown(); });
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(TormetNotebookKeys, TabReachesTheTabRowFromEveryPage) {
  ASSERT_EQ(Start(), -1);
  notebook_walks::TabReachesTheTabRowFromEveryPage(Tabs(), [this](int tab) { return ShownByClick(tab); });
}

}  // namespace
}  // namespace tormetgui
