// The "Activities" page: where the 36 name cells stand and what they send,
// and the repair of the activity distribution when the count changes.
#include <array>
#include <fstream>

#include "PageTestHelpers.h"
#include "TormetFixture.h"
#include "editor/ActivitiesPage.h"
#include "editor/ModelFileCommands.h"
#include "support/TempDir.h"

namespace tormettest {
namespace {

// Checks an editor page that names activities and sets how many a model uses. The fixture gives a
// four-phase model twelve activities whose shares add up to 100 % in the phases it has. Changing
// the count sends a command and then repairs the shares, so the tests look at three things: the
// lines recorded by SentCommands, the distribution of the model being edited, and the grid cells
// built from the same count.
constexpr int kEnabledSlots[] = {0, 1, 2, 3, 4, 7};  // RQ, PD..IT, MN of a four-phase model without TX

// Shares are indexed by mode, phase slot, activity and size. Activity 0 is unused and stays 0; 11
// * 8 + 12 = 100 for the rest.
class ActivitiesPage : public TormetModelsTest {
 protected:
  // Twelve activities; in every column activities 1..11 take 8 % and
  // activity 12 the remaining 12 %. P5 and TX are no phases of the model,
  // and hold 50 % in activity 12 that nothing is to touch.
  void SetUp() override {
    TormetModelsTest::SetUp();
    models::ModelRecord& m = Edit("COCOMO_II.2000_Waterfall");
    // The fields are written directly, so no command is sent and no repair runs before the test
    // itself starts.
    m.PhaseCount = 4;
    m.TaxPhaseEnabled = 0;
    m.ActivityCount = 12;
    for (auto& mode : m.ActivityDistribution)
      for (auto& phase : mode)
        for (int a = 0; a <= models::kActivityMax; ++a)
          for (int s = 0; s < 5; ++s) phase[a][s] = a == 0 || a > 12 ? 0.0f : a == 12 ? 12.0f : 8.0f;
    // With 11 * 8 + 50 = 138 these columns are far from 100, so a repair that failed to skip the
    // two slots would show at once.
    for (int slot : {5, 6})
      for (int s = 0; s < 5; ++s) m.ActivityDistribution[1][slot][12][s] = 50;
  }
  static float Total(int mode, int slot, int size, int count) {
    float sum = 0;
    for (int a = 1; a <= count; ++a) sum += Current().ActivityDistribution[mode][slot][a][size];
    return sum;
  }
};

TEST_F(ActivitiesPage, LoweringTheCountMovesTheLastShareAndSaysSoOnce) {
  // Must be made after SetUp, whose ResetHooks would drop the echo it installs.
  SentCommands sent;
  EXPECT_TRUE(editor::ChooseActivityCount(11));
  EXPECT_EQ(Current().ActivityCount, 11);
  EXPECT_EQ(sent.Lines(), std::vector<std::string>{"78 11"});
  for (int mode = 0; mode < 3; ++mode)
    for (int slot : kEnabledSlots)
      for (int s = 0; s < 5; ++s) {
        // Ten activities keep 8 each, so the eleventh becomes 100 - 80 = 20, and the share past
        // the new count is cleared.
        EXPECT_FLOAT_EQ(Current().ActivityDistribution[mode][slot][11][s], 20) << mode << slot << s;
        EXPECT_EQ(Current().ActivityDistribution[mode][slot][12][s], 0) << mode << slot << s;
      }
  EXPECT_EQ(Current().ActivityDistribution[1][5][12][0], 50) << "P5 is left alone";
  EXPECT_EQ(Current().ActivityDistribution[1][6][12][4], 50) << "TX is left alone";
  // Three modes, six slots and five sizes make 90 repaired columns, yet the message is to be
  // posted a single time.
  int told = 0;
  for (const std::string& line : debugOutput.Lines())
    told += line.find("PostMessage(DisplayMessageSoon)") != std::string::npos;
  EXPECT_EQ(told, 1);
}

TEST_F(ActivitiesPage, RaisingTheCountOverAZeroShareChangesNothing) {
  ASSERT_TRUE(editor::ChooseActivityCount(11));
  const auto before = Current().ActivityDistribution;
  // False means that no share was repaired, not that the count was refused: the eleventh holds 20
  // and the twelfth 0, so the total is already 100.
  EXPECT_FALSE(editor::ChooseActivityCount(12));
  EXPECT_EQ(Current().ActivityDistribution, before);
  EXPECT_NEAR(Total(2, 3, 4, 12), 100, 1e-3);
}

// Worked by hand: the last activity takes 100 less the others only when the
// column is off by more than a hundredth.
TEST_F(ActivitiesPage, TheRepairOfOneColumn) {
  // With a count of 2 the sum is 30 + 30 = 60, so activity 2 becomes 100 - 30 = 70 and activity 3,
  // now past the count, is cleared. 40.009 is within the hundredth and stays as it is.
  struct Case {
    int count;
    std::array<float, 3> before;  // activities 1..3
    std::array<float, 3> after;
    bool changed;
  } cases[] = {
      {3, {30, 30, 40}, {30, 30, 40}, false},
      {3, {30, 30, 40.009f}, {30, 30, 40.009f}, false},
      {3, {30, 30, 40.02f}, {30, 30, 40}, true},
      {3, {30, 30, 39.98f}, {30, 30, 40}, true},
      {2, {30, 30, 40}, {30, 70, 0}, true},
      {1, {30, 30, 40}, {100, 0, 0}, true},
      {1, {100, 0, 0}, {100, 0, 0}, false},
  };
  for (const Case& c : cases) {
    models::ModelRecord& m = Current();
    // Set in the record, not through ChooseActivityCount, which would repair the shares before the
    // call under test. All columns are refilled each round because the last repair changed them.
    m.ActivityCount = static_cast<int16_t>(c.count);
    for (auto& mode : m.ActivityDistribution)
      for (auto& phase : mode)
        for (int a = 1; a <= models::kActivityMax; ++a)
          for (int s = 0; s < 5; ++s) phase[a][s] = a <= 3 ? c.before[a - 1] : 0.0f;
    EXPECT_EQ(editor::RepairActivityDistribution(m), c.changed) << c.count << " " << c.before[2];
    for (int a = 1; a <= 3; ++a) EXPECT_FLOAT_EQ(m.ActivityDistribution[0][1][a][2], c.after[a - 1]) << a;
  }
}

// The grid's row is the block on the screen and its column the place down that block: activity 14
// is (2, 2), at left 16 + 224 = 240 and top 112 + 27 = 139.
TEST_F(ActivitiesPage, CellsStandInThreeColumnsOfTwelve) {
  EXPECT_FALSE(editor::ChooseActivityCount(14)) << "activities 13 and 14 hold nothing";
  const std::vector<editor::CellSetup> cells = editor::ActivitiesCells();
  ASSERT_EQ(cells.size(), 36u);
  struct Case {
    int activity, row, column, left, top;
    const char* command;
    bool enabled;
    std::array<int, 2> above, below;
  } cases[] = {
      {1, 1, 1, 16, 112, "77  1", true, {1, 1}, {1, 2}},
      {12, 1, 12, 16, 409, "77 12", true, {1, 11}, {1, 12}},
      {13, 2, 1, 240, 112, "77 13", true, {2, 1}, {2, 2}},
      {14, 2, 2, 240, 139, "77 14", true, {2, 1}, {2, 2}},
      {15, 2, 3, 240, 166, "77 15", false, {2, 2}, {2, 4}},
      {36, 3, 12, 464, 409, "77 36", false, {3, 11}, {3, 12}},
  };
  for (const Case& c : cases) {
    // The cells come in activity order, starting with activity 1 at index 0.
    const editor::CellSetup& s = cells[c.activity - 1];
    EXPECT_EQ(editor::ActivityCell(c.activity), (std::array<int, 2>{c.row, c.column}));
    EXPECT_TRUE(CellIs(s, c.row, c.column, c.left, c.top, c.command)) << c.activity;
    EXPECT_EQ(s.enabled, c.enabled) << c.activity;
    // Moves up and down stay inside a block and stop at its ends. Activity 14 is the last in use,
    // so its way down leads back to itself.
    EXPECT_EQ(s.above, c.above) << c.activity;
    EXPECT_EQ(s.below, c.below) << c.activity;
    EXPECT_EQ(s.width, 208);
    EXPECT_EQ(s.maxLength, 25);
    EXPECT_EQ(s.picture, "T");
  }
}

TEST_F(ActivitiesPage, TheCountOutsideOneToThirtySixIsRefused) {
  SentCommands sent;
  // An accepted count that needs no repair also returns false, so the unchanged count and the
  // absence of commands are what prove the refusal.
  for (int count : {0, 37, -1}) EXPECT_FALSE(editor::ChooseActivityCount(count)) << count;
  EXPECT_EQ(Current().ActivityCount, 12);
  EXPECT_TRUE(sent.Lines().empty());
}

}  // namespace
}  // namespace tormettest
