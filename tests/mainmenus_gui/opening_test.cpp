// Controls that open another window: the Model page's buttons open the model
// selection dialog and the Equations report as the menus do, and a control
// whose window the program does not have is disabled rather than silent.
#include <QDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "MenusFixture.h"
#include "core/DisplayNames.h"
#include "models/gui/ModelForm.h"
#include "platform/qt/ModalRunner.h"
#include "reports/gui/ReportForm.h"
#include "reports/gui/ReportWindows.h"

namespace {

using menus_test::MenusTest;

class OpeningTest : public MenusTest {
 protected:
  QPushButton* PageButton(const char* name) {
    auto* button = form().findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(button, nullptr) << name;
    EXPECT_EQ(form().findChildren<QPushButton*>(QString::fromLatin1(name)).size(), 1) << name;
    return button;
  }
  void ShowModelPage() {
    form().Notebook()->setCurrentIndex(1);
    Settle();
  }
  // The model of the estimate's kind whose Model page shows the button.
  void ClickOpensTheModelDialog(QPushButton* button) {
    int opened = 0;
    platform::InstallModalObserver([&](QDialog& dialog) {
      ++opened;
      EXPECT_NE(dynamic_cast<models::TModelForm*>(&dialog), nullptr);
      dialog.reject();
    });
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Select &Model..."));
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
    platform::InstallModalObserver(nullptr);
    EXPECT_EQ(opened, 1);
  }
};

TEST_F(OpeningTest, SelectModelOnTheModelPageOpensTheModelDialogForEachFamily) {
  Start();
  ShowModelPage();
  ClickOpensTheModelDialog(PageButton("ModelButton"));
  Given("DBSELECT \"COSYSMO 2.0\"");
  ShowModelPage();
  ClickOpensTheModelDialog(PageButton("Button2"));
}

TEST_F(OpeningTest, ShowEquationsOpensWhatTheEquationCommandOpens) {
  Start();
  reports::gui::CloseAllReportWindows();
  ShowModelPage();
  QPushButton* button = PageButton("EquationButton");
  ASSERT_TRUE(button->isVisible());
  EXPECT_EQ(button->text(), QStringLiteral("Show Equations"));
  LinesSent();
  QTest::mouseClick(button, Qt::LeftButton);
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"EQUATION"});
  QList<reports::gui::ReportForm*> byButton = reports::gui::OpenReportWindows();
  ASSERT_EQ(byButton.size(), 1);
  const uint8_t code = byButton[0]->ReportCode();
  reports::gui::CloseAllReportWindows();
  Settle();
  EXPECT_EQ(Run("EquationsReport"), std::vector<std::string>{"EQUATION"});
  ASSERT_EQ(reports::gui::OpenReportWindows().size(), 1);
  EXPECT_EQ(reports::gui::OpenReportWindows()[0]->ReportCode(), code);
  reports::gui::CloseAllReportWindows();
}

// Until their windows are installed, what opens them is disabled; installed,
// each follows its own rules again.
TEST_F(OpeningTest, ControlsOfWindowsNotInstalledAreDisabled) {
  Start();
  // The start-up installs the Constrain Project dialog and the Create
  // Estimate Wizard; taken out again here.
  ui::menuSeams().ConstrainProject = nullptr;
  ui::menuSeams().EstimateWizard = nullptr;
  ui::EnableSeamControls(form());
  Given("DBSELECT \"APM_88\"");
  const std::vector<const char*> items{"TotalSchedule1", "CreateEstimateWizard1"};
  std::vector<QWidget*> buttons;
  for (const char* name : ui::kWorksheetButtons) buttons.push_back(PageButton(name));
  for (const char* item : items) EXPECT_FALSE(Item(item)->isEnabled()) << item;
  for (QWidget* button : buttons) EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  // A disabled item run anyway opens nothing and does not fail.
  for (const char* item : items) Run(item);

  std::vector<std::string> opened;
  ui::MainMenuSeams& seams = ui::menuSeams();
  seams.ConstrainProject = [&] { opened.push_back("constrain"); };
  seams.EstimateWizard = [&](const std::string& name) { opened.push_back("wizard " + name); };
  seams.OpenWorksheet = [&](const std::string& control) { opened.push_back(control); };
  seams.CostDriverEditor = [&](int slot) { opened.push_back("driver " + core::CostDriverKeyword(slot)); };
  ui::EnableSeamControls(form());
  for (const char* item : items) EXPECT_TRUE(Item(item)->isEnabled()) << item;
  for (QWidget* button : buttons) EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
  for (const char* item : items) Run(item);
  QTest::mouseClick(PageButton("APMButton"), Qt::LeftButton);
  EXPECT_EQ(opened, (std::vector<std::string>{"constrain", "wizard Estimate2", "APMButton"}));
  // The model's rules still hold: APM only for Ada, SCED on the top component.
  Given("DBSELECT \"COCOMO_II.2000_Waterfall\"");
  EXPECT_FALSE(PageButton("APMButton")->isEnabled());
  Given("SUBCOMP Part");
  for (int slot = 0; slot < ui::kDriverSlots; ++slot) {
    if (core::curest->model->DriverEnabled[slot] == 0) continue;
    EXPECT_EQ(form().DriverButton[slot]->isEnabled(), core::CostDriverKeyword(slot) != "SCED")
        << core::CostDriverKeyword(slot);
  }
}

}  // namespace
