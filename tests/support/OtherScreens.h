#pragma once
// Window tests on screens of other sizes. The offscreen platform takes its
// screen from a configuration file when the program starts, so a test that
// must see the windows on a small screen and on a large one starts this very
// test executable again, once per screen, on a filter of its tests.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"

extern char** environ;

namespace test_support {

struct ScreenSize {
  int width;
  int height;
  // Whether the window system reports the frames of the windows. Without, a
  // window has no known frame when it is placed, as on a desktop whose window
  // manager frames a window only once it is shown; with, the offscreen
  // platform frames each window by 2 pixels.
  bool frames = true;
};
// Smaller than most windows of both programs, with frames; and larger than all
// of them, without.
inline constexpr ScreenSize kSmallScreen{640, 480, true};
inline constexpr ScreenSize kLargeScreen{1280, 1024, false};

inline constexpr const char* kScreenVariable = "PELMAR_TEST_SCREEN";

// True in a copy started by RunOnScreen.
inline bool OnOtherScreen() { return std::getenv(kScreenVariable) != nullptr; }

inline std::string ScreenName(ScreenSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The environment of this process with the offscreen platform on the
// configuration file and the screen's name for the copy.
inline std::vector<std::string> ScreenEnvironment(const std::string& config, ScreenSize size) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind(kScreenVariable, 0) != 0) env.push_back(entry);
  }
  env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + config);
  env.push_back(std::string(kScreenVariable) + "=" + ScreenName(size));
  return env;
}

// Runs the tests of `filter` in a new copy of this executable whose only
// screen has the given size; its exit status and its output (both streams).
inline ProgramRun RunOnScreen(ScreenSize size, const std::string& filter) {
  const TempDir dir("screen-");
  const std::string config = dir.File("screen.json");
  std::ofstream(config) << "{\"windowFrameMargins\": " << (size.frames ? "true" : "false")
                        << ", \"screens\": [{\"name\": \"" << ScreenName(size)
                        << "\", \"x\": 0, \"y\": 0, \"width\": " << size.width << ", \"height\": " << size.height
                        << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1.0}]}\n";
  std::vector<std::string> env = ScreenEnvironment(config, size);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filterArgument = "--gtest_filter=" + filter;
  char* argv[] = {self.data(), filterArgument.data(), nullptr};
  const std::string output = dir.File("output.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  ProgramRun run;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  std::ifstream in(output);
  run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

// The tests of `filter` pass on the small screen and on the large one. Runs
// nothing inside a copy (the copy runs the tests themselves).
inline void ExpectPassingOnEachScreen(const std::string& filter) {
  if (OnOtherScreen()) GTEST_SKIP() << "the copy on one screen";
  for (ScreenSize size : {kSmallScreen, kLargeScreen}) {
    SCOPED_TRACE(ScreenName(size));
    const ProgramRun run = RunOnScreen(size, filter);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("[  PASSED  ]"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[  SKIPPED ]"), std::string::npos) << run.out;
  }
}

}  // namespace test_support
