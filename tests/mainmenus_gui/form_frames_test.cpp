// The buttons each form's frame offers, as its form gives them: the system
// menu (with its close button) always; minimise and maximise only where the
// form has them.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <functional>

#include "MenusFixture.h"
#include "export/gui/ReportExport.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "support/FormPlacement.h"
#include "ui/dialogs/CostDriverEditor.h"
#include "ui/dialogs/DistributionDialogs.h"
#include "ui/help/HelpWindow.h"
#include "ui/worksheets/Worksheets.h"

namespace {

using menus_test::MenusTest;
using test_support::CheckModalForms;

using Buttons = test_support::FrameButtons;
using test_support::kSystemMenuOnly;
using test_support::kWithMaximise;

void ExpectFrame(const QWidget& form, Buttons buttons) { test_support::ExpectFrameButtons(form, buttons); }

class FormFrames : public MenusTest {
 protected:
  // The export dialog runner is a program-wide hook and the modal observer is installed
  // platform-wide, so both are put back here, or one test's replacements would act in the next.
  // Report windows are top-level widgets that outlive the test body, so they are deleted by object
  // name before the base fixture tears down.
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    exports::gui::RunExportDialog() = [](QDialog& dialog) { dialog.exec(); };
    // The loop walks the list returned by value, so deleting a widget does not change what is
    // being iterated.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QLatin1String("ReportForm")) delete w;
    }
    MenusTest::TearDown();
  }
  // The modal forms `open` shows, each of them checked.
  void ExpectModal(const std::function<void()>& open, Buttons buttons, int forms = 1) {
    // The count is compared as well as the buttons: if no form opened, the checker would never
    // run, and without the count the test would pass having checked nothing.
    EXPECT_EQ(CheckModalForms(open, [buttons](QDialog& d) { ExpectFrame(d, buttons); }), forms);
  }
  // Gives null when no report window is visible, so callers assert on the result before using it.
  QWidget* ReportWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QLatin1String("ReportForm") && w->isVisible()) return w;
    }
    return nullptr;
  }
};

TEST_F(FormFrames, EachFormOffersTheButtonsOfItsForm) {
  Start();
  ui::InstallWorksheets();
  Given("SUBCOMP Child");
  Given("DSI 1000");
  struct Case {
    const char* form;
    std::function<void()> check;
  };
  // The checks run in table order against one main window, so what one leaves behind, such as the
  // open report window, is still there for those after it.
  const Case cases[] = {
      {"About", [this] { ExpectModal([this] { Item("About1")->trigger(); }, kSystemMenuOnly); }},
      {"Window List", [this] { ExpectModal([this] { Item("WindowList1")->trigger(); }, kSystemMenuOnly); }},
      {"Select Model", [this] { ExpectModal([this] { Item("SelectModelFromList")->trigger(); }, kWithMaximise); }},
      {"Create Estimate Wizard and Cost Driver Wizard",
       [this] {
         // The checker runs for both dialogs. In the first it finds LaunchCDWizard and clicks it,
         // which opens the second from inside the callback; there the button is not found and the
         // chain ends, giving 2 forms.
         EXPECT_EQ(CheckModalForms([this] { Item("CreateEstimateWizard1")->trigger(); },
                                   [](QDialog& dialog) {
                                     ExpectFrame(dialog, kSystemMenuOnly);
                                     auto* launch = dialog.findChild<QPushButton*>(QStringLiteral("LaunchCDWizard"));
                                     if (launch != nullptr) launch->click();
                                   }),
                   2);
       }},
      {"Constrain Project", [this] { ExpectModal([this] { Item("TotalSchedule1")->trigger(); }, kWithMaximise); }},
      {"SLOC distribution", [this] { ExpectModal([this] { ui::DistributionClick(form(), "DSI"); }, kWithMaximise); }},
      {"Cost Driver Editor",
       [this] {
         // A failed assertion returns from this lambda only, so the later cases still run.
         QPushButton* driver = form().DriverButton[0];
         ASSERT_NE(driver, nullptr);
         ExpectModal([driver] { driver->click(); }, kWithMaximise);
       }},
      {"the reuse worksheets",
       [this] {
         for (const char* control : {"AAButton", "SUButton", "UNFMButton", "SUMNButton", "MNUNFMButton"}) {
           SCOPED_TRACE(control);
           ExpectModal([this, control] { ui::ShowWorksheet(&form(), control); }, kSystemMenuOnly);
         }
       }},
      {"Select Export Options",
       [this] {
         int seen = 0;
         // The replacement uses show() where the default uses exec(), so the click returns without
         // waiting for anyone to close the dialog. It stays installed until TearDown.
         exports::gui::RunExportDialog() = [&seen](QDialog& dialog) {
           ++seen;
           dialog.show();
           ExpectFrame(dialog, kSystemMenuOnly);
         };
         Given("cdreport");
         ASSERT_NE(ReportWindow(), nullptr);
         ReportWindow()->findChild<QPushButton*>(QStringLiteral("ExportButton"))->click();
         Settle();
         EXPECT_EQ(seen, 1);
       }},
      {"Help",
       [] {
         ui::TRTFHelpForm help;
         help.ShowHelpPage(1);
         ExpectFrame(help, kWithMaximise);
         help.close();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    c.check();
  }
}

}  // namespace
