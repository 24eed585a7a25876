// The layout that follows the model kind: the Model page's panels, the
// component bar's increment controls, the size summary, the REVL page, the
// driver rows the model enables, and the model's labels.
#include <QPushButton>

#include "PagesFixture.h"
#include "commands/FileState.h"
#include "core/DisplayNames.h"
#include "ui/controls/MySpinButton.h"

namespace {

using pages_test::PagesTest;

// One row per model kind: the model to select, the ModelKind it must report, whether each panel or
// control is shown or enabled, and the name the window must give the model's type.
struct KindCase {
  const char* model;
  int kind;
  bool devMode, scaleFactors, summaryCentred, apmEnabled, increments, sizeSummary, revlMethods;
  const char* typeName;
};

// Only the first row starts an estimate; later rows switch the model of the one already open. Each
// row therefore also proves that the layout left by the previous kind is undone, which makes the
// order of the rows part of the test.
TEST_F(PagesTest, EachModelKindGetsItsLayout) {
  const KindCase cases[] = {
      {pages_test::kCocomo81, 0, true, false, false, false, true, true, true, "COCOMO 81"},
      {pages_test::kAda, 1, true, false, false, true, true, true, true, "Ada Process"},
      {pages_test::kCocomoII, 2, false, true, false, false, true, true, true, "COCOMO II"},
      {pages_test::kCosysmo, 3, false, false, true, false, false, false, false, "COSYSMO"},
  };
  ui::menuSeams().OpenWorksheet = [](const std::string&) {};  // the APM button opens it
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.model);
    if (core::curest == nullptr) StartWith(c.model);
    else Use(c.model);
    ASSERT_EQ(core::curest->model->ModelKind, c.kind);
    EXPECT_EQ(Shown("Panel_for_Dev_Mode"), c.devMode);
    EXPECT_EQ(Shown("Panel_for_Scale_Factors"), c.scaleFactors);
    // The two panels share one place, (431, 8), and at most one of them is shown. COSYSMO shows
    // neither, so its row has no position to check.
    if (c.devMode || c.scaleFactors) {
      EXPECT_EQ(W(c.devMode ? "Panel_for_Dev_Mode" : "Panel_for_Scale_Factors")->pos(), QPoint(431, 8));
    }
    EXPECT_EQ(Shown("Panel_for_Model_Tab2"), c.summaryCentred);
    EXPECT_EQ(Shown("Panel_for_Model_Tab"), !c.summaryCentred);
    EXPECT_EQ(Shown("Panel_for_APM_on_Model_tab"), !c.summaryCentred);
    if (c.summaryCentred) { EXPECT_EQ(W("Panel_for_Model_Tab2")->pos(), QPoint(123, 26)); }
    EXPECT_EQ(W("APMButton")->isEnabled(), c.apmEnabled);
    for (const char* name : {"IncrementLabelA", "CIncrement", "IncrementButton"}) {
      EXPECT_EQ(Shown(name), c.increments) << name;
    }
    EXPECT_EQ(Shown("Panel_for_Size_Summary"), c.sizeSummary);
    // Bevel22 is the counterpart of the size summary: exactly one of the two is shown for each
    // kind.
    EXPECT_EQ(Shown("Bevel22"), !c.sizeSummary);
    EXPECT_EQ(Shown("Panel_A_for_REVL_tab"), c.revlMethods);
    EXPECT_EQ(Shown("SizeAfter"), c.revlMethods);
    EXPECT_EQ(Text("CurrentEModel"), c.typeName);
    EXPECT_EQ(Text("DBFilename"), "Built in");
  }
}

TEST_F(PagesTest, RevlPageSpeaksOfWorkForCosysmoAndOfCodeOtherwise) {
  StartWith(pages_test::kCosysmo);
  QWidget* b = W("Panel_B_for_REVL_tab");
  EXPECT_EQ(b->geometry(), QRect(145, 32, 415, 207));
  EXPECT_EQ(W("Panel_for_REVL_Title")->geometry().topLeft(), QPoint(152, 24));
  EXPECT_EQ(Text("REVLLabelB"), "Delivered Size (Size before REVL):");
  // The field stands 63 pixels in from the right edge of the panel, whose width of 415 was checked
  // above, so its x is 352.
  EXPECT_EQ(W("BRAK")->x(), 415 - 63);
  EXPECT_EQ(W("DevelopedSLOCLabel_B")->geometry().topLeft(), QPoint(315, 117));
  EXPECT_EQ(W("BRAK")->toolTip(),
            QStringLiteral("What percentage of the work is discarded due to Requirements Volatility?"));
  // Back to a COCOMO model: every item returns to its own place.
  Run("dbselect \"" + std::string(pages_test::kCocomoII) + "\"");
  // Passing true refits the layout as well as the labels; with false, as the next test shows, the
  // panels stay as they were.
  core::hooks().FillInDatabase(true);
  EXPECT_EQ(b->geometry(), QRect(368, 8, 315, 254));
  EXPECT_EQ(Text("REVLLabelG"), "Developed SLOC:");
  EXPECT_EQ(W("DevelopedSLOCLabel_B")->geometry().topLeft(), QPoint(230, 164));
  EXPECT_EQ(W("InheritBRAK")->x(), 125);
  EXPECT_TRUE(Shown("Panel_A_for_REVL_tab"));
  EXPECT_FALSE(Shown("Panel_for_Model_Tab2"));
}

TEST_F(PagesTest, WithoutAdaptOnlyTheLabelsChange) {
  StartWith(pages_test::kCocomoII);
  // Selected while a file is read, so the window is not refilled by the command.
  commands::ReadingEstimateFile = true;
  Run("dbselect \"" + std::string(pages_test::kCosysmo) + "\"");
  // The flag must be cleared before the fill-in, because a fill made while it is set leaves the
  // window unchanged.
  commands::ReadingEstimateFile = false;
  core::hooks().FillInDatabase(false);
  EXPECT_EQ(Text("CurrentEModel"), "COSYSMO");
  // The window now names COSYSMO but still has the COCOMO II panels, both of which a refit for
  // COSYSMO would hide.
  EXPECT_TRUE(Shown("Panel_for_Scale_Factors"));
  EXPECT_TRUE(Shown("Panel_A_for_REVL_tab"));
}

TEST_F(PagesTest, RatesTextFollowsTheCostUnit) {
  StartWith(pages_test::kCocomoII);
  EXPECT_NE(Text("RatesLabel2").find("cost per Person-Month for each phase (displayed on the Costs tab)."),
            std::string::npos);
  core::CostPerPersonHourChecked = true;
  // Setting the unit flag does not itself rewrite the label, so the filler is called directly. The
  // flag is global and is put back at the end for the tests that follow.
  ui::mainSteps().FillInRatesText();
  EXPECT_NE(Text("RatesLabel2").find("cost per Person-Hour for each phase (displayed on the Costs tab)."),
            std::string::npos);
  core::CostPerPersonHourChecked = false;
}

TEST_F(PagesTest, ToolBarLabelIsCutToItsWidthAndThePageShowsTheWholeName) {
  StartWith(pages_test::kCocomoII);
  core::ShortNameInWindow = false;
  core::hooks().FillInDatabase(false);
  const std::string whole = Text("CurrentModelName");
  auto* bar = form().findChild<QLabel*>(QStringLiteral("ModelNameLabel"));
  ASSERT_NE(bar, nullptr);
  // The width is measured in the label's own font, so the check holds for whatever font is in use.
  // The next one accepts only a leading part of the full name, or all of it where it fits.
  EXPECT_LE(bar->fontMetrics().horizontalAdvance(bar->text()), bar->width());
  EXPECT_TRUE(whole.rfind(bar->text().toStdString(), 0) == 0);
  core::ShortNameInWindow = true;
}

// The rows the model enables stand at its grid places with their captions;
// the others are hidden.
TEST_F(PagesTest, DriverRowsFollowTheModel) {
  for (const char* model : {pages_test::kCocomo81, pages_test::kAda, pages_test::kCocomoII, pages_test::kCosysmo}) {
    SCOPED_TRACE(model);
    if (core::curest == nullptr) StartWith(model);
    else Use(model);
    const models::ModelRecord& m = *core::curest->model;
    for (int slot = 0; slot < ui::kDriverSlots; ++slot) {
      QPushButton* button = form().DriverButton[slot];
      // isHidden reports whether the widget itself was hidden, so an enabled row passes even when
      // its notebook page is not in front.
      ASSERT_EQ(!button->isHidden(), m.DriverEnabled[slot] != 0) << slot;
      EXPECT_EQ(!form().DriverRatingLabel[slot]->isHidden(), m.DriverEnabled[slot] != 0) << slot;
      if (m.DriverEnabled[slot] == 0) {
        EXPECT_TRUE(button->toolTip().isEmpty());
        continue;
      }
      // For example, column 2 and row 7 put the button at (198, 171), its rating label at (255,
      // 173) and its spin button at (325, 171).
      EXPECT_EQ(button->pos(), QPoint(ui::DriverGridX(m.DriverColumn[slot]), ui::DriverGridY(m.DriverRow[slot])));
      EXPECT_EQ(form().DriverRatingLabel[slot]->pos(), button->pos() + QPoint(57, 2));
      EXPECT_EQ(form().DriverSpinButton[slot]->pos(), button->pos() + QPoint(127, 0));
      // A caption either ends in three dots or is exactly seven characters long.
      EXPECT_TRUE(button->text().endsWith(QStringLiteral("...")) || button->text().size() == 7) << slot;
      EXPECT_TRUE(button->toolTip().endsWith(QStringLiteral("  (right-click for Help)")));
    }
  }
}

TEST(DriverGrid, RowsAndColumnsInPixels) {
  // No window is built in this test, so the positions are set here before they are read.
  ui::SetDriverGridPositions();
  // Rows are 22 pixels apart, except for a gap of 45 between the sixth and seventh (126 to 171).
  // Columns are 182 apart.
  const int ys[] = {16, 38, 60, 82, 104, 126, 171, 193, 215, 237};
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(ui::DriverGridY(row), ys[row - 1]);
  EXPECT_EQ(ui::DriverGridX(1), 16);
  EXPECT_EQ(ui::DriverGridX(2), 198);
  EXPECT_EQ(ui::DriverGridX(3), 380);
  // Rows and columns count from one; row 0 and column 4 lie outside the grid and give 0.
  EXPECT_EQ(ui::DriverGridY(0), 0);
  EXPECT_EQ(ui::DriverGridX(4), 0);
}

}  // namespace

namespace {

using pages_test::PagesTest;

// While a file is read the window stays as it is; it is filled once at the
// end.
TEST_F(PagesTest, NothingIsFilledWhileAFileIsRead) {
  StartWith(pages_test::kCocomoII);
  commands::ReadingEstimateFile = true;
  Run("dbselect \"" + std::string(pages_test::kCosysmo) + "\"");
  Run("DSI 777");
  // Even an explicit fill of everything must do nothing while the flag is set.
  FillAll();
  commands::ReadingEstimateFile = false;
  EXPECT_EQ(Text("CurrentEModel"), "COCOMO II");
  EXPECT_TRUE(Shown("Panel_for_Scale_Factors"));
  EXPECT_NE(form().Field("CEDSI")->Text(), "777");
  // The same call with the flag cleared now shows the model selected during the read, so the
  // command had taken effect and only the display was held back.
  FillAll();
  EXPECT_EQ(Text("CurrentEModel"), "COSYSMO");
  EXPECT_FALSE(Shown("Panel_for_Scale_Factors"));
}

}  // namespace
