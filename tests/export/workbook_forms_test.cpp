// Exports into workbooks of the forms the package format allows and the
// edits must follow (small hand-made files, one form each): parts in
// UTF-16, in ISO-8859-1 or in UTF-8 under another name, entry names in the
// old code page, relationships without a target or with escaped types, two
// sheets on one part, the strict form, prefixed elements, a first tab past
// the first sheet, note shapes and number formats of the user's, names the
// file's relationships give to parts it lacks. Each is written sound
// (PackageCheck.h) with the user's parts as stored, or refused with the
// reason and left as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>

#include "export/HostileWorkbooks.h"
#include "export/StylesFixture.h"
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
  detail.rows[1][0] = GroupedNumberCell();
  return {heading, detail};
}

using Updated = styles_fixture::Updated;

Updated Update(const std::string& path, const std::vector<exports::Sheet>& sheets = OwnSheets(),
               const std::string& title = "") {
  return styles_fixture::UpdateWith(path, sheets, title);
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

// The title openpyxl finds, or its error.
std::string OpenpyxlTitle(const std::string& path) {
  const test_support::ProgramRun run = test_support::RunProgram(
      "/usr/bin/python3",
      {"-c", "import sys, openpyxl; sys.stdout.buffer.write(openpyxl.load_workbook(sys.argv[1]).properties.title.encode())",
       path},
      path + ".err");
  return run.status == 0 ? run.out : "error: " + run.err;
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

// One unit of UTF-16 (or the character of UTF-32) in that byte order, of
// that many bytes.
std::string CodeUnit(unsigned long unit, bool big, int bytes = 2) {
  std::string out;
  for (int k = 0; k < bytes; ++k) out += static_cast<char>(unit >> (big ? 8 * (bytes - 1 - k) : 8 * k));
  return out;
}

// UTF-8 text in UTF-16 of that byte order, with its byte-order mark or
// without.
std::string Utf16(const std::string& utf8, bool big, bool mark = true) {
  std::string out = !mark ? "" : big ? "\xFE\xFF" : "\xFF\xFE";
  const auto put = [&](unsigned long unit) { out += CodeUnit(unit, big); };
  for (size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned long code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
    at += length;
    if (code < 0x10000) {
      put(code);
    } else {
      put(0xD800 | (code - 0x10000) >> 10);
      put(0xDC00 | (code & 0x3FF));
    }
  }
  return out;
}

// ASCII text in UTF-32 of that byte order, with its byte-order mark or
// without.
std::string Utf32(const std::string& ascii, bool big, bool mark) {
  std::string out = mark ? CodeUnit(0xFEFF, big, 4) : "";
  for (const char c : ascii) out += CodeUnit(static_cast<unsigned char>(c), big, 4);
  return out;
}

// UTF-8 text of characters below U+0100 in ISO-8859-1, a byte each.
std::string Latin1(const std::string& utf8) {
  std::string out;
  for (size_t at = 0; at < utf8.size(); ++at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    out += lead < 0x80 ? utf8[at] : static_cast<char>((lead & 0x03) << 6 | (utf8[++at] & 0x3F));
  }
  return out;
}

// The core properties with a title, its relationship and its type.
void AddCoreProperties(Parts& p, const std::string& title) {
  PartOf(p, "docProps/core.xml") =
      kHead + "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
              "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>" + title + "</dc:title></cp:coreProperties>";
  std::string& r = PartOf(p, "_rels/.rels");
  r.insert(r.find("</Relationships>"), "<Relationship Id=\"rId2\" Type=\"" + kPackageRels +
                                           "/metadata/core-properties\" Target=\"docProps/core.xml\"/>");
  std::string& t = PartOf(p, "[Content_Types].xml");
  t.insert(t.find("</Types>"), "<Override PartName=\"/docProps/core.xml\" "
                               "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>");
}

// The part of the case in UTF-16 of that byte order, declared so, without a
// byte-order mark.
struct Utf16Part {
  const char* part;
  bool big;
};

// How often the text is in the part.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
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
  std::string title = {};  // given to the update; none leaves the title as it is
};

class WorkbookFormsTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

// A table of cases a slice at a time: the cases i with i % kFormSlices the
// slice, so that the suite's shards share them.
constexpr size_t kFormSlices = 3;
class WorkbookFormSlicesTest : public WorkbookFormsTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(WorkbookFormSlicesTest, EachFormIsEditedInItsOwnFormAndWrittenSound) {
  REQUIRE_OPENPYXL();
  const std::string strictMain = "http://purl.oclc.org/ooxml/spreadsheetml/main";
  const std::string strictRel = "http://purl.oclc.org/ooxml/officeDocument/relationships";
  const std::string twoOnOne = "Estimate1 Info,Mine,Detail";
  std::vector<FormCase> cases = {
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
      // The new Detail takes an id of its own, not that of a sheet of the
      // user's listed under an id no relationship has.
      {"a sheet of the user's listed under an id no relationship has",
       [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w.insert(w.find("</sheets>"), "<sheet name=\"Other\" sheetId=\"2\" r:id=\"rId3\"/>");
       },
       {}, "",
       [](const std::string& path) {
         const std::string w = Entry(path, "xl/workbook.xml");
         EXPECT_EQ(Occurrences(w, "r:id=\"rId3\""), 1u) << w;
         EXPECT_NE(w.find("<sheet name=\"Other\" sheetId=\"2\" r:id=\"rId3\"/>"), std::string::npos) << w;
       }},
      // Types of parts no longer in the file (as a tool that removed sheets
      // by hand leaves them): their names are not taken for new parts.
      {"content types of parts no longer in the file",
       [](Parts& p) {
         std::string& t = PartOf(p, "[Content_Types].xml");
         for (const char* part : {"/xl/worksheets/sheet2.xml", "/xl/worksheets/sheet3.xml", "/xl/comments1.xml"}) {
           t.insert(t.find("</Types>"),
                    std::string("<Override PartName=\"") + part + "\" ContentType=\"application/xml\"/>");
         }
       },
       {}, "Estimate1 Info,Mine,Detail",
       [](const std::string& path) {
         const exports::ZipReader zip(path, 1 << 24);
         EXPECT_FALSE(zip.Has("xl/worksheets/sheet2.xml") || zip.Has("xl/worksheets/sheet3.xml") ||
                      zip.Has("xl/comments1.xml"));
         EXPECT_TRUE(zip.Has("xl/worksheets/sheet4.xml") && zip.Has("xl/worksheets/sheet5.xml"));
       }},
  };
  // Each part an update edits, in UTF-16 of either byte order without a
  // byte-order mark (told by its declaration's first characters): edited in
  // its own form, and read by openpyxl.
  for (const Utf16Part form : {Utf16Part{"xl/workbook.xml", false}, Utf16Part{"xl/workbook.xml", true},
                               Utf16Part{"xl/_rels/workbook.xml.rels", false},
                               Utf16Part{"xl/_rels/workbook.xml.rels", true}, Utf16Part{"[Content_Types].xml", false},
                               Utf16Part{"[Content_Types].xml", true}, Utf16Part{"docProps/core.xml", false},
                               Utf16Part{"docProps/core.xml", true}, Utf16Part{"xl/styles.xml", false},
                               Utf16Part{"xl/styles.xml", true}}) {
    const std::string name = form.part;
    const bool big = form.big;
    FormCase c{"", nullptr, {}, "Estimate1 Info,Mine,Detail", nullptr};
    c.form = form.big ? "a part in UTF-16, big-endian, without a byte-order mark"
                      : "a part in UTF-16, little-endian, without a byte-order mark";
    c.make = [name, big](Parts& p) {
      AddCoreProperties(p, "Theirs");
      std::string& part = PartOf(p, name);
      part = Utf16(ReplacedAll(part, "UTF-8", "UTF-16"), big, false);
    };
    c.title = "Estimate1";
    c.check = [name, big](const std::string& path) {
      SCOPED_TRACE(name);
      const std::string part = Entry(path, name);
      EXPECT_EQ(part.substr(0, 4), Utf16("<?", big, false));
      const std::string expected = name == "docProps/core.xml"    ? "<dc:title>Estimate1</dc:title>"
                                   : name == "xl/styles.xml"      ? "formatCode=\"0.000\"/>"
                                   : name == "xl/workbook.xml"    ? "<sheet name=\"Detail\" sheetId=\"3\""
                                   : name == "[Content_Types].xml" ? "PartName=\"/xl/worksheets/sheet3.xml\""
                                                                   : "Target=\"worksheets/sheet3.xml\"";
      EXPECT_NE(part.find(Utf16(expected, big, false)), std::string::npos);
    };
    cases.push_back(std::move(c));
  }
  for (size_t i = GetParam(); i < cases.size(); i += kFormSlices) {
    const FormCase& c = cases[i];
    SCOPED_TRACE(c.form);
    Parts parts = UsersWorkbook();
    c.make(parts);
    const std::string before = folder_.File("before-" + std::to_string(i) + ".xlsx");
    const std::string path = folder_.File(std::to_string(i) + ".xlsx");
    ASSERT_TRUE(Write(before, parts, c.oldCodePage));
    fs::copy_file(before, path);
    const Updated updated = Update(path, OwnSheets(), c.title);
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
    const Updated again = Update(path, OwnSheets(), c.title);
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

// The cell formats the sheets name, as openpyxl gives them: "sheet!cell
// number-format bold", one a line.
std::string OpenpyxlFormats(const std::string& path) {
  const test_support::ProgramRun run = test_support::RunProgram(
      "/usr/bin/python3",
      {"-c",
       "import sys, openpyxl\n"
       "for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
       "  for row in ws.iter_rows():\n"
       "    for c in row:\n"
       "      if c.value is not None: print(ws.title + '!' + c.coordinate, c.number_format, c.font.b)\n",
       path},
      path + ".err");
  return run.status == 0 ? run.out : "error: " + run.err;
}

// Styles parts whose tables other programs wrote otherwise than this
// program's: counts that do not match their elements, and entries given in
// markup-compatibility alternatives. The program's formats are found by the
// entries as spreadsheet programs count them: updated three times, the user
// is asked nothing, and nothing is appended after the first.
TEST_F(WorkbookFormsTest, StylesAreCountedByTheirEntriesAndTheProgramsFormatsFoundAgain) {
  REQUIRE_OPENPYXL();
  const std::string mc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
  const std::string x14ac = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac";
  const struct {
    const char* shape;
    std::string styles;
    bool openpyxlReadsIt;  // it skips alternatives, and counts their entries as none
  } cases[] = {
      {"counts that do not match their elements",
       "<styleSheet xmlns=\"" + std::string(hostile::kMain) +
           "\"><numFmts count=\"3\"><numFmt numFmtId=\"170\" formatCode=\"0.0\"/></numFmts>"
           "<fonts count=\"7\"><font><sz val=\"10\"/><name val=\"Arial\"/></font><font><i/><sz val=\"10\"/>"
           "<name val=\"Arial\"/></font></fonts><fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills><borders count=\"4\"><border><left/><right/>"
           "<top/><bottom/><diagonal/></border></borders><cellStyleXfs count=\"5\"><xf numFmtId=\"0\" fontId=\"0\" "
           "fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"12\"><xf numFmtId=\"0\" fontId=\"0\" "
           "fillId=\"0\" borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"14\" fontId=\"1\" fillId=\"0\" borderId=\"0\" "
           "xfId=\"0\"/><xf numFmtId=\"170\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
           "<cellStyles count=\"3\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "</styleSheet>",
       true},
      {"entries in markup-compatibility alternatives",
       "<styleSheet xmlns=\"" + std::string(hostile::kMain) + "\" xmlns:mc=\"" + mc + "\" xmlns:x14ac=\"" + x14ac +
           "\" mc:Ignorable=\"x14ac\"><numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"0.0\"/>"
           "<mc:AlternateContent><mc:Choice Requires=\"x14ac\"><numFmt numFmtId=\"165\" formatCode=\"0.00\"/>"
           "</mc:Choice><mc:Fallback><numFmt numFmtId=\"165\" formatCode=\"0.00\"/></mc:Fallback>"
           "</mc:AlternateContent></numFmts><fonts count=\"3\"><font><sz val=\"11\"/><name val=\"Arial\"/></font>"
           "<mc:AlternateContent><mc:Choice Requires=\"x14ac\"><font><b/><sz val=\"11\"/><name val=\"Arial\"/>"
           "</font></mc:Choice><mc:Fallback><font><b/><sz val=\"11\"/><name val=\"Arial\"/></font></mc:Fallback>"
           "</mc:AlternateContent><font><i/><sz val=\"11\"/><name val=\"Arial\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
           "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/><top/><bottom/>"
           "<diagonal/></border></borders><cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\"/><mc:AlternateContent><mc:Choice Requires=\"x14ac\"><xf numFmtId=\"165\" fontId=\"1\" "
           "fillId=\"0\" borderId=\"0\"/></mc:Choice><mc:Fallback><xf numFmtId=\"165\" fontId=\"1\" fillId=\"0\" "
           "borderId=\"0\"/></mc:Fallback></mc:AlternateContent><xf numFmtId=\"14\" fontId=\"2\" fillId=\"0\" "
           "borderId=\"0\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    Parts parts = UsersWorkbook();
    PartOf(parts, "xl/styles.xml") = kHead + c.styles;
    const std::string before = folder_.File(std::to_string(&c - cases) + "-before.xlsx");
    const std::string path = folder_.File(std::to_string(&c - cases) + ".xlsx");
    ASSERT_TRUE(Write(before, parts));
    fs::copy_file(before, path);
    std::string first;
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(round);
      const Updated updated = Update(path);
      ASSERT_EQ(updated.outcome, exports::FileWrite::Written) << updated.problem;
      EXPECT_EQ(updated.lost, std::vector<std::string>{});
      if (round == 1) first = Entry(path, "xl/styles.xml");
      EXPECT_TRUE(Entry(path, "xl/styles.xml") == first);
      ExpectSoundPackage(path, before);
    }
    // The formats the program's cells take are its own.
    exports::LoadedWorkbook loaded;
    std::string problem;
    ASSERT_EQ(exports::LoadWorkbook(path, loaded, problem), exports::LoadStatus::Loaded) << problem;
    const exports::Sheet* detail = loaded.workbook.Find("Detail");
    ASSERT_TRUE(detail != nullptr && detail->CellAt(1, 0) != nullptr);
    EXPECT_TRUE(detail->CellAt(1, 0)->grouped && detail->CellAt(1, 0)->border && !detail->CellAt(1, 0)->bold);
    if (!c.openpyxlReadsIt) continue;
    const std::string formats = OpenpyxlFormats(path);
    EXPECT_NE(formats.find("Estimate1 Info!A1 General True"), std::string::npos) << formats;
    EXPECT_NE(formats.find("Detail!A2 #,##0.00 False"), std::string::npos) << formats;
    EXPECT_NE(formats.find("Mine!A1 mm-dd-yy False"), std::string::npos) << formats;
  }
}

// A Detail listed under the styles part's relationship: the styles stay
// (the user's cells keep their formats), and Detail is given a part and a
// relationship of its own; nothing is lost, so nothing is asked. A second
// list of sheets (which the format does not allow; openpyxl reads the last
// one alone) takes the sheets added after the last one listed, the heading
// before the first: the window's tab stays on the user's sheet, update after
// update.
TEST_F(WorkbookFormsTest, ADetailListedUnderTheStylesRelationshipLeavesTheStylesTheirs) {
  REQUIRE_OPENPYXL();
  const struct {
    const char* form;
    std::string sheets;  // put after the list of sheets
    std::string listed;  // put in it
    bool openpyxlReadsIt;
  } cases[] = {
      {"Detail on the styles relationship", "", "<sheet name=\"Detail\" sheetId=\"2\" r:id=\"rId2\"/>", true},
      {"a second list of sheets", "<sheets/>", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    Parts parts = UsersWorkbook();
    std::string& w = PartOf(parts, "xl/workbook.xml");
    w.insert(w.find("</sheets>") + 9, c.sheets);
    w.insert(w.find("</sheets>"), c.listed);
    const std::string before = folder_.File(std::to_string(&c - cases) + "-before.xlsx");
    const std::string path = folder_.File(std::to_string(&c - cases) + ".xlsx");
    ASSERT_TRUE(Write(before, parts));
    fs::copy_file(before, path);
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(round);
      const Updated updated = Update(path);
      ASSERT_EQ(updated.outcome, exports::FileWrite::Written) << updated.problem;
      EXPECT_EQ(updated.lost, std::vector<std::string>{});
      ExpectSoundPackage(path, before);
      const std::string rels = Entry(path, "xl/_rels/workbook.xml.rels");
      EXPECT_NE(rels.find(Rel("rId2", "styles", "styles.xml")), std::string::npos) << rels;
      EXPECT_NE(Entry(path, "xl/workbook.xml").find("activeTab=\"1\""), std::string::npos) << Entry(path, "xl/workbook.xml");
      exports::WorkbookUpdate read;
      std::string problem;
      ASSERT_EQ(read.Read(path, problem), exports::UpdateRead::Read) << problem;
      EXPECT_EQ(read.SheetNames(), (std::vector<std::string>{"Estimate1 Info", "Mine", "Detail"}));
      if (!c.openpyxlReadsIt) continue;
      EXPECT_EQ(OpenpyxlSheets(path), "Estimate1 Info,Mine,Detail");
      // The user's cell keeps its format (a date's).
      EXPECT_NE(OpenpyxlFormats(path).find("Mine!A1 mm-dd-yy False"), std::string::npos) << OpenpyxlFormats(path);
    }
  }
}

// A core-properties relationship that names a part the file lacks: the part
// is made under that name, and the package keeps one core part whatever
// the number of exports.
TEST_F(WorkbookFormsTest, ACorePartTheFileLacksIsMadeUnderTheNameItsRelationshipGives) {
  Parts parts = UsersWorkbook();
  AddCoreProperties(parts, "Theirs");
  parts.erase(std::find_if(parts.begin(), parts.end(), [](const auto& p) { return p.first == "docProps/core.xml"; }));
  const std::string before = folder_.File("before.xlsx"), path = folder_.File("Estimate1.xlsx");
  ASSERT_TRUE(Write(before, parts));
  fs::copy_file(before, path);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    const Updated updated = Update(path, OwnSheets(), "Estimate1");
    ASSERT_EQ(updated.outcome, exports::FileWrite::Written) << updated.problem;
    ExpectSoundPackage(path, before);
    const exports::ZipReader zip(path, 1 << 24);
    std::vector<std::string> core;
    for (const std::string& name : zip.EntryNames()) {
      if (name.compare(0, 9, "docProps/") == 0) core.push_back(name);
    }
    EXPECT_EQ(core, std::vector<std::string>{"docProps/core.xml"});
    EXPECT_EQ(Occurrences(Entry(path, "_rels/.rels"), "core-properties"), 1u);
    EXPECT_NE(Entry(path, "docProps/core.xml").find(">Estimate1</dc:title>"), std::string::npos);
  }
}

// A part the edits cannot follow is refused naming it and why, before
// anything is written: a part whose bytes its encoding does not take is
// damaged (UTF-16 of an odd number of bytes or with a surrogate not paired,
// bytes that are not UTF-8 where no other encoding is named, a byte-order
// mark its text does not follow); one in UTF-32 cannot be edited; a part of
// another single-byte encoding is edited while what is written into it is
// ASCII, and refused where it is not, or where it holds other characters.
TEST_F(WorkbookFormsTest, APartTheEditsCannotFollowIsRefusedNamingIt) {
  const std::string damaged = "a part of the file is damaged (its part ";
  const std::string unpaired = damaged + "xl/workbook.xml holds a UTF-16 surrogate that is not paired)";
  const std::string notUtf8 = " holds a byte that is not UTF-8 and names no other encoding)";
  const std::string utf32 = "cannot be exported into: its part xl/workbook.xml is in a form the export cannot edit (UTF-32)";
  const std::string lyingMark = damaged + "xl/workbook.xml has a byte-order mark that does not match its text)";
  const auto inUtf16 = [](Parts& p, bool big, bool mark) -> std::string& {
    std::string& w = PartOf(p, "xl/workbook.xml");
    w = Utf16(ReplacedAll(w, "UTF-8", "UTF-16"), big, mark);
    return w;
  };
  const auto inUtf32 = [](bool big, bool mark) {
    return [big, mark](Parts& p) {
      std::string& w = PartOf(p, "xl/workbook.xml");
      w = Utf32(ReplacedAll(w, "UTF-8", "UTF-32"), big, mark);
    };
  };
  struct Case {
    std::string form;
    std::function<void(Parts&)> make;
    std::string sheet;    // the name of the program's Detail
    std::string problem;  // of the read or the write; none: written
  };
  std::vector<Case> cases = {
      {"the workbook part in UTF-16 of an odd number of bytes",
       [&](Parts& p) { inUtf16(p, false, true) += "x"; },
       "Detail", damaged + "xl/workbook.xml is UTF-16 of an odd number of bytes)"},
      {"the styles part in UTF-16 without its mark, of an odd number of bytes",
       [](Parts& p) {
         std::string& s = PartOf(p, "xl/styles.xml");
         s = Utf16(ReplacedAll(s, "UTF-8", "UTF-16"), true, false) + "x";
       },
       "Detail", damaged + "xl/styles.xml is UTF-16 of an odd number of bytes)"},
      {"a high surrogate before another character",
       [&](Parts& p) {
         std::string& w = inUtf16(p, false, true);
         w = ReplacedAll(w, Utf16("Mine", false, false),
                         Utf16("Mi", false, false) + CodeUnit(0xD83D, false) + Utf16("ne", false, false));
       },
       "Detail", unpaired},
      {"a low surrogate alone, big-endian without a mark",
       [&](Parts& p) {
         std::string& w = inUtf16(p, true, false);
         w = ReplacedAll(w, Utf16("Mine", true, false), Utf16("Mine", true, false) + CodeUnit(0xDE00, true));
       },
       "Detail", unpaired},
      {"a high surrogate as the last unit", [&](Parts& p) { inUtf16(p, false, true) += CodeUnit(0xD83D, false); },
       "Detail", unpaired},
      {"UTF-32, little-endian, with its mark", inUtf32(false, true), "Detail", utf32},
      {"UTF-32, big-endian, with its mark", inUtf32(true, true), "Detail", utf32},
      {"UTF-32, little-endian, without a mark", inUtf32(false, false), "Detail", utf32},
      {"UTF-32, big-endian, without a mark", inUtf32(true, false), "Detail", utf32},
      {"the workbook part without a declaration, holding a byte of Latin-1",
       [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w = ReplacedAll(w.substr(kHead.size()), "\"Mine\"", "\"" + Latin1("\xC3\x9C" "bersicht") + "\"");
       },
       "Detail", damaged + "xl/workbook.xml" + notUtf8},
      {"the styles part declared UTF-8, holding a byte of Latin-1",
       [](Parts& p) {
         std::string& s = PartOf(p, "xl/styles.xml");
         s = ReplacedAll(s, "Arial", "Ar\xEF" "al");
       },
       "Detail", damaged + "xl/styles.xml" + notUtf8},
      {"a surrogate written in UTF-8",
       [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w = ReplacedAll(w, "\"Mine\"", "\"Mine\xED\xA0\xBD\"");
       },
       "Detail", damaged + "xl/workbook.xml" + notUtf8},
      {"a character of UTF-8 cut short at the end",
       [](Parts& p) { PartOf(p, "xl/workbook.xml") += "\xC3"; }, "Detail", damaged + "xl/workbook.xml" + notUtf8},
      {"the mark of big-endian UTF-16 on little-endian text",
       [&](Parts& p) {
         std::string& w = inUtf16(p, false, false);
         w = "\xFE\xFF" + w;
       },
       "Detail", lyingMark},
      {"the mark of little-endian UTF-16 on UTF-8 text",
       [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w = "\xFF\xFE" + w;
       },
       "Detail", lyingMark},
      {"the relationships of the user's sheet without their end",
       [](Parts& p) {
         PartOf(p, "xl/worksheets/_rels/sheet1.xml.rels") = kHead + "<Relationships xmlns=\"" + kPackageRels + "\">";
       },
       "Detail", damaged + "xl/worksheets/_rels/sheet1.xml.rels cannot be read)"},
      {"a calculation chain without its end, of a Detail the update replaces",
       [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w.insert(w.find("</sheets>"), "<sheet name=\"Detail\" sheetId=\"2\" r:id=\"rId3\"/>");
         std::string& r = PartOf(p, "xl/_rels/workbook.xml.rels");
         r.insert(r.find("</Relationships>"),
                  Rel("rId3", "worksheet", "worksheets/sheet2.xml") + Rel("rId4", "calcChain", "calcChain.xml"));
         PartOf(p, "xl/worksheets/sheet2.xml") = kHead + hostile::SheetHead() + hostile::SheetTail();
         PartOf(p, "xl/calcChain.xml") = kHead + "<calcChain xmlns=\"" + hostile::kMain + "\"><c r=\"A1\" i=\"2\"/>";
       },
       "Detail", damaged + "xl/calcChain.xml cannot be read)"},
      {"the content types in ISO-8859-2, holding a character past ASCII",
       [](Parts& p) {
         std::string& t = PartOf(p, "[Content_Types].xml");
         t = ReplacedAll(t, "UTF-8", "ISO-8859-2");
         t.insert(t.find("</Types>"), "<!-- \xB5 -->");
       },
       "Detail", "cannot be exported into: its part [Content_Types].xml is in a form the export cannot edit (the encoding "
                 "iso-8859-2)"},
      {"the workbook part in ISO-8859-2, ASCII, given ASCII", [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w = ReplacedAll(w, "UTF-8", "ISO-8859-2");
       },
       "Detail", ""},
      {"the workbook part in ISO-8859-2, ASCII, given another character",
       [](Parts& p) {
         std::string& w = PartOf(p, "xl/workbook.xml");
         w = ReplacedAll(w, "UTF-8", "ISO-8859-2");
       },
       "D\xC3\xA9tail",
       "cannot be exported into: its part xl/workbook.xml is in a form the export cannot edit (the encoding "
       "iso-8859-2, in which it cannot write the names it adds)"},
  };
  // Each byte windows-1252 gives no character, in a part declared in it
  // under two of its names.
  for (const char* undefined : {"\x81", "\x8D", "\x8F", "\x90", "\x9D"}) {
    for (const char* declared : {"windows-1252", "cp1252"}) {
      cases.push_back({std::string("the workbook part in ") + declared + ", holding the byte it leaves undefined " +
                           std::to_string(static_cast<unsigned char>(*undefined)),
                       [undefined, declared](Parts& p) {
                         std::string& w = PartOf(p, "xl/workbook.xml");
                         w = ReplacedAll(ReplacedAll(w, "UTF-8", declared), "\"Mine\"",
                                         std::string("\"Mine") + undefined + "\"");
                       },
                       "Detail", damaged + "xl/workbook.xml holds a byte that windows-1252 gives no character)"});
    }
  }
  // Each part the update edits, cut before the end of its element.
  for (const std::string& name : kEdited) {
    cases.push_back({name + " without its end",
                     [name](Parts& p) {
                       AddCoreProperties(p, "Theirs");
                       std::string& part = PartOf(p, name);
                       part.erase(part.rfind("</"));
                     },
                     "Detail", damaged + name + " cannot be read)"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    Parts parts = UsersWorkbook();
    c.make(parts);
    const std::string before = folder_.File(std::to_string(&c - cases.data()) + "-before.xlsx");
    const std::string path = folder_.File(std::to_string(&c - cases.data()) + ".xlsx");
    ASSERT_TRUE(Write(before, parts));
    fs::copy_file(before, path);
    const std::string bytes = test_support::ReadBytes(path);
    std::vector<exports::Sheet> sheets = OwnSheets();
    sheets[1].name = c.sheet;
    const Updated updated = Update(path, sheets);
    EXPECT_EQ(updated.problem, c.problem);
    if (c.problem.empty()) {
      EXPECT_EQ(updated.outcome, exports::FileWrite::Written);
      ExpectSoundPackage(path, before);
    } else {
      EXPECT_EQ(updated.outcome, exports::FileWrite::NotWritten);
      EXPECT_EQ(test_support::ReadBytes(path), bytes);
    }
  }
}

// Parts declared in another spelling of UTF-8 are read and written as UTF-8;
// parts in ISO-8859-1 or windows-1252, under any of the names parsers take
// for them, are read a byte a character (windows-1252 by its own table)
// and written back in their encoding, a character it cannot hold as a
// character reference; a byte-order mark of UTF-8 before either stays. The
// user's sheet name (read back as openpyxl reads it) and those the update
// writes, the title too, come out whole.
TEST_P(WorkbookFormSlicesTest, PartsInOtherSpellingsOfUtf8AndInSingleByteEncodingsAreEditedInTheirOwn) {
  REQUIRE_OPENPYXL();
  const std::string euro = "\xE2\x82\xAC";
  // "…" is one more character of windows-1252's own table (its byte 0x85).
  const std::string detail = "D\xC3\xA9tail" + euro, title = "Estimate1 \xC3\xA9" + euro + "\xE2\x80\xA6";
  enum class Form { Utf8, Latin1, Windows1252 };
  const struct {
    const char* declared;
    Form form;
    std::string mark;
  } cases[] = {
      {"UTF8", Form::Utf8, ""},
      {"utf_8", Form::Utf8, ""},
      {"UTF8", Form::Utf8, "\xEF\xBB\xBF"},
      {"UTF-8", Form::Utf8, "\xEF\xBB\xBF"},
      {"ISO-8859-1", Form::Latin1, ""},
      {"latin1", Form::Latin1, ""},
      {"ISO_8859-1", Form::Latin1, ""},
      {"ISO-8859-1", Form::Latin1, "\xEF\xBB\xBF"},
      {"iso_8859_1", Form::Latin1, ""},
      {"iso8859_1", Form::Latin1, ""},
      {"latin_1", Form::Latin1, ""},
      {"L1", Form::Latin1, ""},
      {"iso-ir-100", Form::Latin1, ""},
      {"cp819", Form::Latin1, ""},
      {"IBM819", Form::Latin1, ""},
      {"csISOLatin1", Form::Latin1, ""},
      {"windows-1252", Form::Windows1252, ""},
      {"Windows-1252", Form::Windows1252, "\xEF\xBB\xBF"},
      {"cp1252", Form::Windows1252, ""},
      {"windows_1252", Form::Windows1252, ""},
      {"CP1252", Form::Windows1252, ""},
  };
  for (size_t i = GetParam(); i < std::size(cases); i += kFormSlices) {
    const auto& c = cases[i];
    SCOPED_TRACE(std::string(c.declared) + (c.mark.empty() ? "" : ", after a byte-order mark"));
    // The user's sheet: "Übersicht", and "€" in windows-1252 (its byte
    // 0x80; ISO-8859-1 has no such character).
    const bool windows = c.form == Form::Windows1252;
    const std::string overview = "\xC3\x9C" "bersicht" + (windows ? euro : "");
    const auto stored = [&](const std::string& utf8) {
      if (c.form == Form::Utf8) return utf8;
      return Latin1(ReplacedAll(utf8, euro, "\xC2\x80"));
    };
    Parts parts = UsersWorkbook();
    AddCoreProperties(parts, "Theirs");
    for (const char* name : {"xl/workbook.xml", "docProps/core.xml"}) {
      std::string& part = PartOf(parts, name);
      part = c.mark + ReplacedAll(ReplacedAll(part, "UTF-8", c.declared), "\"Mine\"", "\"" + stored(overview) + "\"");
    }
    const std::string before = folder_.File(std::to_string(i) + "-before.xlsx");
    const std::string path = folder_.File(std::to_string(i) + ".xlsx");
    ASSERT_TRUE(Write(before, parts));
    fs::copy_file(before, path);
    std::vector<exports::Sheet> sheets = OwnSheets();
    sheets[1].name = detail;
    // The name and the title the update writes, as the part's encoding
    // holds them.
    const std::string written = c.form == Form::Utf8     ? detail
                                : c.form == Form::Latin1 ? Latin1("D\xC3\xA9tail") + "&#8364;"
                                                         : Latin1("D\xC3\xA9tail") + "\x80";
    const std::string writtenTitle = c.form == Form::Utf8     ? title
                                     : c.form == Form::Latin1 ? Latin1("Estimate1 \xC3\xA9") + "&#8364;&#8230;"
                                                              : Latin1("Estimate1 \xC3\xA9") + "\x80\x85";
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      const Updated updated = Update(path, sheets, title);
      ASSERT_EQ(updated.outcome, exports::FileWrite::Written) << updated.problem;
      EXPECT_EQ(updated.lost, std::vector<std::string>{});
      ExpectCarriedOver(before, path, kEdited);
      for (const char* name : {"xl/workbook.xml", "docProps/core.xml"}) {
        const std::string part = Entry(path, name);
        EXPECT_EQ(part.substr(0, c.mark.size() + 5), c.mark + "<?xml") << name;
      }
      const std::string workbook = Entry(path, "xl/workbook.xml");
      EXPECT_NE(workbook.find("\"" + stored(overview) + "\""), std::string::npos);
      EXPECT_NE(workbook.find("\"" + written + "\""), std::string::npos) << workbook;
      EXPECT_NE(Entry(path, "docProps/core.xml").find(">" + writtenTitle + "<"), std::string::npos);
    }
    EXPECT_EQ(OpenpyxlSheets(path), "Estimate1 Info," + overview + "," + detail);
    EXPECT_EQ(OpenpyxlTitle(path), title);
  }
}

INSTANTIATE_TEST_SUITE_P(Slices, WorkbookFormSlicesTest, ::testing::Range<size_t>(0, kFormSlices));

// Characters past the first plane (U+1F600, a surrogate pair in UTF-16) in
// UTF-16 parts, with and without their mark: those of the user's sheet and
// those the update writes (a sheet's name, the title) are read back whole.
TEST_F(WorkbookFormsTest, CharactersPastTheFirstPlaneAreWrittenWholeIntoUtf16Parts) {
  REQUIRE_OPENPYXL();
  const std::string smile = "\xF0\x9F\x98\x80";
  int n = 0;
  for (const bool big : {false, true}) {
    for (const bool mark : {true, false}) {
      SCOPED_TRACE(std::string(big ? "big-endian" : "little-endian") + (mark ? ", marked" : ", unmarked"));
      Parts parts = UsersWorkbook();
      AddCoreProperties(parts, "Theirs" + smile);
      for (const char* name : {"xl/workbook.xml", "docProps/core.xml"}) {
        std::string& part = PartOf(parts, name);
        part = Utf16(ReplacedAll(ReplacedAll(part, "UTF-8", "UTF-16"), "\"Mine\"", "\"Mine" + smile + "\""), big, mark);
      }
      const std::string path = folder_.File(std::to_string(n++) + ".xlsx");
      ASSERT_TRUE(Write(path, parts));
      std::vector<exports::Sheet> sheets = OwnSheets();
      sheets[1].name = "Detail" + smile;
      const Updated updated = Update(path, sheets, "Estimate1" + smile);
      ASSERT_EQ(updated.outcome, exports::FileWrite::Written) << updated.problem;
      EXPECT_EQ(OpenpyxlSheets(path), "Estimate1 Info,Mine" + smile + ",Detail" + smile);
      EXPECT_EQ(OpenpyxlTitle(path), "Estimate1" + smile);
    }
  }
}

}  // namespace
}  // namespace export_test
