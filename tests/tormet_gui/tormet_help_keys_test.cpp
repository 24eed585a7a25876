// F1 in the model editor's open pop-ups, pressed as the keyboard gives it to
// the window that has the focus: a page's drop-down list, the calibration
// pop-up menu and a menu of the menu bar each show their section and close;
// where nothing has a section, F1 says so once.
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>

#include "calibration/gui/CalibrationPageWidget.h"
#include "calibration/gui/CalibrationWindows.h"
#include "editor/EditorHooks.h"
#include "editor/ModelSelection.h"
#include "editor/PageFrame.h"
#include "editor/PageTable.h"
#include "editor/gui/TormetHelp.h"
#include "help_gui/HelpShown.h"
#include "modelfiles/EditorServices.h"
#include "models/Catalogue.h"
#include "platform/HelpRequests.h"
#include "tormet_gui/TormetWindowFixture.h"
#include "ui/help/HelpKeys.h"
#include "ui/help/HelpWindow.h"

namespace {

// Looked for with find, so the box may hold other words around this sentence.
const char* const kNoHelpForTopic = "Sorry, no help available for this topic.";

// Each test starts the editor, gives a window the focus and sends clicks and F1 to native windows
// instead of calling handlers. That leaves Qt to route the events, including to an open pop-up, as
// it does for real input.
class TormetHelpKeysTest : public tormetgui::TormetWindowTest {
 protected:
  void SetUp() override {
    TormetWindowTest::SetUp();
    ui::ResetHelpKeys();
    ASSERT_EQ(Start(), -1);
    // Drops any request made during start-up, so that the list holds only what the test causes.
    platform::ClearHelpRequests();
  }
  ui::TRTFHelpForm& Help() { return *form().HelpWindow(); }
  void Activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  }
  // A click at the point of the widget through the window system.
  void ClickAt(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* window = widget->window();
    // The event goes to the native window, so the point must be in the window's coordinates: mapTo
    // adds the widget's offset. The window must have been shown, as windowHandle() is null before
    // the native window exists.
    QTest::mouseClick(window->windowHandle(), button, {}, widget->mapTo(window, at));
    Settle();
  }
  void PressF1() {
    QWindow* window = QGuiApplication::focusWindow();
    ASSERT_NE(window, nullptr) << "no window has the focus";
    QTest::keyClick(window, Qt::Key_F1);
    Settle();
  }
  // An unknown caption records a failure and gives page 0; ASSERT cannot be used here because it
  // returns no value.
  int PageNamed(const char* caption) {
    for (int page = 0; page < editor::kPageCount; ++page) {
      if (std::string(editor::Pages()[page].caption) == caption) return page;
    }
    ADD_FAILURE() << "no page " << caption;
    return 0;
  }
};

TEST_F(TormetHelpKeysTest, F1IntoEachKindOfOpenPopUpShowsTheRightSection) {
  models::ModelRecord* model = models::FindModelByName("COSYSMO 2.0");
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(editor::ApplyModelChoice(model, modelfiles::CurrentModel()));
  editor::editorHooks().ShowModelIdentity();
  struct PopUp {
    const char* what;
    const char* heading;
    std::function<void()> open;
  };
  const PopUp popUps[] = {
      {"the reuse classes' drop-down list", "Reuse Weights",
       [this] {
         ClickTab(PageNamed("Reuse Weights"));
         auto* box = form().findChild<QComboBox*>(QStringLiteral("ReuseComboBox"));
         ASSERT_NE(box, nullptr);
         ClickAt(box, box->rect().center());
         ASSERT_TRUE(box->view()->isVisible());
         // Down moves within the open list, so F1 comes while the list is in use.
         QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Down);
       }},
      {"the calibration pop-up menu", "The Equation Calibration Page",
       [this] {
         ClickTab(editor::gui::kCalibrationPage);
         QTableWidget* grid = calibration::gui::CalibrationPage()->Grid();
         ClickAt(grid->viewport(), grid->viewport()->rect().center(), Qt::RightButton);
         QMenu* menu = calibration::gui::CalibrationPage()->PopupMenu();
         ASSERT_TRUE(menu->isVisible());
         // A menu opened by the mouse has no active item; Down picks one, so F1 is pressed on an
         // item.
         QTest::keyClick(menu, Qt::Key_Down);
       }},
      {"the File menu", "The File Menu",
       [this] {
         QMenuBar* bar = form().menuBar();
         ClickAt(bar, bar->actionGeometry(bar->findChild<QMenu*>(QStringLiteral("File1"))->menuAction()).center());
       }},
  };
  for (const PopUp& p : popUps) {
    SCOPED_TRACE(p.what);
    Activate(&form());
    p.open();
    // A failed ASSERT inside open() leaves only that lambda, so this check ends the test if no
    // pop-up came up.
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // Cleared after opening, so that only what F1 itself causes is counted.
    platform::ClearHelpRequests();
    boxes.Clear();
    PressF1();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(help_test::TopText(Help(), platform::HelpRequests(), editor::gui::TormetHelpSection).toStdString(),
              p.heading);
    // front() is evaluated only when the expectation fails, that is, when there is a text to show.
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
    // The next round must start without the help window on top.
    Help().hide();
    Settle();
  }
}

// A window where nothing has a section: F1 gives message 11, once, and asks
// the help for nothing.
TEST_F(TormetHelpKeysTest, F1WhereNothingHasAContextShowsMessage11Once) {
  QWidget bare;
  auto* field = new QLineEdit(&bare);
  bare.resize(200, 60);
  bare.show();
  Activate(&bare);
  // No layout places the field, so it stays at the window's top left corner, at Qt's default size,
  // and (4, 8) falls inside it.
  ClickAt(field, QPoint(4, 8));
  boxes.Clear();
  PressF1();
  // Exactly one box: none would be silence, two a repeated message. ASSERT also guards the front()
  // below.
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts().front().find(kNoHelpForTopic), std::string::npos) << BoxTexts().front();
  EXPECT_TRUE(platform::HelpRequests().empty());
  EXPECT_FALSE(Help().isVisible());
}

}  // namespace
