// Where each of the model editor's forms opens: centred on the screen or on
// the main window as its form says, its title bar on the screen. The table
// runs on the suite's own screen and again on a screen smaller than the main
// window and on a large one.
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

#include "TormetWindowFixture.h"
#include "commands/gui/CommandForm.h"
#include "editor/gui/SplashForm.h"
#include "support/FormPlacement.h"

namespace tormetgui {
namespace {

using test_support::CheckModalForms;
using test_support::ExpectOnScreen;
using test_support::ExpectPlaced;
using test_support::ScreenArea;

class TormetFormPositions : public TormetFileDialogsTest {
 protected:
  QRect MainWindow() { return form().geometry(); }
  static QWidget* Shown(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
  }
  // The About box, and the command window that Ctrl+C in it shows.
  void ExpectAboutAndCommandsPlaced() {
    commands::TCommandForm commandForm;
    commandForm.SetUpWithoutCommandLanguage();
    form().CommandWindow = &commandForm;
    const int seen = CheckModalForms([this] { ChooseMenuItem("About1"); }, [](QDialog& about) {
      ExpectPlaced(about, ScreenArea());
      QTest::keyClick(&about, Qt::Key_C, Qt::ControlModifier);
    });
    EXPECT_EQ(seen, 1);
    QWidget* commands = Shown("CommandForm");
    ASSERT_NE(commands, nullptr);
    SCOPED_TRACE("Commands");
    ExpectPlaced(*commands, ScreenArea());
    commands->hide();
    form().CommandWindow = nullptr;
  }
};

TEST_F(TormetFormPositions, EachFormOpensWhereItsFormSays) {
  ASSERT_EQ(Start(), -1);
  struct Case {
    const char* form;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"main window", [this] { ExpectPlaced(form(), ScreenArea()); }},
      {"splash",
       [] {
         editor::gui::TSplashForm splash;
         splash.show();
         ExpectPlaced(splash, ScreenArea());
       }},
      {"About Tormet", [this] { ExpectAboutAndCommandsPlaced(); }},
      {"Select Model",
       [this] {
         EXPECT_EQ(CheckModalForms([this] { ChooseMenuItem("SelectCOCOMOModel1"); },
                                   [this](QDialog& d) {
                                     ExpectPlaced(d, MainWindow());
                                     for (const QPushButton* b : d.findChildren<QPushButton*>()) ExpectOnScreen(*b);
                                   }),
                   1);
       }},
      {"Calibration Results",
       [this] {
         ClickTab(editor::gui::kCalibrationPage);
         ChoosePopupItem("TagAll");
         ChoosePopupItem("CalibrateEffortEquationConstant1");
         ASSERT_NE(ResultsWindow(), nullptr);
         ExpectPlaced(*ResultsWindow(), ScreenArea());
         ResultsWindow()->close();
       }},
      {"Calibration Report",
       [this] {
         ClickTab(editor::gui::kCalibrationPage);
         ChoosePopupItem("TagAll");
         ChoosePopupItem("CalibrateEffortEquationConstant1");
         ASSERT_NE(ResultsWindow(), nullptr);
         QTest::mouseClick(ResultsWindow()->findChild<QPushButton*>(QStringLiteral("ReportButton")), Qt::LeftButton);
         Settle();
         QWidget* report = Shown("CalibrationReportForm");
         ASSERT_NE(report, nullptr);
         ExpectPlaced(*report, ScreenArea());
         for (const QPushButton* b : report->findChildren<QPushButton*>()) ExpectOnScreen(*b);
         report->close();
         ResultsWindow()->close();
       }},
      {"Edit History",
       [this] {
         ClickTab(editor::gui::kCalibrationPage);
         auto* grid = form().findChild<QTableWidget*>(QStringLiteral("CGrid"));
         const QPoint row = grid->visualItemRect(grid->item(0, 1)).center();
         QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row);  // the first click of the double click
         QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row);
         Settle();
         QWidget* editor = Shown("HistoryEditForm");
         ASSERT_NE(editor, nullptr);
         ExpectPlaced(*editor, ScreenArea());
         editor->close();
       }},
      {"Help Editor",
       [this] {
         ClickTab(0);  // the sizing worksheet page and its button
         auto* edit = form().findChild<QPushButton*>(QStringLiteral("AddHelpButton"));
         ASSERT_NE(edit, nullptr);
         EXPECT_EQ(CheckModalForms([edit] { QTest::mouseClick(edit, Qt::LeftButton); },
                         [](QDialog& d) { ExpectPlaced(d, ScreenArea()); }),
                   1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    c.check();
  }
}

// The table again on a screen smaller than the main window and on a large one.
TEST(TormetFormPositionScreens, OnASmallAndALargeScreen) {
  test_support::ExpectPassingOnEachScreen("TormetFormPositions.*");
}

}  // namespace
}  // namespace tormetgui
