// The notebook's tabs and titles by model, the fill-in drivers' order, the
// component tool bar and a replayed file drawn once at its end.
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <fstream>

#include "MainWindowFixture.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "support/TempDir.h"
#include "ui/main/MainSteps.h"
#include "ui/main/MainTabs.h"
#include "ui/controls/MyEdit.h"

namespace {

using ui_test::MainWindowTest;

// Captions in tab order, copied out, so a list taken before a model switch keeps the old captions.
// The text is the raw one, with a shown "&" still written as "&&".
QStringList Tabs(ui::TMainPelmarForm& form) {
  QStringList tabs;
  for (int i = 0; i < form.TabSet()->count(); ++i) tabs << form.TabSet()->tabText(i);
  return tabs;
}

// The form must hold a label with this object name, because the result of the lookup is used
// directly.
QString Title(ui::TMainPelmarForm& form) {
  return form.findChild<QLabel*>(QStringLiteral("NotebookTitleLabel"))->text();
}

TEST_F(MainWindowTest, ACosysmoModelLeadsWithSizingAndGivesItsCaptions) {
  Start();
  QStringList cocomo = Tabs(form());
  ASSERT_FALSE(cocomo.isEmpty());
  EXPECT_EQ(cocomo.front(), QStringLiteral("Drivers && Size"));
  EXPECT_EQ(form().Notebook()->currentIndex(), 0);

  commands::RealDoCommand("DBSELECT \"COSYSMO 2.0\"");
  QStringList cosysmo = Tabs(form());
  ASSERT_FALSE(cosysmo.isEmpty());
  EXPECT_EQ(cosysmo.front(), QStringLiteral("Sizing"));
  // Exactly one, so the page has moved to the front and has not been added a second time.
  EXPECT_EQ(cosysmo.count(QStringLiteral("Sizing")), 1);
  // The first tab is selected after the switch, yet its page is number 5: a tab's position and its
  // page's index are separate numbers once the order differs.
  EXPECT_EQ(form().Notebook()->currentIndex(), 5);
  for (const char* caption : {"Drivers && Size", "Descr.", "Rates", "REVL"}) EXPECT_FALSE(cosysmo.contains(caption));
  // Pages keep their index and take a new object name with the model. Page 0 is still the drivers'
  // page although "Drivers && Size" is gone from the tabs.
  EXPECT_EQ(form().Notebook()->widget(0)->objectName(), QStringLiteral("Cost Drivers"));
  EXPECT_EQ(form().Notebook()->widget(13)->objectName(), QStringLiteral("Description"));
  // Every tab shows the page of its caption.
  for (int tab = 0; tab < form().TabSet()->count(); ++tab) {
    // Qt sends no change signal for a tab that is already current, so for such a tab the next
    // check tests the page left by the model switch.
    form().TabSet()->setCurrentIndex(tab);
    EXPECT_EQ(form().Notebook()->currentWidget()->objectName(), form().TabSet()->tabText(tab));
  }
  commands::RealDoCommand("DBSELECT \"COCOMO_II.2000_Waterfall\"");
  EXPECT_EQ(Tabs(form()).front(), QStringLiteral("Drivers && Size"));
  EXPECT_EQ(form().Notebook()->widget(9)->objectName(), QStringLiteral("Rates"));
}

TEST_F(MainWindowTest, TheModelPageStaysSelectedWhenTheModelChanges) {
  Start();
  // This index holds for the COCOMO tab order only. After the switch the tab is found again
  // through the current index and its caption.
  const int model = Tabs(form()).indexOf(QStringLiteral("Model"));
  ASSERT_GE(model, 0);
  form().TabSet()->setCurrentIndex(model);
  commands::RealDoCommand("DBSELECT \"COSYSMO 2.0\"");
  EXPECT_EQ(form().Notebook()->currentWidget()->objectName(), QStringLiteral("Model"));
  EXPECT_EQ(form().TabSet()->tabText(form().TabSet()->currentIndex()), QStringLiteral("Model"));
}

// The title of every page under both families; "&&" is shown as one "&".
TEST_F(MainWindowTest, EveryPageHasItsTitle) {
  Start();
  // Giving the component a name unlike the estimate's shows which of the two each title uses.
  commands::RealDoCommand("RENAME \"Pump\"");
  struct Case {
    int page;
    const char* cocomo;
    // Null where both families share the title; the second loop then expects the cocomo text.
    const char* cosysmo;
  } cases[] = {
      {0, "COCOMO II Cost Drivers for Component: Pump", "COSYSMO Cost Drivers for Component: Pump"},
      {1, "COCOMO II Scale Factors for Estimate: Estimate1", "COSYSMO Model for Estimate: Estimate1"},
      {2, "Requirements Evolution & Volatility for Component: Pump", nullptr},
      {3, "Reuse Settings for Component: Pump", nullptr},
      {4, "Function Point Settings for Component: Pump", nullptr},
      {5, "Size Settings for Component: Pump", nullptr},
      {6, "Incremental Settings for Estimate: Estimate1", nullptr},
      {7, "Increment Breakage for Estimate: Estimate1", nullptr},
      {8, "Costs for Component: Pump", nullptr},
      {9, "Labor Rates for Estimate: Estimate1", nullptr},
      {10, "Maintenance Settings for Component: Pump", nullptr},
      {11, "Custom Effort & Schedule Filters for Estimate: Estimate1", nullptr},
      {12, "Schedule for Estimate: Estimate1", nullptr},
      {13, "Description of Component Pump and Estimate Estimate1", nullptr},
  };
  for (const Case& c : cases) {
    // The page is set on the notebook and not through a tab, so pages without a tab under the
    // current model are reached too.
    form().Notebook()->setCurrentIndex(c.page);
    EXPECT_EQ(Title(form()).toStdString(), c.cocomo) << c.page;
  }
  commands::RealDoCommand("DBSELECT \"COSYSMO 2.0\"");
  for (const Case& c : cases) {
    form().Notebook()->setCurrentIndex(c.page);
    EXPECT_EQ(Title(form()).toStdString(), c.cosysmo ? c.cosysmo : c.cocomo) << c.page;
  }
  // Called directly with its own names, the function can be tested for COCOMO 81 titles without
  // loading such a model. The last two calls show that a caption with no title for the given
  // number yields an empty text.
  EXPECT_EQ(ui::NotebookTitle("Drivers && Size", 0, "E", "C"), "COCOMO 81 Cost Drivers for Component: C");
  EXPECT_EQ(ui::NotebookTitle("Model", 1, "E", "C"), "COCOMO 81 Development Mode for Estimate: E");
  EXPECT_EQ(ui::NotebookTitle("Model", 4, "E", "C"), "");
  EXPECT_EQ(ui::NotebookTitle("PROXIES", 2, "E", "C"), "");
  // Assigning the pointer redraws nothing, hence the explicit call below. Without a component the
  // old title must be cleared. This comes last because the estimate is left with no current
  // component.
  core::curest->curcomponent = nullptr;
  ui::FillInNotebookTitle();
  EXPECT_TRUE(Title(form()).isEmpty());
}

// The drivers run the fill-ins in their fixed order.
TEST_F(MainWindowTest, TheDriversRunTheirFillInsInOrder) {
  Start();
  // Declared after Start, so nothing that runs while the window opens is recorded. The recorders
  // hold a reference to this vector, so it must outlive every call to them.
  std::vector<std::string> order;
  core::Hooks& h = core::hooks();
  // Each recorder replaces a real fill-in and only notes its name. The two drivers under test,
  // FillInEstimate and FillInComponent, are left as they are.
  auto note = [&order](const char* name) { return [&order, name] { order.push_back(name); }; };
  auto noteRating = [&order](const char* name) { return [&order, name](core::RatingLevel) { order.push_back(name); }; };
  ui::MainSteps& steps = ui::mainSteps();
  steps.LayoutTotalsPanel = note("LayoutTotalsPanel");
  h.FillInEstimateName = note("EstimateName");
  h.FillInEstimateID = note("EstimateID");
  h.FillInEstimateComment = note("EstimateComment");
  h.FillInMode = note("Mode");
  steps.FillInAPMLabels = note("APMLabels");
  h.FillInCalcMode = note("CalcMode");
  // The flag becomes part of the entry, so the comparison also proves that the estimate driver
  // asks for a rebuild.
  h.FillInDatabase = [&order](bool rebuild) { order.push_back(rebuild ? "Database(1)" : "Database(0)"); };
  h.FillInAdaForm = note("AdaForm");
  h.FillInPREC = noteRating("PREC");
  h.FillInFLEX = noteRating("FLEX");
  h.FillInRESL = noteRating("RESL");
  h.FillInTEAM = noteRating("TEAM");
  h.FillInPMAT = noteRating("PMAT");
  steps.LayoutDriverRows = note("DriverRows");
  steps.FillInStartPointButtons = note("StartPoints");
  h.SavePhasing = note("SavePhasing");
  h.DrawPhasing = note("DrawPhasing");
  h.FillInLaborRates = note("LaborRates");
  h.FillInBreakageGrid = note("Breakage");
  h.FillInEstimate();
  EXPECT_EQ(order, (std::vector<std::string>{"LayoutTotalsPanel", "EstimateName", "EstimateID", "EstimateComment",
                                             "Mode", "APMLabels", "CalcMode", "Database(1)", "AdaForm", "PREC", "FLEX",
                                             "RESL", "TEAM", "PMAT", "DriverRows", "StartPoints", "SavePhasing",
                                             "DrawPhasing", "LaborRates", "Breakage"}));
  // Only the list is emptied. The recorders set above stay in place, which is how PREC to PMAT
  // show up again in the component's order.
  order.clear();
  int ratings = 0;
  // Counts every call but records only a slot that arrives in turn. Slots 0, 2, 1 would count
  // three and record one "Rating", so the comparison of the lists fails even when the count is
  // right.
  h.FillInDriverRating = [&ratings, &order](int slot) {
    if (slot == ratings++) order.push_back("Rating");
  };
  h.FillInComponentName = note("ComponentName");
  h.FillInComponentID = note("ComponentID");
  h.FillInComponentComment = note("ComponentComment");
  h.FillInPhaseCost = [&order](int phase) { order.push_back("Cost" + std::to_string(phase)); };
  steps.FillInMaintenancePage = note("Maintenance");
  h.FillInREVL = note("REVL");
  h.FillInAA = note("AA");
  h.FillInSU = note("SU");
  h.FillInUNFM = note("UNFM");
  h.FillInAdaptation = [&order](int k) { order.push_back("Adaptation" + std::to_string(k)); };
  h.FillInCPI = note("CPI");
  h.FillInADSI = note("ADSI");
  h.FillInNDSI = note("NDSI");
  h.FillInSize = note("Size");
  h.FillInIncrement = note("Increment");
  h.FillInFunctionPoints = note("FunctionPoints");
  h.FillInSizingGrid = note("SizingGrid");
  h.UpdateComponentButtons = note("Buttons");
  h.FillInFilterPage = note("Filter");
  h.FillInSchedulePage = note("Schedule");
  h.FillInComponent();
  EXPECT_EQ(ratings, 56);
  std::vector<std::string> expected(56, "Rating");
  for (const char* step : {"ComponentName", "ComponentID", "ComponentComment"}) expected.push_back(step);
  for (int p = 0; p < 8; ++p) expected.push_back("Cost" + std::to_string(p));
  for (const char* step : {"Maintenance", "REVL", "AA", "SU", "UNFM", "Adaptation0", "Adaptation1", "Adaptation2",
                           "CPI", "ADSI", "NDSI", "Size", "Increment", "FunctionPoints", "SizingGrid", "Buttons",
                           "PREC", "FLEX", "RESL", "TEAM", "PMAT", "Filter", "Schedule"}) {
    expected.push_back(step);
  }
  EXPECT_EQ(order, expected);
}

TEST_F(MainWindowTest, TheComponentBarAndCaptionFollowTheCurrentComponent) {
  Start();
  auto enabled = [this](const char* name) {
    return form().findChild<QToolButton*>(QString::fromLatin1(name))->isEnabled();
  };
  EXPECT_FALSE(enabled("SpeedButtonMakeComp"));
  EXPECT_FALSE(enabled("SpeedButtonUp"));
  EXPECT_FALSE(enabled("SpeedButtonDown"));
  // The new component becomes the current one. It has a parent to go up to and no child to go down
  // to.
  commands::RealDoCommand("SUBCOMPONENT \"Leaf\"");
  EXPECT_TRUE(enabled("SpeedButtonMakeComp"));
  EXPECT_TRUE(enabled("SpeedButtonUp"));
  EXPECT_FALSE(enabled("SpeedButtonDown"));
  EXPECT_EQ(form().windowTitle(), QStringLiteral("Halvermont - Estimate1 (Leaf)"));
  // The number is right-aligned in four columns, hence three blanks before a single digit.
  EXPECT_EQ(form().findChild<QLabel*>(QStringLiteral("StatusPanel3"))->text(), QStringLiteral("Level:   2"));
  EXPECT_EQ(form().findChild<QLabel*>(QStringLiteral("StatusPanel4"))->text(), QStringLiteral("Parent: Component1"));
  commands::RealDoCommand("GOTO \"Component1\"");
  EXPECT_EQ(form().windowTitle(), QStringLiteral("Halvermont - Estimate1 (Component1)"));
  EXPECT_TRUE(enabled("SpeedButtonDown"));
  EXPECT_EQ(form().findChild<QLabel*>(QStringLiteral("StatusPanel4"))->text(), QString());
}

// A replayed file of 2,000 lines changes no control before its end.
TEST_F(MainWindowTest, AReplayedFileIsDrawnOnceAtItsEnd) {
  Start();
  test_support::TempDir dir("pelmar_replay");
  const std::string path = dir.File("big.cmd");
  {
    // Binary mode keeps each "\r\n" as written. The enclosing block closes the file, so all of it
    // is on disk before READ opens it.
    std::ofstream file(path, std::ios::binary);
    file << "set auto off\r\nESTCREATE \"Big\"\r\nSUBCOMPONENT \"C0\"\r\n";
    // i runs from 1 to 998 and writes two lines each time: 1,996 lines, with three before and one
    // after, make 2,000.
    for (int i = 1; i < 999; ++i) file << "COMPONENT \"C" << i << "\"\r\nDSI \"" << 100 + i << "\"\r\n";
    file << "set auto on\r\n";
  }
  // The spies start just before READ, so changes made while the window opened are not counted.
  QSignalSpy names(form().Field("CName"), &QLineEdit::textChanged);
  QSignalSpy caption(&form(), &QWidget::windowTitleChanged);
  commands::RealDoCommand("READ \"" + path + "\"");
  Settle();
  // Shows that the file really ran; an unread file would also leave the name field unchanged and
  // meet the limit below.
  ASSERT_EQ(core::curest->name.str(), "Big");
  EXPECT_LE(names.count(), 1);
  EXPECT_EQ(caption.count(), 1);
  ASSERT_NE(core::curest->curcomponent, nullptr);
  // The single drawing must show the state after the last line, not one from the middle of the
  // file.
  EXPECT_EQ(form().Field("CName")->Text(), core::curest->curcomponent->name.str());
  // "Halvermont - Big " is 17 characters long. Its closing blank proves that the estimate's name
  // ends there, and the component's name after it is left out.
  EXPECT_EQ(form().windowTitle().left(17), QStringLiteral("Halvermont - Big "));
}

}  // namespace
