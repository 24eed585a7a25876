/*
 * Turns the arrow clicks of the base class into steps of a bounded position and reports each step
 * that stays in the range. A maximum below the minimum is raised to it, leaving one possible
 * position.
 */
#include "ui/controls/MyUpDown.h"

#include <algorithm>

namespace ui {

TMyUpDown::TMyUpDown(int minimum, int maximum, QWidget* parent)
    : TMySpinButton(parent), minimum_(minimum), maximum_(std::max(minimum, maximum)), position_(minimum) {
  connect(this, &TMySpinButton::OnUpClick, this, [this] { Step(+1); });
  connect(this, &TMySpinButton::OnDownClick, this, [this] { Step(-1); });
}

void TMyUpDown::SetPosition(int position) { position_ = std::clamp(position, minimum_, maximum_); }

void TMyUpDown::Step(int delta) {
  const int next = position_ + delta;
  if (next < minimum_ || next > maximum_) return;
  position_ = next;
  emit Click(position_);
}

// The two arrows share the height, the lower one overlapping by a row.
void TMyUpDown::resizeEvent(QResizeEvent* event) {
  TMySpinButton::resizeEvent(event);
  // A height of 19 gives half 10: rows 0 to 9 above, 9 to 18 below.
  const int half = (height() + 1) / 2;
  UpButton()->setGeometry(0, 0, width(), half);
  DownButton()->setGeometry(0, half - 1, width(), height() - half + 1);
}

}  // namespace ui
