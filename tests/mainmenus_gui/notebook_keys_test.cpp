// The notebook by keyboard alone, keys pressed where the window system sends
// them: Ctrl+Tab and Ctrl+PageDown walk every page of the model's tab row
// from the first and round to it again, Ctrl+Shift+Tab and Ctrl+PageUp walk
// it backwards, and Tab reaches the tab row, whose Right shows the next page.
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <string>
#include <vector>

#include "mainpages_gui/PagesFixture.h"
#include "ui/controls/MyEdit.h"
#include "ui_gui/WindowReturn.h"

namespace {

using window_return_test::KeyboardWindow;
using window_return_test::PressKey;

struct Walk {
  const char* keys;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int step;
};

const Walk kWalks[] = {
    {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
    {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier, 1},
    {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
    {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier, -1},
};

class NotebookKeysTest : public pages_test::PagesTest {
 protected:
  QTabBar& Tabs() { return *form().TabSet(); }
  // The caption of the tab shown and the name of the page the notebook shows.
  std::string Shown() {
    return Tabs().tabText(Tabs().currentIndex()).toStdString() + " / " +
           form().Notebook()->currentWidget()->objectName().toStdString();
  }
  // What the user sees when the tab is chosen with the mouse.
  std::string ShownByClick(int tab) {
    QTest::mouseClick(&Tabs(), Qt::LeftButton, {}, Tabs().tabRect(tab).center());
    window_return_test::LetItSettle();
    return Shown();
  }
};

TEST_F(NotebookKeysTest, EveryPageIsReachedFromTheFirstAndRoundAgain) {
  StartWith(pages_test::kCocomoII);
  for (const char* model : {pages_test::kCocomoII, pages_test::kCosysmo, pages_test::kCocomo81}) {
    Use(model);
    const int count = Tabs().count();
    ASSERT_GT(count, 2) << model;
    std::vector<std::string> byClick;
    for (int tab = 0; tab < count; ++tab) byClick.push_back(ShownByClick(tab));
    for (const Walk& walk : kWalks) {
      SCOPED_TRACE(std::string(model) + ", " + walk.keys);
      ShownByClick(0);
      for (int pressed = 1; pressed <= count; ++pressed) {
        ASSERT_TRUE(PressKey(walk.key, walk.modifiers)) << "no window has the keyboard";
        EXPECT_EQ(KeyboardWindow(), &form());
        EXPECT_EQ(Shown(), byClick[static_cast<size_t>(((walk.step * pressed) % count + count) % count)])
            << pressed << " pressed";
      }
    }
  }
}

// The field being typed in sends its line when a key changes the page, as a
// click on a tab does.
TEST_F(NotebookKeysTest, AKeyThatChangesThePageCommitsTheField) {
  StartWith(pages_test::kCocomoII);
  ShownByClick(0);
  ui::TMyEdit* size = form().Field("CEDSI");
  QTest::mouseClick(size, Qt::LeftButton);
  LinesSent();
  for (QChar digit : QStringLiteral("4321")) {
    ASSERT_TRUE(PressKey(static_cast<Qt::Key>(digit.unicode())));
  }
  ASSERT_TRUE(PressKey(Qt::Key_PageDown, Qt::ControlModifier));
  const std::vector<std::string> lines = LinesSent();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("4321"), std::string::npos) << lines.front();
  EXPECT_EQ(Tabs().currentIndex(), 1);
}

// Tab goes round the window's controls and reaches the tab row from every
// page (a grid's Tab goes through its cells and on at its last); Right there
// shows the next page.
TEST_F(NotebookKeysTest, TabReachesTheTabRowFromEveryPage) {
  StartWith(pages_test::kCocomoII);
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
