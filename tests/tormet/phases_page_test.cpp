// The "Phases" page's commands: the number of development phases with the
// repair of both phase distributions, and the waterfall flag.
#include <fstream>

#include "TormetFixture.h"
#include "support/TempDir.h"
#include "editor/ModelFileCommands.h"
#include "editor/PhasesPage.h"

namespace tormettest {
namespace {

// Edits the COCOMO II waterfall model, which starts with four phases, and checks what the page's
// commands do to its record. ChooseDevelopmentPhases changes the count and brings the effort and
// schedule distributions back to 100 per column, RepairPhaseDistributions does that repair alone,
// and KeepWaterfallFlag derives its flag from the phase count and the taxation phase. PhasesCells
// builds the cells from the same record, so it has to be called again after each choice.
class PhasesPage : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    Edit("COCOMO_II.2000_Waterfall");
    ASSERT_EQ(Current().PhaseCount, 4);
  }
  // Adds one column of a distribution over phases 1 to n. Phases count from 1 in these tables,
  // while mode and size count from 0.
  static float Total(const models::ModelRecord& m, bool effort, int mode, int size, int n) {
    const auto& t = effort ? m.PhaseEffortDistribution : m.PhaseScheduleDistribution;
    float sum = 0;
    for (int p = 1; p <= n; ++p) sum += t[mode][p][size];
    return sum;
  }
};

TEST_F(PhasesPage, TwoPhasesClearsTheLaterPhasesAndRefillsTheSecond) {
  models::ModelRecord& m = Current();
  // The value is copied before the command, because m refers to the record the command changes.
  const float pd = m.PhaseEffortDistribution[1][1][2];
  EXPECT_TRUE(editor::ChooseDevelopmentPhases(2));
  EXPECT_EQ(m.PhaseCount, 2);
  EXPECT_EQ(m.LastMilestone, 4);
  for (bool effort : {true, false}) {
    const auto& t = effort ? m.PhaseEffortDistribution : m.PhaseScheduleDistribution;
    for (int mode = 0; mode < 3; ++mode) {
      for (int s = 0; s < 5; ++s) {
        // Phases 3 to 5 must be zero in every column, and the two left must make 100 by
        // themselves: with 12 in the first, the second would have to be 88.
        for (int p = 3; p <= 5; ++p) EXPECT_EQ(t[mode][p][s], 0) << effort << mode << s << p;
        EXPECT_NEAR(Total(m, effort, mode, s, 2), 100, 0.01) << effort << mode << s;
      }
    }
  }
  EXPECT_FLOAT_EQ(m.PhaseEffortDistribution[1][1][2], pd) << "PD stays, DD takes the rest";
  // The saved commands carry the new count and closing milestone.
  test_support::TempDir dir("tormet_phases_");
  ASSERT_TRUE(editor::SaveCommandsAs(dir.File("p.cmd")));
  // The file is read in binary so that the line ends stay as written; the searches include them to
  // match whole lines only.
  std::ifstream in(dir.File("p.cmd"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("\r\n84  2\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n85 104\r\n"), std::string::npos);
}

// Each column case of the repair with n = 5, worked by hand.
TEST_F(PhasesPage, TheRepairOfOneColumn) {
  // The totals decide the case. 25+25+25+25+0 becomes 101 once P5 is raised to 1, and the 1 too
  // many comes off PD. Five tens make 50, so P5 gets 50 more. 2+3+50+44+2 is 101, and the 3 is not
  // over 3, so 50 gives way. 1+2+3+3+95 is 104 with no phase before P5 over 3. 100.005 is close
  // enough to be left alone.
  struct Case {
    std::array<float, 5> before;  // PD..P5
    std::array<float, 5> after;
    bool told;
  } cases[] = {
      {{20, 20, 20, 20, 20}, {20, 20, 20, 20, 20}, false},
      {{25, 25, 25, 25, 0}, {24, 25, 25, 25, 1}, true},       // P5 raised to 1, PD gives the excess
      {{10, 10, 10, 10, 10}, {10, 10, 10, 10, 60}, true},     // short: P5 takes the rest
      {{2, 3, 50, 44, 2}, {2, 3, 49, 44, 2}, true},           // first over 3 is CT
      {{1, 2, 3, 3, 95}, {1, 2, 3, 3, 95}, true},             // none over 3: stays over 100
      {{20, 20, 20, 20, 20.005f}, {20, 20, 20, 20, 20.005f}, false},
  };
  models::ModelRecord& m = Current();
  // The count is set directly, since ChooseDevelopmentPhases would also rework the distributions.
  m.PhaseCount = 5;
  for (const Case& c : cases) {
    for (auto* t : {&m.PhaseEffortDistribution, &m.PhaseScheduleDistribution})
      for (int mode = 0; mode < 3; ++mode)
        for (int s = 0; s < 5; ++s)
          for (int p = 1; p <= 5; ++p) (*t)[mode][p][s] = s == 3 && mode == 2 ? c.before[p - 1] : 20;
    // The result is true even when the column could not be brought to 100, as with 1, 2, 3, 3, 95.
    EXPECT_EQ(editor::RepairPhaseDistributions(m), c.told) << c.before[0];
    for (int p = 1; p <= 5; ++p) {
      EXPECT_NEAR(m.PhaseScheduleDistribution[2][p][3], c.after[p - 1], 1e-4) << c.before[0] << " phase " << p;
      EXPECT_NEAR(m.PhaseEffortDistribution[2][p][3], c.after[p - 1], 1e-4) << c.before[0] << " phase " << p;
    }
  }
}

TEST_F(PhasesPage, TheWaterfallFlagFollowsFourPhasesWithoutTaxation) {
  models::ModelRecord& m = Current();
  struct Step {
    bool tax;
    uint8_t flag;
  } steps[] = {{true, 0}, {false, 1}, {true, 0}};
  // The waterfall flag is kept in this field. It starts at 1, so the 0 of the first step has to be
  // written by KeepWaterfallFlag.
  m.TimeReportsEnabled = 1;
  for (const Step& s : steps) {
    editor::ChooseTaxationPhase(s.tax);
    EXPECT_EQ(m.TaxPhaseEnabled, s.tax ? 1 : 0);
    editor::KeepWaterfallFlag();
    EXPECT_EQ(m.TimeReportsEnabled, s.flag) << s.tax;
  }
  editor::ChooseDevelopmentPhases(3);
  editor::KeepWaterfallFlag();
  EXPECT_EQ(m.TimeReportsEnabled, 0);
}

}  // namespace
}  // namespace tormettest

namespace tormettest {
namespace {

// The cells' commands and their arrow neighbours, which follow the number of
// development phases and the taxation phase.
TEST_F(PhasesPage, CellsAndTheirNeighbours) {
  // Returns a copy of the first cell at that place. A missing cell is reported as a failure and
  // replaced by a default one, so the remaining checks still run.
  auto cellAt = [](const std::vector<editor::CellSetup>& cells, int row, int column) {
    for (const auto& c : cells)
      if (c.row == row && c.column == column) return c;
    ADD_FAILURE() << row << "," << column;
    return editor::CellSetup{};
  };
  std::vector<editor::CellSetup> cells = editor::PhasesCells();
  ASSERT_EQ(cells.size(), 26u);
  EXPECT_EQ(cellAt(cells, 1, 1).command, "80   0");
  EXPECT_EQ(cellAt(cells, 2, 8).command, "81 200");
  EXPECT_EQ(cellAt(cells, 3, 3).command, "82  2");
  EXPECT_EQ(cellAt(cells, 3, 3).left, 358);
  EXPECT_EQ(cellAt(cells, 3, 4).top, 183);
  EXPECT_EQ(cellAt(cells, 4, 1).command, "83");
  // Columns are slots plus one, and index 1 of a neighbour pair is its column. Without taxation
  // the cell in column 5 leads down to 8, past the disabled column 7, and 8 leads back up to 5;
  // with it the path is 5, 7, 8. In the milestone row, column 7 points to itself when nothing
  // follows and to column 9 when taxation is on.
  struct Case {
    bool tax;
    std::array<int, 2> itNeighbours;   // IT (slot 4): above, below (columns)
    std::array<int, 2> mnNeighbours;   // MN (slot 7)
    std::array<int, 2> m6Neighbours;   // milestone 6 closing IT
  } cases[] = {{false, {4, 8}, {5, 8}, {6, 7}}, {true, {4, 7}, {7, 8}, {6, 9}}};
  for (const Case& c : cases) {
    editor::ChooseTaxationPhase(c.tax);
    // Neighbours and enabled states are fixed when the cells are built, so the list from before
    // the choice would show the old path.
    cells = editor::PhasesCells();
    for (int row : {1, 2}) {
      EXPECT_EQ(cellAt(cells, row, 5).above[1], c.itNeighbours[0]) << c.tax;
      EXPECT_EQ(cellAt(cells, row, 5).below[1], c.itNeighbours[1]) << c.tax;
      EXPECT_EQ(cellAt(cells, row, 8).above[1], c.mnNeighbours[0]) << c.tax;
      EXPECT_EQ(cellAt(cells, row, 8).below[1], c.mnNeighbours[1]) << c.tax;
    }
    EXPECT_EQ(cellAt(cells, 3, 7).above[1], c.m6Neighbours[0]) << c.tax;
    EXPECT_EQ(cellAt(cells, 3, 7).below[1], c.m6Neighbours[1]) << c.tax;
    EXPECT_EQ(cellAt(cells, 1, 7).enabled, c.tax);
    EXPECT_EQ(cellAt(cells, 3, 9).enabled, c.tax) << "milestone 8 closes TX";
  }
}

}  // namespace
}  // namespace tormettest
