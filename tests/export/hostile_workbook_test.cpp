// Hand-made hostile workbooks (made by make_hostile.py): each is refused as
// a workbook that cannot be kept, or read within the reader's limits.
#include <gtest/gtest.h>

#include <time.h>

#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <thread>

#include "export/HostileWorkbooks.h"
#include "export/workbook/writer/SheetXml.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/update/WorkbookUpdate.h"
#include "export/WorkbookSupport.h"
#include "export/workbook/xml/XmlParts.h"

namespace export_test {
namespace {

using exports::LoadStatus;
using exports::WorkbookLimits;

struct Case {
  const char* kind;
  LoadStatus status;
  // What the workbook read must hold; only for a workbook that loads.
  std::function<void(const exports::LoadedWorkbook&)> check;
  bool smallBudget = false;  // read with budgets of 1 MiB (make_hostile.py's SMALL_BUDGET)
};

constexpr unsigned long long kSmallBudget = 1024 * 1024;

const exports::Sheet& Mine(const exports::LoadedWorkbook& loaded) {
  static const exports::Sheet none;
  return loaded.workbook.sheets.empty() ? none : loaded.workbook.sheets[0];
}

void OneCellAt(const exports::LoadedWorkbook& loaded, int row, int column) {
  const exports::Sheet& sheet = Mine(loaded);
  ASSERT_EQ(sheet.rows.size(), 1u);
  ASSERT_EQ(sheet.rows.begin()->second.size(), 1u);
  EXPECT_NE(sheet.CellAt(row, column), nullptr);
}

const Case kCases[] = {
    {"plain", LoadStatus::Loaded, [](const auto& l) { OneCellAt(l, 2, 1); }},
    {"last column", LoadStatus::Loaded, [](const auto& l) { OneCellAt(l, 0, WorkbookLimits::kColumns - 1); }},
    {"column past the last", LoadStatus::Unreadable, nullptr},
    {"four letters", LoadStatus::Unreadable, nullptr},
    {"nine letters", LoadStatus::Unreadable, nullptr},
    {"last row", LoadStatus::Loaded, [](const auto& l) { OneCellAt(l, WorkbookLimits::kRows - 1, 0); }},
    {"row past the last", LoadStatus::Unreadable, nullptr},
    {"huge row number", LoadStatus::Unreadable, nullptr},
    {"cell after the last column", LoadStatus::Unreadable, nullptr},
    // Kept sparsely: each row holds its one cell, not the columns before it.
    {"far cell in every row", LoadStatus::Loaded,
     [](const auto& l) {
       const exports::Sheet& sheet = Mine(l);
       ASSERT_EQ(sheet.rows.size(), 4000u);
       for (const auto& [row, cells] : sheet.rows) ASSERT_EQ(cells.size(), 1u) << row;
       EXPECT_EQ(sheet.CellAt(3999, WorkbookLimits::kColumns - 1)->text, "4000");
     }},
    // What reading costs bounds it, not a count of cells below what this
    // program writes itself.
    {"a million cells", LoadStatus::Loaded,
     [](const auto& l) {
       size_t cells = 0;
       for (const auto& [row, columns] : Mine(l).rows) cells += columns.size();
       EXPECT_EQ(cells, 1'000'000u);
     }},
    {"cells past the held budget", LoadStatus::Unreadable, nullptr, true},
    {"shared texts past the held budget", LoadStatus::Unreadable, nullptr, true},
    {"part unpacking past the budget", LoadStatus::Unreadable, nullptr, true},
    // The parser's own bounds, met before it stores anything.
    {"most attributes", LoadStatus::Loaded, [](const auto& l) { OneCellAt(l, 0, 0); }},
    {"attributes past the bound", LoadStatus::Unreadable, nullptr},
    {"a million attributes on one cell", LoadStatus::Unreadable, nullptr},
    {"deepest nesting", LoadStatus::Loaded, [](const auto& l) { OneCellAt(l, 0, 0); }},
    {"nesting past the bound", LoadStatus::Unreadable, nullptr},
    {"nested three million deep", LoadStatus::Unreadable, nullptr},
    // Read whole, and cut to what a cell holds.
    {"longest text", LoadStatus::Loaded,
     [](const auto& l) {
       EXPECT_EQ(Mine(l).CellAt(0, 0)->text.size(), exports::kMostCellCharacters);
       EXPECT_TRUE(Holds(l.lost, "the ends of texts longer than a cell holds"));
     }},
    {"text past the bound", LoadStatus::Unreadable, nullptr},
    {"document type", LoadStatus::Unreadable, nullptr},
    {"overlapping column widths", LoadStatus::Unreadable, nullptr},
    // One picture's bytes, held once for all the anchors that show it.
    {"one picture, many anchors", LoadStatus::Loaded,
     [](const auto& l) {
       const std::vector<exports::SheetPicture>& pictures = Mine(l).pictures;
       ASSERT_EQ(pictures.size(), 500u);
       for (const exports::SheetPicture& picture : pictures) ASSERT_EQ(picture.data, pictures[0].data);
       EXPECT_GT(pictures[0].data->size(), 1u << 20);
     }},
    {"too many pictures", LoadStatus::Unreadable, nullptr},
    {"picture past the last row", LoadStatus::Unreadable, nullptr},
    {"entry without a name", LoadStatus::Loaded,
     [](const auto& l) {
       EXPECT_TRUE(Holds(l.lost, "other content (a part without a name)"));
       OneCellAt(l, 0, 0);
     }},
};

TEST(HostileWorkbookTest, EachIsRefusedOrReadWithinTheLimits) {
  TempFolder folder;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    const std::string path = folder.File(std::string(c.kind) + ".xlsx");
    ASSERT_EQ(test_support::RunProgram("/usr/bin/python3", {ScriptPath("make_hostile.py"), path, c.kind},
                                       path + ".err")
                  .status,
              0);
    exports::LoadedWorkbook loaded;
    std::string problem;
    exports::LoadOptions options;
    if (c.smallBudget) options.budget = exports::ReadBudget{kSmallBudget, kSmallBudget};
    EXPECT_EQ(exports::LoadWorkbook(path, loaded, problem, options), c.status) << problem;
    if (c.status == LoadStatus::Unreadable) {
      EXPECT_FALSE(problem.empty());
      EXPECT_TRUE(loaded.workbook.sheets.empty());
    }
    if (c.check) c.check(loaded);
  }
}

std::vector<std::string> SheetNamesOf(const exports::Workbook& workbook) {
  std::vector<std::string> names;
  for (const exports::Sheet& sheet : workbook.sheets) names.push_back(sheet.name);
  return names;
}

size_t CellsOf(const exports::Sheet& sheet) {
  size_t cells = 0;
  for (const auto& [row, columns] : sheet.rows) cells += columns.size();
  return cells;
}

// The workbook read is one the writer writes.
void WritesBack(const exports::Workbook& workbook, const TempFolder& folder) {
  std::string problem;
  EXPECT_TRUE(exports::SaveWorkbook(folder.File("written.xlsx"), workbook, problem)) << problem;
}

// The one cell of sheet "Mine" (hostile::OneCellEntries), read beside
// `entries` unknown entries under the folder, each lost, and the cells'
// formatting (the file has no styles part).
void OneCellBeside(const exports::LoadedWorkbook& l, size_t entries, const std::string& folder) {
  ASSERT_EQ(SheetNamesOf(l.workbook), std::vector<std::string>{"Mine"});
  EXPECT_EQ(l.workbook.sheets[0].CellAt(0, 0)->text, "1");
  EXPECT_EQ(l.lostCount, entries + 1);
  if (entries > 0) {
    ASSERT_FALSE(l.lost.empty());
    EXPECT_EQ(l.lost.front().rfind("other content (" + folder, 0), 0u) << l.lost.front();
  }
}

// What the rows that are read must hold.
const std::map<std::string, std::function<void(const exports::LoadedWorkbook&, const TempFolder&)>> kReadRows = {
    {"sheet names the writer refuses",
     [](const exports::LoadedWorkbook& l, const TempFolder& folder) {
       EXPECT_EQ(SheetNamesOf(l.workbook), (std::vector<std::string>{"Kept", "Detail", "Also kept"}));
       for (const std::string& name : std::vector<std::string>{"a/b", "DETAIL", std::string(40, 'n'), "'quoted'"}) {
         EXPECT_TRUE(Holds(l.lost, "sheet \"" + name + "\"")) << name;
       }
       WritesBack(l.workbook, folder);
     }},
    {"more sheets than a workbook holds",
     [](const exports::LoadedWorkbook& l, const TempFolder& folder) {
       ASSERT_EQ(static_cast<long>(l.workbook.sheets.size()), exports::kMostSheets);
       EXPECT_EQ(l.workbook.sheets.back().name, "S" + std::to_string(exports::kMostSheets - 1));
       EXPECT_EQ(l.lost.size(), 10u);
       EXPECT_TRUE(Holds(l.lost, "sheet \"S" + std::to_string(exports::kMostSheets + 9) + "\""));
       WritesBack(l.workbook, folder);
     }},
    {"a text longer than a cell holds",
     [](const exports::LoadedWorkbook& l, const TempFolder& folder) {
       EXPECT_EQ(l.workbook.sheets.at(0).CellAt(0, 0)->text, std::string(exports::kMostCellCharacters, 'x'));
       EXPECT_TRUE(Holds(l.lost, "the ends of texts longer than a cell holds"));
       WritesBack(l.workbook, folder);
     }},
    // The first dozen items are kept to be shown, the others counted.
    {"unknown entries",
     [](const exports::LoadedWorkbook& l, const TempFolder&) {
       ASSERT_EQ(l.lost.size(), 12u);
       EXPECT_EQ(l.lostCount, 5'000u);
       EXPECT_EQ(l.lost.back(), "other content (custom/item11)");
       EXPECT_EQ(SheetNamesOf(l.workbook), std::vector<std::string>{"Mine"});
     }},
    {"400,000 distinct shared texts of 16 characters",
     [](const exports::LoadedWorkbook& l, const TempFolder&) {
       EXPECT_EQ(SheetNamesOf(l.workbook), std::vector<std::string>{"Mine"});
       EXPECT_TRUE(l.lost.empty());
     }},
    {"a sheet out of order",
     [](const exports::LoadedWorkbook& l, const TempFolder& folder) {
       EXPECT_EQ(CellsOf(l.workbook.sheets.at(0)), 2'000u);
       WritesBack(l.workbook, folder);
     }},
    {"shared texts and a sheet out of order",
     [](const exports::LoadedWorkbook& l, const TempFolder&) { EXPECT_EQ(CellsOf(l.workbook.sheets.at(0)), 2'000u); }},
    // A font or a number format longer than any workbook's is one the
    // model cannot hold.
    {"a font of settings of a megabyte",
     [](const exports::LoadedWorkbook& l, const TempFolder&) {
       EXPECT_EQ(l.lost, std::vector<std::string>{"formatting"});
       EXPECT_EQ(l.workbook.sheets.at(0).CellAt(0, 0)->text, "1");
     }},
    {"number formats of a megabyte",
     [](const exports::LoadedWorkbook& l, const TempFolder&) {
       EXPECT_EQ(l.lost, std::vector<std::string>{"formatting"});
     }},
    {"colours of a megabyte",
     [](const exports::LoadedWorkbook& l, const TempFolder&) {
       EXPECT_EQ(l.lost, std::vector<std::string>{"formatting"});
       EXPECT_EQ(l.workbook.sheets.at(0).CellAt(0, 0)->text, "1");
     }},
    {"fonts in one alternative beside many of none",
     [](const exports::LoadedWorkbook& l, const TempFolder&) {
       EXPECT_EQ(l.lost, std::vector<std::string>{"formatting"});
       EXPECT_EQ(l.workbook.sheets.at(0).CellAt(0, 0)->text, "1");
     }},
    {"empty entries by the hundred thousand beside four sheets",
     [](const exports::LoadedWorkbook& l, const TempFolder&) {
       EXPECT_EQ(SheetNamesOf(l.workbook), (std::vector<std::string>{"S0", "S1", "S2", "S3"}));
       // Each entry, and the cells' formatting (the file has no styles part).
       EXPECT_EQ(l.lostCount, 2'001u);
       ASSERT_FALSE(l.lost.empty());
       EXPECT_EQ(l.lost.front(), "other content (e/0)");
     }},
    {"names in one bucket of a name hash",
     [](const exports::LoadedWorkbook& l, const TempFolder&) { OneCellBeside(l, 2'000, "x/"); }},
    {"end records by the thousand in the last 64 KB",
     [](const exports::LoadedWorkbook& l, const TempFolder&) { OneCellBeside(l, 0, ""); }},
    {"an end record's signature in the comment",
     [](const exports::LoadedWorkbook& l, const TempFolder&) { OneCellBeside(l, 0, ""); }},
    {"a sheet part of a capital beside its relationships",
     [](const exports::LoadedWorkbook& l, const TempFolder&) {
       ASSERT_EQ(SheetNamesOf(l.workbook), std::vector<std::string>{"Mine"});
       EXPECT_EQ(l.workbook.sheets[0].CellAt(0, 0)->text, "1");
       EXPECT_TRUE(l.workbook.sheets[0].HasMarker());
     }},
    {"large-file end records by the hundred in the last 64 KB",
     [](const exports::LoadedWorkbook& l, const TempFolder&) { OneCellBeside(l, 0, ""); }},
    {"extra fields by the thousand on both headers, two end records",
     [](const exports::LoadedWorkbook& l, const TempFolder&) { OneCellBeside(l, 4, "e/"); }},
    {"one-byte extra fields filling the directory",
     [](const exports::LoadedWorkbook& l, const TempFolder&) { OneCellBeside(l, 10, "e/"); }},
    {"relationship ids of 255 characters",
     [](const exports::LoadedWorkbook& l, const TempFolder&) { EXPECT_TRUE(l.lost.empty()) << l.lost.front(); }},
    // Of a title, no more is kept than is compared.
    {"a title of a megabyte",
     [](const exports::LoadedWorkbook& l, const TempFolder&) {
       EXPECT_EQ(l.workbook.title, std::string(1024, 't'));
     }},
    // What is lost is shown as far as a screen holds it.
    {"entry names of 60,000 characters",
     [](const exports::LoadedWorkbook& l, const TempFolder&) {
       EXPECT_EQ(l.lostCount, 20u);
       ASSERT_EQ(l.lost.size(), 12u);
       EXPECT_EQ(l.lost[0], "other content (custom/0" + std::string(600 - 23, 'n'));
     }},
    {"cell formats by the million",
     [](const exports::LoadedWorkbook& l, const TempFolder&) { EXPECT_TRUE(l.lost.empty()) << l.lost.front(); }},
    // No more of a text is gathered than a cell holds.
    {"a shared text of many runs",
     [](const exports::LoadedWorkbook& l, const TempFolder& folder) {
       EXPECT_EQ(l.workbook.sheets.at(0).CellAt(0, 0)->text, std::string(exports::kMostCellCharacters, 'x'));
       EXPECT_TRUE(Holds(l.lost, "the ends of texts longer than a cell holds"));
       WritesBack(l.workbook, folder);
     }},
};

void ExpectOutcome(hostile::Outcome outcome, LoadStatus status, const std::string& problem) {
  switch (outcome) {
    case hostile::Outcome::Loaded:
      EXPECT_EQ(status, LoadStatus::Loaded) << problem;
      break;
    case hostile::Outcome::TooLarge:
      EXPECT_EQ(status, LoadStatus::Unreadable);
      EXPECT_NE(problem.find("past what its reading may cost"), std::string::npos) << problem;
      break;
    case hostile::Outcome::Damaged:
      EXPECT_EQ(status, LoadStatus::Unreadable);
      EXPECT_TRUE(problem.find("damaged") != std::string::npos || problem.find("cannot be read") != std::string::npos)
          << problem;
      break;
  }
}

// The generated rows, small: each is refused at once with the error of the
// bound it passes (a row past a budget read with small budgets), or read
// whole. bench/export_bench.cpp reads the same rows at full size and
// measures them.
TEST(HostileWorkbookTest, GeneratedRowsAreRefusedWithTheirErrorOrRead) {
  TempFolder folder;
  for (const hostile::Row& row : hostile::Rows()) {
    SCOPED_TRACE(row.kind);
    const std::string path = folder.File("row.xlsx");
    ASSERT_TRUE(hostile::WriteRow(path, row, false));
    exports::LoadedWorkbook read;
    exports::LoadOptions options;
    if (row.outcome == hostile::Outcome::TooLarge) options.budget = hostile::SmallBudget();
    std::string problem;
    const LoadStatus status = exports::LoadWorkbook(path, read, problem, options);
    ExpectOutcome(row.outcome, status, problem);
    // A read refused holds nothing to look at.
    if (row.outcome != hostile::Outcome::Loaded || status != LoadStatus::Loaded) continue;
    ASSERT_EQ(kReadRows.count(row.kind), 1u);
    kReadRows.at(row.kind)(read, folder);
  }
}

// A shared text is gathered no further than a cell holds (one of two
// megabytes is read within a held budget of one), and held once however many
// cells show it (a thousand cells of a 3,000-character text within the same
// budget).
TEST(HostileWorkbookTest, ASharedTextIsHeldOnceAndNoLongerThanACellHolds) {
  TempFolder folder;
  const struct {
    const char* what;
    std::vector<hostile::Part> parts;
    size_t characters;  // of the text of A1
  } cases[] = {
      {"a text of many runs", hostile::TextOfManyRuns(2'000), exports::kMostCellCharacters},
      {"a text shown by a thousand cells", hostile::TextShownByManyCells(1'000, 3'000), 3'000},
  };
  for (const auto& c : cases) {
    const std::string path = folder.File("shared.xlsx");
    ASSERT_TRUE(hostile::WriteZip(path, c.parts));
    {
      SCOPED_TRACE(c.what);
      exports::LoadOptions options;
      options.budget = exports::ReadBudget{64 << 20, 1 << 20, 1'000'000};
      exports::LoadedWorkbook loaded;
      std::string problem;
      ASSERT_EQ(exports::LoadWorkbook(path, loaded, problem, options), LoadStatus::Loaded) << problem;
      const exports::Sheet& sheet = loaded.workbook.sheets.at(0);
      EXPECT_EQ(sheet.CellAt(0, 0)->text.size(), c.characters);
      const exports::SheetCell* last = sheet.CellAt(0, 999);
      if (last != nullptr) {
        EXPECT_EQ(&last->text.str(), &sheet.CellAt(0, 0)->text.str());
      }
    }
  }
}

exports::LoadStatus ReadWhole(const std::string& path, const exports::ReadBudget& budget, std::string& problem) {
  exports::LoadOptions options;
  options.budget = budget;
  exports::LoadedWorkbook loaded;
  return exports::LoadWorkbook(path, loaded, problem, options);
}

// The shared-text table is charged every block it holds: a short text
// packed in its pool, a longer one the string of its own that the cells
// showing it share (and the string's counts), each entry, the blocks of
// entries. Within a held budget of 16 MiB (the table may hold an eighth of
// it), tables whose texts alone take far less are refused by what they
// hold; 15 characters are packed, 16 and more each take about 100 bytes
// besides.
TEST(HostileWorkbookTest, TheSharedTextTableIsChargedWhatItHolds) {
  TempFolder folder;
  const struct {
    size_t characters;
    unsigned long long texts;
    hostile::Outcome outcome;
  } cases[] = {
      {15, 40'000, hostile::Outcome::Loaded}, {15, 80'000, hostile::Outcome::TooLarge},
      {16, 8'000, hostile::Outcome::Loaded},  {16, 20'000, hostile::Outcome::TooLarge},
      {17, 8'000, hostile::Outcome::Loaded},  {17, 20'000, hostile::Outcome::TooLarge},
      {32, 8'000, hostile::Outcome::Loaded},  {32, 20'000, hostile::Outcome::TooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.texts) + " texts of " + std::to_string(c.characters));
    const std::string path = folder.File("texts.xlsx");
    ASSERT_TRUE(hostile::WriteZip(path, hostile::OneSheet(hostile::EmptySheet(),
                                                          {hostile::DistinctTexts(c.texts, c.characters)})));
    std::string problem;
    const LoadStatus status = ReadWhole(path, exports::ReadBudget{64 << 20, 16 << 20, 10'000'000}, problem);
    ExpectOutcome(c.outcome, status, problem);
  }
}

// What a read may do and hold is one budget for the whole file, shared by
// all its parts: sheets that each fit in it alone are refused together.
TEST(HostileWorkbookTest, TheBudgetsAreSharedByAllTheSheetsReadAtOnce) {
  TempFolder folder;
  const struct {
    const char* what;
    std::function<hostile::Content()> sheet;
    exports::ReadBudget budget;
  } cases[] = {
      // 50,000 cells, some 5.6 MB held, of 8 MiB.
      {"sheets of cells", [] { return hostile::ReversedRows(50, 1'000); },
       exports::ReadBudget{64 << 20, 8 << 20, 10'000'000}},
      // 300,000 elements, some 620,000 steps, of 1,000,000.
      {"unused elements", [] { return hostile::UnusedElements(300'000, 0); },
       exports::ReadBudget{64 << 20, 32 << 20, 1'000'000}},
  };
  for (const auto& c : cases) {
    for (const size_t sheets : {1, 2, 4}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(sheets));
      const std::string path = folder.File("sheets.xlsx");
      ASSERT_TRUE(hostile::WriteZip(path, hostile::Sheets(std::vector<hostile::Content>(sheets, c.sheet()))));
      std::string problem;
      const LoadStatus status = ReadWhole(path, c.budget, problem);
      ExpectOutcome(sheets == 1 ? hostile::Outcome::Loaded : hostile::Outcome::TooLarge, status, problem);
    }
  }
}

// Each character of a part is charged as the parser meets it, one step for
// every 24: a row of 64,000 characters (two texts of 32,000) costs at least
// 2,666 steps more than the same sheet without it (and a few hundred more
// for its bytes unpacked and its elements), so that it is refused with
// 2,566 steps more than the sheet without it takes, and read with 3,300.
TEST(HostileWorkbookTest, EveryCharacterOfAPartIsCharged) {
  TempFolder folder;
  const auto sheet = [](const std::string& second) {
    return hostile::OneSheet(hostile::Text(hostile::SheetHead() + "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" +
                                           second + hostile::SheetTail()));
  };
  const std::string text(32'000, 'x');
  std::string row = "<row r=\"2\">";
  for (const char* cell : {"A2", "B2"}) {
    row += std::string("<c r=\"") + cell + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
  }
  row += "</row>";
  const std::string without = folder.File("without.xlsx"), with = folder.File("with.xlsx");
  ASSERT_TRUE(hostile::WriteZip(without, sheet("")));
  ASSERT_TRUE(hostile::WriteZip(with, sheet(row)));
  exports::LoadedWorkbook loaded;
  std::string problem;
  ASSERT_EQ(exports::LoadWorkbook(without, loaded, problem), LoadStatus::Loaded) << problem;
  const unsigned long long steps = loaded.taken.steps;
  const struct {
    unsigned long long more;
    hostile::Outcome outcome;
  } cases[] = {{2'566, hostile::Outcome::TooLarge}, {3'300, hostile::Outcome::Loaded}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.more);
    exports::LoadOptions options;
    options.budget.steps = steps + c.more;
    ExpectOutcome(c.outcome, exports::LoadWorkbook(with, loaded, problem, options), problem);
  }
}

// A font's settings and a number format's code longer than any workbook's
// are not kept: such a font or format is one the model cannot hold, and the
// read holds no more for it than for any other (4 MB of settings are read
// within 2 MiB).
TEST(HostileWorkbookTest, SettingsLongerThanAnyWorkbooksAreNotKept) {
  TempFolder folder;
  const std::vector<hostile::Part> cases[] = {hostile::FontOfLongSettings(200, 20'000),
                                              hostile::LongNumberFormats(200, 20'000)};
  for (const auto& parts : cases) {
    const std::string path = folder.File("styles.xlsx");
    ASSERT_TRUE(hostile::WriteZip(path, parts));
    exports::LoadOptions options;
    options.budget.heldBytes = 2 << 20;
    exports::LoadedWorkbook loaded;
    std::string problem;
    ASSERT_EQ(exports::LoadWorkbook(path, loaded, problem, options), LoadStatus::Loaded) << problem;
    EXPECT_EQ(loaded.lost, std::vector<std::string>{"formatting"});
  }
}

// The zip's directory is held in the read's memory, once whatever the
// threads, and its reading is charged to the read's steps by its entries
// and its bytes before it is read (96 steps an entry, one for 24 bytes): a
// directory of 8,000 entries and a megabyte of extra fields (1.5 MB, some
// 3 MB held at most with its records) is past a read's memory of 1 MiB and
// within one of 4 MiB; read in some 930,000 steps (64,000 of them its
// bytes), it is past 900,000 steps and within 1,000,000.
TEST(HostileWorkbookTest, TheZipsDirectoryIsChargedByItsEntriesAndItsBytes) {
  TempFolder folder;
  const std::string path = folder.File("entries.xlsx");
  std::vector<hostile::RawEntry> entries = hostile::OneCellEntries();
  hostile::AddEmptyEntries(entries, 8'000, [](unsigned long long i) { return "custom/item" + std::to_string(i); });
  for (size_t i = 0; i < 100; ++i) entries[i].centralExtra = hostile::ExtraFields(2'600, 0);
  ASSERT_TRUE(hostile::WriteBytes(path, hostile::RawZip(entries, false)));
  const struct {
    unsigned long long held, steps;
    hostile::Outcome outcome;
  } cases[] = {{1ull << 20, 0, hostile::Outcome::TooLarge},
               {4ull << 20, 0, hostile::Outcome::Loaded},
               {64ull << 20, 900'000, hostile::Outcome::TooLarge},
               {64ull << 20, 1'000'000, hostile::Outcome::Loaded}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.held) + " bytes, " + std::to_string(c.steps) + " steps");
    exports::LoadOptions options;
    options.budget.heldBytes = c.held;
    options.budget.steps = c.steps;
    exports::LoadedWorkbook loaded;
    std::string problem;
    ExpectOutcome(c.outcome, exports::LoadWorkbook(path, loaded, problem, options), problem);
  }
}

// The processor time of a read is the time of all its threads together:
// two threads that each spend less than its limit pass it.
TEST(HostileWorkbookTest, TheClockOfAReadAddsUpItsThreads) {
  const auto spent = [] {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
  };
  exports::ReadClock clock(60'000'000);
  bool stopped[2] = {false, false};
  for (bool& stop : stopped) {
    std::thread([&] {
      clock.Sample();
      const long long start = spent();
      try {
        while (spent() - start < 40'000'000) clock.Tick();
        clock.Sample();
      } catch (const exports::PastBudget&) {
        stop = true;
      }
    }).join();
  }
  EXPECT_FALSE(stopped[0]);
  EXPECT_TRUE(stopped[1]);
}

// Whatever its steps say, a read that passes its processor time is
// refused as any read past its budget.
TEST(HostileWorkbookTest, AReadPastItsProcessorTimeIsRefused) {
  TempFolder folder;
  const std::string path = folder.File("elements.xlsx");
  ASSERT_TRUE(hostile::WriteZip(path, hostile::OneSheet(hostile::UnusedElements(200'000, 2))));
  for (const long long nanoseconds : {1'000'000LL, exports::WorkbookLimits::kCpuNanoseconds}) {
    SCOPED_TRACE(nanoseconds);
    exports::LoadOptions options;
    options.budget.steps = 0;
    options.budget.cpuNanoseconds = nanoseconds;
    exports::LoadedWorkbook loaded;
    std::string problem;
    ExpectOutcome(nanoseconds == 1'000'000 ? hostile::Outcome::TooLarge : hostile::Outcome::Loaded,
                  exports::LoadWorkbook(path, loaded, problem, options), problem);
  }
}

// A workbook read with a processor time of 5 s, on the calling thread alone.
LoadStatus ReadWithin5Seconds(const std::string& path, exports::LoadedWorkbook& loaded, std::string& problem,
                              unsigned long long heldBytes = exports::WorkbookLimits::kHeldBytes) {
  exports::LoadOptions options;
  options.budget.cpuNanoseconds = 5'000'000'000;
  options.budget.heldBytes = heldBytes;
  return exports::LoadWorkbook(path, loaded, problem, options);
}

// However the read spent its time, in one call between two readings of its
// clock (the opening of the file, a piece inflated, a piece parsed, the
// last of them) with few charges after it, it is refused as too large, and
// nothing of the workbook is kept: the clock is looked at after every call
// that may take long and once at the end of the read.
TEST(HostileWorkbookTest, AReadWhoseTimeWentInOneCallIsRefusedByTheClock) {
  TempFolder folder;
  const std::string path = folder.File("one cell.xlsx");
  ASSERT_TRUE(hostile::WriteBytes(path, hostile::RawZip(hostile::OneCellEntries(), false)));
  exports::LoadedWorkbook loaded;
  std::string problem;
  long long readings = 0;
  {
    const JumpingClock clock(-1);
    ASSERT_EQ(ReadWithin5Seconds(path, loaded, problem), LoadStatus::Loaded) << problem;
    readings = JumpingClock::Readings();
  }
  for (long long jumpAfter = 1; jumpAfter < readings; ++jumpAfter) {
    SCOPED_TRACE("an hour after reading " + std::to_string(jumpAfter) + " of " + std::to_string(readings));
    const JumpingClock clock(jumpAfter);
    ExpectOutcome(hostile::Outcome::TooLarge, ReadWithin5Seconds(path, loaded, problem), problem);
    EXPECT_TRUE(loaded.workbook.sheets.empty());
  }
}

// The clock is looked at after each piece of a part read, inflated or
// parsed: a read whose time went in one piece stops at the next, not at the
// end of the read. The clock is read only there (no ticks), and jumps an
// hour after each of its readings in turn: each read it stops has unpacked
// at most a piece (64 KiB) more than the one stopped a reading before, and
// the read let alone at most a piece more than the one stopped at its last
// reading. A sheet of some 600 KB, deflated and stored, and a picture of
// 640 KiB stored, which is read whole and never parsed.
TEST(HostileWorkbookTest, AReadPastItsTimeStopsAtThePieceAfter) {
  TempFolder folder;
  const std::string path = folder.File("sheet of ten pieces.xlsx");
  const std::vector<hostile::Part> parts = hostile::OneSheet(hostile::CellRows("<c><v>1</v></c>", 40'000));
  // A picture of 640 KiB, read whole and never parsed.
  std::vector<hostile::Part> picture = hostile::OneDrawingOverAndOver(1);
  picture.back().content = hostile::Text(std::string(10 << 16, 'p'));
  constexpr unsigned long long kPiece = 1 << 16;
  // The small parts read between two pieces (the picture's drawing and
  // relationships before it).
  constexpr unsigned long long kSmallParts = 4096;
  constexpr int kNoTicks = 1 << 30;
  for (const int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind == 0 ? "deflated" : kind == 1 ? "stored" : "a stored picture");
    ASSERT_TRUE(kind == 0   ? hostile::WriteZip(path, parts)
                : kind == 1 ? hostile::WriteBytes(path, hostile::RawZip(hostile::RawEntries(parts), false))
                            : hostile::WriteBytes(path, hostile::RawZip(hostile::RawEntries(picture), false)));
    exports::LoadedWorkbook loaded;
    std::string problem;
    long long readings = 0;
    {
      const JumpingClock clock(-1, kNoTicks);
      ASSERT_EQ(ReadWithin5Seconds(path, loaded, problem), LoadStatus::Loaded) << problem;
      readings = JumpingClock::Readings();
    }
    const unsigned long long whole = loaded.taken.unpackedBytes;
    ASSERT_GT(whole, 9 * kPiece);
    unsigned long long before = 0;
    for (long long jumpAfter = 1; jumpAfter < readings; ++jumpAfter) {
      SCOPED_TRACE("an hour after reading " + std::to_string(jumpAfter) + " of " + std::to_string(readings));
      const JumpingClock clock(jumpAfter, kNoTicks);
      ExpectOutcome(hostile::Outcome::TooLarge, ReadWithin5Seconds(path, loaded, problem), problem);
      EXPECT_LE(loaded.taken.unpackedBytes, before + kPiece + kSmallParts);
      before = loaded.taken.unpackedBytes;
    }
    EXPECT_LE(whole, before + kPiece + kSmallParts);
  }
}

// An export reads of another program's workbook what it edits and, of the
// sheets it replaces, what they hold: every generated row and hand-made
// file, with "Mine" among the sheets replaced, is refused as too large or
// damaged, or read, and never takes more than its budgets.
TEST(HostileWorkbookTest, TheExportsReadOfEveryFileIsRefusedOrReadWithinItsBudgets) {
  TempFolder folder;
  std::vector<std::string> paths;
  for (const hostile::Row& row : hostile::Rows()) {
    paths.push_back(folder.File("row" + std::to_string(paths.size()) + ".xlsx"));
    ASSERT_TRUE(hostile::WriteRow(paths.back(), row, false)) << row.kind;
  }
  for (const Case& c : kCases) {
    paths.push_back(folder.File(std::string(c.kind) + ".xlsx"));
    ASSERT_EQ(test_support::RunProgram("/usr/bin/python3", {ScriptPath("make_hostile.py"), paths.back(), c.kind},
                                       paths.back() + ".err")
                  .status,
              0);
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    for (const exports::ReadBudget& budget : {hostile::SmallBudget(), exports::ReadBudget{}}) {
      exports::WorkbookUpdate update;
      std::string problem;
      exports::UpdateRead read = update.Read(path, problem, budget);
      if (read == exports::UpdateRead::Read) {
        read = update.Prepare({"Mine Info", "Mine", "S5"}, {false, false, false}, problem);
      }
      ASSERT_NE(read, exports::UpdateRead::NotOpened) << problem;
      ASSERT_NE(read, exports::UpdateRead::Missing);
      if (read == exports::UpdateRead::Unreadable) {
        EXPECT_TRUE(problem.find("damaged") != std::string::npos || problem.find("too large") != std::string::npos ||
                    problem.find("not a workbook") != std::string::npos)
            << problem;
      }
      const exports::ReadTaken taken = update.Taken();
      EXPECT_LE(taken.heldBytes, budget.heldBytes);
      EXPECT_LE(taken.unpackedBytes, budget.unpackedBytes);
      EXPECT_LE(taken.steps, budget.steps);
    }
  }
}

// The parts an export edits are held whole and parsed a piece at a time:
// a read whose time went in one piece of a large styles part stops at the
// piece after (its steps at most a piece's more than those of the read
// stopped a reading before), not at the end of the part. The clock is read
// only there (no ticks) and jumps an hour after each of its readings in
// turn.
TEST(HostileWorkbookTest, AnExportsReadPastItsTimeStopsAtThePieceAfterInAPartHeldWhole) {
  TempFolder folder;
  const std::string path = folder.File("styles.xlsx");
  std::vector<hostile::Part> parts = hostile::ManyCellFormats(240'000);
  parts[3].content = hostile::Text(
      std::string("<Relationships xmlns=\"") + hostile::kPackageRelationships + "\">" +
      hostile::RelationshipElement("rId1", std::string(hostile::kRel) + "/worksheet", "worksheets/sheet1.xml") +
      hostile::RelationshipElement("rId2", std::string(hostile::kRel) + "/styles", "styles.xml") + "</Relationships>");
  ASSERT_TRUE(hostile::WriteZip(path, parts));
  constexpr int kNoTicks = 1 << 30;
  const auto read = [&](exports::ReadTaken& taken) {
    exports::WorkbookUpdate update;
    std::string problem;
    exports::ReadBudget budget;
    budget.cpuNanoseconds = 5'000'000'000;
    exports::UpdateRead result = update.Read(path, problem, budget);
    if (result == exports::UpdateRead::Read) result = update.Prepare({"Mine Info"}, {false}, problem);
    taken = update.Taken();
    return result;
  };
  exports::ReadTaken whole;
  long long readings = 0;
  {
    const JumpingClock clock(-1, kNoTicks);
    ASSERT_EQ(read(whole), exports::UpdateRead::Read);
    readings = JumpingClock::Readings();
  }
  // The steps of a piece of 64 KiB of the part: its characters, its
  // elements (<xf/> is five of them) and its attributes, with room to spare.
  constexpr unsigned long long kPieceSteps = (1 << 16) / 24 + 2 * (1 << 16) / 5 + 1'000;
  ASSERT_GT(whole.steps, 8 * kPieceSteps);
  unsigned long long before = 0;
  // (The last reading is what the read took, after it ended.)
  for (long long jumpAfter = 1; jumpAfter < readings - 1; ++jumpAfter) {
    SCOPED_TRACE("an hour after reading " + std::to_string(jumpAfter) + " of " + std::to_string(readings));
    const JumpingClock clock(jumpAfter, kNoTicks);
    exports::ReadTaken taken;
    EXPECT_EQ(read(taken), exports::UpdateRead::Unreadable);
    EXPECT_LE(taken.steps, before + kPieceSteps);
    before = taken.steps;
  }
}

// A workbook of every part a read looks at: its title, styles, shared
// texts, a comment and a picture.
void WriteEveryPart(const std::string& path) {
  exports::Workbook workbook;
  exports::Sheet sheet = NamedSheet("Mine");
  sheet.rows[0][0] = TextCell("R&D (phase 2), 50% don't");
  sheet.rows[1][1] = TextCell("x");
  sheet.rows[1][1].bold = true;
  sheet.comment = exports::LiveMarkerText();
  sheet.pictures.push_back(exports::SheetPicture{exports::SharePictureBytes(TinyPng()), "png", 2, 2});
  workbook.sheets.push_back(sheet);
  workbook.title = "Hostile";
  std::string problem;
  ASSERT_TRUE(exports::SaveWorkbook(path, workbook, problem)) << problem;
}

// Wherever a read is stopped by its clock or by its memory (in the parser's
// or the inflater's own allocation among other places, where the library
// tells only that it failed), it is refused as too large, never as damaged
// or not well-formed: the clock looked at on every tick and jumping after
// each reading in turn, and the memory bounded below what the read holds
// at its most, by steps.
TEST(HostileWorkbookTest, AReadStoppedAnywhereByItsBoundsIsRefusedAsTooLarge) {
  TempFolder folder;
  const std::string path = folder.File("every part.xlsx");
  WriteEveryPart(path);
  exports::LoadedWorkbook loaded;
  std::string problem;
  long long readings = 0;
  {
    const JumpingClock clock(-1, 1);
    ASSERT_EQ(ReadWithin5Seconds(path, loaded, problem), LoadStatus::Loaded) << problem;
    readings = JumpingClock::Readings();
  }
  const unsigned long long held = loaded.taken.heldBytes;
  ASSERT_GT(readings, 100);
  for (long long jumpAfter = 1; jumpAfter < readings; ++jumpAfter) {
    SCOPED_TRACE("by the clock, after reading " + std::to_string(jumpAfter) + " of " + std::to_string(readings));
    const JumpingClock clock(jumpAfter, 1);
    ExpectOutcome(hostile::Outcome::TooLarge, ReadWithin5Seconds(path, loaded, problem), problem);
  }
  for (unsigned long long bytes = 0; bytes < held; bytes += held / 200 + 1) {
    SCOPED_TRACE("by the memory, " + std::to_string(bytes) + " bytes of " + std::to_string(held));
    ExpectOutcome(hostile::Outcome::TooLarge, ReadWithin5Seconds(path, loaded, problem, bytes), problem);
  }
}

// A sheet's name of the most characters a workbook part may give is read
// (and lost: the writer takes no more than 31), in characters of one to
// four bytes; one character more marks the workbook part damaged.
TEST(HostileWorkbookTest, ASheetNameOfTheMostCharactersIsReadAndOneMoreIsDamaged) {
  TempFolder folder;
  const std::string path = folder.File("names.xlsx");
  for (const std::string character : {"n", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
    for (const size_t characters : {255, 256}) {
      SCOPED_TRACE(std::to_string(characters) + " of " + std::to_string(character.size()) + " bytes");
      std::string name;
      for (size_t i = 0; i < characters; ++i) name += character;
      std::vector<hostile::Part> parts = hostile::Skeleton({name, "Kept"});
      for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"}) {
        parts.push_back({part, hostile::EmptySheet()});
      }
      ASSERT_TRUE(hostile::WriteZip(path, parts));
      exports::LoadedWorkbook loaded;
      std::string problem;
      const LoadStatus status = exports::LoadWorkbook(path, loaded, problem);
      if (characters == 256) {
        ExpectOutcome(hostile::Outcome::Damaged, status, problem);
        continue;
      }
      ASSERT_EQ(status, LoadStatus::Loaded) << problem;
      EXPECT_EQ(SheetNamesOf(loaded.workbook), std::vector<std::string>{"Kept"});
      EXPECT_TRUE(Holds(loaded.lost, "sheet \"" + name + "\""));
    }
  }
}

// An exception thrown while the parser runs (memory running out among them)
// comes out of the parse as it was thrown, after the parser is gone.
TEST(HostileWorkbookTest, AnExceptionInACallbackLeavesTheParserCleanly) {
  const std::function<void(exports::XmlEvents&)> throwers[] = {
      [](exports::XmlEvents& e) { e.start = [](auto, auto&) { throw std::bad_alloc(); }; },
      [](exports::XmlEvents& e) { e.text = [](auto) { throw std::bad_alloc(); }; },
      [](exports::XmlEvents& e) { e.end = [](auto) { throw std::length_error("too long"); }; },
  };
  for (const auto& install : throwers) {
    exports::XmlEvents events;
    install(events);
    EXPECT_ANY_THROW(exports::ParseXml("<a><b>text</b><c/></a>", events));
  }
  exports::XmlEvents events;
  events.start = [](auto, auto&) { throw std::bad_alloc(); };
  EXPECT_THROW(exports::ParseXml("<a/>", events), std::bad_alloc);
}

}  // namespace
}  // namespace export_test
