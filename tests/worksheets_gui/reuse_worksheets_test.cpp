// The reuse-factor worksheets driven from their page buttons: a choice sends
// its line once, Cancel puts back the setting from before the dialog, and
// what all worksheets share (help, printing, the largest size).
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "WorksheetFixture.h"
#include "core/Estimate.h"
#include "core/Params.h"
#include "platform/HelpRequests.h"
#include "ui/controls/MyEdit.h"

namespace {

using namespace worksheet_test;
using ui::pages::kMaint;
using ui::pages::kReuse;

// Three clicks send two lines. The repeated click asks for the kind the component already holds,
// so no line goes out for it, and the exact comparison with `sent` at the end would show an extra
// one.
TEST_F(WorksheetTest, AReuseLevelIsSentOnceAndItsButtonAgainSendsNothing) {
  StartWith(pages_test::kCocomoII);
  const auto sent = Open(kReuse, "SUButton", [this](ui::TWorksheetDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Software Understanding Worksheet"));
    Click(d, "SU_F_RadioButton");
    EXPECT_TRUE(Checked(d, "SU_F_RadioButton"));
    Click(d, "SU_F_RadioButton");
    // A level chosen by letter leaves the value field closed. Only the "User Defined:" choice
    // opens it.
    EXPECT_FALSE(In(d, "SU_UD_Factor")->isEnabled());
    Click(d, "SU_UD_RadioButton");
    // Once the command has set the kind, the field is open for a value.
    EXPECT_TRUE(In(d, "SU_UD_Factor")->isEnabled());
    Click(d, "OKButton");
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(sent, (std::vector<std::string>{"SWUNDERSTAND f", "SWUNDERSTAND 0"}));
  // The mask drops the top bit of the setting byte, so only the kind is compared. The rules test
  // for the choice lines treats 8 and 8 | 0x80 as the same kind in the same way.
  EXPECT_EQ(Component().susetting & 0x7F, core::skUserValue);
  // The leading blank belongs to the text the page shows, so the comparison is with " 0" and not
  // "0".
  EXPECT_EQ(Text("SULabel"), " 0");
}

// Every radio button of every reuse worksheet, clicked in turn on a
// subcomponent: the caption it shows, the line it sends, and the button
// chosen once the command has set the kind. The walk starts from a value of
// the user's own and ends on "User Defined:", so each click is a change.
TEST_F(WorksheetTest, EveryChoiceOfEveryReuseWorksheetSendsItsLine) {
  // One radio button by its object name. The order of the choices within a sheet is the order of
  // the clicks, and so also the order in which the lines are expected.
  struct Choice {
    const char* button;
    const char* caption;
    const char* line;
  };
  // The setup line gives the factor a value of the user's own before the dialog opens. Without it
  // a factor that already inherits would send nothing for the first click, on the inherit button,
  // and the comparison would be one line short.
  struct Sheet {
    int page;
    const char* opener;
    const char* setup;
    std::vector<Choice> choices;
  };
  const char* const inherit = "Inherit from Parent Component";
  // Only the two maintenance sheets use this caption. Their "=" line takes over the development
  // factor, a choice the development sheets do not offer.
  const char* const same = "Use Development Setting";
  const char* const user = "User Defined:";
  // A caption with "&&" is meant literally: a Qt button returns its raw text, in which a doubled
  // ampersand stands for the single one drawn on screen. The letters also differ by sheet: the
  // understanding sheets start at b, and assessment ends at e.
  const Sheet sheets[] = {
      {kReuse, "AAButton", "ASSESSMENT 4",
       {{"Inherit_AA_RadioButton", inherit, "ASSESSMENT *"},
        {"AA_A_RadioButton", "No Assessment or Assimilation Required", "ASSESSMENT a"},
        {"AA_B_RadioButton", "Basic module Search and Documentation", "ASSESSMENT b"},
        {"AA_C_RadioButton", "Some module Test && Evaluation, Documentation", "ASSESSMENT c"},
        {"AA_D_RadioButton", "Considerable module Test && Evaluation, Documentation", "ASSESSMENT d"},
        {"AA_E_RadioButton", "Extensive module Test && Evaluation, Documentation", "ASSESSMENT e"},
        {"AA_UD_RadioButton", user, "ASSESSMENT 0"}}},
      {kReuse, "SUButton", "SWUNDERSTAND 20",
       {{"Inherit_SU_RadioButton", inherit, "SWUNDERSTAND *"},
        {"SU_B_RadioButton", "Very High", "SWUNDERSTAND b"},
        {"SU_C_RadioButton", "High", "SWUNDERSTAND c"},
        {"SU_D_RadioButton", "Nominal", "SWUNDERSTAND d"},
        {"SU_E_RadioButton", "Low", "SWUNDERSTAND e"},
        {"SU_F_RadioButton", "Very Low", "SWUNDERSTAND f"},
        {"SU_UD_RadioButton", user, "SWUNDERSTAND 0"}}},
      {kMaint, "SUMNButton", "MNUNDERSTAND 20",
       {{"Inherit_SU_MN_RadioButton", inherit, "MNUNDERSTAND *"},
        {"SU_EQ_MN_RadioButton", same, "MNUNDERSTAND ="},
        {"SU_B_MN_RadioButton", "Very High", "MNUNDERSTAND b"},
        {"SU_C_MN_RadioButton", "High", "MNUNDERSTAND c"},
        {"SU_D_MN_RadioButton", "Nominal", "MNUNDERSTAND d"},
        {"SU_E_MN_RadioButton", "Low", "MNUNDERSTAND e"},
        {"SU_F_MN_RadioButton", "Very Low", "MNUNDERSTAND f"},
        {"SU_UD_MN_RadioButton", user, "MNUNDERSTAND 0"}}},
      {kReuse, "UNFMButton", "UNFAMILIAR 0.35",
       {{"InheritUNFM", inherit, "UNFAMILIAR *"},
        {"UNFM_A_RadioButton", "Completely familiar", "UNFAMILIAR a"},
        {"UNFM_B_RadioButton", "Mostly familiar", "UNFAMILIAR b"},
        {"UNFM_C_RadioButton", "Somewhat familiar", "UNFAMILIAR c"},
        {"UNFM_D_RadioButton", "Considerably familiar", "UNFAMILIAR d"},
        {"UNFM_E_RadioButton", "Mostly unfamiliar", "UNFAMILIAR e"},
        {"UNFM_F_RadioButton", "Completely unfamiliar", "UNFAMILIAR f"},
        {"UNFM_UD_RadioButton", user, "UNFAMILIAR 0.00"}}},
      {kMaint, "MNUNFMButton", "MNUNFAMILIAR 0.35",
       {{"InheritMNUNFM", inherit, "MNUNFAMILIAR *"},
        {"UNFM_EQ_MN_RadioButton", same, "MNUNFAMILIAR ="},
        {"UNFM_A_MN_RadioButton", "Completely familiar", "MNUNFAMILIAR a"},
        {"UNFM_B_MN_RadioButton", "Mostly familiar", "MNUNFAMILIAR b"},
        {"UNFM_C_MN_RadioButton", "Somewhat familiar", "MNUNFAMILIAR c"},
        {"UNFM_D_MN_RadioButton", "Considerably familiar", "MNUNFAMILIAR d"},
        {"UNFM_E_MN_RadioButton", "Mostly unfamiliar", "MNUNFAMILIAR e"},
        {"UNFM_F_MN_RadioButton", "Completely unfamiliar", "MNUNFAMILIAR f"},
        {"UNFM_UD_MN_RadioButton", user, "MNUNFAMILIAR 0.00"}}},
  };
  StartWith(pages_test::kCocomoII);
  // The inherit buttons speak of a parent component, so the walk works on a subcomponent. All the
  // sheets change this same one, each its own factor.
  Run("SUBCOMP Part");
  for (const Sheet& s : sheets) {
    SCOPED_TRACE(s.opener);
    // The setup runs before Open, so its line is not among those Open returns, and `sent` holds
    // only what the clicks caused.
    Run(s.setup);
    FillAll();
    const auto sent = Open(s.page, s.opener, [&s](ui::TWorksheetDialog& d) {
      for (const Choice& c : s.choices) {
        EXPECT_EQ(In<QAbstractButton>(d, c.button)->text().toStdString(), c.caption) << c.button;
        Click(d, c.button);
        EXPECT_TRUE(Checked(d, c.button)) << c.button;
      }
      Click(d, "OKButton");
    });
    std::vector<std::string> lines;
    for (const Choice& c : s.choices) lines.push_back(c.line);
    // Whole lists are compared, so a missing, doubled or swapped line fails. The SUButton sheet,
    // for example, must give seven lines, from "SWUNDERSTAND *" through b to f and then
    // "SWUNDERSTAND 0"; OK adds none.
    EXPECT_EQ(sent, lines);
  }
  // Checked once for all the sheets: no choice may have led to a message box, as the refused value
  // in the next test does.
  EXPECT_TRUE(boxes_.Shown().empty());
}

// Two choices, then a value the command refuses: after the error box the
// window system activates the dialog again, and Cancel still puts back what
// the component had before the dialog was opened.
TEST_F(WorksheetTest, CancelAfterChangesAndAnErrorBoxRestoresTheSettingFromBeforeTheDialog) {
  StartWith(pages_test::kCocomoII);
  // This is the setting Cancel has to bring back, a user value of 0.35. It differs from every
  // state the clicks below pass through.
  Run("UNFAMILIAR 0.35");
  const auto sent = Open(kReuse, "UNFMButton", [this](ui::TWorksheetDialog& d) {
    EXPECT_EQ(In<ui::TMyEdit>(d, "UNFM_UD_Factor")->Text(), "0.35");
    // Two levels in a row make sure that Cancel goes back to the opening of the dialog and not
    // just one step. Undoing only the last choice would not reach 0.35.
    Click(d, "UNFM_E_RadioButton");
    Click(d, "UNFM_A_RadioButton");
    // This sends "UNFAMILIAR 0.00", which makes the kind a user value and so opens the field for
    // the typing that follows.
    Click(d, "UNFM_UD_RadioButton");
    // 1.50 lies above the 1.0 that the field's hint gives as the upper end. The line is still
    // sent, with the typed text in quotes, and it is the command that refuses it with a single
    // box.
    dialog_test::Type(d, "UNFM_UD_Factor", "1.50", true);
    EXPECT_EQ(boxes_.Shown().size(), 1u);
    // Activating the main window and then the dialog repeats what happens after a message box
    // closes. If the dialog saved its setting afresh on each activation, it would now hold the
    // state after the clicks, and Cancel could no longer find 0.35.
    QApplication::setActiveWindow(&form());
    QApplication::setActiveWindow(&d);
    Settle();
    Click(d, "CancelButton");
    EXPECT_FALSE(d.isVisible());
  });
  // Cancel adds only "GOTO .c" to the list. No UNFAMILIAR line carries 0.35 back, so the old
  // setting returns without a command of its own.
  EXPECT_EQ(sent, (std::vector<std::string>{"UNFAMILIAR e", "UNFAMILIAR a", "UNFAMILIAR 0.00",
                                            "UNFAMILIAR \"1.50\"", "GOTO .c"}));
  EXPECT_EQ(Component().unfmsetting & 0x7F, core::skUserValue);
  // The floats are compared exactly, so the value must come back as it was stored, not rounded on
  // the way.
  EXPECT_EQ(Component().unfm, 0.35f);
  EXPECT_EQ(Text("UNFMLabel"), "0.35");
}

// The component inherits this factor already, so the click on the inherit button changes nothing.
// Cancel then finds nothing to put back and leaves out even the "GOTO .c" that the test above
// expects.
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
  // The maintenance factor gets no number of its own here: "=" points it at the development
  // factor, which level c puts at 0.40. The field shows that figure, but stays closed because it
  // is not a user value.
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

// Each reuse worksheet: its caption, designed size, group box, the hints of
// its field and of Cancel, the help context of F1 and of its Help button.
TEST_F(WorksheetTest, EachReuseWorksheetHasItsCaptionAndHelp) {
  const char* const whole = "Enter a number between 0 and 99.";
  const char* const real = "Enter a number between 0.0 and 1.0.";
  // Each Cancel hint serves two sheets, development and maintenance alike, although the captions,
  // group titles and help contexts of those sheets differ.
  const char* const suCancel =
      "Resets the Software Understanding Factor to the previous setting (i.e. before the Worksheet was opened)";
  const char* const unfmCancel =
      "Resets the Programmer UnFamiliarity Factor to the previous setting (i.e. before the Worksheet was opened)";
  struct Case {
    int page;
    const char* button;
    const char* caption;
    QSize size;
    const char* group;
    const char* field;
    const char* fieldHint;
    const char* cancelHint;
    int help;
  } cases[] = {
      {kReuse, "AAButton", "Assessment and Assimilation Worksheet", {459, 364}, "Assessment and Assimilation",
       "AA_UD_Factor", whole,
       "Resets the Assessment & Assimilation factor to the previous setting (i.e. before the Worksheet was opened)",
       30100},
      {kReuse, "SUButton", "Software Understanding Worksheet", {592, 350}, "Software Understanding Increment",
       "SU_UD_Factor", whole, suCancel, 30200},
      {kMaint, "SUMNButton", "Software Understanding - Maintenance", {592, 378},
       "Software Understanding Increment for Maintenance", "SU_UD_MN_Factor", whole, suCancel, 30400},
      {kReuse, "UNFMButton", "Programmer Unfamiliarity Worksheet", {390, 330},
       "Programmer Unfamiliarity with Existing Software", "UNFM_UD_Factor", real, unfmCancel, 30300},
      {kMaint, "MNUNFMButton", "Programmer Unfamiliarity - Maintenance", {389, 358},
       "Programmer Unfamiliarity with Existing Software - Maintenance", "UNFM_UD_MN_Factor", real, unfmCancel, 30500},
  };
  StartWith(pages_test::kCocomoII);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The requests pile up until they are cleared. Without this the second sheet would find 30100
    // twice ahead of its own two 30200.
    platform::ClearHelpRequests();
    Open(c.page, c.button, [&c](ui::TWorksheetDialog& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
      // QWidget::size() leaves out the window frame, so these figures hold whatever border the
      // desktop draws.
      EXPECT_EQ(d.size(), c.size);
      EXPECT_EQ(In<QGroupBox>(d, "ReuseGroup")->title().toStdString(), c.group);
      EXPECT_EQ(In(d, c.field)->toolTip().toStdString(), c.fieldHint);
      EXPECT_EQ(In(d, "CancelButton")->toolTip().toStdString(), c.cancelHint);
      QTest::keyClick(&d, Qt::Key_F1);
      Click(d, "HelpButton");
    });
    // Two equal entries, one from F1 and one from the Help button, so both ways must lead to the
    // same topic.
    EXPECT_EQ(platform::HelpRequests(), (std::vector<int>{c.help, c.help}));
  }
}

TEST_F(WorksheetTest, AWorksheetScrollsWhenMadeSmallerButGrowsNoLargerThanDesigned) {
  StartWith(pages_test::kCocomoII);
  Open(kReuse, "SUButton", [](ui::TWorksheetDialog& d) {
    // The size at opening serves twice: it is checked against the design here, and it is the limit
    // that the enlarged dialog must come back to below.
    const QSize designed = d.size();
    EXPECT_EQ(designed, QSize(592, 350));
    auto* scroll = d.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    // 400 by 200 is less than 592 by 350 in both directions, so both scroll bars have to appear.
    d.resize(400, 200);
    // The bars are brought up to date while events are handled, so the events run before the bars
    // are looked at.
    QCoreApplication::processEvents();
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    // 800 by 600 is too large both ways. The dialog must end at 592 by 350, neither at the size
    // asked for nor still at 400 by 200.
    d.resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.size(), designed);
  });
}

TEST_F(WorksheetTest, CtrlPPrintsTheWorksheet) {
  StartWith(pages_test::kCocomoII);
  QString printed;
  // The sink takes the place of the printer and receives the window's title and its picture. It
  // reports success only when there is a picture.
  platform::SetWindowPrintSink([&printed](const QString& title, const QImage& image) {
    printed = title;
    return !image.isNull();
  });
  // The key goes to the dialog itself and not to one of its fields, so the worksheet as a whole
  // has to answer it.
  Open(kReuse, "AAButton", [](ui::TWorksheetDialog& d) { QTest::keyClick(&d, Qt::Key_P, Qt::ControlModifier); });
  EXPECT_EQ(printed, QStringLiteral("Assessment and Assimilation Worksheet"));
}

}  // namespace
