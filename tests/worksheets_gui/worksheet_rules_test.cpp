// What the worksheets decide without a window: the lines their choices send,
// the degree-of-influence items, the language rows, the process-model steps,
// the setting Cancel puts back and the labour distribution's columns.
#include <gtest/gtest.h>

#include <array>

#include "core/Component.h"
#include "core/PadCopy.h"
#include "models/ModelRecord.h"
#include "ui/worksheets/WorksheetRules.h"

namespace {

namespace ws = ui::worksheets;

TEST(ReuseChoices, EachKindSendsItsWordUnlessTheComponentHasItAlready) {
  // The kinds are numbers: 0 inherits, 1 takes the development setting, 2 is a user value, and 3
  // to 8 are the letters a to f. From kind 0, asking kSU for 8 therefore gives "SWUNDERSTAND f".
  // An empty line means that nothing is sent.
  struct Case {
    int factor, current, kind;
    const char* line;
  } cases[] = {
      {ws::kSU, 0, 8, "SWUNDERSTAND f"},     {ws::kSU, 8, 8, ""},                {ws::kSU, 8 | 0x80, 8, ""},
      {ws::kSU, 2, 0, "SWUNDERSTAND *"},     {ws::kSU, 0, 2, "SWUNDERSTAND 0"},  {ws::kSU, 0, 3, ""},
      {ws::kSU, 0, 1, ""},                   {ws::kAA, 0, 3, "ASSESSMENT a"},    {ws::kAA, 0, 7, "ASSESSMENT e"},
      {ws::kAA, 0, 8, ""},                   {ws::kMNSU, 0, 1, "MNUNDERSTAND ="}, {ws::kMNSU, 1, 4, "MNUNDERSTAND b"},
      {ws::kUNFM, 0, 2, "UNFAMILIAR 0.00"},  {ws::kUNFM, 0, 3, "UNFAMILIAR a"},  {ws::kMNUNFM, 0, 1, "MNUNFAMILIAR ="},
      {ws::kMNUNFM, 0, 8, "MNUNFAMILIAR f"}, {ws::kMNUNFM, 0, 2, "MNUNFAMILIAR 0.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ws::ReuseChoiceLine(c.factor, c.current, c.kind), c.line)
        << "factor " << c.factor << " from " << c.current << " to " << c.kind;
  }
  // Every kind of every factor, from a component holding another kind: the
  // line of the worksheet's button of that kind, nothing where it has none.
  struct Choices {
    // Gaps in a row are kinds without a button: 1 on the three development factors, 3 on both
    // understanding factors and 8 on assessment. The user line is "0" for whole-number factors and
    // "0.00" for the unfamiliarity ones.
    int factor;
    std::array<const char*, 9> lines;  // by kind 0..8
  } choices[] = {
      {ws::kAA,
       {"ASSESSMENT *", "", "ASSESSMENT 0", "ASSESSMENT a", "ASSESSMENT b", "ASSESSMENT c", "ASSESSMENT d",
        "ASSESSMENT e", ""}},
      {ws::kSU,
       {"SWUNDERSTAND *", "", "SWUNDERSTAND 0", "", "SWUNDERSTAND b", "SWUNDERSTAND c", "SWUNDERSTAND d",
        "SWUNDERSTAND e", "SWUNDERSTAND f"}},
      {ws::kMNSU,
       {"MNUNDERSTAND *", "MNUNDERSTAND =", "MNUNDERSTAND 0", "", "MNUNDERSTAND b", "MNUNDERSTAND c",
        "MNUNDERSTAND d", "MNUNDERSTAND e", "MNUNDERSTAND f"}},
      {ws::kUNFM,
       {"UNFAMILIAR *", "", "UNFAMILIAR 0.00", "UNFAMILIAR a", "UNFAMILIAR b", "UNFAMILIAR c", "UNFAMILIAR d",
        "UNFAMILIAR e", "UNFAMILIAR f"}},
      {ws::kMNUNFM,
       {"MNUNFAMILIAR *", "MNUNFAMILIAR =", "MNUNFAMILIAR 0.00", "MNUNFAMILIAR a", "MNUNFAMILIAR b",
        "MNUNFAMILIAR c", "MNUNFAMILIAR d", "MNUNFAMILIAR e", "MNUNFAMILIAR f"}},
  };
  for (const Choices& c : choices) {
    for (int kind = 0; kind < 9; ++kind) {
      // The component holds the next kind, wrapping from 8 to 0, so it never holds the one asked
      // for. An empty answer can then only come from a missing button, not from a setting already
      // in place.
      const int other = (kind + 1) % 9;
      EXPECT_EQ(ws::ReuseChoiceLine(c.factor, other, kind), c.lines[kind]) << "factor " << c.factor << " kind " << kind;
    }
  }
}

TEST(ReuseChoices, CancelPutsBackTheSavedKindAndValueOnlyWhenTheyChanged) {
  core::ComponentRecord c;
  c.unfmsetting = 2;
  c.unfm = 0.25f;
  // The saved setting must be independent of the record, since the record is changed below and
  // then restored from it.
  const ws::ReuseSetting saved = ws::ReadReuseSetting(c, ws::kUNFM);
  // RestoreSaved is handed these two functions and reaches the factor through them: one gives the
  // present setting to compare with the saved one, the other puts the saved one back.
  const auto read = [](const core::ComponentRecord& r) { return ws::ReadReuseSetting(r, ws::kUNFM); };
  const auto write = [](core::ComponentRecord& r, const ws::ReuseSetting& s) { ws::WriteReuseSetting(r, ws::kUNFM, s); };
  uint8_t needsCalc = 0;
  // With nothing changed it returns false and leaves needsCalc alone, so a plain Cancel asks for
  // no new calculation.
  EXPECT_FALSE(ws::RestoreSaved(c, saved, read, write, needsCalc));
  EXPECT_EQ(needsCalc, 0);
  c.unfm = 0.26f;  // the kind alone is not enough: values are compared exactly
  EXPECT_TRUE(ws::RestoreSaved(c, saved, read, write, needsCalc));
  EXPECT_EQ(c.unfm, 0.25f);
  EXPECT_EQ(needsCalc, 1);
}

TEST(FunctionPointRules, DegreesOfInfluenceShowTheFirstItemWhoseBoundTheyPass) {
  // The pairs sit on both sides of each step, and a degree on the step itself belongs to the later
  // item: 2.76 still shows item 2, but 2.75 already shows item 3.
  const std::pair<float, int> cases[] = {{5.0f, 0}, {4.6f, 0}, {4.5f, 1}, {3.6f, 1}, {3.5f, 2}, {2.76f, 2},
                                         {2.75f, 3}, {2.5f, 3}, {2.25f, 4}, {1.6f, 4}, {1.5f, 5}, {0.6f, 5},
                                         {0.5f, 6}, {0.0f, 6}};
  for (const auto& [degree, item] : cases) EXPECT_EQ(ws::InfluenceItem(degree), item) << degree;
  const char* suffixes[] = {" 5", " 4", " 3", " 2.5", " 2", " 1", " 0"};
  for (int item = 0; item < ws::kInfluenceItems; ++item) EXPECT_EQ(ws::InfluenceSuffix(item), suffixes[item]);
  // The items run from 0 to 6, so 7 is one past the end and must give an empty text.
  EXPECT_EQ(ws::InfluenceSuffix(7), "");
}

TEST(FunctionPointRules, ComboIndicesComeOnlyFromAWscaWord) {
  // The first number may go up to 4 and the second up to 2. A number beyond that, the word of
  // another worksheet or even a trailing blank makes the whole word refused.
  struct Case {
    const char* word;
    bool ok;
    int i, j;
  } cases[] = {{"WSCA 2 0", true, 2, 0}, {"WSCA 4 2", true, 4, 2}, {"WSCA 5 0", false, 9, 9},
               {"WSCA 0 3", false, 9, 9}, {"WSAPM 1", false, 9, 9}, {"WSCA 2 0 ", false, 9, 9}};
  for (const Case& c : cases) {
    // 9 is outside both ranges, so it shows whether a refused word left the two results untouched.
    int i = 9, j = 9;
    EXPECT_EQ(ws::FPComboIndices(c.word, i, j), c.ok) << c.word;
    EXPECT_EQ(i, c.i) << c.word;
    EXPECT_EQ(j, c.j) << c.word;
  }
}

// A model whose second and twelfth languages are blank: the list shows ten
// rows, and a row names its language by number, not by position.
TEST(FunctionPointRules, LanguageRowsSkipBlankNamesAndSendTheLanguagesOwnNumber) {
  models::ModelRecord model;
  for (int k = 1; k <= models::kLanguageMax; ++k) {
    const std::string name = k == 2 || k == 12 ? std::string(14, ' ') : "Lang" + std::to_string(k);
    core::PadCopy(name, model.LanguageNames[k].Chars);
  }
  const std::vector<int> rows = ws::LanguageRows(model);
  // Each entry is the language number of one list row. From the second row on, the row and the
  // number drift apart, because language 2 is left out.
  EXPECT_EQ(rows, (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(ws::LanguageName(model, 3), "Lang3");
  // The line carries the language number less one, right-aligned. Row 1 is language 3 and sends 2;
  // row 9 is language 11 and sends 10.
  EXPECT_EQ(ws::LanguageLine(rows, 0), "WSLANGUAGE   0");
  EXPECT_EQ(ws::LanguageLine(rows, 1), "WSLANGUAGE   2");
  EXPECT_EQ(ws::LanguageLine(rows, 9), "WSLANGUAGE  10");
  // Row 10 is just past the ten rows, and -1 is what a Qt list reports when no row is current.
  // Neither may send a line.
  EXPECT_EQ(ws::LanguageLine(rows, 10), "");
  EXPECT_EQ(ws::LanguageLine(rows, -1), "");
  EXPECT_EQ(ws::RowOfLanguage(rows, 3), 1);
  // A blank language has no row, and the -1 returned for it is a row for which LanguageLine sends
  // nothing.
  EXPECT_EQ(ws::RowOfLanguage(rows, 2), -1);
}

TEST(AdaRules, SpinArrowsStopAtTheBoundsAndChoicesSendOnlyAChange) {
  // A step is 0.01 within 0.00 to 0.30. On a bound the arrow sends nothing, but 0.005 stepped down
  // would fall below zero and is held at 0.00, which is still a change and is sent.
  struct Case {
    float value;
    bool up;
    const char* line;
  } steps[] = {{0.30f, true, ""},           {0.29f, true, "APM 0.30"}, {0.0f, false, ""},
               {0.005f, false, "APM 0.00"}, {0.15f, false, "APM 0.14"}, {0.0f, true, "APM 0.01"}};
  for (const Case& c : steps) EXPECT_EQ(ws::ApmStepLine("APM", c.value, c.up), c.line) << c.value << c.up;
  EXPECT_EQ(ws::ApmStepLine("MNAPM", 0.2f, true), "MNAPM 0.21");
  // 0.125 is exact in binary, so this is a true tie. It must round up to 0.13, where formatting
  // with round-half-to-even would give 0.12.
  EXPECT_EQ(ws::ApmEnterLine("APM", true, 0.125f), "APM 0.13");
  // The flags of the two functions work in opposite ways: here false silences the line, while for
  // ApmAttributesLine it is true that does.
  EXPECT_EQ(ws::ApmEnterLine("APM", false, 0.1f), "");
  EXPECT_EQ(ws::ApmAttributesLine(0, false, 3), "WSAPM 0 3");
  EXPECT_EQ(ws::ApmAttributesLine(4, false, 5), "WSAPM 4 5");
  EXPECT_EQ(ws::ApmAttributesLine(4, true, 5), "");
}

// Columns of the labour grid for the phases given, every cell "  0" but
// those set.
std::vector<ws::LaborColumn> Columns(std::initializer_list<int> phases) {
  std::vector<ws::LaborColumn> columns;
  for (int p : phases) {
    ws::LaborColumn column{p, {}};
    // The cells start as empty strings, so they are filled with the three-wide zero that the grid
    // shows.
    column.cells.fill("  0");
    columns.push_back(column);
  }
  return columns;
}

TEST(LaborRules, CellsAreReadAsTheirDigitsAndTotalledThreeWide) {
  // Blanks are passed over, even between digits, so "1 0" reads as 10. A cell without digits
  // counts as 0.
  const std::pair<const char*, int> cells[] = {{" 60", 60}, {"", 0}, {"   ", 0}, {"1 0", 10}, {"007", 7}, {"100", 100}};
  for (const auto& [text, value] : cells) EXPECT_EQ(ws::LaborCellValue(text), value) << text;
  EXPECT_EQ(ws::LaborCellText("7"), "  7");
  std::array<std::string, ws::kLaborRows> column;
  column.fill("");
  column[0] = "60";
  column[1] = " 30";
  EXPECT_EQ(ws::LaborTotalText(column), " 90");
}

TEST(LaborRules, AColumnNeitherZeroNorHundredWritesNothingAtAll) {
  core::ComponentRecord c;
  // Columns are addressed by position, not by phase: columns[0] belongs to phase 1 and columns[1]
  // to phase 2.
  auto columns = Columns({1, 2});
  columns[0].cells[0] = "100";
  // 60 and 30 make 90, which is neither 0 nor 100. This bad column comes after the good one, so
  // writing each column as it is checked would already have changed phase 1; all the columns must
  // be checked first.
  columns[1].cells[0] = " 60";
  columns[1].cells[1] = " 30";
  uint8_t needsCalc = 0, modified = 0;
  const ws::LaborOutcome out = ws::ApplyLaborDistribution(c, columns, needsCalc, modified);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(c.labormix[1], 0);  // the good column is not written either
  EXPECT_EQ(c.labormixpercent[1][1], 0);
  // Both flags are unsigned, so their sum is 0 only if both are.
  EXPECT_EQ(needsCalc + modified, 0);
}

TEST(LaborRules, AFullColumnBecomesTheMixAndAZeroedOneAMixOfZeros) {
  core::ComponentRecord c;
  // Every phase starts out inheriting and with a cost of 5000, so that both a cleared field and
  // one left alone can be told apart below.
  c.costinherit = {1, 1, 1, 1, 1, 1, 1, 1};
  c.costperpm = {5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000};
  c.labormix[3] = 1;  // a used column, now set to zeros
  c.labormixpercent[3][5] = 100;
  auto columns = Columns({2, 3, 4});
  columns[0].cells[0] = " 60";
  // The cells count from 0 but the stored percentages from 1, so cell 0 lands in slot 1 and cell
  // 11 in slot 12. 60 and 40 make the full 100.
  columns[0].cells[11] = " 40";
  uint8_t needsCalc = 0, modified = 0;
  const ws::LaborOutcome out = ws::ApplyLaborDistribution(c, columns, needsCalc, modified);
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(c.labormix[2], 1);
  EXPECT_EQ(c.labormixpercent[2][1], 60);
  EXPECT_EQ(c.labormixpercent[2][12], 40);
  // A mix replaces both other sources of the phase's cost: the inheriting is switched off and the
  // 5000 is cleared.
  EXPECT_EQ(c.costinherit[2], 0);
  EXPECT_EQ(c.costperpm[2], 0);
  // The zeroed column stays a mix, of zeros, and keeps no cost of its own.
  EXPECT_EQ(c.labormix[3], 1);
  EXPECT_EQ(c.labormixpercent[3][5], 0);
  EXPECT_EQ(c.costinherit[3], 0);
  EXPECT_EQ(c.costperpm[3], 0);
  // A column of zeros that was not a mix is left as it was.
  EXPECT_EQ(c.costinherit[4], 1);
  EXPECT_EQ(c.costperpm[4], 5000);
  EXPECT_EQ(out.refreshLines, 2);  // the full column and the zeroed mix, each a "goto .c"
  // The phases listed include 4, whose column was not written, while refreshLines counts only the
  // two that were. The two results need not agree in number.
  EXPECT_EQ(out.refreshPhases, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(needsCalc, 1);
  EXPECT_EQ(modified, 1);
}

}  // namespace
