// The model editor without a window manager: the main window has the
// keyboard again as soon as a dialog, the help window, a calibration window
// or a message box closes (Alt+F and Alt+H open their menus, the control
// that had the focus has it), and F1 in a message box or a file dialog is
// F1 in the window it belongs to.
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTableWidget>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "TormetWindowFixture.h"
#include "calibration/gui/CalibrationReportForm.h"
#include "calibration/gui/CalibrationWindows.h"
#include "calibration/gui/HistoryEditForm.h"
#include "commands/gui/CommandForm.h"
#include "core/TextHelpers.h"
#include "editor/ModelFileCommands.h"
#include "editor/gui/SplashForm.h"
#include "editor/gui/TormetHelp.h"
#include "help_gui/HelpShown.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/PrintDestination.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/WindowActivation.h"
#include "support/TestPaths.h"
#include "ui_gui/WindowReturn.h"
#include "ui/controls/MyUpDown.h"

namespace tormetgui {
namespace {

using window_return_test::AnsweredBoxes;
using window_return_test::F1InTheFirstBox;
using window_return_test::HasTheKeyboardSoon;
using window_return_test::KeyboardWindow;
using window_return_test::LetItSettle;
using window_return_test::MenuOfAltKey;
using window_return_test::PressKey;
using window_return_test::TypeFileName;

class TormetWindowReturn : public TormetWindowTest {
 protected:
  void SetUp() override {
    TormetWindowTest::SetUp();
    ASSERT_EQ(Start(), -1);
    fileDialogs_ = std::make_unique<platform::QtFileDialogs>(&form());
    platform::InstallFileDialogs(fileDialogs_.get());
    platform::ClearHelpRequests();
  }
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    platform::InstallFileDialogs(nullptr);
    for (auto* report : form().findChildren<calibration::gui::TReportForm*>()) delete report;
    TormetWindowTest::TearDown();
  }
  // The dialog the gesture opens runs the steps once it has the keyboard;
  // the main window's focused control then is noted.
  void WhileOpen(const std::function<void()>& gesture, const std::function<void(QDialog&)>& steps) {
    int opened = 0;
    platform::InstallModalObserver([&](QDialog& d) {
      if (opened++ > 0) return;
      focusBehind_ = form().focusWidget();
      EXPECT_TRUE(HasTheKeyboardSoon(&d));
      steps(d);
      if (d.isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        d.reject();
      }
    });
    gesture();
    LetItSettle();
    platform::InstallModalObserver(nullptr);
    EXPECT_GE(opened, 1);
  }
  // Import Commands of the 40 history lines, through the file dialog.
  void ImportHistories() {
    WhileOpen([this] { ChooseMenuItem("ImportCommands1"); },
              [](QDialog& d) { TypeFileName(d, WorkedHistoryFile()); });
  }
  // The histories tagged and calibrated from the history grid's pop-up menu:
  // the results window.
  QWidget* Calibrated() {
    ClickTab(editor::gui::kCalibrationPage);
    ChoosePopupItem("TagAll");
    ChoosePopupItem("CalibrateEffortEquationConstant1");
    LetItSettle();
    return ResultsWindow();
  }

  // A right click on the history grid, then a click on the pop-up's item,
  // as the mouse gives them through the window.
  void ChooseFromGridMenu(const char* item) {
    auto* grid = form().Page(editor::gui::kCalibrationPage)->findChild<QTableWidget*>(QStringLiteral("CGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(window_return_test::ChoosePopupItem(grid->viewport(), "HistoryPopupMenu", item)) << item;
    LetItSettle();
  }

  std::unique_ptr<platform::QtFileDialogs> fileDialogs_;
  QPointer<QWidget> focusBehind_;
};

void Click(QDialog& d, const char* name) {
  auto* button = d.findChild<QPushButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

TEST_F(TormetWindowReturn, AfterAnyWindowClosesTheMainWindowHasTheKeyboard) {
  struct Case {
    const char* window;
    const char* how;
    std::function<void()> openAndClose;
  };
  const auto fromMenu = [this](const char* item, std::function<void(QDialog&)> close) {
    return [this, item, close] { WhileOpen([&] { ChooseMenuItem(item); }, close); };
  };
  const auto help = [this](std::function<void(QWidget&)> close) {
    return [this, close] {
      ChooseMenuItem("TormetHelp1");
      ui::TRTFHelpForm& window = *form().HelpWindow();
      ASSERT_TRUE(HasTheKeyboardSoon(&window));
      focusBehind_ = form().focusWidget();
      close(window);
    };
  };
  const Case cases[] = {
      {"Select Model", "OK", fromMenu("SelectCOCOMOModel1", [](QDialog& d) { Click(d, "OK"); })},
      {"Select Model", "Escape", fromMenu("SelectCOCOMOModel1", [](QDialog&) { EXPECT_TRUE(PressKey(Qt::Key_Escape)); })},
      {"About Tormet", "OK", fromMenu("About1", [](QDialog& d) { Click(d, "Button1"); })},
      {"About Tormet", "its frame's close button", fromMenu("About1", [](QDialog& d) { d.close(); })},
      {"help window", "Escape", help([](QWidget&) { EXPECT_TRUE(PressKey(Qt::Key_Escape)); })},
      {"help window", "its frame's close button", help([](QWidget& w) { w.close(); })},
      {"the \"lines read\" box after the file dialog", "OK",
       [this] {
         AnsweredBoxes boxes;
         ImportHistories();
         ASSERT_EQ(boxes.Texts().size(), 1u);
         EXPECT_EQ(boxes.Texts().front(), "   40 lines read, 0 errors.");
       }},
      {"Calibration Results", "Close",
       [this] {
         QWidget* results = Calibrated();
         ASSERT_NE(results, nullptr);
         ASSERT_TRUE(HasTheKeyboardSoon(results));
         QTest::mouseClick(results->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + ", closed by " + c.how);
    ClickTab(0);
    QApplication::setActiveWindow(&form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    LetItSettle();
    focusBehind_ = nullptr;
    c.openAndClose();
    LetItSettle();
    EXPECT_EQ(KeyboardWindow(), &form());
    if (focusBehind_ != nullptr) {
      EXPECT_EQ(QApplication::focusWidget(), focusBehind_.data());
    }
    EXPECT_EQ(MenuOfAltKey(Qt::Key_F), "File");
    EXPECT_EQ(MenuOfAltKey(Qt::Key_H), "Help");
  }
}

// F1 at the keyboard in the box Import Commands ends with, in the
// Calibration Report's Export to CSV dialog (opened once the report's own
// help has been and gone) and in the box of a print of the Edit History
// window: each shows the section of the window it belongs to, never message
// 11. It is F1 in the control that has the focus there: the Edit History
// window keeps its focus while the box is up, and its description, typed
// into, shows the Description page's section, not the window's.
TEST_F(TormetWindowReturn, F1InABoxOrAFileDialogShowsItsOwnersSection) {
  struct Case {
    const char* where;
    std::function<void()> raise;
    const char* heading;
  };
  test_support::TempDir prints("tormet_owner_help_");
  const Case cases[] = {
      {"the print box of the Edit History window, its description typed into",
       [this, &prints] {
         platform::SetPrinterCheck([] { return false; });
         platform::SetSpareFolder(QString::fromStdString(prints.Path().string()));
         ClickTab(editor::gui::kCalibrationPage);
         auto* grid = form().findChild<QTableWidget*>(QStringLiteral("CGrid"));
         ASSERT_NE(grid, nullptr);
         const QPoint row = grid->visualItemRect(grid->item(0, 1)).center();
         QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row);  // the first click of the double click
         QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row);
         QWidget* editor = calibration::gui::HistoryEditForm();
         ASSERT_TRUE(HasTheKeyboardSoon(editor));
         auto* pages = editor->findChild<QTabWidget*>(QStringLiteral("EditPageControl"));
         ASSERT_NE(pages, nullptr);
         for (int tab = 0; tab < pages->count(); ++tab) {
           if (pages->tabText(tab) == QStringLiteral("Description")) {
             QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(tab).center());
           }
         }
         auto* memo = editor->findChild<QPlainTextEdit*>(QStringLiteral("Memo"));
         ASSERT_TRUE(memo != nullptr && memo->isVisible());
         QTest::mouseClick(memo->viewport(), Qt::LeftButton);
         // Typed at, then printed: the keys forget the clicks.
         ASSERT_TRUE(PressKey(Qt::Key_End));
         ASSERT_TRUE(PressKey(Qt::Key_Period));
         ASSERT_TRUE(PressKey(Qt::Key_P, Qt::ControlModifier));
         editor->close();
         platform::ResetPrintDestination();
       },
       "Description"},
      {"the \"lines read\" box", [this] { ImportHistories(); }, "Equations Page"},
      {"the Calibration Report's Export to CSV", [this] {
         QWidget* results = Calibrated();
         ASSERT_NE(results, nullptr);
         ASSERT_TRUE(HasTheKeyboardSoon(results));
         QTest::mouseClick(results->findChild<QPushButton*>(QStringLiteral("ReportButton")), Qt::LeftButton);
         LetItSettle();
         auto* report = form().findChild<calibration::gui::TReportForm*>();
         ASSERT_NE(report, nullptr);
         ASSERT_TRUE(HasTheKeyboardSoon(report));
         // The report's own help first, closed again with Escape.
         EXPECT_TRUE(PressKey(Qt::Key_F1));
         EXPECT_TRUE(PressKey(Qt::Key_Escape));
         WhileOpen([report] { QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("Export")), Qt::LeftButton); },
                   [](QDialog& d) {
                     EXPECT_NE(qobject_cast<QFileDialog*>(&d), nullptr);
                     platform::ClearHelpRequests();
                     EXPECT_TRUE(PressKey(Qt::Key_F1));
                     d.reject();
                   });
         report->close();
         results->close();
       }, "The Calibration Report"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ClickTab(0);
    QApplication::setActiveWindow(&form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    platform::ClearHelpRequests();
    AnsweredBoxes boxes(F1InTheFirstBox());
    c.raise();
    for (const std::string& text : boxes.Texts()) {
      EXPECT_EQ(text.find("Sorry, no help available"), std::string::npos) << text;
    }
    EXPECT_EQ(help_test::TopText(*form().HelpWindow(), platform::HelpRequests(), editor::gui::TormetHelpSection)
                  .toStdString(),
              c.heading);
    form().HelpWindow()->hide();
    LetItSettle();
  }
}

// Calibration Results opened from the history grid's right-click menu has
// the keyboard and shows where it is: F1 there shows its own section, the
// Calibration Report it opens gives the keyboard back to it, and Escape
// closes it, giving the keyboard back to the main window.
TEST_F(TormetWindowReturn, CalibrationResultsFromTheGridsMenuHasTheKeyboard) {
  {
    AnsweredBoxes boxes;
    ImportHistories();
  }
  ClickTab(editor::gui::kCalibrationPage);
  ChooseFromGridMenu("TagAll");
  ChooseFromGridMenu("CalibrateEffortEquationConstant1");
  QWidget* results = ResultsWindow();
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(HasTheKeyboardSoon(results));
  ASSERT_NE(QApplication::focusWidget(), nullptr) << "no control shows the focus";
  EXPECT_EQ(QApplication::focusWidget()->window(), results);
  platform::ClearHelpRequests();
  ASSERT_TRUE(PressKey(Qt::Key_F1));
  EXPECT_EQ(help_test::TopText(*form().HelpWindow(), platform::HelpRequests(), editor::gui::TormetHelpSection)
                .toStdString(),
            "What Each Statistic Means");
  EXPECT_TRUE(PressKey(Qt::Key_Escape));
  EXPECT_EQ(KeyboardWindow(), results) << "after the help window";
  QTest::mouseClick(results->findChild<QPushButton*>(QStringLiteral("ReportButton")), Qt::LeftButton);
  LetItSettle();
  auto* report = form().findChild<calibration::gui::TReportForm*>();
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(HasTheKeyboardSoon(report));
  EXPECT_TRUE(PressKey(Qt::Key_Escape));
  EXPECT_EQ(KeyboardWindow(), results) << "after the report";
  EXPECT_TRUE(PressKey(Qt::Key_Escape));
  EXPECT_FALSE(results->isVisible());
  EXPECT_EQ(KeyboardWindow(), &form());
  EXPECT_EQ(MenuOfAltKey(Qt::Key_F), "File");
}

// Ctrl+C in the About box opens the command window, which takes the
// keyboard (in a control) and the mouse while the box stays open; its Close,
// clicked through the window system, gives the keyboard back to the box.
TEST_F(TormetWindowReturn, TheCommandWindowFromTheAboutBoxCanBeUsedAtOnce) {
  commands::TCommandForm commandWindow;
  commandWindow.SetUpWithoutCommandLanguage();
  form().CommandWindow = &commandWindow;
  WhileOpen([this] { ChooseMenuItem("About1"); },
            [&](QDialog& about) {
              ASSERT_TRUE(PressKey(Qt::Key_C, Qt::ControlModifier));
              ASSERT_TRUE(commandWindow.isVisible());
              EXPECT_TRUE(HasTheKeyboardSoon(&commandWindow));
              // The command line is off here: the first control after it has the keyboard.
              EXPECT_EQ(QApplication::focusWidget(), commandWindow.DebugCheckBox());
              auto* close = commandWindow.findChild<QPushButton*>(QStringLiteral("CloseButton"));
              ASSERT_NE(close, nullptr);
              QTest::mouseClick(commandWindow.windowHandle(), Qt::LeftButton, {},
                                close->mapTo(&commandWindow, close->rect().center()));
              LetItSettle();
              EXPECT_FALSE(commandWindow.isVisible()) << "the click did not reach the command window";
              EXPECT_EQ(KeyboardWindow(), &about);
              EXPECT_TRUE(PressKey(Qt::Key_Escape));
            });
  form().CommandWindow = nullptr;
  EXPECT_EQ(KeyboardWindow(), &form());
}

// Started as its main routine starts it (the splash window, the start-up,
// the splash gone, the main window shown), the model editor's main window
// has the keyboard: Alt+F opens the File menu at once (also on a bare X
// server, in the entry tormet_gui_x11).
class TormetStartup : public TormetWindowTest {};

TEST_F(TormetStartup, TheMainWindowHasTheKeyboardOnceStarted) {
  auto splash = std::make_unique<editor::gui::TSplashForm>();
  splash->ShowNow();
  form_ = std::make_unique<editor::gui::TMainPelmarForm>();
  form_->startUp();
  splash.reset();
  platform::ShowWithTheKeyboard(*form_);
  LetItSettle();
  EXPECT_TRUE(HasTheKeyboardSoon(form_.get()));
  EXPECT_EQ(KeyboardWindow(), form_.get());
  EXPECT_EQ(MenuOfAltKey(Qt::Key_F), "File");
}

// Show Details in the Calibration Results window, started as the program
// starts (also on a bare X server, in the entry tormet_gui_x11): the
// Calibration Report takes the keyboard from the results under it; Escape,
// Ctrl+W and Ctrl+F4 each close the report, not the results, and the
// keyboard goes back to the results it details.
class TormetCalibrationReport : public TormetWindowTest {};

TEST_F(TormetCalibrationReport, TakesTheKeyboardAndGivesItBackToTheResultsWhenClosed) {
  form_ = std::make_unique<editor::gui::TMainPelmarForm>();
  form_->startUp();
  platform::ShowWithTheKeyboard(*form_);
  ASSERT_TRUE(HasTheKeyboardSoon(form_.get()));
  editor::ImportCommandsFile(WorkedHistoryFile());
  ClickTab(editor::gui::kCalibrationPage);
  ChoosePopupItem("TagAll");
  ChoosePopupItem("CalibrateEffortEquationConstant1");
  LetItSettle();
  QWidget* results = ResultsWindow();
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(HasTheKeyboardSoon(results));
  struct Case {
    const char* key;
    Qt::Key pressed;
    Qt::KeyboardModifiers modifiers;
  };
  const Case cases[] = {
      {"Escape", Qt::Key_Escape, Qt::NoModifier},
      {"Ctrl+W", Qt::Key_W, Qt::ControlModifier},
      {"Ctrl+F4", Qt::Key_F4, Qt::ControlModifier},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    QTest::mouseClick(results->findChild<QPushButton*>(QStringLiteral("ReportButton")), Qt::LeftButton);
    LetItSettle();
    QPointer<calibration::gui::TReportForm> report = form().findChild<calibration::gui::TReportForm*>();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(HasTheKeyboardSoon(report));
    EXPECT_TRUE(PressKey(c.pressed, c.modifiers));
    EXPECT_TRUE(QTest::qWaitFor([&] { return report == nullptr; })) << "the report stayed open";
    EXPECT_TRUE(results->isVisible());
    EXPECT_TRUE(HasTheKeyboardSoon(results));
    delete report;
  }
}

// The Activities page of COCOMO_85, the user in activity 8's cell: the
// count lowered to 7 by the up-down's arrow disables that cell and gives
// the focus to activity 1's cell, whether or not the distribution needed the
// repair that a message then tells; after the message's OK the focus is
// still there, and a key typed goes into that cell, never into the model's
// name.
TEST_F(TormetWindowReturn, TheFirstActivityKeepsTheFocusAfterTheRepairMessage) {
  const std::string told = "The Activity Distribution has been modified to maintain all of the totals at 100%.";
  for (const bool repaired : {true, false}) {
    SCOPED_TRACE(repaired ? "activity 8 had a share" : "activity 8 had none");
    SelectModel(QStringLiteral("COCOMO_85"));
    ChooseMenuItem("Activities1");
    auto* upDown = form().findChild<ui::TMyUpDown*>(QStringLiteral("UpDown_Activities"));
    models::ModelRecord& model = *modelfiles::CurrentModel();
    if (model.ActivityCount == 7) {
      AnsweredBoxes back;
      QTest::mouseClick(upDown->UpButton(), Qt::LeftButton);
      LetItSettle();
    }
    ASSERT_EQ(model.ActivityCount, 8);
    // Activity 8's share in every column: one point of activity 1's, or none.
    for (auto& mode : model.ActivityDistribution)
      for (auto& phase : mode)
        for (int size = 0; size < models::kSizeClassCount; ++size) {
          const float moved = repaired ? (phase[1][size] >= 1 ? 1.0f : 0.0f) : -phase[8][size];
          phase[repaired ? 1 : 7][size] -= moved;
          phase[8][size] += moved;
        }
    const std::string name = core::FieldText(model.ShortName);
    QApplication::setActiveWindow(&form());
    ASSERT_TRUE(HasTheKeyboardSoon(&form()));
    QTest::mouseClick(form().Cell(1, 8), Qt::LeftButton);
    LetItSettle();
    ASSERT_EQ(QApplication::focusWidget(), form().Cell(1, 8));
    std::vector<std::string> shown;
    {
      AnsweredBoxes boxes;
      QTest::mouseClick(upDown->DownButton(), Qt::LeftButton);
      LetItSettle();
      shown = boxes.Texts();
    }
    LetItSettle();
    EXPECT_EQ(model.ActivityCount, 7);
    EXPECT_EQ(shown, repaired ? std::vector<std::string>{told} : std::vector<std::string>{});
    EXPECT_EQ(KeyboardWindow(), &form());
    EXPECT_EQ(QApplication::focusWidget(), form().Cell(1, 1));
    const QString first = form().Cell(1, 1)->text();
    EXPECT_TRUE(PressKey(Qt::Key_Q));
    EXPECT_NE(form().Cell(1, 1)->text(), first) << "the key went elsewhere";
    EXPECT_EQ(core::FieldText(model.ShortName), name);
    EXPECT_EQ(form().findChild<QLineEdit*>(QStringLiteral("CalDBName"))->text().trimmed().toStdString(),
              core::TrimTrailing(name));
    PressKey(Qt::Key_Escape);
  }
}

}  // namespace
}  // namespace tormetgui
