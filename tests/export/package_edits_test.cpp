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

// A core-properties relationship that names the styles part, the workbook
// part, nothing, a folder or a URL (not marked External) names no core
// part: it is left as it is, the styles and the workbook part keep their
// own edits, and the title goes into one core part made under a name of
// its own (the user's docProps/core.xml, which nothing reaches, kept as
// stored), with a relationship that the next exports find. Each is exported
// into three times: openpyxl opens every result, every sheet written is
// listed, and nothing grows after the first export.
TEST_F(PackageEditsTest, ACoreRelationshipThatNamesNoCorePartIsLeftAndOneCorePartMade) {
  REQUIRE_OPENPYXL();
  Run({"ndsi 10000"});
  const struct {
    const char* names;
    std::string target;
  } cases[] = {{"the styles part", "/xl/styles.xml"},
               {"the workbook part", "xl/workbook.xml"},
               {"nothing", ""},
               {"a folder", "docProps/"},
               {"a URL", "http://x/core.xml"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names);
    NamedParts parts = OpenpyxlParts();
    std::string& rels = PartNamed(parts, "_rels/.rels");
    rels = WithReplaced(rels, "Target=\"/docProps/core.xml\"", "Target=\"" + c.target + "\"");
    WriteWorkbook(parts);
    std::set<std::string> first;
    std::string firstRels;
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(Exported());
      EXPECT_EQ(OpenedByOpenpyxl(path_), kExportedSheets);
      ExpectSoundPackage(path_, original_);
      EXPECT_NE(EntryText(path_, "docProps/core1.xml").find(">Halvermont Report For: Estimate1</"), std::string::npos);
      EXPECT_EQ(EntryText(path_, "xl/styles.xml").find("title"), std::string::npos);
      if (round == 1) {
        first = EntryNames(path_), firstRels = EntryText(path_, "_rels/.rels");
        std::set<std::string> added;
        for (const std::string& name : first) {
          if (name.compare(0, 14, "xl/worksheets/") != 0 && EntryNames(original_).count(name) == 0) added.insert(name);
        }
        EXPECT_EQ(added, std::set<std::string>{"docProps/core1.xml"});
      }
      EXPECT_EQ(EntryNames(path_), first);
      EXPECT_EQ(EntryText(path_, "_rels/.rels"), firstRels);
    }
    EXPECT_NE(firstRels.find("Target=\"" + c.target + "\""), std::string::npos) << firstRels;
  }
}

// A styles relationship that names no part (an empty target, a folder)
// is given the program's own styles part, once, and the workbook is never
// refused as one whose styles part is missing. openpyxl opens the result,
// but where a part of the user's that nothing reaches is where it looks for
// the styles (whatever the relationship names): the program's part then
// takes a name of its own, and the user's is kept as stored.
TEST_F(PackageEditsTest, AStylesRelationshipThatNamesNoPartIsGivenTheProgramsOwn) {
  REQUIRE_OPENPYXL();
  Run({"ndsi 10000"});
  const struct {
    std::string target;
    bool unreachedStyles;  // the user's styles part and its type kept, reached by nothing
    const char* styles;    // the part the relationship names after the export
  } cases[] = {{"", false, "styles.xml"}, {"styles/", false, "styles.xml"}, {"", true, "styles1.xml"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("Target=\"" + c.target + (c.unreachedStyles ? "\", the user's styles reached by nothing" : "\""));
    NamedParts parts = OpenpyxlParts();
    std::string& rels = PartNamed(parts, "xl/_rels/workbook.xml.rels");
    rels = WithReplaced(rels, "Target=\"/xl/styles.xml\"", "Target=\"" + c.target + "\"");
    if (!c.unreachedStyles) {
      std::erase_if(parts, [](const auto& part) { return part.first == "xl/styles.xml"; });
      std::string& types = PartNamed(parts, "[Content_Types].xml");
      types = WithReplaced(types, Override("xl/styles.xml", exports::kStylesType), "");
    }
    WriteWorkbook(parts);
    std::set<std::string> first;
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(Exported());
      ExpectSoundPackage(path_, original_);
      if (round == 1) first = EntryNames(path_);
      EXPECT_EQ(EntryNames(path_), first);
      const std::string edited = EntryText(path_, "xl/_rels/workbook.xml.rels");
      EXPECT_NE(edited.find(Relationship("rId2", kOfficeRel + "styles", c.styles)), std::string::npos) << edited;
      EXPECT_EQ(edited.find("/styles\"", edited.find("/styles\"") + 1), std::string::npos) << edited;
      if (!c.unreachedStyles) {
        EXPECT_EQ(OpenedByOpenpyxl(path_), kExportedSheets);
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
