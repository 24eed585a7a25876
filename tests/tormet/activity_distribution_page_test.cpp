// The activity distribution page as data: the cell commands and places, the
// rows a model's activity count leaves in use, the 100 % rule of the leave
// check over the activities in use, and what a failing check may restore.
#include "TormetFixture.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "editor/ActivityDistributionPage.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace tormettest {
namespace {

class ActivityPage : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    Edit("COCOMO_85");
  }
  static auto& Slice(int mode, int phase) { return Current().ActivityDistribution[mode][phase]; }
  // Activities 1..count of class s total `total`; activity count + 1 holds 50,
  // which the check must not add.
  static void SetColumn(int mode, int phase, int s, double total) {
    auto& slice = Slice(mode, phase);
    const int count = Current().ActivityCount;
    for (int a = 1; a <= 36; ++a) slice[a][s] = 0;
    slice[1][s] = static_cast<float>(total - (count - 1));
    for (int a = 2; a <= count; ++a) slice[a][s] = 1;
    if (count < 36) slice[count + 1][s] = 50;
  }
  static void SetAllColumns(int mode, int phase, double total) {
    for (int s = 0; s < 5; ++s) SetColumn(mode, phase, s, total);
  }
};

TEST_F(ActivityPage, CellsCarryTheirCommandsPlacesAndPictures) {
  EXPECT_EQ(editor::ActivityCellCommand(1, 1, 1, 0), "79  1   1  1  0 ");
  EXPECT_EQ(editor::ActivityCellCommand(2, 6, 36, 4), "79  2 100 36  4 ");
  EXPECT_EQ(editor::ActivityCellCommand(0, 7, 13, 2), "79  0 200 13  2 ");
  Current().ActivityCount = 36;
  editor::SelectActivityRows(2);
  const editor::ActivityLayout layout = editor::LayoutActivityDistributionPage();
  EXPECT_EQ(layout.shownMode, 1);
  EXPECT_EQ(layout.shownPhase, 1);
  ASSERT_EQ(layout.cells.size(), 60u);
  const editor::CellSetup& c = layout.cells[2 * 5 + 3];  // row 3, column 4
  EXPECT_EQ(c.row, 3);
  EXPECT_EQ(c.column, 4);
  EXPECT_EQ(c.left, 145 + 65 * 4);
  EXPECT_EQ(c.top, 116 + 50);
  EXPECT_EQ(c.width, 56);
  EXPECT_EQ(c.picture, "XXX.XX");
  EXPECT_EQ(c.helpContext, 400300);
  EXPECT_EQ(c.command, "79  1   1 15  3 ");
  EXPECT_EQ(layout.rowLabels[2], core::FieldText(Current().ActivityNames[15]));
}

// The rows in use follow the count: 20 activities leave 8 rows on the
// second page and, with the third page still chosen, 8 rows there too.
TEST_F(ActivityPage, TheActivityCountDecidesTheRowsInUse) {
  struct Case {
    int count, rowsPage, usedRows;
    bool page2, page3;
  } cases[] = {{20, 1, 12, true, false}, {20, 2, 8, true, false}, {20, 3, 8, true, false},
               {36, 3, 12, true, true},  {12, 1, 12, false, false}, {25, 3, 1, true, true}};
  for (const Case& k : cases) {
    Current().ActivityCount = static_cast<int16_t>(k.count);
    editor::SelectActivityRows(k.rowsPage);
    const editor::ActivityLayout layout = editor::LayoutActivityDistributionPage();
    EXPECT_EQ(layout.rowsPageEnabled[1], k.page2) << k.count;
    EXPECT_EQ(layout.rowsPageEnabled[2], k.page3) << k.count;
    for (const editor::CellSetup& c : layout.cells) {
      EXPECT_EQ(c.enabled, c.row <= k.usedRows) << k.count << " page " << k.rowsPage << " row " << c.row;
      if (c.row == k.usedRows) {
        EXPECT_EQ(c.below[0], c.row);
      }
      if (c.row == 1) {
        EXPECT_EQ(c.above[0], 1);
      }
    }
  }
}

// Every column passes from 99.999 to 100.001, both included, adding only
// the activities in use; the totals shown add all 36.
TEST_F(ActivityPage, TheLeaveCheckKeepsTotalsWithinAThousandth) {
  struct Case {
    double total;
    bool kept;
  } cases[] = {{100.0, true}, {99.9995, true}, {100.0005, true}, {99.998, false}, {100.002, false}, {90, false}};
  Current().ActivityCount = 20;
  for (const Case& c : cases) {
    editor::LayoutActivityDistributionPage();
    const auto before = Slice(1, 1);
    SetAllColumns(1, 1, 100.0);
    SetColumn(1, 1, 3, c.total);
    EXPECT_EQ(editor::ActivityTotalText(4), core::FormatReal(6, 2, c.total + 50)) << c.total;
    core::ResetMessages();
    EXPECT_EQ(editor::CheckActivityDistribution(), c.kept) << c.total;
    EXPECT_EQ(core::LastErrorCode() == 8, !c.kept) << c.total;
    if (!c.kept) {
      EXPECT_EQ(Slice(1, 1), before) << c.total;
    }
  }
}

// Picking another phase with a column at 90 %: error 8, the old slice back
// as it was shown, and the new phase shown with its own saved copy.
TEST_F(ActivityPage, AnotherPhaseAfterABadEditRestoresTheSliceAndMovesOn) {
  Current().ActivityCount = 12;
  editor::LayoutActivityDistributionPage();
  const auto pd = Slice(1, 1);
  ASSERT_TRUE(modelfiles::TormetCommand(editor::ActivityCellCommand(1, 1, 2, 0) + "90.00"));
  editor::SelectActivityPhase(2);
  EXPECT_EQ(core::LastErrorCode(), 8);
  EXPECT_EQ(Slice(1, 1), pd);
  EXPECT_EQ(editor::ActivityShownPhase(), 2);
  EXPECT_EQ(editor::ActivityCells()[0].command, "79  1   2  1  0 ");
}

// The copy belongs to the model and slice it was taken from: after another
// model or slice became current a failing check writes nothing of the
// earlier one; the slice as it came stays, and no message calls it ignored.
TEST_F(ActivityPage, AStaleCopyIsNeverRestoredIntoAnotherModelOrSlice) {
  Current().ActivityCount = 12;
  SetAllColumns(1, 1, 100.0);
  editor::LayoutActivityDistributionPage();
  models::ModelRecord& other = Edit("COCOMO_87");
  other.ActivityCount = 12;
  SetAllColumns(1, 1, 100.0);
  SetColumn(1, 1, 0, 42.0);
  const auto edited = other.ActivityDistribution;
  EXPECT_FALSE(editor::CheckActivityDistribution());
  EXPECT_NE(core::LastErrorCode(), 8);
  EXPECT_EQ(other.ActivityDistribution, edited);
}

// A shown phase the model no longer has falls back to PD without a message.
TEST_F(ActivityPage, ADisabledPhaseFallsBackToPdSilently) {
  editor::LayoutActivityDistributionPage();
  editor::SelectActivityPhase(6);
  Current().TaxPhaseEnabled = 0;
  SetColumn(1, 6, 0, 10.0);
  core::ResetMessages();
  EXPECT_TRUE(editor::CheckActivityDistribution());
  EXPECT_EQ(editor::ActivityShownPhase(), 1);
  EXPECT_NE(core::LastErrorCode(), 8);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ActivityPage, CocomoIICopiesTheCheckedSliceToTheOtherModesOfThatPhaseOnly) {
  Edit("COCOMO_II.2000_Waterfall");
  editor::SelectActivityMode(0);
  const editor::ActivityLayout layout = editor::LayoutActivityDistributionPage();
  EXPECT_EQ(layout.shownMode, 1);
  EXPECT_EQ(layout.checkedMode, -1);
  EXPECT_FALSE(layout.modeGroupEnabled);
  SetAllColumns(1, 1, 100.0);
  Slice(0, 2)[1][0] = 77;
  EXPECT_TRUE(editor::CheckActivityDistribution());
  EXPECT_EQ(Slice(0, 1), Slice(1, 1));
  EXPECT_EQ(Slice(2, 1), Slice(1, 1));
  EXPECT_FLOAT_EQ(Slice(0, 2)[1][0], 77);
}

TEST_F(ActivityPage, CosysmoSpreadsTheMediumColumnOverTheActivitiesInUse) {
  Edit("COSYSMO 2.0");
  Current().ActivityCount = 4;
  const editor::ActivityLayout layout = editor::LayoutActivityDistributionPage();
  EXPECT_TRUE(layout.cosysmo);
  for (const auto& c : layout.cells) EXPECT_EQ(c.visible, c.column == 3) << c.row << "," << c.column;
  SetColumn(1, 1, 2, 100.0);
  Slice(1, 1)[2][0] = 99;
  Slice(1, 1)[5][0] = 7;  // past the count: left alone
  EXPECT_TRUE(editor::CheckActivityDistribution());
  for (int a = 1; a <= 4; ++a)
    for (int s = 0; s < 5; ++s) EXPECT_FLOAT_EQ(Slice(1, 1)[a][s], Slice(1, 1)[a][2]) << a << "," << s;
  EXPECT_FLOAT_EQ(Slice(1, 1)[5][0], 7);
}

}  // namespace
}  // namespace tormettest
