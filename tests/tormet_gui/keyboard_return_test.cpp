// The model editor without a window manager (offscreen, and on a bare X
// server in the entry tormet_gui_x11): whichever window or box a menu item
// or a page opens, once it is closed at the keyboard the control that had
// the keyboard before has it again, never the model's name; a key typed then
// goes into that control.
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "TormetWindowFixture.h"
#include "calibration/History.h"
#include "calibration/HistoryTags.h"
#include "calibration/gui/CalibrationReportForm.h"
#include "calibration/gui/CalibrationWindows.h"
#include "core/TextHelpers.h"
#include "editor/ModelFileCommands.h"
#include "editor/PageTable.h"
#include "modelfiles/EditorServices.h"
#include "platform/FileDialogs.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/WindowActivation.h"
#include "support/FileBytes.h"
#include "ui_gui/KeyboardReturn.h"

namespace tormetgui {
namespace {

using keyboard_return_test::ClosedAtTheKeyboard;
using keyboard_return_test::ExpectTheKeyboardIn;
using window_return_test::HasTheKeyboardSoon;
using window_return_test::LetItSettle;
using window_return_test::PressKey;

class TormetKeyboardReturn : public TormetWindowTest {
 protected:
  // Started as the program starts, the main window shown with the keyboard.
  void SetUp() override {
    TormetWindowTest::SetUp();
    form_ = std::make_unique<editor::gui::TMainPelmarForm>();
    form_->startUp();
    platform::ShowWithTheKeyboard(form());
    ASSERT_TRUE(HasTheKeyboardSoon(&form()));
    LetItSettle();
    fileDialogs_ = std::make_unique<platform::QtFileDialogs>(&form());
    platform::InstallFileDialogs(fileDialogs_.get());
  }
  void TearDown() override {
    platform::InstallFileDialogs(nullptr);
    TormetWindowTest::TearDown();
  }
  QTableWidget* Grid() { return form().findChild<QTableWidget*>(QStringLiteral("CGrid")); }
  QLineEdit* ModelName() { return form().findChild<QLineEdit*>(QStringLiteral("CalDBName")); }
  // A click into the control, through the window, as the mouse gives it.
  void ClickInto(QWidget* control, QPoint at = {}) {
    QWidget* window = control->window();
    if (at.isNull()) at = QPoint(6, control->height() / 2);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, at));
    LetItSettle();
  }
  // The history grid's first row clicked into, on the Equation Calibration page.
  QWidget* HistoryRow() {
    ClickTab(editor::gui::kCalibrationPage);
    QTableWidget* grid = Grid();
    ClickInto(grid->viewport(), grid->visualItemRect(grid->item(0, 1)).center());
    return grid;
  }
  // The last cell of the page shown, clicked into: never the first control.
  QWidget* LastCellOfThePage(int page) {
    ClickTab(page);
    ui::TMyEdit* last = nullptr;
    for (int r = 1; r <= editor::kCellRows; ++r)
      for (int c = 1; c <= editor::kCellColumns; ++c)
        if (form().Cell(r, c)->isVisible() && form().Cell(r, c)->isEnabled()) last = form().Cell(r, c);
    if (last != nullptr) ClickInto(last);
    return last;
  }
  // After a command that opened no window (its menu closed), the model's
  // name has not the keyboard: a key typed leaves it as it was.
  void ExpectNoKeyIntoTheName() {
    const std::string name = ModelName()->text().toStdString();
    EXPECT_NE(QApplication::focusWidget(), ModelName());
    EXPECT_TRUE(PressKey(Qt::Key_Q));
    EXPECT_EQ(ModelName()->text().toStdString(), name);
  }
  // Tab pressed in the window until the named control has the keyboard.
  static QWidget* TabTo(QWidget* window, const char* name) {
    if (window == nullptr) return nullptr;
    QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(name));
    for (int tab = 0; tab < 20 && control != nullptr && QApplication::focusWidget() != control; ++tab) {
      EXPECT_TRUE(PressKey(Qt::Key_Tab));
    }
    return control;
  }

  std::unique_ptr<platform::QtFileDialogs> fileDialogs_;
};

// As the tester found it: Ctrl+Tab three times to Equation Calibration, a
// click on the History1 row, Ctrl+A tags it, Ctrl+C calibrates the
// constant, Return on the box that tells the histories ignored, Escape
// closes Calibration Results: the history grid has the keyboard, and Z, Q
// typed then rename nothing.
TEST_F(TormetKeyboardReturn, TheHistoryGridHasTheKeyboardAfterCalibrationResults) {
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(PressKey(Qt::Key_Tab, Qt::ControlModifier));
  ASSERT_EQ(form().TabBar()->currentIndex(), editor::gui::kCalibrationPage);
  QTableWidget* grid = Grid();
  ASSERT_TRUE(grid->isVisible());
  ASSERT_EQ(grid->item(0, 1)->text().trimmed().toStdString(), "History1");
  ClickInto(grid->viewport(), grid->visualItemRect(grid->item(0, 1)).center());
  ASSERT_EQ(QApplication::focusWidget(), grid);
  ASSERT_TRUE(PressKey(Qt::Key_A, Qt::ControlModifier));
  const std::string shortName = core::FieldText(modelfiles::CurrentModel()->ShortName);
  const QString name = ModelName()->text();
  QWidget* results = nullptr;
  {
    window_return_test::AnsweredBoxes boxes([](QMessageBox&) {
      LetItSettle();
      EXPECT_TRUE(PressKey(Qt::Key_Return));
    });
    ASSERT_TRUE(PressKey(Qt::Key_C, Qt::ControlModifier));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts().front().find("Some of the histories you tagged"), std::string::npos);
    results = ResultsWindow();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(HasTheKeyboardSoon(results));
  }
  ASSERT_TRUE(PressKey(Qt::Key_Escape));
  EXPECT_FALSE(results->isVisible());
  ASSERT_TRUE(HasTheKeyboardSoon(&form()));
  EXPECT_EQ(QApplication::focusWidget(), grid);
  EXPECT_TRUE(PressKey(Qt::Key_Z));
  EXPECT_TRUE(PressKey(Qt::Key_Q));
  EXPECT_EQ(ModelName()->text(), name);
  EXPECT_EQ(core::FieldText(modelfiles::CurrentModel()->ShortName), shortName);
}

// Every item of the menu bar that opens a window or a box, chosen by its
// keys or by the mouse from a cell of the first page or from the history
// grid: each window and box it opens is closed at the keyboard, and that
// control has the keyboard again. An item that opens none, chosen by the
// mouse, leaves the keyboard off the model's name. The pages' menus only
// show a page; Exit ends the program.
TEST_F(TormetKeyboardReturn, EveryMenuItemsWindowsGiveTheKeyboardBack) {
  const std::set<std::string> pageMenus = {"Equation1",      "CostDriver1", "Distribution1",
                                           "FunctionPoint1", "Filters1",    "Customize1"};
  const std::set<std::string> left = {"Exit1"};
  // Copy Model names the copy itself.
  const std::set<std::string> noWindow = {"CopyModel1", "ShowHints1"};
  int item = 0;
  for (QAction* menuAction : form().menuBar()->actions()) {
    QMenu* menu = menuAction->menu();
    if (menu == nullptr || pageMenus.contains(menu->objectName().toStdString())) continue;
    for (QAction* action : keyboard_return_test::CommandItems(menu, true)) {
      const std::string name = action->objectName().toStdString();
      if (left.contains(name)) continue;
      const bool byKeys = item % 2 == 0 && !noWindow.contains(name);
      const bool inGrid = item / 2 % 2 == 1;
      ++item;
      SCOPED_TRACE(name + (byKeys ? " by its keys" : " by the mouse") + (inGrid ? ", from the grid" : ", from a cell"));
      const QPointer<QWidget> control = inGrid ? HistoryRow() : LastCellOfThePage(0);
      ASSERT_NE(control, nullptr);
      ASSERT_EQ(QApplication::focusWidget(), control.data());
      ClosedAtTheKeyboard closing;
      if (!byKeys || !keyboard_return_test::ChooseByKeys(form().menuBar(), action)) ChooseMenuItem(name.c_str());
      const bool back = closing.AllClosedAndBackIn(&form());
      ASSERT_TRUE(back);
      EXPECT_EQ(closing.Opened().empty(), noWindow.contains(name));
      if (closing.Opened().empty()) {
        ExpectNoKeyIntoTheName();
        continue;
      }
      ExpectTheKeyboardIn(control);
      if (!inGrid) PressKey(Qt::Key_Escape);
    }
  }
}

// Every item of the history grid's pop-up menu, by its keys where it has
// them or by the mouse, every history tagged before: each box and window
// (Calibration Results) it opens is closed at the keyboard, and the grid
// has the keyboard again. The tagging items and Create History open none.
TEST_F(TormetKeyboardReturn, EveryHistoryMenuItemsWindowsGiveTheKeyboardBackToTheGrid) {
  editor::ImportCommandsFile(WorkedHistoryFile());
  const std::set<std::string> noWindow = {"CreateHistory1", "DeleteAllUntaggedHistories1", "TagHistory1", "TagAll",
                                          "UnTagall"};
  ClickTab(editor::gui::kCalibrationPage);
  auto* menu = form().findChild<QMenu*>(QStringLiteral("HistoryPopupMenu"));
  ASSERT_NE(menu, nullptr);
  int item = 0;
  for (QAction* action : keyboard_return_test::CommandItems(menu)) {
    const std::string name = action->objectName().toStdString();
    const bool byKeys = !action->shortcut().isEmpty() && item++ % 2 == 0;
    SCOPED_TRACE(name + (byKeys ? " by its keys" : " by the mouse"));
    calibration::TagAllHistories();
    calibration::gui::ShowCalibrationPage();
    const QPointer<QWidget> grid = HistoryRow();
    ASSERT_EQ(QApplication::focusWidget(), grid.data());
    ClosedAtTheKeyboard closing;
    if (byKeys) {
      const QKeyCombination keys = action->shortcut()[0];
      EXPECT_TRUE(PressKey(keys.key(), keys.keyboardModifiers()));
    } else {
      EXPECT_TRUE(window_return_test::ChoosePopupItem(Grid()->viewport(), "HistoryPopupMenu", name.c_str()));
    }
    ASSERT_TRUE(closing.AllClosedAndBackIn(&form()));
    EXPECT_EQ(closing.Opened().empty(), noWindow.contains(name));
    ExpectTheKeyboardIn(grid);
  }
}

// A window the user opened from another window of the program's own, and
// the windows a page opens by its keys, its mouse and its buttons: the control of the
// window the user worked in has the keyboard again once each window and box
// it opened is closed at the keyboard.
TEST_F(TormetKeyboardReturn, TheWindowsOfWindowsAndPagesGiveTheKeyboardBack) {
  editor::ImportCommandsFile(WorkedHistoryFile());
  calibration::TagAllHistories();
  struct Case {
    const char* window;
    // Puts the keyboard on the control, by the user's gestures; the control.
    std::function<QWidget*()> control;
    // The user's gesture that opens the window.
    std::function<void()> gesture;
  };
  const auto results = [this] {
    HistoryRow();
    EXPECT_TRUE(PressKey(Qt::Key_X, Qt::ControlModifier));
    QWidget* window = ResultsWindow();
    EXPECT_TRUE(window != nullptr && HasTheKeyboardSoon(window));
    return window;
  };
  const auto space = [] { EXPECT_TRUE(PressKey(Qt::Key_Space)); };
  const Case cases[] = {
      {"the Calibration Report, from Show Details", [&] { return TabTo(results(), "ReportButton"); }, space},
      {"the help window, by F1 in Calibration Results", [&] { return TabTo(results(), "Button1"); },
       [] { EXPECT_TRUE(PressKey(Qt::Key_F1)); }},
      {"the file dialog of the Calibration Report's Export",
       [&] {
         TabTo(results(), "ReportButton");
         space();
         auto* report = form().findChild<calibration::gui::TReportForm*>();
         EXPECT_TRUE(report != nullptr && HasTheKeyboardSoon(report));
         return TabTo(report, "Export");
       },
       space},
      {"Edit History, by a double click on a history", [this] { return HistoryRow(); },
       [this] {
         QTableWidget* grid = Grid();
         const QPoint row = grid->visualItemRect(grid->item(0, 1)).center();
         QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row);
       }},
      {"the help window, by F1 in a cell", [this] { return LastCellOfThePage(0); },
       [] { EXPECT_TRUE(PressKey(Qt::Key_F1)); }},
      {"the help message editor, by Edit Help Message on the Proxy Sizing page",
       [this] {
         ChooseMenuItem("ProxySizing1");
         LastCellOfThePage(form().TabBar()->currentIndex());
         return TabTo(&form(), "AddHelpButton");
       },
       space},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    const QPointer<QWidget> control = c.control();
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), control.data());
    QWidget* window = control->window();
    {
      ClosedAtTheKeyboard closing;
      c.gesture();
      ASSERT_TRUE(closing.AllClosedAndBackIn(window));
      EXPECT_FALSE(closing.Opened().empty());
    }
    ExpectTheKeyboardIn(control);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &form() && w->isVisible()) w->close();
    LetItSettle();
    // The user's next gesture comes once the main window has the keyboard.
    ASSERT_TRUE(HasTheKeyboardSoon(&form()));
  }
}

// Customize > Activities of COCOMO_85, the keyboard in activity 8's cell:
// an imported command lowers the count to 7, which disables that cell while
// it has the keyboard. The page's first cell takes the keyboard, not the
// next control round to the model's name; after the boxes a key typed goes
// into that cell and the model keeps its name.
TEST_F(TormetKeyboardReturn, ACellDisabledWithTheKeyboardGivesItToThePagesFirstCell) {
  SelectModel(QStringLiteral("COCOMO_85"));
  ChooseMenuItem("Activities1");
  ASSERT_EQ(modelfiles::CurrentModel()->ActivityCount, 8);
  ClickInto(form().Cell(1, 8));
  ASSERT_EQ(QApplication::focusWidget(), form().Cell(1, 8));
  const std::string path = folder_.File("seven_activities.cmd");
  test_support::WriteBytes(path, "78 7\r\n");
  platform::ScriptedFileDialogs scripted;
  platform::InstallFileDialogs(&scripted);
  scripted.Answer(path);
  const std::string name = ModelName()->text().toStdString();
  {
    window_return_test::AnsweredBoxes boxes([](QMessageBox&) {
      LetItSettle();
      EXPECT_TRUE(PressKey(Qt::Key_Return));
    });
    ChooseMenuItem("ImportCommands1");
    LetItSettle();
    EXPECT_EQ(boxes.Texts().size(), 2u);
  }
  EXPECT_EQ(modelfiles::CurrentModel()->ActivityCount, 7);
  ASSERT_TRUE(HasTheKeyboardSoon(&form()));
  ExpectTheKeyboardIn(form().Cell(1, 1));
  EXPECT_EQ(ModelName()->text().toStdString(), name);
}

}  // namespace
}  // namespace tormetgui
