#pragma once
// A started program for the text report suites: built-in models, the
// start-up estimate, message boxes scripted and recorded, the clock fixed at
// 5 March 2024, 14:07:09 with the month-first date order, and a fresh
// directory for the report files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/StartedProgram.h"
#include "support/FileBytes.h"

namespace textreports_test {

class TextReportTest : public test_support::StartedProgram {
 protected:
  TextReportTest() : test_support::StartedProgram({.fixedClock = true, .startupEstimate = true}) {}
  void SetUp() override;
  void TearDown() override;

  // Runs one command line; the last error after it (-1 when it succeeded).
  int Run(const std::string& line);
  // Runs the lines; the first error (-1 when all ran).
  int RunAll(const std::vector<std::string>& lines);
  std::string PathOf(const std::string& name) const;

  std::filesystem::path directory_;
};

using test_support::CrLfLines;
using test_support::ReadBytes;
// The lines that begin a page: a line with a page header's banner.
bool IsBannerLine(const std::string& line);

// The characters of a UTF-8 line, so that columns count characters.
std::u32string Chars(const std::string& utf8);

}  // namespace textreports_test
