// Without a window manager every window the estimation program opens from
// its menus takes the keyboard, and the keyboard can leave it again: a report
// window (opened from the Reports menu, or brought back by View > Window
// List) closes by Ctrl+W and Ctrl+F4, a list window of the View menu by its
// Close button reached with Tab; the main window then has the keyboard. (The
// offscreen platform gives the keyboard to every window it shows; the entry
// ui_gui_x11 runs these cases on a bare X server, where a window only shown
// is left without it.)
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "MainWindowFixture.h"
#include "commands/gui/CommandForm.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/WindowActivation.h"
#include "reports/gui/ReportForm.h"
#include "reports/gui/ReportWindows.h"
#include "ui/main/ListWindows.h"
#include "ui_gui/WindowReturn.h"

namespace {

using window_return_test::HasTheKeyboardSoon;
using window_return_test::KeyboardWindow;
using window_return_test::LetItSettle;
using window_return_test::MenuOfAltKey;
using window_return_test::PressKey;

class OpenedWindowKeyboard : public ui_test::MainWindowTest {
 protected:
  // The main window made, started and shown as the main routine does.
  void SetUp() override {
    MainWindowTest::SetUp();
    form_ = std::make_unique<ui::TMainPelmarForm>();
    form_->ScreenHeight = [] { return 1024; };
    form_->startUp();
    platform::ShowWithTheKeyboard(*form_);
    LetItSettle();
    ASSERT_TRUE(HasTheKeyboardSoon(form_.get()));
  }
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    reports::gui::CloseAllReportWindows();
    LetItSettle();
    MainWindowTest::TearDown();
  }
  void Choose(const char* item) {
    QAction* action = ui::MenuItem(*form_, item);
    ASSERT_NE(action, nullptr) << item;
    ASSERT_TRUE(action->isVisible()) << item;
    window_return_test::ChooseMenuItem(form_->menuBar(), action);
    LetItSettle();
  }
  // The report window the menu item opens.
  reports::gui::ReportForm* OpenReport(const char* item) {
    const qsizetype before = reports::gui::OpenReportWindows().size();
    Choose(item);
    if (!QTest::qWaitFor([before] { return reports::gui::OpenReportWindows().size() > before; })) return nullptr;
    return reports::gui::OpenReportWindows().back();
  }
  // View > Window List, the window's entry chosen with the arrow keys and
  // Return.
  void ChooseInWindowList(QWidget* window) {
    platform::InstallModalObserver([window](QDialog& list) {
      ASSERT_TRUE(HasTheKeyboardSoon(&list));
      auto* box = list.findChild<QListWidget*>(QStringLiteral("WindowListBox"));
      ASSERT_NE(box, nullptr);
      const QList<QListWidgetItem*> entries = box->findItems(window->windowTitle(), Qt::MatchExactly);
      ASSERT_EQ(entries.size(), 1);
      EXPECT_TRUE(PressKey(Qt::Key_Home));
      for (int row = 0; row < box->row(entries.front()); ++row) EXPECT_TRUE(PressKey(Qt::Key_Down));
      EXPECT_TRUE(PressKey(Qt::Key_Return));
      if (list.isVisible()) {
        ADD_FAILURE() << "Return left the Window List open";
        list.reject();
      }
    });
    Choose("WindowList1");
    platform::InstallModalObserver(nullptr);
  }
};

TEST_F(OpenedWindowKeyboard, AReportWindowTakesTheKeyboardAndClosesByCtrlWOrCtrlF4) {
  struct Case {
    const char* opened;
    const char* item;
    bool throughWindowList;  // the keyboard given back to the main window, then the report chosen there
    Qt::Key closeKey;
  };
  const Case cases[] = {
      {"Reports > Detail Report", "DetailReport", false, Qt::Key_W},
      {"Reports > Detail Report", "DetailReport", false, Qt::Key_F4},
      {"Reports > Graph Staffing vs. Time", "GraphStaffingvsTime", false, Qt::Key_W},
      {"Reports > Detail Report, then View > Window List", "DetailReport", true, Qt::Key_F4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.opened) + ", closed by Ctrl+" + (c.closeKey == Qt::Key_W ? "W" : "F4"));
    QPointer<reports::gui::ReportForm> report = OpenReport(c.item);
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(HasTheKeyboardSoon(report));
    if (c.throughWindowList) ChooseInWindowList(report);
    ASSERT_TRUE(HasTheKeyboardSoon(report));
    EXPECT_TRUE(PressKey(c.closeKey, Qt::ControlModifier));
    EXPECT_TRUE(QTest::qWaitFor([&] { return report == nullptr; })) << "the report window stayed open";
    EXPECT_TRUE(HasTheKeyboardSoon(form_.get()));
    EXPECT_EQ(MenuOfAltKey(Qt::Key_F), "File");
    reports::gui::CloseAllReportWindows();
    LetItSettle();
  }
}

TEST_F(OpenedWindowKeyboard, AListWindowOfTheViewMenuTakesTheKeyboardAndClosesByItsButton) {
  struct Case {
    const char* item;
    ui::ListWindow window;
    const char* close;
  };
  const Case cases[] = {
      {"EstimateList1", ui::ListWindow::Estimates, "CloseButton"},
      {"ComponentList1", ui::ListWindow::Components, "Close"},
      {"ComponentTreeView1", ui::ListWindow::Tree, "CloseButton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Choose(c.item);
    QWidget* window = ui::ListWindowOf(c.window);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(HasTheKeyboardSoon(window));
    auto* close = window->findChild<QPushButton*>(QString::fromLatin1(c.close));
    ASSERT_NE(close, nullptr);
    for (int tab = 0; tab < 3 && QApplication::focusWidget() != close; ++tab) EXPECT_TRUE(PressKey(Qt::Key_Tab));
    ASSERT_EQ(QApplication::focusWidget(), close);
    EXPECT_TRUE(PressKey(Qt::Key_Space));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(HasTheKeyboardSoon(form_.get()));
    EXPECT_EQ(KeyboardWindow(), form_.get());
  }
}

// Escape, Ctrl+W and Ctrl+F4 close each list window of the View menu, as
// its Close button does; the main window then has the keyboard.
TEST_F(OpenedWindowKeyboard, AListWindowOfTheViewMenuClosesByEscapeCtrlWAndCtrlF4) {
  struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Key keys[] = {{"Escape", Qt::Key_Escape, Qt::NoModifier},
                      {"Ctrl+W", Qt::Key_W, Qt::ControlModifier},
                      {"Ctrl+F4", Qt::Key_F4, Qt::ControlModifier}};
  const std::pair<const char*, ui::ListWindow> windows[] = {{"EstimateList1", ui::ListWindow::Estimates},
                                                            {"ComponentList1", ui::ListWindow::Components},
                                                            {"ComponentTreeView1", ui::ListWindow::Tree}};
  for (const auto& [item, which] : windows) {
    for (const Key& k : keys) {
      SCOPED_TRACE(std::string(item) + ", " + k.name);
      Choose(item);
      QWidget* window = ui::ListWindowOf(which);
      ASSERT_NE(window, nullptr);
      ASSERT_TRUE(HasTheKeyboardSoon(window));
      EXPECT_TRUE(PressKey(k.key, k.modifiers));
      EXPECT_FALSE(window->isVisible());
      EXPECT_TRUE(HasTheKeyboardSoon(form_.get()));
      window->hide();
      LetItSettle();
    }
  }
}

// Ctrl+C in the About box opens the command window with the keyboard in its
// command line; Escape, Ctrl+W and Ctrl+F4 close it, and the main window has
// the keyboard again.
TEST_F(OpenedWindowKeyboard, TheCommandWindowOpensInItsCommandLineAndClosesByItsKeys) {
  commands::TCommandForm commandWindow;
  form_->CommandWindow = &commandWindow;
  const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
      {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_W, Qt::ControlModifier}, {Qt::Key_F4, Qt::ControlModifier}};
  for (const auto& [key, modifiers] : keys) {
    SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
    platform::InstallModalObserver([](QDialog& about) {
      ASSERT_TRUE(HasTheKeyboardSoon(&about));
      EXPECT_TRUE(PressKey(Qt::Key_C, Qt::ControlModifier));
      if (about.isVisible()) about.accept();
    });
    Choose("About1");
    platform::InstallModalObserver(nullptr);
    ASSERT_TRUE(commandWindow.isVisible());
    ASSERT_TRUE(HasTheKeyboardSoon(&commandWindow));
    EXPECT_EQ(QApplication::focusWidget(), commandWindow.CommandLine());
    EXPECT_TRUE(PressKey(key, modifiers));
    EXPECT_FALSE(commandWindow.isVisible());
    EXPECT_TRUE(HasTheKeyboardSoon(form_.get()));
    commandWindow.hide();
  }
  form_->CommandWindow = nullptr;
}

}  // namespace
