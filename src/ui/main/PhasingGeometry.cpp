/*
 * Turns a PhasingLayout into pixel positions, and a pixel back into an increment and phase slot. A
 * bar's left edge is the sum of the offsets before it, so moving one milestone shifts the later
 * bars too; the right edge, the synchronisation line and the hit test build on that left edge. No
 * state is kept, so painting and hit testing agree as long as both get the same layout.
 */
#include "ui/main/PhasingGeometry.h"

#include <algorithm>

namespace ui {

namespace {

constexpr int kSDR = 0, kSSR = 1, kPDW = 2, kPDR = 3;
// Indexed by the effective milestone, 0 to 7; IncrementOffset handles 8 and above before it reads
// the table.
constexpr std::array<int, 8> kMilestoneBase{0, 30, 50, 60, 90, 120, 150, 180};

// The columns increments 2..20 lack before their first phase.
int MissingColumnsWidth(const PhasingLayout& p) {
  if (p.startPoint == kSSR || p.startPoint == kPDW) return kPhasingCellWidth;
  if (p.startPoint == kPDR) return 2 * kPhasingCellWidth;
  return 0;
}

std::string RightAligned(int value, int width) {
  std::string text = std::to_string(value);
  return text.size() < static_cast<size_t>(width) ? std::string(width - text.size(), ' ') + text : text;
}

}  // namespace

int PhasingColumnCount(const PhasingLayout& p) { return p.phaseCount + (p.rqEnabled ? 1 : 0) + (p.txEnabled ? 1 : 0); }

int IncrementFirstPhase(const PhasingLayout& p, int increment) {
  if (increment <= 1) return 0;
  switch (p.startPoint) {
    case kSSR:
    case kPDW:
      return 1;
    case kPDR:
      return 2;
    default:
      return 0;
  }
}

int PhasingLastPhase(const PhasingLayout& p) { return p.txEnabled ? 6 : p.phaseCount; }

int IncrementTop(int increment) { return 35 * increment - 33; }

int IncrementBottom(int increment) { return IncrementTop(increment) + 30; }

// A stored milestone between the model's last one and 8 is pulled back when TX is on: stored 6
// with lastMilestone 5 gives 5. An 8 passes unchanged, and no result for increments 2 to 20 lies
// before the start point.
int EffectiveMilestone(const PhasingLayout& p, int increment) {
  if (increment < 2 || increment > kPhasingIncrements) return 0;
  const int stored = p.milestone[increment];
  if (p.txEnabled && stored > p.lastMilestone && stored < 8) return std::max(p.lastMilestone, p.startPoint);
  return std::max(stored, p.startPoint);
}

int IncrementOffset(const PhasingLayout& p, int j) {
  const int m = EffectiveMilestone(p, j + 1);
  int offset = m >= 8 ? kPhasingCellWidth * PhasingColumnCount(p) : kMilestoneBase[std::max(m, 0)];
  if (p.startPoint == kPDW) offset -= 20;
  // From increment 2 on, a bar's left edge already stands right of its missing columns, so their
  // width comes off again. With start point 2 and milestone 3, increment 2 gives 60 - 20 = 40,
  // while increment 3 gives 60 - 20 - 30 = 10.
  if (j >= 2) offset -= MissingColumnsWidth(p);
  return offset;
}

int IncrementLeft(const PhasingLayout& p, int increment) {
  int left = 20;
  for (int j = 1; j < increment && j < kPhasingIncrements; ++j) left += IncrementOffset(p, j);
  return left;
}

int IncrementRight(const PhasingLayout& p, int increment) {
  const int full = IncrementLeft(p, increment) + kPhasingCellWidth * PhasingColumnCount(p);
  return increment <= 1 ? full : full - MissingColumnsWidth(p);
}

int LastMilestone(const PhasingLayout& p) { return p.txEnabled ? 8 : p.lastMilestone; }

int SyncLineX(const PhasingLayout& p, int increment) {
  return IncrementLeft(p, increment) + (p.startPoint == kPDW ? 20 : 0);
}

PhasingHit PhasingHitAt(const PhasingLayout& p, int x, int y) {
  PhasingHit hit;
  for (int i = 1; i <= kPhasingIncrements; ++i) {
    if (IncrementTop(i) >= y || y >= IncrementBottom(i)) continue;
    const int left = IncrementLeft(p, i);
    const int right = IncrementRight(p, i);
    hit.increment = i;
    if (left < x && x < right) {
      hit.kind = PhasingHitKind::Bar;
      // Turns the cell under x into a phase slot. With four development phases and TX, x 175 on a
      // bar starting at 20 is cell 5; that lies past the last development phase, so it becomes
      // slot 6.
      int phase = IncrementFirstPhase(p, i) + (x - left) / kPhasingCellWidth;
      if (phase > 6) phase = 0;
      if (p.txEnabled && p.phaseCount < phase) phase = 6;
      hit.phase = phase;
    } else if (i >= 2 && left - 10 <= x && x <= left) {
      hit.kind = PhasingHitKind::LeftTriangle;
    } else if (i >= 2 && right <= x && x <= right + 10) {
      hit.kind = PhasingHitKind::RightTriangle;
    }
    return hit;
  }
  return hit;
}

int DelayFieldColumn(const PhasingLayout& p, int increment, int phase) {
  const int first = IncrementFirstPhase(p, increment);
  // TX is slot 6 but stands right after the development phases: with phaseCount 4 and first phase
  // 1 its column is 4.
  if (p.txEnabled && p.phaseCount < phase) return p.phaseCount - first + 1;
  return phase - first;
}

std::string DelayCommandWord(int increment, int phase) {
  return "WSDELAY " + RightAligned(increment, 2) + RightAligned(phase + 100, 4);
}

std::string DelayPicture(const PhasingLayout& p, int increment, int phase) {
  return phase == IncrementFirstPhase(p, increment) ? "PX.X" : "XX.X";
}

}  // namespace ui
