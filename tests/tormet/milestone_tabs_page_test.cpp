// The milestone-hint and tab pages: the hint cells and their commands, the
// third start point barred, the labels that follow the milestone names, and
// the tab flags each model kind's panel shows and sets.
#include <set>

#include "PageCellHelpers.h"
#include "TormetFixture.h"
#include "editor/MilestoneTabsPage.h"

namespace tormettest {
namespace {

class MilestoneTabsPages : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    model = &Edit("COCOMO_85");
    ASSERT_EQ(model->PdwStartPermitted, 1);
  }
  models::ModelRecord* model = nullptr;
};

TEST_F(MilestoneTabsPages, HintCellsAndTheirCommands) {
  const auto cells = editor::MilestoneHintCells();
  const std::array<int, 4> tops = {172, 217, 262, 352};
  for (int k = 0; k < 4; ++k) {
    const editor::CellSetup& cell = CellAt(cells, 1, k + 1);
    EXPECT_EQ(cell.command, "91  " + std::to_string(k));
    EXPECT_EQ(cell.top, tops[k]);
    EXPECT_EQ(cell.maxLength, 50);
    EXPECT_TRUE(cell.enabled);
  }
  CommitCell(CellAt(cells, 1, 2), "Start at SSR (phase 1), 50% don't ");
  EXPECT_EQ(editor::MilestoneHintText(1), "Start at SSR (phase 1), 50% don't");
}

// Unticked: the third hint greyed, Down in the second leads to the fourth
// and Up in the fourth back to the second.
TEST_F(MilestoneTabsPages, ABarredThirdStartPointIsSkipped) {
  EXPECT_EQ(CellAt(editor::MilestoneHintCells(), 1, 2).below, (std::array<int, 2>{1, 3}));
  editor::SetThirdStartPointPermitted(false);
  EXPECT_EQ(model->PdwStartPermitted, 0);
  const auto cells = editor::MilestoneHintCells();
  EXPECT_FALSE(CellAt(cells, 1, 3).enabled);
  EXPECT_EQ(CellAt(cells, 1, 2).below, (std::array<int, 2>{1, 4}));
  EXPECT_EQ(CellAt(cells, 1, 4).above, (std::array<int, 2>{1, 2}));
  EXPECT_EQ(CellAt(cells, 1, 1).above, (std::array<int, 2>{1, 1}));
  EXPECT_EQ(CellAt(cells, 1, 4).below, (std::array<int, 2>{1, 4}));
}

// Renaming milestone 1 (as the Phases page does) renames start point 1.
TEST_F(MilestoneTabsPages, StartPointLabelsFollowTheMilestoneNames) {
  modelfiles::TormetCommand("82  1 \"XYZ\"");
  EXPECT_EQ(editor::StartPointLabelText(1), "XYZ:");
  EXPECT_EQ(editor::MilestoneHintNote(),
            "Halvermont will display this text as a hint for the milestone (on the Increments tab).");
  EXPECT_EQ(editor::TabsTitle(), "Select the tabs that you want to appear in Halvermont.");
}

// Each box of a panel sets its own tab flag, and only that one.
TEST_F(MilestoneTabsPages, EachTabBoxSetsItsOwnFlag) {
  for (const editor::TabBox& box : editor::TabBoxes()) {
    if (box.tab == 0) continue;
    Edit(box.cosysmo ? "COSYSMO 2.0" : "COCOMO_85");
    for (bool on : {false, true}) {
      const auto before = modelfiles::CurrentModel()->VisiblePages;
      editor::SetTabShown(box.tab, on);
      auto expected = before;
      expected[box.tab] = on ? 1 : 0;
      EXPECT_EQ(modelfiles::CurrentModel()->VisiblePages, expected) << box.name << on;
      EXPECT_EQ(editor::TabShown(box.tab), on) << box.name;
    }
  }
}

// The COSYSMO panel never reaches tabs 3..7, 10 and 11; the COCOMO panel
// never 12.
TEST_F(MilestoneTabsPages, EachPanelListsItsModelKindsTabs) {
  std::set<int> cocomo, cosysmo;
  for (const editor::TabBox& box : editor::TabBoxes()) (box.cosysmo ? cosysmo : cocomo).insert(box.tab);
  EXPECT_EQ(cocomo, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}));
  EXPECT_EQ(cosysmo, (std::set<int>{0, 1, 2, 8, 9, 12, 13}));
  EXPECT_FALSE(editor::CosysmoTabsShown());
  Edit("COSYSMO 2.0");
  EXPECT_TRUE(editor::CosysmoTabsShown());
}

}  // namespace
}  // namespace tormettest
