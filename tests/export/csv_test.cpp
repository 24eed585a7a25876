/*
 * Checks CSV export at two levels: the lines made from a grid in memory, then the files written
 * for report 110 of the current estimate. The file tests share a fixture whose temporary folder
 * receives the output, and they read the bytes back to check line ends, quoting, links,
 * permissions and failure.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/Messages.h"
#include "export/csv/CsvExport.h"
#include "export/GridFixture.h"
#include "export/WorkbookSupport.h"

namespace export_test {
namespace {

TEST(CsvLinesTest, TrailingEmptyCellsGoAndSpecialCellsAreQuoted) {
  exports::ReportGrid grid;
  // Set takes the column before the row: column 3 of row 1 gives two empty cells first, ",,third".
  grid.Set(3, 1, "third");
  grid.Set(1, 2, "a");
  grid.Set(5, 2, "e");
  grid.Set(1, 3, "1,234");
  grid.Set(2, 3, "say \"hi\", then");
  grid.Set(3, 3, "plain \"quote\"");
  grid.Set(1, 5, "Caf\xE9");
  // The literal is split before the e because \x9F would otherwise take it in as another hex
  // digit.
  grid.Set(2, 5, "Gr\xC3\xB6\xC3\x9F" "e");
  const std::vector<std::string> lines = exports::CsvLines(grid, {5, 6});
  // Row 4 was never set but still gives an empty line, so row 5 stays fifth.
  const std::vector<std::string> expected = {",,third",
                                             "a,,,,e",
                                             "\"1,234\",\"say \"\"hi\"\", then\",\"plain \"\"quote\"\"\"",
                                             "",
                                             // Windows-1252 from an older file, and UTF-8 as it is.
                                             "Caf\xC3\xA9,Gr\xC3\xB6\xC3\x9F" "e"};
  EXPECT_EQ(lines, expected);
}

class CsvExportTest : public GridFixture {
 protected:
  // GoogleTest builds the fixture anew for each test, so no test sees another's files.
  TempFolder folder_;
};

TEST_F(CsvExportTest, NamesReportHasCrLfLinesAndItsCommaCellQuoted) {
  Run({"estcomment \"first, second\""});
  const std::string path = folder_.File("Estimate1 Names.csv");
  ASSERT_TRUE(exports::ExportCsv(core::curest, 110, path));
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.substr(0, 27), "Estimate Name,Estimate ID,F");
  EXPECT_NE(text.find("\r\nEstimate1,"), std::string::npos);
  EXPECT_NE(text.find(",\"first, second\"\r\n"), std::string::npos) << text;
  size_t lineEnds = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++lineEnds;
      EXPECT_EQ(text[i - 1], '\r');
    }
  }
  // Two line ends: one after the headings, one after the estimate's row, so the last line is ended
  // too.
  EXPECT_EQ(lineEnds, 2u);
}

TEST_F(CsvExportTest, ALinkedPrivateFileIsReplacedThroughItsLink) {
  namespace fs = std::filesystem;
  const std::string real = folder_.File("real.csv");
  const std::string link = folder_.File("link.csv");
  std::ofstream(real) << "old";
  ::chmod(real.c_str(), 0600);
  fs::create_symlink(real, link);
  ASSERT_TRUE(exports::ExportCsv(core::curest, 110, link));
  // Renaming a new file over the link's own path would fail here, leaving real.csv with its old
  // text.
  EXPECT_TRUE(fs::is_symlink(link));
  std::ifstream in(real, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.substr(0, 13), "Estimate Name");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  // The mask drops the file type bits, leaving the permissions to compare.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(CsvExportTest, AFailedExportShowsTheErrorAndLeavesNoFile) {
  EXPECT_FALSE(exports::ExportCsv(core::curest, 110, folder_.File("missing/x.csv")));
  EXPECT_EQ(core::LastErrorCode(), 24);
  EXPECT_TRUE(folder_.Names().empty());
}

}  // namespace
}  // namespace export_test
