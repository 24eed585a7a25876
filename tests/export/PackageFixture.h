#pragma once
// Workbook packages the package tests build part by part: a sound package of
// two sheets in pieces a case can change, openpyxl's one-sheet workbook with
// as many parts more as a case asks, and the fixture of an export into them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "export/GridFixture.h"
#include "export/HostileWorkbooks.h"
#include "export/WorkbookSupport.h"
#include "export/workbook/writer/SheetParts.h"
#include "export/workbook/zip/ZipWriter.h"
#include "support/RunProgram.h"

namespace export_test {

inline const std::string kTypesHead = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
inline const std::string kRelsHead = std::string("<Relationships xmlns=\"") + hostile::kPackageRelationships + "\">";
inline const std::string kOfficeRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline const std::string kPackageRel = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/";

inline std::string Relationship(const std::string& id, const std::string& type, const std::string& target) {
  return hostile::RelationshipElement(id, type, target);
}
inline std::string Override(const std::string& part, const std::string& type) {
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
  std::vector<hostile::Part> more;  // besides those above

  std::vector<hostile::Part> Parts() const {
    using hostile::Text;
    std::vector<hostile::Part> parts = {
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

using NamedParts = std::vector<std::pair<std::string, std::string>>;

// openpyxl's one-sheet workbook, its parts as openpyxl writes them (with a
// theme and the document properties), in pieces a case can change.
inline NamedParts OpenpyxlParts() {
  const std::string main = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
  return {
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
}

// Whether a name is one a package may give a part, told here apart from
// the program's own routine, by the grammar of a part name: segments not
// empty and not ending in a dot, each character unreserved, a
// sub-delimiter, ":", "@" or a percent-encoding, none of an unreserved
// character, "/" or "\".
inline bool LawfulName(const std::string& name) {
  const std::string unreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
  const std::string pchar = unreserved + "!$&'()*+,;=:@";
  std::string segment;
  for (size_t at = 0; at <= name.size(); ++at) {
    const char c = at < name.size() ? name[at] : '/';
    if (c == '/') {
      if (segment.empty() || segment.back() == '.') return false;
      segment.clear();
      continue;
    }
    segment += c;
    if (pchar.find(c) != std::string::npos) continue;
    if (c != '%' || at + 2 >= name.size() || !std::isxdigit(static_cast<unsigned char>(name[at + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(name[at + 2]))) {
      return false;
    }
    const char decoded = static_cast<char>(std::stoi(name.substr(at + 1, 2), nullptr, 16));
    if ((unreserved + "/\\").find(decoded) != std::string::npos) return false;
    segment += name.substr(at + 1, 2);
    at += 2;
  }
  return true;
}

// The named part's text (made empty where there is none), for a case to change.
inline std::string& PartNamed(NamedParts& parts, const std::string& name) {
  for (auto& [part, text] : parts) {
    if (part == name) return text;
  }
  return parts.emplace_back(name, std::string()).second;
}

// The text with its first `from` replaced by `to`.
inline std::string WithReplaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// How a workbook's parts more are reached: by nothing (as a tool that keeps
// its own data in a workbook leaves them), or each by a relationship of one
// hub part that the package's relationships reach.
enum class Reach { Nothing, FromOneHub };

// Writes the parts and `count` parts more of one byte, named by `name` from
// their number and typed by a Default, as the program's zip writer writes
// them.
inline bool WriteWorkbookOfManyParts(const std::string& path, NamedParts parts, unsigned long long count,
                                     const std::function<std::string(unsigned long long)>& name,
                                     Reach reach = Reach::Nothing) {
  if (reach == Reach::FromOneHub) {
    std::string& rels = PartNamed(parts, "_rels/.rels");
    rels.insert(rels.find("</Relationships>"), Relationship("rIdHub", kOfficeRel + "custom", "/docProps/hub.xml"));
    PartNamed(parts, "docProps/hub.xml") = "<hub/>";
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool ok = true;
  {
    exports::ZipOut zip(out);
    for (const auto& [part, text] : parts) ok = ok && zip.Add(part, text);
    if (reach == Reach::FromOneHub) {
      std::string hub = kRelsHead;
      for (unsigned long long i = 0; i < count; ++i) {
        hub += Relationship("rId" + std::to_string(i), kOfficeRel + "custom", "/" + name(i));
      }
      ok = ok && zip.Add("docProps/_rels/hub.xml.rels", hub + "</Relationships>");
    }
    for (unsigned long long i = 0; i < count && ok; ++i) ok = zip.Add(name(i), "x");
    ok = ok && zip.Finish();
  }
  return std::fclose(out) == 0 && ok;
}

// The sheets openpyxl finds in the workbook, in order ("Estimate1
// Info|Sheet"), or why it cannot open it.
inline std::string OpenedByOpenpyxl(const std::string& path) {
  const test_support::ProgramRun run = test_support::RunProgram(
      "/usr/bin/python3",
      {"-c", "import sys, openpyxl\nprint('|'.join(openpyxl.load_workbook(sys.argv[1]).sheetnames))", path},
      path + ".err");
  return run.status == 0 ? run.out.substr(0, run.out.find('\n')) : "cannot open: " + run.err;
}

class PackageExportTest : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    exports::Folders().workbooks = folder_.Path();
  }
  TempFolder folder_;
};

}  // namespace export_test
