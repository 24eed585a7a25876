// The arithmetic of the increment phasing picture, checked against positions
// worked out by hand from the cell width (30) and the milestone positions.
#include <gtest/gtest.h>

#include "ui/main/PhasingGeometry.h"

namespace {

using ui::PhasingHitKind;
using ui::PhasingLayout;

// Checks position arithmetic alone, with no window open: each test builds a layout by hand, asks
// the ui functions about one increment's edges, phases, clicked cell or delay field, and compares
// the answers with fixed numbers. Layout gives increments 2 and up the same milestone and leaves
// increment 1 at its default, which must count as 0. Positions chain, so increment 3 depends on
// where increment 2 stands.
PhasingLayout Layout(int startPoint, int milestone, bool tx = true) {
  PhasingLayout p;
  p.phaseCount = 4;
  p.lastMilestone = 7;
  p.rqEnabled = true;
  p.txEnabled = tx;
  p.startPoint = startPoint;
  for (int i = 2; i <= ui::kPhasingIncrements; ++i) p.milestone[i] = static_cast<uint8_t>(milestone);
  return p;
}

struct BarCase {
  const char* what;
  int startPoint;
  int milestone;
  int increment;
  // syncX equals left except for start point 2, where the line stands 20 inside the bar: 120 + 20
  // = 140.
  int left, right, firstPhase, syncX;
};

// With start point 3, two 30-wide columns are missing after the first bar. Increment 2 starts at
// 20 + 120 = 140 and its four columns end at 260; increment 3 starts at 140 + 120 - 60 = 200.
TEST(PhasingGeometry, BarsStandWhereTheirMilestonesPutThem) {
  const BarCase cases[] = {
      {"first increment, SDR", 0, 5, 1, 20, 200, 0, 20},
      {"SDR, milestone 5: 120 right of the one before", 0, 5, 2, 140, 320, 0, 140},
      {"SDR, third increment", 0, 5, 3, 260, 440, 0, 260},
      {"PDR: two columns fewer after the first", 3, 5, 2, 140, 260, 2, 140},
      {"PDR: the offset loses the missing columns", 3, 5, 3, 200, 320, 2, 200},
      {"PDW: line 20 right of the left edge", 2, 5, 2, 120, 270, 1, 140},
      {"PDW: later increments lose the RQ column too", 2, 5, 3, 190, 340, 1, 210},
      {"SSR, milestone 1", 1, 1, 2, 50, 200, 1, 50},
      {"milestone below the start point counts as the start point", 3, 0, 2, 80, 200, 2, 80},
      {"end of the last phase: a whole bar on", 0, 8, 2, 200, 380, 0, 200},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.what);
    const PhasingLayout p = Layout(c.startPoint, c.milestone);
    EXPECT_EQ(ui::IncrementLeft(p, c.increment), c.left);
    EXPECT_EQ(ui::IncrementRight(p, c.increment), c.right);
    EXPECT_EQ(ui::IncrementFirstPhase(p, c.increment), c.firstPhase);
    EXPECT_EQ(ui::SyncLineX(p, c.increment), c.syncX);
  }
}

TEST(PhasingGeometry, RowsColumnsAndTheLastMilestone) {
  EXPECT_EQ(ui::IncrementTop(1), 2);
  EXPECT_EQ(ui::IncrementBottom(1), 32);
  // Rows are 35 apart and 30 high, so row 20 starts at 2 + 19 * 35 = 667.
  EXPECT_EQ(ui::IncrementTop(20), 667);
  EXPECT_EQ(ui::PhasingColumnCount(Layout(0, 5)), 6);
  EXPECT_EQ(ui::PhasingColumnCount(Layout(0, 5, false)), 5);
  // Phase numbers are not column numbers: TX is phase 6 and comes straight after phase 4, so six
  // columns end at phase 6.
  EXPECT_EQ(ui::PhasingLastPhase(Layout(0, 5)), 6);
  EXPECT_EQ(ui::PhasingLastPhase(Layout(0, 5, false)), 4);
  EXPECT_EQ(ui::LastMilestone(Layout(0, 5)), 8);
  EXPECT_EQ(ui::LastMilestone(Layout(0, 5, false)), 7);
  // With TX, a stored milestone past the last development milestone (but not
  // the end of TX) is taken as the last development milestone.
  PhasingLayout p = Layout(0, 5);
  p.lastMilestone = 6;
  p.milestone[2] = 7;
  EXPECT_EQ(ui::EffectiveMilestone(p, 2), 6);
  EXPECT_EQ(ui::EffectiveMilestone(p, 1), 0);
}

struct HitCase {
  const char* what;
  int startPoint;
  int x, y;
  PhasingHitKind kind;
  int increment, phase;
};

// Increment 1 spans 20 to 200, so x 85 gives (85 - 20) / 30 = cell 2. A triangle lies just outside
// its bar: 135 is left of 140, 325 right of 320.
TEST(PhasingGeometry, ClicksHitCellsAndTriangles) {
  const HitCase cases[] = {
      {"first cell of increment 1", 0, 25, 10, PhasingHitKind::Bar, 1, 0},
      {"third cell of increment 1", 0, 85, 10, PhasingHitKind::Bar, 1, 2},
      {"last column with TX selects TX", 0, 195, 10, PhasingHitKind::Bar, 1, 6},
      {"PDR: first cell of increment 2 is DD", 3, 145, 45, PhasingHitKind::Bar, 2, 2},
      {"left triangle", 0, 135, 45, PhasingHitKind::LeftTriangle, 2, 0},
      {"right triangle", 0, 325, 45, PhasingHitKind::RightTriangle, 2, 0},
      {"increment 1 has no triangles", 0, 205, 10, PhasingHitKind::None, 1, 0},
      {"between rows", 0, 100, 34, PhasingHitKind::None, 0, 0},
      {"on a row's top edge", 0, 100, 2, PhasingHitKind::None, 0, 0},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ui::PhasingHit hit = ui::PhasingHitAt(Layout(c.startPoint, 5), c.x, c.y);
    EXPECT_EQ(hit.kind, c.kind);
    // The increment counts only when something was hit, and the phase only for a bar; in the other
    // rows of the table those numbers are fillers.
    if (c.kind != PhasingHitKind::None) { EXPECT_EQ(hit.increment, c.increment); }
    if (c.kind == PhasingHitKind::Bar) { EXPECT_EQ(hit.phase, c.phase); }
  }
}

TEST(PhasingGeometry, DelayFieldColumnWordAndPicture) {
  const PhasingLayout sdr = Layout(0, 5);
  const PhasingLayout pdr = Layout(3, 5);
  EXPECT_EQ(ui::DelayFieldColumn(sdr, 2, 2), 2);
  // The column counts from the bar's own first phase, so phase 6 is column 5 of a full bar but
  // column 3 of one that starts at phase 2.
  EXPECT_EQ(ui::DelayFieldColumn(sdr, 2, 6), 5);  // TX after IT
  EXPECT_EQ(ui::DelayFieldColumn(pdr, 2, 2), 0);
  EXPECT_EQ(ui::DelayFieldColumn(pdr, 2, 6), 3);
  // The increment is padded to two characters and the phase is sent as 100 plus its number.
  EXPECT_EQ(ui::DelayCommandWord(3, 2), "WSDELAY  3 102");
  EXPECT_EQ(ui::DelayCommandWord(12, 6), "WSDELAY 12 106");
  // The bar's first phase takes a different picture from the later ones, whichever phase number it
  // has.
  EXPECT_EQ(ui::DelayPicture(pdr, 2, 2), "PX.X");
  EXPECT_EQ(ui::DelayPicture(pdr, 2, 3), "XX.X");
  EXPECT_EQ(ui::DelayPicture(sdr, 1, 0), "PX.X");
}

}  // namespace
