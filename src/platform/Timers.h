#pragma once
// Repeating timers. A started timer calls its callback every interval until it
// is stopped; a change of interval while it runs counts from the moment of the
// change. The window code's timers run on the real clock, unless a ManualClock
// lives: then new timers run on that clock, which moves only when told, so a
// test decides exactly when each timer fires.
#include <functional>
#include <memory>

namespace platform {

class Timer {
 public:
  virtual ~Timer() = default;
  virtual void Start(int intervalMs) = 0;
  virtual void SetInterval(int intervalMs) = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
  virtual int Interval() const = 0;
  void OnTimeout(std::function<void()> callback) { timeout_ = std::move(callback); }

 protected:
  void TimedOut() const;

 private:
  std::function<void()> timeout_;
};

// What makes new timers; empty means the real clock of the window code.
using TimerMaker = std::function<std::unique_ptr<Timer>()>;
const TimerMaker& InstalledTimerMaker();

// While one lives, new timers run on it and its time stands still until
// Advance moves it on. Timers made from it that outlive it never fire.
class ManualClock {
 public:
  ManualClock();
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  // Moves the time on by ms, firing every timer whose moment comes, in the
  // order of those moments (an interval below 1 ms counts as 1 ms).
  void Advance(int ms);
  // Milliseconds since the clock was made.
  long long Now() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
  TimerMaker previous_;
};

}  // namespace platform
