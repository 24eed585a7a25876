// The labor pages: the distribution of each phase over the twelve labor
// classes with its leave check, and the labor-class and phase costs per
// person-month or per person-hour.
#include <fstream>

#include "PageTestHelpers.h"
#include "TormetFixture.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "editor/LaborCostPage.h"
#include "editor/LaborDistributionPage.h"

namespace tormettest {
namespace {

// LaborMix is indexed by labor class first, 1 to 12, and phase slot second, 0 to 7. SetUp gives
// the model four phases with taxation, so slot 5 is disabled and slot 6 enabled, and clears the
// whole mix so that totals hold just what a test puts in. The clearing includes row 0, which is no
// labor class but holds the phase cost flags.
class LaborPages : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    models::ModelRecord& m = Edit("COCOMO_II.2000_Waterfall");
    m.PhaseCount = 4;
    m.TaxPhaseEnabled = 1;
    for (auto& row : m.LaborMix) row.fill(0);
  }
  // The commands expected when a phase is zeroed, one for each labor class in order. The phase
  // code is passed already padded to three characters, so code "  1" gives "25  1   1 0" as its
  // first line.
  static std::vector<std::string> Zeroing(const char* phase) {
    std::vector<std::string> lines;
    for (int k = 1; k <= 12; ++k) lines.push_back("25 " + core::FormatInt(k, 2) + " " + phase + " 0");
    return lines;
  }
};

// Slots 0 to 5 use their own number as phase code, slot 6 uses 100 and slot 7 uses 200. The sums
// 356 and 256 would become 100 and 0 if kept in a byte, and both phases would then pass the check
// without being zeroed.
TEST_F(LaborPages, APhaseTotallingNeitherHundredNorNothingIsZeroed) {
  struct Case {
    const char* name;
    int slot;
    std::vector<int> shares;  // classes 1, 2, ...
    const char* code;         // the phase's code when it is zeroed, else none
    uint8_t kind = 0;
  } cases[] = {
      {"60 + 40 passes", 1, {60, 40}, nullptr},
      {"60 + 30 is zeroed", 1, {60, 30}, "  1"},
      {"all zeros stay", 2, {}, nullptr},
      {"a disabled P5 is tested too", 5, {50}, "  5"},
      {"maintenance", 7, {100, 1}, "200"},
      {"twelve full shares do not wrap", 6, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}, "100"},
      {"356 is no 100 in a byte's sum", 3, {100, 100, 100, 56}, "  3"},
      {"256 is no 0 in a byte's sum", 4, {100, 100, 56}, "  4"},
      {"COSYSMO's hidden RQ is tested too", 0, {70}, "  0", models::kModelKindCOSYSMO},
  };
  for (const Case& c : cases) {
    models::ModelRecord& m = Current();
    m.ModelKind = c.kind;
    // Shares of an accepted case stay in the mix, so each case starts from an empty one.
    for (auto& row : m.LaborMix) row.fill(0);
    for (std::size_t k = 0; k < c.shares.size(); ++k) m.LaborMix[k + 1][c.slot] = static_cast<uint8_t>(c.shares[k]);
    SentCommands sent;
    editor::CheckLaborDistribution();
    EXPECT_EQ(sent.Lines(), c.code ? Zeroing(c.code) : std::vector<std::string>{}) << c.name;
    // The commands are also carried out, not just recorded: the shares themselves must be 0
    // afterwards.
    if (c.code) {
      for (int k = 1; k <= 12; ++k) EXPECT_EQ(m.LaborMix[k][c.slot], 0) << c.name << k;
    }
  }
  // The check zeroes phases without showing a message, in all the cases above.
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(LaborPages, DistributionCellsAndTheirNeighbours) {
  const std::vector<editor::CellSetup> cells = editor::LaborDistributionCells();
  ASSERT_EQ(cells.size(), 96u);
  // The list holds eight phase rows of twelve classes. A row is one more than its phase slot, so
  // row 7 is slot 6 and sends code 100.
  auto at = [&](int row, int labor) { return cells[(row - 1) * 12 + labor - 1]; };
  EXPECT_EQ(at(2, 1).command, "25  1   1 ");
  EXPECT_EQ(at(7, 12).command, "25 12 100 ");
  EXPECT_EQ(at(8, 3).command, "25  3 200 ");
  EXPECT_EQ(at(1, 1).left, 42);
  EXPECT_EQ(at(1, 12).left, 614);
  EXPECT_EQ(at(8, 1).top, 163 + 33 * 7);
  EXPECT_EQ(at(1, 1).width, 32);
  EXPECT_FALSE(at(6, 4).enabled) << "P5 of a four-phase model";
  EXPECT_TRUE(at(7, 4).enabled);
  // TX goes up to IT, past the disabled P5; IT goes down to TX.
  EXPECT_EQ(at(7, 4).above, (std::array<int, 2>{5, 4}));
  EXPECT_EQ(at(5, 4).below, (std::array<int, 2>{7, 4}));
  EXPECT_EQ(at(8, 4).above, (std::array<int, 2>{7, 4}));
  EXPECT_EQ(at(8, 4).below, (std::array<int, 2>{8, 4}));
  EXPECT_EQ(at(1, 4).above, (std::array<int, 2>{1, 4}));
  // Class 3 and class 5 of slot 1 appear in row 2, whose total is 60 + 30 = 90. This relies on the
  // mix having been cleared in SetUp.
  Current().LaborMix[3][1] = 60;
  Current().LaborMix[5][1] = 30;
  EXPECT_EQ(editor::LaborShareText(2, 3), " 60");
  EXPECT_EQ(editor::LaborTotalText(2), " 90");
  Current().ModelKind = models::kModelKindCOSYSMO;
  const std::vector<editor::CellSetup> cosysmo = editor::LaborDistributionCells();
  // For a COSYSMO model the rows of slots 0, 6 and 7 are hidden; index 12 is the first cell of row
  // 2, which stays visible.
  EXPECT_FALSE(cosysmo[0].visible);
  EXPECT_TRUE(cosysmo[12].visible);
  EXPECT_FALSE(cosysmo[6 * 12].visible);
  EXPECT_FALSE(cosysmo[7 * 12].visible);
}

// Costs per person-month and per person-hour at 152 hours: what the cells
// show, their lengths and places, and what their edits send.
TEST_F(LaborPages, CostsShownPerMonthOrPerHour) {
  // Amounts are stored per person-month and divided for display: 15200 / 152 = 100, 30400 / 152 =
  // 200, and 50.5 is shown rounded up as 51. Hours of zero or less show 0 for each cost instead of
  // being used as a divisor. The unit also changes the commands, 23 to 108 and 27 to 107, and
  // shortens the cells from six characters to three.
  models::ModelRecord& m = Current();
  m.HoursPerPM = 152;
  m.LaborRates[1][1] = 15200;
  m.LaborRates[7][1] = 7676;  // 50.5 an hour
  m.CostPerPM[6] = 30400;
  struct Case {
    bool perHour;
    int hours;
    const char* class1;
    const char* class7;
    const char* tx;
    int length;
    int costLeft;
    const char* class1Command;
    const char* txCommand;
    int phaseLeft;
  } cases[] = {
      {false, 152, " 15200", "  7676", " 30400", 6, 260, "23  1 1 ", "27 100 ", 270},
      {true, 152, "100", " 51", "200", 3, 278, "108  1 1 ", "107 100 ", 278},
      {true, 0, "  0", "  0", "  0", 3, 278, "108  1 1 ", "107 100 ", 278},
      {true, -5, "  0", "  0", "  0", 3, 278, "108  1 1 ", "107 100 ", 278},
  };
  for (const Case& c : cases) {
    editor::SetCostInPersonHours(c.perHour);
    m.HoursPerPM = static_cast<int16_t>(c.hours);
    EXPECT_EQ(editor::LaborNamesCellText(1, 2), c.class1) << c.perHour << c.hours;
    EXPECT_EQ(editor::LaborNamesCellText(1, 4), c.class7) << c.perHour << c.hours;
    EXPECT_EQ(editor::CostPerPMText(7), c.tx) << c.perHour << c.hours;
    // The cells are fetched again for each case, because their length, place, hint and command
    // depend on the unit just chosen.
    const std::vector<editor::CellSetup> names = editor::LaborNamesCells();
    const editor::CellSetup& cost1 = names[6];  // column 2, row 1
    EXPECT_EQ(cost1.maxLength, c.length);
    EXPECT_EQ(cost1.width, 8 * c.length + 8);
    EXPECT_EQ(cost1.left, c.costLeft);
    // Index 18 is row 1 of column 4, the cost of class 7, which keeps a fixed distance of 300 from
    // the cost of class 1 in either unit.
    EXPECT_EQ(names[18].left, c.costLeft + 300);
    EXPECT_EQ(cost1.command, c.class1Command);
    EXPECT_EQ(cost1.hint, std::string("Define the Cost per ") + (c.perHour ? "Person-Hour" : "Person-Month") +
                              " for this labor class");
    const editor::CellSetup tx = editor::CostPerPMCells()[6];
    EXPECT_EQ(tx.command, c.txCommand);
    EXPECT_EQ(tx.left, c.phaseLeft);
    EXPECT_EQ(tx.maxLength, c.length);
  }
}

// Names and costs alternate in four columns of six rows, so column 3 begins with class 7 and its
// second row is class 8. The name is stored padded and shown without the trailing blanks.
TEST_F(LaborPages, NameCellsAndTheirCommands) {
  models::ModelRecord& m = Current();
  m.LaborClassNames[8] = core::PadLaborName("Tester");
  const std::vector<editor::CellSetup> cells = editor::LaborNamesCells();
  ASSERT_EQ(cells.size(), 24u);
  const editor::CellSetup& class8 = cells[12 + 1];  // column 3, row 2
  EXPECT_EQ(class8.command, "24  8 ");
  EXPECT_EQ(class8.left, 385);
  EXPECT_EQ(class8.top, 93 + 70);
  EXPECT_EQ(class8.maxLength, 17);
  EXPECT_EQ(editor::LaborNamesCellText(2, 3), "Tester");
  EXPECT_EQ(cells[5].below, (std::array<int, 2>{6, 1}));
  EXPECT_EQ(cells[1].above, (std::array<int, 2>{1, 1}));
}

// The boxes are ticked while the phase's own cost is used (flag 0).
TEST_F(LaborPages, TheCheckBoxesAreTheFlagInverted) {
  SentCommands sent;
  // The command carries the flag and not the tick: clearing the box sends 1 and setting it sends
  // 0. The argument is a phase slot, so 6 goes out as code 100 and 7 as 200.
  editor::SetPhaseUsesOwnCost(6, false);
  EXPECT_FALSE(editor::PhaseUsesOwnCost(6));
  editor::SetPhaseUsesOwnCost(6, true);
  EXPECT_TRUE(editor::PhaseUsesOwnCost(6));
  editor::SetPhaseUsesOwnCost(0, false);
  editor::SetPhaseUsesOwnCost(7, true);
  EXPECT_EQ(sent.Lines(), (std::vector<std::string>{"26 100 1", "26 100 0", "26   0 1", "26 200 0"}));
  // The flags share the mix array with the shares: row 0 holds one for each phase slot, here the 1
  // sent for slot 0.
  EXPECT_EQ(Current().LaborMix[0][0], 1);
}

// Visible and enabled are decided separately. Slot 5 is shown but disabled, since the model has
// four phases, while slot 6 is hidden although the taxation set in SetUp leaves it enabled.
TEST_F(LaborPages, CosysmoShowsOnlyTheDevelopmentPhaseCosts) {
  Current().ModelKind = models::kModelKindCOSYSMO;
  Current().PhaseCount = 4;
  const std::vector<editor::CellSetup> cells = editor::CostPerPMCells();
  ASSERT_EQ(cells.size(), 8u);
  const bool visible[] = {false, true, true, true, true, true, false, false};
  const bool enabled[] = {false, true, true, true, true, false, true, false};
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(cells[slot].visible, visible[slot]) << slot;
    EXPECT_EQ(cells[slot].enabled, enabled[slot]) << slot;
  }
}

}  // namespace
}  // namespace tormettest
