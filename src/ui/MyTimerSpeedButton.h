#pragma once
// A tool button that repeats its click while it is held down: the first
// repeat after 400 ms, then one every 100 ms until release. Every such button
// shares one repeat timer, owned by the last one pressed.
#include <QToolButton>

class QTimer;

namespace ui {

class TMyTimerSpeedButton : public QToolButton {
  Q_OBJECT

 public:
  explicit TMyTimerSpeedButton(QWidget* parent = nullptr);

  // The shared timer (made on first use, owned by the application).
  static QTimer& RepeatTimer();
  // The button whose press the timer repeats; none when no button is held.
  static TMyTimerSpeedButton* RepeatOwner();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Tick();
};

}  // namespace ui
