// The clock a test moves by hand: timers fire at their moments, in order,
// whether the time moves in one step or in many.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Timers.h"

namespace {

using Fired = std::vector<std::pair<long long, std::string>>;

std::unique_ptr<platform::Timer> Recording(platform::ManualClock& clock, const std::string& name, Fired& fired) {
  std::unique_ptr<platform::Timer> timer = platform::InstalledTimerMaker()();
  timer->OnTimeout([&clock, &fired, name] { fired.emplace_back(clock.Now(), name); });
  return timer;
}

TEST(ManualClock, TimersFireAtTheirMomentsInOrderWhateverTheSteps) {
  const Fired expected = {{30, "a"}, {60, "a"}, {70, "b"}, {90, "a"}, {120, "a"}, {140, "b"}, {150, "a"}};
  for (int step : {1, 7, 150}) {
    SCOPED_TRACE(step);
    platform::ManualClock clock;
    Fired fired;
    auto a = Recording(clock, "a", fired);
    auto b = Recording(clock, "b", fired);
    a->Start(30);
    b->Start(70);
    while (clock.Now() < 150) clock.Advance(step);
    EXPECT_EQ(fired, expected);
  }
}

TEST(ManualClock, ANewIntervalCountsFromTheChangeAndAStopHolds) {
  platform::ManualClock clock;
  Fired fired;
  auto timer = Recording(clock, "t", fired);
  timer->OnTimeout([&] {
    fired.emplace_back(clock.Now(), "t");
    timer->SetInterval(100);
  });
  timer->Start(400);
  clock.Advance(399);
  EXPECT_TRUE(fired.empty());
  clock.Advance(201);
  EXPECT_EQ(fired, (Fired{{400, "t"}, {500, "t"}, {600, "t"}}));
  timer->Stop();
  clock.Advance(1000);
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_FALSE(timer->IsActive());
  timer->Start(50);  // counts from the restart, not from the stop
  clock.Advance(50);
  EXPECT_EQ(fired.back(), (std::pair<long long, std::string>{1650, "t"}));
}

TEST(ManualClock, ItsTimersGoQuietWithItAndTheRealClockComesBack) {
  Fired fired;
  std::unique_ptr<platform::Timer> survivor;
  {
    platform::ManualClock outer;
    {
      platform::ManualClock inner;
      survivor = Recording(inner, "s", fired);
      survivor->Start(10);
    }
    outer.Advance(100);  // the inner clock's timer does not run on the outer one
    EXPECT_TRUE(platform::InstalledTimerMaker());
  }
  EXPECT_TRUE(fired.empty());
  EXPECT_FALSE(platform::InstalledTimerMaker());
}

}  // namespace
