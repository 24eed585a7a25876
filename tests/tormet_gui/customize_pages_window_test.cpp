// The filter, sizing, reuse, default, SCED, milestone and tab pages in the
// real window: each reached through its menu item, edited by typing, clicks
// and keys, and checked by what the page then shows and by the lines of the
// command file saved afterwards.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "TormetWindowFixture.h"
#include "editor/EditorHooks.h"
#include "editor/ModelSelection.h"
#include "platform/FileDialogs.h"
#include "ui/controls/MyUpDown.h"

namespace tormetgui {
namespace {

class CustomizePagesWindow : public TormetFileDialogsTest {
 protected:
  void SetUp() override {
    TormetFileDialogsTest::SetUp();
    ASSERT_EQ(Start(), -1);
  }
  // The model chosen as the "Select Model" dialog's OK applies it (the
  // dialog itself is walked in model_commands_window_test).
  models::ModelRecord& UseModel(const char* name) {
    models::ModelRecord* model = models::FindModelByName(name);
    EXPECT_NE(model, nullptr) << name;
    EXPECT_TRUE(editor::ApplyModelChoice(model, modelfiles::CurrentModel()));
    editor::editorHooks().ShowModelIdentity();
    editor::ChangePage(0);
    Settle();
    return *model;
  }
  template <class T>
  T* Find(const char* name) {
    auto* widget = form().findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    Settle();
  }
  // Types into the cell and moves the focus away, which commits it.
  void Enter(ui::TMyEdit* cell, const QString& text) {
    TypeInto(cell, text);
    form().ReleaseActiveControl();
    Settle();
  }
  QString Shown(int row, int column) { return form().Cell(row, column)->text().trimmed(); }

};

// 150 is refused and the old value shows again; 50 is taken and saved. The
// MN row shows on the effort page (increment 1 only), never on the schedule
// page.
TEST_F(CustomizePagesWindow, FilterPagesRefuseAHundredAndFifty) {
  UseModel("COCOMO_85");
  ChooseMenuItem("EffortFilter1");
  ui::TMyEdit* pd1 = form().Cell(2, 1);
  ASSERT_TRUE(pd1->isVisible());
  EXPECT_EQ(Shown(2, 1), QStringLiteral("100"));
  Enter(pd1, QStringLiteral("150"));
  EXPECT_EQ(Shown(2, 1), QStringLiteral("100"));
  Enter(pd1, QStringLiteral("50"));
  EXPECT_EQ(Shown(2, 1), QStringLiteral("50"));
  EXPECT_TRUE(form().Cell(8, 1)->isVisible());
  EXPECT_FALSE(form().Cell(8, 2)->isVisible());
  EXPECT_FALSE(form().Cell(6, 1)->isEnabled()) << "P5 is no phase of the model";
  EXPECT_TRUE(Find<QLabel>("MN_EF_Label")->isVisible());
  EXPECT_EQ(Find<QLabel>("PD_EF_Label")->text(), QStringLiteral("PD"));
  ChooseMenuItem("ScheduleFilter1");
  EXPECT_FALSE(form().Cell(8, 1)->isVisible());
  EXPECT_FALSE(Find<QLabel>("MN_SF_Label")->isVisible());
  Enter(form().Cell(5, 20), QStringLiteral("7"));
  const auto lines = SavedLines();
  EXPECT_TRUE(Has(lines, "102  1   1  50"));
  EXPECT_TRUE(Has(lines, "103 20   4   7"));
}

// Ticking "Sizing EXPERIMENTAL!" sends the tab flag and opens the worksheet;
// the up-down greys a row; a size and the help button.
TEST_F(CustomizePagesWindow, SizingTabTickAndTheWorksheet) {
  models::ModelRecord& model = UseModel("COCOMO_85");
  ChooseMenuItem("ProxySizing1");
  EXPECT_FALSE(form().Cell(2, 3)->isEnabled()) << "the worksheet is off";
  ChooseMenuItem("Tabs1");
  EXPECT_TRUE(Find<QWidget>("Panel_for_COCOMO_Tabs")->isVisible());
  EXPECT_FALSE(Find<QWidget>("Panel_for_COSYSMO_Tabs")->isVisible());
  auto* sizing = Find<QCheckBox>("CO_Sizing_CheckBox");
  ASSERT_FALSE(sizing->isChecked());
  Click(sizing);
  EXPECT_TRUE(Has(SavedLines(), "101  5 1"));
  ChooseMenuItem("ProxySizing1");
  ASSERT_TRUE(form().Cell(2, 3)->isEnabled());
  const int rows = model.ProxyCount;
  auto* upDown = Find<ui::TMyUpDown>("Rows_UpDown");
  QTest::mouseClick(upDown->DownButton(), Qt::LeftButton);
  Settle();
  EXPECT_EQ(Find<QLabel>("Rows_Label")->text(), QString::number(rows - 1));
  EXPECT_FALSE(form().Cell(rows + 1, 3)->isEnabled());
  EXPECT_TRUE(form().Cell(rows, 3)->isEnabled());
  Enter(form().Cell(2, 3), QStringLiteral("0.5"));
  EXPECT_EQ(Shown(2, 3), QStringLiteral("0.500"));
  Enter(form().Cell(2, 1), QStringLiteral("R&D (phase 2), 50% don't"));
  EXPECT_EQ(form().Cell(2, 1)->text(), QStringLiteral("R&D (phase 2), 50% don't"));
  int helpOpened = 0;
  editor::editorHooks().EditHelpMessages = [&helpOpened] { ++helpOpened; };
  QTest::mouseClick(Find<QPushButton>("AddHelpButton"), Qt::LeftButton);
  EXPECT_EQ(helpOpened, 1);
  const auto lines = SavedLines();
  EXPECT_TRUE(Has(lines, "94 " + std::to_string(rows - 1)));
  EXPECT_TRUE(Has(lines, "99 1 1   0.5000"));
  EXPECT_TRUE(Has(lines, "96 1 \"R&D (phase 2), 50% don't\""));
}

// Each box of the Tabs page tied to its tab number end to end: its caption,
// a click that flips it, the model saved, and the one tab line of the saved
// file that changed is the box's own tab with the box's new state. The
// greyed "Requirements Volatility" cannot be clicked and changes no line.
TEST_F(CustomizePagesWindow, EachTabBoxSavesItsOwnTabNumber) {
  struct Box {
    const char* name;
    const char* caption;
    int tab;
    bool greyed;
  };
  struct Panel {
    const char* model;
    std::vector<Box> boxes;
  } panels[] = {
      {"COCOMO_85",
       {{"CO_Model_CheckBox", "Model", 1, false},
        {"CO_REVL_CheckBox", "REVL", 2, false},
        {"CO_Reuse_CheckBox", "Reuse", 3, false},
        {"CO_FunctionPoints_CheckBox", "Function Points", 4, false},
        {"CO_Sizing_CheckBox", "Sizing EXPERIMENTAL!", 5, false},
        {"CO_Increments_CheckBox", "Increments", 6, false},
        {"CO_Breakage_CheckBox", "Breakage", 7, false},
        {"CO_Costs_CheckBox", "Costs", 8, false},
        {"CO_Rates_CheckBox", "Rates", 9, false},
        {"CO_Maintenance_CheckBox", "Maintenance", 10, false},
        {"CO_Filter_CheckBox", "Filter", 11, false},
        {"CO_Description_CheckBox", "Description", 13, false}}},
      {"COSYSMO 2.0",
       {{"SYS_Model_CheckBox", "Model", 1, false},
        {"SYS_RequirementsVolatility_CheckBox", "Requirements Volatility", 2, true},
        {"SYS_Costs_CheckBox", "Costs", 8, false},
        {"SYS_LaborRates_CheckBox", "Labor Rates", 9, false},
        {"SYS_Schedule_CheckBox", "Schedule", 12, false},
        {"SYS_Description_CheckBox", "Description", 13, false}}},
  };
  // The saved file's tab lines, in order.
  const auto tabLines = [this] {
    std::vector<std::string> lines;
    for (const std::string& line : SavedLines())
      if (line.rfind("101 ", 0) == 0) lines.push_back(line);
    std::ranges::sort(lines);
    return lines;
  };
  for (const Panel& panel : panels) {
    UseModel(panel.model);
    ChooseMenuItem("Tabs1");
    std::vector<std::string> before = tabLines();
    for (const Box& b : panel.boxes) {
      SCOPED_TRACE(b.name);
      auto* box = Find<QCheckBox>(b.name);
      ASSERT_TRUE(box->isVisible());
      EXPECT_EQ(box->text().toStdString(), b.caption);
      EXPECT_EQ(box->isEnabled(), !b.greyed);
      const bool was = box->isChecked();
      Click(box);
      std::vector<std::string> after = tabLines();
      std::vector<std::string> changed;
      std::ranges::set_difference(after, before, std::back_inserter(changed));
      if (b.greyed) {
        EXPECT_EQ(box->isChecked(), was);
        EXPECT_TRUE(changed.empty()) << ::testing::PrintToString(changed);
      } else {
        EXPECT_EQ(box->isChecked(), !was);
        std::string tab = b.tab < 10 ? " " : "";
        tab.append(std::to_string(b.tab));
        EXPECT_EQ(changed, std::vector<std::string>{"101 " + tab + (was ? " 0" : " 1")});
      }
      before = after;
    }
  }
}

// Reuse unticked: every cell greyed, one class, and the saved commands say
// "111 0" with no class, title or weight lines after it.
TEST_F(CustomizePagesWindow, ReuseUntickedLeavesOnlyTheSwitch) {
  UseModel("COSYSMO 2.0");
  ChooseMenuItem("Reuse1");
  auto* enabled = Find<QCheckBox>("ReuseEnabledCheckBox");
  ASSERT_TRUE(enabled->isChecked());
  auto* classes = Find<ui::TMyUpDown>("Flavors_UpDown");
  QTest::mouseClick(classes->UpButton(), Qt::LeftButton);
  Settle();
  const QString count = Find<QLabel>("Flavors_Label")->text();
  Enter(form().Cell(count.toInt(), 1), QStringLiteral("Ported (R&D), 50%"));
  ChooseMenuItem("ReuseWeights1");
  auto* list = Find<QComboBox>("ReuseComboBox");
  ASSERT_EQ(list->count(), count.toInt());
  EXPECT_EQ(list->itemText(count.toInt() - 1), QStringLiteral("Ported (R&D), 50%"));
  Enter(form().Cell(1, 1), QStringLiteral("12.5"));
  EXPECT_EQ(Shown(1, 1), QStringLiteral("12.500"));
  const auto before = SavedLines();
  EXPECT_TRUE(Has(before, "115 1 1 1  12.500"));
  ChooseMenuItem("Reuse1");
  Click(enabled);
  EXPECT_FALSE(enabled->isChecked());
  EXPECT_EQ(Find<QLabel>("Flavors_Label")->text(), QStringLiteral("1"));
  EXPECT_FALSE(classes->isEnabled());
  EXPECT_FALSE(form().Cell(1, 1)->isEnabled());
  EXPECT_FALSE(form().Cell(1, 2)->isEnabled());
  const auto lines = SavedLines();
  const auto off = std::find(lines.begin(), lines.end(), "111 0");
  ASSERT_NE(off, lines.end());
  for (auto line = off; line != lines.end(); ++line)
    for (const char* code : {"112 ", "113 ", "114 ", "115 "}) EXPECT_NE(line->rfind(code, 0), 0u) << *line;
  ChooseMenuItem("ReuseWeights1");
  EXPECT_EQ(list->count(), 0);
  EXPECT_FALSE(list->isEnabled());
  EXPECT_EQ(Shown(1, 1), QStringLiteral("100.000"));
  EXPECT_FALSE(form().Cell(1, 1)->isEnabled());
}

// The third class chosen in the list: the cells show and send class 3.
TEST_F(CustomizePagesWindow, ReuseWeightsOfTheChosenClass) {
  models::ModelRecord& model = UseModel("COSYSMO 2.0");
  ASSERT_GE(model.ReuseClassCount, 3);
  model.SizeDriverWeights[2][1][3] = 25000;
  ChooseMenuItem("ReuseWeights1");
  auto* list = Find<QComboBox>("ReuseComboBox");
  list->showPopup();
  Settle();
  QTest::keyClick(list->view(), Qt::Key_Down);
  QTest::keyClick(list->view(), Qt::Key_Down);
  QTest::keyClick(list->view(), Qt::Key_Return);
  Settle();
  ASSERT_EQ(list->currentIndex(), 2);
  EXPECT_EQ(Shown(2, 1), QStringLiteral("25.000"));
  EXPECT_EQ(form().Cell(2, 1)->PelmarCommand, "115 2 1 3 ");
  Enter(form().Cell(2, 1), QStringLiteral("0.0625"));
  EXPECT_EQ(model.SizeDriverWeights[2][1][3], 62) << "ties go to the even thousandth";
  EXPECT_FALSE(form().Cell(model.ProxyCount + 1, 1)->isEnabled());
}

// "Nominal" greys the SU cell and saves its setting; "Use Development
// Setting" greys the MN SU cell.
TEST_F(CustomizePagesWindow, AdaptationAndMaintenanceButtons) {
  UseModel("COCOMO_85");
  ChooseMenuItem("Adaptation1");
  Click(Find<QRadioButton>("SU_U_RB"));
  EXPECT_TRUE(form().Cell(1, 2)->isEnabled());
  Enter(form().Cell(1, 2), QStringLiteral("42"));
  Click(Find<QRadioButton>("SU_3_RB"));
  EXPECT_FALSE(form().Cell(1, 2)->isEnabled());
  EXPECT_EQ(Shown(1, 2), QString());
  Enter(form().Cell(2, 1), QStringLiteral("33"));
  ChooseMenuItem("Maintenance1");
  Click(Find<QRadioButton>("MNSU_D_RB"));
  EXPECT_FALSE(form().Cell(1, 1)->isEnabled());
  Enter(form().Cell(2, 2), QStringLiteral("120"));
  const auto lines = SavedLines();
  EXPECT_TRUE(Has(lines, "68  42"));
  EXPECT_TRUE(Has(lines, "67 6"));
  EXPECT_TRUE(Has(lines, "73 1"));
  EXPECT_TRUE(Has(lines, "72 120"));
  ChooseMenuItem("Adaptation1");
  EXPECT_TRUE(Find<QRadioButton>("SU_3_RB")->isChecked());
  EXPECT_EQ(Shown(2, 1), QStringLiteral("33"));
}

// A SCED factor of 0 is refused and the old one shows again.
TEST_F(CustomizePagesWindow, ScedRefusesZeroAndModpTakesAValue) {
  UseModel("COCOMO_85");
  ChooseMenuItem("SCEDAcceleration1");
  const QString before = Shown(2, 1);
  Enter(form().Cell(2, 1), QStringLiteral("0"));
  EXPECT_EQ(Shown(2, 1), before);
  Enter(form().Cell(2, 1), QStringLiteral("0.8"));
  EXPECT_EQ(Shown(2, 1), QStringLiteral("0.8000"));
  ChooseMenuItem("MODPMaintenance1");
  Enter(form().Cell(7, 5), QStringLiteral("1.5"));
  const auto lines = SavedLines();
  EXPECT_TRUE(Has(lines, "47 1 0.8000"));
  EXPECT_TRUE(Has(lines, "46 4 6 1.5000"));
}

// Unticking the third start point greys its hint; Down in the second hint
// then leads to the fourth.
TEST_F(CustomizePagesWindow, MilestoneHintsWithoutTheThirdStartPoint) {
  UseModel("COCOMO_85");
  ChooseMenuItem("MilestoneHints1");
  EXPECT_TRUE(Find<QLabel>("MSHintLabel")->text().startsWith(QStringLiteral("Halvermont will display")));
  auto* third = Find<QCheckBox>("PDW_CheckBox");
  ASSERT_TRUE(third->isChecked());
  Click(third);
  EXPECT_FALSE(form().Cell(1, 3)->isEnabled());
  TypeInto(form().Cell(1, 2), QStringLiteral("After SSR (phase 1), 50% don't"));
  QTest::keyClick(form().Cell(1, 2), Qt::Key_Down);
  Settle();
  EXPECT_TRUE(form().Cell(1, 4)->hasFocus());
  const auto lines = SavedLines();
  EXPECT_TRUE(Has(lines, "87 0"));
  EXPECT_TRUE(Has(lines, "91  1 \"After SSR (phase 1), 50% don't\""));
}

// Every printable character typed into one cell of each picture the pages
// use: the picture keeps what it allows, and the committed value shows in
// the page's own format.
TEST_F(CustomizePagesWindow, EveryPrintableCharacterThroughEachPicture) {
  QString printable;
  for (char c = ' '; c <= '~'; ++c) printable += QLatin1Char(c);
  struct Case {
    const char* model;
    const char* menuItem;
    const char* userButton;  // clicked first, "" for none
    int row, column;
    const char* shown;
  } cases[] = {
      {"COCOMO_85", "EffortFilter1", "", 2, 1, "12"},           // I, three characters
      {"COCOMO_85", "Adaptation1", "UN_U_RB", 1, 3, "0.01"},    // X.XX
      {"COCOMO_85", "SCEDAcceleration1", "", 4, 1, "0.0123"},   // X.XXXX
      {"COSYSMO 2.0", "ReuseWeights1", "", 1, 1, "0.012"},      // XXX.XXX
      {"COSYSMO 2.0", "ProxySizing1", "", 2, 3, "0.012"},       // XXXXXXXX.X, shown to thousandths
      {"COSYSMO 2.0", "Reuse1", "", 2, 1, "!#$%&'()*+,-./012"},  // T, 18 characters, no double quote
  };
  for (const Case& c : cases) {
    UseModel(c.model);
    ChooseMenuItem(c.menuItem);
    if (*c.userButton != 0) Click(Find<QRadioButton>(c.userButton));
    ui::TMyEdit* cell = form().Cell(c.row, c.column);
    ASSERT_TRUE(cell->isEnabled()) << c.menuItem;
    Enter(cell, printable);
    EXPECT_EQ(Shown(c.row, c.column), QString::fromLatin1(c.shown)) << c.menuItem;
  }
}

// Every label shown on each page is whole, inside the page and clear of the
// cells and of the page's other controls.
TEST_F(CustomizePagesWindow, LabelsAreWholeAndUncovered) {
  struct Case {
    const char* model;
    const char* menuItem;
  } cases[] = {{"COCOMO_85", "EffortFilter1"},     {"COCOMO_85", "ScheduleFilter1"}, {"COCOMO_85", "Adaptation1"},
               {"COCOMO_85", "Maintenance1"},      {"COCOMO_85", "SCEDAcceleration1"},
               {"COCOMO_85", "MODPMaintenance1"},  {"COCOMO_85", "MilestoneHints1"}, {"COCOMO_85", "Tabs1"},
               {"COSYSMO 2.0", "ProxySizing1"},    {"COSYSMO 2.0", "Reuse1"},       {"COSYSMO 2.0", "ReuseWeights1"}};
  for (const Case& c : cases) {
    UseModel(c.model);
    ChooseMenuItem(c.menuItem);
    QWidget* page = form().Page(form().TabBar()->currentIndex());
    QWidget* client = page->parentWidget()->parentWidget();
    const auto inClient = [client](const QWidget* w) { return QRect(w->mapTo(client, QPoint(0, 0)), w->size()); };
    std::vector<QRect> others;
    for (QWidget* cell : client->findChildren<ui::TMyEdit*>(QRegularExpression(QStringLiteral("^ced_"))))
      if (cell->isVisible()) others.push_back(inClient(cell));
    for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible() && qobject_cast<QLabel*>(w) == nullptr) others.push_back(inClient(w));
    int labels = 0;
    for (QLabel* label : page->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(page) || label->text().isEmpty()) continue;
      ++labels;
      const std::string name = std::string(c.menuItem) + " " + label->objectName().toStdString();
      EXPECT_GE(label->width(), label->sizeHint().width()) << name;
      EXPECT_TRUE(page->rect().contains(QRect(label->mapTo(page, QPoint(0, 0)), label->size()))) << name;
      if (label->parentWidget() != page) continue;
      for (const QRect& other : others) EXPECT_FALSE(inClient(label).intersects(other)) << name;
    }
    EXPECT_GT(labels, 0) << c.menuItem;
  }
}

}  // namespace
}  // namespace tormetgui
