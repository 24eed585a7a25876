#include "ui/controls/MyTimerSpeedButton.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>

#include "platform/BoxOpening.h"
#include "platform/qt/QtTimers.h"

namespace ui {

namespace {
QPointer<TMyTimerSpeedButton> owner;
std::unique_ptr<platform::Timer> repeatTimer;
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 100;

// A box that opens takes the mouse: the held button would never see its
// release and would go on repeating under the box. It lets go at once, so the
// release that may still come later clicks nothing either.
void LetGoForTheBox() {
  if (QCoreApplication::instance() == nullptr || QThread::currentThread() != QCoreApplication::instance()->thread()) {
    return;
  }
  if (!repeatTimer || !repeatTimer->IsActive()) return;
  repeatTimer->Stop();
  if (owner) owner->setDown(false);
}
}  // namespace

TMyTimerSpeedButton::TMyTimerSpeedButton(QWidget* parent) : QToolButton(parent) {
  static const bool listening = (platform::AddBoxOpeningListener(LetGoForTheBox), true);
  (void)listening;
}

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
  if (owner == this) RepeatTimer().Stop();
}

void TMyTimerSpeedButton::Tick() {
  platform::Timer& timer = RepeatTimer();
  timer.SetInterval(kRepeatMs);
  if (!isDown()) return;
  try {
    emit clicked(false);
  } catch (...) {
    timer.Stop();
    throw;
  }
}

}  // namespace ui
