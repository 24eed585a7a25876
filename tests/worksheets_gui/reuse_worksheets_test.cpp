// The reuse-factor worksheets driven from their page buttons: a choice sends
// its line once, Cancel puts back the setting from before the dialog, and
// what all worksheets share (help, printing, the largest size).
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "WorksheetFixture.h"
#include "core/Estimate.h"
#include "core/Params.h"
#include "platform/HelpRequests.h"
#include "ui/MyEdit.h"

namespace {

using namespace worksheet_test;
using ui::pages::kMaint;
using ui::pages::kReuse;

TEST_F(WorksheetTest, AReuseLevelIsSentOnceAndItsButtonAgainSendsNothing) {
  StartWith(pages_test::kCocomoII);
  const auto sent = Open(kReuse, "SUButton", [this](ui::TWorksheetDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Software Understanding Worksheet"));
    Click(d, "SU_F_RadioButton");
    EXPECT_TRUE(Checked(d, "SU_F_RadioButton"));
    Click(d, "SU_F_RadioButton");
    EXPECT_FALSE(In(d, "SU_UD_Factor")->isEnabled());
    Click(d, "SU_UD_RadioButton");
    // Once the command has set the kind, the field is open for a value.
    EXPECT_TRUE(In(d, "SU_UD_Factor")->isEnabled());
    Click(d, "OKButton");
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(sent, (std::vector<std::string>{"SWUNDERSTAND f", "SWUNDERSTAND 0"}));
  EXPECT_EQ(Component().susetting & 0x7F, core::skUserValue);
  EXPECT_EQ(Text("SULabel"), " 0");
}

// Two choices, then a value the command refuses: after the error box the
// window system activates the dialog again, and Cancel still puts back what
// the component had before the dialog was opened.
TEST_F(WorksheetTest, CancelAfterChangesAndAnErrorBoxRestoresTheSettingFromBeforeTheDialog) {
  StartWith(pages_test::kCocomoII);
  Run("UNFAMILIAR 0.35");
  const auto sent = Open(kReuse, "UNFMButton", [this](ui::TWorksheetDialog& d) {
    EXPECT_EQ(In<ui::TMyEdit>(d, "UNFM_UD_Factor")->Text(), "0.35");
    Click(d, "UNFM_E_RadioButton");
    Click(d, "UNFM_A_RadioButton");
    Click(d, "UNFM_UD_RadioButton");
    dialog_test::Type(d, "UNFM_UD_Factor", "1.50", true);
    EXPECT_EQ(boxes_.Shown().size(), 1u);
    QApplication::setActiveWindow(&form());
    QApplication::setActiveWindow(&d);
    Settle();
    Click(d, "CancelButton");
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(sent, (std::vector<std::string>{"UNFAMILIAR e", "UNFAMILIAR a", "UNFAMILIAR 0.00",
                                            "UNFAMILIAR \"1.50\"", "GOTO .c"}));
  EXPECT_EQ(Component().unfmsetting & 0x7F, core::skUserValue);
  EXPECT_EQ(Component().unfm, 0.35f);
  EXPECT_EQ(Text("UNFMLabel"), "0.35");
}

TEST_F(WorksheetTest, CancelWithoutChangesSendsNothing) {
  StartWith(pages_test::kCocomoII);
  const auto sent = Open(kReuse, "AAButton", [](ui::TWorksheetDialog& d) {
    Click(d, "Inherit_AA_RadioButton");
    Click(d, "CancelButton");
  });
  EXPECT_EQ(sent, std::vector<std::string>{});
}

TEST_F(WorksheetTest, MaintenanceUnfamiliaritySameAsDevelopmentShowsTheDevelopmentValueDisabled) {
  StartWith(pages_test::kCocomoII);
  Run("UNFAMILIAR c");
  Run("MNUNFAMILIAR =");
  FillAll();
  Open(kMaint, "MNUNFMButton", [](ui::TWorksheetDialog& d) {
    EXPECT_TRUE(Checked(d, "UNFM_EQ_MN_RadioButton"));
    auto* field = In<ui::TMyEdit>(d, "UNFM_UD_MN_Factor");
    EXPECT_EQ(field->Text(), "0.40");
    EXPECT_FALSE(field->isEnabled());
  });
}

// Each reuse worksheet: its caption, its Cancel hint, the help context of
// F1 and of its Help button.
TEST_F(WorksheetTest, EachReuseWorksheetHasItsCaptionAndHelp) {
  struct Case {
    int page;
    const char* button;
    const char* caption;
    int help;
  } cases[] = {
      {kReuse, "AAButton", "Assessment and Assimilation Worksheet", 30100},
      {kReuse, "SUButton", "Software Understanding Worksheet", 30200},
      {kMaint, "SUMNButton", "Software Understanding - Maintenance", 30400},
      {kReuse, "UNFMButton", "Programmer Unfamiliarity Worksheet", 30300},
      {kMaint, "MNUNFMButton", "Programmer Unfamiliarity - Maintenance", 30500},
  };
  StartWith(pages_test::kCocomoII);
  for (const Case& c : cases) {
    platform::ClearHelpRequests();
    Open(c.page, c.button, [&c](ui::TWorksheetDialog& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
      QTest::keyClick(&d, Qt::Key_F1);
      Click(d, "HelpButton");
    });
    EXPECT_EQ(platform::HelpRequests(), (std::vector<int>{c.help, c.help})) << c.button;
  }
}

TEST_F(WorksheetTest, AWorksheetScrollsWhenMadeSmallerButGrowsNoLargerThanDesigned) {
  StartWith(pages_test::kCocomoII);
  Open(kReuse, "SUButton", [](ui::TWorksheetDialog& d) {
    const QSize designed = d.size();
    EXPECT_EQ(designed, QSize(592, 350));
    auto* scroll = d.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    d.resize(400, 200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    d.resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.size(), designed);
  });
}

TEST_F(WorksheetTest, CtrlPPrintsTheWorksheet) {
  StartWith(pages_test::kCocomoII);
  QString printed;
  platform::SetWindowPrintSink([&printed](const QString& title, const QImage& image) {
    printed = title;
    return !image.isNull();
  });
  Open(kReuse, "AAButton", [](ui::TWorksheetDialog& d) { QTest::keyClick(&d, Qt::Key_P, Qt::ControlModifier); });
  EXPECT_EQ(printed, QStringLiteral("Assessment and Assimilation Worksheet"));
}

}  // namespace
