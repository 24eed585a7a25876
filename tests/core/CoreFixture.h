#pragma once
// Puts every core module back to its start state and records what the core
// shows and logs: message boxes are answered from a script, the system debug
// output is recorded.
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/DebugLog.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/UiState.h"
#include "core/Utilities.h"
#include "platform/DebugOutput.h"
#include "platform/ScriptedMessageBoxes.h"

class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    platform::InstallMessageBoxes(&boxes);
    platform::InstallDebugOutput(&debugOutput);
  }
  void TearDown() override {
    platform::InstallMessageBoxes(nullptr);
    platform::InstallDebugOutput(nullptr);
    ResetAll();
  }
  static void ResetAll() {
    core::ResetMessages();
    core::ResetDebugLog();
    core::ResetClock();
    core::ResetUiState();
    core::ResetHooks();
    core::ResetUtilities();
  }
  static void FixClock(core::LocalTime time) {
    core::SetClock([time] { return time; });
  }

  platform::ScriptedMessageBoxes boxes;
  platform::RecordingDebugOutput debugOutput;
};
