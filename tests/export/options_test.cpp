#include <gtest/gtest.h>

#include <filesystem>

#include "commands/ReportFiles.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "export/ExportOptions.h"
#include "export/GridFixture.h"
#include "export/WorkbookSupport.h"

namespace export_test {
namespace {

using exports::ExportChoice;

TEST(ExportChoicesTest, Table) {
  struct Case {
    int code;
    bool waterfall;
    bool workbook, text;
    ExportChoice selected;
  };
  const Case cases[] = {
      {155, true, true, true, ExportChoice::Workbook},  {155, false, true, false, ExportChoice::Workbook},
      {84, true, false, true, ExportChoice::Bitmap},    {82, true, false, false, ExportChoice::Bitmap},
      {85, true, false, false, ExportChoice::Bitmap},   {32, false, false, false, ExportChoice::Bitmap},
      {149, true, true, false, ExportChoice::Workbook}, {30, true, true, false, ExportChoice::Workbook},
      {136, true, true, false, ExportChoice::Workbook}, {135, true, true, true, ExportChoice::Workbook},
  };
  for (const Case& c : cases) {
    const exports::ExportChoices choices = exports::InitialExportChoices(c.code, c.waterfall);
    EXPECT_EQ(choices.workbook, c.workbook) << c.code;
    EXPECT_EQ(choices.allReports, c.workbook) << c.code;
    EXPECT_EQ(choices.csv, c.workbook) << c.code;
    EXPECT_EQ(choices.updatePolicy, c.workbook) << c.code;
    EXPECT_TRUE(choices.bitmap) << c.code;
    EXPECT_EQ(choices.legacyText, c.text) << c.code;
    EXPECT_EQ(choices.selected, c.selected) << c.code;
  }
  EXPECT_TRUE(exports::UpdatePolicyEnabled(ExportChoice::Workbook));
  EXPECT_FALSE(exports::UpdatePolicyEnabled(ExportChoice::Csv));
}

TEST(ExportNamesTest, DefaultFileNamesAndLegacyWords) {
  EXPECT_EQ(exports::DefaultExportFileName("Project X", 135, ".rep"), "Project X Detail.rep");
  EXPECT_EQ(exports::DefaultExportFileName("a:b*c", 110, ".csv"), "a b c Names.csv");
  EXPECT_EQ(exports::DefaultExportFileName("Project X", 84, ".bmp"), "Project X Staffing Profile.bmp");
  EXPECT_EQ(exports::LegacyReportWord(8), "RepArchive");
  EXPECT_EQ(exports::LegacyReportWord(155), "Structure");
  EXPECT_EQ(exports::LegacyReportWord(149), "ERROR");
}

class LegacyTextTest : public GridFixture {
 protected:
  TempFolder folder_;
};

TEST_F(LegacyTextTest, ThePathIsHandedOverWhole) {
  core::hooks().WriteStructureTextReport = [] { commands::WriteReportLine("structure"); };
  std::string folder = folder_.Path();
  while (folder.size() < 300) folder += "/" + std::string(60, 'd');
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/say \"hi\" .rep ";
  ASSERT_TRUE(exports::ExportLegacyText(155, path)) << core::LastErrorCode();
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 11u);
}

TEST_F(LegacyTextTest, AReportWithoutAWordIsRefused) {
  EXPECT_FALSE(exports::ExportLegacyText(149, folder_.File("x.rep")));
  EXPECT_EQ(core::LastErrorCode(), 30);
  EXPECT_TRUE(folder_.Names().empty());
}

}  // namespace
}  // namespace export_test
