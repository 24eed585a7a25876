// The fill-ins of the Costs, Rates, Filter, Schedule, Breakage, Increments,
// Model (scale factors), size, reuse and Function Points pages.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>

#include "PagesFixture.h"
#include "support/FieldKeyCases.h"
#include "support/WholeFieldText.h"
#include "core/Component.h"
#include "core/UiState.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/MySpinButton.h"
#include "ui/controls/Tags.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainTabs.h"
#include "core/TextHelpers.h"

namespace {

using pages_test::PagesTest;

TEST(CostRows, SpreadEvenlyOverTheEnabledPhases) {
  const int five[] = {47, 88, 129, 170, 211};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(ui::CostRowTop(k, 5), five[k - 1]);
  const int six[] = {47, 80, 113, 146, 179, 212};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(ui::CostRowTop(k, 6), six[k - 1]);
}

TEST_F(PagesTest, CostsPageHidesThePhasesTheModelLacks) {
  StartWith(pages_test::kCosysmo);
  ui::TMyEdit* const* cost = form().CostEdit.data();
  for (int p : {0, 7}) EXPECT_TRUE(cost[p]->isHidden()) << p;
  EXPECT_EQ(cost[1]->y(), 47 - 4);
  EXPECT_EQ(cost[1]->PelmarAbove, nullptr);
  EXPECT_EQ(cost[1]->PelmarBelow, cost[2]);
  EXPECT_EQ(cost[3]->PelmarCommand, "CTCOST");
  EXPECT_EQ(cost[3]->MaxCharacters(), 6);
  // Per person-hour the command word carries the phase number.
  core::CostPerPersonHourChecked = true;
  core::hooks().RefreshCostPages();
  EXPECT_EQ(cost[3]->PelmarCommand, "CSTPH 3 ");
  EXPECT_EQ(cost[3]->MaxCharacters(), 3);
  EXPECT_EQ(cost[3]->width(), 32);
  EXPECT_EQ(Text("CostTabLabel"), "Cost per Person-Hour");
  EXPECT_EQ(form().LaborRateEdit[0]->PelmarCommand, "WSCSTPH  0 ");
  core::CostPerPersonHourChecked = false;
  core::hooks().RefreshCostPages();
  EXPECT_EQ(form().LaborRateEdit[0]->PelmarCommand, "WSCOST  0 0 ");
}

class RatesPageTest : public PagesTest {
 protected:
  // The page shown by a click on its tab.
  void ShowTab(int page) {
    QTabBar* tabs = form().TabSet();
    for (int tab = 0; tab < tabs->count(); ++tab) {
      if (ui::NotebookPageOfTab(form(), tab) != page) continue;
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
      Settle();
    }
    ASSERT_EQ(form().Notebook()->currentIndex(), page);
  }
  void ShowRatesTab() { ShowTab(ui::pages::kRates); }
  // A click into the field, as a user enters it (its text is selected).
  void ClickInto(ui::TMyEdit* field) {
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    Settle();
    ASSERT_TRUE(field->hasFocus());
  }
  // Clicks into the field and leaves it with Tab, typing nothing.
  void PassThrough(ui::TMyEdit* field) {
    ClickInto(field);
    QTest::keyClick(field, Qt::Key_Tab);
    Settle();
    ASSERT_FALSE(field->hasFocus());
  }
  // The display switched by its menu item.
  void DisplayCostPer(const char* unit) {
    ui::MenuItem(form(), unit)->trigger();
    Settle();
  }
};

// The rates of the classes are shown in the cost unit of the display, and a
// click into a rate and out again, without typing, sends no line: the rate
// stays as it was, in both units.
TEST_F(RatesPageTest, RatesShowTheirValueAndPassingThroughSendsNothing) {
  StartWith(pages_test::kCocomoII);
  ASSERT_EQ(core::curest->model->HoursPerPM, 152);
  struct Case {
    int monthly;
    const char* perMonth;
    const char* perHour;  // 152 hours a month
  };
  // As shown, right-aligned in the digits the field takes typed (three an
  // hour, six a month) and never in more; the last rate takes four digits an
  // hour, one more than is typed there.
  const Case cases[] = {
      {0, "     0", "  0"}, {152, "   152", "  1"}, {15200, " 15200", "100"}, {200000, "200000", "1316"}};
  constexpr int kCases = static_cast<int>(std::size(cases));
  for (int k = 0; k < kCases; ++k) Run("wscost " + std::to_string(k) + " 0 " + std::to_string(cases[k].monthly));
  for (const char* unit : {"DisplayCostinPersonHours", "DisplayCostinPersonMonths"}) {
    SCOPED_TRACE(unit);
    DisplayCostPer(unit);
    ShowRatesTab();
    LinesSent();
    for (int k = 0; k < kCases; ++k) {
      SCOPED_TRACE(cases[k].monthly);
      ui::TMyEdit* rate = form().LaborRateEdit[k];
      const bool perHour = unit == std::string("DisplayCostinPersonHours");
      const std::string expected = perHour ? cases[k].perHour : cases[k].perMonth;
      EXPECT_EQ(rate->Text(), expected);
      PassThrough(rate);
      EXPECT_EQ(LinesSent(), std::vector<std::string>{});
      EXPECT_EQ(rate->Text(), expected);
      EXPECT_EQ(core::curest->laborrate[k + 1][1], cases[k].monthly);
    }
  }
}

// A field that shows more characters than it takes typed (200,000 a month is
// 1316 an hour, in a field of three typed digits): a key that does not fit
// leaves the text as it was, and leaving the field then sends nothing. A key
// that replaces the selected text is taken as ever.
struct OverLimitCase {
  const char* gesture;
  std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;  // after the click that enters the field
  Qt::Key leave;                                                 // Return, or Tab to the next field
  const char* text;                                              // the text before leaving
  const char* typedValue;                                        // what is sent; "" for nothing
};

const OverLimitCase kOverLimitCases[] = {
    {"nothing typed", {}, Qt::Key_Tab, "1316", ""},
    {"nothing typed, Return", {}, Qt::Key_Return, "1316", ""},
    {"a digit at the end", {{Qt::Key_End, {}}, {Qt::Key_5, {}}}, Qt::Key_Return, "1316", ""},
    {"a digit at the start", {{Qt::Key_Home, {}}, {Qt::Key_5, {}}}, Qt::Key_Tab, "1316", ""},
    {"a digit in the middle", {{Qt::Key_Home, {}}, {Qt::Key_Right, {}}, {Qt::Key_5, {}}}, Qt::Key_Return, "1316", ""},
    {"a digit over the last one", {{Qt::Key_End, {}}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_7, {}}},
     Qt::Key_Return, "1316", ""},
    {"a letter", {{Qt::Key_End, {}}, {Qt::Key_A, {}}}, Qt::Key_Tab, "1316", ""},
    {"a paste", {{Qt::Key_End, {}}, {Qt::Key_V, Qt::ControlModifier}}, Qt::Key_Return, "1316", ""},
    {"a paste at the start", {{Qt::Key_Home, {}}, {Qt::Key_V, Qt::ControlModifier}}, Qt::Key_Tab, "1316", ""},
    {"a digit over the whole text", {{Qt::Key_9, {}}}, Qt::Key_Return, "9", "9"},
    {"the last digit removed", {{Qt::Key_End, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_4, {}}}, Qt::Key_Tab, "131",
     "131"},
};

TEST_F(RatesPageTest, AKeyThatDoesNotFitLeavesAFieldShowingMoreThanItTakesAsItWas) {
  StartWith(pages_test::kCocomoII);
  ASSERT_EQ(core::curest->model->HoursPerPM, 152);
  DisplayCostPer("DisplayCostinPersonHours");
  QGuiApplication::clipboard()->setText(QStringLiteral("7"));
  struct Field {
    int page;
    ui::TMyEdit* edit;
    const char* shownBy;  // the line that gives it 200,000 a month
    const char* word;     // its command word by the hour; a blank and the value follow
    const int32_t* stored;
  };
  const Field fields[] = {
      {ui::pages::kRates, form().LaborRateEdit[0], "wscost 0 0 200000", "WSCSTPH  0 ", &core::curest->laborrate[1][1]},
      {ui::pages::kCosts, form().CostEdit[3], "CTCOST 200000", "CSTPH 3 ", &core::curest->curcomponent->costperpm[3]},
  };
  for (const Field& f : fields) {
    for (const OverLimitCase& c : kOverLimitCases) {
      SCOPED_TRACE(std::string(f.word) + c.gesture);
      Run(f.shownBy);
      ShowTab(f.page);
      ASSERT_EQ(f.edit->Text(), "1316");
      LinesSent();
      ClickInto(f.edit);
      for (const auto& [key, modifiers] : c.keys) QTest::keyClick(f.edit, key, modifiers);
      Settle();
      EXPECT_EQ(f.edit->text().toStdString(), c.text);
      QTest::keyClick(f.edit, c.leave);
      Settle();
      EXPECT_FALSE(f.edit->hasFocus());
      std::vector<std::string> sent;
      if (c.typedValue[0] != '\0') sent.push_back(f.word + std::string(" \"") + c.typedValue + "\"");
      EXPECT_EQ(LinesSent(), sent);
      if (sent.empty()) {
        EXPECT_EQ(*f.stored, 200000);
        EXPECT_EQ(f.edit->Text(), "1316");
      }
    }
  }
}

// By the hour, a phase cost shows every digit it has, as a rate of the same
// amount does: none is cut, none becomes an asterisk, and the field is wide
// enough to show them all.
TEST_F(RatesPageTest, APhaseCostOfFourDigitsAnHourShowsWhole) {
  StartWith(pages_test::kCocomoII);
  ASSERT_EQ(core::curest->model->HoursPerPM, 152);
  struct Case {
    int monthly;
    const char* perHour;  // monthly / 152, rounded half away from zero
  };
  const Case cases[] = {{151848, "999"}, {151923, "999"}, {151924, "1000"}, {200000, "1316"}, {999999, "6579"}};
  for (const char* unit : {"DisplayCostinPersonHours", "DisplayCostinPersonMonths"}) {
    SCOPED_TRACE(unit);
    DisplayCostPer(unit);
    const bool perHour = unit == std::string("DisplayCostinPersonHours");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.monthly);
      Run("CTCOST " + std::to_string(c.monthly));
      Run("wscost 0 0 " + std::to_string(c.monthly));
      ShowTab(ui::pages::kCosts);
      ui::TMyEdit* cost = form().CostEdit[3];
      const std::string expected = perHour ? c.perHour : std::to_string(c.monthly);
      EXPECT_EQ(cost->Text(), expected);
      EXPECT_EQ(cost->Text(), form().LaborRateEdit[0]->Text());
      EXPECT_TRUE(test_support::ShowsWholeText(*cost)) << cost->width();
      EXPECT_LT(cost->geometry().right(), W("InheritCostCheckBox3")->x());
      LinesSent();
      PassThrough(cost);
      EXPECT_EQ(LinesSent(), std::vector<std::string>{});
      EXPECT_EQ(cost->Text(), expected);
    }
  }
}

// A paste over the whole text of a rate or a phase cost keeps what fits of
// the clipboard's text from its beginning (three digits by the hour, six by
// the month), and leaving the field sends and stores that value.
TEST_F(RatesPageTest, APasteOverTheSelectedCostKeepsTheBeginningThatFits) {
  StartWith(pages_test::kCocomoII);
  ASSERT_EQ(core::curest->model->HoursPerPM, 152);
  struct Field {
    int page;
    ui::TMyEdit* edit;
    const char* shownBy;  // the command a monthly cost follows
    const char* perHour;  // the command word by the hour; a blank and the value follow
    const char* perMonth;
    const int32_t* stored;
  };
  const Field fields[] = {
      {ui::pages::kRates, form().LaborRateEdit[0], "wscost 0 0 ", "WSCSTPH  0 ", "WSCOST  0 0 ",
       &core::curest->laborrate[1][1]},
      {ui::pages::kCosts, form().CostEdit[3], "CTCOST ", "CSTPH 3 ", "CTCOST", &core::curest->curcomponent->costperpm[3]},
  };
  for (const Field& f : fields) {
    for (const test_support::CostPaste& c : test_support::kCostPastes) {
      SCOPED_TRACE(std::string(f.perMonth) + " " + c.shown + " pasted " + c.pasted);
      const bool perHour = c.limit == 3;
      DisplayCostPer(perHour ? "DisplayCostinPersonHours" : "DisplayCostinPersonMonths");
      const int hours = perHour ? 152 : 1;
      Run(f.shownBy + std::to_string(std::stoi(c.shown) * hours));
      ShowTab(f.page);
      ASSERT_EQ(f.edit->text().trimmed().toStdString(), c.shown);
      ASSERT_EQ(f.edit->MaxCharacters(), c.limit);
      LinesSent();
      QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
      ClickInto(f.edit);
      ASSERT_EQ(f.edit->selectedText().toStdString(), c.shown);
      QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(f.edit->Text(), c.text);
      QTest::keyClick(f.edit, Qt::Key_Tab);
      Settle();
      const std::string word = perHour ? f.perHour : f.perMonth;
      EXPECT_EQ(LinesSent(), std::vector<std::string>{word + " \"" + c.text + "\""});
      EXPECT_EQ(*f.stored, std::stoi(c.text) * hours);
      EXPECT_EQ(f.edit->text().trimmed().toStdString(), c.text);
    }
  }
}

TEST_F(PagesTest, InheritMarkFollowsACommandWithoutSendingOne) {
  StartWith(pages_test::kCocomoII);
  Run("subcomp \"Part\"");
  core::hooks().FillInPhaseCost(2);
  auto* inherit = W<QCheckBox>("InheritCostCheckBox2");
  EXPECT_TRUE(inherit->isChecked());
  LinesSent();
  Run("DDCOST 9000");
  core::hooks().FillInPhaseCost(2);
  EXPECT_FALSE(inherit->isChecked());
  EXPECT_EQ(form().CostEdit[2]->Text(), "  9000");
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"DDCOST 9000"});
}

TEST_F(PagesTest, FilterRowsCommandsAndRange) {
  StartWith(pages_test::kCocomo81);  // RQ, four phases and MN, no TX
  const int tops[] = {70, 103, 136, 169, 202};
  for (int p = 0; p <= 4; ++p) EXPECT_EQ(form().EffortFilterEdit[p][1]->y(), tops[p] - 4) << p;
  EXPECT_TRUE(form().EffortFilterEdit[6][1]->isHidden());
  EXPECT_EQ(W("FilterPhaseLabel7")->y(), 235);
  EXPECT_FALSE(form().MaintenanceFilterEdit->isHidden());
  EXPECT_EQ(form().EffortFilterEdit[2][3]->PelmarCommand, "EFILTER 102 3 ");
  EXPECT_EQ(form().ScheduleFilterEdit[2][3]->PelmarCommand, "SFILTER 102 3 ");
  EXPECT_EQ(form().EffortFilterEdit[4][1]->PelmarBelow, form().MaintenanceFilterEdit);
  EXPECT_FALSE(W("PrevFiltersButton")->isEnabled());
  EXPECT_TRUE(W("NextFiltersButton")->isEnabled());
  ui::SetTag(W("Bevel_for_Filter"), 16);
  core::hooks().FillInFilterPage();
  EXPECT_EQ(Text("FilterColumnLabel5"), "20");
  EXPECT_FALSE(W("NextFiltersButton")->isEnabled());
  EXPECT_TRUE(form().MaintenanceFilterEdit->isHidden());
  EXPECT_EQ(form().EffortFilterEdit[0][1]->PelmarCommand, "EFILTER 100 16 ");
}

struct FilterSwitchCase {
  bool on, modelFilters;
  bool radios, fields;
};

// Filters off: every field shown but greyed; the model's filters: shown, not
// editable.
TEST_F(PagesTest, FilterSwitchesDecideWhatCanBeEdited) {
  StartWith(pages_test::kCocomoII);
  const FilterSwitchCase cases[] = {
      {false, false, false, false}, {false, true, false, false}, {true, true, true, false}, {true, false, true, true}};
  for (const FilterSwitchCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.on) + std::to_string(c.modelFilters));
    core::curest->filterson = c.on;
    core::curest->modelfilters = c.modelFilters;
    core::hooks().FillInFilterPage();
    EXPECT_EQ(W<QCheckBox>("EnableFiltersCheckBox")->isChecked(), c.on);
    EXPECT_EQ(W<QRadioButton>("ModelFilterRadioButton")->isChecked(), c.modelFilters);
    EXPECT_EQ(W("ModelFilterRadioButton")->isEnabled(), c.radios);
    EXPECT_EQ(W("EstimateFilterRadioButton")->isEnabled(), c.radios);
    EXPECT_EQ(W("CopyFilterButton")->isEnabled(), c.fields);
    EXPECT_EQ(form().EffortFilterEdit[1][1]->isEnabled(), c.fields);
    EXPECT_EQ(form().MaintenanceFilterEdit->isEnabled(), c.fields);
    EXPECT_FALSE(form().EffortFilterEdit[1][1]->isHidden());
  }
}

TEST(ScaleFactorItems, RatingsMapOntoTheBoxesItems) {
  const int items[] = {-1, 5, 4, 3, 2, 1, 0, -1};
  for (int rating = 0; rating <= 7; ++rating) EXPECT_EQ(ui::ScaleRatingToItemIndex(rating), items[rating]);
  EXPECT_EQ(ui::AddTopLevelHintNote("Why?"), "Scale Drivers are set for the top level component|Why?");
  EXPECT_EQ(ui::AddTopLevelHintNote("a|b"), "a|b");
  EXPECT_EQ(ui::RemoveTopLevelHintNote("a|b|c"), "b|c");
  EXPECT_EQ(ui::RemoveTopLevelHintNote("plain"), "plain");
}

TEST_F(PagesTest, ScaleFactorsAreSetOnTheTopComponentOnly) {
  StartWith(pages_test::kCocomoII);
  Run("prec 6");
  core::hooks().FillInPREC(0);
  ui::TMyComboBox* prec = form().ComboBox("PRECComboBox");
  EXPECT_EQ(prec->CB_ItemIndex(), 0);
  EXPECT_TRUE(prec->isEnabled());
  const QString hint = prec->toolTip();
  Run("subcomp \"Part\"");
  for (int twice = 0; twice < 2; ++twice) core::hooks().FillInPREC(0);
  EXPECT_FALSE(prec->isEnabled());
  EXPECT_EQ(prec->toolTip(), QStringLiteral("Scale Drivers are set for the top level component"));
  EXPECT_EQ(prec->statusTip(), hint);
  EXPECT_EQ(W<QLabel>("PRECLabel")->palette().color(QPalette::WindowText), QColor(Qt::gray));
  Run("goto \"Component1\"");
  core::curest->curcomponent = core::curest->topcomponent;
  core::hooks().FillInPREC(0);
  EXPECT_EQ(prec->toolTip(), hint);
  EXPECT_TRUE(prec->isEnabled());
  Use(pages_test::kCosysmo);
  EXPECT_EQ(prec->CB_ItemIndex(), -1);
  EXPECT_FALSE(prec->isEnabled());
}

TEST_F(PagesTest, StartPointButtonsFollowTheModelsMilestones) {
  StartWith(pages_test::kCocomo81);
  EXPECT_TRUE(Shown("PDWRadioButton"));
  EXPECT_EQ(W("PDRRadioButton")->y(), 104);
  EXPECT_TRUE(W("SDRRadioButton")->toolTip().startsWith(QStringLiteral("Start increments 2 through 20 at the ")));
  Use(pages_test::kCosysmo);  // no PDW start point
  EXPECT_FALSE(Shown("PDWRadioButton"));
  EXPECT_EQ(W("SDRRadioButton")->y(), 28);
  EXPECT_EQ(W("SSRRadioButton")->y(), 62);
  EXPECT_EQ(W("PDRRadioButton")->y(), 96);
}

TEST_F(PagesTest, BreakageGridListsIncrementsTwoToTwenty) {
  StartWith(pages_test::kCocomoII);
  Run("wsbreakage 3 15");
  core::hooks().FillInBreakageGrid();
  auto* grid = W<QTableWidget>("BreakageStringGrid");
  EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("Percent Breakage"));
  EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral(" 3"));
  EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("15"));
  EXPECT_EQ(grid->item(19, 0)->text(), QStringLiteral("20"));
}

struct ModeCase {
  int mode;
  bool total, phases;
  const char* checked;
};

TEST_F(PagesTest, ScheduleModeEnablesItsFields) {
  StartWith(pages_test::kCosysmo);
  const ModeCase cases[] = {{0, false, false, "RB_Schedule_EQ"},
                            {1, true, false, "RB_Schedule_Total"},
                            {2, false, true, "RB_Schedule_Phases"}};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    core::curest->schedmode = static_cast<uint8_t>(c.mode);
    core::hooks().FillInSchedulePage();
    EXPECT_EQ(W("TotalInputDuration")->isEnabled(), c.total);
    EXPECT_EQ(W("DelayPS")->isEnabled(), c.phases);
    EXPECT_EQ(W("DurationSD")->isEnabled(), c.phases);
    EXPECT_TRUE(W<QRadioButton>(c.checked)->isChecked());
  }
  const int phases = core::curest->model->PhaseCount;
  EXPECT_EQ(W("MonthsLabelA")->x(), W("DelayPS")->x() + 56 * phases);
  EXPECT_EQ(Shown("Phase5"), phases == 5);
}

TEST_F(PagesTest, SizePanelSwitchesToDeliveredAndDevelopedWithRevl) {
  StartWith(pages_test::kCocomoII);
  Run("DSI 1000");
  core::hooks().FillInSize();
  EXPECT_EQ(Text("SizeLabel"), "Size:");
  EXPECT_FALSE(Shown("DevelopedSLOCLabel"));
  EXPECT_EQ(Text("CSource"), "SLOC");
  EXPECT_EQ(Text("IBSLOC").find_first_not_of(' ') != std::string::npos, true);
  Run("BRAK 10");
  core::hooks().FillInSize();
  EXPECT_EQ(Text("SizeLabel"), "Delivered:");
  EXPECT_TRUE(Shown("DevelopedSLOCLabel"));
  EXPECT_EQ(Text("DevelopedSLOCLabel"), "      1,100");
  EXPECT_EQ(Text("DevelopedSLOCLabel_B"), "      1,100");
  Run("subcomp \"Part\"");
  core::hooks().FillInSize();
  EXPECT_EQ(Text("IBSLOC"), "      --");
}

TEST_F(PagesTest, ParentShowsItsLeavesIncrementsAndSubcomponents) {
  StartWith(pages_test::kCocomoII);
  Run("subcomp \"A\"");
  Run("increment 1");
  Run("goto \"Component1\"");
  Run("subcomp \"B\"");
  Run("increment 3");
  core::hooks().FillInIncrement();
  EXPECT_EQ(Text("CIncrement"), "       3");
  EXPECT_TRUE(W<ui::TMySpinButton>("IncrementButton")->DownButton()->isEnabled());
  core::curest->curcomponent = core::curest->topcomponent;
  core::hooks().FillInSize();
  EXPECT_EQ(Text("CIncrement"), " 1 to  3");
  EXPECT_FALSE(W<ui::TMySpinButton>("IncrementButton")->UpButton()->isEnabled());
  EXPECT_EQ(Text("CSource"), "Subcomponents");
}

TEST_F(PagesTest, ReuseAndMaintenanceFieldsShowTheirSettings) {
  StartWith(pages_test::kCocomoII);
  Run("CM 30");
  Run("CPI 0");
  core::hooks().FillInAdaptation(0);
  core::hooks().FillInCPI();
  EXPECT_EQ(form().Field("CWCM")->Text(), " 30");
  EXPECT_EQ(form().Field("CPI")->Text(), "0");
  EXPECT_FALSE(W<QCheckBox>("InheritCM")->isChecked());
  ui::mainSteps().FillInMaintenancePage();
  const bool cocomoII = core::curest->useamcf != 0;
  EXPECT_EQ(W("AMCF")->isEnabled(), cocomoII);
  EXPECT_EQ(W("PACT")->isEnabled(), !cocomoII);
  EXPECT_TRUE(W("COCOMOII_MN")->isEnabled());
  Run("subcomp \"Part\"");
  ui::mainSteps().FillInMaintenancePage();
  EXPECT_FALSE(W("COCOMOII_MN")->isEnabled());
  EXPECT_FALSE(W("COCOMO81_MN")->isEnabled());
}

TEST_F(PagesTest, FunctionPointPageShowsCountsAndSize) {
  StartWith(pages_test::kCocomoII);
  Run("WSFP 0 2 12");  // twelve complex external inputs
  core::hooks().FillInFunctionPoints();
  EXPECT_EQ(form().Field("FPEdit11")->Text(), " 12");
  EXPECT_EQ(Text("UnadjustedFP"), "    72");
  EXPECT_EQ(Text("CSource"), "Function Points");
  EXPECT_EQ(Text("FPEDSI"), Text("FPEDSI_B"));
  EXPECT_NE(Text("FPEDSI"), "--");
  // Sized by lines again: no size from function points.
  Run("DSI 500");
  core::hooks().FillInFunctionPoints();
  EXPECT_EQ(Text("FPEDSI"), "--");
  EXPECT_EQ(Text("FPEDSI_B"), "--");
}

TEST_F(PagesTest, ApmLabelsReadNotApplicableOutsideAda) {
  StartWith(pages_test::kCocomoII);
  EXPECT_EQ(Text("APMLabel"), " n/a");
  Use(pages_test::kAda);
  EXPECT_NE(Text("APMLabel"), " n/a");
  EXPECT_EQ(Text("APMLabel").size(), 4u);
  // No worksheet window is open: its filler leaves everything alone.
  EXPECT_EQ(ui::Worksheets().AdaForm, nullptr);
  core::hooks().FillInAdaForm();
}

}  // namespace

namespace {

using pages_test::PagesTest;

struct WorksheetCase {
  uint8_t kind;
  const char* checked;  // "" where the kind has no button of its own
  bool userField;
};

// An open reuse worksheet follows the component's AA setting: the kind's
// radio button and, for a user value, its field.
TEST_F(PagesTest, OpenAssessmentWorksheetFollowsTheSetting) {
  StartWith(pages_test::kCocomoII);
  QWidget sheet;
  auto* field = new QLineEdit(&sheet);
  for (const char* name : {"Inherit_AA_RadioButton", "AA_UD_RadioButton", "AA_A_RadioButton", "AA_B_RadioButton",
                           "AA_C_RadioButton", "AA_D_RadioButton", "AA_E_RadioButton"}) {
    (new QRadioButton(&sheet))->setObjectName(QString::fromLatin1(name));
  }
  sheet.show();
  ui::Worksheets().ReuseForms[0] = &sheet;
  const WorksheetCase cases[] = {{2, "AA_UD_RadioButton", true},
                                 {4, "AA_B_RadioButton", false},
                                 {8, "AA_B_RadioButton", false},  // no button: the choice stays
                                 {0, "Inherit_AA_RadioButton", false}};
  core::ComponentRecord* c = core::curest->curcomponent;
  for (const WorksheetCase& w : cases) {
    SCOPED_TRACE(w.kind);
    c->aasetting = w.kind;
    c->aa = 5;
    core::hooks().FillInAA();
    EXPECT_TRUE(sheet.findChild<QRadioButton*>(QString::fromLatin1(w.checked))->isChecked());
    EXPECT_EQ(field->isEnabled(), w.userField);
    EXPECT_EQ(field->text(), W<QLabel>("AALabel")->text());
  }
  // Closed, it is left alone.
  sheet.hide();
  c->aasetting = 2;
  core::hooks().FillInAA();
  EXPECT_FALSE(sheet.findChild<QRadioButton*>(QStringLiteral("AA_UD_RadioButton"))->isChecked());
  ui::Worksheets().ReuseForms[0] = nullptr;
}

}  // namespace
