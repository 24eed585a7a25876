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
#include <map>
#include <sstream>

#include "support/TestPaths.h"
#include "commands/EstimateFileReader.h"
#include "core/Calculate.h"
#include "core/Estimate.h"
#include "core/Sampling.h"
#include "core/UiState.h"
#include "export/csv/CsvExport.h"
#include "export/FileReplace.h"
#include "export/GridFixture.h"
#include "export/workbook/Workbook.h"
#include "export/workbook/WorkbookFile.h"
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
    {"cocomo2_rates", core::TrialChoice::UsePointEstimates},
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

 public:
  exports::GridExtent TabulateGrid(int code, exports::ReportGrid& grid) { return Tabulate(code, grid); }
};

std::string SheetName(int code) { return "Grid " + std::to_string(code); }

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


// A workbook sheet as read back: cell (row, column), both from 1.
using ReadSheet = std::map<std::pair<int, int>, exports::SheetCell>;
using ReadWorkbook = std::map<std::string, ReadSheet>;

// Every grid of the fixture written to one workbook file, a sheet each.
std::string WriteFixtureWorkbook(GridFilesTest& test, const TempFolder& folder, const FixtureCase& f) {
  exports::Workbook workbook;
  for (int code : kCodes) {
    if (!exports::HasGridRoutine(code)) continue;
    exports::ReportGrid grid;
    workbook.Put(exports::SheetFromGrid(SheetName(code), grid, test.TabulateGrid(code, grid)));
  }
  const std::string path = folder.File(std::string(f.fixture) + (f.trials == core::TrialChoice::Trials500 ? "_500" : "") + ".xlsx");
  std::string problem;
  EXPECT_EQ(exports::WriteWorkbook(path, workbook, problem), exports::FileWrite::Written) << problem;
  return path;
}

// The workbook as the program's own reader sees it.
ReadWorkbook ReadWithOwnReader(const std::string& path) {
  exports::LoadedWorkbook loaded;
  std::string problem;
  EXPECT_EQ(exports::LoadWorkbook(path, loaded, problem), exports::LoadStatus::Loaded) << problem;
  ReadWorkbook read;
  for (int code : kCodes) {
    const exports::Sheet* sheet = loaded.workbook.Find(SheetName(code));
    if (sheet == nullptr) continue;
    ReadSheet& cells = read[SheetName(code)];
    for (const auto& [row, rowCells] : sheet->rows) {
      for (const auto& [column, cell] : rowCells) cells[{row + 1, column + 1}] = cell;
    }
  }
  return read;
}

// "AB" -> 28.
int ColumnNumber(const std::string& letters) {
  int column = 0;
  for (char ch : letters) column = column * 26 + (ch - 'A' + 1);
  return column;
}

// The workbook as openpyxl sees it: readback.py prints each cell as
// "cell <sheet>!<reference> <n|s> <value>".
ReadWorkbook ReadWithOpenpyxl(const std::string& path) {
  ReadWorkbook read;
  for (const std::string& line : ReadBack(path)) {
    if (line.rfind("cell ", 0) != 0) continue;
    const size_t bang = line.find('!');
    const size_t blank = line.find(' ', bang);
    if (bang == std::string::npos || blank == std::string::npos || blank + 3 > line.size()) {
      ADD_FAILURE() << line;
      continue;
    }
    const std::string reference = line.substr(bang + 1, blank - bang - 1);
    const size_t digits = reference.find_first_of("0123456789");
    exports::SheetCell cell;
    cell.number = line[blank + 1] == 'n';
    cell.text = line.substr(blank + 3);
    if (cell.number) cell.value = std::stod(cell.text);
    read[line.substr(5, bang - 5)][{std::stoi(reference.substr(digits)), ColumnNumber(reference.substr(0, digits))}] =
        cell;
  }
  return read;
}

// Each sheet holds the cells of its expected grid, and nothing more: a text
// as it stands, a number as the value of its text without padding blanks and
// group commas.
void ExpectSheetsEqualTheGrids(GridFilesTest& test, const FixtureCase& f, const ReadWorkbook& read) {
  for (int code : kCodes) {
    if (!exports::HasGridRoutine(code)) continue;
    exports::ReportGrid expected;
    const exports::GridExtent extent = test.TabulateGrid(code, expected);
    const auto sheet = read.find(SheetName(code));
    ASSERT_NE(sheet, read.end()) << f.fixture << " " << code;
    int filled = 0;
    for (int row = 1; row <= extent.rows; ++row) {
      for (int column = 1; column <= extent.columns; ++column) filled += expected.Cell(column, row).empty() ? 0 : 1;
    }
    int read_cells = 0;
    for (const auto& [where, cell] : sheet->second) {
      const auto [row, column] = where;
      const std::string& text = expected.Cell(column, row);
      const std::string place = std::string(f.fixture) + " " + std::to_string(code) + " row " + std::to_string(row) +
                                " column " + std::to_string(column);
      read_cells += cell.text.empty() ? 0 : 1;
      if (!cell.number) {
        EXPECT_EQ(cell.text, core::TextToUtf8(text)) << place;
        continue;
      }
      std::string digits;
      for (char ch : text) {
        if (ch != ' ' && ch != ',') digits += ch;
      }
      ASSERT_FALSE(digits.empty()) << place;
      EXPECT_NEAR(cell.value, std::stod(digits), 1e-9 * std::max(1.0, std::abs(cell.value))) << place;
    }
    EXPECT_EQ(read_cells, filled) << f.fixture << " " << code;
  }
}

// Every grid written to a workbook file and read back by the program's own
// reader (which live update and export into an existing workbook rely on)
// holds the cells of its expected file.
TEST_F(GridFilesTest, WorkbookSheetsReadBackAsTheExpectedFiles) {
  if (std::getenv("PELMAR_WRITE_GRIDS") != nullptr) GTEST_SKIP() << "the files are being written";
  TempFolder folder;
  for (const FixtureCase& f : kFixtures) {
    Restart();
    Load(f);
    ExpectSheetsEqualTheGrids(*this, f, ReadWithOwnReader(WriteFixtureWorkbook(*this, folder, f)));
  }
}

// The same workbooks as a spreadsheet program sees them (openpyxl).
TEST_F(GridFilesTest, WorkbookSheetsReadByOpenpyxlAsTheExpectedFiles) {
  if (std::getenv("PELMAR_WRITE_GRIDS") != nullptr) GTEST_SKIP() << "the files are being written";
  REQUIRE_OPENPYXL();
  TempFolder folder;
  for (const FixtureCase& f : kFixtures) {
    Restart();
    Load(f);
    ExpectSheetsEqualTheGrids(*this, f, ReadWithOpenpyxl(WriteFixtureWorkbook(*this, folder, f)));
  }
}

}  // namespace
}  // namespace export_test
