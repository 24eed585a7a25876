/*
 * Shows the hourglass from construction to destruction when the work is long, and lets Step
 * repaint the windows once 100 ms have passed since the last paint it counted.
 */
#include "core/LongWork.h"

#include "core/Hooks.h"

namespace core {

namespace {

constexpr auto kPaintEvery = std::chrono::milliseconds(100);

}  // namespace

LongWork::LongWork(bool isLong) : shown_(isLong), painted_(std::chrono::steady_clock::now()) {
  if (!shown_) return;
  hooks().ShowHourglass(true);
  hooks().PaintWhileWaiting();
}

LongWork::~LongWork() {
  if (shown_) hooks().ShowHourglass(false);
}

void LongWork::Step() {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - painted_ < kPaintEvery) return;
  painted_ = now;
  hooks().PaintWhileWaiting();
}

}  // namespace core
