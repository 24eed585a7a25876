#pragma once
// A started program for the command tests: the built-in models, the keyword
// table and an empty estimate list, with message boxes and the debug output
// recorded instead of written to stderr.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/Dispatcher.h"
#include "platform/DebugOutput.h"
#include "platform/ScriptedMessageBoxes.h"

namespace commands_test {

class StartedProgram : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The debug log's lines since SetUp, without their time stamps.
  static std::vector<std::string> LogLines();

  platform::ScriptedMessageBoxes boxes_;
  platform::ScopedMessageBoxes scope_{boxes_};
  platform::RecordingDebugOutput debugOutput_;
};

// Routes an action code to a test handler while it lives.
class ScopedHandler {
 public:
  ScopedHandler(int code, commands::CommandHandler handler)
      : code_(code), previous_(commands::SetCommandHandler(code, handler)) {}
  ~ScopedHandler() { commands::SetCommandHandler(code_, previous_); }
  ScopedHandler(const ScopedHandler&) = delete;
  ScopedHandler& operator=(const ScopedHandler&) = delete;

 private:
  int code_;
  commands::CommandHandler previous_;
};

// Back to the state before start-up (every module's reset routine).
void ResetProgramState();

}  // namespace commands_test
