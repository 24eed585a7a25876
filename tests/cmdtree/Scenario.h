#pragma once
// A started program for the scenario tests of the tree, estimate and
// worksheet commands: the built-in models, an estimate "Estimate1", automatic
// estimation off, message boxes answered from a script and recorded.
// Command lines run through the command executor as the command window runs
// them, and the tests read back the echoed codes, the tree and the values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Estimate.h"
#include "support/StartedProgram.h"

namespace cmdtree_test {

// The echoed code of a line: "OK" or the error number in three columns.
std::string Code(int error);
inline const std::string kOk = "OK";

class Scenario : public test_support::StartedProgram {
 protected:
  Scenario() : StartedProgram({.recordDebugOutput = false, .trimBoxTexts = true}) {}
  void SetUp() override;

  // Runs one line and answers the code it echoed.
  std::string Run(const std::string& line);
  // Runs the lines and answers their echoed codes, one per line.
  std::vector<std::string> RunAll(const std::vector<std::string>& lines);
  // Runs the lines and expects each to succeed.
  void Build(const std::vector<std::string>& lines);

  // The next question is answered with OK (true) or Cancel (false).
  void Answer(bool ok);
  // BoxTexts: the texts without their leading blanks, since SetUp or the last
  // ClearBoxes.
  void ClearBoxes() { boxes_.Clear(); }

  core::EstimateRecord* Est() const { return core::curest; }
  core::ComponentRecord* Current() const { return core::curest->curcomponent; }
  core::ComponentRecord* Top() const { return core::curest->topcomponent; }
  // The current estimate's component of that name, or none.
  core::ComponentRecord* Named(const std::string& name) const;
  // Selects a catalogue model for the current estimate (no model command is
  // needed for that here) and resets its settings from it.
  void UseModel(const std::string& shortName);
};

// The shape of a tree written as name(children...), e.g. "T(A(A1,A2),B)".
std::string Shape(const core::ComponentRecord* top);
// Every component's name and level in pre-order, e.g. "T1 A2 A13".
std::string Levels(const core::ComponentRecord* top);
// True when every sibling chain is linked both ways, every child names its
// parent, and every parent keeps its last child and the lowest and highest
// increment of its leaves.
bool LinksConsistent(const core::ComponentRecord* top);
// The names of the estimates in list order, e.g. "Estimate1 A B".
std::string EstimateNames();

}  // namespace cmdtree_test
