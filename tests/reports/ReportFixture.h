#pragma once
// The page-report suites' world: a started program with a fixed clock, the
// fixture estimates of tests/data/reports read from their command files and
// calculated, and pages drawn on a recording canvas with synthetic metrics
// (body characters 7 px wide, body lines 16 px, title characters 16 px,
// title lines 24 px), so M = 20, G = 4 and LH = 16 on a page 632 wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PageRecord.h"
#include "reports/ReportToCanvas.h"
#include "support/StartedProgram.h"

namespace core {
struct ComponentRecord;
}

namespace reports_test {

inline constexpr int kM = 20, kG = 4, kLH = 16;

struct DrawnPage {
  platform::PageRecord page;
  reports::PageResult result;
  // The texts (trimmed of blanks at both ends) in drawing order.
  std::vector<std::string> Texts() const;
  bool Has(const std::string& trimmed) const;
  // The first text item whose trimmed text is this; none when there is none.
  const platform::PageItem* Find(const std::string& trimmed) const;
  int Count(const std::string& trimmed) const;
};

class ReportTest : public test_support::StartedProgram {
 protected:
  ReportTest() : test_support::StartedProgram({.fixedClock = true, .startupEstimate = true}) {}
  void SetUp() override;
  void TearDown() override;

  // Reads tests/data/reports/<name>.cmd into the current estimate and
  // calculates it.
  void Load(const std::string& name);
  static void Calculate();
  // Restarts the program and loads the fixture.
  void Fresh(const std::string& name);
  // Gives the current estimate n more leaves "Leaf0".. in increment 1 under
  // its top component and calculates it.
  void AddLeaves(int n);
  // The current estimate's component of this name; none when there is none.
  static core::ComponentRecord* Named(const std::string& name);
  // The y of the first text whose trimmed text is this; -1 when none.
  static int RowOf(const DrawnPage& page, const std::string& trimmed);
  DrawnPage Draw(int code, int page = 1, bool headers = true, platform::PageRect rect = {0, 0, 632, 1085});

  platform::SyntheticMetrics metrics_;
};

}  // namespace reports_test
