#pragma once
// The program as the suites that run it need it: every module's state back to
// before start-up, a started program whose command lines run through the
// command executor as the command window runs them, with message boxes
// answered from a script and recorded, and small hand-built trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Estimate.h"
#include "platform/DebugOutput.h"
#include "platform/ScriptedMessageBoxes.h"

namespace test_support {

// Every module's state, and the flags the program shares, back to before
// start-up.
void ResetProgramState();

// A new component of the estimate named `name`, linked as the last child of
// `parent` (the links only: no walk list or index is told); none when the
// estimate refuses one.
core::ComponentRecord* AppendChild(core::EstimateRecord* estimate, core::ComponentRecord* parent,
                                   const std::string& name);

// Runs one line through the command executor; the code it echoed ("OK" or the
// error number in three columns), or "(no echo)" when it echoed nothing.
std::string RunLine(const std::string& line);

// What the suites' started programs differ in.
struct StartOptions {
  bool recordDebugOutput = true;  // debug output recorded instead of written to stderr
  bool fixedClock = false;        // the clock reads 5 March 2024, 14:07:09
  bool startupEstimate = false;   // an empty line creates the start-up estimate
  bool trimBoxTexts = false;      // BoxTexts drops the texts' leading blanks
};

// The program started with the built-in models and the keyword table (and,
// as the options say, the start-up estimate); back to before start-up after
// each test.
class StartedProgram : public ::testing::Test {
 protected:
  explicit StartedProgram(StartOptions options = {}) : options_(options) {}
  void SetUp() override;
  void TearDown() override;

  // Starts the program afresh.
  void Restart();
  // Texts of the boxes shown since the start (or the last boxes_.Clear()).
  std::vector<std::string> BoxTexts() const;
  // The debug log's lines since the start, without their time stamps.
  static std::vector<std::string> LogLines();

  platform::ScriptedMessageBoxes boxes_;
  platform::ScopedMessageBoxes scope_{boxes_};
  platform::RecordingDebugOutput debugOutput_;

 private:
  StartOptions options_;
};

}  // namespace test_support
