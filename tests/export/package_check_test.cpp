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

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "export/workbook/writer/SheetParts.h"
#include "export/workbook/zip/ZipWriter.h"
#include "support/FileBytes.h"

namespace export_test {
namespace {

using hostile::Part;
using hostile::Text;

const std::string kTypesHead = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
const std::string kRelsHead =
    std::string("<Relationships xmlns=\"") + hostile::kPackageRelationships + "\">";
const std::string kOfficeRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const std::string kPackageRel = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/";

std::string Relationship(const std::string& id, const std::string& type, const std::string& target) {
  return hostile::RelationshipElement(id, type, target);
}
std::string Override(const std::string& part, const std::string& type) {
  return "<Override PartName=\"/" + part + "\" ContentType=\"" + type + "\"/>";
}

// What a sound package of two sheets holds, in pieces a row can change: the
// content types, the relationships, the workbook's sheets, the parts.
struct Package {
  std::string defaults = "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
                         "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                         "<Default Extension=\"bin\" ContentType=\"application/octet-stream\"/>";
  std::string overrides =
      Override("xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml") +
      Override("xl/worksheets/sheet1.xml", exports::kWorksheetType) +
      Override("xl/worksheets/sheet2.xml", exports::kWorksheetType) +
      Override("xl/styles.xml", exports::kStylesType) + Override("docProps/core.xml", exports::kCorePropertiesType);
  std::string rootRels = Relationship("rId1", kOfficeRel + "officeDocument", "xl/workbook.xml") +
                         Relationship("rId2", kPackageRel + "core-properties", "docProps/core.xml");
  std::string sheets = "<sheet name=\"Mine\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Yours\" sheetId=\"2\" "
                       "r:id=\"rId2\"/>";
  std::string workbookRels = Relationship("rId1", kOfficeRel + "worksheet", "worksheets/sheet1.xml") +
                             Relationship("rId2", kOfficeRel + "worksheet", "worksheets/sheet2.xml") +
                             Relationship("rId3", kOfficeRel + "styles", "styles.xml");
  std::string sheet1 = hostile::SheetHead() + "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c></row>" + hostile::SheetTail();
  std::string styles = std::string("<styleSheet xmlns=\"") + hostile::kMain +
                       "\"><fonts count=\"1\"><font/></fonts><cellXfs count=\"2\"><xf/><xf/></cellXfs></styleSheet>";
  std::string core = "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
                     "core-properties\"/>";
  std::vector<Part> more;  // besides those above

  std::vector<Part> Parts() const {
    std::vector<Part> parts = {
        {"[Content_Types].xml", Text(kTypesHead + defaults + overrides + "</Types>")},
        {"_rels/.rels", Text(kRelsHead + rootRels + "</Relationships>")},
        {"xl/workbook.xml", Text(std::string("<workbook xmlns=\"") + hostile::kMain + "\" xmlns:r=\"" + hostile::kRel +
                                 "\"><sheets>" + sheets + "</sheets></workbook>")},
        {"xl/_rels/workbook.xml.rels", Text(kRelsHead + workbookRels + "</Relationships>")},
        {"xl/worksheets/sheet1.xml", Text(sheet1)},
        {"xl/worksheets/sheet2.xml", hostile::EmptySheet()},
        {"xl/styles.xml", Text(styles)},
        {"docProps/core.xml", Text(core)}};
    parts.insert(parts.end(), more.begin(), more.end());
    return parts;
  }
};

// A styles part whose cell formats, `xfs` of them, are given in
// alternatives of markup compatibility, alike in each.
std::string WrappedCellFormats(const std::string& xfs) {
  const std::string table = "<cellXfs>" + xfs + "</cellXfs>";
  return std::string("<styleSheet xmlns=\"") + hostile::kMain +
         "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
         "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\"><fonts><font/></fonts>"
         "<mc:AlternateContent><mc:Choice Requires=\"x14ac\">" + table + "</mc:Choice><mc:Fallback>" + table +
         "</mc:Fallback></mc:AlternateContent></styleSheet>";
}

struct BrokenPackage {
  const char* what;
  std::function<void(Package&)> breaks;
  std::vector<std::string> faults;  // all the check finds, in order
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
       {"the part xl/styles.xml is not well-formed", "a cell of sheet \"Mine\" has a format the styles do not hold"}},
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
       {"a cell of sheet \"Mine\" has a format the styles do not hold"}},
      {"cell formats given in markup-compatibility alternatives",
       [](Package& p) { p.styles = WrappedCellFormats("<xf/><xf/>"); },
       {}},
      {"cell formats in alternatives, fewer than a cell's",
       [](Package& p) { p.styles = WrappedCellFormats("<xf/>"); },
       {"a cell of sheet \"Mine\" has a format the styles do not hold"}},
      {"a sheet not well-formed",
       [](Package& p) { p.sheet1 = hostile::SheetHead() + "<row>"; },
       {"the part xl/worksheets/sheet1.xml is not well-formed"}},
  };
}

class PackageCheckTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

// Each rule flags its own fault, and nothing else, on a package broken in
// its way alone; names are compared ASCII case aside. A file that is no zip,
// a part that cannot be read, one that lists past any workbook's and a read
// past its budget are faults too.
TEST_F(PackageCheckTest, EachRuleFlagsItsOwnFault) {
  for (const BrokenPackage& row : BrokenPackages()) {
    SCOPED_TRACE(row.what);
    Package package;
    row.breaks(package);
    const std::string path = folder_.File("broken.xlsx");
    ASSERT_TRUE(hostile::WriteZip(path, package.Parts()));
    EXPECT_EQ(exports::PackageFaults(path, true), row.faults);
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
    SCOPED_TRACE("content types past what any workbook lists");
    Package package;
    std::vector<Part> parts = package.Parts();
    parts.front().content = hostile::Repeated(kTypesHead, "<Default Extension=\"x\" ContentType=\"a/b\"/>", 300'000,
                                              package.defaults + package.overrides + "</Types>");
    ASSERT_TRUE(hostile::WriteZip(folder_.File("listed.xlsx"), parts));
    EXPECT_EQ(exports::PackageFaults(folder_.File("listed.xlsx"), false),
              std::vector<std::string>{"a part of it cannot be read"});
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

// The check of a new file before it takes the old one's place: a fault the
// old file had already is not the writer's; a new one refuses the file, and
// says why in the words of the export's refusals.
TEST_F(PackageCheckTest, ANewFileIsRefusedForTheFaultsTheOldOneDidNotHave) {
  Package old;
  old.more = {{"docProps/p000000.bin", Text("unreached")}};
  const std::string before = folder_.File("old.xlsx");
  ASSERT_TRUE(hostile::WriteZip(before, old.Parts()));
  struct Row {
    const char* what;
    std::function<void(Package&)> written;
    std::string problem;  // empty: sound
  };
  const std::vector<Row> rows = {
      {"the old file's fault kept", [](Package&) {}, ""},
      {"the old file's fault and a sheet more",
       [](Package& p) {
         p.sheets += "<sheet name=\"Third\" sheetId=\"3\" r:id=\"rId4\"/>";
         p.workbookRels += Relationship("rId4", kOfficeRel + "worksheet", "worksheets/sheet3.xml");
         p.overrides += Override("xl/worksheets/sheet3.xml", exports::kWorksheetType);
         p.more.push_back({"xl/worksheets/sheet3.xml", hostile::EmptySheet()});
       },
       ""},
      {"a new fault",
       [](Package& p) { p.more.push_back({"docProps/p000001.bin", Text("unreached")}); },
       "cannot be exported into: the workbook it would become is not sound (the part docProps/p000001.bin is "
       "reached by no relationship)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Package written = old;
    row.written(written);
    core::ReplacingOutput out;
    out.temporary = folder_.File("new.xlsx");
    ASSERT_TRUE(hostile::WriteZip(out.temporary, written.Parts()));
    out.file = std::fopen(out.temporary.c_str(), "ab");
    ASSERT_NE(out.file, nullptr);
    std::string problem;
    EXPECT_EQ(exports::NewFileIsSound(out, before, problem), row.problem.empty());
    EXPECT_EQ(problem, row.problem);
    EXPECT_TRUE(row.problem.empty() || exports::IsExportRefusal(problem));
    // With no old file, every fault is the writer's.
    std::string none;
    EXPECT_FALSE(exports::NewFileIsSound(out, {}, none));
    std::fclose(out.file);
  }
}


// openpyxl's one-sheet workbook (its parts as openpyxl writes them), and
// `count` parts more named by `name` from their number, typed by a Default
// and reached by nothing, as a tool that keeps its own data in a workbook
// leaves them: written stored by the program's zip writer.
bool WriteWorkbookOfManyParts(const std::string& path, unsigned long long count,
                              const std::function<std::string(unsigned long long)>& name) {
  const std::string main = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
  const std::vector<std::pair<std::string, std::string>> parts = {
      {"docProps/app.xml",
       "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
       "<Application>Microsoft Excel</Application></Properties>"},
      {"docProps/core.xml",
       "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
       "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator>openpyxl</dc:creator></cp:coreProperties>"},
      {"xl/theme/theme1.xml", "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office\"/>"},
      {"xl/worksheets/sheet1.xml", hostile::SheetHead() + "<row r=\"1\"><c r=\"A1\" t=\"n\"><v>1</v></c></row>" +
                                       hostile::SheetTail()},
      {"xl/styles.xml", std::string("<styleSheet xmlns=\"") + hostile::kMain +
                            "\"><fonts count=\"1\"><font/></fonts><cellXfs count=\"1\"><xf/></cellXfs></styleSheet>"},
      {"xl/workbook.xml", std::string("<workbook xmlns=\"") + hostile::kMain + "\" xmlns:r=\"" + hostile::kRel +
                              "\"><sheets><sheet name=\"Sheet\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       kRelsHead + Relationship("rId1", kOfficeRel + "worksheet", "/xl/worksheets/sheet1.xml") +
           Relationship("rId2", kOfficeRel + "styles", "/xl/styles.xml") +
           Relationship("rId3", kOfficeRel + "theme", "/xl/theme/theme1.xml") + "</Relationships>"},
      {"_rels/.rels", kRelsHead + Relationship("rId1", kOfficeRel + "officeDocument", "/xl/workbook.xml") +
                          Relationship("rId2", kPackageRel + "core-properties", "/docProps/core.xml") +
                          Relationship("rId3", kOfficeRel + "extended-properties", "/docProps/app.xml") +
                          "</Relationships>"},
      {"[Content_Types].xml",
       kTypesHead + "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Default Extension=\"bin\" ContentType=\"application/octet-stream\"/>" +
           Override("xl/workbook.xml", main + "sheet.main+xml") +
           Override("xl/worksheets/sheet1.xml", exports::kWorksheetType) +
           Override("xl/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml") +
           Override("xl/styles.xml", exports::kStylesType) +
           Override("docProps/core.xml", exports::kCorePropertiesType) +
           Override("docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml") +
           "</Types>"}};
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool ok = true;
  {
    exports::ZipOut zip(out);
    for (const auto& [part, text] : parts) ok = ok && zip.Add(part, text);
    for (unsigned long long i = 0; i < count && ok; ++i) ok = zip.Add(name(i), "x");
    ok = ok && zip.Finish();
  }
  return std::fclose(out) == 0 && ok;
}

std::string Numbered(const std::string& prefix, unsigned long long i) {
  std::string digits = std::to_string(i);
  return prefix + std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits + ".bin";
}

class PackageExportTest : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    exports::Folders().workbooks = folder_.Path();
  }
  TempFolder folder_;
};

// A workbook of tens of thousands of parts that nothing reaches, and one of
// 260,009 small entries (some 25 MB), are exported into without a question:
// the check of the new file costs what its read costs, and a file the read
// took is never refused for the check's own cost. The new file keeps every
// entry and has no fault the old one did not have.
struct ManyParts {
  const char* name;
  unsigned long long parts;
  std::string prefix;
};

// Each workbook a test of its own, so that the suite's shards share them out.
class ManyPartsExportTest : public PackageExportTest, public ::testing::WithParamInterface<ManyParts> {};

TEST_P(ManyPartsExportTest, WorkbooksOfManyPartsAreExportedInto) {
  const ManyParts& row = GetParam();
  Run({"ndsi 10000"});
  const std::string original = folder_.File("original.xlsx"), path = folder_.File("Estimate1.xlsx");
  ASSERT_TRUE(WriteWorkbookOfManyParts(original, row.parts,
                                       [&](unsigned long long i) { return Numbered(row.prefix, i); }));
  std::filesystem::copy_file(original, path, std::filesystem::copy_options::overwrite_existing);
  boxes_.Clear();
  EXPECT_TRUE(exports::ExportReport(core::curest, 155, false)) << boxes_.LastText();
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
  const exports::ZipReader written(path, 1ull << 32);
  ASSERT_TRUE(written.IsOpen());
  EXPECT_EQ(written.EntryCount(), row.parts + 9 + 2);  // the heading and Structure sheets besides
  EXPECT_TRUE(written.Has(Numbered(row.prefix, row.parts - 1)));
  ExpectSoundPackage(path, original);
}

INSTANTIATE_TEST_SUITE_P(UnreachedAndSmall, ManyPartsExportTest,
                         ::testing::Values(ManyParts{"SeventyThousandPartsNothingReaches", 70'000, "docProps/p"},
                                           ManyParts{"TwoHundredSixtyThousandSmallEntries", 260'000, "p/"}),
                         [](const ::testing::TestParamInfo<ManyParts>& info) { return std::string(info.param.name); });

// A new file that is not sound is refused, and the user's workbook left as
// it was: here one whose first part another process damaged while the
// export wrote it (stopped at its writes). The user is told that the
// workbook cannot be exported into, why, and that it was left as it was,
// never of an error of input or output.
TEST_F(PackageExportTest, ANewFileThatIsNotSoundIsRefusedAndTheWorkbookLeftAsItWas) {
  const std::string path = folder_.File("Estimate1.xlsx"), said = folder_.File("said.txt");
  ASSERT_TRUE(hostile::WriteZip(path, Package().Parts()));
  const std::string original = test_support::ReadBytes(path);
  Run({"ndsi 10000"});
  const pid_t child = ::fork();
  if (child == 0) {
    // Stopped once the edited content types (the first entry) are written.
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
    file.seekp(30 + std::string("[Content_Types].xml").size() + 10);
    file.put('\x01');
  }
  ::kill(child, SIGCONT);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the export was not refused";
  EXPECT_EQ(test_support::ReadBytes(said),
            path + " cannot be exported into: the workbook it would become is not sound (the part "
                   "[Content_Types].xml cannot be read), so it was left as it was.");
  EXPECT_EQ(test_support::ReadBytes(path), original);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"Estimate1.xlsx", "said.txt"}));
}

// A part in a form the edits cannot follow (here the content types in
// Windows-1252, with a character past ASCII) leaves the workbook as it is, by an
// export and by a live update alike: no question that would replace every
// sheet of the user's, and no error of input or output.
TEST_F(PackageExportTest, APartInAFormTheEditsCannotFollowLeavesTheWorkbookAsItWas) {
  const std::string path = folder_.File("Estimate1.xlsx");
  Package latin;
  latin.overrides += "<!-- caf\xE9 -->";
  std::vector<Part> parts = latin.Parts();
  parts[0].content = Text("<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + kTypesHead + latin.defaults +
                         latin.overrides + "</Types>");
  ASSERT_TRUE(hostile::WriteZip(path, parts));
  const std::string original = test_support::ReadBytes(path);
  Run({"ndsi 10000"});
  boxes_.Clear();
  EXPECT_FALSE(exports::ExportReport(core::curest, 155, false));
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.LastText(), path + " cannot be exported into: its part [Content_Types].xml is in a form the export "
                                      "cannot edit (the encoding windows-1252), so it was left as it was.");
  EXPECT_EQ(test_support::ReadBytes(path), original);
}

}  // namespace
}  // namespace export_test
