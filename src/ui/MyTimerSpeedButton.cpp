#include "ui/MyTimerSpeedButton.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace ui {

namespace {
QPointer<TMyTimerSpeedButton> owner;
QMetaObject::Connection tickConnection;
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 100;
}  // namespace

TMyTimerSpeedButton::TMyTimerSpeedButton(QWidget* parent) : QToolButton(parent) {}

QTimer& TMyTimerSpeedButton::RepeatTimer() {
  static QPointer<QTimer> timer;
  if (!timer) {
    timer = new QTimer(QCoreApplication::instance());
    timer->setTimerType(Qt::PreciseTimer);
  }
  return *timer;
}

TMyTimerSpeedButton* TMyTimerSpeedButton::RepeatOwner() { return RepeatTimer().isActive() ? owner.data() : nullptr; }

void TMyTimerSpeedButton::mousePressEvent(QMouseEvent* event) {
  QToolButton::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  QTimer& timer = RepeatTimer();
  QObject::disconnect(tickConnection);
  owner = this;
  tickConnection = connect(&timer, &QTimer::timeout, this, [this] { Tick(); });
  timer.setInterval(kFirstRepeatMs);
  timer.start();
}

void TMyTimerSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
  QToolButton::mouseReleaseEvent(event);
  if (owner == this) RepeatTimer().stop();
}

void TMyTimerSpeedButton::Tick() {
  QTimer& timer = RepeatTimer();
  timer.setInterval(kRepeatMs);
  if (!isDown()) return;
  try {
    emit clicked(false);
  } catch (...) {
    timer.stop();
    throw;
  }
}

}  // namespace ui
