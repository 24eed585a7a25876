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
#include "ui_gui/NotebookWalks.h"
#include "ui_gui/WindowReturn.h"

namespace {

using window_return_test::PressKey;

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
    SCOPED_TRACE(model);
    Use(model);
    notebook_walks::EveryPageByEveryWalk(
        Tabs(), form(), [this](int tab) { return ShownByClick(tab); }, [this] { return Shown(); });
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

TEST_F(NotebookKeysTest, TabReachesTheTabRowFromEveryPage) {
  StartWith(pages_test::kCocomoII);
  notebook_walks::TabReachesTheTabRowFromEveryPage(Tabs(), [this](int tab) { return ShownByClick(tab); });
}

}  // namespace
