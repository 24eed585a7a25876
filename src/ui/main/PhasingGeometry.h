#pragma once
// The arithmetic of the increment phasing picture: where each increment's bar
// stands, which phases it shows, what a click at a pixel hits, and the delay
// field's place and command word. Pixels are those of the picture's paint
// box; every value is a small integer. No window is needed.
#include <array>
#include <cstdint>
#include <string>

namespace ui {

inline constexpr int kPhasingIncrements = 20;
inline constexpr int kPhasingCellWidth = 30;

// What the picture reads of the estimate and its model.
struct PhasingLayout {
  int phaseCount = 4;           // development phases 1..n
  int lastMilestone = 7;        // the model's last development milestone
  bool rqEnabled = true;        // phase 0
  bool txEnabled = true;        // phase 6
  int startPoint = 0;           // 0 SDR, 1 SSR, 2 PDW, 3 PDR
  std::array<uint8_t, kPhasingIncrements + 1> milestone{};  // [2..20]
};

int PhasingColumnCount(const PhasingLayout& p);
int IncrementFirstPhase(const PhasingLayout& p, int increment);
int PhasingLastPhase(const PhasingLayout& p);
int IncrementTop(int increment);
int IncrementBottom(int increment);
int EffectiveMilestone(const PhasingLayout& p, int increment);
// From increment j to increment j + 1.
int IncrementOffset(const PhasingLayout& p, int j);
int IncrementLeft(const PhasingLayout& p, int increment);
int IncrementRight(const PhasingLayout& p, int increment);
// The highest milestone a later increment can be moved to.
int LastMilestone(const PhasingLayout& p);
// The x of an increment's synchronisation line (20 right of its left for PDW).
int SyncLineX(const PhasingLayout& p, int increment);

enum class PhasingHitKind { None, Bar, LeftTriangle, RightTriangle };
struct PhasingHit {
  PhasingHitKind kind = PhasingHitKind::None;
  int increment = 0;
  int phase = 0;  // the phase slot selected by a bar hit
};
PhasingHit PhasingHitAt(const PhasingLayout& p, int x, int y);

// The column of the delay field for a phase slot of an increment (the first
// phase shown is column 0; TX stands after the last development phase).
int DelayFieldColumn(const PhasingLayout& p, int increment, int phase);
// "WSDELAY " + increment in 2 + (phase + 100) in 4.
std::string DelayCommandWord(int increment, int phase);
// "PX.X" (a negative delay allowed) on the increment's first phase, else
// "XX.X".
std::string DelayPicture(const PhasingLayout& p, int increment, int phase);

}  // namespace ui
