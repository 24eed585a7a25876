// The two cost-driver definition pages as data: the drivers a model kind
// lists, the screen locations, the lines placing, removing and choosing a
// default send, and a list with nothing selected sending nothing.
#include "TormetFixture.h"
#include "core/PadCopy.h"
#include "editor/CostDriverPages.h"

namespace tormettest {
namespace {

using Lines = std::vector<std::string>;

// Drives the two cost-driver pages through plain function calls: each test edits the current model
// record, lays a page out, selects a driver and compares the command lines that placing, removing
// or a default setting returns. The selection lives in the editor between calls, so a test lays
// out first, then selects, then calls a Fill function to see the page for that selection. The
// lines also take effect on the record, so later checks read it directly. A returned page is a
// snapshot and has to be filled again after a change.
class CostDriverPages : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    Edit("COCOMO_II.2000_Waterfall");
  }
  // The text is counted by Length, not ended by a terminator. These fixed abbreviations are what
  // the placing page lists and selects by; the captions on the screen locations come from
  // DriverAbbrev instead.
  static std::string Internal(int slot) {
    const auto& t = Current().DriverAbbrevFixed[slot];
    return std::string(t.Chars.data(), t.Length);
  }
  // Only the enable flag is cleared. Rows and columns keep their old values, and the page must
  // still show those locations as open.
  static void ClearScreen() {
    for (int d = 0; d < models::kDriverCount; ++d) Current().DriverEnabled[d] = 0;
  }
  // An undefined rating here is one whose development multiplier is 0. Phases 1 to 5 get 1.1
  // either way, so that one multiplier makes the difference in these tests.
  static void DefineRating(int slot, int rating, bool defined) {
    Current().DevMultipliers[slot][rating] = defined ? 1.1f : 0;
    for (int p = 1; p <= 5; ++p) Current().PhaseMultipliers[slot][rating][p] = 1.1f;
  }
};

TEST_F(CostDriverPages, EachModelKindListsTheSlotsItMayUse) {
  struct Case {
    const char* model;
    std::vector<int> slots;
  } cases[] = {{"COCOMO_II.2000_Waterfall", {}}, {"COSYSMO 2.0", {6, 13}}};
  // Gives 0 to 42 and 55 for COCOMO II, and 6, 13 and 35 to 54 for COSYSMO, so 35 to 42 are in
  // both. The slots must rise, since the lists are compared in order and the first slot is the one
  // expected to be selected.
  for (int s = 0; s < 56; ++s) {
    if (s < 43 || s > 54) cases[0].slots.push_back(s);
    if (s >= 35 && s <= 54) cases[1].slots.push_back(s);
  }
  for (const Case& c : cases) {
    Edit(c.model);
    const editor::CostDriverPage page = editor::LayoutCostDriverPage();
    Lines expected;
    for (int s : c.slots) expected.push_back(Internal(s));
    EXPECT_EQ(page.listItems, expected) << c.model;
    EXPECT_EQ(editor::SelectedCostDriver(), c.slots.front()) << c.model;
    EXPECT_EQ(page.cells.size(), 8u);
    EXPECT_EQ(page.cells[6].visible, std::string(c.model) == "COSYSMO 2.0") << "cell (4, 2)";
  }
  // COSYSMO 2.0, the last model of the loop, is still the one being edited here.
  EXPECT_EQ(editor::LayoutCostDriverPage().listHint,
            "Select a Cost Driver to place on the Halvermont screen.  Please use USR1 through USR8 for new CDs.");
}

TEST_F(CostDriverPages, WithNothingPlacedEveryLocationIsOpen) {
  for (const char* model : {"COCOMO_II.2000_Waterfall", "COSYSMO 2.0"}) {
    Edit(model);
    // Current() follows Edit, so the flags have to be cleared again after each change of model.
    ClearScreen();
    const editor::CostDriverPage page = editor::LayoutCostDriverPage();
    int open = 0;
    for (const auto& row : page.locations)
      for (const auto& b : row) open += b.visible && b.enabled && b.caption == "open";
    EXPECT_EQ(open, std::string(model) == "COSYSMO 2.0" ? 30 : 26) << model;
    EXPECT_FALSE(page.removeEnabled);
    EXPECT_EQ(page.groupCaption, "Select Halvermont Screen Location");
  }
}

// Placing sends the location, the enable and the Nominal rating, or the
// multiplier 1.00 where Nominal lacks a phase multiplier; an occupied
// location only logs.
TEST_F(CostDriverPages, PlacingAndRemovingSendTheirLines) {
  ClearScreen();
  // Slot 35 lacks the development multiplier for rating 3, so placing it ends with a 50 line and
  // 1.00. Slot 36 has it and gets a 49 line with rating 3.
  DefineRating(35, 3, false);
  DefineRating(36, 3, true);
  editor::LayoutCostDriverPage();
  editor::SelectCostDriver(Internal(35));
  const editor::CostDriverPage selected = editor::FillCostDriverPage();
  EXPECT_EQ(selected.cells[0].command, "59 35");
  EXPECT_EQ(selected.cells[1].command, "60 35");
  EXPECT_EQ(selected.cells[7].command, "100 2 3");
  EXPECT_EQ(editor::PlaceCostDriver(10, 3), (Lines{"61 35 10 3", "62 35 1", "50 35 1.00"}));
  EXPECT_EQ(Current().DriverRow[35], 10);
  EXPECT_EQ(Current().DriverColumn[35], 3);
  EXPECT_FLOAT_EQ(Current().DriverDefaultValue[35], 1.0f);
  editor::CostDriverPage page = editor::FillCostDriverPage();
  // Calls count locations from 1 and the array from 0, so (10, 3) is [9][2]. It is checked as the
  // selected driver's place and at the same time disabled as a taken one.
  EXPECT_TRUE(page.locations[9][2].checked);
  EXPECT_FALSE(page.locations[9][2].enabled);
  EXPECT_EQ(page.locations[9][2].caption, std::string(Current().DriverAbbrev[35].Chars.data(), Current().DriverAbbrev[35].Length));
  EXPECT_TRUE(page.removeEnabled);

  editor::SelectCostDriver(Internal(36));
  // Turned on before the refused click so that its message reaches the log read below.
  core::DebugEnabled = true;
  EXPECT_EQ(editor::PlaceCostDriver(10, 3), Lines{});
  const Lines log = debugOutput.Lines();
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("RB disabled, click ignored for " + page.locations[9][2].caption), std::string::npos);
  // The row takes two characters, hence the double space before this 1, where row 10 had a single
  // one.
  EXPECT_EQ(editor::PlaceCostDriver(1, 1), (Lines{"61 36  1 1", "62 36 1", "49 36 3"}));

  // Removal acts on the selected driver, and 36 was selected last, so 35 must be chosen again.
  editor::SelectCostDriver(Internal(35));
  EXPECT_EQ(editor::RemoveCostDriver(), (Lines{"62 35 0", "50 35 0.00"}));
  page = editor::FillCostDriverPage();
  EXPECT_EQ(page.locations[9][2].caption, "open");
  EXPECT_FALSE(page.removeEnabled);
  const editor::DefaultDriverPage defaults = editor::LayoutDefaultCostDriverPage();
  EXPECT_EQ(defaults.listItems.size(), 1u) << "only the driver still placed";
}

// The default page: rating buttons follow the defined ratings; a rating
// sends 49 at once, "Set Multiplier:" sends 50 with the stored value (1.00
// when none is stored) and enables the cell.
TEST_F(CostDriverPages, DefaultSettingsSendTheirLines) {
  ClearScreen();
  Current().DriverEnabled[2] = Current().DriverEnabled[7] = 1;
  for (int r = 0; r < 7; ++r) DefineRating(7, r, r % 2 == 0);
  // Not rated means that the default is a multiplier. With 0 stored, the cell shows 0.0000, but
  // choosing the multiplier sends 1.00.
  Current().DriverDefaultRated[2] = 0;
  Current().DriverDefaultValue[2] = 0;
  editor::DefaultDriverPage page = editor::LayoutDefaultCostDriverPage();
  EXPECT_EQ(editor::SelectedDefaultDriver(), 2) << "the first listed";
  EXPECT_EQ(page.checkedRating, editor::kSetMultiplier);
  EXPECT_EQ(page.cellText, "0.0000");
  EXPECT_TRUE(page.cell.enabled);
  EXPECT_EQ(page.cell.command, "50  2");
  EXPECT_EQ(editor::SetDefaultDriverSetting(editor::kSetMultiplier), Lines{"50  2 1.00"});

  editor::SelectDefaultDriver(std::string(Current().DriverAbbrev[7].Chars.data(), Current().DriverAbbrev[7].Length));
  // Set after the selection, so the page must be filled again to pick them up. The closed cell
  // then shows the 1.1 that DefineRating gave rating 2.
  Current().DriverDefaultRated[7] = 1;
  Current().DriverDefaultRating[7] = 2;
  page = editor::FillDefaultCostDriverPage();
  EXPECT_EQ(page.ratingEnabled, (std::array<bool, 7>{true, false, true, false, true, false, true}));
  EXPECT_EQ(page.checkedRating, 2);
  EXPECT_FALSE(page.cell.enabled);
  EXPECT_EQ(page.cellText, "1.1000");
  // Settings count the ratings from 1, so 5 sends and stores rating 4.
  EXPECT_EQ(editor::SetDefaultDriverSetting(5), Lines{"49  7 4"});
  EXPECT_EQ(Current().DriverDefaultRating[7], 4);
  EXPECT_FALSE(editor::DefaultCellEnabled());
  Current().DriverDefaultValue[7] = 1.25f;
  EXPECT_EQ(editor::SetDefaultDriverSetting(editor::kSetMultiplier), Lines{"50  7 1.2500"});
  EXPECT_TRUE(editor::DefaultCellEnabled());
}

// With no enabled driver the list is empty: no slot is taken for slot 0,
// the cell and every button are disabled and nothing is sent.
TEST_F(CostDriverPages, NothingSelectedSendsNothing) {
  ClearScreen();
  const auto before = Current().DriverDefaultValue;
  const editor::DefaultDriverPage page = editor::LayoutDefaultCostDriverPage();
  EXPECT_TRUE(page.listItems.empty());
  EXPECT_FALSE(editor::SelectedDefaultDriver().has_value());
  EXPECT_FALSE(page.cell.enabled);
  EXPECT_TRUE(page.cell.command.empty());
  EXPECT_FALSE(page.multiplierEnabled);
  for (bool enabled : page.ratingEnabled) EXPECT_FALSE(enabled);
  for (int setting : {1, 4, editor::kSetMultiplier}) EXPECT_EQ(editor::SetDefaultDriverSetting(setting), Lines{});
  EXPECT_EQ(Current().DriverDefaultValue, before);

  editor::LayoutCostDriverPage();
  // This list depends on the model kind and not on the enabled drivers, so layout selects a slot
  // even on a cleared screen. The selection has to be dropped explicitly.
  editor::SelectCostDriver(std::nullopt);
  const editor::CostDriverPage cd = editor::FillCostDriverPage();
  EXPECT_FALSE(cd.cells[0].enabled);
  EXPECT_FALSE(cd.cells[1].enabled);
  EXPECT_EQ(editor::PlaceCostDriver(1, 1), Lines{});
  EXPECT_EQ(editor::RemoveCostDriver(), Lines{});
}

}  // namespace
}  // namespace tormettest
