/*
 * Repeats a held button's click through one timer that all these buttons share. A left press
 * records the owner and starts the timer, each timeout runs Tick, and the owner's release stops
 * it.
 */
#include "ui/MyTimerSpeedButton.h"

#include <QMouseEvent>
#include <QPointer>

#include "platform/qt/QtTimers.h"

namespace ui {

namespace {
// Becomes null by itself when the button is destroyed.
QPointer<TMyTimerSpeedButton> owner;
std::unique_ptr<platform::Timer> repeatTimer;
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 100;
}  // namespace

TMyTimerSpeedButton::TMyTimerSpeedButton(QWidget* parent) : QToolButton(parent) {}

platform::Timer& TMyTimerSpeedButton::RepeatTimer() {
  if (!repeatTimer) repeatTimer = platform::NewTimer();
  return *repeatTimer;
}

TMyTimerSpeedButton* TMyTimerSpeedButton::RepeatOwner() { return RepeatTimer().IsActive() ? owner.data() : nullptr; }

void TMyTimerSpeedButton::mousePressEvent(QMouseEvent* event) {
  QToolButton::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  if (!repeatTimer || !repeatTimer->IsActive()) repeatTimer = platform::NewTimer();
  owner = this;
  QPointer<TMyTimerSpeedButton> self(this);
  repeatTimer->OnTimeout([self] {
    if (self) self->Tick();
  });
  repeatTimer->Start(kFirstRepeatMs);
}

void TMyTimerSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
  QToolButton::mouseReleaseEvent(event);
  // A button that has lost the timer to a later press must not stop it.
  if (owner == this) RepeatTimer().Stop();
}

void TMyTimerSpeedButton::Tick() {
  platform::Timer& timer = RepeatTimer();
  timer.SetInterval(kRepeatMs);
  // With the pointer dragged off the button no click is sent, but the timer runs on, so repeats
  // resume when it returns.
  if (!isDown()) return;
  try {
    emit clicked(false);
  } catch (...) {
    // Otherwise a failing click handler would run again at the next timeout.
    timer.Stop();
    throw;
  }
}

}  // namespace ui
