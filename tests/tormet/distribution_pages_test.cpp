// The effort and schedule distribution pages as data: the cell commands, the
// 100 % rule of the leave check, what a failing check restores and which
// model's values it may restore.
#include "TormetFixture.h"
#include "core/TextHelpers.h"
#include "editor/DistributionPages.h"
#include "editor/ModelFileCommands.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "models/BuiltinModels.h"

namespace tormettest {
namespace {

using editor::PhaseDistribution;

class DistributionPages : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    Edit("COCOMO_85");
  }
  // Sets the development phases of column `s` (mode m) to total `total`.
  static void SetColumn(PhaseDistribution page, int m, int s, double total) {
    auto& table = page == PhaseDistribution::Effort ? Current().PhaseEffortDistribution
                                                    : Current().PhaseScheduleDistribution;
    const int n = Current().PhaseCount;
    for (int p = 1; p <= 5; ++p) table[m][p][s] = 0;
    for (int p = 1; p < n; ++p) table[m][p][s] = 20;
    table[m][n][s] = static_cast<float>(total - 20.0 * (n - 1));
  }
};

TEST_F(DistributionPages, CellCommandsAreBuiltWithTheirWidths) {
  EXPECT_EQ(editor::DistributionCellCommand(PhaseDistribution::Effort, 1, 1, 0), "20  1   1  0 ");
  EXPECT_EQ(editor::DistributionCellCommand(PhaseDistribution::Schedule, 2, 6, 4), "55  2 100  4 ");
  const editor::DistributionLayout layout = editor::LayoutDistributionPage(PhaseDistribution::Effort);
  ASSERT_EQ(layout.cells.size(), 35u);
  const editor::CellSetup& pdSmall = layout.cells[5];
  EXPECT_EQ(pdSmall.row, 2);
  EXPECT_EQ(pdSmall.column, 1);
  EXPECT_EQ(pdSmall.left, 161);
  EXPECT_EQ(pdSmall.top, 181);
  EXPECT_EQ(pdSmall.width, 48);
  EXPECT_EQ(pdSmall.command,
            editor::DistributionCellCommand(PhaseDistribution::Effort, layout.shownMode, 1, 0));
}

// A column passes from 99.999 to 100.001, both included; requirements and
// taxation never count.
TEST_F(DistributionPages, TheLeaveCheckKeepsTotalsWithinAThousandth) {
  struct Case {
    double total;
    bool kept;
  } cases[] = {{100.0, true}, {99.9995, true}, {100.0005, true}, {99.998, false}, {100.002, false}, {0, false}};
  for (PhaseDistribution page : {PhaseDistribution::Effort, PhaseDistribution::Schedule}) {
    for (const Case& c : cases) {
      editor::LayoutDistributionPage(page);
      const int m = editor::DistributionShownMode(page);
      auto& table = page == PhaseDistribution::Effort ? Current().PhaseEffortDistribution
                                                      : Current().PhaseScheduleDistribution;
      const auto before = table;
      SetColumn(page, m, 3, c.total);
      table[m][0][3] = 55;  // requirements
      table[m][6][3] = 77;  // taxation
      core::ResetMessages();
      EXPECT_EQ(editor::CheckDistribution(page), c.kept) << c.total;
      EXPECT_EQ(core::LastErrorCode() == 8, !c.kept) << c.total;
      if (!c.kept) EXPECT_EQ(table, before) << c.total;
      else EXPECT_FLOAT_EQ(table[m][0][3], 55) << c.total;
    }
  }
}

// A failing check puts back every mode as it was at layout, including a mode
// that passed since.
TEST_F(DistributionPages, AFailingCheckRestoresAllModesAsLaidOut) {
  editor::LayoutDistributionPage(PhaseDistribution::Effort);
  const auto before = Current().PhaseEffortDistribution;
  editor::SelectDistributionMode(PhaseDistribution::Effort, 0);
  SetColumn(PhaseDistribution::Effort, 0, 1, 100.0);
  SetColumn(PhaseDistribution::Effort, 0, 2, 100.0);
  editor::SelectDistributionMode(PhaseDistribution::Effort, 1);
  EXPECT_NE(core::LastErrorCode(), 8);
  SetColumn(PhaseDistribution::Effort, 1, 0, 90.0);
  EXPECT_FALSE(editor::CheckDistribution(PhaseDistribution::Effort));
  EXPECT_EQ(Current().PhaseEffortDistribution, before);
}

// The copy taken at layout belongs to that model: a check on another model
// never writes the first one's values into it. That model's tables are as
// they came (from a file, say): there is nothing to go back to, so they stay
// and no message calls them ignored.
TEST_F(DistributionPages, AStaleCopyIsNeverRestoredIntoAnotherModel) {
  editor::LayoutDistributionPage(PhaseDistribution::Effort);
  models::ModelRecord& other = Edit("COCOMO_87");
  const int m = editor::DistributionShownMode(PhaseDistribution::Effort);
  SetColumn(PhaseDistribution::Effort, m, 0, 42.0);
  const auto edited = other.PhaseEffortDistribution;
  EXPECT_FALSE(editor::CheckDistribution(PhaseDistribution::Effort));
  EXPECT_NE(core::LastErrorCode(), 8);
  EXPECT_EQ(other.PhaseEffortDistribution, edited);
}

TEST_F(DistributionPages, CocomoIIEditsModeOneAndKeepsTheModesAlike) {
  Edit("COCOMO_II.2000_Waterfall");
  const editor::DistributionLayout layout = editor::LayoutDistributionPage(PhaseDistribution::Schedule);
  EXPECT_EQ(layout.shownMode, 1);
  EXPECT_EQ(layout.checkedMode, -1);
  EXPECT_FALSE(layout.modeGroupEnabled);
  SetColumn(PhaseDistribution::Schedule, 1, 4, 100.0);
  EXPECT_TRUE(editor::CheckDistribution(PhaseDistribution::Schedule));
  const auto& t = Current().PhaseScheduleDistribution;
  EXPECT_EQ(t[0], t[1]);
  EXPECT_EQ(t[2], t[1]);
}

TEST_F(DistributionPages, CosysmoUsesTheMediumColumnForEverySize) {
  Edit("COSYSMO 2.0");
  const editor::DistributionLayout layout = editor::LayoutDistributionPage(PhaseDistribution::Effort);
  EXPECT_TRUE(layout.cosysmo);
  EXPECT_EQ(layout.message, "The column most total 100%.");
  for (const auto& cell : layout.cells) {
    EXPECT_EQ(cell.visible, cell.column == 3 && cell.row > 1 && cell.row < 7) << cell.row << "," << cell.column;
  }
  const int m = layout.shownMode;
  SetColumn(PhaseDistribution::Effort, m, 2, 100.0);
  Current().PhaseEffortDistribution[m][1][0] = 99;  // another size, overwritten by Medium's
  EXPECT_TRUE(editor::CheckDistribution(PhaseDistribution::Effort));
  const auto& t = Current().PhaseEffortDistribution;
  for (int s = 0; s < 5; ++s) EXPECT_FLOAT_EQ(t[m][1][s], t[m][1][2]) << s;
}

// An edit sent as the page's cell sends it lands in the cell shown; a failing
// check takes it back.
TEST_F(DistributionPages, ACellsCommandEditsTheValueItShows) {
  editor::LayoutDistributionPage(PhaseDistribution::Effort);
  const int m = editor::DistributionShownMode(PhaseDistribution::Effort);
  const std::string before = editor::DistributionCellText(PhaseDistribution::Effort, 2, 1);
  ASSERT_TRUE(modelfiles::TormetCommand(editor::DistributionCellCommand(PhaseDistribution::Effort, m, 1, 0) + "1.00"));
  EXPECT_EQ(core::TrimLeading(editor::DistributionCellText(PhaseDistribution::Effort, 2, 1)), "1.00");
  EXPECT_FALSE(editor::CheckDistribution(PhaseDistribution::Effort));
  EXPECT_EQ(editor::DistributionCellText(PhaseDistribution::Effort, 2, 1), before);
}

}  // namespace
}  // namespace tormettest
