#pragma once
// An up-down control: two arrows, one over the other, that move a position
// between a minimum and a maximum. A click moves it one step; an arrow held
// down repeats as the repeat buttons do. Clicks that would leave the range
// change nothing and report nothing.
#include "ui/controls/MySpinButton.h"

namespace ui {

class TMyUpDown : public TMySpinButton {
  Q_OBJECT

 public:
  TMyUpDown(int minimum, int maximum, QWidget* parent = nullptr);

  int Position() const { return position_; }
  // Moves the position (kept within the range) without reporting a click.
  void SetPosition(int position);
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }

 signals:
  // The position after an arrow moved it.
  void Click(int position);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Step(int delta);

  int minimum_;
  int maximum_;
  int position_;
};

}  // namespace ui
