// The check of what must hold of every workbook package the program writes
// (PackageCheck.h): each of its rules on a package broken in that one way,
// the faults an old file had already not counted against the new one, an
// export the check refuses (and what the user is told), and workbooks of
// tens and hundreds of thousands of parts exported into, the check costing
// what the read costs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/ReplacingOutput.h"
#include "export/GridFixture.h"
#include "export/HostileWorkbooks.h"
#include "export/LiveUpdate.h"
#include "export/WorkbookExport.h"
#include "export/WorkbookSupport.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/package/PackageCheck.h"
#include "export/workbook/package/WorkbookPackage.h"
#include "export/workbook/writer/SheetParts.h"
#include "export/PackageFixture.h"
#include "export/workbook/zip/ZipWriter.h"
#include "support/FileBytes.h"

namespace export_test {
namespace {

using hostile::Part;
using hostile::Text;

// A styles part whose cell formats, `xfs` of them, are given in
// alternatives of markup compatibility, alike in each (or those of the
// fallback given apart).
std::string WrappedCellFormats(const std::string& xfs, const std::string& fallback = "-") {
  const std::string table = "<cellXfs>" + xfs + "</cellXfs>";
  return std::string("<styleSheet xmlns=\"") + hostile::kMain +
         "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
         "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\"><fonts><font/></fonts>"
         "<mc:AlternateContent><mc:Choice Requires=\"x14ac\">" + table + "</mc:Choice><mc:Fallback>" +
         (fallback == "-" ? table : "<cellXfs>" + fallback + "</cellXfs>") + "</mc:Fallback></mc:AlternateContent></styleSheet>";
}

struct BrokenPackage {
  const char* what;
  std::function<void(Package&)> breaks;
  std::vector<std::string> faults;  // all the check finds, in order
  // What it finds without the cells, where that is less.
  std::optional<std::vector<std::string>> withoutCells = std::nullopt;
};

// One package for each rule, broken that way alone (and the sound one, and
// one whose names and targets differ from the parts' only in their case).
std::vector<BrokenPackage> BrokenPackages() {
  const std::string sheetRels = "xl/worksheets/_rels/sheet1.xml.rels";
  return {
      {"sound", [](Package&) {}, {}},
      {"names, targets and types in another case",
       [](Package& p) {
         p.overrides = Override("XL/Workbook.XML", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"
                                                   ".main+xml") +
                       Override("xl/WORKSHEETS/sheet1.xml", exports::kWorksheetType) +
                       Override("xl/worksheets/Sheet2.xml", exports::kWorksheetType) +
                       Override("xl/Styles.xml", exports::kStylesType) +
                       Override("docProps/Core.xml", exports::kCorePropertiesType);
         p.defaults += "<Default Extension=\"PNG\" ContentType=\"image/png\"/>";
         p.rootRels = Relationship("rId1", kOfficeRel + "officeDocument", "XL/workbook.xml") +
                      Relationship("rId2", kPackageRel + "core-properties", "docprops/core.xml");
         p.workbookRels = Relationship("rId1", kOfficeRel + "worksheet", "Worksheets/Sheet1.xml") +
                          Relationship("rId2", kOfficeRel + "worksheet", "worksheets/SHEET2.xml") +
                          Relationship("rId3", kOfficeRel + "styles", "STYLES.xml") +
                          Relationship("rId4", kOfficeRel + "image", "media/Image1.png");
         p.more = {{"xl/media/image1.PNG", Text("png")}};
       },
       {}},
      {"two entries whose names differ only in their case",
       [](Package& p) { p.more = {{"XL/Worksheets/Sheet2.xml", hostile::EmptySheet()}}; },
       {"a part of the file is damaged (two entries are named XL/Worksheets/Sheet2.xml)"}},
      {"content types not well-formed",
       [](Package& p) { p.overrides += "</Types><Types>"; },
       {"the part [Content_Types].xml is not well-formed"}},
      {"a part without a content type",
       [](Package& p) {
         p.rootRels += Relationship("rId3", kOfficeRel + "custom-properties", "docProps/custom.dat");
         p.more = {{"docProps/custom.dat", Text("x")}};
       },
       {"the part docProps/custom.dat has no content type"}},
      {"a sheet's relationships not well-formed",
       [sheetRels](Package& p) { p.more = {{sheetRels, Text(kRelsHead + "<Relationship")}}; },
       {"the part " + sheetRels + " is not well-formed"}},
      {"a relationship that names no part",
       [sheetRels](Package& p) {
         p.more = {{sheetRels, Text(kRelsHead + "<Relationship Id=\"rId1\" Type=\"" + kOfficeRel +
                                    "drawing\" Target=\"/\"/></Relationships>")}};
       },
       {"a relationship of " + sheetRels + " names no part"}},
      {"a relationship to a missing part",
       [sheetRels](Package& p) {
         p.more = {{sheetRels, Text(kRelsHead + Relationship("rId1", kOfficeRel + "drawing", "../drawings/drawing1.xml") +
                                    "</Relationships>")}};
       },
       {"a relationship of " + sheetRels + " names the missing part xl/drawings/drawing1.xml"}},
      {"a sheet typed as another kind",
       [](Package& p) {
         p.overrides += Override("xl/worksheets/sheet3.xml", "application/xml");
         p.sheets += "<sheet name=\"Third\" sheetId=\"3\" r:id=\"rId4\"/>";
         p.workbookRels += Relationship("rId4", kOfficeRel + "worksheet", "worksheets/sheet3.xml");
         p.more = {{"xl/worksheets/sheet3.xml", hostile::EmptySheet()}};
       },
       {"the part xl/worksheets/sheet3.xml is not typed as its relationship's kind"}},
      {"styles typed as another kind",
       [](Package& p) {
         p.overrides.replace(p.overrides.find(exports::kStylesType), std::string(exports::kStylesType).size(), "text/xml");
       },
       {"the part xl/styles.xml is not typed as its relationship's kind"}},
      {"a part nothing reaches",
       [](Package& p) { p.more = {{"docProps/p000000.bin", Text("unreached")}}; },
       {"the part docProps/p000000.bin is reached by no relationship"}},
      {"relationships of a part nothing reaches",
       [](Package& p) {
         p.more = {{"xl/_rels/extra.xml.rels", Text(kRelsHead + "</Relationships>")}};
       },
       {"the part xl/_rels/extra.xml.rels is reached by no relationship"}},
      {"two core-properties relationships",
       [](Package& p) { p.rootRels += Relationship("rId3", kPackageRel + "core-properties", "docProps/core.xml"); },
       {"it has more than one core-properties relationship"}},
      {"no workbook part named",
       [](Package& p) {
         p.rootRels = Relationship("rId1", kOfficeRel + "officeDocumentX", "xl/workbook.xml") +
                      Relationship("rId2", kPackageRel + "core-properties", "docProps/core.xml");
       },
       {"it names no workbook part"}},
      {"the workbook part not well-formed",
       [](Package& p) { p.sheets += "<sheet"; },
       {"the part xl/workbook.xml is not well-formed"}},
      {"the styles not well-formed",
       [](Package& p) { p.styles = "<styleSheet><fonts>"; },
       {"the part xl/styles.xml is not well-formed", "a cell of sheet \"Mine\" has a format the styles do not hold"},
       std::vector<std::string>{"the part xl/styles.xml is not well-formed"}},
      {"the core properties not well-formed",
       [](Package& p) { p.core = "<cp:coreProperties>"; },
       {"the part docProps/core.xml is not well-formed"}},
      {"two sheets whose names differ only in their case",
       [](Package& p) {
         p.sheets = "<sheet name=\"Mine\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"mINE\" sheetId=\"2\" r:id=\"rId2\"/>";
       },
       {"two sheets are named \"mINE\""}},
      {"a sheet under a missing relationship",
       [](Package& p) { p.sheets += "<sheet name=\"Lost\" sheetId=\"3\" r:id=\"rId9\"/>"; },
       {"the sheet \"Lost\" has no part"}},
      {"two sheets on one part",
       [](Package& p) {
         p.workbookRels = Relationship("rId1", kOfficeRel + "worksheet", "worksheets/sheet1.xml") +
                          Relationship("rId2", kOfficeRel + "worksheet", "worksheets/Sheet1.xml") +
                          Relationship("rId3", kOfficeRel + "styles", "styles.xml");
       },
       {"the part xl/worksheets/sheet2.xml is reached by no relationship", "the sheets \"Mine\" and \"Yours\" are on one part"}},
      {"a cell of a format the styles do not hold",
       [](Package& p) { p.styles = std::string("<styleSheet xmlns=\"") + hostile::kMain + "\"><cellXfs><xf/></cellXfs></styleSheet>"; },
       {"a cell of sheet \"Mine\" has a format the styles do not hold"}, std::vector<std::string>{}},
      {"cell formats given in markup-compatibility alternatives",
       [](Package& p) { p.styles = WrappedCellFormats("<xf/><xf/>"); },
       {}},
      {"cell formats in alternatives, fewer than a cell's",
       [](Package& p) { p.styles = WrappedCellFormats("<xf/>"); },
       {"a cell of sheet \"Mine\" has a format the styles do not hold"}, std::vector<std::string>{}},
      {"cell formats in alternatives, the cell's in one of them only",
       [](Package& p) { p.styles = WrappedCellFormats("<xf/><xf/>", "<xf/>"); },
       {"a cell of sheet \"Mine\" has a format the styles do not hold"}, std::vector<std::string>{}},
      {"a sheet not well-formed",
       [](Package& p) { p.sheet1 = hostile::SheetHead() + "<row>"; },
       {"the part xl/worksheets/sheet1.xml is not well-formed"}, std::vector<std::string>{}},
      // A part under a name no part may have, though a relationship names it.
      {"a part named with a percent-encoded letter",
       [](Package& p) {
         p.rootRels += Relationship("rId3", kOfficeRel + "custom-properties", "docProps/d%61ta.bin");
         p.more = {{"docProps/d%61ta.bin", Text("the user's data")}};
       },
       {"the part docProps/d%61ta.bin has a name no part may have"}},
      {"a part named with a backslash",
       [](Package& p) {
         p.rootRels += Relationship("rId3", kOfficeRel + "custom-properties", "docProps\\data.bin");
         p.more = {{"docProps\\data.bin", Text("the user's data")}};
       },
       {"the part docProps\\data.bin has a name no part may have"}},
      {"a part named with a segment ending in a dot",
       [](Package& p) {
         p.rootRels += Relationship("rId3", kOfficeRel + "custom-properties", "docProps/data./x.bin");
         p.more = {{"docProps/data./x.bin", Text("the user's data")}};
       },
       {"the part docProps/data./x.bin has a name no part may have"}},
      {"a part named with a space",
       [](Package& p) {
         p.rootRels += Relationship("rId3", kOfficeRel + "custom-properties", "docProps/da ta.bin");
         p.more = {{"docProps/da ta.bin", Text("the user's data")}};
       },
       {"the part docProps/da ta.bin has a name no part may have"}},
      // The first relationship of an id counts: Mine stays on its part.
      {"a relationship id given twice",
       [](Package& p) { p.workbookRels += Relationship("rId1", kOfficeRel + "worksheet", "worksheets/sheet2.xml"); },
       {}},
      {"a part named with a question mark",
       [](Package& p) {
         p.rootRels += Relationship("rId3", kOfficeRel + "custom-properties", "docProps/da?ta.bin");
         p.more = {{"docProps/da?ta.bin", Text("the user's data")}};
       },
       {"the part docProps/da?ta.bin has a name no part may have"}},
      // Every entry is read to its end, those no other rule reads too.
      {"a part nothing else reads, whose bytes are not those its CRC gives",
       [](Package& p) {
         p.rootRels += Relationship("rId3", kOfficeRel + "custom-properties", "docProps/data.bin");
         p.more = {{"docProps/data.bin", Text("the user's data"), std::nullopt, 12345}};
       },
       {"the part docProps/data.bin cannot be read"}},
  };
}

// Whether a name is one a part may have, by the grammar of a part name:
// each class of characters a segment may hold, or not, in each place.
TEST(PartNameTest, ANameIsLawfulByThePartNameGrammar) {
  const struct {
    std::string name;
    bool lawful;
  } cases[] = {
      {"xl/workbook.xml", true},
      {"a-b_c~d.9/E.F", true},             // unreserved
      {"x!$&'()*+,;=.bin", true},          // sub-delimiters
      {"x:y@z.bin", true},                 // ":" and "@"
      {"x%20y%C3%A9%2a%25.bin", true},  // percent-encodings of others than the unreserved
      {"x.y/z", true},
      {"", false},
      {"/xl/workbook.xml", false},  // an empty segment
      {"xl//workbook.xml", false},
      {"xl/", false},
      {"xl/workbook.xml.", false},  // a segment ending in a dot
      {"xl./workbook.xml", false},
      {"./workbook.xml", false},
      {"xl/../workbook.xml", false},
      {"%61bc", false},  // an unreserved character percent-encoded
      {"a%2Db", false},
      {"a%7E", false},
      {"a%2Fb", false},  // "/" and "\" percent-encoded
      {"a%5cb", false},
      {"a%zz", false},   // a "%" that begins no encoding
      {"a%4", false},
      {"a%", false},
      {"x y", false},    // characters no segment holds
      {"x[1]", false},
      {"x\\y", false},
      {"x?y", false},
      {"x#y", false},
      {"x|y", false},
      {"x{y}", false},
      {"x\"y", false},
      {"x<y>", false},
      {"x`^", false},
      {"x\ty", false},
      {std::string("x\0y", 3), false},
      {"caf\xC3\xA9", false},  // a character past ASCII, not percent-encoded
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exports::LawfulPartName(c.name), c.lawful) << c.name;
    EXPECT_EQ(LawfulName(c.name), c.lawful) << c.name << " (the tests' own reading)";
  }
}

class PackageCheckTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

// Each rule flags its own fault, and nothing else, on a package broken in
// its way alone, with the cells scanned and without them (as the check
// before a replace runs); names are compared ASCII case aside. A file that
// is no zip, a part that cannot be read, an empty entry that says it holds
// bytes, and one that lists past any workbook's or a read past its budget
// (a bound of the read, not a fault of the file) are faults too.
TEST_F(PackageCheckTest, EachRuleFlagsItsOwnFault) {
  for (const BrokenPackage& row : BrokenPackages()) {
    Package package;
    row.breaks(package);
    const std::string path = folder_.File("broken.xlsx");
    ASSERT_TRUE(hostile::WriteZip(path, package.Parts()));
    for (const bool cells : {true, false}) {
      SCOPED_TRACE(std::string(row.what) + (cells ? ", the cells scanned" : ", the cells not scanned"));
      EXPECT_EQ(exports::PackageFaults(path, cells), cells || !row.withoutCells ? row.faults : *row.withoutCells);
    }
  }
  {
    SCOPED_TRACE("no content types at all");
    std::vector<Part> parts = Package().Parts();
    parts.erase(parts.begin());
    ASSERT_TRUE(hostile::WriteZip(folder_.File("untyped.xlsx"), parts));
    EXPECT_EQ(exports::PackageFaults(folder_.File("untyped.xlsx"), false),
              std::vector<std::string>{"it has no content types"});
  }
  {
    SCOPED_TRACE("a part that cannot be read");
    std::vector<Part> parts = Package().Parts();
    parts.back().declaredCrc = 12345;
    ASSERT_TRUE(hostile::WriteZip(folder_.File("crc.xlsx"), parts));
    EXPECT_EQ(exports::PackageFaults(folder_.File("crc.xlsx"), false),
              std::vector<std::string>{"the part docProps/core.xml cannot be read"});
  }
  {
    SCOPED_TRACE("an empty entry whose directory gives it a CRC");
    Package package;
    package.rootRels += Relationship("rId3", kOfficeRel + "custom-properties", "docProps/empty.bin");
    std::vector<hostile::RawEntry> entries = hostile::RawEntries(package.Parts());
    entries.emplace_back().name = "docProps/empty.bin";
    std::string bytes = hostile::RawZip(entries, false);
    const size_t record = bytes.rfind("PK\1\2");
    hostile::Set(bytes, record + 16, 4, 1);  // its CRC, in the directory
    ASSERT_TRUE(hostile::WriteBytes(folder_.File("empty.xlsx"), bytes));
    EXPECT_EQ(exports::PackageFaults(folder_.File("empty.xlsx"), false),
              std::vector<std::string>{"the part docProps/empty.bin cannot be read"});
  }
  {
    SCOPED_TRACE("content types past what any workbook lists");
    Package package;
    std::vector<Part> parts = package.Parts();
    parts.front().content = hostile::Repeated(kTypesHead, "<Default Extension=\"x\" ContentType=\"a/b\"/>", 300'000,
                                              package.defaults + package.overrides + "</Types>");
    ASSERT_TRUE(hostile::WriteZip(folder_.File("listed.xlsx"), parts));
    EXPECT_EQ(exports::PackageFaults(folder_.File("listed.xlsx"), false),
              std::vector<std::string>{exports::kTooLargeToRead});
  }
  {
    SCOPED_TRACE("not a zip");
    ASSERT_TRUE(hostile::WriteBytes(folder_.File("text.xlsx"), std::string(2000, 't')));
    EXPECT_EQ(exports::PackageFaults(folder_.File("text.xlsx"), false), std::vector<std::string>{"it is not a zip file"});
  }
  {
    SCOPED_TRACE("past the budget");
    ASSERT_TRUE(hostile::WriteZip(folder_.File("budget.xlsx"), Package().Parts()));
    EXPECT_EQ(exports::PackageFaults(folder_.File("budget.xlsx"), false, exports::ReadBudget{1 << 20, 1 << 20, 500}),
              std::vector<std::string>{exports::kTooLargeToRead});
  }
}

// A new file the program wrote (the package broken by `written`) in the
// form the check before the replace reads it.
class NewFile {
 public:
  NewFile(const std::string& path, const Package& package) {
    out_.temporary = path;
    written_ = hostile::WriteZip(path, package.Parts());
    out_.file = std::fopen(path.c_str(), "ab");
  }
  ~NewFile() {
    if (out_.file != nullptr) std::fclose(out_.file);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  bool Written() const { return written_ && out_.file != nullptr; }
  const core::ReplacingOutput& Out() const { return out_; }

 private:
  core::ReplacingOutput out_;
  bool written_ = false;
};

// A sheet "Third" more, on a part of its own, listed when `listed` and its
// cell of the format `format`.
void AddThirdSheet(Package& p, bool listed, const std::string& format = "0") {
  if (listed) p.sheets += "<sheet name=\"Third\" sheetId=\"3\" r:id=\"rId4\"/>";
  p.workbookRels += Relationship("rId4", kOfficeRel + "worksheet", "worksheets/sheet3.xml");
  p.overrides += Override("xl/worksheets/sheet3.xml", exports::kWorksheetType);
  p.more.push_back({"xl/worksheets/sheet3.xml", Text(hostile::SheetHead() + "<row r=\"1\"><c r=\"A1\" s=\"" +
                                                    format + "\"><v>1</v></c></row>" + hostile::SheetTail())});
}

// The check of a new file before it takes the old one's place: a fault the
// old file had already is not the writer's; a new one refuses the file, and
// says why in the words of the export's refusals. Of the sheets the program
// wrote, each must be listed under its name, and its cells' formats within
// the styles (the cells of the user's sheets, copied as stored, are not
// scanned).
TEST_F(PackageCheckTest, ANewFileIsRefusedForTheFaultsTheOldOneDidNotHave) {
  Package old;
  old.more = {{"docProps/p000000.bin", Text("unreached")}};
  const std::string before = folder_.File("old.xlsx");
  ASSERT_TRUE(hostile::WriteZip(before, old.Parts()));
  const std::string refused = "cannot be exported into: the workbook it would become is not sound (";
  const std::vector<exports::WrittenSheet> third = {{"Third", "xl/worksheets/sheet3.xml"}};
  struct Row {
    const char* what;
    std::function<void(Package&)> written;
    std::vector<exports::WrittenSheet> sheets;  // that the program wrote
    std::string problem;                        // empty: sound
  };
  const std::vector<Row> rows = {
      {"the old file's fault kept", [](Package&) {}, {}, ""},
      {"the old file's fault and a sheet more", [](Package& p) { AddThirdSheet(p, true); }, third, ""},
      {"a new fault",
       [](Package& p) { p.more.push_back({"docProps/p000001.bin", Text("unreached")}); }, {},
       refused + "the part docProps/p000001.bin is reached by no relationship)"},
      {"a sheet written and not listed", [](Package& p) { AddThirdSheet(p, false); }, third,
       refused + "the sheet \"Third\" is written but not listed)"},
      {"a sheet written and listed under another name",
       [](Package& p) {
         AddThirdSheet(p, false);
         p.sheets += "<sheet name=\"Fourth\" sheetId=\"3\" r:id=\"rId4\"/>";
       },
       third, refused + "the sheet \"Third\" is written but not listed)"},
      {"a sheet written whose cell has a format the styles do not hold",
       [](Package& p) { AddThirdSheet(p, true, "2"); }, third,
       refused + "a cell of sheet \"Third\" has a format the styles do not hold)"},
      {"a sheet of the user's whose cell has a format the styles do not hold",
       [](Package& p) { AddThirdSheet(p, true, "2"); }, {}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Package written = old;
    row.written(written);
    const NewFile file(folder_.File("new.xlsx"), written);
    ASSERT_TRUE(file.Written());
    std::string problem;
    EXPECT_EQ(exports::NewFileIsSound(file.Out(), before, problem, {}, row.sheets), row.problem.empty());
    EXPECT_EQ(problem, row.problem);
    EXPECT_TRUE(row.problem.empty() || exports::IsExportRefusal(problem));
    // With no old file, every fault is the writer's.
    std::string none;
    EXPECT_FALSE(exports::NewFileIsSound(file.Out(), {}, none));
  }
}

// The check before the replace never refuses a new file for its own cost:
// the new file is the old one and the writer's parts, and its check may
// take what the old one's took besides the read's budget; an old file whose
// check passes the budget leaves its faults unknown (here a part nothing
// reaches), and the new file is taken. The budget is told in steps, the
// work of a read that does not hang on the machine.
TEST_F(PackageCheckTest, TheCheckBeforeTheReplaceNeverRefusesAFileForItsOwnCost) {
  Package old;
  old.more = {{"docProps/p000000.bin", Text("unreached")}};
  const std::string before = folder_.File("old.xlsx");
  ASSERT_TRUE(hostile::WriteZip(before, old.Parts()));
  Package grown = old;
  AddThirdSheet(grown, true);
  const NewFile file(folder_.File("new.xlsx"), grown);
  ASSERT_TRUE(file.Written());
  const auto steps = [](unsigned long long count) { return exports::ReadBudget{1 << 30, 1 << 30, count, 0}; };
  const std::vector<std::string> tooLarge = {exports::kTooLargeToRead};
  // The fewest steps the old file's check takes.
  unsigned long long least = 1, most = 1 << 26;
  while (least < most) {
    const unsigned long long middle = least + (most - least) / 2;
    if (exports::PackageFaults(before, false, steps(middle)) == tooLarge) least = middle + 1;
    else most = middle;
  }
  ASSERT_LT(least, 1u << 26);
  ASSERT_EQ(exports::PackageFaults(file.Out().temporary, false, steps(least)), tooLarge);
  for (const unsigned long long budget : {least, least - 1}) {
    SCOPED_TRACE(budget == least ? "the old file's check within the budget" : "the old file's check past it");
    std::string problem;
    EXPECT_TRUE(exports::NewFileIsSound(file.Out(), before, problem, steps(budget))) << problem;
  }
}

std::string Numbered(const std::string& prefix, unsigned long long i) {
  std::string digits = std::to_string(i);
  return prefix + std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits + ".bin";
}

// Where the packed bytes of an entry of the zip begin, and how many there
// are, as its directory record and local header say (ZipOut writes no
// comments).
std::pair<size_t, size_t> PackedBytesOf(const std::string& zip, const std::string& name) {
  const size_t record = zip.rfind(name) - 46;
  if (zip.compare(record, 4, "PK\1\2") != 0) return {std::string::npos, 0};
  const size_t header = hostile::Get(zip, record + 42, 4);
  return {header + 30 + hostile::Get(zip, header + 26, 2) + hostile::Get(zip, header + 28, 2),
          hostile::Get(zip, record + 20, 4)};
}

// Every entry the check reads only to check it (here the sheets and five
// parts of the user's data, deflated, that nothing else reads) is read
// through one inflater made ready anew for each: the sound file has no
// fault, and a byte of any of them changed on its way into the new file is
// found, wherever the entry stands among them, never taken for a fault the
// old file had.
TEST_F(PackageCheckTest, EachCopiedEntryIsCheckedWhereverItStands) {
  Package old;
  for (int i = 0; i < 5; ++i) {
    const std::string part = "docProps/data" + std::to_string(i) + ".bin";
    old.rootRels += Relationship("rId" + std::to_string(10 + i), kOfficeRel + "custom-properties", part);
    std::string data = "the user's data " + std::to_string(i) + ":";
    for (int k = 0; k < 60; ++k) data.append(" ").append(std::to_string(k * k * (i + 3)));
    old.more.push_back({part, Text(data)});
  }
  const std::string before = folder_.File("old.xlsx");
  ASSERT_TRUE(hostile::WriteZip(before, old.Parts()));
  EXPECT_EQ(exports::PackageFaults(before, false), std::vector<std::string>{});
  const std::string file = test_support::ReadBytes(before);
  std::vector<std::string> changed = {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"};
  for (const Part& part : old.more) changed.push_back(part.name);
  for (const std::string& name : changed) {
    SCOPED_TRACE(name);
    const NewFile copy(folder_.File("new.xlsx"), old);
    ASSERT_TRUE(copy.Written());
    std::string problem;
    EXPECT_TRUE(exports::NewFileIsSound(copy.Out(), before, problem)) << problem;
    const auto [at, packed] = PackedBytesOf(file, name);
    ASSERT_NE(at, std::string::npos);
    std::string bytes = file;
    bytes[at + packed / 2] = static_cast<char>(bytes[at + packed / 2] ^ 0x10);
    ASSERT_TRUE(hostile::WriteBytes(copy.Out().temporary, bytes));
    EXPECT_FALSE(exports::NewFileIsSound(copy.Out(), before, problem));
    EXPECT_EQ(problem, "cannot be exported into: the workbook it would become is not sound (the part " + name +
                           " cannot be read)");
  }
}

// Looking faults up is linear in them: the old file's among themselves and
// the new file's among the old one's compare the words of at most a few
// pairs of faults for each, however many there are (here a copy of a file
// whose every part nothing reaches, a fault of both). The work is counted,
// not timed.
TEST_F(PackageCheckTest, LookingFaultsUpIsLinearInTheFaults) {
  for (const unsigned long long parts : {250ull, 1'000ull, 4'000ull}) {
    SCOPED_TRACE(parts);
    Package old;
    for (unsigned long long i = 0; i < parts; ++i) old.more.push_back({Numbered("docProps/p", i), Text("unreached")});
    const std::string before = folder_.File("old.xlsx");
    ASSERT_TRUE(hostile::WriteZip(before, old.Parts()));
    const NewFile copy(folder_.File("new.xlsx"), old);
    ASSERT_TRUE(copy.Written());
    std::string problem;
    const unsigned long long compared = exports::FaultComparisons();
    EXPECT_TRUE(exports::NewFileIsSound(copy.Out(), before, problem)) << problem;
    EXPECT_LE(exports::FaultComparisons() - compared, 3 * parts);
    const std::vector<std::string> faults = exports::PackageFaults(before, false);
    EXPECT_EQ(faults.size(), parts);
    const unsigned long long again = exports::FaultComparisons();
    EXPECT_EQ(exports::NewFault(faults, faults), "");
    EXPECT_LE(exports::FaultComparisons() - again, 3 * parts);
  }
}

// A workbook of tens of thousands of parts that nothing reaches, one of
// 70,000 parts each reached by a relationship of one part (more than a zip
// without the large-file records holds), and one of 260,009 small entries
// (some 25 MB), are exported into without a question: the check of the new
// file costs what its read costs, and a file the read took is never refused
// for the check's own cost. The new file keeps every entry and has no fault
// the old one did not have.
struct ManyParts {
  const char* name;
  unsigned long long parts;
  std::string prefix;
  Reach reach = Reach::Nothing;
};

// Each workbook a test of its own, so that the suite's shards share them out.
class ManyPartsExportTest : public PackageExportTest, public ::testing::WithParamInterface<ManyParts> {};

TEST_P(ManyPartsExportTest, WorkbooksOfManyPartsAreExportedInto) {
  const ManyParts& row = GetParam();
  Run({"ndsi 10000"});
  const std::string original = folder_.File("original.xlsx"), path = folder_.File("Estimate1.xlsx");
  ASSERT_TRUE(WriteWorkbookOfManyParts(original, OpenpyxlParts(), row.parts,
                                       [&](unsigned long long i) { return Numbered(row.prefix, i); }, row.reach));
  std::filesystem::copy_file(original, path, std::filesystem::copy_options::overwrite_existing);
  boxes_.Clear();
  EXPECT_TRUE(exports::ExportReport(core::curest, 155, false)) << boxes_.LastText();
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
  const exports::ZipReader written(path, 1ull << 32);
  ASSERT_TRUE(written.IsOpen());
  // The heading and Structure sheets besides.
  EXPECT_EQ(written.EntryCount(), exports::ZipReader(original, 1ull << 32).EntryCount() + 2);
  EXPECT_TRUE(written.Has(Numbered(row.prefix, row.parts - 1)));
  ExpectSoundPackage(path, original);
}

INSTANTIATE_TEST_SUITE_P(UnreachedAndSmall, ManyPartsExportTest,
                         ::testing::Values(ManyParts{"SeventyThousandPartsNothingReaches", 70'000, "docProps/p"},
                                           ManyParts{"SeventyThousandRelationshipsOfOnePart", 70'000, "docProps/p",
                                                     Reach::FromOneHub},
                                           ManyParts{"TwoHundredSixtyThousandSmallEntries", 260'000, "p/"}),
                         [](const ::testing::TestParamInfo<ManyParts>& info) { return std::string(info.param.name); });

// A new file that is not sound is refused, and the user's workbook left as
// it was: here one whose first part another process damaged while the
// export wrote it (stopped at its writes), the content types it edits or
// the document's properties it copies as stored. The user is told that the
// workbook cannot be exported into, why, and that it was left as it was,
// never of an error of input or output.
TEST_F(PackageExportTest, ANewFileThatIsNotSoundIsRefusedAndTheWorkbookLeftAsItWas) {
  const std::string path = folder_.File("Estimate1.xlsx"), said = folder_.File("said.txt");
  Run({"ndsi 10000"});
  for (const std::string first : {"[Content_Types].xml", "docProps/app.xml"}) {
    SCOPED_TRACE(first);
    Package package;
    package.rootRels += Relationship("rId3", kOfficeRel + "extended-properties", "docProps/app.xml");
    package.more = {{"docProps/app.xml", Text("<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/"
                                              "2006/extended-properties\"><Application>Theirs</Application>"
                                              "</Properties>")}};
    std::vector<Part> parts = package.Parts();
    std::stable_partition(parts.begin(), parts.end(), [&](const Part& part) { return part.name == first; });
    ASSERT_TRUE(hostile::WriteZip(path, parts));
    const std::string original = test_support::ReadBytes(path);
    const pid_t child = ::fork();
    if (child == 0) {
      // Stopped once the first entry is written.
      core::StopWritesForTests(4096);
      boxes_.Clear();
      const bool exported = exports::ExportReport(core::curest, 155, false);
      hostile::WriteBytes(said, boxes_.Shown().empty() ? std::string() : boxes_.LastText());
      std::_Exit(exported ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    std::string temporary;
    for (const std::string& name : folder_.Names()) {
      if (name != "Estimate1.xlsx") temporary = folder_.File(name);
    }
    ASSERT_FALSE(temporary.empty());
    {
      std::fstream file(temporary, std::ios::in | std::ios::out | std::ios::binary);
      file.seekp(static_cast<std::streamoff>(30 + first.size() + 10));
      file.put('\x01');
    }
    ::kill(child, SIGCONT);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the export was not refused";
    EXPECT_EQ(test_support::ReadBytes(said),
              path + " cannot be exported into: the workbook it would become is not sound (the part " + first +
                  " cannot be read), so it was left as it was.");
    EXPECT_EQ(test_support::ReadBytes(path), original);
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"Estimate1.xlsx", "said.txt"}));
    std::filesystem::remove(said);
  }
}

// Wherever the reading of a workbook passes its budget, the file is too
// large to be read and kept, never damaged: the one message says so, and
// the workbook is left as it was (a file called damaged would have the user
// replace every sheet of theirs with OK). The budget is passed at each
// point of the read of the old file, the preparation of the write, the
// copy and the check of the new file in turn: by its steps (each count of
// them up to what the export takes, a step of fewer than the opening of a
// part costs), by the bytes it unpacks (200 counts up to what it takes),
// and by its processor time (made to jump past it at each reading of the
// clock). With budget enough the write is made, with no
// message. Detail exported and Structure live, into the program's own
// workbook (Structure live) and into one LibreOffice saved.
TEST_F(PackageExportTest, AReadPastItsBudgetAnywhereIsTooLargeAndLeavesTheWorkbookAsItWas) {
  constexpr int kTicksBetweenReadings = 256;
  constexpr unsigned long long kStepsBetweenStops = 100;  // fewer than the opening of a part takes
  constexpr unsigned long long kStops = 200;              // of the bytes a read unpacks
  const std::string path = folder_.File("Estimate1.xlsx");
  Run({"ndsi 10000", "subcomp Parser", "dsi 2300"});
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, true));
  ASSERT_TRUE(exports::ExportReport(core::curest, 135, false));
  const std::string own = test_support::ReadBytes(path);
  const std::string saved =
      test_support::ReadBytes(std::string(PELMAR_TEST_DATA) + "/workbooks/saved-by-libreoffice.xlsx");
  // The export into the workbook as it was, read within the budget; the
  // steps the read took.
  const auto write = [&](const std::string& original, const exports::ReadBudget& budget, exports::ReadTaken* taken) {
    EXPECT_TRUE(hostile::WriteBytes(path, original));
    boxes_.Clear();
    exports::WorkbookUpdate update;
    std::string problem;
    const exports::UpdateRead read = update.Read(path, problem, budget);
    const exports::WriteOutcome outcome = exports::ExportIntoWorkbook(
        core::curest, path, update, read, problem, {{135, false, {}}, {155, true, {}}}, false);
    if (taken != nullptr) *taken = update.Taken();
    return outcome == exports::WriteOutcome::Written;
  };
  const auto expectTooLargeOrWritten = [&](const std::string& original, bool written) {
    const std::vector<platform::MessageRequest> shown = boxes_.Shown();
    ASSERT_LE(shown.size(), 1u);
    if (shown.empty()) {
      EXPECT_TRUE(written);
      return;
    }
    EXPECT_FALSE(written);
    EXPECT_NE(shown[0].text.find(exports::kTooLargeToRead), std::string::npos) << shown[0].text;
    ASSERT_EQ(test_support::ReadBytes(path), original);
  };
  for (const std::string* original : {&own, &saved}) {
    SCOPED_TRACE(original == &own ? "the program's own workbook" : "LibreOffice's");
    exports::ReadTaken taken;
    long long readings = 0;
    {
      const JumpingClock clock(-1, kTicksBetweenReadings);
      ASSERT_TRUE(write(*original, {}, &taken)) << boxes_.LastText();
      EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
      readings = JumpingClock::Readings();
    }
    const unsigned long long steps = taken.steps, bytes = taken.unpackedBytes;
    ASSERT_GT(steps, 10 * kStepsBetweenStops);
    for (unsigned long long budget = kStepsBetweenStops; budget < steps + kStepsBetweenStops; budget += kStepsBetweenStops) {
      SCOPED_TRACE("past the budget of " + std::to_string(budget) + " steps of " + std::to_string(steps));
      const bool written = write(*original, exports::ReadBudget{1 << 30, 1 << 30, budget, 0}, nullptr);
      expectTooLargeOrWritten(*original, written);
    }
    for (unsigned long long budget = bytes / kStops; budget < bytes + bytes / kStops; budget += bytes / kStops) {
      SCOPED_TRACE("past the budget of " + std::to_string(budget) + " bytes unpacked of " + std::to_string(bytes));
      const bool written = write(*original, exports::ReadBudget{budget, 1 << 30, 0, 0}, nullptr);
      expectTooLargeOrWritten(*original, written);
    }
    ASSERT_GT(readings, 10);
    for (long long stop = 0; stop < readings; ++stop) {
      SCOPED_TRACE("past the budget at reading " + std::to_string(stop + 1) + " of " + std::to_string(readings));
      const JumpingClock clock(stop, kTicksBetweenReadings);
      const bool written = write(*original, {}, nullptr);
      expectTooLargeOrWritten(*original, written);
    }
  }
}

// A part in a form the edits cannot follow (here the content types in
// ISO-8859-2, with a character past ASCII) leaves the workbook as it is, by an
// export and by a live update alike: no question that would replace every
// sheet of the user's, and no error of input or output.
TEST_F(PackageExportTest, APartInAFormTheEditsCannotFollowLeavesTheWorkbookAsItWas) {
  const std::string path = folder_.File("Estimate1.xlsx");
  Package latin;
  latin.overrides += "<!-- caf\xE9 -->";
  std::vector<Part> parts = latin.Parts();
  parts[0].content = Text("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>" + kTypesHead + latin.defaults +
                         latin.overrides + "</Types>");
  ASSERT_TRUE(hostile::WriteZip(path, parts));
  const std::string original = test_support::ReadBytes(path);
  Run({"ndsi 10000"});
  boxes_.Clear();
  EXPECT_FALSE(exports::ExportReport(core::curest, 155, false));
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.LastText(), path + " cannot be exported into: its part [Content_Types].xml is in a form the export "
                                      "cannot edit (the encoding iso-8859-2), so it was left as it was.");
  EXPECT_EQ(test_support::ReadBytes(path), original);
}

}  // namespace
}  // namespace export_test
