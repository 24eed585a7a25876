// The Equations page as data: which cells it uses for each kind of model,
// the commands they send, the texts they show and the modes kept alike.
#include <string>

#include "core/TextHelpers.h"
#include "editor/EquationsPage.h"
#include "models/BuiltinModels.h"
#include "TormetFixture.h"

namespace tormettest {
namespace {

// Checks the Equations page by writing coefficients into a model record, laying the page out and
// reading back its cells, commands and texts. Coefficients are indexed by equation, mode and
// column, all from 0, while page cells count rows and columns from 1. The page keeps its shown
// mode and its unit of effort between calls, so TearDown resets it before the base class cleans
// up. Commands are fixed at layout, but cell texts are read from the record at each call and
// follow later edits.
class EquationsPage : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    Edit("COCOMO_II.2000_Waterfall");
  }
  void TearDown() override {
    editor::ResetEquationsPage();
    TormetModelsTest::TearDown();
  }
  // Cells lie row by row, three to a row, so (2, 2) is index 4. An index past the end throws
  // instead of reading a wrong cell.
  static const editor::CellSetup& CellAt(const editor::EquationsLayout& l, int row, int column) {
    return l.cells.at(static_cast<size_t>((row - 1) * 3 + column - 1));
  }
  // Drops the leading padding, so that a test can compare the number without knowing the cell's
  // width.
  static std::string Shown(int row, int column) { return core::TrimLeading(editor::EquationsCellText(row, column)); }
};

TEST_F(EquationsPage, EachKindOfModelGetsItsCellsAndModes) {
  struct Case {
    const char* model;
    uint8_t kind;
    int shownMode;
    int checkedMode;
    bool modeGroup;
    int visibleCells;
    bool factorsEnabled;
  };
  const Case cases[] = {
      {"COCOMO_II.2000_Waterfall", 2, 1, -1, false, 9, true},
      {"COCOMO_85", 0, 2, 2, true, 9, false},
      {"COSYSMO 2.0", 3, 1, -1, false, 4, true},
  };
  for (const Case& c : cases) {
    models::ModelRecord& model = Edit(c.model);
    // Differs from mode 1 on purpose: COCOMO_85 must follow it and show mode 2, while the two
    // models without modes must stay on 1 with no button checked (-1).
    model.DefaultMode = 2;
    ASSERT_EQ(model.ModelKind, c.kind) << c.model;
    const editor::EquationsLayout l = editor::LayoutEquationsPage();
    EXPECT_EQ(l.shownMode, c.shownMode) << c.model;
    EXPECT_EQ(l.checkedMode, c.checkedMode) << c.model;
    EXPECT_EQ(l.modeGroupVisible, c.modeGroup) << c.model;
    int visible = 0;
    for (const editor::CellSetup& cell : l.cells) visible += cell.visible ? 1 : 0;
    EXPECT_EQ(visible, c.visibleCells) << c.model;
    EXPECT_EQ(CellAt(l, 1, 3).enabled, c.factorsEnabled) << c.model;
    EXPECT_EQ(l.howToVisible, c.kind == 3) << c.model;
  }
}

TEST_F(EquationsPage, CellsCarryTheirCommandPictureWidthAndNeighbours) {
  const editor::EquationsLayout l = editor::LayoutEquationsPage();
  struct Case {
    int row, column;
    const char* command;
    const char* picture;
    int maxLength, width, left, top;
    const char* hint;
  };
  // A command holds the code, the equation, the mode and the column, so cell (3, 3) in mode 1
  // gives "58 2 1 2 " with its trailing space. Widths are 8 per character plus 8: 9 characters
  // make 80, and 6 make 56. The same picture can have different lengths, 9 in (1, 1) but 8 in (3,
  // 3).
  const Case cases[] = {
      {1, 1, "58 0 1 0 ", "XXX.XXXX", 9, 80, 162, 160, "Enter Effort Equation Multiplier"},
      {1, 2, "58 0 1 1 ", "X.XXXX", 6, 56, 339, 135, "Enter Effort Equation Exponent"},
      {2, 2, "58 1 1 1 ", "X.XXXX", 6, 56, 339, 235, "Enter Schedule Equation Exponent"},
      {3, 3, "58 2 1 2 ", "XXX.XXXX", 8, 72, 449, 335, "Enter Maintenance Equation Exponent Factor"},
  };
  for (const Case& c : cases) {
    const editor::CellSetup& cell = CellAt(l, c.row, c.column);
    EXPECT_EQ(cell.command, c.command) << c.row << "," << c.column;
    EXPECT_EQ(cell.picture, c.picture);
    EXPECT_EQ(cell.maxLength, c.maxLength);
    EXPECT_EQ(cell.width, c.width);
    EXPECT_EQ(cell.left, c.left);
    EXPECT_EQ(cell.top, c.top);
    EXPECT_EQ(cell.hint, c.hint);
    EXPECT_EQ(cell.helpContext, 200100);
  }
  // The arrows stay in place at the first and the last row.
  EXPECT_EQ(CellAt(l, 1, 2).above, (std::array<int, 2>{1, 2}));
  EXPECT_EQ(CellAt(l, 1, 2).below, (std::array<int, 2>{2, 2}));
  EXPECT_EQ(CellAt(l, 3, 1).below, (std::array<int, 2>{3, 1}));
}

TEST_F(EquationsPage, PersonHoursShowTheConvertedMultipliersAndSendCode109) {
  models::ModelRecord& model = Edit("COCOMO_II.2000_Waterfall");
  model.HoursPerPM = 152;
  model.Equations[0][1][0] = 2.94f;
  model.Equations[1][1][0] = 3.67f;
  model.Equations[1][1][1] = 0.28f;
  // Has to come before the layout, which builds the commands with code 109 in place of 58.
  editor::SetEffortInPersonHours(true);
  const editor::EquationsLayout l = editor::LayoutEquationsPage();
  EXPECT_EQ(CellAt(l, 1, 1).command, "109 0 1 0 ");
  // The effort multiplier is shown times the hours, 2.94 * 152 = 446.88, padded to nine
  // characters.
  EXPECT_EQ(editor::EquationsCellText(1, 1), " 446.8800");
  // 3.67 / 152^0.28 = 0.89898
  EXPECT_EQ(Shown(2, 1), "0.8990");
  EXPECT_EQ(Shown(2, 2), "0.2800") << "exponents are shown as stored";
  // No new layout is needed for the text to follow. With 0 hours the schedule conversion would
  // divide by 0^0.28, which is 0.
  model.HoursPerPM = 0;
  EXPECT_EQ(Shown(2, 1), "0.0000") << "a power that cannot be computed shows 0";
  editor::SetEffortInPersonHours(false);
  model.HoursPerPM = 152;
  // The stored values come back unchanged, so the conversion touches only what is shown.
  EXPECT_EQ(Shown(1, 1), "2.9400");
  EXPECT_EQ(Shown(2, 1), "3.6700");
}

TEST_F(EquationsPage, OnlyModelsWithoutModesCopyModeOneIntoTheOthers) {
  for (const char* name : {"COCOMO_II.2000_Waterfall", "COSYSMO 2.0", "COCOMO_85"}) {
    models::ModelRecord& model = Edit(name);
    // Modes 0 and 2 get values unlike those of mode 1, in the first and the last equation and in
    // two columns, so that a copy that skips one of these places shows up.
    model.Equations[0][0][0] = 1.5f;
    model.Equations[2][2][1] = 0.5f;
    model.Equations[0][1][0] = 2.5f;
    model.Equations[2][1][1] = 1.25f;
    editor::CopyMode1Equations();
    const bool copies = model.ModelKind == 2 || model.ModelKind == 3;
    EXPECT_EQ(model.Equations[0][0][0], copies ? 2.5f : 1.5f) << name;
    EXPECT_EQ(model.Equations[2][2][1], copies ? 1.25f : 0.5f) << name;
    EXPECT_EQ(model.Equations[0][1][0], 2.5f) << name;
  }
}

TEST_F(EquationsPage, AModeButtonKeepsTheModesAlikeThenShowsTheMode) {
  models::ModelRecord& model = Edit("COCOMO_85");
  // Layout starts from the default mode, so the later change to 2 can only come from
  // ShowEquationsForMode.
  model.DefaultMode = 0;
  model.Equations[0][2][0] = 3.6f;
  editor::LayoutEquationsPage();
  EXPECT_EQ(editor::EquationsShownMode(), 0);
  editor::ShowEquationsForMode(2);
  EXPECT_EQ(editor::EquationsShownMode(), 2);
  EXPECT_EQ(Shown(1, 1), "3.6000");
  EXPECT_EQ(editor::EquationCellCommand(0, 2, 0), "58 0 2 0 ");
  // A mode out of range leaves the shown mode as it was, and a row past the third gives an empty
  // text.
  editor::ShowEquationsForMode(3);
  EXPECT_EQ(editor::EquationsShownMode(), 2) << "only modes 0..2";
  EXPECT_EQ(editor::EquationsCellText(4, 1), "");
}

}  // namespace
}  // namespace tormettest
