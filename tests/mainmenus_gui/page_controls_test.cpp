// The page controls' buttons: each sends its line, or steps the page.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QStackedWidget>

#include "MenusFixture.h"
#include "platform/qt/WindowPrint.h"
#include "core/Hooks.h"
#include "ui/controls/InputProtocol.h"
#include "core/UiState.h"
#include "platform/qt/ModalRunner.h"
#include "ui/controls/Tags.h"

namespace {

using menus_test::MenusTest;

// Shows the page without the edit of the field it focuses (the page's own
// values are not filled in here).
void ShowPage(ui::TMainPelmarForm& form, int page) {
  // The order matters: the events let the page give its field the focus, which starts an edit, and
  // only then is there an edit to abandon. Otherwise leaving the field could send a line of its
  // own.
  form.Notebook()->setCurrentIndex(page);
  QCoreApplication::processEvents();
  ui::GetInputAbandon(&form);
}


TEST_F(MenusTest, PageButtonsSendTheirLines) {
  Start();
  // The page index in the notebook, the button on it, and exactly the lines one click sends. An
  // empty list means the click must send nothing.
  struct Case {
    int page;
    const char* button;
    std::vector<std::string> sent;
  };
  // The rows run in order on one estimate and build on each other. The filter check box sends a
  // minus first and a plus on the next click, and SSRRadioButton sends its line once and then
  // nothing. Reordering rows changes what they should expect.
  const std::vector<Case> cases{
      {12, "RB_Schedule_Total", {"WSSCHEDULE t"}},
      {12, "RB_Schedule_Phases", {"WSSCHEDULE p"}},
      {12, "RB_Schedule_EQ", {"WSSCHEDULE e"}},
      {11, "EnableFiltersCheckBox", {"EFILTER -"}},  // a new estimate uses its filters
      {11, "EnableFiltersCheckBox", {"EFILTER +"}},
      {11, "EstimateFilterRadioButton", {"EFILTER e"}},  // the estimate's own filters can be edited
      {11, "CopyFilterButton", {"EFILTER c"}},
      {11, "ResetFiltersButton", {"EFILTER r"}},
      {11, "ModelFilterRadioButton", {"EFILTER m"}},
      {6, "SSRRadioButton", {"WSSTARTPOINT 1"}},
      {6, "SSRRadioButton", {}},  // already the start point
      {9, "InheritLCW", {}},      // the estimate uses the model's rates
      {10, "COCOMO81_MN", {"goto .c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ShowPage(form(), c.page);
    QAbstractButton* button = PageButton(c.page, c.button);
    ASSERT_NE(button, nullptr);
    // Drops whatever showing the page sent, so that only the click is measured.
    LinesSent();
    // The click lands near the left edge at half height, where radio buttons and check boxes have
    // their indicator. The centre of a wide one may lie beyond its caption, where it takes no
    // click.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    Settle();
    EXPECT_EQ(LinesSent(), c.sent);
  }
  // Read once after the whole table, so it shows the state that all the rows leave together.
  EXPECT_EQ(core::curest->useamcf, 0);

}

TEST_F(MenusTest, TheFilterPageStepsByFiveIncrementsWithinOneToTwenty) {
  Start();
  int refills = 0;
  // The capture copies the old hook before the assignment replaces it, so fill calls the original
  // and not this wrapper again. The page is still filled as usual, and each filling is counted.
  core::hooks().FillInFilterPage = [&refills, fill = core::hooks().FillInFilterPage] {
    ++refills;
    fill();
  };
  QWidget* bevel = Unique("Bevel_for_Filter");
  ASSERT_NE(bevel, nullptr);
  std::vector<int> shown;
  for (const char* step : {"NextFiltersButton", "NextFiltersButton", "NextFiltersButton", "NextFiltersButton",
                           "PrevFiltersButton", "PrevFiltersButton", "PrevFiltersButton", "PrevFiltersButton"}) {
    ShowPage(form(), 11);
    QAbstractButton* button = PageButton(11, step);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // The bevel's tag holds the first of the five increments shown. Next goes 1, 6, 11, 16 and
    // stops there, since 16 to 20 is the last group, and Prev goes back the same way and stops at
    // 1.
    shown.push_back(ui::Tag(bevel));
  }
  EXPECT_EQ(shown, (std::vector<int>{6, 11, 16, 16, 11, 6, 1, 1}));
  // Three steps forward and three back make six. Showing the page again before each click must
  // therefore not fill it either.
  EXPECT_EQ(refills, 6);  // the last Next and the last Prev find their button disabled
}

TEST_F(MenusTest, PhaseCostSwitchesUseTheCostUnitsWord) {
  Start();
  std::vector<QCheckBox*> inherit;
  std::vector<QCheckBox*> worksheet;
  // The boxes are gathered by name from this page alone, and the size checks below make sure each
  // name stands for exactly one box.
  for (QCheckBox* box : form().Notebook()->widget(8)->findChildren<QCheckBox*>()) {
    if (box->objectName() == QLatin1String("InheritCostCheckBox2")) inherit.push_back(box);
    if (box->objectName() == QLatin1String("LaborCostCheckBox2")) worksheet.push_back(box);
  }
  ASSERT_EQ(inherit.size(), 1u);
  ASSERT_EQ(worksheet.size(), 1u);
  ShowPage(form(), 8);
  // The first click turns the switch away from its present state, so the expected argument depends
  // on that state: 0 when the cost is inherited now, a star when it is not.
  const bool inherits = core::curest->curcomponent->costinherit[2] != 0;
  const std::string argument = inherits ? " 0" : " *";
  LinesSent();
  inherit[0]->click();
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"DDCOST" + argument});
  // Changing the unit changes the word sent from DDCOST to CSTPH 2. The second click also turns
  // the switch back, so the argument is the opposite one: after DDCOST 0 comes CSTPH 2 *.
  core::CostPerPersonHourChecked = true;
  inherit[0]->click();
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{std::string("CSTPH 2") + (inherits ? " *" : " 0")});
  worksheet[0]->click();
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"WSDISTRIB 202 0 0 0 0 0 0 0 0 0 0 0 0"});
}

TEST_F(MenusTest, CtrlPPrintsTheWindowAndTheWindowListShowsOnlyShowingWindows) {
  Start();
  int printed = 0;
  // The sink receives the picture of the window in place of a printer and reports success. It
  // refers to the local counter, so it is removed straight after the key press.
  platform::SetWindowPrintSink([&printed](const QString&, const QImage& picture) {
    EXPECT_FALSE(picture.isNull());
    ++printed;
    return true;
  });
  QTest::keyClick(&form(), Qt::Key_P, Qt::ControlModifier);
  platform::SetWindowPrintSink(nullptr);
  EXPECT_EQ(printed, 1);
  QStringList listed;
  platform::InstallModalObserver([&listed](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("WindowListBox"));
    // If the list is not found the loop does not run and listed stays empty, which makes the check
    // for the main window's title fail.
    for (int i = 0; list != nullptr && i < list->count(); ++i) listed << list->item(i)->text();
    // Closes the modal dialog from within, so that the trigger below can return.
    dialog.reject();
  });
  Item("WindowList1")->trigger();
  platform::InstallModalObserver(nullptr);
  EXPECT_TRUE(listed.contains(form().windowTitle()));
  EXPECT_FALSE(listed.contains(QStringLiteral("Component List")));  // created, not shown
}

}  // namespace
