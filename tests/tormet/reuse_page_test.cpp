// The reuse and reuse-weight pages: the switch and what turning it off
// resets, the class count, the class list of the weight page, the weights in
// thousandths, and which cells the counts grey.
#include "PageCellHelpers.h"
#include "TormetFixture.h"
#include "editor/ReusePage.h"

namespace tormettest {
namespace {

class ReusePages : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    model = &Edit("COSYSMO 2.0");
    ASSERT_TRUE(editor::ReuseEnabled());
    editor::SetReuseClassCount(3);
  }
  models::ModelRecord* model = nullptr;
};

TEST_F(ReusePages, CellsOfTheNamesAndTheWeights) {
  const auto names = editor::ReuseCells();
  EXPECT_EQ(CellAt(names, 1, 1).command, "112 1 ");
  EXPECT_EQ(CellAt(names, 6, 1).top, 358);
  EXPECT_EQ(CellAt(names, 6, 1).below, (std::array<int, 2>{6, 1}));
  EXPECT_EQ(CellAt(names, 3, 2).command, "113 3 ");
  EXPECT_EQ(CellAt(names, 3, 2).top, 358);
  EXPECT_EQ(CellAt(names, 3, 2).below, (std::array<int, 2>{3, 2}));
  const auto weights = editor::ReuseWeightCells(1);
  EXPECT_EQ(CellAt(weights, 1, 1).command, "115 1 1 1 ");
  EXPECT_EQ(CellAt(weights, 8, 5).command, "115 8 5 1 ");
  EXPECT_EQ(CellAt(weights, 8, 5).left, 590);
  EXPECT_EQ(CellAt(weights, 8, 5).top, 373);
  EXPECT_EQ(CellAt(weights, 8, 5).picture, "XXX.XXX");
}

// Class names beyond the count are greyed; weights outside the worksheet's
// rows and columns too, even while reuse is on.
TEST_F(ReusePages, CountsGreyTheCellsBeyondThem) {
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(CellAt(editor::ReuseCells(), i, 1).enabled, i <= 3) << i;
  EXPECT_TRUE(CellAt(editor::ReuseCells(), 3, 2).enabled);
  const auto weights = editor::ReuseWeightCells(1);
  EXPECT_TRUE(CellAt(weights, 4, 3).enabled);
  EXPECT_FALSE(CellAt(weights, 5, 3).enabled);
  EXPECT_FALSE(CellAt(weights, 4, 4).enabled);
  EXPECT_TRUE(editor::ReuseRowHeadingEnabled(4));
  EXPECT_FALSE(editor::ReuseRowHeadingEnabled(5));
  EXPECT_FALSE(editor::ReuseColumnHeadingEnabled(4));
  for (int outside : {0, 7}) {
    editor::SetReuseClassCount(outside);
    EXPECT_EQ(model->ReuseClassCount, 3) << outside;
  }
}

// With three classes the list offers three names; the third chosen, every
// weight cell edits class 3. A list index past the count shows the last.
TEST_F(ReusePages, TheChosenClassIsTheOneTheCellsEdit) {
  const std::vector<std::string> names = editor::ReuseClassChoices();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], editor::ReuseCellText(1, 1));
  EXPECT_EQ(editor::ShownReuseClass(2), 3);
  EXPECT_EQ(editor::ShownReuseClass(-1), 1);
  EXPECT_EQ(editor::ShownReuseClass(5), 3);
  const auto weights = editor::ReuseWeightCells(3);
  EXPECT_EQ(CellAt(weights, 2, 3).command, "115 2 3 3 ");
  CommitCell(CellAt(weights, 2, 3), "12.5");
  EXPECT_EQ(model->SizeDriverWeights[2][3][3], 12500);
  EXPECT_EQ(editor::ReuseWeightCellText(2, 3, 3), " 12.500");
}

// Value x 1000 to the nearest, ties to even; out of 0..999999 ignored.
TEST_F(ReusePages, WeightsAreKeptInThousandthsWithTiesToEven) {
  struct Case {
    const char* typed;
    int32_t stored;
  } cases[] = {{"100", 100000}, {"0.0625", 62}, {"0.1875", 188}, {"999.999", 999999}, {"1000", 999999},
               {"-1", 999999},  {"0", 0}};
  const editor::CellSetup& cell = CellAt(editor::ReuseWeightCells(2), 1, 1);
  for (const Case& c : cases) {
    CommitCell(cell, c.typed);
    EXPECT_EQ(model->SizeDriverWeights[1][1][2], c.stored) << c.typed;
  }
}

// Off: every cell greyed, one class, class 1 at 100 % and the rest at 0,
// and an empty list that shows class 1.
TEST_F(ReusePages, TurningReuseOffResetsTheClassesAndWeights) {
  editor::SetReuseEnabled(false);
  EXPECT_FALSE(editor::ReuseEnabled());
  EXPECT_EQ(editor::ReuseClassCount(), 1);
  for (const editor::CellSetup& cell : editor::ReuseCells()) EXPECT_FALSE(cell.enabled) << cell.command;
  for (const editor::CellSetup& cell : editor::ReuseWeightCells(1)) EXPECT_FALSE(cell.enabled) << cell.command;
  EXPECT_TRUE(editor::ReuseClassChoices().empty());
  EXPECT_EQ(editor::ShownReuseClass(-1), 1);
  EXPECT_EQ(editor::ReuseWeightCellText(1, 1, 1), "100.000");
  EXPECT_EQ(editor::ReuseWeightCellText(4, 3, 2), "  0.000");
  EXPECT_FALSE(editor::ReuseRowHeadingEnabled(1));
  editor::SetReuseEnabled(true);
  EXPECT_TRUE(CellAt(editor::ReuseCells(), 1, 1).enabled);
  EXPECT_FALSE(CellAt(editor::ReuseCells(), 2, 1).enabled);
}

}  // namespace
}  // namespace tormettest
