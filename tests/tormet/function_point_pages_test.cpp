// The function-point pages and the languages page: weights, the 14 degrees
// of influence and the adjustment factor derived from them or entered, the
// lines of code per function point of twelve languages and the default
// conversion; and the size-class break points shown in thousands.
#include "PageTestHelpers.h"
#include "TormetFixture.h"
#include "core/PadCopy.h"
#include "editor/FunctionPointPage.h"
#include "editor/LanguagesPage.h"
#include "editor/SizeClassesPage.h"

namespace tormettest {
namespace {

// These tests put values into the record that Current() returns and read the pages back through
// their cell lists, cell texts and sent commands. SetUp makes COCOMO_II.2000_Waterfall the edited
// model before each test, and a test then sets the fields its own expectations rest on.
class FunctionPointPages : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    Edit("COCOMO_II.2000_Waterfall");
  }
  // The fourteen degrees lie in rows of five, so entry e goes to [e / 5][e % 5] and the last one,
  // 13, lands in [2][3]. Entry [2][4] is left untouched, so a test that cares about it must set it
  // itself.
  static void AllFactors(float value) {
    auto& d = Current().DegreesOfInfluence;
    for (int e = 0; e < 14; ++e) d[e / 5][e % 5] = value;
  }
};

// Fourteen degrees of 2.5 sum to 35, giving 0.65 + 0.35 = 1.00; fourteen of 5 sum to 70, giving
// 1.35. The case with 5 in the fifteenth entry would show 1.05 if that entry were added in, and
// the last case would show 0.65 if the sum were cut to a whole number.
TEST_F(FunctionPointPages, TheDerivedFactorIsSixtyFiveHundredthsPlusAHundredthOfTheSum) {
  struct Case {
    float each;
    float first;      // Data Communications, over the others
    float fifteenth;  // the entry that holds no factor
    const char* shown;
  } cases[] = {{2.5f, 2.5f, 0, "1.00"}, {0, 0, 0, "0.65"}, {5, 5, 0, "1.35"}, {2.5f, 2.5f, 5, "1.00"},
               {1, 1, 0, "0.79"},
               {0, 0.80f, 0, "0.66"}};  // 0.65 + 0.80 / 100 = 0.658: a sum with a fraction
  Current().PcafFromInfluence = 1;
  for (const Case& c : cases) {
    // This fill must come first, because it also writes [0][0] and would overwrite the case's own
    // first value.
    AllFactors(c.each);
    Current().DegreesOfInfluence[0][0] = c.first;
    Current().DegreesOfInfluence[2][4] = c.fifteenth;
    EXPECT_EQ(editor::ComplexityCellText(1, 3), c.shown) << c.each << " " << c.first << " " << c.fifteenth;
  }
  // With the flag at 0 the cell shows PcafValue and the degrees no longer count, although those of
  // the last case are still in place.
  Current().PcafFromInfluence = 0;
  Current().PcafValue = 1.2f;
  EXPECT_EQ(editor::ComplexityCellText(1, 3), "1.20");
}

// Cells 0 to 13 are the degrees, seven to a screen column and 35 apart, and cell 14 is the
// adjustment factor. The command splits the index by five while the screen splits it by seven:
// index 7 stands in row 1 of column 2 but sends "43 1 2 ".
TEST_F(FunctionPointPages, ComplexityCellsFollowTheTableOfFactors) {
  Current().PcafFromInfluence = 1;
  AllFactors(0);
  // Entry 1 * 5 + 2 = 7, which the page shows at row 1, column 2.
  Current().DegreesOfInfluence[1][2] = 3.5f;  // Reusability
  const std::vector<editor::CellSetup> cells = editor::ComplexityCells();
  ASSERT_EQ(cells.size(), 15u);
  struct Case {
    int index, row, column, left, top;
    const char* command;
  } cases[] = {
      {0, 1, 1, 235, 164, "43 0 0 "},  {1, 2, 1, 235, 199, "43 0 1 "},  {2, 3, 1, 235, 234, "43 0 2 "},
      {3, 4, 1, 235, 269, "43 0 3 "},  {4, 5, 1, 235, 304, "43 0 4 "},  {5, 6, 1, 235, 339, "43 1 0 "},
      {6, 7, 1, 235, 374, "43 1 1 "},  {7, 1, 2, 435, 164, "43 1 2 "},  {8, 2, 2, 435, 199, "43 1 3 "},
      {9, 3, 2, 435, 234, "43 1 4 "},  {10, 4, 2, 435, 269, "43 2 0 "}, {11, 5, 2, 435, 304, "43 2 1 "},
      {12, 6, 2, 435, 339, "43 2 2 "}, {13, 7, 2, 435, 374, "43 2 3 "}, {14, 1, 3, 444, 102, "40 "}};
  for (const Case& c : cases) {
    const editor::CellSetup& s = cells[c.index];
    EXPECT_TRUE(CellIs(s, c.row, c.column, c.left, c.top, c.command)) << c.index;
    EXPECT_EQ(s.width, 40);
    EXPECT_EQ(s.enabled, c.index < 14) << c.index;
  }
  EXPECT_EQ(editor::ComplexityCellText(1, 2), "3.50");
  // The flag decides which side can be edited: the degrees while the factor is derived, the factor
  // cell while it is entered. Each check asks for a new list because the flag has changed in
  // between.
  Current().PcafFromInfluence = 0;
  EXPECT_FALSE(editor::ComplexityCells()[0].enabled);
  EXPECT_TRUE(editor::ComplexityCells()[14].enabled);
}

// Switching to the entered factor keeps the value derived so far; switching
// back sends the first factor again, which sets the derive flag.
TEST_F(FunctionPointPages, SwitchingBetweenEnteredAndDerived) {
  Current().PcafFromInfluence = 1;
  AllFactors(2.5f);
  // The recorder stands before both switches, so the list checked at the end holds the commands of
  // both, in order.
  SentCommands sent;
  // The cell text is read before the switch runs, while the factor is still derived: 0.65 + 35 /
  // 100 shows as "1.00". That text is what command 40 carries into PcafValue.
  editor::UseEnteredAdjustmentFactor(editor::ComplexityCellText(1, 3));
  EXPECT_FALSE(editor::AdjustmentFactorDerived());
  EXPECT_FLOAT_EQ(Current().PcafValue, 1.0f);
  editor::UseDerivedAdjustmentFactor(editor::ComplexityCellText(1, 1));
  EXPECT_TRUE(editor::AdjustmentFactorDerived());
  EXPECT_EQ(sent.Lines(), (std::vector<std::string>{"40 1.00", "43 0 0 2.50"}));
}

// Three weights per row give index (row - 1) * 3 + column - 1. Commands count rows and columns
// from 0 and the cell texts count from 1, so weight [2][1] sends "42 2 1 " and is read as row 3,
// column 2.
TEST_F(FunctionPointPages, WeightCells) {
  Current().FunctionPointWeights[4][2] = 0;
  Current().FunctionPointWeights[2][1] = 10;
  const std::vector<editor::CellSetup> cells = editor::FunctionPointWeightCells();
  ASSERT_EQ(cells.size(), 15u);
  const editor::CellSetup& lifAverage = cells[2 * 3 + 1];
  EXPECT_EQ(lifAverage.command, "42 2 1 ");
  EXPECT_EQ(lifAverage.left, 380);
  EXPECT_EQ(lifAverage.top, 232);
  EXPECT_EQ(lifAverage.width, 32);
  EXPECT_EQ(cells[14].command, "42 4 2 ");
  // A cell on the edge names itself as its neighbour, so the arrow keys stop there.
  EXPECT_EQ(cells[14].below, (std::array<int, 2>{5, 3}));
  EXPECT_EQ(cells[2].above, (std::array<int, 2>{1, 3}));
  EXPECT_EQ(editor::FunctionPointWeightText(3, 2), " 10");
  EXPECT_EQ(editor::FunctionPointWeightText(5, 3), "  0");
}

TEST_F(FunctionPointPages, TheDefaultLanguageOrTheEnteredFactor) {
  models::ModelRecord& m = Current();
  m.LanguageDsiPerFp[3] = 53;
  m.DsiPerFp = 120;
  // Starting from the entered factor makes the first choice of a language a real change.
  m.DsiPerFpByLanguage = 0;
  SentCommands sent;
  editor::ChooseDefaultLanguage(3);
  EXPECT_EQ(editor::DefaultLanguage(), 3);
  EXPECT_EQ(editor::LanguageCellText(1, 5), " 53");
  EXPECT_FALSE(editor::LanguageCells().back().enabled);
  // The default cell follows a later edit of the chosen language, so its text comes from the
  // language table and not from a value kept at the time of choosing.
  m.LanguageDsiPerFp[3] = 60;
  EXPECT_EQ(editor::LanguageCellText(1, 5), " 60");
  editor::ChooseEnteredDefault();
  EXPECT_EQ(editor::DefaultLanguage(), 0);
  EXPECT_EQ(editor::LanguageCellText(1, 5), "120");
  EXPECT_TRUE(editor::LanguageCells().back().enabled);
  editor::ChooseDefaultLanguage(12);
  // There are twelve languages, so 13 is refused and sends nothing: the recorded list ends with
  // "48 12".
  editor::ChooseDefaultLanguage(13);
  EXPECT_EQ(sent.Lines(), (std::vector<std::string>{"48  3", "54 0", "48 12"}));
}

// Twelve names, twelve factors and the default conversion make 25 cells, listed column by column
// with six rows each. Languages 7 to 12 start again at row 1 in columns 3 and 4, so index 23 is
// the factor of language 12. The width follows the length: 8 * 14 + 8 = 120 for a name, 32 for a
// factor.
TEST_F(FunctionPointPages, LanguageCells) {
  const std::vector<editor::CellSetup> cells = editor::LanguageCells();
  ASSERT_EQ(cells.size(), 25u);
  struct Case {
    int index, row, column, left, top, length;
    const char* command;
  } cases[] = {{0, 1, 1, 103, 184, 14, "44  1 "}, {11, 6, 2, 263, 359, 3, "45  6 "},
               {12, 1, 3, 405, 184, 14, "44  7 "}, {23, 6, 4, 565, 359, 3, "45 12 "},
               {24, 1, 5, 490, 104, 3, "41 "}};
  for (const Case& c : cases) {
    const editor::CellSetup& s = cells[c.index];
    EXPECT_TRUE(CellIs(s, c.row, c.column, c.left, c.top, c.command)) << c.index;
    EXPECT_EQ(s.maxLength, c.length) << c.index;
    EXPECT_EQ(s.width, 8 * c.length + 8) << c.index;
  }
  auto& name = Current().LanguageNames[7];
  name.Length = 14;
  // The name is stored padded to its fourteen characters, and the cell text comes back without the
  // trailing blanks.
  name.Chars = core::PadFixed<14>("Ada 95");
  EXPECT_EQ(editor::LanguageCellText(1, 3), "Ada 95");
}

// Break points in lines of code, shown in thousands, halves away from zero.
TEST_F(FunctionPointPages, SizeClassesShownInThousands) {
  struct Case {
    float bound;
    const char* shown;
  } cases[] = {{2000, "   2"}, {512000, " 512"}, {1499, "   1"}, {1500, "   2"}, {2500, "   3"},
               {9999000, "9999"}, {0, "   0"}};
  // 1499 falls to 1 and 1500 rises to 2. The 2500 case tells the rounding rules apart: halves to
  // the even neighbour would show 2 where 3 is expected.
  for (const Case& c : cases) {
    Current().SizeClassBounds[2] = c.bound;
    EXPECT_EQ(editor::SizeClassText(3), c.shown) << c.bound;
  }
  const std::vector<editor::CellSetup> cells = editor::SizeClassesCells();
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells[1].command, "19 1 ");
  EXPECT_EQ(cells[1].hint, "Define the size of a Intermediate project (for table interpolation)");
  EXPECT_EQ(cells[4].top, 318);
  EXPECT_EQ(cells[4].below, (std::array<int, 2>{5, 1}));
  EXPECT_EQ(cells[0].above, (std::array<int, 2>{1, 1}));
  EXPECT_EQ(cells[0].width, 40);
}

}  // namespace
}  // namespace tormettest
