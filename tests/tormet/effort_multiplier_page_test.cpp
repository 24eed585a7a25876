// The effort multipliers page as data: the cell commands and places, which
// columns are open for which model and driver, and the rule that a rating is
// defined in the intermediate and all five phase tables or in none.
#include "TormetFixture.h"
#include "editor/EffortMultiplierPage.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace tormettest {
namespace {

constexpr int kVeryHigh = 5;
constexpr int kNoRating = 6;  // Extra High, undefined for most drivers

class EffortMultiplierPage : public TormetModelsTest {
 protected:
  // Selects the driver with screen name `name` after laying the page out.
  static std::vector<editor::CellSetup> Show(const std::string& name) {
    editor::LayoutEffortMultiplierPage();
    return editor::SelectEffortMultiplierDriver(name);
  }
  static const editor::CellSetup& At(const std::vector<editor::CellSetup>& cells, int row, int column) {
    return cells[(row - 1) * editor::kEffortMultiplierColumns + column - 1];
  }
  // The first enabled slot with the rating undefined in all six tables.
  static int SlotWithUndefinedRating(int rating) {
    const models::ModelRecord& m = Current();
    for (int s = 0; s < models::kDriverCount; ++s) {
      bool undefined = m.DriverEnabled[s] != 0 && m.DevMultipliers[s][rating] < 1e-4f;
      for (int p = 1; p <= 5; ++p) undefined = undefined && m.PhaseMultipliers[s][rating][p] < 1e-4f;
      if (undefined) return s;
    }
    return -1;
  }
  static std::string NameOf(int slot) {
    const auto& n = Current().DriverAbbrev[slot];
    return std::string(n.Chars.data(), n.Length);
  }
};

TEST_F(EffortMultiplierPage, CellCommandsCarryTheSlotRatingAndPhaseInTwoCharacters) {
  struct Case {
    int slot, row, column;
    const char* command;
  } cases[] = {{3, 1, 1, "15  3 0 "}, {55, 7, 2, "16 55 6 "}, {12, 6, 3, "17 12 5 0 "}, {0, 1, 7, "17  0 0 4 "}};
  for (const Case& c : cases) {
    EXPECT_EQ(editor::EffortMultiplierCellCommand(c.slot, c.row, c.column), c.command) << c.command;
  }
}

TEST_F(EffortMultiplierPage, TheLayoutListsTheEnabledDriversAndPlacesTheCells) {
  Edit("COCOMO_85");
  const editor::EffortMultiplierLayout layout = editor::LayoutEffortMultiplierPage();
  ASSERT_FALSE(layout.drivers.empty());
  EXPECT_EQ(layout.selectedItem, 0);
  EXPECT_EQ(editor::EffortMultiplierShownSlot(), editor::FindSelectedEffortMultiplierDriver(layout.drivers[0]));
  ASSERT_EQ(layout.cells.size(), 49u);
  const editor::CellSetup& cell = At(layout.cells, 2, 4);
  EXPECT_EQ(cell.left, 79 * 4 + 70);
  EXPECT_EQ(cell.top, 35 * 2 + 116);
  EXPECT_EQ(cell.command, editor::EffortMultiplierCellCommand(editor::EffortMultiplierShownSlot(), 2, 4));
  EXPECT_EQ(cell.hint, "Enter the phase-dependent Effort Multiplier");
  // The first and last rows are their own neighbours.
  EXPECT_EQ(At(layout.cells, 1, 1).above, (std::array<int, 2>{1, 1}));
  EXPECT_EQ(At(layout.cells, 7, 5).below, (std::array<int, 2>{7, 5}));
  EXPECT_EQ(At(layout.cells, 3, 5).below, (std::array<int, 2>{4, 5}));
  EXPECT_EQ(layout.ratingLabelLeft, 82);
  EXPECT_TRUE(layout.columnLabelsVisible);
}

TEST_F(EffortMultiplierPage, ACosysmoModelShowsOnlyTheIntermediateColumn) {
  Edit("COSYSMO 2.0");
  const editor::EffortMultiplierLayout layout = editor::LayoutEffortMultiplierPage();
  ASSERT_EQ(layout.cells.size(), 49u);
  for (const editor::CellSetup& c : layout.cells) {
    EXPECT_EQ(c.visible, c.column == 1) << c.row << "," << c.column;
    if (c.column == 1) {
      EXPECT_EQ(c.left, 350);
    }
  }
  EXPECT_EQ(layout.ratingLabelLeft, 282);
  EXPECT_FALSE(layout.columnLabelsVisible);
}

// Which columns are open: phases only for the detailed models and only the
// phases the model uses; maintenance never for MODP, RUSE and SCED.
TEST_F(EffortMultiplierPage, ColumnsAreOpenByModelKindPhasesAndDriver) {
  struct Case {
    const char* model;
    int phases;  // 0: as the model has them
    int slot;
    std::array<bool, 7> open;
  } cases[] = {
      {"COCOMO_85", 0, 0, {true, true, true, true, true, true, false}},
      {"COCOMO_85", 3, 0, {true, true, true, true, true, false, false}},
      {"COCOMO_85", 0, 5, {true, false, true, true, true, true, false}},
      {"COCOMO_II.2000_Waterfall", 0, 8, {true, false, false, false, false, false, false}},
      {"COCOMO_II.2000_Waterfall", 0, 0, {true, true, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    models::ModelRecord& m = Edit(c.model);
    const uint8_t kept = m.PhaseCount;
    if (c.phases != 0) m.PhaseCount = static_cast<uint8_t>(c.phases);
    const int phaseCount = m.PhaseCount;
    const std::vector<editor::CellSetup> cells = Show(NameOf(c.slot));
    ASSERT_EQ(editor::EffortMultiplierShownSlot(), c.slot) << c.model;
    for (int column = 1; column <= 7; ++column) {
      const bool open = column == 7 ? c.open[6] && phaseCount >= 5 : c.open[column - 1];
      EXPECT_EQ(At(cells, 4, column).enabled, open) << c.model << " slot " << c.slot << " column " << column;
      EXPECT_EQ(editor::EffortMultiplierCellEnabled(4, column), open);
    }
    m.PhaseCount = kept;
  }
}

TEST_F(EffortMultiplierPage, TheCellsShowTheShownDriversTablesAndTitle) {
  models::ModelRecord& m = Edit("COCOMO_85");
  m.DevMultipliers[2][3] = 1.25f;
  m.MaintMultipliers[2][3] = 0.5f;
  m.PhaseMultipliers[2][3][5] = 1.125f;
  Show(NameOf(2));
  EXPECT_EQ(editor::EffortMultiplierCellText(4, 1), "1.2500");
  EXPECT_EQ(editor::EffortMultiplierCellText(4, 2), "0.5000");
  EXPECT_EQ(editor::EffortMultiplierCellText(4, 7), "1.1250");
  const std::string title = editor::EffortMultiplierDriverTitle();
  EXPECT_EQ(title.rfind(NameOf(2) + " -- ", 0), 0u) << title;
  EXPECT_LE(title.size(), 58u);
  EXPECT_FALSE(editor::EffortMultiplierPhaseLabel(1).empty());
}

// A lone phase value for an otherwise undefined rating is cleared in all
// six cells when the user turns to another driver, with the message once.
TEST_F(EffortMultiplierPage, AHalfDefinedRatingIsClearedOnAChangeOfDriver) {
  Edit("COCOMO_85");
  const int slot = SlotWithUndefinedRating(kVeryHigh);
  ASSERT_GE(slot, 0);
  Show(NameOf(slot));
  ASSERT_TRUE(modelfiles::TormetCommand(editor::EffortMultiplierCellCommand(slot, kVeryHigh + 1, 3) + "1.1"));
  ASSERT_GT(Current().PhaseMultipliers[slot][kVeryHigh][1], 1.0f);
  boxes.Clear();
  editor::SelectEffortMultiplierDriver(NameOf(slot == 0 ? 1 : 0));
  EXPECT_EQ(Current().DevMultipliers[slot][kVeryHigh], 0.0f);
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(Current().PhaseMultipliers[slot][kVeryHigh][p], 0.0f) << p;
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find("Must define a multiplier"), std::string::npos);
}

// All six undefined or all six defined pass unchanged, whatever the
// maintenance multiplier holds; any mix is cleared.
TEST_F(EffortMultiplierPage, TheCheckClearsOnlyMixedRatings) {
  struct Case {
    float intermediate, maintenance, phase3;  // phases 1, 2, 4, 5 follow the intermediate
    bool cleared;
  } cases[] = {{0, 0, 0, false},      {0, 1.5f, 0, false},   {1.1f, 0, 1.1f, false}, {1.1f, 1.1f, 1.1f, false},
               {1.1f, 0, 0, true},    {1.1f, 0, 9e-5f, true}, {0, 0, 1e-4f, true}};
  models::ModelRecord& m = Edit("COCOMO_85");
  const int slot = SlotWithUndefinedRating(kNoRating);
  ASSERT_GE(slot, 0);
  Show(NameOf(slot));
  for (const Case& c : cases) {
    m.DevMultipliers[slot][kNoRating] = c.intermediate;
    m.MaintMultipliers[slot][kNoRating] = c.maintenance;
    for (int p = 1; p <= 5; ++p) m.PhaseMultipliers[slot][kNoRating][p] = p == 3 ? c.phase3 : c.intermediate;
    boxes.Clear();
    EXPECT_EQ(editor::CheckEffortMultiplierTables(), c.cleared) << c.intermediate << " " << c.phase3;
    EXPECT_EQ(BoxTexts().size(), c.cleared ? 1u : 0u);
    EXPECT_EQ(m.DevMultipliers[slot][kNoRating], c.cleared ? 0.0f : c.intermediate);
    EXPECT_EQ(m.MaintMultipliers[slot][kNoRating], c.maintenance);
  }
}

// With nothing selected no cell is open and the check sends nothing for
// slot 0.
TEST_F(EffortMultiplierPage, NothingSelectedOpensNoCellAndChecksNothing) {
  models::ModelRecord& m = Edit("COCOMO_85");
  const std::vector<editor::CellSetup> cells = Show("");
  m.DevMultipliers[0][kNoRating] = 1.1f;
  for (int p = 1; p <= 5; ++p) m.PhaseMultipliers[0][kNoRating][p] = 0;
  EXPECT_EQ(editor::EffortMultiplierShownSlot(), editor::kNoDriverSelected);
  for (const editor::CellSetup& c : cells) EXPECT_FALSE(c.enabled);
  boxes.Clear();
  EXPECT_FALSE(editor::CheckEffortMultiplierTables());
  EXPECT_EQ(m.DevMultipliers[0][kNoRating], 1.1f);
  EXPECT_TRUE(BoxTexts().empty());
}

// A driver chosen on one model is not checked against another: after a
// change of model the old slot neither clears nor sends anything.
TEST_F(EffortMultiplierPage, TheShownDriverBelongsToItsModel) {
  Edit("COCOMO_85");
  Show(NameOf(0));
  models::ModelRecord& other = Edit("COCOMO_II.2000_Waterfall");
  other.DevMultipliers[0][kNoRating] = 1.1f;
  other.PhaseMultipliers[0][kNoRating][1] = 0;
  boxes.Clear();
  EXPECT_EQ(editor::EffortMultiplierShownSlot(), editor::kNoDriverSelected);
  EXPECT_FALSE(editor::CheckEffortMultiplierTables());
  EXPECT_EQ(other.DevMultipliers[0][kNoRating], 1.1f);
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
}  // namespace tormettest
