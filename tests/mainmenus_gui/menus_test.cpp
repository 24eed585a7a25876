// The menus and the report tool bar: which items and buttons each model kind
// offers, the radio groups and the display settings they change, and the
// report commands.
#include <QMenu>
#include <QMenuBar>
#include <QListWidget>
#include <algorithm>

#include "MenusFixture.h"
#include "core/UiState.h"
#include "core/WindowRules.h"
#include "ui/main/MainSteps.h"
#include "models/Catalogue.h"
#include "platform/qt/ModalRunner.h"
#include "reports/gui/ReportWindows.h"
#include "ui/main/ListWindows.h"
#include "ui/main/MainSteps.h"

namespace {

using menus_test::MenusTest;

// Names that HiddenItems looks up, together with kOtherKindItems and the six ProxyPref items. An
// item that is in none of these lists is never looked at, so hiding it by mistake goes unnoticed
// until its name is added. The order has no meaning, since both sides of the comparison are
// sorted.
const std::vector<std::string> kAllReportItems{
    "DetailReport",          "CostDriverReport",        "CostReport",          "EffortReport",
    "StructureReport",       "MaintenanceReport",       "SizingReport",        "SizeSummaryReport",
    "SizeDetailReport",      "GraphMilestones",         "GraphCostvsTime",     "GraphStaffingvsTime",
    "CostBreakageReport",    "EffortBreakageReport",    "IncrementDetailReport", "IncrementSummaryReport1",
    "ActivityReport",        "ArchiveReport",           "EquationsReport",     "EstimateComparisonReport",
    "EstimateNamesReport1",  "ScheduleReport",          "CumulativeProbabiltyGraph",
    "ProbabilityDistributionGraph", "RiskReport"};

// Items that the COSYSMO case expects to be hidden, apart from StartWithEmpty and
// StartWithEstimate, which that test takes out of its copy. The COCOMO cases expect every one of
// them to stay visible.
const std::vector<std::string> kOtherKindItems{"AssigntonextHigherIncrement1",
                                               "AssigntonextLowerIncrement1",
                                               "StartWithWizard",
                                               "StartWithEmpty",
                                               "StartWithEstimate",
                                               "DisplayProductivityInDevelopedSLOCperHour",
                                               "DisplayProductivityInDeliveredSLOCperHour",
                                               "DisplayProductivityInDevelopedSLOCperMonth",
                                               "DisplayProductivityInDeliveredSLOCperMonth",
                                               "ImportUSCEstimate",
                                               "Constraints1"};

// One model and what the user should see after choosing it. The order of buttons is part of the
// expectation, the order of hidden is not.
struct KindCase {
  const char* model;
  std::vector<std::string> buttons;  // visible, left to right
  std::vector<std::string> hidden;   // menu items hidden
};

// The order is that of the x positions on the bar, so moving a button means moving its name here.
// SZDSpeedButton is missing because these models show SIZSpeedButton instead.
const std::vector<std::string> kCocomoButtons{
    "ACTSpeedButton", "ARCSpeedButton", "CBRSpeedButton", "CDFSpeedButton", "CDRSpeedButton", "CMPSpeedButton",
    "CSTSpeedButton", "DETSpeedButton", "EBRSpeedButton", "EFFSpeedButton", "EQSSpeedButton", "GCSSpeedButton",
    "MSTSpeedButton", "STFSpeedButton", "IDTSpeedButton", "ISMSpeedButton", "MSZSpeedButton", "NAMSpeedButton",
    "PDFSpeedButton", "RSKSpeedButton", "SCHSpeedButton", "SIZSpeedButton", "SSMSpeedButton", "STRSpeedButton"};
const std::vector<std::string> kCocomoHidden{"SizeDetailReport", "ProxyPref_Flavor_RQ", "ProxyPref_Hardness_RQ",
                                             "ProxyPref_RQ_Flavor", "ProxyPref_Hardness_Flavor",
                                             "ProxyPref_Flavor_Hardness", "ProxyPref_RQ_Hardness"};

// Reads the order from the geometry rather than from the order of creation: each button is paired
// with its x, and sorting the pairs puts them left to right. Two buttons at the same x would fall
// back to the order of their names.
std::vector<std::string> VisibleButtons(ui::TMainPelmarForm& form) {
  std::vector<std::pair<int, std::string>> shown;
  for (QToolButton* b : form.Bar(ui::MainBar::ReportBar)->findChildren<QToolButton*>()) {
    // isHidden is true only for a button that was itself hidden. isVisible would also depend on
    // whether the bar and the window are showing.
    if (!b->isHidden()) shown.emplace_back(b->x(), b->objectName().toStdString());
  }
  std::sort(shown.begin(), shown.end());
  std::vector<std::string> names;
  for (auto& s : shown) names.push_back(s.second);
  return names;
}

// Gives the hidden ones among the known names, in the order of the lists, so the caller sorts
// before comparing.
std::vector<std::string> HiddenItems(ui::TMainPelmarForm& form) {
  std::vector<std::string> hidden;
  std::vector<std::string> names = kAllReportItems;
  names.insert(names.end(), kOtherKindItems.begin(), kOtherKindItems.end());
  for (const char* n : {"ProxyPref_Flavor_RQ", "ProxyPref_Hardness_RQ", "ProxyPref_RQ_Flavor",
                        "ProxyPref_Hardness_Flavor", "ProxyPref_Flavor_Hardness", "ProxyPref_RQ_Hardness"}) {
    names.emplace_back(n);
  }
  for (const std::string& n : names) {
    QAction* item = ui::MenuItem(form, n.c_str());
    // A name without a menu item counts as not hidden. If such a name is expected to be hidden,
    // the comparison fails, but a misspelled name that should be visible passes silently.
    if (item != nullptr && !item->isVisible()) hidden.push_back(n);
  }
  return hidden;
}

TEST_F(MenusTest, EachModelKindOffersItsReportButtonsAndMenuItems) {
  std::vector<std::string> cosysmoHidden{"MaintenanceReport",     "SizingReport",          "GraphMilestones",
                                         "CostBreakageReport",    "EffortBreakageReport",  "IncrementDetailReport",
                                         "IncrementSummaryReport1"};
  // COSYSMO hides seven report items and the other-kind items, while the two start choices erased
  // below stay on offer. SizeDetailReport and the ProxyPref items are not added, as they are
  // hidden for the COCOMO models only.
  cosysmoHidden.insert(cosysmoHidden.end(), kOtherKindItems.begin(), kOtherKindItems.end());
  cosysmoHidden.erase(std::remove(cosysmoHidden.begin(), cosysmoHidden.end(), "StartWithEmpty"), cosysmoHidden.end());
  cosysmoHidden.erase(std::remove(cosysmoHidden.begin(), cosysmoHidden.end(), "StartWithEstimate"),
                      cosysmoHidden.end());
  const std::vector<KindCase> cases{
      {"COCOMO_85", kCocomoButtons, kCocomoHidden},
      {"ADA_87", kCocomoButtons, kCocomoHidden},
      {"COCOMO_II.2000_Waterfall", kCocomoButtons, kCocomoHidden},
      {"COSYSMO 2.0",
       {"ACTSpeedButton", "ARCSpeedButton", "CDFSpeedButton", "CDRSpeedButton", "CMPSpeedButton", "CSTSpeedButton",
        "DETSpeedButton", "EFFSpeedButton", "EQSSpeedButton", "GCSSpeedButton", "STFSpeedButton", "NAMSpeedButton",
        "PDFSpeedButton", "RSKSpeedButton", "SCHSpeedButton", "SZDSpeedButton", "SSMSpeedButton", "STRSpeedButton"},
       cosysmoHidden},
  };
  Start();
  // The cases run in one session, so each model must also undo what the one before it hid. COSYSMO
  // comes last, after three models that share one expectation.
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.model);
    Given(std::string("DBSELECT \"") + c.model + "\"");
    // The tool bar and the menus are adapted by two separate steps, and both must run after the
    // model is chosen and before anything is read.
    ui::mainSteps().LayoutReportToolBar();
    ui::mainSteps().AdaptMenus();
    EXPECT_EQ(VisibleButtons(form()), c.buttons);
    std::vector<std::string> hidden = HiddenItems(form());
    std::sort(hidden.begin(), hidden.end());
    std::vector<std::string> expected = c.hidden;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(hidden, expected);
    // The kind is told by the length of the button list, 18 for COSYSMO against 24 for the others.
    // Adding or removing a COSYSMO button means changing this number too, or the checks below
    // expect COCOMO.
    const bool cosysmo = c.buttons.size() == 18;
    EXPECT_EQ(Button("SZDSpeedButton")->text(), QStringLiteral("SIZ"));
    // The place follows from the buttons to the left. For COSYSMO 15 buttons of 32 pixels come
    // first, which gives 1 + 480 = 481. For COCOMO 21 come first, 19 of 29 pixels and two of 30,
    // which gives 1 + 551 + 60 = 612.
    EXPECT_EQ(Button(cosysmo ? "SZDSpeedButton" : "SIZSpeedButton")->x(), cosysmo ? 1 + 15 * 32 : 1 + 19 * 29 + 2 * 30);
    EXPECT_EQ(Item("LoadModel")->statusTip(), cosysmo ? QStringLiteral("Load a COSYSMO model")
                                                      : QStringLiteral("Load a COCOMO model"));
    // The rule for which reports are offered must agree with the buttons: each kind has its own
    // sizing report and is refused the other's.
    EXPECT_EQ(core::ReportOffered("REPREUSE"), cosysmo);
    EXPECT_EQ(core::ReportOffered("SIZING"), !cosysmo);
  }
}

// The item names give the row dimension first and the column dimension second. With COSYSMO,
// Flavor reads Requirements, RQ reads Difficulty and Hardness reads Type of Reuse, so
// Hardness_Flavor has reuse in its rows.
TEST_F(MenusTest, TheSizingOrientationItemsTakeTheModelsDimensionCaptions) {
  Start();
  Given("DBSELECT \"COSYSMO 2.0\"");
  ui::mainSteps().AdaptMenus();
  EXPECT_EQ(Item("ProxyPref_Flavor_RQ")->text(), QStringLiteral("Sizing: Rows = Requirements, Columns = Difficulty"));
  EXPECT_EQ(Item("ProxyPref_Hardness_Flavor")->text(),
            QStringLiteral("Sizing: Rows = Type of Reuse, Columns = Requirements"));
  // This orientation uses the reuse dimension, so the next model cannot keep it and the fallback
  // has something to do.
  Item("ProxyPref_RQ_Hardness")->trigger();
  EXPECT_EQ(core::SizingGridLayout, core::SizingLayout::RQ_Hardness);
  // A model without the reuse dimension goes back to the first orientation.
  Given("DBSELECT \"COCOMO_II.2000_Waterfall\"");
  ui::mainSteps().AdaptMenus();
  EXPECT_TRUE(Item("ProxyPref_Flavor_RQ")->isChecked());
  EXPECT_EQ(core::SizingGridLayout, core::SizingLayout::Flavor_RQ);
}

TEST_F(MenusTest, RadioItemsExcludeEachOtherAndSetTheDisplaySettings) {
  Start();
  // The item to trigger, the item of the same group that must be checked beforehand, and a reading
  // of the setting that turns true only through the trigger.
  struct Case {
    const char* item;
    const char* unchecked;
    std::function<bool()> state;
  };
  // Each case belongs to a different radio group, so none disturbs the starting point of a later
  // one. The productivity case moves two settings at once, from developed size per month to
  // delivered size per hour, and its reading needs both.
  const std::vector<Case> cases{
      {"DisplayEffortInPersonHours", "DisplayEffortinPersonMonths", [] { return core::IsEffortInPersonHours(); }},
      {"DisplayCostinPersonHours", "DisplayCostinPersonMonths", [] { return core::IsCostPerPersonHour(); }},
      {"DisplayProductivityInDeliveredSLOCperHour", "DisplayProductivityInDevelopedSLOCperMonth",
       [] { return core::IsProductivityPerHour() && !core::IsProductivityOnDevelopedSize(); }},
      {"SetNumberofTrials5000", "UsePointEstimates",
       [] { return core::MonteCarloTrials == core::TrialChoice::Trials5000; }},
      {"StartWithEmpty", "StartWithWizard", [] { return core::StartWith == core::StartChoice::Empty; }},
  };
  // The start-up chose its own start (the wizard was cancelled): begin from the wizard.
  core::StartWith = core::StartChoice::Wizard;
  // StartWith was assigned directly, which leaves the check marks as they were, so they are
  // brought in line before the loop reads them.
  ui::mainSteps().ShowPreferenceChecks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Checking the state before the trigger shows that the change comes from the item and not from
    // a default that already matched.
    EXPECT_TRUE(Item(c.unchecked)->isChecked());
    EXPECT_FALSE(c.state());
    Item(c.item)->trigger();
    EXPECT_TRUE(Item(c.item)->isChecked());
    EXPECT_FALSE(Item(c.unchecked)->isChecked());
    EXPECT_TRUE(c.state());
  }
  Item("DisplayEffortwithExtraPrecision")->trigger();
  EXPECT_TRUE(core::IsEffortExtraPrecision());
  Item("ShowHints")->trigger();
  EXPECT_FALSE(core::ShowHints);
  EXPECT_TRUE(Run("SetNumberofTrials500").empty());  // no command line: the setting is state
}

TEST_F(MenusTest, TheCheckMarksShowTheSettingsReadAtStart) {
  Start();
  // The settings are written straight into the core variables, as if read from storage, and no
  // item is triggered. The marks can then come only from the single ShowPreferenceChecks call.
  core::EffortInPersonHoursChecked = true;
  core::MonteCarloTrials = core::TrialChoice::Trials50000;
  core::StartWith = core::StartChoice::RecentEstimate;
  // Two flags choose one of four productivity items: both false means per month and on delivered
  // size, hence DisplayProductivityInDeliveredSLOCperMonth below.
  core::ProductivityPerHourChecked = false;
  core::ProductivityOnDevelopedSizeChecked = false;
  core::ShowHints = false;
  ui::mainSteps().ShowPreferenceChecks();
  // The cost unit is not set above, so DisplayCostinPersonMonths checks that a setting left at its
  // start value is shown as well.
  for (const char* checked : {"DisplayEffortInPersonHours", "SetNumberofTrials50000", "StartWithEstimate",
                              "DisplayProductivityInDeliveredSLOCperMonth", "DisplayCostinPersonMonths"}) {
    EXPECT_TRUE(Item(checked)->isChecked()) << checked;
  }
  for (const char* unchecked : {"DisplayEffortinPersonMonths", "UsePointEstimates", "StartWithWizard", "ShowHints"}) {
    EXPECT_FALSE(Item(unchecked)->isChecked()) << unchecked;
  }
}

TEST_F(MenusTest, ReportItemsAndButtonsSendTheirReportWord) {
  Start();
  reports::gui::CloseAllReportWindows();
  struct Case {
    const char* item;
    bool button;
    std::string line;
  };
  const std::vector<Case> cases{
      {"DetailReport", false, "DETAIL"},
      {"GraphMilestones", false, "GMILESTONE"},
      {"CSTSpeedButton", true, "REPCOST"},
      {"SIZSpeedButton", true, "SIZING"},
      {"RiskReport", false, "REPRISK"},
  };
  for (const Case& c : cases) {
    // Reading the lines also empties the record, so this call drops what came before and the
    // comparison sees only the line of this case.
    LinesSent();
    if (c.button) Button(c.item)->click();
    else Item(c.item)->trigger();
    Settle();
    EXPECT_EQ(LinesSent(), std::vector<std::string>{c.line}) << c.item;
  }
  Given("DBSELECT \"COSYSMO 2.0\"");
  // The same item sends another word for this model: GCOST here, GMILESTONE in the table above.
  // Run reaches the item although the COSYSMO menus do not offer it.
  EXPECT_EQ(Run("GraphMilestones"), std::vector<std::string>{"GCOST"});
  reports::gui::CloseAllReportWindows();
}

TEST_F(MenusTest, ClosingReportsOfOtherEstimatesKeepsTheCurrentEstimatesWindows) {
  Start();
  Given("DETAIL");
  Given("ESTCREATE B");
  Given("DETAIL");
  Given("ESTCOMPARE \"Estimate1\" \"B\"");
  Given("ESTSELECT \"Estimate1\"");
  // Two Detail reports and one comparison are open. Estimate1 is made current again first, because
  // the command judges the windows against the current estimate.
  ASSERT_EQ(reports::gui::OpenReportWindows().size(), 3);
  Run("CloseReportforOtherEstimates1");
  QList<reports::gui::ReportForm*> open = reports::gui::OpenReportWindows();
  ASSERT_EQ(open.size(), 1);
  // The window that stays is recognised by its estimate, not by its kind of report.
  EXPECT_EQ(open[0]->Estimate(), core::curest);
  Run("CloseAllReports1");
  EXPECT_TRUE(reports::gui::OpenReportWindows().isEmpty());
}

TEST_F(MenusTest, TheComparisonNamesUpToThreeEstimatesAndPicksBeyond) {
  Start();
  Given("ESTCREATE B");
  // With two estimates there is nothing to choose, so the command names both at once and no dialog
  // is needed.
  EXPECT_EQ(Run("EstimateComparisonReport"), std::vector<std::string>{"ESTCOMPARE \"Estimate1\" \"B\""});
  reports::gui::CloseAllReportWindows();
  Given("ESTCREATE C");
  Given("ESTCREATE D");
  int picks = 0;
  // Works the pick dialog while the command is still running. It holds a reference to picks, so it
  // is taken out again before the test ends.
  platform::InstallModalObserver([&](QDialog& dialog) {
    ++picks;
    auto* pick = dynamic_cast<ui::TEstimatePickForm*>(&dialog);
    ASSERT_NE(pick, nullptr);
    QListWidget* list = pick->CheckList();
    ASSERT_EQ(list->count(), 4);
    for (int i = 0; i < 4; ++i) list->item(i)->setCheckState(Qt::Checked);  // D is checked already
    // Going over the limit of three is answered with one beep, and the list is put back to three
    // checks.
    EXPECT_EQ(platform::BeepCount(), 1);
    int checked = 0;
    for (int i = 0; i < 4; ++i) checked += list->item(i)->checkState() == Qt::Checked;
    EXPECT_EQ(checked, 3);
    EXPECT_EQ(list->item(3)->checkState(), Qt::Unchecked);  // the fourth, checked last, is undone
    dialog.reject();
  });
  // The dialog was rejected, so no comparison line may be sent.
  EXPECT_TRUE(Run("EstimateComparisonReport").empty());
  platform::InstallModalObserver(nullptr);
  // The checks inside the observer run only if the dialog opens, so without this count a missing
  // dialog would pass.
  EXPECT_EQ(picks, 1);
}

}  // namespace
