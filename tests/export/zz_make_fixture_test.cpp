/*
 * Exports a small scripted estimate and leaves its workbook at a fixed path in /tmp; a second,
 * independent test loads a workbook from another path and prints the loader's status, losses and
 * sheets without checking them.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include "export/GridFixture.h"
#include "export/WorkbookExport.h"
#include "export/WorkbookSupport.h"
namespace export_test {
namespace {
class MakeFixture : public GridFixture {};
TEST_F(MakeFixture, Make) {
  TempFolder folder;
  exports::ResetWorkbookExport();
  exports::Folders().workbooks = folder.Path();
  Run({"dbselect COCOMO_85", "ndsi 12500", "subcomp Parser", "dsi 2300"});
  // A failed export returns from the test here, so /tmp keeps whatever copy it had.
  ASSERT_TRUE(exports::ExportAllReports(core::curest));
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, true));
  // Without overwrite_existing, copy_file would throw on a second run, when the target exists.
  std::filesystem::copy_file(exports::WorkbookPath(core::curest), "/tmp/h54r_own.xlsx",
                             std::filesystem::copy_options::overwrite_existing);
  exports::ResetWorkbookExport();
}
}  // namespace
}  // namespace export_test
#include "export/WorkbookFile.h"
#include <cstdlib>
namespace export_test {
namespace {
TEST(ProbeLo, Lost) {
  exports::LoadedWorkbook loaded;
  std::string problem;
  const char* path = std::getenv("PROBE");
  // PROBE picks the workbook; only an unset variable gives the default, as an empty one is passed
  // on as the path.
  auto status = exports::LoadWorkbook(path ? path : "/tmp/h54r_lo/out/own.xlsx", loaded, problem);
  std::cout << "status " << int(status) << " " << problem << "\n";
  for (auto& l : loaded.lost) std::cout << "lost: " << l << "\n";
  for (auto& s : loaded.workbook.sheets) std::cout << "sheet " << s.name << " rows " << s.rows.size() << " marker " << s.HasMarker() << "\n";
}
}  // namespace
}  // namespace export_test
