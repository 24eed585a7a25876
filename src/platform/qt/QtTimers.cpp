/*
 * Makes timers that each wrap a QTimer parented to the application, unless an installed TimerMaker
 * takes over. The guarded pointer turns null when the application deletes its children, so
 * destroying a timer afterwards deletes nothing.
 */
#include "platform/qt/QtTimers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace platform {

namespace {

class QtTimer : public Timer {
 public:
  QtTimer() : timer_(new QTimer(QCoreApplication::instance())) {
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, [this] { TimedOut(); });
  }
  // The application may have deleted the QTimer already, at its end.
  ~QtTimer() override { delete timer_.data(); }
  void Start(int intervalMs) override { timer_->start(intervalMs); }
  void SetInterval(int intervalMs) override { timer_->setInterval(intervalMs); }
  void Stop() override {
    // After the application's end this does nothing, and IsActive answers false.
    if (timer_) timer_->stop();
  }
  bool IsActive() const override { return timer_ && timer_->isActive(); }
  int Interval() const override { return timer_->interval(); }

 private:
  QPointer<QTimer> timer_;
};

}  // namespace

std::unique_ptr<Timer> NewTimer() {
  const TimerMaker& maker = InstalledTimerMaker();
  if (maker) return maker();
  return std::make_unique<QtTimer>();
}

}  // namespace platform
