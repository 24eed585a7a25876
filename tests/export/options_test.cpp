/*
 * Pins the choices an export starts with for a report code, the file name it proposes, and the
 * older text report written through a hook. The first two tests compare plain return values
 * against tables. The LegacyTextTest cases run ExportLegacyText on a folder of their own and look
 * at what reached the disk and at the last error code. Codes such as 155 and 149 recur, so a
 * change to one report's word shows in both the name test and the refusal test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/ReportFiles.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Utf8.h"
#include "export/ExportOptions.h"
#include "export/GridFixture.h"
#include "export/WorkbookSupport.h"

namespace export_test {
namespace {

using exports::ExportChoice;

TEST(ExportChoicesTest, Table) {
  // The workbook and text columns are independent: 84 offers the text report without a workbook,
  // 149 the reverse. Code 155 appears twice because its text report is offered only with waterfall
  // true.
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
    // The next three flags have no column of their own; they must equal the workbook flag in each
    // row, while bitmap is expected in all of them.
    EXPECT_EQ(choices.allReports, c.workbook) << c.code;
    EXPECT_EQ(choices.csv, c.workbook) << c.code;
    EXPECT_EQ(choices.updatePolicy, c.workbook) << c.code;
    EXPECT_TRUE(choices.bitmap) << c.code;
    EXPECT_EQ(choices.legacyText, c.text) << c.code;
    EXPECT_EQ(choices.selected, c.selected) << c.code;
  }
  // The policy depends on the format chosen, so Csv turns it off even for a report that also
  // offers a workbook.
  EXPECT_TRUE(exports::UpdatePolicyEnabled(ExportChoice::Workbook));
  EXPECT_FALSE(exports::UpdatePolicyEnabled(ExportChoice::Csv));
}

TEST(ExportNamesTest, DefaultFileNamesAndLegacyWords) {
  EXPECT_EQ(exports::DefaultExportFileName("Project X", 135, ".rep"), "Project X Detail.rep");
  // Each character a file name may not hold becomes one blank.
  EXPECT_EQ(exports::DefaultExportFileName("a:b*c", 110, ".csv"), "a b c Names.csv");
  EXPECT_EQ(exports::DefaultExportFileName("Project X", 84, ".bmp"), "Project X Staffing Profile.bmp");
  EXPECT_EQ(exports::LegacyReportWord(8), "RepArchive");
  EXPECT_EQ(exports::LegacyReportWord(155), "Structure");
  // 149 has no word, which is why the last test can use it for a refusal.
  EXPECT_EQ(exports::LegacyReportWord(149), "ERROR");
}

// An estimate name may take 255 characters, so "<name> <report><extension>"
// can pass the file system's 255-byte limit: the part before the extension
// is cut, on a whole character once the name is UTF-8.
TEST(ExportNamesTest, ADefaultNamePastTheNameLimitIsCutBeforeItsExtension) {
  const std::string a = "a", e = "\xE9";  // e: two bytes in UTF-8
  auto times = [](const std::string& text, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += text;
    return out;
  };
  struct Case {
    std::string estimate;
    const char* extension;
    std::string expected;  // Windows-1252
  };
  const Case cases[] = {
      {times(a, 245), ".csv", times(a, 245) + " Names.csv"},        // 255 bytes: whole
      {times(a, 246), ".csv", times(a, 246) + " Name.csv"},         // 256: one byte goes
      {times(a, 255), ".rep", times(a, 251) + ".rep"},
      {times(a, 250) + e, ".csv", times(a, 250) + ".csv"},          // the cut would split the e
      {times(a, 249) + e, ".csv", times(a, 249) + e + ".csv"},      // 255 bytes with the e whole
      {times(e, 127) + times(a, 128), ".bmp", times(e, 125) + ".bmp"},
  };
  for (const Case& c : cases) {
    const std::string name = exports::DefaultExportFileName(c.estimate, 110, c.extension);
    EXPECT_EQ(name, c.expected) << c.estimate.size();
    // Measured in UTF-8, since 125 e's take 250 bytes there but 125 in Windows-1252.
    EXPECT_LE(core::Cp1252ToUtf8(name).size(), 255u);
  }
}

class LegacyTextTest : public GridFixture {
 protected:
  TempFolder folder_;
};

TEST_F(LegacyTextTest, ThePathIsHandedOverWhole) {
  core::hooks().WriteStructureTextReport = [] { commands::WriteReportLine("structure"); };
  // Grows by 61 characters a turn to 300 or more, each folder name staying within the 255-byte
  // limit.
  std::string folder = folder_.Path();
  while (folder.size() < 300) folder += "/" + std::string(60, 'd');
  std::filesystem::create_directories(folder);
  // The quotes, inner blank and trailing blank would be lost if the path were split, unquoted or
  // trimmed on its way.
  const std::string path = folder + "/say \"hi\" .rep ";
  ASSERT_TRUE(exports::ExportLegacyText(155, path)) << core::LastErrorCode();
  EXPECT_TRUE(std::filesystem::exists(path));
  // Nine letters of "structure" and two bytes that WriteReportLine adds.
  EXPECT_EQ(std::filesystem::file_size(path), 11u);
}

TEST_F(LegacyTextTest, AReportWithoutAWordIsRefused) {
  EXPECT_FALSE(exports::ExportLegacyText(149, folder_.File("x.rep")));
  EXPECT_EQ(core::LastErrorCode(), 30);
  // The refusal must come before the file is created.
  EXPECT_TRUE(folder_.Names().empty());
}

}  // namespace
}  // namespace export_test
