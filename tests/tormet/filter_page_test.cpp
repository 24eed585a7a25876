// The effort and schedule filter pages: the cell commands with their widths,
// which rows a model's phases grey and where the arrow keys lead, the MN row
// of each page, and a refused value shown as it was.
#include "PageCellHelpers.h"
#include "TormetFixture.h"
#include "editor/FilterPage.h"

namespace tormettest {
namespace {

using editor::FilterKind;

class FilterPage : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    model = &Edit("COCOMO_85");
    ASSERT_EQ(model->PhaseCount, 4);
    ASSERT_EQ(model->TaxPhaseEnabled, 0);
  }
  models::ModelRecord* model = nullptr;
};

TEST_F(FilterPage, CellsSendTheirIncrementAndPhaseCodeInFixedWidths) {
  struct Case {
    FilterKind kind;
    int row, column;
    const char* command;
    int left, top;
  } cases[] = {{FilterKind::Schedule, 2, 1, "103  1   1 ", 27, 186},
               {FilterKind::Effort, 1, 20, "102 20   0 ", 654, 153},
               {FilterKind::Effort, 7, 10, "102 10 100 ", 324, 351},
               {FilterKind::Effort, 8, 1, "102  1 200 ", 27, 384}};
  for (const Case& c : cases) {
    const editor::CellSetup& cell = CellAt(editor::FilterCells(c.kind), c.row, c.column);
    EXPECT_EQ(cell.command, c.command);
    EXPECT_EQ(cell.left, c.left) << c.command;
    EXPECT_EQ(cell.top, c.top) << c.command;
    EXPECT_EQ(cell.width, 32);
    EXPECT_EQ(cell.maxLength, 3);
    EXPECT_EQ(cell.picture, "I");
    EXPECT_EQ(cell.helpContext, c.kind == FilterKind::Effort ? 400500 : 400600);
  }
}

// Four development phases and no taxation: P5 and TX greyed, IT leads down
// to MN; with taxation IT leads to TX and MN back up to it.
TEST_F(FilterPage, PhasesTheModelLacksAreGreyedAndSkippedByTheArrows) {
  const auto cells = editor::FilterCells(FilterKind::Effort);
  for (int row = 1; row <= 8; ++row)
    EXPECT_EQ(CellAt(cells, row, 3).enabled, row != 6 && row != 7) << row;
  EXPECT_EQ(CellAt(cells, 5, 3).below, (std::array<int, 2>{8, 3}));
  EXPECT_EQ(CellAt(cells, 8, 3).above, (std::array<int, 2>{5, 3}));
  EXPECT_EQ(CellAt(cells, 1, 3).above, (std::array<int, 2>{1, 3}));
  EXPECT_EQ(CellAt(cells, 8, 1).below, (std::array<int, 2>{8, 1}));
  model->TaxPhaseEnabled = 1;
  const auto taxed = editor::FilterCells(FilterKind::Effort);
  EXPECT_TRUE(CellAt(taxed, 7, 3).enabled);
  EXPECT_EQ(CellAt(taxed, 5, 3).below, (std::array<int, 2>{7, 3}));
  EXPECT_EQ(CellAt(taxed, 7, 3).above, (std::array<int, 2>{5, 3}));
  EXPECT_EQ(CellAt(taxed, 8, 3).above, (std::array<int, 2>{7, 3}));
  Edit("COSYSMO 2.0");
  const auto cosysmo = editor::FilterCells(FilterKind::Schedule);
  EXPECT_FALSE(CellAt(cosysmo, 1, 1).enabled);
  EXPECT_FALSE(CellAt(cosysmo, 8, 1).enabled);
  EXPECT_TRUE(CellAt(cosysmo, 2, 1).enabled);
}

// The schedule page hides the MN row; the effort page shows its label and
// only the cell of increment 1.
TEST_F(FilterPage, TheMaintenanceRowOfEachPage) {
  for (FilterKind kind : {FilterKind::Effort, FilterKind::Schedule}) {
    const bool effort = kind == FilterKind::Effort;
    const auto cells = editor::FilterCells(kind);
    EXPECT_EQ(CellAt(cells, 8, 1).visible, effort);
    for (int c = 2; c <= 20; ++c) EXPECT_FALSE(CellAt(cells, 8, c).visible) << c;
    for (int c = 1; c <= 20; ++c) EXPECT_TRUE(CellAt(cells, 7, c).visible) << c;
    EXPECT_EQ(editor::FilterRowLabelVisible(kind, 7), effort);
    EXPECT_TRUE(editor::FilterRowLabelVisible(kind, 0));
  }
  EXPECT_EQ(editor::FilterRowLabelName(FilterKind::Schedule, 7), "MN_SF_Label");
  EXPECT_EQ(editor::FilterRowLabelName(FilterKind::Effort, 0), "RQ_EF_Label");
  EXPECT_EQ(editor::FilterRowLabelText(1), "PD");
}

// 0..100 is taken; anything else leaves the filter as it was.
TEST_F(FilterPage, OnlyPercentagesUpToAHundredAreTaken) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"55", " 55"}, {"150", " 55"}, {"100", "100"}, {"101", "100"}, {"-1", "100"}, {"0", "  0"}};
  for (FilterKind kind : {FilterKind::Effort, FilterKind::Schedule}) {
    const editor::CellSetup& cell = CellAt(editor::FilterCells(kind), 3, 4);
    for (const Case& c : cases) {
      CommitCell(cell, c.typed);
      EXPECT_EQ(editor::FilterCellText(kind, 3, 4), c.shown) << c.typed;
    }
  }
  EXPECT_EQ(model->ModelEffortFilter[2][4], 0);
  EXPECT_EQ(model->ModelScheduleFilter[2][4], 0);
  EXPECT_EQ(model->ModelEffortFilter[2][3], 100) << "a neighbour is left alone";
}

}  // namespace
}  // namespace tormettest
