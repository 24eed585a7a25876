/*
 * Checks that debug lines logged from any thread reach the debug window's memo, in order and
 * stamped with the time. The fixture fixes the clock at 14:02:07 and records what goes to the
 * platform's debug output. Delivery is queued, so a test must run the event loop through
 * WaitForLines before it reads the memo.
 */
#include <QApplication>
#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

#include "core/Clock.h"
#include "core/DebugLog.h"
#include "core/gui/WindowDebugForm.h"
#include "platform/DebugOutput.h"

namespace {

class DebugLogWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetDebugLog();
    core::ResetClock();
    core::SetClock([] { return core::LocalTime{2024, 3, 5, 14, 2, 7, 0}; });
    platform::InstallDebugOutput(&output);
  }
  // The recorder is a member of the fixture, so it is uninstalled here before it is destroyed.
  void TearDown() override {
    platform::InstallDebugOutput(nullptr);
    core::ResetDebugLog();
    core::ResetClock();
  }
  // Lets the window thread deliver queued lines until the memo holds `count`.
  static bool WaitForLines(const core::TWindowDebugForm& form, int count) {
    QDeadlineTimer deadline(10000);
    while (form.Lines().size() < count && !deadline.hasExpired()) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The loop also ends on too many lines, so a surplus line fails here just as a timeout does.
    return form.Lines().size() == count;
  }
  platform::RecordingDebugOutput output;
};

TEST_F(DebugLogWindowTest, LinesFromASecondThreadArriveOnTheWindowThread) {
  core::DebugLog("starting");
  core::TWindowDebugForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Debug Log"));
  EXPECT_TRUE(form.DebugMemo()->isReadOnly());

  constexpr int kLines = 300;
  std::thread worker([] {
    for (int i = 0; i < kLines; ++i) core::DebugLog("worker " + std::to_string(i));
  });
  worker.join();
  // The held line and the window's own line come first: "worker 0" is at index 2, "worker 299" at
  // 301, 302 lines in all.
  ASSERT_TRUE(WaitForLines(form, kLines + 2));

  QStringList lines = form.Lines();
  EXPECT_EQ(lines[0], QStringLiteral("14:02:07: starting"));
  EXPECT_EQ(lines[1], QStringLiteral("WindowDebugForm now exists."));
  for (int i = 0; i < kLines; ++i) {
    ASSERT_EQ(lines[i + 2], QStringLiteral("14:02:07: worker %1").arg(i));
  }
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(output.Lines().empty());
}

TEST_F(DebugLogWindowTest, DebuggingShowsTheWindowAndClosingItSwitchesDebuggingOff) {
  core::TWindowDebugForm form;
  core::DebugEnabled = true;
  core::DebugLog("caf\xE9 opened");
  // Nothing was logged before this form was made, so one line is expected, without
  // "WindowDebugForm now exists."
  ASSERT_TRUE(WaitForLines(form, 1));
  EXPECT_EQ(form.Lines()[0], QString::fromUtf8("14:02:07: caf\u00e9 opened"));
  EXPECT_TRUE(form.isVisible());
  // The debug output gets the raw byte E9 and no time, while the memo shows the decoded letter.
  EXPECT_EQ(output.Lines(), std::vector<std::string>{"caf\xE9 opened"});

  form.close();
  EXPECT_FALSE(core::DebugEnabled);
  ASSERT_TRUE(WaitForLines(form, 2));
  EXPECT_EQ(form.Lines()[1], QStringLiteral("14:02:07: User closed debug window."));
  EXPECT_FALSE(form.isVisible());

  core::DebugLog("while hidden");
  ASSERT_TRUE(WaitForLines(form, 3));
  EXPECT_FALSE(form.isVisible());
}

TEST_F(DebugLogWindowTest, LinesLoggedAfterTheWindowIsGoneAreHeldBack) {
  {
    core::TWindowDebugForm form;
    core::DebugLog("queued for a window about to close");
  }
  // The line still queued for the destroyed form must neither reach it nor return to the buffer.
  QApplication::processEvents();
  core::DebugLog("held");
  EXPECT_EQ(core::DebugLogBufferLines(), std::vector<std::string>{"14:02:07: held"});
}

}  // namespace
