// The sizing worksheet page: cell commands, which cells the counts and the
// enabled flag grey, the up-downs and the size format.
#include "PageCellHelpers.h"
#include "TormetFixture.h"
#include "editor/MilestoneTabsPage.h"
#include "editor/SizingWorksheetPage.h"

namespace tormettest {
namespace {

class SizingPage : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    model = &Edit("COSYSMO 2.0");
    // The tests below count on these starting values: four rows and three size columns in use, the
    // worksheet on. A failed assertion here keeps the test body from running on other counts.
    ASSERT_EQ(model->ProxiesEnabled, 1);
    ASSERT_EQ(model->ProxyCount, 4);
    ASSERT_EQ(model->ComplexityCount, 3);
  }
  models::ModelRecord* model = nullptr;
};

// Row 1 holds five headings in columns 3 to 7; rows 2 to 9 hold a name, an abbreviation and five
// sizes each, so there are 5 + 8 * 7 = 61 cells. Commands number the rows from row 2 and the size
// columns from column 3, both starting at 1: cell 9, 7 sends "99 8 5 ".
TEST_F(SizingPage, CellsOfHeadingsAbbreviationsAndSizes) {
  struct Case {
    int row, column;
    const char* command;
    const char* picture;
    int maxLength, left, top, width;
  } cases[] = {{1, 3, "98 1 ", "T", 15, 192, 133, 88},     {1, 7, "98 5 ", "T", 15, 592, 133, 88},
               {2, 1, "96 1 ", "T", 50, 10, 163, 120},     {9, 2, "97 8 ", "T", 5, 135, 408, 48},
               {2, 3, "99 1 1 ", "XXXXXXXX.X", 10, 192, 163, 88}, {9, 7, "99 8 5 ", "XXXXXXXX.X", 10, 592, 408, 88}};
  const auto cells = editor::SizingCells();
  EXPECT_EQ(cells.size(), 61u);
  for (const Case& c : cases) {
    const editor::CellSetup& cell = CellAt(cells, c.row, c.column);
    EXPECT_EQ(cell.command, c.command);
    EXPECT_EQ(cell.picture, c.picture) << c.command;
    EXPECT_EQ(cell.maxLength, c.maxLength) << c.command;
    EXPECT_EQ(cell.left, c.left) << c.command;
    EXPECT_EQ(cell.top, c.top) << c.command;
    EXPECT_EQ(cell.width, c.width) << c.command;
    EXPECT_EQ(cell.helpContext, 700311);
  }
  // The first size row stays put on Up; a heading leads down into it.
  EXPECT_EQ(CellAt(cells, 2, 4).above, (std::array<int, 2>{2, 4}));
  EXPECT_EQ(CellAt(cells, 1, 4).below, (std::array<int, 2>{2, 4}));
  EXPECT_EQ(CellAt(cells, 9, 1).below, (std::array<int, 2>{9, 1}));
  EXPECT_EQ(CellAt(cells, 5, 2).above, (std::array<int, 2>{4, 2}));
}

// Lowering the rows greys row 4; its values stay and come back.
TEST_F(SizingPage, CountsGreyTheCellsBeyondThemAndKeepTheirValues) {
  // Grid row 5 is worksheet row 4, because the headings take grid row 1. Its texts are kept here
  // to compare after the count has gone down and up again.
  const std::string name = editor::SizingCellText(5, 1);
  const std::string size = editor::SizingCellText(5, 4);
  EXPECT_TRUE(editor::SizingCellEnabled(5, 4));
  editor::SetSizingRowCount(3);
  EXPECT_EQ(model->ProxyCount, 3);
  for (int column : {1, 2, 3, 5}) EXPECT_FALSE(editor::SizingCellEnabled(5, column)) << column;
  EXPECT_TRUE(editor::SizingCellEnabled(4, 5));
  EXPECT_FALSE(editor::SizingCellEnabled(4, 6)) << "column 4 is beyond three columns";
  // The column count greys the headings too: with three columns, grid column 5 is the last one in
  // use.
  EXPECT_TRUE(editor::SizingCellEnabled(1, 5));
  EXPECT_FALSE(editor::SizingCellEnabled(1, 6));
  // A count outside the worksheet's eight rows is dropped, not clamped, so the 3 set before stays.
  for (int outside : {0, 9}) {
    editor::SetSizingRowCount(outside);
    EXPECT_EQ(model->ProxyCount, 3) << outside;
  }
  editor::SetSizingRowCount(4);
  EXPECT_TRUE(editor::SizingCellEnabled(5, 4));
  EXPECT_EQ(editor::SizingCellText(5, 1), name);
  EXPECT_EQ(editor::SizingCellText(5, 4), size);
  editor::SetSizingColumnCount(5);
  EXPECT_EQ(model->ComplexityCount, 5);
  EXPECT_TRUE(editor::SizingCellEnabled(5, 7));
  // Five size columns are the most there are; 6 leaves the count at 5.
  editor::SetSizingColumnCount(6);
  EXPECT_EQ(model->ComplexityCount, 5);
}

// A COCOMO model without a worksheet shows it greyed until its Sizing tab
// is chosen.
TEST_F(SizingPage, AWorksheetThatIsOffIsGreyedUntilItsTabIsChosen) {
  models::ModelRecord& cocomo = Edit("COCOMO_85");
  ASSERT_EQ(cocomo.ProxiesEnabled, 0);
  for (const editor::CellSetup& cell : editor::SizingCells()) EXPECT_FALSE(cell.enabled) << cell.command;
  // Showing the tab turns the worksheet on in the model as a side effect. The cells are fetched
  // again afterwards, since each carries its own enabled flag.
  editor::SetTabShown(5, true);
  EXPECT_TRUE(CellAt(editor::SizingCells(), 2, 3).enabled);
  editor::SetTabShown(5, false);
  EXPECT_EQ(cocomo.ProxiesEnabled, 1) << "unticking the tab leaves the worksheet on";
}

TEST_F(SizingPage, SizesShowWithThreeDecimalsAndTextsWithoutTrailingBlanks) {
  const auto cells = editor::SizingCells();
  CommitCell(CellAt(cells, 2, 3), "0.5");
  // The text is padded on the left to ten characters, the cell's maximum length, and has three
  // decimals although the picture shows one.
  EXPECT_EQ(editor::SizingCellText(2, 3), "     0.500");
  // Punctuation such as the ampersand, comma, percent sign and apostrophe has to come back
  // unchanged.
  CommitCell(CellAt(cells, 3, 1), "R&D (phase 2), 50% don't");
  EXPECT_EQ(editor::SizingCellText(3, 1), "R&D (phase 2), 50% don't");
  CommitCell(CellAt(cells, 1, 4), "Hard");
  EXPECT_EQ(editor::SizingCellText(1, 4), "Hard");
}

}  // namespace
}  // namespace tormettest
