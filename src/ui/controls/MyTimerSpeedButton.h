#pragma once
// A tool button that repeats its click while it is held down: the first
// repeat after 400 ms, then one every 100 ms until release. Every such button
// shares one repeat timer, owned by the last one pressed.
#include <QToolButton>

#include "platform/Timers.h"

namespace ui {

class TMyTimerSpeedButton : public QToolButton {
  Q_OBJECT

 public:
  explicit TMyTimerSpeedButton(QWidget* parent = nullptr);

  // The shared timer. A press while it is not running makes it anew, on the
  // clock the timers run on at that moment.
  static platform::Timer& RepeatTimer();
  // The button whose press the timer repeats; none when no button is held.
  static TMyTimerSpeedButton* RepeatOwner();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Tick();
};

}  // namespace ui
