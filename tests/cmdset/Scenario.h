#pragma once
// A started program whose command lines run through the command executor, as
// the command window and the file readers run them: the built-in models, one
// estimate with its top component, automatic estimation off (so that a
// calculation never touches the flags under test) and scripted message boxes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Estimate.h"
#include "support/StartedProgram.h"

namespace cmdset_test {

class Scenario : public test_support::StartedProgram {
 protected:
  Scenario() : StartedProgram({.recordDebugOutput = false}) {}
  void SetUp() override;

  // Runs one line and answers its echo: "OK" or the error code in three columns.
  static std::string Run(const std::string& line);
  // Runs the lines in order and fails the test at the first unexpected echo.
  static void RunAll(const std::vector<std::pair<std::string, std::string>>& linesAndEchoes);
  // Runs the line with the estimate's needscalc and modified cleared first.
  static std::string RunWithFlagsCleared(const std::string& line);
  // The estimate's needscalc and modified, which every change sets together.
  static bool Marked();

  // Gives the current estimate a model of the catalogue, as selecting it would.
  static void UseModel(std::string_view shortName);
  // A new component linked as the last child of the parent.
  static core::ComponentRecord* AddChild(core::ComponentRecord* parent, const std::string& name);
  static void MakeCurrent(core::ComponentRecord* component);

  static core::EstimateRecord* Est() { return core::curest; }
  static core::ComponentRecord* Top() { return core::curest->topcomponent; }
  static core::ComponentRecord* Current() { return core::curest->curcomponent; }
};

}  // namespace cmdset_test
