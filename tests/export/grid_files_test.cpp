// Every grid of four fixture estimates against its expected CSV file under
// tests/data/grids (see the README there for what was checked by hand).
//
// With PELMAR_WRITE_GRIDS=1 in the environment the files are written instead
// of compared; a rewritten file must be checked by hand again before it is
// committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "commands/EstimateFileReader.h"
#include "core/Calculate.h"
#include "core/Estimate.h"
#include "core/Sampling.h"
#include "core/UiState.h"
#include "export/CsvExport.h"
#include "export/FileReplace.h"
#include "export/GridFixture.h"
#include "export/Workbook.h"
#include "export/WorkbookFile.h"
#include "export/WorkbookSupport.h"
#include "core/Utf8.h"

namespace export_test {
namespace {

struct FixtureCase {
  const char* fixture;  // tests/data/reports/<fixture>.cmd
  core::TrialChoice trials;
};

const FixtureCase kFixtures[] = {
    {"cocomo2_mc", core::TrialChoice::UsePointEstimates},
    {"cocomo2_mc", core::TrialChoice::Trials500},
    {"cocomo81_two", core::TrialChoice::UsePointEstimates},
    {"cosysmo", core::TrialChoice::UsePointEstimates},
};

const int kCodes[] = {1, 30, 37, 41, 61, 64, 92, 93, 100, 131, 132, 135, 136, 143, 149, 150, 151, 155, 8};

std::string ExpectedPath(const FixtureCase& f, int code) {
  std::string name = f.fixture;
  if (f.trials == core::TrialChoice::Trials500) name += "_500";
  return std::string(PELMAR_TEST_DATA) + "/grids/" + name + "_" + std::to_string(code) + ".csv";
}

std::string CsvText(const exports::ReportGrid& grid, exports::GridExtent extent) {
  std::string text;
  for (const std::string& line : exports::CsvLines(grid, extent)) text += line + "\n";
  return text;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class GridFilesTest : public GridFixture {
 protected:
  void Load(const FixtureCase& f) {
    core::MonteCarloTrials = f.trials;
    core::ResetRandomGenerator();  // the same trials whatever ran before
    commands::ReadTextCommandFile(std::string(PELMAR_TEST_DATA) + "/reports/" + f.fixture + ".cmd");
    bool failed = false;
    core::CalculateEstimate(failed);
    ASSERT_FALSE(failed);
  }
  void TearDown() override { core::MonteCarloTrials = core::TrialChoice::UsePointEstimates; }
};

TEST_F(GridFilesTest, EveryGridEqualsItsExpectedFile) {
  const bool write = std::getenv("PELMAR_WRITE_GRIDS") != nullptr;
  for (const FixtureCase& f : kFixtures) {
    Restart();
    Load(f);
    for (int code : kCodes) {
      if (!exports::HasGridRoutine(code)) continue;
      exports::ReportGrid grid;
      const std::string text = CsvText(grid, Tabulate(code, grid));
      const std::string path = ExpectedPath(f, code);
      if (write) {
        ASSERT_EQ(exports::WriteFileBytes(path, text), exports::FileWrite::Written) << path;
        continue;
      }
      EXPECT_EQ(text, ReadAll(path)) << path;
    }
  }
}


// Some grids leave results behind (the Risk grid sorts the trial arrays, the
// size accessors store sizes and the increment count): exported in the
// opposite order, every grid is still the same.
TEST_F(GridFilesTest, ExportOrderChangesNoGrid) {
  if (std::getenv("PELMAR_WRITE_GRIDS") != nullptr) GTEST_SKIP() << "the files are being written";
  for (const FixtureCase& f : kFixtures) {
    Restart();
    Load(f);
    for (auto code = std::rbegin(kCodes); code != std::rend(kCodes); ++code) {
      if (!exports::HasGridRoutine(*code)) continue;
      exports::ReportGrid grid;
      const std::string text = CsvText(grid, Tabulate(*code, grid));
      EXPECT_EQ(text, ReadAll(ExpectedPath(f, *code))) << *code;
    }
  }
}


// Every grid written to a workbook file and read back holds the cells of its
// expected file (a cell written as a number without its padding blanks).
TEST_F(GridFilesTest, WorkbookSheetsReadBackAsTheExpectedFiles) {
  if (std::getenv("PELMAR_WRITE_GRIDS") != nullptr) GTEST_SKIP() << "the files are being written";
  TempFolder folder;
  for (const FixtureCase& f : kFixtures) {
    Restart();
    Load(f);
    exports::Workbook workbook;
    std::vector<int> written;
    for (int code : kCodes) {
      if (!exports::HasGridRoutine(code)) continue;
      exports::ReportGrid grid;
      workbook.Put(exports::SheetFromGrid("Grid " + std::to_string(code), grid, Tabulate(code, grid)));
      written.push_back(code);
    }
    const std::string path = folder.File(std::string(f.fixture) + ".xlsx");
    std::string problem;
    ASSERT_EQ(exports::WriteWorkbook(path, workbook, problem), exports::FileWrite::Written) << problem;
    exports::LoadedWorkbook loaded;
    ASSERT_EQ(exports::LoadWorkbook(path, loaded, problem), exports::LoadStatus::Loaded) << problem;
    for (int code : written) {
      exports::ReportGrid expected;
      const exports::GridExtent extent = Tabulate(code, expected);
      int filled = 0;
      for (int row = 1; row <= extent.rows; ++row) {
        for (int column = 1; column <= extent.columns; ++column) filled += expected.Cell(column, row).empty() ? 0 : 1;
      }
      int read = 0;
      const exports::Sheet* sheet = loaded.workbook.Find("Grid " + std::to_string(code));
      ASSERT_NE(sheet, nullptr) << code;
      for (const auto& [row, cells] : sheet->rows) {
        for (const auto& [column, cell] : cells) {
          const std::string& text = expected.Cell(column + 1, row + 1);
          const std::string where = std::string(f.fixture) + " " + std::to_string(code) + " row " +
                                    std::to_string(row + 1) + " column " + std::to_string(column + 1);
          read += cell.text.empty() ? 0 : 1;
          if (!cell.number) {
            EXPECT_EQ(cell.text, core::Cp1252ToUtf8(text)) << where;
            continue;
          }
          std::string digits;
          for (char ch : text) {
            if (ch != ' ' && ch != ',') digits += ch;
          }
          EXPECT_NEAR(cell.value, std::stod(digits), 1e-9 * std::max(1.0, std::abs(cell.value))) << where;
        }
      }
      EXPECT_EQ(read, filled) << f.fixture << " " << code;
    }
  }
}

}  // namespace
}  // namespace export_test
