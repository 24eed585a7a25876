#pragma once
// A started program for the command tests: the built-in models, the keyword
// table and an empty estimate list, with message boxes and the debug output
// recorded instead of written to stderr.
#include <gtest/gtest.h>

#include "commands/Dispatcher.h"
#include "support/StartedProgram.h"

namespace commands_test {

using StartedProgram = test_support::StartedProgram;
// Back to the state before start-up (every module's reset routine).
using test_support::ResetProgramState;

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

}  // namespace commands_test
