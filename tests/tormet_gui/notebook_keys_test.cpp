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
#include "ui_gui/WindowReturn.h"

namespace tormetgui {
namespace {

using window_return_test::KeyboardWindow;
using window_return_test::LetItSettle;
using window_return_test::PressKey;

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
  struct Walk {
    const char* keys;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int step;
  };
  const Walk walks[] = {
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
      {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier, 1},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
      {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier, -1},
  };
  ASSERT_EQ(Start(), -1);
  const int count = Tabs().count();
  ASSERT_GT(count, 2);
  std::vector<std::string> byClick;
  for (int tab = 0; tab < count; ++tab) byClick.push_back(ShownByClick(tab));
  for (const Walk& walk : walks) {
    SCOPED_TRACE(walk.keys);
    ShownByClick(0);
    for (int pressed = 1; pressed <= count; ++pressed) {
      ASSERT_TRUE(PressKey(walk.key, walk.modifiers)) << "no window has the keyboard";
      EXPECT_EQ(KeyboardWindow(), &form());
      EXPECT_EQ(Shown(), byClick[static_cast<size_t>(((walk.step * pressed) % count + count) % count)])
          << pressed << " pressed";
    }
  }
  EXPECT_TRUE(BoxTexts().empty());
}

// Tab goes round the window's controls and reaches the tab row from every
// page (a grid's Tab goes through its cells and on at its last); Right there
// shows the next page.
TEST_F(TormetNotebookKeys, TabReachesTheTabRowFromEveryPage) {
  ASSERT_EQ(Start(), -1);
  for (int tab = 0; tab < Tabs().count(); ++tab) {
    const std::string page = ShownByClick(tab);
    int pressed = 0;
    for (; pressed < 400 && QApplication::focusWidget() != &Tabs(); ++pressed) {
      ASSERT_TRUE(PressKey(Qt::Key_Tab));
    }
    EXPECT_EQ(QApplication::focusWidget(), &Tabs()) << page << ": " << pressed << " Tabs";
  }
  ShownByClick(0);
  Tabs().setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(PressKey(Qt::Key_Right));
  EXPECT_EQ(Tabs().currentIndex(), 1);
}

}  // namespace
}  // namespace tormetgui
