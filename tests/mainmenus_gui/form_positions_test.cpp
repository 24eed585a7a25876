// Where each form opens: centred on the screen or on its owner as its form
// says, never left at the screen's corner, its title bar on the screen. The
// table runs on the suite's own screen and again on a screen smaller than the
// main window and on a large one.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <functional>
#include <memory>

#include "MenusFixture.h"
#include "commands/gui/CommandForm.h"
#include "export/gui/ReportExport.h"
#include "platform/qt/ModalRunner.h"
#include "support/FormPlacement.h"
#include "support/StartedProgram.h"
#include "ui/dialogs/CostDriverEditor.h"
#include "ui/dialogs/DistributionDialogs.h"
#include "ui/help/HelpWindow.h"
#include "ui/main/ListWindows.h"

namespace {

using menus_test::MenusTest;
using test_support::CheckModalForms;
using test_support::ExpectOnScreen;
using test_support::ExpectPlaced;
using test_support::ScreenArea;

// The real program's screen height, for the choice of the main window's bars.
int ScreenHeight() { return QGuiApplication::primaryScreen()->geometry().height(); }

class FormPositionTest : public MenusTest {
 protected:
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    exports::gui::RunExportDialog() = [](QDialog& dialog) { dialog.exec(); };
    commandsWindow_.reset();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QLatin1String("ReportForm")) delete w;
    }
    MenusTest::TearDown();
  }
  QRect Owner() { return form().geometry(); }
  // The form a menu item opens modally, centred on the anchor.
  void ExpectModalPlaced(const char* item, const std::function<QRect()>& anchor) {
    EXPECT_EQ(CheckModalForms([&] { Item(item)->trigger(); }, [&](QDialog& d) { ExpectPlaced(d, anchor()); }), 1);
  }
  QWidget* ReportWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QLatin1String("ReportForm") && w->isVisible()) return w;
    }
    return nullptr;
  }
  std::unique_ptr<commands::TCommandForm> commandsWindow_;
};

// The Create Estimate Wizard and, from its button, the Cost Driver Wizard.
void ExpectWizardsPlaced(QAction* item) {
  const int seen = CheckModalForms([item] { item->trigger(); }, [](QDialog& dialog) {
    SCOPED_TRACE(dialog.windowTitle().toStdString());
    ExpectPlaced(dialog, ScreenArea());
    auto* launch = dialog.findChild<QPushButton*>(QStringLiteral("LaunchCDWizard"));
    if (launch != nullptr) launch->click();  // the Cost Driver Wizard, checked here too
  });
  EXPECT_EQ(seen, 2);
}

TEST_F(FormPositionTest, EachFormOpensWhereItsFormSays) {
  Start(ScreenHeight());
  Given("SUBCOMP Child");
  Given("DSI 1000");
  struct Case {
    const char* form;
    std::function<void()> check;
  };
  auto owner = [this] { return Owner(); };
  const Case cases[] = {
      {"main window", [this] { ExpectPlaced(form(), ScreenArea()); }},
      {"Commands",
       [this] {
         commandsWindow_ = std::make_unique<commands::TCommandForm>();
         commandsWindow_->show();
         mark_ = commands::LastCommands().echoed;  // the window starts the echo afresh
         ExpectPlaced(*commandsWindow_, ScreenArea());
       }},
      {"report window",
       [this] {
         Given("cdreport");
         ASSERT_NE(ReportWindow(), nullptr);
         ExpectPlaced(*ReportWindow(), ScreenArea());
       }},
      {"Select Export Options",
       [this] {
         int seen = 0;
         exports::gui::RunExportDialog() = [&seen](QDialog& dialog) {
           ++seen;
           dialog.show();
           ExpectPlaced(dialog, ScreenArea());
         };
         ASSERT_NE(ReportWindow(), nullptr);
         ReportWindow()->findChild<QPushButton*>(QStringLiteral("ExportButton"))->click();
         Settle();
         EXPECT_EQ(seen, 1);
       }},
      {"Component List",
       [this] {
         Item("ComponentList1")->trigger();
         Settle();
         ExpectPlaced(*ui::ListWindowOf(ui::ListWindow::Components), Owner());
       }},
      {"Estimate List",
       [this] {
         Item("EstimateList1")->trigger();
         Settle();
         ExpectPlaced(*ui::ListWindowOf(ui::ListWindow::Estimates), Owner());
       }},
      {"Component Tree View",
       [this] {
         Item("ComponentTreeView1")->trigger();
         Settle();
         ExpectPlaced(*ui::ListWindowOf(ui::ListWindow::Tree), Owner());
       }},
      {"Window List", [&] { ExpectModalPlaced("WindowList1", owner); }},
      {"Select Model",
       [this] {
         EXPECT_EQ(CheckModalForms([this] { Item("SelectModelFromList")->trigger(); }, [this](QDialog& d) {
           ExpectPlaced(d, Owner());
           for (const QAbstractButton* button : d.findChildren<QAbstractButton*>()) {
             ExpectOnScreen(*button);
             EXPECT_GE(button->width(), button->sizeHint().width()) << "the whole caption of " << button->text().toStdString();
           }
         }), 1);
       }},
      {"Help",
       [] {
         ui::TRTFHelpForm help;
         help.ShowHelpPage(1);
         QCoreApplication::processEvents();
         ExpectPlaced(help, ScreenArea());
         ExpectOnScreen(*help.HelpRichEdit->verticalScrollBar());
         help.close();
       }},
      {"Create Estimate Wizard and Cost Driver Wizard",
       [this] { ExpectWizardsPlaced(Item("CreateEstimateWizard1")); }},
      {"Constrain Project", [&] { ExpectModalPlaced("TotalSchedule1", owner); }},
      {"SLOC distribution",
       [this] {
         const auto check = [](QDialog& d) { ExpectPlaced(d, ScreenArea()); };
         EXPECT_EQ(CheckModalForms([this] { ui::DistributionClick(form(), "DSI"); }, check), 1);
       }},
      {"Cost Driver Editor",
       [this] {
         // At the main window's top left the first time.
         ui::ResetCostDriverEditorPosition();
         QPushButton* driver = form().DriverButton[0];
         ASSERT_NE(driver, nullptr);
         EXPECT_EQ(CheckModalForms([driver] { driver->click(); }, [this](QDialog& d) {
           EXPECT_EQ(d.frameGeometry().topLeft(), form().frameGeometry().topLeft());
           EXPECT_GE(d.frameGeometry().top(), ScreenArea().top());
         }), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    c.check();
  }
  for (ui::ListWindow w : {ui::ListWindow::Components, ui::ListWindow::Estimates, ui::ListWindow::Tree}) {
    ui::ListWindowOf(w)->hide();
  }
}

// A list window the user moved opens again where it was left.
TEST_F(FormPositionTest, AListWindowReopensWhereTheUserLeftIt) {
  Start(ScreenHeight());
  Item("ComponentList1")->trigger();
  Settle();
  QWidget* list = ui::ListWindowOf(ui::ListWindow::Components);
  list->move(ScreenArea().topLeft() + QPoint(30, 40));
  list->hide();
  Item("ComponentList1")->trigger();
  Settle();
  EXPECT_EQ(list->pos(), ScreenArea().topLeft() + QPoint(30, 40));
  list->hide();
}

// The table again on a screen smaller than the main window and on a large one.
TEST(FormPositionScreens, OnASmallAndALargeScreen) {
  test_support::ExpectPassingOnEachScreen("FormPositionTest.*");
}

}  // namespace
