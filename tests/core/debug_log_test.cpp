/*
 * Checks how logged lines travel from the core's buffer to an attached debug window. Lines logged
 * with no window attached are held, and the next line logged after attaching carries them over in
 * one delivery marked as replacing; later lines are delivered one by one. The window defined here
 * stores its deliveries, so a test can compare single deliveries or the text that results from
 * replaying them. The fixture fixes the clock to make the stamps exact and detaches the window
 * after each test.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "core/CoreFixture.h"

namespace {

// A window that keeps what it receives.
class RecordingWindow final : public core::DebugLogWindow {
 public:
  // Locked because the threaded test logs from four threads while this window is attached.
  void Receive(core::DebugLogDelivery delivery) override {
    std::lock_guard lock(mutex);
    deliveries.push_back(std::move(delivery));
  }
  // Replays the deliveries in order: one marked as replacing discards the lines gathered so far,
  // the others append.
  std::vector<std::string> AllLines() {
    std::lock_guard lock(mutex);
    std::vector<std::string> lines;
    for (const auto& d : deliveries) {
      if (d.replace) lines.clear();
      lines.insert(lines.end(), d.lines.begin(), d.lines.end());
    }
    return lines;
  }
  std::mutex mutex;
  std::vector<core::DebugLogDelivery> deliveries;
};

class DebugLogTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    // 9:05:03 with one-digit hour and 250 ms; the milliseconds don't appear in the stamps.
    FixClock({2024, 3, 5, 9, 5, 3, 250});
  }
  void TearDown() override {
    // The core was given a pointer to this member, so it has to be withdrawn before the fixture
    // object goes away.
    core::DetachDebugLogWindow(&window);
    CoreFixture::TearDown();
  }
  RecordingWindow window;
};

TEST_F(DebugLogTest, LinesWaitForTheWindowAndMoveWithTheNextLine) {
  core::DebugLog("first");
  core::DebugLog("second");
  std::vector<std::string> held = {"9:05:03: first", "9:05:03: second"};
  EXPECT_EQ(core::DebugLogBufferLines(), held);

  core::AttachDebugLogWindow(&window);
  // Attaching alone delivers nothing; the held lines wait for the next call of DebugLog.
  EXPECT_TRUE(window.deliveries.empty());
  core::DebugLog("third");
  ASSERT_EQ(window.deliveries.size(), 1u);
  EXPECT_TRUE(window.deliveries[0].replace);
  std::vector<std::string> moved = {"9:05:03: first", "9:05:03: second", "WindowDebugForm now exists.",
                                    "9:05:03: third"};
  EXPECT_EQ(window.deliveries[0].lines, moved);
  EXPECT_FALSE(core::DebugLogBufferExists());

  core::DebugLog("fourth");
  ASSERT_EQ(window.deliveries.size(), 2u);
  EXPECT_FALSE(window.deliveries[1].replace);
  EXPECT_EQ(window.deliveries[1].lines, std::vector<std::string>{"9:05:03: fourth"});
}

TEST_F(DebugLogTest, AWindowWithoutHeldLinesGetsNoNotice) {
  core::AttachDebugLogWindow(&window);
  core::DebugLog("only");
  ASSERT_EQ(window.deliveries.size(), 1u);
  EXPECT_FALSE(window.deliveries[0].replace);
  EXPECT_EQ(window.deliveries[0].lines, std::vector<std::string>{"9:05:03: only"});
}

TEST_F(DebugLogTest, SystemOutputAndShowingOnlyWhileDebuggingIsOn) {
  core::AttachDebugLogWindow(&window);
  core::DebugLog("quiet");
  core::DebugEnabled = true;
  core::DebugLog("loud");
  EXPECT_EQ(debugOutput.Lines(), std::vector<std::string>{"loud"});
  ASSERT_EQ(window.deliveries.size(), 2u);
  EXPECT_FALSE(window.deliveries[0].show);
  EXPECT_TRUE(window.deliveries[1].show);
  EXPECT_EQ(window.AllLines(), (std::vector<std::string>{"9:05:03: quiet", "9:05:03: loud"}));
}

TEST_F(DebugLogTest, StampsReadTwoDigitsOnceATimeTextWasMade) {
  core::DebugLog("before");
  // Called for its side effect: once it has run, the hour is stamped "09" instead of "9".
  core::TimeText();
  core::DebugLog("after");
  std::vector<std::string> expected = {"9:05:03: before", "09:05:03: after"};
  EXPECT_EQ(core::DebugLogBufferLines(), expected);
}

TEST_F(DebugLogTest, ClosingTheWindowSwitchesDebuggingOff) {
  core::AttachDebugLogWindow(&window);
  core::DebugEnabled = true;
  core::DebugWindowClosedByUser();
  EXPECT_FALSE(core::DebugEnabled);
  EXPECT_EQ(window.AllLines(), std::vector<std::string>{"9:05:03: User closed debug window."});
  core::DebugLog("later");
  EXPECT_FALSE(window.deliveries.back().show);
}

TEST_F(DebugLogTest, ADetachedWindowGetsNothingMore) {
  core::AttachDebugLogWindow(&window);
  core::DetachDebugLogWindow(&window);
  core::DebugLog("held");
  EXPECT_TRUE(window.deliveries.empty());
  EXPECT_EQ(core::DebugLogBufferLines(), std::vector<std::string>{"9:05:03: held"});
}

TEST_F(DebugLogTest, LinesFromSeveralThreadsArriveWholeAndInOrder) {
  constexpr int kThreads = 4;
  constexpr int kLines = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) {
        core::DebugLog(std::string("t").append(std::to_string(t)).append(" ").append(std::to_string(i)));
      }
    });
  }
  // Attached while the threads may still be logging, so lines can arrive both through the buffer
  // and directly.
  core::AttachDebugLogWindow(&window);
  for (auto& thread : threads) thread.join();
  // Brings over anything still held, for instance when all threads had finished before the window
  // was attached.
  core::DebugLog("end");

  // The number expected next from each thread; lines of different threads may mix, but each
  // thread's own must count up without gaps.
  std::vector<int> next(kThreads, 0);
  int notices = 0;
  for (const std::string& line : window.AllLines()) {
    if (line == "WindowDebugForm now exists.") {
      ++notices;
      continue;
    }
    if (line == "9:05:03: end") continue;
    ASSERT_EQ(line.substr(0, 10), "9:05:03: t") << line;
    // "9:05:03: t" fills positions 0 to 9, so the thread digit is at 10 and the line number starts
    // at 12. This holds for at most ten threads.
    int t = line[10] - '0';
    ASSERT_EQ(line.substr(12), std::to_string(next[t])) << line;
    ++next[t];
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines);
  // Zero is possible too: no notice is due if no line was held when the window came.
  EXPECT_LE(notices, 1);
}

}  // namespace
