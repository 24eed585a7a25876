#pragma once
// A started program for the report and estimate-file tests: built-in models,
// keyword table and the start-up estimate, message boxes scripted, the clock
// fixed, and a fresh directory for the files a test writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/StartedProgram.h"
#include "support/FileBytes.h"

namespace estfiles_test {

class StartedProgram : public test_support::StartedProgram {
 protected:
  StartedProgram() : test_support::StartedProgram({.fixedClock = true, .startupEstimate = true}) {}
  void SetUp() override;
  void TearDown() override;

  // Runs one command line as the command window does; the last error after it.
  int Run(const std::string& line);
  // Runs the lines in order; stops at the first that fails and answers its
  // error (-1 when all ran).
  int RunAll(const std::vector<std::string>& lines);
  // A path in this test's own directory (Restart leaves it).
  std::string PathOf(const std::string& name) const;
  // Names of the estimates in list order.
  static std::vector<std::string> EstimateNames();

  std::filesystem::path directory_;
};

using test_support::CrLfLines;
using test_support::ReadBytes;
using test_support::WriteBytes;
// Lines joined with CR LF after each.
std::string JoinCrLf(const std::vector<std::string>& lines);

// The trailer an estimate file needs, computed here from the lines' bytes
// alone (header and commands through "set auto on").
std::vector<std::string> IndependentTrailer(const std::vector<std::string>& countedLines);

// Command lines that build an estimate named "Source" using most of what an
// estimate file carries: texts, scale factors, labour, phasing, filters,
// SCED, driver ratings and multipliers, reuse settings, costs, labour mix,
// function points, sizes and distributions over a tree of five components.
const std::vector<std::string>& RichEstimateCommands();

}  // namespace estfiles_test
