// The function-point worksheets, the Ada process-model worksheets and the
// Labor Distribution Worksheet, each opened from its page and driven by
// clicks, typing and the boxes' lists.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <algorithm>
#include <iterator>
#include <sstream>

#include "WorksheetFixture.h"
#include "commands/AutoEstimate.h"
#include "commands/EstimateFileReader.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/Results.h"
#include "platform/Beep.h"
#include "platform/HelpRequests.h"
#include "ui/controls/MySpinButton.h"
#include "support/FieldKeyCases.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "ui/controls/MyEdit.h"
#include "ui/main/TotalsTexts.h"

namespace {

using namespace worksheet_test;
using ui::pages::kCosts;
using ui::pages::kFunctionPoints;
using ui::pages::kModel;
using ui::pages::kRates;

TEST_F(WorksheetTest, AnInheritedAdjustmentFactorShowsEveryBoxIntermediateAndDisabled) {
  StartWith(pages_test::kCocomoII);
  Run("WSPCAF *");
  const auto sent = Open(kFunctionPoints, "FPAdjust", [this](ui::TWorksheetDialog& d) {
    EXPECT_TRUE(Checked(d, "InheritComplexity"));
    EXPECT_FALSE(In(d, "FPFactor")->isEnabled());
    for (int k = 1; k <= 14; ++k) {
      const std::string name = "MyComboBox" + std::to_string(k);
      auto* box = In<ui::TMyComboBox>(d, name.c_str());
      EXPECT_EQ(box->CB_Text(), "2.5   Intermediate") << name;
      EXPECT_FALSE(box->isEnabled()) << name;
    }
    // Derive: written directly, nothing sent.
    core::curest->modified = 0;
    Click(d, "DeriveComplexity");
    EXPECT_EQ(LinesSent(), std::vector<std::string>{});
    EXPECT_EQ(core::curest->modified, 1);
    EXPECT_TRUE(In(d, "MyComboBox1")->isEnabled());
    EXPECT_EQ(In<ui::TMyComboBox>(d, "MyComboBox1")->CB_Text(), "2.5   Intermediate");
    Choose(d, "MyComboBox3", 4);
    Choose(d, "MyComboBox3", 4);      // the item shown already
    Choose(d, "MyComboBox5", 0, true);  // closed with Escape
    EXPECT_EQ(In<ui::TMyComboBox>(d, "MyComboBox5")->CB_Text(), "2.5   Intermediate");
    Click(d, "CancelButton");
  });
  EXPECT_EQ(sent, (std::vector<std::string>{"WSCA 2 0 2", "GOTO .c"}));
  EXPECT_EQ(Component().pcafinherit, 1);
  EXPECT_EQ(Component().pcaffromdi, 0);
  EXPECT_EQ(Component().degreeofinfluence[0][2], 2.5f);
}

// The model's second language is blank: the list leaves it out, and a click
// on the second row names the third language.
TEST_F(WorksheetTest, TheLanguageListSendsTheLanguagesOwnNumber) {
  StartWith(pages_test::kCocomoII);
  Run("WSDSIPFP *");
  models::ModelRecord& model = *core::curest->model;
  core::PadCopy(std::string(14, ' '), model.LanguageNames[2].Chars);
  const auto sent = Open(kFunctionPoints, "DSIperFPButton", [this](ui::TWorksheetDialog& d) {
    auto* list = In<QListWidget>(d, "LanguageListBox");
    EXPECT_TRUE(Checked(d, "InheritDSIperFP"));
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(In(d, "DSIperFPFactor")->isEnabled());
    Click(d, "DeriveDSIperFP");
    EXPECT_EQ(LinesSent(), std::vector<std::string>{});
    ASSERT_TRUE(list->isEnabled());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(list->currentRow(), 1);
    Click(d, "OKButton");
  });
  EXPECT_EQ(sent, std::vector<std::string>{"WSLANGUAGE   2"});
  EXPECT_EQ(Component().language, 3);
  EXPECT_EQ(Component().bylanguage, 1);
}

TEST_F(WorksheetTest, TheApmArrowsStopAtTheBoundsAndTheAttributesSendTheirRating) {
  StartWith(pages_test::kAda);
  Run("APM 0.30");
  FillAll();
  const auto sent = Open(kModel, "APMButton", [this](ui::TWorksheetDialog& d) {
    EXPECT_EQ(In<QLabel>(d, "APMLabel")->text(), QStringLiteral("0.30"));
    EXPECT_TRUE(Checked(d, "APMRadioButton"));
    EXPECT_FALSE(In(d, "APMComboBox1")->isEnabled());
    auto* spin = In<ui::TMySpinButton>(d, "APMSpinButton");
    QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
    EXPECT_EQ(LinesSent(), std::vector<std::string>{});
    QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
    EXPECT_EQ(LinesSent(), std::vector<std::string>{"APM 0.29"});
    Click(d, "APMRadioButton");  // entered already
    Click(d, "WSAPMRadioButton");
    EXPECT_TRUE(Checked(d, "WSAPMRadioButton"));
    EXPECT_TRUE(In(d, "APMComboBox2")->isEnabled());
    Choose(d, "APMComboBox2", 1);
    Choose(d, "APMComboBox2", 1);
    EXPECT_EQ(In<ui::TMyComboBox>(d, "APMComboBox2")->CB_Text(), "Mostly (90%)");
    Click(d, "APMRadioButton");
    // Another model while the worksheet is open: nothing can be chosen.
    Run("dbselect \"COCOMO_II.2000_Waterfall\"");
    Settle();
    EXPECT_EQ(In<QLabel>(d, "APMLabel")->text(), QStringLiteral(" n/a"));
    for (const char* name : {"APMRadioButton", "WSAPMRadioButton", "MNAPMRadioButton", "MNAPMComboBox1"}) {
      EXPECT_FALSE(In(d, name)->isEnabled()) << name;
    }
    Click(d, "CloseButton");
  });
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[0], "WSAPM 0 " + std::to_string(core::curest->apmrating[0]));
  EXPECT_EQ(sent[1], "WSAPM 1 1");
  EXPECT_EQ(sent[2].substr(0, 4), "APM ");
  EXPECT_EQ(sent[2].size(), 8u);
}

// F1 shows the development topic, or the maintenance one while a
// maintenance control has the focus (reached with Tab).
TEST_F(WorksheetTest, TheAdaWorksheetsHelpFollowsThePanelWithTheFocus) {
  StartWith(pages_test::kAda);
  Open(kModel, "APMButton", [](ui::TWorksheetDialog& d) {
    platform::ClearHelpRequests();
    QTest::keyClick(&d, Qt::Key_F1);
    QWidget* maintenance = In(d, "MNAPMPanel");
    for (int tab = 0; tab < 12 && !maintenance->isAncestorOf(QApplication::focusWidget()); ++tab) {
      QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &d, Qt::Key_Tab);
    }
    ASSERT_TRUE(maintenance->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(platform::HelpRequests(), (std::vector<int>{25000, 26000}));
  });
}

class LaborTest : public WorksheetTest {
 protected:
  // Clicks the cell, selects what it shows and types over it, then Return.
  static void TypeCell(QTableWidget* grid, int row, int column, const char* text) {
    QTableWidgetItem* item = grid->item(row, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
    QCoreApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QString::fromLatin1(text));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  static std::string Total(ui::TWorksheetDialog& d, int column) {
    return In<QTableWidget>(d, "LaborTotalsGrid")->item(0, column)->text().toStdString();
  }
  int FirstPhase() {
    for (int p = 0; p < core::kPhaseSlots; ++p) {
      if (core::PhaseEnabled(p)) return p;
    }
    return -1;
  }
};

TEST_F(LaborTest, AColumnOfNinetyIsRefusedAndOneOfHundredBecomesThePhasesMix) {
  StartWith(pages_test::kCocomoII);
  const int phase = FirstPhase();
  const auto sent = Open(kRates, "UseWorksheet", [this](ui::TWorksheetDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Labor Distribution Worksheet"));
    auto* grid = In<QTableWidget>(d, "LaborGrid");
    TypeCell(grid, 0, 0, "60");
    TypeCell(grid, 1, 0, "30");
    EXPECT_EQ(Total(d, 0), " 90");
    Click(d, "OKButton");
    EXPECT_EQ(boxes_.LastText(), "Each column must either total 0 or 100.");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(LinesSent(), std::vector<std::string>{});
    platform::ResetBeepCount();
    TypeCell(grid, 1, 0, "4x0");  // the letter beeps and is dropped
    EXPECT_EQ(platform::BeepCount(), 1);
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("40"));
    Click(d, "OKButton");
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(sent, std::vector<std::string>{"goto .c"});
  EXPECT_EQ(Component().labormix[phase], 1);
  EXPECT_EQ(Component().labormixpercent[phase][1], 60);
  EXPECT_EQ(Component().labormixpercent[phase][2], 40);
  EXPECT_EQ(Component().costinherit[phase], 0);
}

// A key held with Alt, Ctrl or Meta types nothing into a cell, and does not
// beep: Alt+5 leaves "6" as it was; nor does a file dropped on it. Ctrl+P,
// which the cell does not take, prints the worksheet.
TEST_F(LaborTest, ACellTypesNothingForAKeyHeldWithAltCtrlOrMetaNorForADrop) {
  StartWith(pages_test::kCocomoII);
  Open(kRates, "UseWorksheet", [](ui::TWorksheetDialog& d) {
    auto* grid = In<QTableWidget>(d, "LaborGrid");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 0)).center());
    QCoreApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_6);
    platform::ResetBeepCount();
    for (const test_support::Chord& chord : test_support::kCommandChords) {
      SCOPED_TRACE(chord.name);
      for (const Qt::Key caret : {Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(editor, caret);
        test_support::Press(editor, chord);
        EXPECT_EQ(editor->text(), QStringLiteral("6"));
      }
      EXPECT_EQ(platform::BeepCount(), 0);
      platform::ResetBeepCount();
    }
    test_support::ExpectTheDropRefused(editor, [editor] { return editor->text(); });
    QString printed;
    platform::SetWindowPrintSink([&printed](const QString& title, const QImage&) {
      printed = title;
      return true;
    });
    QTest::keyClick(editor, Qt::Key_P, Qt::ControlModifier);
    platform::SetWindowPrintSink(nullptr);
    EXPECT_EQ(printed, d.windowTitle());
    EXPECT_EQ(editor->text(), QStringLiteral("6"));
    Click(d, "CancelButton");
  });
}

// Zeroing a column that was a mix clears its percentages and its cost but
// leaves it a mix, of zeros: the phase costs nothing, its labour box on the
// Costs page stays ticked, one "goto .c" refreshes the window, and the
// estimate saved keeps the zero mix (not a cost of 0), which reads back the
// same.
TEST_F(LaborTest, AUsedColumnSetToZerosStaysAMixOfZeros) {
  StartWith(pages_test::kCocomoII);
  const int phase = FirstPhase();
  const std::string code = std::to_string(200 + phase);
  Run("WSDISTRIB " + code + " 50 50 0 0 0 0 0 0 0 0 0 0");
  ASSERT_EQ(Component().labormix[phase], 1);
  const auto sent = Open(kRates, "UseWorksheet", [](ui::TWorksheetDialog& d) {
    auto* grid = In<QTableWidget>(d, "LaborGrid");
    EXPECT_EQ(Total(d, 0), "100");
    TypeCell(grid, 0, 0, "0");
    TypeCell(grid, 1, 0, "0");
    EXPECT_EQ(Total(d, 0), "  0");
    Click(d, "ApplyButton");
    Click(d, "CancelButton");
  });
  EXPECT_EQ(sent, std::vector<std::string>{"goto .c"});
  EXPECT_EQ(Component().labormix[phase], 1);
  EXPECT_EQ(Component().labormixpercent[phase][1], 0);
  EXPECT_EQ(Component().labormixpercent[phase][2], 0);
  EXPECT_EQ(Component().costinherit[phase], 0);
  EXPECT_EQ(core::CostPerPersonMonth(core::curest, &Component(), phase), 0);
  form().TabSet()->setCurrentIndex(kCosts);
  form().Notebook()->setCurrentIndex(kCosts);
  Settle();
  auto* box = W<QCheckBox>(("LaborCostCheckBox" + std::to_string(phase)).c_str());
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isChecked());

  test_support::TempDir dir{"labor_zero"};
  const std::string path = dir.File("zero.pmt");
  Run("save \"" + path + "\"");
  ASSERT_EQ(core::LastError, -1);
  const std::vector<std::string> lines = test_support::CrLfLines(test_support::ReadBytes(path));
  const std::string costWord = core::PhaseCostKeyword(phase) + " ";
  for (const std::string& line : lines) EXPECT_NE(line.substr(0, costWord.size()), costWord) << line;
  const auto mix = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
    std::istringstream words(line);
    std::string word, number;
    return words >> word >> number && word == "wsdistrib" && number == code;
  });
  ASSERT_NE(mix, lines.end());
  std::istringstream words(*mix);
  std::string word, number;
  words >> word >> number;
  std::vector<int> percents{std::istream_iterator<int>(words), std::istream_iterator<int>()};
  EXPECT_EQ(percents, std::vector<int>(12, 0)) << *mix;

  Run("estname \"Before\"");
  commands::ReadTextEstimateFile(path);
  ASSERT_EQ(core::LastError, -1);
  ASSERT_EQ(core::curest->name.str(), "Paged");
  EXPECT_EQ(Component().labormix[phase], 1);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(Component().labormixpercent[phase][k], 0) << k;
  EXPECT_EQ(Component().costinherit[phase], 0);
  EXPECT_EQ(Component().costperpm[phase], 0);
}

// The cost the totals panel shows, in thousands; -1 when it shows no number.
double ShownTotalCost(ui::TMainPelmarForm& form) {
  auto* label = form.findChild<QLabel*>(QStringLiteral("TotalCost"));
  bool ok = false;
  const double value = label == nullptr ? 0 : label->text().remove(QLatin1Char(',')).trimmed().toDouble(&ok);
  return ok ? value : -1;
}

// The CT column of a COCOMO 81 estimate with two class rates, the other
// phases with a cost of their own: 60/40 and OK gives the phase its cost
// from the rates; the column set to zeros and Apply leaves the phase costing
// nothing, and the totals panel shows the cost of the estimate recalculated
// at once (as a column of 100 refreshes it), not the cost before. Checked
// against the figure the window computes from a fresh calculation and, by
// hand, against the total before less what the phase cost then.
TEST_F(LaborTest, AColumnZeroedAfterItWasAMixShowsTheNewTotalAtOnce) {
  StartWith(pages_test::kCocomo81);
  Run("DSI \"24000\"");
  Run("WSCOST 0 0 5000");
  Run("WSCOST 1 0 8000");
  int ct = -1, column = 0;
  for (int p = 0; p < core::kPhaseSlots && ct < 0; ++p) {
    if (core::PhaseEnabled(p) && core::ModelPhaseAbbrev(p) == "CT") ct = p;
    else if (core::PhaseEnabled(p)) ++column;
  }
  ASSERT_GE(ct, 0);
  // The other phases cost what the Costs page gives them.
  for (int p = 0; p < core::kPhaseSlots; ++p) {
    if (core::PhaseEnabled(p) && p != ct) Run(core::PhaseCostKeyword(p) + " \"7000\"");
  }
  const auto fill = [column](const char* first, const char* second, const char* button) {
    return [=](ui::TWorksheetDialog& d) {
      auto* grid = In<QTableWidget>(d, "LaborGrid");
      TypeCell(grid, 0, column, first);
      TypeCell(grid, 1, column, second);
      Click(d, button);
      if (d.isVisible()) Click(d, "CancelButton");
    };
  };
  EXPECT_EQ(Open(kRates, "UseWorksheet", fill("60", "40", "OKButton")), std::vector<std::string>{"goto .c"});
  const double before = ShownTotalCost(form());
  const double phaseBefore = core::PhaseCost(ct) / 1000.0;
  ASSERT_GT(phaseBefore, 1.0);
  ASSERT_GT(before, phaseBefore + 1.0);

  Open(kRates, "UseWorksheet", fill("0", "0", "ApplyButton"));
  const std::string shown = W<QLabel>("TotalCost")->text().toStdString();
  EXPECT_NEAR(ShownTotalCost(form()), before - phaseBefore, 0.051);
  // The program's own figure from a calculation made afresh.
  core::curest->needscalc = 1;
  commands::AutoEstimate();
  EXPECT_EQ(core::PhaseCost(ct), 0);
  EXPECT_EQ(shown, ui::ComputeTotals().labels["TotalCost"].text);
}

}  // namespace
