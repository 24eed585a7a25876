// Exports into workbooks of the forms the package format allows and the
// edits must follow (small hand-made files, one form each): parts in
// UTF-16, entry names in the old code page, relationships without a target
// or with escaped types, two sheets on one part, the strict form, prefixed
// elements, a first tab past the first sheet, note shapes and number
// formats of the user's, names the file's relationships give to parts it
// lacks. Each is written sound (PackageCheck.h) with the user's parts as
// stored, or refused with the reason and left as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>

#include "export/HostileWorkbooks.h"
#include "export/WorkbookSupport.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/update/WorkbookUpdate.h"
#include "export/workbook/xml/XmlParts.h"
#include "support/FileBytes.h"
#include "support/RunProgram.h"

namespace export_test {
namespace {

namespace fs = std::filesystem;

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const std::string kPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";
const std::string kTypes = "http://schemas.openxmlformats.org/package/2006/content-types";

using Parts = std::vector<std::pair<std::string, std::string>>;

// The text with every `from` in it replaced by `to`.
std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Whether a number format id of ten digits or more is in the text.
bool HasTenDigitFormatId(const std::string& text) {
  const std::string key = "numFmtId=\"";
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    const size_t first = at + key.size();
    size_t end = first;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end - first >= 10) return true;
  }
  return false;
}

std::string& PartOf(Parts& parts, const std::string& name) {
  for (auto& [partName, bytes] : parts) {
    if (partName == name) return bytes;
  }
  parts.emplace_back(name, std::string());
  return parts.back().second;
}

std::string Rel(const std::string& id, const std::string& type, const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + hostile::kRel + "/" + type + "\" Target=\"" + target + "\"/>";
}

// A user's workbook: sheet "Mine" (a cell of its second format), its styles.
Parts UsersWorkbook() {
  const std::string main = hostile::kMain, rel = hostile::kRel;
  return {
      {"[Content_Types].xml",
       kHead + "<Types xmlns=\"" + kTypes + "\"><Default Extension=\"rels\" "
               "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
               "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
               "PartName=\"/xl/worksheets/sheet1.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"},
      {"_rels/.rels", kHead + "<Relationships xmlns=\"" + kPackageRels + "\">" +
                          Rel("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>"},
      {"xl/workbook.xml", kHead + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                              "\"><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>"
                              "<sheet name=\"Mine\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", kHead + "<Relationships xmlns=\"" + kPackageRels + "\">" +
                                         Rel("rId1", "worksheet", "worksheets/sheet1.xml") +
                                         Rel("rId2", "styles", "styles.xml") + "</Relationships>"},
      {"xl/styles.xml",
       kHead + "<styleSheet xmlns=\"" + main + "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Arial\"/></font>"
               "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
               "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/><top/><bottom/>"
               "<diagonal/></border></borders><cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
               "borderId=\"0\"/><xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" applyNumberFormat=\"1\"/>"
               "</cellXfs></styleSheet>"},
      {"xl/worksheets/sheet1.xml", kHead + hostile::SheetHead() + "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>3</v></c></row>" +
                                       hostile::SheetTail()},
  };
}

bool Write(const std::string& path, const Parts& parts, const std::set<std::string>& oldCodePage = {}) {
  std::vector<hostile::Part> zipped;
  for (const auto& [name, bytes] : parts) {
    zipped.emplace_back(name, hostile::Text(bytes));
    if (oldCodePage.count(name) != 0) zipped.back().flags = 0;
  }
  return hostile::WriteZip(path, zipped);
}

// The program's sheets: the heading (a bold text) and a live Detail (a
// number of two decimals, grouped, with a border).
std::vector<exports::Sheet> OwnSheets() {
  exports::Sheet heading = NamedSheet("Estimate1 Info");
  heading.rows[0][0] = TextCell("Estimate1");
  heading.rows[0][0].bold = true;
  exports::Sheet detail = NamedSheet("Detail");
  detail.comment = exports::LiveMarkerText();
  detail.rows[0][0] = TextCell("Size");
  exports::SheetCell number = TextCell("1,234.50");
  number.number = true;
  number.value = 1234.5;
  number.decimals = 2;
  number.grouped = true;
  number.border = true;
  detail.rows[1][0] = number;
  return {heading, detail};
}

struct Updated {
  exports::FileWrite outcome = exports::FileWrite::NotWritten;
  std::string problem;
  std::vector<std::string> lost;
};

Updated Update(const std::string& path, const std::vector<exports::Sheet>& sheets = OwnSheets()) {
  Updated updated;
  exports::WorkbookUpdate update;
  if (update.Read(path, updated.problem) != exports::UpdateRead::Read) return updated;
  std::vector<std::string> names;
  for (const exports::Sheet& sheet : sheets) names.push_back(sheet.name);
  if (update.Prepare(names, std::vector<bool>(names.size(), false), updated.problem) != exports::UpdateRead::Read) {
    return updated;
  }
  updated.lost = update.Lost();
  updated.outcome = update.Write(sheets, "", updated.problem);
  return updated;
}

std::string Entry(const std::string& path, const std::string& name) {
  const exports::ZipReader zip(path, 1 << 24);
  return zip.Read(name).value_or("(none)");
}

// The sheets openpyxl finds, one line, or its error.
std::string OpenpyxlSheets(const std::string& path) {
  const test_support::ProgramRun run = test_support::RunProgram(
      "/usr/bin/python3",
      {"-c", "import sys, openpyxl; print(','.join(openpyxl.load_workbook(sys.argv[1]).sheetnames))", path},
      path + ".err");
  return run.status == 0 ? run.out.substr(0, run.out.find('\n')) : "error: " + run.err;
}

// The header flags of an entry as the zip's directory gives them.
int DirectoryFlags(const std::string& path, const std::string& name) {
  const std::string bytes = test_support::ReadBytes(path);
  for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const size_t length = byte(28) | byte(29) << 8;
    if (bytes.compare(at + 46, length, name) == 0) return byte(8) | byte(9) << 8;
  }
  return -1;
}

std::string Utf16(const std::string& ascii, bool big) {
  std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : ascii) {
    out += big ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return out;
}

// The edited parts of the package, besides those a case names.
const std::vector<std::string> kEdited = {"[Content_Types].xml", "_rels/.rels",   "xl/workbook.xml",
                                          "xl/_rels/workbook.xml.rels", "xl/styles.xml", "docProps/core.xml"};

struct FormCase {
  const char* form;
  std::function<void(Parts&)> make;
  std::vector<std::string> replaced;  // of the user's parts, besides the edited ones
  std::string sheets;                 // as openpyxl lists them after the update
  std::function<void(const std::string& path)> check;
  std::set<std::string> oldCodePage = {};
};

class WorkbookFormsTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(WorkbookFormsTest, EachFormIsEditedInItsOwnFormAndWrittenSound) {
  REQUIRE_OPENPYXL();
  const std::string strictMain = "http://purl.oclc.org/ooxml/spreadsheetml/main";
  const std::string strictRel = "http://purl.oclc.org/ooxml/officeDocument/relationships";
  const std::string twoOnOne = "Estimate1 Info,Mine,Detail";
  const std::vector<FormCase> cases = {
      {"workbook part in UTF-16, little-endian",
       [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w = Utf16(ReplacedAll(w, "UTF-8", "UTF-16"), false);
       },
       {}, "Estimate1 Info,Mine,Detail",
       [](const std::string& path) { EXPECT_EQ(Entry(path, "xl/workbook.xml").substr(0, 2), "\xFF\xFE"); }},
      {"relationships in UTF-16, big-endian",
       [](Parts& p) {
         std::string& r = PartOf(p, "xl/_rels/workbook.xml.rels");
         r = Utf16(ReplacedAll(r, "UTF-8", "UTF-16"), true);
       },
       {}, "Estimate1 Info,Mine,Detail",
       [](const std::string& path) { EXPECT_EQ(Entry(path, "xl/_rels/workbook.xml.rels").substr(0, 2), "\xFE\xFF"); }},
      {"an entry named in the old code page",
       [](Parts& p) {
         PartOf(p, "xl/media/\x82.bin") = "bytes";
         PartOf(p, "[Content_Types].xml").insert(PartOf(p, "[Content_Types].xml").find("</Types>"),
                                                 "<Default Extension=\"bin\" ContentType=\"application/octet-stream\"/>");
       },
       {}, "Estimate1 Info,Mine,Detail",
       [](const std::string& path) {
         EXPECT_EQ(DirectoryFlags(path, "xl/media/\x82.bin") & 0x800, 0);
         EXPECT_EQ(DirectoryFlags(path, "xl/workbook.xml") & 0x800, 0x800);
       },
       {"xl/media/\x82.bin"}},
      {"a Detail whose relationship has no target",
       [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w.insert(w.find("</sheets>"), "<sheet name=\"Detail\" sheetId=\"2\" r:id=\"rId3\"/>");
         std::string& r = PartOf(p, "xl/_rels/workbook.xml.rels");
         r.insert(r.find("</Relationships>"),
                  std::string("<Relationship Id=\"rId3\" Type=\"") + hostile::kRel + "/worksheet\"/>");
       },
       {}, "Estimate1 Info,Mine,Detail", nullptr},
      {"a relationship type with an escaped character",
       [](Parts& p) {
         std::string& r = PartOf(p, "xl/_rels/workbook.xml.rels");
         r = ReplacedAll(r, "2006/relationships/worksheet", "2006/relationships&amp;/worksheet");
       },
       {}, "",
       [](const std::string& path) {
         EXPECT_NE(Entry(path, "xl/_rels/workbook.xml.rels").find("relationships&amp;/worksheet\" Target=\"worksheets/sheet2"),
                   std::string::npos);
       }},
      {"the heading sheet and Detail on one part",
       [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w.insert(w.find("</sheets>"), "<sheet name=\"Estimate1 Info\" sheetId=\"2\" r:id=\"rId3\"/>"
                                       "<sheet name=\"Detail\" sheetId=\"3\" r:id=\"rId4\"/>");
         std::string& r = PartOf(p, "xl/_rels/workbook.xml.rels");
         r.insert(r.find("</Relationships>"),
                  Rel("rId3", "worksheet", "worksheets/sheet2.xml") + Rel("rId4", "worksheet", "worksheets/sheet2.xml"));
         PartOf(p, "xl/worksheets/sheet2.xml") = kHead + hostile::SheetHead() + hostile::SheetTail();
       },
       {"xl/worksheets/sheet2.xml"}, twoOnOne, nullptr},
      {"Detail on the part of the user's sheet",
       [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w.insert(w.find("</sheets>"), "<sheet name=\"Detail\" sheetId=\"2\" r:id=\"rId3\"/>");
         std::string& r = PartOf(p, "xl/_rels/workbook.xml.rels");
         r.insert(r.find("</Relationships>"), Rel("rId3", "worksheet", "worksheets/sheet1.xml"));
       },
       {}, "Estimate1 Info,Mine,Detail", nullptr},
      {"Detail under the relationship of the user's sheet",
       [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w.insert(w.find("</sheets>"), "<sheet name=\"Detail\" sheetId=\"2\" r:id=\"rId1\"/>");
       },
       {}, "Estimate1 Info,Mine,Detail", nullptr},
      {"the strict form",
       [&](Parts& p) {
         for (auto& [name, bytes] : p) {
           bytes = ReplacedAll(bytes, hostile::kMain, strictMain);
           bytes = ReplacedAll(bytes, hostile::kRel, strictRel);
         }
       },
       {}, "",
       [&](const std::string& path) {
         const exports::ZipReader zip(path, 1 << 24);
         for (const std::string& name : zip.EntryNames()) {
           const std::string bytes = zip.Read(name).value_or("");
           EXPECT_EQ(bytes.find(hostile::kMain), std::string::npos) << name;
           EXPECT_EQ(bytes.find(hostile::kRel), std::string::npos) << name;
         }
         EXPECT_NE(Entry(path, "xl/workbook.xml").find("<sheet name=\"Detail\" sheetId=\"3\" r:id=\"rId4\"/>"),
                   std::string::npos);
         EXPECT_NE(Entry(path, "xl/worksheets/sheet3.xml").find(strictMain), std::string::npos);
       }},
      {"elements of a prefix of their own",
       [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w = kHead + "<x:workbook xmlns:x=\"" + hostile::kMain + "\" xmlns:rel=\"" + hostile::kRel +
             "\"><x:sheets><x:sheet name=\"Mine\" sheetId=\"1\" rel:id=\"rId1\"/></x:sheets></x:workbook>";
       },
       {}, "Estimate1 Info,Mine,Detail",
       [](const std::string& path) {
         const std::string w = Entry(path, "xl/workbook.xml");
         EXPECT_NE(w.find("<x:sheet name=\"Detail\" sheetId=\"3\" rel:id=\"rId4\"/></x:sheets>"), std::string::npos) << w;
       }},
      {"a first tab past the first sheet",
       [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w = ReplacedAll(w, "activeTab=\"0\"", "firstSheet=\"1\" activeTab=\"1\"");
         w.insert(w.find("</sheets>"), "<sheet name=\"Theirs\" sheetId=\"2\" r:id=\"rId3\"/>");
         std::string& r = PartOf(p, "xl/_rels/workbook.xml.rels");
         r.insert(r.find("</Relationships>"), Rel("rId3", "worksheet", "worksheets/sheet1.xml"));
       },
       {}, "",
       [](const std::string& path) {
         EXPECT_NE(Entry(path, "xl/workbook.xml").find("firstSheet=\"2\" activeTab=\"2\""), std::string::npos);
       }},
      {"note shapes of the user's in the first block",
       [](Parts& p) {
         PartOf(p, "xl/worksheets/_rels/sheet1.xml.rels") =
             kHead + "<Relationships xmlns=\"" + kPackageRels + "\">" + Rel("rId1", "vmlDrawing", "../drawings/notes.vml") +
             "</Relationships>";
         PartOf(p, "xl/drawings/notes.vml") =
             "<xml xmlns:o=\"urn:schemas-microsoft-com:office:office\"><o:shapelayout><o:idmap data=\"1\"/>"
             "</o:shapelayout></xml>";
         PartOf(p, "[Content_Types].xml").insert(PartOf(p, "[Content_Types].xml").find("</Types>"),
                                                 "<Default Extension=\"vml\" ContentType=\"application/"
                                                 "vnd.openxmlformats-officedocument.vmlDrawing\"/>");
       },
       {}, "Estimate1 Info,Mine,Detail",
       [](const std::string& path) {
         EXPECT_NE(Entry(path, "xl/drawings/vmlDrawing1.vml").find("data=\"2\""), std::string::npos);
       }},
      {"a number format of the largest id",
       [](Parts& p) {
         std::string& s = PartOf(p, "xl/styles.xml");
         s.insert(s.find("<fonts"), "<numFmts count=\"1\"><numFmt numFmtId=\"999999999\" formatCode=\"0.0\"/></numFmts>");
       },
       {}, "Estimate1 Info,Mine,Detail",
       [](const std::string& path) {
         const std::string s = Entry(path, "xl/styles.xml");
         EXPECT_FALSE(HasTenDigitFormatId(s)) << s;
         EXPECT_NE(s.find("<numFmt numFmtId=\"164\" formatCode=\"0.000\"/>"), std::string::npos) << s;
       }},
      {"a Detail listed under an id no relationship has",
       [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w.insert(w.find("</sheets>"), "<sheet name=\"Detail\" sheetId=\"2\" r:id=\"rId9\"/>");
       },
       {}, "Estimate1 Info,Mine,Detail", nullptr},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.form);
    Parts parts = UsersWorkbook();
    c.make(parts);
    const std::string before = folder_.File(std::string("before-") + std::to_string(&c - cases.data()) + ".xlsx");
    const std::string path = folder_.File(std::to_string(&c - cases.data()) + ".xlsx");
    ASSERT_TRUE(Write(before, parts, c.oldCodePage));
    fs::copy_file(before, path);
    const Updated updated = Update(path);
    ASSERT_EQ(updated.outcome, exports::FileWrite::Written) << updated.problem;
    std::vector<std::string> replaced = kEdited;
    replaced.insert(replaced.end(), c.replaced.begin(), c.replaced.end());
    ExpectCarriedOver(before, path, replaced);
    if (!c.sheets.empty()) {
      EXPECT_EQ(OpenpyxlSheets(path), c.sheets);
    }
    if (c.check) c.check(path);
    // Updated again, as the live update does: nothing to ask, nothing grows.
    const size_t entries = exports::ZipReader(path, 1 << 24).EntryCount();
    const Updated again = Update(path);
    ASSERT_EQ(again.outcome, exports::FileWrite::Written) << again.problem;
    EXPECT_EQ(again.lost, std::vector<std::string>{});
    EXPECT_EQ(exports::ZipReader(path, 1 << 24).EntryCount(), entries);
    ExpectCarriedOver(before, path, replaced);
  }
}

// What the edits cannot follow is refused with the reason, and the file is
// left as it was: a styles relationship that names a part the file lacks
// (the user's cells would take the program's formats).
TEST_F(WorkbookFormsTest, AStylesPartThatIsMissingIsRefusedWithTheReason) {
  Parts parts = UsersWorkbook();
  parts.erase(std::find_if(parts.begin(), parts.end(), [](const auto& p) { return p.first == "xl/styles.xml"; }));
  const std::string path = folder_.File("Estimate1.xlsx");
  ASSERT_TRUE(Write(path, parts));
  const std::string bytes = test_support::ReadBytes(path);
  const Updated updated = Update(path);
  EXPECT_EQ(updated.outcome, exports::FileWrite::NotWritten);
  EXPECT_NE(updated.problem.find("its styles part xl/styles.xml is missing"), std::string::npos) << updated.problem;
  EXPECT_EQ(test_support::ReadBytes(path), bytes);
}

// A file another program saved between the read (and the question) and the
// write is kept as that program saved it, and the write says why.
TEST_F(WorkbookFormsTest, AFileChangedBetweenTheReadAndTheWriteIsKept) {
  const std::string path = folder_.File("Estimate1.xlsx");
  ASSERT_TRUE(Write(path, UsersWorkbook()));
  exports::WorkbookUpdate update;
  std::string problem;
  ASSERT_EQ(update.Read(path, problem), exports::UpdateRead::Read) << problem;
  const std::vector<exports::Sheet> sheets = OwnSheets();
  ASSERT_EQ(update.Prepare({sheets[0].name, sheets[1].name}, {false, false}, problem), exports::UpdateRead::Read);
  Parts saved = UsersWorkbook();
  PartOf(saved, "xl/worksheets/sheet1.xml") =
      kHead + hostile::SheetHead() + "<row r=\"1\"><c r=\"A1\"><v>4</v></c></row>" + hostile::SheetTail();
  ASSERT_TRUE(Write(path + ".saved", saved));
  fs::rename(path + ".saved", path);
  const std::string bytes = test_support::ReadBytes(path);
  EXPECT_EQ(update.Write(sheets, "", problem), exports::FileWrite::NotWritten);
  EXPECT_EQ(problem, exports::kChangedMeanwhile);
  EXPECT_EQ(test_support::ReadBytes(path), bytes);
}

// A picture that the replaced Detail shows and the user's sheet shows too
// stays with the user's sheet; the drawing only Detail reached goes.
TEST_F(WorkbookFormsTest, APartTheReplacedSheetSharesWithTheUsersIsKept) {
  Parts parts = UsersWorkbook();
  std::string& w = PartOf(parts, "xl/workbook.xml");
  w.insert(w.find("</sheets>"), "<sheet name=\"Detail\" sheetId=\"2\" r:id=\"rId3\"/>");
  std::string& r = PartOf(parts, "xl/_rels/workbook.xml.rels");
  r.insert(r.find("</Relationships>"), Rel("rId3", "worksheet", "worksheets/sheet2.xml"));
  PartOf(parts, "xl/worksheets/sheet2.xml") = kHead + hostile::SheetHead() + hostile::SheetTail();
  for (const std::string n : {"1", "2"}) {
    PartOf(parts, "xl/worksheets/_rels/sheet" + n + ".xml.rels") =
        kHead + "<Relationships xmlns=\"" + kPackageRels + "\">" + Rel("rId1", "drawing", "../drawings/drawing" + n + ".xml") +
        "</Relationships>";
    PartOf(parts, "xl/drawings/drawing" + n + ".xml") =
        "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\"/>";
    PartOf(parts, "xl/drawings/_rels/drawing" + n + ".xml.rels") =
        kHead + "<Relationships xmlns=\"" + kPackageRels + "\">" + Rel("rId1", "image", "../media/image1.png") +
        "</Relationships>";
  }
  const std::vector<unsigned char> png = TinyPng();
  PartOf(parts, "xl/media/image1.png") = std::string(png.begin(), png.end());
  std::string& types = PartOf(parts, "[Content_Types].xml");
  types.insert(types.find("</Types>"), "<Default Extension=\"png\" ContentType=\"image/png\"/>");
  const std::string before = folder_.File("before.xlsx"), path = folder_.File("Estimate1.xlsx");
  ASSERT_TRUE(Write(before, parts));
  fs::copy_file(before, path);
  const Updated updated = Update(path);
  ASSERT_EQ(updated.outcome, exports::FileWrite::Written) << updated.problem;
  std::vector<std::string> replaced = kEdited;
  replaced.insert(replaced.end(), {"xl/worksheets/sheet2.xml", "xl/worksheets/_rels/sheet2.xml.rels",
                                   "xl/drawings/drawing2.xml", "xl/drawings/_rels/drawing2.xml.rels"});
  ExpectCarriedOver(before, path, replaced);
  const exports::ZipReader zip(path, 1 << 24);
  EXPECT_FALSE(zip.Has("xl/drawings/drawing2.xml"));
}

// The program's cells take the formats appended for them: read back, the
// heading is bold and the number of Detail has its two decimals, grouped,
// with a border.
TEST_F(WorkbookFormsTest, TheFormatsAppendedAreTheOnesTheCellsTake) {
  const std::string path = folder_.File("Estimate1.xlsx");
  ASSERT_TRUE(Write(path, UsersWorkbook()));
  ASSERT_EQ(Update(path).outcome, exports::FileWrite::Written);
  exports::LoadedWorkbook loaded;
  std::string problem;
  ASSERT_EQ(exports::LoadWorkbook(path, loaded, problem), exports::LoadStatus::Loaded) << problem;
  const exports::Sheet* heading = loaded.workbook.Find("Estimate1 Info");
  const exports::Sheet* detail = loaded.workbook.Find("Detail");
  ASSERT_TRUE(heading != nullptr && detail != nullptr);
  ASSERT_NE(heading->CellAt(0, 0), nullptr);
  EXPECT_TRUE(heading->CellAt(0, 0)->bold);
  ASSERT_NE(detail->CellAt(1, 0), nullptr);
  EXPECT_EQ(detail->CellAt(1, 0)->decimals, 2);
  EXPECT_TRUE(detail->CellAt(1, 0)->grouped);
  EXPECT_TRUE(detail->CellAt(1, 0)->border);
  EXPECT_FALSE(detail->CellAt(1, 0)->bold);
}

}  // namespace
}  // namespace export_test
