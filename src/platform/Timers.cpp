/*
 * Runs timers on a clock that moves only through Advance. A living ManualClock replaces the
 * installed maker, and the timers made by it enter themselves in the shared state, which Advance
 * searches for the next one due. Nothing here locks, so clock and timers belong on one thread.
 */
#include "platform/Timers.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {
TimerMaker installedMaker;
}  // namespace

void Timer::TimedOut() const {
  std::function<void()> call = timeout_;  // the callback may replace itself
  if (call) call();
}

const TimerMaker& InstalledTimerMaker() { return installedMaker; }

class ManualTimer;

struct ManualClock::State {
  long long now = 0;
  std::vector<ManualTimer*> timers;  // the living timers, in the order they were made
};

class ManualTimer : public Timer {
 public:
  explicit ManualTimer(std::shared_ptr<ManualClock::State> clock) : clock_(std::move(clock)) {
    clock_->timers.push_back(this);
  }
  ~ManualTimer() override { std::erase(clock_->timers, this); }
  void Start(int intervalMs) override {
    interval_ = intervalMs;
    active_ = true;
    due_ = clock_->now + std::max(interval_, 1);
  }
  void SetInterval(int intervalMs) override {
    interval_ = intervalMs;
    if (active_) due_ = clock_->now + std::max(interval_, 1);
  }
  void Stop() override { active_ = false; }
  bool IsActive() const override { return active_; }
  int Interval() const override { return interval_; }
  long long Due() const { return due_; }
  void Fire() {
    // The next moment is set before the callback runs, so a Stop, Start or SetInterval made in the
    // callback has the last word.
    due_ = clock_->now + std::max(interval_, 1);
    TimedOut();
  }

 private:
  std::shared_ptr<ManualClock::State> clock_;
  int interval_ = 0;
  bool active_ = false;
  long long due_ = 0;
};

namespace {

// The active timer due first, at or before `until`; none when there is none.
ManualTimer* NextDue(const ManualClock::State& state, long long until) {
  ManualTimer* next = nullptr;
  for (ManualTimer* timer : state.timers) {
    // The strict comparison lets the timer made first win when two are due at the same moment.
    if (timer->IsActive() && timer->Due() <= until && (next == nullptr || timer->Due() < next->Due())) next = timer;
  }
  return next;
}

}  // namespace

ManualClock::ManualClock() : state_(std::make_shared<State>()), previous_(installedMaker) {
  // The maker holds the state and not the clock, so a timer that outlives the clock can still take
  // itself off the list.
  std::shared_ptr<State> state = state_;
  installedMaker = [state] { return std::make_unique<ManualTimer>(state); };
}

// Puts back the maker found at construction, so nested clocks must end in reverse order.
ManualClock::~ManualClock() { installedMaker = std::move(previous_); }

void ManualClock::Advance(int ms) {
  const long long until = state_->now + std::max(ms, 0);
  // Searched anew each round, since a callback may start, stop or destroy timers. With an interval
  // of 30, Advance(100) from 0 fires at 30, 60 and 90 and ends at 100.
  while (ManualTimer* timer = NextDue(*state_, until)) {
    state_->now = timer->Due();
    timer->Fire();
  }
  state_->now = until;
}

long long ManualClock::Now() const { return state_->now; }

}  // namespace platform
