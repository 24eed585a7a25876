#pragma once
// A started program with the start-up estimate "Estimate1" (COCOMO family)
// and a fixed clock, and helpers that tabulate a report of the current
// estimate.
#include <string>

#include "core/Estimate.h"
#include "export/LiveUpdate.h"
#include "export/WorkbookExport.h"
#include "export/grids/GridReport.h"
#include "support/StartedProgram.h"

namespace export_test {

class GridFixture : public test_support::StartedProgram {
 protected:
  GridFixture() : StartedProgram({.recordDebugOutput = true, .fixedClock = true, .startupEstimate = true}) {}

  // Runs the lines; each must succeed.
  void Run(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) ASSERT_EQ(test_support::RunLine(line), "OK") << line;
  }

  exports::GridExtent Tabulate(int code, exports::ReportGrid& grid) {
    return exports::GridReport(code, exports::MakeGridContext(core::curest), grid);
  }
};

// The workbook export's state made anew for each test, with its hooks.
class ExportFixture : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    exports::ResetWorkbookExport();
    exports::ResetLiveUpdate();
    exports::InstallExportHooks();
  }
  void TearDown() override {
    exports::ResetWorkbookExport();
    exports::ResetLiveUpdate();
    GridFixture::TearDown();
  }
};

}  // namespace export_test
