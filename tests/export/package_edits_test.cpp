// Exports into workbooks whose package names its parts in the ways the
// edits must not be fooled by: a core-properties relationship that names
// no core part (the styles, the workbook part, nothing, a folder, a URL), a
// styles relationship that names no part, a part the export writes under an
// Override of another type, sheets listed in two lists, and relationships
// past what a read may take. Each is exported into again and again without
// a question, every sheet written listed, nothing growing, openpyxl opening
// the result; or refused as a bound of the read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "export/PackageFixture.h"
#include "export/WorkbookExport.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/package/PackageCheck.h"
#include "export/workbook/update/WorkbookUpdate.h"
#include "export/workbook/zip/ZipDirectory.h"
#include "support/FileBytes.h"
#include "support/RunProgram.h"

namespace export_test {
namespace {

namespace fs = std::filesystem;

// The sheets of the export of report 155 into openpyxl's workbook.
const char* const kExportedSheets = "Estimate1 Info|Sheet|Structure";

std::string EntryText(const std::string& path, const std::string& name) {
  return exports::ZipReader(path, 1 << 26).Read(name).value_or("(none)");
}

std::set<std::string> EntryNames(const std::string& path) {
  const std::vector<std::string> names = exports::ZipReader(path, 1 << 26).EntryNames();
  return {names.begin(), names.end()};
}

class PackageEditsTest : public PackageExportTest {
 protected:
  // Writes the parts as the user's workbook of the estimate, and a copy of
  // it as it was.
  void WriteWorkbook(const NamedParts& parts) {
    ASSERT_TRUE(WriteWorkbookOfManyParts(original_, parts, 0, nullptr));
    fs::copy_file(original_, path_, fs::copy_options::overwrite_existing);
  }
  // One report (Structure) exported into it: true when it was, with no
  // question and no message.
  bool Exported() {
    boxes_.Clear();
    const bool exported = exports::ExportReport(core::curest, 155, false);
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    return exported && boxes_.Shown().empty();
  }

  const std::string original_ = folder_.File("original.xlsx"), path_ = folder_.File("Estimate1.xlsx");
};

// The package's core-properties relationships, each its target as written
// (with " External" after it when it is marked so).
std::vector<std::string> CoreTargets(const std::string& rels) {
  std::vector<std::string> targets;
  for (size_t at = rels.find("<Relationship "); at != std::string::npos; at = rels.find("<Relationship ", at + 1)) {
    const std::string element = rels.substr(at, rels.find('>', at) - at);
    if (element.find("/metadata/core-properties\"") == std::string::npos) continue;
    const size_t target = element.find("Target=\"") + 8;
    targets.push_back(element.substr(target, element.find('"', target) - target) +
                      (element.find("TargetMode=\"External\"") != std::string::npos ? " External" : ""));
  }
  return targets;
}

// The title openpyxl finds in the workbook and its sheets ("title|Estimate1
// Info|Sheet"), or why it cannot open it.
std::string TitleByOpenpyxl(const std::string& path) {
  const test_support::ProgramRun run = test_support::RunProgram(
      "/usr/bin/python3",
      {"-c",
       "import sys, openpyxl\nw = openpyxl.load_workbook(sys.argv[1])\nprint('|'.join([w.properties.title or ''] + "
       "w.sheetnames))",
       path},
      path + ".err");
  return run.status == 0 ? run.out.substr(0, run.out.find('\n')) : "cannot open: " + run.err;
}

// The part named taken out of the parts, with its content type.
void Remove(NamedParts& parts, const std::string& name, const std::string& type) {
  std::erase_if(parts, [&](const auto& part) { return part.first == name; });
  std::string& types = PartNamed(parts, "[Content_Types].xml");
  types = WithReplaced(types, Override(name, type), "");
}

// The core-properties relationship of openpyxl's workbook.
std::string CoreRelationship() {
  return Relationship("rId2", kPackageRel + "core-properties", "/docProps/core.xml");
}

struct CoreCase {
  std::string form;
  std::string relationships;  // in place of the core relationship
  bool secondCore = false;    // docProps/core2.xml besides, typed as core properties
};

std::vector<CoreCase> CoreCases() {
  const std::vector<std::string> targets = {
      "docProps\\core.xml", "docProps/core.xml?a=1", "docProps/core.xml#x",  "docProps/%63ore.xml",
      "docProps%2Fcore.xml", "docProps/",          "docProps/./core.xml",  "docProps/../core.xml",
      "docProps//core.xml", "",                    "docProps/core.xml/..", "docProps",
      "http://x/core.xml",  "/xl/styles.xml",      "xl/workbook.xml",      "docProps/gone.xml",
      "/docProps/core.xml"};
  std::vector<CoreCase> cases;
  for (const std::string& target : targets) {
    cases.push_back({"Target=\"" + target + "\"",
                     Relationship("rId2", kPackageRel + "core-properties", target)});
  }
  cases.push_back({"a URL marked External",
                   "<Relationship Id=\"rId2\" Type=\"" + kPackageRel +
                       "core-properties\" Target=\"http://x/core.xml\" TargetMode=\"External\"/>"});
  cases.push_back({"a second one, naming the styles part",
                   CoreRelationship() + Relationship("rId9", kPackageRel + "core-properties", "/xl/styles.xml")});
  cases.push_back({"a second one, naming nothing, first",
                   Relationship("rId9", kPackageRel + "core-properties", "") + CoreRelationship()});
  // A second core part goes with its relationship.
  cases.push_back({"a second one, naming a second core part",
                   CoreRelationship() + Relationship("rId9", kPackageRel + "core-properties", "/docProps/core2.xml"),
                   true});
  return cases;
}

// (Each case a test of its own, by its place in the table, so that the
// suite's shards share them out.)
class CoreRelationshipTest : public PackageEditsTest, public ::testing::WithParamInterface<size_t> {};

// A core-properties relationship that names no core part (a name no part
// may have, a folder, nothing, a URL, the styles or the workbook part, a
// part the file lacks), with the user's own core part beside it (reached by
// nothing) or without: no part is made under a name no part may have, and
// after each of three exports the package has exactly one core-properties
// relationship, naming the core part the program wrote its title into (the
// user's under the name readers look for, where the file has it), every
// other relationship kept as it was stored. Nothing changes after the first
// export, and openpyxl opens the result and shows the title.
TEST_P(CoreRelationshipTest, ThePackageKeepsOneCoreRelationshipNamingTheCorePartWritten) {
  REQUIRE_OPENPYXL();
  Run({"ndsi 10000"});
  const std::string title = "Halvermont Report For: Estimate1";
  const std::string core = CoreRelationship();
  const CoreCase c = CoreCases().at(GetParam());
  for (const bool usersCore : {true, false}) {
    SCOPED_TRACE(c.form + (usersCore ? ", the user's core part kept" : ", no core part"));
    NamedParts parts = OpenpyxlParts();
    std::string& rels = PartNamed(parts, "_rels/.rels");
    rels = WithReplaced(rels, core, c.relationships);
    if (c.secondCore) {
      const std::string second = PartNamed(parts, "docProps/core.xml");
      PartNamed(parts, "docProps/core2.xml") = second;
      std::string& types = PartNamed(parts, "[Content_Types].xml");
      types.insert(types.find("</Types>"), Override("docProps/core2.xml", exports::kCorePropertiesType));
    }
    if (!usersCore) Remove(parts, "docProps/core.xml", exports::kCorePropertiesType);
    WriteWorkbook(parts);
    std::set<std::string> first;
    std::string firstRels, firstCore;
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(Exported());
      ExpectSoundPackage(path_, original_);
      for (const std::string& name : EntryNames(path_)) {
        EXPECT_TRUE(name == "[Content_Types].xml" || LawfulName(name)) << name;  // the types are no part
      }
      const std::string written = EntryText(path_, "_rels/.rels");
      const std::vector<std::string> named = CoreTargets(written);
      ASSERT_EQ(named.size(), 1u) << written;
      EXPECT_EQ(named.front().substr(named.front()[0] == '/'), "docProps/core.xml") << written;
      EXPECT_NE(EntryText(path_, "docProps/core.xml").find(">" + title + "</"), std::string::npos);
      // Every other relationship as it was stored.
      for (const std::string& kept :
           {Relationship("rId1", kOfficeRel + "officeDocument", "/xl/workbook.xml"),
            Relationship("rId3", kOfficeRel + "extended-properties", "/docProps/app.xml")}) {
        EXPECT_NE(written.find(kept), std::string::npos) << written;
      }
      if (round == 1) {
        first = EntryNames(path_), firstRels = written, firstCore = EntryText(path_, "docProps/core.xml");
      }
      EXPECT_EQ(EntryNames(path_), first);
      EXPECT_EQ(first.count("docProps/core2.xml"), 0u);
      EXPECT_EQ(written, firstRels);
      EXPECT_EQ(EntryText(path_, "docProps/core.xml"), firstCore);
    }
    EXPECT_EQ(TitleByOpenpyxl(path_), title + "|" + kExportedSheets);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreRelationshipTest, ::testing::Range<size_t>(0, CoreCases().size()));

// (Each target a test of its own, so that the suite's shards share them
// out.)
class StylesRelationshipTest : public PackageEditsTest, public ::testing::WithParamInterface<const char*> {};

// A styles relationship that names no styles part (an empty target, a
// folder, the user's sheet, the theme) is pointed at the part the package
// types as styles, which the export edits (openpyxl, which reads
// xl/styles.xml whatever the relationship names, finds the program's
// formats there), or, where it has none, at the program's own styles part,
// made once. A part of another type is never edited as the styles: the
// user's sheet and the theme stay as stored. Each is exported into three
// times without a question, nothing growing after the first.
TEST_P(StylesRelationshipTest, AStylesRelationshipThatNamesNoStylesPartIsPointedAtOne) {
  REQUIRE_OPENPYXL();
  Run({"ndsi 10000"});
  const std::string target = GetParam();
  for (const bool usersStyles : {true, false}) {
    SCOPED_TRACE("Target=\"" + target + (usersStyles ? "\", the user's styles part reached by nothing" : "\""));
    NamedParts parts = OpenpyxlParts();
    std::string& rels = PartNamed(parts, "xl/_rels/workbook.xml.rels");
    rels = WithReplaced(rels, "Target=\"/xl/styles.xml\"", "Target=\"" + target + "\"");
    if (!usersStyles) Remove(parts, "xl/styles.xml", exports::kStylesType);
    WriteWorkbook(parts);
    std::set<std::string> first;
    std::string firstStyles;
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(Exported());
      ExpectSoundPackage(path_, original_);
      const std::string edited = EntryText(path_, "xl/_rels/workbook.xml.rels");
      EXPECT_NE(edited.find(Relationship("rId2", kOfficeRel + "styles", "styles.xml")), std::string::npos) << edited;
      EXPECT_EQ(edited.find("/styles\"", edited.find("/styles\"") + 1), std::string::npos) << edited;
      for (const char* kept : {"xl/worksheets/sheet1.xml", "xl/theme/theme1.xml"}) {
        EXPECT_EQ(EntryText(path_, kept), EntryText(original_, kept)) << kept;
      }
      // The program's formats are in the styles part openpyxl reads.
      const std::string styles = EntryText(path_, "xl/styles.xml");
      EXPECT_NE(styles.find("<b"), std::string::npos) << styles;
      EXPECT_EQ(OpenedByOpenpyxl(path_), kExportedSheets);
      if (round == 1) first = EntryNames(path_), firstStyles = styles;
      EXPECT_EQ(EntryNames(path_), first);
      EXPECT_EQ(styles, firstStyles);
      EXPECT_EQ(first.count("xl/styles1.xml"), 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, StylesRelationshipTest,
                         ::testing::Values("", "styles/", "/xl/worksheets/sheet1.xml", "/xl/theme/theme1.xml"));

// A styles relationship that names a part the file lacks (under any name,
// one no part may have among them) leaves the workbook as it was, with a
// warning that says why, and never as a failure to write the file.
TEST_F(PackageEditsTest, AStylesRelationshipToAMissingPartIsRefusedSayingWhy) {
  Run({"ndsi 10000"});
  for (const std::string target : {"/xl/gone.xml", "xl\\styles.xml", "styles.xml?a=1"}) {
    SCOPED_TRACE(target);
    NamedParts parts = OpenpyxlParts();
    std::string& rels = PartNamed(parts, "xl/_rels/workbook.xml.rels");
    rels = WithReplaced(rels, "Target=\"/xl/styles.xml\"", "Target=\"" + target + "\"");
    WriteWorkbook(parts);
    const std::string before = test_support::ReadBytes(path_);
    boxes_.Clear();
    EXPECT_FALSE(exports::ExportReport(core::curest, 155, false));
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown().back().type, platform::DialogType::Warning);
    const std::string part = target == "/xl/gone.xml" ? "xl/gone.xml" : "xl/" + target;
    EXPECT_EQ(boxes_.LastText(), path_ + " cannot be exported into: its styles part " + part +
                                     " is missing, and the cells of its sheets would take other formats, so it was "
                                     "left as it was.");
    EXPECT_EQ(test_support::ReadBytes(path_), before);
  }
}

// A workbook that holds a part of 4 GiB or more cannot be exported into:
// the part cannot be copied, and the message says why; the file stays as
// it was. The part is stored whole (in a file of holes, which takes no
// room on the disk), or deflated into a few bytes that its directory says
// unpack to 4 GiB (the copy never unpacks it).
TEST_F(PackageEditsTest, APartOf4GiBIsNotCopiedAndTheMessageSaysWhy) {
  using hostile::Put;
  Run({"ndsi 10000"});
  const struct {
    const char* form;
    uint16_t method;
    std::string packed;  // its bytes, to which a stored part's holes are added
    uint64_t size;       // what it unpacks to
  } cases[] = {
      {"stored whole", 0, "", 0x100000000ull + 16},
      {"deflated into a few bytes", 8, std::string("\x03\x00", 2), 0x100000000ull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    const uint64_t packed = c.method == 0 ? c.size : c.packed.size();
    std::string directory;
    uint64_t count = 0;
    {
      std::ofstream out(path_, std::ios::binary | std::ios::trunc);
      uint64_t at = 0;
      const auto entry = [&](const std::string& name, const std::string& bytes, uint64_t size, uint64_t stored,
                             uint16_t method) {
        const bool large = size >= 0xFFFFFFFF;
        const std::string extra = large ? Put(1, 2) + Put(16, 2) + Put(size, 8) + Put(stored, 8) : std::string();
        const uint32_t crc = static_cast<uint32_t>(
            crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
        const std::string common = Put(large ? 45 : 20, 2) + Put(0x0800, 2) + Put(method, 2) + Put(0, 2) +
                                   Put(0x21, 2) + Put(crc, 4) + Put(large ? 0xFFFFFFFF : stored, 4) +
                                   Put(large ? 0xFFFFFFFF : size, 4) + Put(name.size(), 2) + Put(extra.size(), 2);
        directory += "PK\1\2" + Put(45, 2) + common + Put(0, 2) + Put(0, 2) + Put(0, 2) + Put(0, 4) + Put(at, 4) + name +
                     extra;
        const std::string local = "PK\3\4" + common + name + extra;
        out.write(local.data(), static_cast<std::streamsize>(local.size()));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        at += local.size() + stored;
        if (stored > bytes.size()) out.seekp(static_cast<std::streamoff>(at));
        ++count;
      };
      for (const auto& [name, text] : OpenpyxlParts()) entry(name, text, text.size(), text.size(), 0);
      entry("xl/big.bin", c.packed, c.size, packed, c.method);
      std::string end = directory;
      end += "PK\6\6" + Put(44, 8) + Put(45, 2) + Put(45, 2) + Put(0, 4) + Put(0, 4) + Put(count, 8) + Put(count, 8) +
             Put(directory.size(), 8) + Put(at, 8);
      end += "PK\6\7" + Put(0, 4) + Put(at + directory.size(), 8) + Put(1, 4);
      end += "PK\5\6" + Put(0, 4) + Put(0xFFFF, 2) + Put(0xFFFF, 2) + Put(0xFFFFFFFF, 4) + Put(0xFFFFFFFF, 4) + Put(0, 2);
      out.write(end.data(), static_cast<std::streamsize>(end.size()));
      ASSERT_TRUE(out.flush());
    }
    const auto size = fs::file_size(path_);
    const auto written = fs::last_write_time(path_);
    boxes_.Clear();
    EXPECT_FALSE(exports::ExportReport(core::curest, 155, false));
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_NE(boxes_.LastText().find("the part xl/big.bin could not be copied: it is 4 GiB or larger, more than the "
                                     "program writes into a workbook"),
              std::string::npos)
        << boxes_.LastText();
    EXPECT_EQ(fs::file_size(path_), size);
    EXPECT_EQ(fs::last_write_time(path_), written);
  }
}

// A relationship id the workbook's relationships give twice names the
// part of its first: the sheet Structure listed under it is written where
// the first names (its own part, or a new one where that part is missing),
// the user's sheet the second names kept as stored, and the check, the
// export and the program's reader all take the first.
TEST_F(PackageEditsTest, OfARelationshipIdGivenTwiceTheFirstCounts) {
  Run({"ndsi 10000"});
  const std::string users = "xl/worksheets/sheet1.xml";
  const struct {
    const char* first;
    std::string target;  // of the first relationship of the id
  } cases[] = {
      {"the sheet's own part", "worksheets/sheet2.xml"},
      {"a part the file lacks", "worksheets/gone.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    NamedParts parts = OpenpyxlParts();
    std::string& w = PartNamed(parts, "xl/workbook.xml");
    w.insert(w.find("</sheets>"), "<sheet name=\"Structure\" sheetId=\"2\" r:id=\"rId4\"/>");
    std::string& r = PartNamed(parts, "xl/_rels/workbook.xml.rels");
    r.insert(r.find("</Relationships>"), Relationship("rId4", kOfficeRel + "worksheet", c.target) +
                                             Relationship("rId4", kOfficeRel + "worksheet", "worksheets/sheet1.xml"));
    PartNamed(parts, "xl/worksheets/sheet2.xml") = hostile::SheetHead() + hostile::SheetTail();
    std::string& t = PartNamed(parts, "[Content_Types].xml");
    t.insert(t.find("</Types>"), Override("xl/worksheets/sheet2.xml", exports::kWorksheetType));
    WriteWorkbook(parts);
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(Exported());
      ExpectCarriedOver(original_, path_,
                        {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                         "xl/styles.xml", "docProps/core.xml", "xl/worksheets/sheet2.xml"});
      exports::LoadedWorkbook loaded;
      std::string problem;
      ASSERT_EQ(exports::LoadWorkbook(path_, loaded, problem), exports::LoadStatus::Loaded) << problem;
      for (const exports::Sheet& sheet : loaded.workbook.sheets) {
        const exports::SheetCell* a1 = sheet.CellAt(0, 0);
        const bool theUsers = a1 != nullptr && a1->number && a1->value == 1;
        EXPECT_EQ(theUsers, sheet.name == "Sheet") << sheet.name;
      }
    }
    EXPECT_EQ(EntryText(path_, users), EntryText(original_, users));
  }
}

// Every relationship of a part counts for what the part leads to, an id
// given twice or not: the sheet the export replaces loses the table its
// second relationship of an id names (and the user is asked), and a part
// that a sheet kept reaches only through the second of an id is kept,
// though the replaced sheet reaches it too.
TEST_F(PackageEditsTest, EveryRelationshipOfAnIdGivenTwiceIsFollowed) {
  NamedParts parts = OpenpyxlParts();
  std::string& w = PartNamed(parts, "xl/workbook.xml");
  w.insert(w.find("</sheets>"), "<sheet name=\"Structure\" sheetId=\"2\" r:id=\"rId4\"/>");
  std::string& r = PartNamed(parts, "xl/_rels/workbook.xml.rels");
  r.insert(r.find("</Relationships>"), Relationship("rId4", kOfficeRel + "worksheet", "worksheets/sheet2.xml"));
  PartNamed(parts, "xl/worksheets/sheet2.xml") = hostile::SheetHead() + hostile::SheetTail();
  PartNamed(parts, "xl/worksheets/_rels/sheet2.xml.rels") =
      kRelsHead + Relationship("rId1", kOfficeRel + "printerSettings", "../printerSettings/p1.bin") +
      Relationship("rId1", kOfficeRel + "table", "../tables/table1.xml") +
      Relationship("rId2", kOfficeRel + "printerSettings", "../media/shared.bin") + "</Relationships>";
  PartNamed(parts, "xl/worksheets/_rels/sheet1.xml.rels") =
      kRelsHead + Relationship("rId1", kOfficeRel + "printerSettings", "../printerSettings/p1.bin") +
      Relationship("rId1", kOfficeRel + "image", "../media/shared.bin") + "</Relationships>";
  PartNamed(parts, "xl/printerSettings/p1.bin") = "settings";
  PartNamed(parts, "xl/tables/table1.xml") = "<table xmlns=\"" + std::string(hostile::kMain) + "\"/>";
  PartNamed(parts, "xl/media/shared.bin") = "picture";
  std::string& t = PartNamed(parts, "[Content_Types].xml");
  t.insert(t.find("</Types>"), Override("xl/worksheets/sheet2.xml", exports::kWorksheetType));
  WriteWorkbook(parts);
  exports::WorkbookUpdate update;
  std::string problem;
  ASSERT_EQ(update.Read(path_, problem), exports::UpdateRead::Read) << problem;
  ASSERT_EQ(update.Prepare({"Estimate1 Info", "Structure"}, {false, false}, problem), exports::UpdateRead::Read);
  EXPECT_EQ(update.Lost(), std::vector<std::string>{"the tables on its sheet \"Structure\""});
  ASSERT_EQ(update.Write({NamedSheet("Estimate1 Info"), NamedSheet("Structure")}, "", problem),
            exports::FileWrite::Written)
      << problem;
  ExpectSoundPackage(path_, original_);
  EXPECT_EQ(EntryText(path_, "xl/media/shared.bin"), "picture");
  EXPECT_EQ(EntryText(path_, "xl/tables/table1.xml"), "(none)");
}

// A core part that the content types type only as any XML is the core part
// where it is read whole as the core properties: the title is written into
// it, it is given its type, and the workbook has no fault left; one of
// another element is the user's, kept as stored, and the package's one
// core-properties relationship keeps naming it.
TEST_F(PackageEditsTest, ACorePartTypedOnlyAsXmlIsTakenWhereItHoldsTheCoreProperties) {
  Run({"ndsi 10000"});
  const std::string core = "docProps/core.xml";
  const std::string other = "<notes xmlns=\"http://example.com/notes\"><note>keep me</note></notes>";
  for (const std::string type : {"", "text/xml"}) {
    for (const bool ofCore : {true, false}) {
      SCOPED_TRACE((type.empty() ? "typed by its extension" : "typed as " + type) +
                   (ofCore ? ", of the core properties" : ", of another element"));
      NamedParts parts = OpenpyxlParts();
      std::string& t = PartNamed(parts, "[Content_Types].xml");
      t = WithReplaced(t, Override(core, exports::kCorePropertiesType), type.empty() ? "" : Override(core, type));
      if (!ofCore) PartNamed(parts, core) = other;
      WriteWorkbook(parts);
      for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Exported());
        if (ofCore) {
          EXPECT_EQ(exports::PackageFaults(path_, true), std::vector<std::string>{});
          EXPECT_NE(EntryText(path_, core).find(">Halvermont Report For: Estimate1</"), std::string::npos);
        } else {
          ExpectSoundPackage(path_, original_);
          EXPECT_EQ(EntryText(path_, core), other);
          EXPECT_EQ(CoreTargets(EntryText(path_, "_rels/.rels")), std::vector<std::string>{"/" + core});
        }
      }
    }
  }
}

// A part the export writes whose name the content types give an Override
// of another type (the sheet it replaces, the core part its relationship
// names and the file lacks) is written under its own type: the new file
// has no fault at all, though the old one had that one.
TEST_F(PackageEditsTest, APartWrittenUnderAnOverrideOfAnotherTypeIsGivenItsOwn) {
  Run({"ndsi 10000"});
  const std::string chartsheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml";
  const struct {
    const char* part;
    std::function<void(NamedParts&)> make;
  } cases[] = {
      {"the sheet the export replaces",
       [&](NamedParts& p) {
         std::string& w = PartNamed(p, "xl/workbook.xml");
         w.insert(w.find("</sheets>"), "<sheet name=\"Structure\" sheetId=\"2\" r:id=\"rId4\"/>");
         std::string& r = PartNamed(p, "xl/_rels/workbook.xml.rels");
         r.insert(r.find("</Relationships>"), Relationship("rId4", kOfficeRel + "worksheet", "worksheets/sheet2.xml"));
         PartNamed(p, "xl/worksheets/sheet2.xml") = hostile::SheetHead() + hostile::SheetTail();
         std::string& t = PartNamed(p, "[Content_Types].xml");
         t.insert(t.find("</Types>"), Override("xl/worksheets/sheet2.xml", chartsheet));
       }},
      {"the core part its relationship names",
       [&](NamedParts& p) {
         std::erase_if(p, [](const auto& part) { return part.first == "docProps/core.xml"; });
         std::string& t = PartNamed(p, "[Content_Types].xml");
         t = WithReplaced(t, exports::kCorePropertiesType, "application/xml");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    NamedParts parts = OpenpyxlParts();
    c.make(parts);
    WriteWorkbook(parts);
    ASSERT_EQ(exports::PackageFaults(original_, true).size(), 1u);
    ASSERT_TRUE(Exported());
    EXPECT_EQ(exports::PackageFaults(path_, true), std::vector<std::string>{});
  }
}

// Sheets listed in two lists (which the format does not allow; spreadsheet
// programs that take it read them in order): the heading goes before the
// first sheet listed and the new sheets after the last, in whichever list
// those are, so that the tabs keep their order and the window's active tab
// stays on the user's sheet.
TEST_F(PackageEditsTest, SheetsInTwoListsKeepTheirOrderAndTheActiveTab) {
  Run({"ndsi 10000"});
  const std::string mine = "<sheet name=\"Mine\" sheetId=\"1\" r:id=\"rId1\"/>";
  const std::string theirs = "<sheet name=\"Theirs\" sheetId=\"2\" r:id=\"rId4\"/>";
  const struct {
    const char* lists;
    std::string sheets;
  } cases[] = {
      {"one sheet in each", "<sheets>" + mine + "</sheets><sheets>" + theirs + "</sheets>"},
      {"an empty first list", "<sheets/><sheets>" + mine + theirs + "</sheets>"},
      {"an empty second list", "<sheets>" + mine + theirs + "</sheets><sheets/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lists);
    NamedParts parts = OpenpyxlParts();
    std::string& w = PartNamed(parts, "xl/workbook.xml");
    w = WithReplaced(w, "<sheets><sheet name=\"Sheet\" sheetId=\"1\" r:id=\"rId1\"/></sheets>",
                     "<bookViews><workbookView activeTab=\"1\"/></bookViews>" + c.sheets);
    std::string& r = PartNamed(parts, "xl/_rels/workbook.xml.rels");
    r.insert(r.find("</Relationships>"), Relationship("rId4", kOfficeRel + "worksheet", "worksheets/sheet2.xml"));
    PartNamed(parts, "xl/worksheets/sheet2.xml") = hostile::SheetHead() + hostile::SheetTail();
    std::string& t = PartNamed(parts, "[Content_Types].xml");
    t.insert(t.find("</Types>"), Override("xl/worksheets/sheet2.xml", exports::kWorksheetType));
    WriteWorkbook(parts);
    ASSERT_TRUE(Exported());
    ExpectSoundPackage(path_, original_);
    exports::WorkbookUpdate read;
    std::string problem;
    ASSERT_EQ(read.Read(path_, problem), exports::UpdateRead::Read) << problem;
    const std::vector<std::string> sheets = read.SheetNames();
    EXPECT_EQ(sheets, (std::vector<std::string>{"Estimate1 Info", "Mine", "Theirs", "Structure"}));
    const std::string workbook = EntryText(path_, "xl/workbook.xml");
    const size_t tab = workbook.find("activeTab=\"");
    ASSERT_NE(tab, std::string::npos) << workbook;
    const size_t active = std::stoul(workbook.substr(tab + 11));
    ASSERT_LT(active, sheets.size());
    EXPECT_EQ(sheets[active], "Theirs");
  }
}

// A part may have more relationships than a zip without the large-file
// records has entries (external ones need none); past what the whole read
// may take, the file is too large to be read, never damaged: the export's
// read and the package check both say so.
TEST_F(PackageEditsTest, RelationshipsPastWhatTheReadMayTakeAreABoundNotDamage) {
  const unsigned long long links = exports::ReadAllowance::kMostRelationships + 1;
  std::vector<hostile::Part> parts = hostile::OneSheet(hostile::EmptySheet());
  parts.push_back({"xl/worksheets/_rels/sheet1.xml.rels",
                   hostile::RelationshipsOf(
                       [](unsigned long long i) {
                         return "<Relationship Id=\"l" + std::to_string(i) + "\" Type=\"" + hostile::kRel +
                                "/hyperlink\" Target=\"h\" TargetMode=\"External\"/>";
                       },
                       links)});
  ASSERT_TRUE(hostile::WriteZip(path_, parts));
  exports::WorkbookUpdate update;
  std::string problem;
  EXPECT_EQ(update.Read(path_, problem), exports::UpdateRead::Unreadable);
  EXPECT_EQ(problem, exports::kTooLargeToRead);
  EXPECT_EQ(exports::PackageFaults(path_, false), std::vector<std::string>{exports::kTooLargeToRead});
}

}  // namespace
}  // namespace export_test
