// The SCED and MODP pages: cell commands and places, the factor format, and
// a SCED factor of 0 refused and shown as it was.
#include "PageCellHelpers.h"
#include "TormetFixture.h"
#include "editor/ScedModpPage.h"

namespace tormettest {
namespace {

// The page functions take no model argument and work on the one last passed to Edit, so the
// fixture edits COCOMO_85 first and keeps a pointer for checking the stored numbers.
class ScedModpPages : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    model = &Edit("COCOMO_85");
  }
  models::ModelRecord* model = nullptr;
};

TEST_F(ScedModpPages, CellsSendTheirRatingAndSizeClass) {
  // Rows and columns count from 1, the numbers in the command from 0. SCED sends the row alone;
  // MODP sends the column before the row, so row 3, column 2 gives "46 1 2 ". Rows lie 35 apart:
  // 164 + 6 * 35 = 374 for row 7 of SCED.
  struct Case {
    bool sced;
    int row, column;
    const char* command;
    int left, top;
  } cases[] = {{true, 1, 1, "47  0 ", 370, 164},    {true, 7, 1, "47  6 ", 370, 374},
               {false, 1, 1, "46 0 0 ", 168, 161}, {false, 7, 5, "46 4 6 ", 548, 371},
               {false, 3, 2, "46 1 2 ", 263, 231}};
  for (const Case& c : cases) {
    const editor::CellSetup& cell = CellAt(c.sced ? editor::ScedCells() : editor::ModpCells(), c.row, c.column);
    EXPECT_EQ(cell.command, c.command);
    EXPECT_EQ(cell.left, c.left) << c.command;
    EXPECT_EQ(cell.top, c.top) << c.command;
    EXPECT_EQ(cell.picture, "X.XXXX");
    EXPECT_EQ(cell.width, 56);
    EXPECT_EQ(cell.helpContext, c.sced ? 300500 : 300400);
  }
  // Up from the first row and Down from the last stay on the same cell; inside the grid Down goes
  // to the next row.
  EXPECT_EQ(CellAt(editor::ScedCells(), 1, 1).above, (std::array<int, 2>{1, 1}));
  EXPECT_EQ(CellAt(editor::ScedCells(), 7, 1).below, (std::array<int, 2>{7, 1}));
  EXPECT_EQ(CellAt(editor::ModpCells(), 4, 3).below, (std::array<int, 2>{5, 3}));
}

TEST_F(ScedModpPages, ASchedFactorOfZeroIsRefused) {
  const editor::CellSetup& low = CellAt(editor::ScedCells(), 3, 1);
  const std::string before = editor::ScedCellText(3);
  CommitCell(low, "0");
  EXPECT_EQ(editor::ScedCellText(3), before);
  // A good value after the refused one shows that the cell still takes input.
  CommitCell(low, "0.9");
  EXPECT_EQ(editor::ScedCellText(3), "0.9000");
  EXPECT_FLOAT_EQ(model->ScedScheduleFactor[2], 0.9f);
}

// The MODP multipliers are edited for every model kind; 0 is a multiplier.
TEST_F(ScedModpPages, ModpTakesValuesForEveryModelKind) {
  for (const char* name : {"COCOMO_85", "COSYSMO 2.0", "COCOMO_II.2000_Waterfall"}) {
    models::ModelRecord& m = Edit(name);
    const editor::CellSetup& cell = CellAt(editor::ModpCells(), 2, 4);
    CommitCell(cell, "1.25");
    // The array takes the column first, then the row, both from 0: row 2, column 4 is [3][1].
    EXPECT_FLOAT_EQ(m.ModpMaintBySize[3][1], 1.25f) << name;
    EXPECT_EQ(editor::ModpCellText(2, 4), "1.2500") << name;
    CommitCell(cell, "0");
    EXPECT_EQ(editor::ModpCellText(2, 4), "0.0000") << name;
  }
}

}  // namespace
}  // namespace tormettest
