/*
 * Checks the export code from cell texts up to finished xlsx files. The first tests call the
 * helpers directly: sheet names, number recognition, titles, sheet order and the step from report
 * grid to sheet. The file tests then save a workbook into a temporary folder and read it back,
 * through openpyxl for an outside view or through LoadWorkbook for the program's own, and compare
 * the result with what was put in. Workbooks as other programs store them are built part by part
 * with the hostile helpers, and damaged ones are made by cutting or changing bytes. Each test
 * works on its own folder and workbook objects.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "export/grids/GridReport.h"
#include "support/WideText.h"
#include "export/HostileWorkbooks.h"
#include "export/workbook/writer/SheetXml.h"
#include "export/workbook/Workbook.h"
#include "export/workbook/WorkbookFile.h"
#include "export/WorkbookSupport.h"

namespace export_test {
namespace {

using exports::LoadStatus;
using exports::Sheet;
using exports::Workbook;

// A sheet name may hold 31 characters, and the " Info" ending takes 5 of them, which leaves 26 for
// the estimate: the 32-letter name is cut after Z. Blanks left at the end by replaced characters
// go before the ending is added, so "a[b]" gives "a b Info" with a single blank and not two.
TEST(SheetNameTest, ForbiddenCharactersBecomeBlanksAndLongNamesAreCut) {
  const std::pair<const char*, const char*> cases[] = {
      {"Estimate1", "Estimate1 Info"},
      {"a[b]", "a b Info"},
      {"x:y*z?/\\", "x y z Info"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef", "ABCDEFGHIJKLMNOPQRSTUVWXYZ Info"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY]", "ABCDEFGHIJKLMNOPQRSTUVWXY Info"},
  };
  for (const auto& [estimate, sheet] : cases) EXPECT_EQ(exports::HeadingSheetName(estimate), sheet) << estimate;
  // An apostrophe at either end turns into a blank. The one in front stays as a blank, the one at
  // the back is dropped like other trailing blanks.
  EXPECT_EQ(exports::SanitizeSheetName("'quoted'"), " quoted");
  // A name with nothing left after the replacement falls back to a fixed word, as a sheet can't go
  // without a name.
  EXPECT_EQ(exports::SanitizeSheetName("[]"), "Sheet");
  EXPECT_EQ(exports::SanitizeSheetName(std::string(40, 'n')).size(), 31u);
}

// Blanks in front are skipped, and commas count only as thousands separators: one to three digits
// before the first comma and exactly three after each. So "1,234,567" is a number while "1,23",
// "1234,567" and "1,2345" stay texts. A sign or an exponent without digits is a text as well.
TEST(ReadsAsNumberTest, Table) {
  struct Case {
    const char* text;
    bool number;
    // Compared only where number is true; the zeros in the other rows are filler.
    double value;
  };
  const Case cases[] = {
      {"  12,500", true, 12500},   {" 1,234.5", true, 1234.5}, {"-3.25", true, -3.25}, {".5", true, 0.5},
      {"7.", true, 7},             {"1e3", true, 1000},        {"0001", true, 1},      {"1,234,567", true, 1234567},
      {"1,23", false, 0},          {"1234,567", false, 0},     {"1,2345", false, 0},   {"********", false, 0},
      {" 1 to  3", false, 0},      {"", false, 0},             {"-", false, 0},        {"1e", false, 0},
      {"March 5, 2024", false, 0}, {"Level", false, 0},        {"--  Initial", false, 0}, {"12:30", false, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value no row expects, so a call that returns true without storing its result
    // fails the comparison below.
    double value = -99;
    EXPECT_EQ(exports::ReadsAsNumber(c.text, value), c.number) << c.text;
    if (c.number) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
}

// The fixed beginning of the title must match in case, while the name after it is compared without
// regard to case or a trailing blank. An empty name matches nothing, not even a title that ends
// right after the colon.
TEST(WorkbookTitleTest, TheRestOfTheTitleIsComparedAsAName) {
  EXPECT_EQ(exports::WorkbookTitle("Estimate1"), "Halvermont Report For: Estimate1");
  EXPECT_TRUE(exports::TitleMatches("Halvermont Report For: estimate1 ", "Estimate1"));
  EXPECT_FALSE(exports::TitleMatches("Halvermont Report For: ", ""));
  EXPECT_FALSE(exports::TitleMatches("halvermont report for: Estimate1", "Estimate1"));
  EXPECT_FALSE(exports::TitleMatches("Halvermont Report For: Other", "Estimate1"));
  // Pins the length of the marker text, so that a change to its wording does not slip by
  // unnoticed.
  EXPECT_EQ(exports::LiveMarkerText().size(), 99u);
}

// Put and PutFirst look for a sheet of the same name without regard to case and replace it where
// they find one. After the first three calls the order is E Info, Structure, Names; "structure"
// then takes the place of "Structure" at index 1, and the second "E Info" replaces the first, so
// three sheets remain.
TEST(WorkbookModelTest, NewSheetsGoLastExistingOnesKeepTheirPlaceAndTheHeadingLeads) {
  Workbook workbook;
  workbook.Put(NamedSheet("Structure"));
  workbook.Put(NamedSheet("Names"));
  workbook.PutFirst(NamedSheet("E Info"));
  Sheet again = NamedSheet("structure");
  again.comment = "x";
  workbook.Put(again);
  workbook.PutFirst(NamedSheet("E Info"));
  ASSERT_EQ(workbook.sheets.size(), 3u);
  EXPECT_EQ(workbook.sheets[0].name, "E Info");
  EXPECT_EQ(workbook.sheets[1].comment, "x");
  EXPECT_EQ(workbook.sheets[2].name, "Names");
}

// Grid texts are single bytes in Windows-1252: A3 is the pound sign and 80 the euro sign, which
// become two and three bytes in UTF-8. Grid positions are given as column, row from 1, but the
// sheet's cells are reached as rows[row][column] from 0, so Set(1, 2) ends up in rows[1][0].
TEST(SheetFromGridTest, TextsBecomeUtf8NumbersBecomeNumbersAndTheHeadingIsBold) {
  exports::ReportGrid grid;
  grid.Set(1, 1, "Cost (K\xA3)");
  grid.Set(2, 1, "Name");
  grid.Set(1, 2, "   1,250.5");
  grid.Set(2, 2, "Caf\xE9 \x80");
  // The size is given as rows, then columns, the reverse of the order in Set. It reaches past the
  // filled cells on purpose: the third row and column hold no text, yet their cells must exist and
  // carry a border.
  Sheet sheet = exports::SheetFromGrid("S", grid, {3, 3});
  ASSERT_EQ(sheet.rows.size(), 3u);
  EXPECT_EQ(sheet.rows[0][0].text, "Cost (K\xC2\xA3)");
  EXPECT_TRUE(sheet.rows[0][0].bold);
  EXPECT_TRUE(sheet.rows[1][0].number);
  EXPECT_DOUBLE_EQ(sheet.rows[1][0].value, 1250.5);
  // The text loses the padding in front but keeps its comma, since the cell's number format is
  // taken from it.
  EXPECT_EQ(sheet.rows[1][0].text, "1,250.5");
  EXPECT_EQ(sheet.rows[1][1].text, "Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_FALSE(sheet.rows[1][1].bold);
  EXPECT_TRUE(sheet.rows[2][2].border);
  EXPECT_EQ(sheet.columnWidths[0], 11.0);
}

// ---- Files -------------------------------------------------------------------

// A number cell shows what the report's text shows: its decimals and its
// thousands separator; a text with an exponent or too many decimals keeps
// the General format.
TEST(WorkbookFileTest, NumberCellsTakeTheFormatOfTheirText) {
  REQUIRE_OPENPYXL();
  const std::pair<const char*, const char*> cases[] = {
      {"  79,000", "#,##0"},     {"     0.0", "0.0"},   {"20.0", "0.0"},        {" 1,234.56", "#,##0.00"},
      {"7", "0"},                {"-3.125", "0.000"},   {"1e3", "General"},     {"0.1234567890", "General"},
      {"12,345,678.9", "#,##0.0"}, {"0.000000001", "0.000000000"},
  };
  // The texts go into column 1, one to a row. After the ten cases row is 11, one past the last,
  // hence the row - 1 in the sheet's size below.
  exports::ReportGrid grid;
  int row = 1;
  for (const auto& [text, format] : cases) grid.Set(1, row++, text);
  const Workbook written{"t", {exports::SheetFromGrid("Formats", grid, {static_cast<int16_t>(row - 1), 1})}};
  TempFolder folder;
  const std::string path = folder.File("formats.xlsx");
  std::string problem;
  ASSERT_TRUE(exports::SaveWorkbook(path, written, problem)) << problem;
  const std::vector<std::string> facts = ReadBack(path);
  row = 1;
  for (const auto& [text, format] : cases) {
    // The blank at the end of the key matters: without it "A1" would also fit the line for "A10".
    // Of the two long fractions, the one with nine decimals keeps its own format and the one with
    // ten falls back to General.
    EXPECT_EQ(After(facts, "format Formats!A" + std::to_string(row++) + " "), format) << text;
  }
  // Our own reader takes the formats back as its own, and a rewrite keeps them.
  exports::LoadedWorkbook loaded;
  ASSERT_EQ(exports::LoadWorkbook(path, loaded, problem), LoadStatus::Loaded) << problem;
  // The message part of a gtest check runs only when the check fails, so front() is not called on
  // an empty list here.
  EXPECT_TRUE(loaded.lost.empty()) << loaded.lost.front();
  // row stands at 11 again after the loop above, so r covers the ten rows from 0 to 9.
  for (int r = 0; r < row - 1; ++r) {
    const exports::SheetCell* read = loaded.workbook.sheets[0].CellAt(r, 0);
    const exports::SheetCell& made = written.sheets[0].rows.at(r).at(0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->decimals, made.decimals) << made.text;
    EXPECT_EQ(read->grouped, made.grouped) << made.text;
  }
}

// A workbook of two sheets: a report grid with a marker, and a picture sheet.
Workbook SampleWorkbook() {
  // The cell in column 300 makes the sheet wide enough to need two-letter column references: 300
  // is 11 * 26 + 14, which is KN. The cells between column 2 and it hold no text.
  exports::ReportGrid grid;
  grid.Set(1, 1, "Level");
  grid.Set(2, 1, "Component Name");
  grid.Set(1, 2, "1");
  grid.Set(2, 2, "Product");
  grid.Set(300, 2, "far");
  Workbook workbook{"Halvermont Report For: Estimate1", {}};
  workbook.Put(exports::SheetFromGrid("Structure", grid, {2, 300}));
  workbook.sheets[0].comment = exports::LiveMarkerText();
  Sheet picture = NamedSheet("Structure Image");
  // The picture's bytes sit behind a shared handle, which is why the tests dereference data: they
  // compare the bytes themselves and not whether both sides hold the same handle.
  picture.pictures.push_back({exports::SharePictureBytes(TinyPng()), "png", 0, 0});
  workbook.Put(picture);
  return workbook;
}

// openpyxl stands in for a reader that shares no code with the writer, so a mistake made alike in
// saving and loading would still show up here.
TEST(WorkbookFileTest, WrittenWorkbookReadsBackInOpenpyxl) {
  REQUIRE_OPENPYXL();
  TempFolder folder;
  const std::string path = folder.File("Estimate1.xlsx");
  std::string problem;
  ASSERT_TRUE(exports::SaveWorkbook(path, SampleWorkbook(), problem)) << problem;
  const std::vector<std::string> facts = ReadBack(path);
  EXPECT_TRUE(Holds(facts, "title=Halvermont Report For: Estimate1"));
  EXPECT_TRUE(Holds(facts, "sheets=Structure|Structure Image"));
  EXPECT_TRUE(Holds(facts, "dims Structure 2 300"));
  EXPECT_TRUE(Holds(facts, "cell Structure!A2 n 1"));
  EXPECT_TRUE(Holds(facts, "cell Structure!B2 s Product"));
  EXPECT_TRUE(Holds(facts, "cell Structure!KN2 s far"));
  EXPECT_TRUE(Holds(facts, "style Structure!A1 bold=1 border=thin"));
  EXPECT_TRUE(Holds(facts, "style Structure!A2 bold=0 border=thin"));
  // The equals sign belongs to the key: it keeps the sheet "Structure" apart from "Structure
  // Image", whose name begins the same way and which must have no comment.
  EXPECT_EQ(After(facts, "comment Structure="), exports::LiveMarkerText());
  EXPECT_NE(After(facts, "parts=").find("xl/media/image1.png"), std::string::npos);
  EXPECT_EQ(After(facts, "comment Structure Image="), "");
  // The saved workbook is the only file in the folder, so nothing used while writing stays behind.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"Estimate1.xlsx"});
}

TEST(WorkbookFileTest, ReadingBackKeepsSheetsCellsMarkerPicturesAndWidths) {
  TempFolder folder;
  const std::string path = folder.File("w.xlsx");
  std::string problem;
  const Workbook written = SampleWorkbook();
  ASSERT_TRUE(exports::SaveWorkbook(path, written, problem)) << problem;
  exports::LoadedWorkbook loaded;
  ASSERT_EQ(exports::LoadWorkbook(path, loaded, problem), LoadStatus::Loaded) << problem;
  EXPECT_TRUE(loaded.lost.empty()) << loaded.lost.front();
  // Refers into loaded and is used until the end of the test. That is why the second reading goes
  // into an object of its own; loading into this one again would compare the workbook with itself.
  const Workbook& read = loaded.workbook;
  EXPECT_EQ(read.title, written.title);
  ASSERT_EQ(read.sheets.size(), 2u);
  EXPECT_TRUE(read.sheets[0].HasMarker());
  EXPECT_EQ(read.sheets[0].CellAt(1, 1)->text, "Product");
  EXPECT_TRUE(read.sheets[0].CellAt(1, 0)->number);
  EXPECT_TRUE(read.sheets[0].CellAt(0, 0)->bold);
  EXPECT_TRUE(read.sheets[0].CellAt(1, 299)->border);
  EXPECT_EQ(read.sheets[0].CellAt(1, 299)->text, "far");
  EXPECT_EQ(read.sheets[0].columnWidths[1], written.sheets[0].columnWidths[1]);
  ASSERT_EQ(read.sheets[1].pictures.size(), 1u);
  EXPECT_EQ(*read.sheets[1].pictures[0].data, *written.sheets[1].pictures[0].data);

  // Written again from what was read, the file reads back the same.
  ASSERT_TRUE(exports::SaveWorkbook(path, read, problem)) << problem;
  exports::LoadedWorkbook again;
  ASSERT_EQ(exports::LoadWorkbook(path, again, problem), LoadStatus::Loaded);
  EXPECT_EQ(again.workbook.sheets[0].columnWidths, read.sheets[0].columnWidths);
  EXPECT_EQ(again.workbook.sheets[0].CellAt(1, 1)->text, "Product");
}

// Each kind of workbook holds one thing that can't be kept, and the list must name it; other
// entries are allowed. The plain workbook is the counterpart: its list must be empty, or every
// foreign file would seem to lose something.
TEST(WorkbookFileTest, ContentThatCannotBeCarriedOverIsListed) {
  REQUIRE_OPENPYXL();
  TempFolder folder;
  const std::pair<const char*, const char*> cases[] = {
      {"formula", "formulas"}, {"merged", "merged cells"}, {"font", "formatting"}};
  for (const auto& [kind, lost] : cases) {
    const std::string path = folder.File(std::string(kind) + ".xlsx");
    MakeForeignWorkbook(path, kind);
    exports::LoadedWorkbook loaded;
    std::string problem;
    ASSERT_EQ(exports::LoadWorkbook(path, loaded, problem), LoadStatus::Loaded) << kind;
    EXPECT_NE(std::find(loaded.lost.begin(), loaded.lost.end(), lost), loaded.lost.end()) << kind;
  }
  const std::string plain = folder.File("plain.xlsx");
  MakeForeignWorkbook(plain, "plain");
  exports::LoadedWorkbook loaded;
  std::string problem;
  ASSERT_EQ(exports::LoadWorkbook(plain, loaded, problem), LoadStatus::Loaded);
  EXPECT_TRUE(loaded.lost.empty()) << loaded.lost.front();
  EXPECT_EQ(loaded.workbook.sheets[0].CellAt(1, 0)->text, "kept text");
}

// Another program's workbook of several large sheets (shared texts, formats
// of its own, a sheet whose cells are out of order): read whole, written and
// read again, every cell comes back; the losses are named in the order met.
std::vector<hostile::Part> LargeForeignWorkbook() {
  using hostile::Part;
  std::vector<Part> parts = hostile::Skeleton({"One", "Two", "Three", "Four"});
  // Three cell formats, picked by the s attribute of a cell: 0 is plain, 1 is bold, and 2 uses the
  // built-in number format 4, which is "#,##0.00".
  parts.push_back({"xl/styles.xml",
                   hostile::Text(std::string("<styleSheet xmlns=\"") + hostile::kMain +
                                 "\"><fonts><font><sz val=\"10\"/></font><font><b/><sz val=\"10\"/></font></fonts>"
                                 "<fills><fill><patternFill patternType=\"none\"/></fill></fills><borders><border/></borders>"
                                 "<cellXfs><xf fontId=\"0\"/><xf fontId=\"1\"/><xf numFmtId=\"4\" fontId=\"0\"/></cellXfs>"
                                 "</styleSheet>")});
  parts.push_back({"xl/sharedStrings.xml",
                   hostile::Numbered(std::string("<sst xmlns=\"") + hostile::kMain + "\">",
                                     [](unsigned long long i) {
                                       // Every third text repeats its letter 20 times and the
                                       // others 3 times, so long and short texts alternate in the
                                       // table. Entry 0 is twenty a's followed by "&0". The
                                       // escaped ampersand makes the reader resolve a reference in
                                       // each text.
                                       return "<si><t>" + std::string(i % 3 == 0 ? 20 : 3, 'a' + i % 26) + "&amp;" +
                                              std::to_string(i) + "</t></si>";
                                     },
                                     500, "</sst>")});
  // Rows of shared texts, texts of their own and numbers, over 1 MB a sheet.
  const auto sheet = [](unsigned long long rows, const std::string& extra) {
    // rows and extra are copied into the generator, because it runs only when the part is written,
    // long after this call has returned and the string passed as extra is gone.
    return hostile::Numbered(hostile::SheetHead(), [rows, extra](unsigned long long r) {
      std::string row = "<row r=\"" + std::to_string(r + 1) + "\">";
      for (int c = 0; c < 9; ++c) {
        const std::string at = "r=\"" + std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1) + "\"";
        const std::string bold = " s=\"" + std::to_string((r + c) % 2) + "\"";
        // The remainder keeps the index within the 500 entries of the shared table. In the first
        // row, column 3 points to entry 3 and takes style (0 + 3) % 2 = 1, the bold one.
        if (c % 3 == 0) row += "<c " + at + bold + " t=\"s\"><v>" + std::to_string((r * 7 + c) % 500) + "</v></c>";
        if (c % 3 == 1) row += "<c " + at + " t=\"inlineStr\"><is><t>" + std::string(80, 'k') + std::to_string(r) + "</t></is></c>";
        if (c % 3 == 2) row += "<c " + at + " s=\"2\"><v>" + std::to_string(r * 4 + c) + "</v></c>";
      }
      // The extra cell goes inside the last row only, behind its nine regular cells.
      return row + (r + 1 == rows ? extra : "") + "</row>";
    }, rows, hostile::SheetTail());
  };
  parts.push_back({"xl/worksheets/sheet1.xml", sheet(2'000, "")});
  // A formula cell with a stored result, so that "formulas" is lost from the second sheet.
  parts.push_back({"xl/worksheets/sheet2.xml", sheet(2'000, "<c r=\"K2000\"><f>A1</f><v>1</v></c>")});
  parts.push_back({"xl/worksheets/sheet3.xml",
                   hostile::Text("")});  // replaced below: a sheet with merged cells after its rows
  // Passes the pieces of a regular sheet on and swaps the closing one for an ending with merged
  // cells, which have their place after the rows. This relies on the tail arriving as a piece of
  // its own. It must also run before the next part is added, as back() has to be the third sheet.
  parts.back().content = [inner = sheet(2'000, "")](const hostile::Emit& emit) {
    inner([&](std::string_view piece) {
      if (piece == hostile::SheetTail()) return emit("</sheetData><mergeCells><mergeCell ref=\"A1:B1\"/></mergeCells></worksheet>");
      emit(piece);
    });
  };
  // A cell out of order, as no program stores it.
  parts.push_back({"xl/worksheets/sheet4.xml", sheet(3, "<c r=\"Z1\"><v>9</v></c>")});
  return parts;
}

TEST(WorkbookFileTest, AnotherProgramsLargeSheetsAreReadWhole) {
  TempFolder folder;
  const std::string path = folder.File("foreign.xlsx");
  ASSERT_TRUE(hostile::WriteZip(path, LargeForeignWorkbook()));
  exports::LoadedWorkbook whole;
  std::string problem;
  ASSERT_EQ(exports::LoadWorkbook(path, whole, problem), LoadStatus::Loaded) << problem;
  // The whole list is compared, order included: the formula is met in the second sheet, the merged
  // cells in the third. Fonts and number formats from the foreign styles must not appear as
  // losses.
  EXPECT_EQ(whole.lost, (std::vector<std::string>{"formulas", "merged cells"}));
  ASSERT_TRUE(exports::SaveWorkbook(folder.File("rewritten.xlsx"), whole.workbook, problem)) << problem;
  exports::LoadedWorkbook again;
  ASSERT_EQ(exports::LoadWorkbook(folder.File("rewritten.xlsx"), again, problem), LoadStatus::Loaded) << problem;
  ASSERT_EQ(again.workbook.sheets.size(), whole.workbook.sheets.size());
  for (size_t i = 0; i < whole.workbook.sheets.size(); ++i) {
    const Sheet& before = whole.workbook.sheets[i];
    SCOPED_TRACE(before.name);
    const Sheet& after = again.workbook.sheets[i];
    ASSERT_EQ(after.rows.size(), before.rows.size());
    for (const auto& [row, cells] : before.rows) {
      // Equal counts together with a look-up of every old position below mean that no cell was
      // dropped and none was added.
      ASSERT_EQ(after.rows.at(row).size(), cells.size()) << row;
      for (const auto& [column, cell] : cells) {
        const exports::SheetCell& kept = after.rows.at(row).at(column);
        ASSERT_EQ(std::tie(kept.text, kept.number, kept.value, kept.bold, kept.decimals, kept.grouped),
                  std::tie(cell.text, cell.number, cell.value, cell.bold, cell.decimals, cell.grouped))
            << row << "," << column;
      }
    }
  }
  // The checks above only show that two readings agree. These compare the first row with the
  // values the generator gave it, so a text misread the same way twice is still caught.
  const Sheet& one = *whole.workbook.Find("One");
  EXPECT_EQ(one.CellAt(0, 0)->text, std::string(20, 'a') + "&0");
  EXPECT_EQ(one.CellAt(0, 1)->text, std::string(80, 'k') + "0");
  EXPECT_TRUE(one.CellAt(0, 3)->bold);
  EXPECT_EQ(one.CellAt(0, 2)->decimals, 2);
}

// Shared texts are held packed up to 15 bytes and each in a string of its
// own past that: texts of 15, 16 and 17 bytes of each UTF-8 width (and a
// short one and an empty one between them) come back as they were, read,
// then written and read again.
TEST(WorkbookFileTest, SharedTextsOfEveryLengthAroundThePackedOnesReadAsWritten) {
  // Characters of two, three and four bytes in UTF-8. Seven é and an x make 15 bytes, eight é make
  // 16, and an x more makes 17; five euro signs make 15 and four clefs 16. The length that counts
  // is in bytes, not in characters.
  const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC", clef = "\xF0\x9D\x84\x9E";
  const auto times = test_support::Repeated;
  const std::vector<std::string> texts = {
      std::string(15, 'a'),    std::string(16, 'b'),    std::string(17, 'c'),    "d",
      times(e, 7) + "x",       times(e, 8),             times(e, 8) + "x",       "",
      times(euro, 5),          times(euro, 5) + "x",    times(euro, 5) + "xy",   "Development Mode",
      times(clef, 3) + "xyz",  times(clef, 4),          times(clef, 4) + "x",    "Total Cost  (K$)",
  };
  std::string table = std::string("<sst xmlns=\"") + hostile::kMain + "\">";
  std::string rows;
  for (size_t i = 0; i < texts.size(); ++i) {
    table += "<si><t xml:space=\"preserve\">" + texts[i] + "</t></si>";
    // Rows count from 1 and entries of the shared table from 0, so text i stands in cell A(i + 1).
    const std::string n = std::to_string(i + 1);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + std::to_string(i) + "</v></c></row>";
  }
  TempFolder folder;
  const std::string path = folder.File("texts.xlsx");
  ASSERT_TRUE(hostile::WriteZip(path, hostile::OneSheet(hostile::Text(hostile::SheetHead() + rows + hostile::SheetTail()),
                                                        {hostile::SharedTextsPart(hostile::Text(table + "</sst>"))})));
  {
    exports::LoadedWorkbook loaded, again;
    std::string problem;
    ASSERT_EQ(exports::LoadWorkbook(path, loaded, problem), LoadStatus::Loaded) << problem;
    ASSERT_TRUE(exports::SaveWorkbook(folder.File("again.xlsx"), loaded.workbook, problem)) << problem;
    ASSERT_EQ(exports::LoadWorkbook(folder.File("again.xlsx"), again, problem), LoadStatus::Loaded) << problem;
    for (const exports::LoadedWorkbook* read : {&loaded, &again}) {
      const Sheet& sheet = read->workbook.sheets.at(0);
      for (size_t i = 0; i < texts.size(); ++i) {
        const exports::SheetCell* cell = sheet.CellAt(static_cast<int>(i), 0);
        // An empty shared text leaves no cell behind, in the first reading as in the second, so
        // the look-up gives null instead of a cell with an empty text.
        if (texts[i].empty()) {
          EXPECT_EQ(cell, nullptr) << i;
          continue;
        }
        ASSERT_NE(cell, nullptr) << i << " " << texts[i];
        EXPECT_EQ(cell->text.str(), texts[i]) << i;
      }
    }
  }
}

TEST(WorkbookFileTest, MissingAndCorruptFiles) {
  TempFolder folder;
  exports::LoadedWorkbook loaded;
  std::string problem;
  EXPECT_EQ(exports::LoadWorkbook(folder.File("none.xlsx"), loaded, problem), LoadStatus::Missing);
  // The stream is a temporary and closes at the end of the statement, so the bytes are on file
  // before the load on the next line. The damaged copies further down are written the same way.
  std::ofstream(folder.File("junk.xlsx")) << "not a zip";
  EXPECT_EQ(exports::LoadWorkbook(folder.File("junk.xlsx"), loaded, problem), LoadStatus::Unreadable);

  // Truncated copies of a valid workbook end cleanly, whatever is cut.
  const std::string path = folder.File("w.xlsx");
  ASSERT_TRUE(exports::SaveWorkbook(path, SampleWorkbook(), problem));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // (the zip's directory is at its end, so every cut copy is unreadable).
  for (size_t cut : {size_t{10}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 30}) {
    // Even the longest copy is unusable: the record that ends a zip takes at least 22 bytes, and
    // the last 30 are cut off.
    std::ofstream(folder.File("cut.xlsx"), std::ios::binary) << bytes.substr(0, cut);
    EXPECT_EQ(exports::LoadWorkbook(folder.File("cut.xlsx"), loaded, problem), LoadStatus::Unreadable) << cut;
  }
  // So do copies with bytes changed at random places (fixed seed): a change
  // the zip's checks catch makes the file unreadable; one that falls where
  // nothing is read (a time stamp, an unused field) loads the workbook as
  // it was written, never other texts.
  const Workbook written = SampleWorkbook();
  // The generator's sequence for a given seed is fixed by the C++ standard, so a failing copy
  // number points to the same draws on the next run.
  std::mt19937 random(7);
  int unreadable = 0;
  for (int copy = 0; copy < 40; ++copy) {
    std::string changed = bytes;
    // Up to eight bytes change: a position can be drawn twice, and a new byte can equal the old
    // one.
    for (int k = 0; k < 8; ++k) changed[random() % changed.size()] = static_cast<char>(random() % 256);
    std::ofstream(folder.File("bad.xlsx"), std::ios::binary) << changed;
    const LoadStatus status = exports::LoadWorkbook(folder.File("bad.xlsx"), loaded, problem);
    ASSERT_NE(status, LoadStatus::Missing) << copy;
    if (status == LoadStatus::Unreadable) {
      ++unreadable;
      continue;
    }
    // loaded is used again for every copy, so the count also shows that sheets of an earlier load
    // do not pile up.
    ASSERT_EQ(loaded.workbook.sheets.size(), written.sheets.size()) << copy;
    EXPECT_EQ(loaded.workbook.sheets[0].CellAt(1, 1)->text, "Product") << copy;
    EXPECT_EQ(loaded.workbook.sheets[0].CellAt(1, 299)->text, "far") << copy;
    EXPECT_EQ(*loaded.workbook.sheets[1].pictures.at(0).data, *written.sheets[1].pictures[0].data) << copy;
  }
  // At least 31 of the 40 copies must be refused. Without this bound the test would also pass if
  // damage were hardly ever noticed.
  EXPECT_GT(unreadable, 30);
}

TEST(WorkbookFileTest, ADamagedPartMakesTheFileUnreadableRatherThanEmptyingItsTexts) {
  TempFolder folder;
  std::string problem;
  const std::string own = folder.File("own.xlsx");
  ASSERT_TRUE(exports::SaveWorkbook(own, SampleWorkbook(), problem));
  // A sheet cut off inside an element, and shared texts (which other
  // programs write) that are cut off.
  const char* script =
      "import sys, zipfile\n"
      "src, dst, part = sys.argv[1:4]\n"
      "zin = zipfile.ZipFile(src)\n"
      "with zipfile.ZipFile(dst, 'w') as zout:\n"
      "    for i in zin.infolist():\n"
      "        data = zin.read(i.filename)\n"
      "        zout.writestr(i, data[:len(data) // 2] if i.filename == part else data)\n"
      "    if part not in zin.namelist():\n"
      "        zout.writestr(part, b'<sst><si>')\n";
  // The script writes a new zip with fresh checksums, so the archive itself is valid and only the
  // XML inside the part is broken; the refusal has to come from the XML reader. A part the
  // workbook already has is cut to half its length, and one it lacks is added with its elements
  // left open.
  for (const char* part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}) {
    const std::string damaged = folder.File("damaged.xlsx");
    ASSERT_EQ(test_support::RunProgram("/usr/bin/python3", {"-c", script, own, damaged, part}, damaged + ".err").status, 0)
        << part;
    exports::LoadedWorkbook loaded;
    EXPECT_EQ(exports::LoadWorkbook(damaged, loaded, problem), LoadStatus::Unreadable) << part;
  }
}

TEST(WorkbookFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder folder;
  const std::string path = folder.File("w.xlsx");
  std::string problem;
  ASSERT_TRUE(exports::SaveWorkbook(path, SampleWorkbook(), problem));
  std::ifstream before(path, std::ios::binary);
  const std::string old((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());

  Workbook clash = SampleWorkbook();
  // Added straight to the list, because Put would replace "Structure" instead of adding a second
  // sheet. The names differ only in case, and that is enough for the save to be refused.
  clash.sheets.push_back(NamedSheet("STRUCTURE"));
  EXPECT_FALSE(exports::SaveWorkbook(path, clash, problem));
  std::ifstream after(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), old);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"w.xlsx"});

  // The folder in this path does not exist, and saving reports failure rather than creating it.
  EXPECT_FALSE(exports::SaveWorkbook(folder.File("missing/w.xlsx"), SampleWorkbook(), problem));
}

}  // namespace
}  // namespace export_test

namespace export_test {
namespace {

// A cell's text is the characters of its "t" elements outside phonetic
// readings, whitespace as stored and nothing between them, whether the
// text is the cell's own (an inline string, here laid out on lines of its
// own) or shared.
TEST(WorkbookFileTest, ACellsTextIsItsTextsOutsideItsPhoneticReadingsInlineOrShared) {
  // Each item is stored twice, as the inline text of A1 and as the only shared text, which B1
  // points to with index 0. Both cells must give the same text, so the two ways of reading can't
  // drift apart.
  const struct {
    const char* what;
    std::string item;  // the rich text, inside <is> or <si>
    std::string text;
  } cases[] = {
      {"laid out on lines", "\n          <t xml:space=\"preserve\">Some data</t>\n        ", "Some data"},
      {"blanks kept", "<t xml:space=\"preserve\">  two  </t>", "  two  "},
      {"a phonetic reading", "<t>\xE6\x9D\xB1\xE4\xBA\xAC</t><rPh sb=\"0\" eb=\"2\"><t>\xE3\x83\x88\xE3\x82\xA6</t></rPh>",
       "\xE6\x9D\xB1\xE4\xBA\xAC"},
      {"runs", "<r><t>Tok</t></r><r><rPr><b/></rPr><t>yo</t></r><phoneticPr fontId=\"0\"/>", "Tokyo"},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.File("texts.xlsx");
    const std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>" + c.item +
                             "</is></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>";
    ASSERT_TRUE(hostile::WriteZip(
        path, hostile::OneSheet(hostile::Text(hostile::SheetHead() + rows + hostile::SheetTail()),
                                {hostile::SharedTextsPart(hostile::Text(std::string("<sst xmlns=\"") + hostile::kMain +
                                                                        "\"><si>" + c.item + "</si></sst>"))})));
    exports::LoadedWorkbook loaded;
    std::string problem;
    ASSERT_EQ(exports::LoadWorkbook(path, loaded, problem), LoadStatus::Loaded) << problem;
    const Sheet& sheet = loaded.workbook.sheets.at(0);
    EXPECT_EQ(sheet.CellAt(0, 0)->text.str(), c.text);
    EXPECT_EQ(sheet.CellAt(0, 1)->text.str(), c.text);
  }
}

// Text written into a part: a tab, a line feed and a carriage return as
// references, which every reader takes back as they were (in an attribute's
// value too, where a reader turns them into blanks otherwise).
TEST(WorkbookFileTest, ControlCharactersAreWrittenAsReferences) {
  // The last character, code 1, can't stand in XML 1.0 even as a reference, so it becomes a blank,
  // the one at the end of the expected text.
  EXPECT_EQ(exports::Escaped("a\tb\nc\rd\"e<f>&\x01"), "a&#9;b&#10;c&#13;d&quot;e&lt;f&gt;&amp; ");
}

}  // namespace
}  // namespace export_test
