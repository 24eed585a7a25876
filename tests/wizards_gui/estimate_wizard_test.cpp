// The Create Estimate Wizard as the user meets it: at start and from the
// Tools menu, walked page by page with the buttons, its fields typed into,
// and the lines its Finish sends; the start-up check box; help.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include "WizardFixture.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "models/ModelRecord.h"
#include "platform/HelpRequests.h"
#include "reports/gui/ReportWindows.h"
#include "ui/main/MainMenus.h"
#include "ui_gui/WindowReturn.h"

namespace {

using dialog_test::In;
using dialog_test::Type;
using wizards_test::Click;
using wizards_test::WizardTest;

const std::vector<std::string> kDefaultScaleLines{"PREC 3", "FLEX 3", "RESL 3", "TEAM 3", "PMAT 3"};

std::vector<std::string> Joined(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Clicks into the field and selects its text, to type over it.
ui::TMyEdit* ClickInto(QDialog& d, const char* name) {
  auto* field = In<ui::TMyEdit>(d, name);
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
  QCoreApplication::processEvents();
  field->selectAll();
  return field;
}

std::vector<std::string> EstimateNames() {
  std::vector<std::string> names;
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) names.push_back(e->name.str());
  return names;
}

TEST_F(WizardTest, AtStartFinishWithItsDefaultsRenamesTheOneEstimate) {
  std::vector<std::string> sent;
  wizard_ = [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Create Estimate Wizard"));
    EXPECT_EQ(In<ui::TMyEdit>(d, "Wizard_EName")->Text(), "Estimate1");
    Finish(d);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    sent = Lines();
  };
  StartProgram("*");
  EXPECT_EQ(wizardsShown_, 1);
  EXPECT_EQ(sent,
            Joined({"ESTNAME \"Estimate1\"", "DSI        0", "DBSELECT COCOMO_II.2000_Waterfall"}, kDefaultScaleLines));
  EXPECT_EQ(EstimateNames(), std::vector<std::string>{"Estimate1"});
  EXPECT_EQ(core::TrimTrailing(core::FieldText(core::curest->model->ShortName)), "COCOMO_II.2000_Waterfall");
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(WizardTest, NoWizardAtStartUnlessAsked) {
  for (const char* load : {"/", "*"}) {
    SCOPED_TRACE(load);
    wizardsShown_ = 0;
    StartProgram(load);
    EXPECT_EQ(wizardsShown_, std::string(load) == "*" ? 1 : 0);
    StopProgram();
  }
}

TEST_F(WizardTest, FromTheMenuATakenNameIsReplacedByTheFirstFreeOne) {
  StartProgram("/");
  commands::DoCommand("ESTCREATE \"Second\"");
  std::vector<std::string> sent;
  wizard_ = [&](QDialog& d) {
    EXPECT_EQ(In<ui::TMyEdit>(d, "Wizard_EName")->Text(), "Estimate2");
    Next(d);
    Type(d, "Wizard_EName", "second", true);
    Finish(d);
    sent = Lines();
  };
  ui::MenuItem(form(), "CreateEstimateWizard1")->trigger();
  Settle();
  EXPECT_EQ(wizardsShown_, 1);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text,
            "An estimate named \"second\" already exists.\rYour new estimate has been renamed to Estimate2");
  EXPECT_EQ(boxes_.Shown()[0].type, platform::DialogType::Information);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], "ESTCREATE \"Estimate2\"");
  EXPECT_EQ(EstimateNames().size(), 3u);
  EXPECT_EQ(core::curest->name.str(), "Estimate2");
}

TEST_F(WizardTest, CancelSendsNothingAndChangesNothing) {
  StartProgram("/");
  wizard_ = [&](QDialog& d) {
    Next(d, 3);
    Click(d, "RB_RUP");
    Click(d, "Cancel");
    EXPECT_EQ(d.result(), QDialog::Rejected);
  };
  ui::MenuItem(form(), "CreateEstimateWizard1")->trigger();
  Settle();
  EXPECT_EQ(wizardsShown_, 1);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(EstimateNames(), std::vector<std::string>{"Estimate1"});
}
}  // namespace

namespace {

// Next from the introduction to Finish and Back again: the pages shown, the
// scale drivers on the inner pages, Back disabled only on the introduction,
// "Finish" only on the last page, and the help topic of each page.
TEST_F(WizardTest, PagesInTheirChainWithTheirHelp) {
  const struct {
    const char* outer;
    const char* inner;  // "" when the scale drivers are not shown
    int help;
  } chain[] = {
      {"Intro", "", 31200},
      {"Name", "", 31200},
      {"Size", "", 31200},
      {"Model", "", 31200},
      {"Scale_Drivers_Top_Level", "Scale_Drivers", 31200},
      {"Scale_Drivers_Top_Level", "PREC", 21004},
      {"Scale_Drivers_Top_Level", "FLEX", 21005},
      {"Scale_Drivers_Top_Level", "RESL", 21006},
      {"Scale_Drivers_Top_Level", "TEAM", 21007},
      {"Scale_Drivers_Top_Level", "PMAT", 21008},
      {"Cost_Drivers_Top_Level", "", 31200},
      {"Finish", "", 31200},
  };
  const int last = static_cast<int>(std::size(chain)) - 1;
  StartProgram("/");
  wizard_ = [&](QDialog& d) {
    auto expectAt = [&](int i) {
      SCOPED_TRACE(std::string(chain[i].outer) + " " + chain[i].inner);
      EXPECT_EQ(OuterPage(d), QString::fromLatin1(chain[i].outer));
      if (chain[i].inner[0] != '\0') {
        EXPECT_EQ(InnerPage(d), QString::fromLatin1(chain[i].inner));
      }
      EXPECT_EQ(In(d, "Prev")->isEnabled(), i > 0);
      EXPECT_EQ(Caption(d, "Next"), i == last ? QStringLiteral("Finish") : QStringLiteral("Next >"));
      platform::ClearHelpRequests();
      QTest::keyClick(d.focusWidget(), Qt::Key_F1);  // on the page's field or on Next
      Click(d, "Help");
      EXPECT_EQ(platform::HelpRequests(), std::vector<int>(2, chain[i].help));
    };
    for (int i = 0; i < last; ++i) {
      expectAt(i);
      Click(d, "Next");
    }
    for (int i = last; i > 0; --i) {
      expectAt(i);
      Click(d, "Prev");
    }
    expectAt(0);
  };
  OpenFromMenu();
  EXPECT_EQ(wizardsShown_, 1);
  EXPECT_TRUE(Lines().empty());
}

// Enter and the keypad's Enter press the focused Next button, as Space
// does, in both wizards; Enter in a page's field does not turn the page.
TEST_F(WizardTest, EnterPressesTheFocusedButton) {
  StartProgram("/");
  const auto pressEnterOnNext = [](QDialog& d, Qt::Key key) {
    QWidget* next = In(d, "Next");
    next->setFocus(Qt::TabFocusReason);  // the user tabs to the button
    QTest::keyClick(next, key);
    QCoreApplication::processEvents();
  };
  wizard_ = [&](QDialog& d) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      const QString before = OuterPage(d);
      pressEnterOnNext(d, key);
      EXPECT_NE(OuterPage(d), before) << "key " << key;
    }
    ASSERT_EQ(OuterPage(d), QStringLiteral("Size"));
    QTest::keyClick(d.focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(OuterPage(d), QStringLiteral("Size"));
    LaunchDriverWizard(d);
  };
  driverWizards_.push_back([&](QDialog& d) {
    EXPECT_FALSE(In(d, "Prev")->isEnabled());  // on the introduction
    pressEnterOnNext(d, Qt::Key_Return);
    EXPECT_TRUE(In(d, "Prev")->isEnabled());
  });
  OpenFromMenu();
  EXPECT_EQ(driverWizardsShown_, 1);
}

TEST_F(WizardTest, TheFieldOfAPageHasTheFocusAndATabGoesStraightToItsPage) {
  StartProgram("/");
  wizard_ = [&](QDialog& d) {
    EXPECT_EQ(d.focusWidget(), In(d, "Next"));
    Click(d, "Next");
    EXPECT_TRUE(In(d, "Wizard_EName")->hasFocus());
    Click(d, "Next");
    EXPECT_TRUE(In(d, "CEDSI")->hasFocus());
    auto* tabs = In<QTabWidget>(d, "PageControl_for_Wizard");
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(6).center());
    EXPECT_EQ(OuterPage(d), QStringLiteral("Finish"));
    EXPECT_EQ(Caption(d, "Next"), QStringLiteral("Finish"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_FALSE(In(d, "Prev")->isEnabled());
  };
  OpenFromMenu();
  EXPECT_TRUE(Lines().empty());
}

// The pages by keyboard from the Next button that has the focus at first:
// Ctrl+Tab and Ctrl+PageDown show the next page, Ctrl+Shift+Tab and
// Ctrl+PageUp the one before, as clicks on the tabs do.
TEST_F(WizardTest, TheNotebookKeysTurnItsPagesFromTheButtons) {
  using window_return_test::PressKey;
  StartProgram("/");
  std::vector<std::string> shown;
  wizard_ = [&](QDialog& d) {
    ASSERT_TRUE(window_return_test::HasTheKeyboardSoon(&d));
    EXPECT_EQ(d.focusWidget(), In(d, "Next"));
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier},
        {Qt::Key_PageDown, Qt::ControlModifier},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_PageUp, Qt::ControlModifier},
    };
    for (const auto& [key, modifiers] : keys) {
      EXPECT_TRUE(PressKey(key, modifiers));
      shown.push_back(OuterPage(d).toStdString());
    }
    EXPECT_TRUE(PressKey(Qt::Key_Escape));
  };
  OpenFromMenu();
  EXPECT_EQ(shown, (std::vector<std::string>{"Name", "Size", "Name", "Intro"}));
}

// Every Tab stop of every page shows the focus while it has it: a page's
// fields, choices and buttons, never a control that only holds others.
TEST_F(WizardTest, EveryTabStopOfEveryPageShowsTheFocus) {
  StartProgram("/");
  wizard_ = [&](QDialog& d) {
    ASSERT_TRUE(window_return_test::HasTheKeyboardSoon(&d));
    for (int page = 0; page < 12; ++page) {
      SCOPED_TRACE(OuterPage(d).toStdString() + " " + InnerPage(d).toStdString());
      EXPECT_EQ(wizards_test::TabStopsThatShowNoFocus(d), std::vector<std::string>{});
      if (Caption(d, "Next") == QStringLiteral("Finish")) break;
      Click(d, "Next");
    }
    EXPECT_EQ(OuterPage(d), QStringLiteral("Finish"));
  };
  OpenFromMenu();
}

// Tab and Shift+Tab from the Next button into a page's radio buttons land on
// the checked one: the default when the page is first shown, the user's
// choice when it is shown again.
TEST_F(WizardTest, TabIntoTheRadioButtonsLandsOnTheCheckedOne) {
  StartProgram("/");
  wizard_ = [&](QDialog& d) {
    ASSERT_TRUE(window_return_test::HasTheKeyboardSoon(&d));
    const struct {
      const char* page;
      const char* initial;
      const char* chosen;
    } pages[] = {
        {"Model", "RB_Traditional", "RB_RUP"},
        {"PREC", "PREC_NO_RadioButton", "PREC_XH_RadioButton"},
        {"FLEX", "FLEX_NO_RadioButton", "FLEX_VL_RadioButton"},
        {"RESL", "RESL_NO_RadioButton", "RESL_HI_RadioButton"},
        {"TEAM", "TEAM_NO_RadioButton", "TEAM_LO_RadioButton"},
        {"PMAT", "PMAT_NO_RadioButton", "PMAT_VH_RadioButton"},
    };
    for (int page = 0; page < 3; ++page) Click(d, "Next");
    ASSERT_EQ(OuterPage(d), QStringLiteral("Model"));
    Click(d, "Next");  // the scale drivers' introduction
    Click(d, "Prev");
    for (const auto& p : pages) {
      SCOPED_TRACE(p.page);
      EXPECT_EQ(wizards_test::TabbedToRadioButton(d, Qt::Key_Tab), p.initial);
      EXPECT_EQ(wizards_test::TabbedToRadioButton(d, Qt::Key_Backtab), p.initial);
      Click(d, p.chosen);
      Click(d, "Prev");
      Click(d, "Next");
      EXPECT_EQ(wizards_test::TabbedToRadioButton(d, Qt::Key_Tab), p.chosen);
      EXPECT_EQ(wizards_test::TabbedToRadioButton(d, Qt::Key_Backtab), p.chosen);
      Click(d, "Next");
      if (std::string(p.page) == "Model") Click(d, "Next");  // past the introduction
    }
    EXPECT_EQ(OuterPage(d), QStringLiteral("Cost_Drivers_Top_Level"));
  };
  OpenFromMenu();
}

// Every field and choice of the pages, typed or clicked as a user does, and
// the lines that Finish then sends.
TEST_F(WizardTest, FieldWalkEveryChoiceReachesTheLinesOfFinish) {
  StartProgram("/");
  std::vector<std::string> sent;
  wizard_ = [&](QDialog& d) {
    Click(d, "Next");
    Type(d, "Wizard_EName", "R&D (phase 2), 50% done", true);
    EXPECT_TRUE(Lines().empty());  // committing a wizard field sends nothing
    ui::TMyEdit* name = ClickInto(d, "Wizard_EName");
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(name->Text(), "R&D (phase 2), 50% done");  // no name: the last one comes back
    Click(d, "Next");
    Type(d, "CEDSI", "12345", true);
    EXPECT_EQ(In<ui::TMyEdit>(d, "CEDSI")->Text(), "   12345");
    ui::TMyEdit* size = ClickInto(d, "CEDSI");
    QString printable;
    for (char c = ' '; c <= '~'; ++c) printable += QLatin1Char(c);
    QTest::keyClicks(size, printable);
    EXPECT_EQ(size->Text(), "01234567");  // digits only, eight at most
    QTest::keyClick(size, Qt::Key_Return);
    EXPECT_EQ(size->Text(), " 1234567");
    Click(d, "Next");
    Click(d, "RB_RUP");
    Click(d, "Next");
    for (const char* choice : {"PREC_XH", "FLEX_VL", "RESL_HI", "TEAM_LO", "PMAT_VH"}) {
      Click(d, "Next");
      Click(d, (std::string(choice) + "_RadioButton").c_str());
    }
    Click(d, "Next");
    Click(d, "Next");
    for (const char* report : {"DetailCheckBox", "ActivityCheckBox", "ScheduleCheckBox"}) Click(d, report);
    Click(d, "Next");
    sent = Lines();
  };
  OpenFromMenu();
  EXPECT_EQ(sent, (std::vector<std::string>{"ESTCREATE \"R&D (phase 2), 50% done\"", "DSI  1234567",
                                            "DBSELECT COCOMO_II.2000_MBASE", "PREC 6", "FLEX 1", "RESL 4", "TEAM 2",
                                            "PMAT 5", "DETAIL", "ACTIVITY", "SCHEDULE"}));
  EXPECT_EQ(core::curest->name.str(), "R&D (phase 2), 50% done");
  EXPECT_EQ(reports::gui::OpenReportWindows().size(), 3u);
}

// The check box on the introduction decides what the next start shows,
// through the start-up menu items and the preference written at exit.
TEST_F(WizardTest, ShowWizardBoxDecidesTheNextStart) {
  const struct {
    const char* what;
    int clicks;
    const char* stored;
    int wizardsNextStart;
  } cases[] = {{"left on", 0, "*", 1}, {"off", 1, "/", 0}, {"off and on again", 2, "*", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool on = c.clicks % 2 == 0;
    wizard_ = [&](QDialog& d) {
      EXPECT_TRUE(In<QCheckBox>(d, "ShowWizard")->isChecked());
      for (int i = 0; i < c.clicks; ++i) Click(d, "ShowWizard");
      EXPECT_EQ(In<QCheckBox>(d, "ShowWizard")->isChecked(), on);
      Click(d, "Cancel");
    };
    wizardsShown_ = 0;
    StartProgram("*");
    EXPECT_EQ(wizardsShown_, 1);
    EXPECT_EQ(ui::MenuItem(form(), "StartWithWizard")->isChecked(), on);
    EXPECT_EQ(ui::MenuItem(form(), "StartWithEmpty")->isChecked(), !on);
    core::hooks().WritePreferences(std::string());
    EXPECT_EQ(registry_.Read(ui_test::PreferencesKey(), "LoadEstimate"), std::optional<std::string>(c.stored));
    StopProgram();
    wizard_ = nullptr;
    wizardsShown_ = 0;
    StartProgram(nullptr);
    EXPECT_EQ(wizardsShown_, c.wizardsNextStart);
    StopProgram();
  }
}

}  // namespace
