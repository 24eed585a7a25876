#pragma once
// A user's workbook of one sheet around a styles part, and this program's
// sheets updated into it: what the tests of styles parts share.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "export/HostileWorkbooks.h"
#include "export/WorkbookSupport.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/update/WorkbookUpdate.h"
#include "export/workbook/zip/ZipWriter.h"

namespace export_test::styles_fixture {

inline const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline const std::string kPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";
inline const std::string kTypes = "http://schemas.openxmlformats.org/package/2006/content-types";
inline const std::string kCoreType = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";

using Parts = std::vector<std::pair<std::string, std::string>>;

inline std::string Rel(const std::string& id, const std::string& type, const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + (type.find(':') == std::string::npos ? hostile::kRel + std::string("/") + type : type) +
         "\" Target=\"" + target + "\"/>";
}

// A user's workbook of one sheet, "Mine", whose cells take cell formats 0
// to `formats` - 1 (each number written as `number` writes it), with the
// styles part given; the core properties when given.
inline Parts UsersWorkbook(const std::string& styles, int formats, const std::string& core = "",
                           const std::function<std::string(int)>& number = [](int n) { return std::to_string(n); }) {
  std::string cells = "<row r=\"1\">";
  for (int i = 0; i < formats; ++i) {
    cells += "<c r=\"" + std::string(1, static_cast<char>('A' + i)) + "1\" s=\"" + number(i) + "\"><v>" +
             std::to_string(i + 0.25) + "</v></c>";
  }
  cells += "</row>";
  Parts parts = {
      {"[Content_Types].xml",
       kHead + "<Types xmlns=\"" + kTypes + "\"><Default Extension=\"rels\" "
               "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
               "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
               "PartName=\"/xl/worksheets/sheet1.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/><Override "
               "PartName=\"/xl/styles.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>" +
               (core.empty() ? "" : "<Override PartName=\"/docProps/core.xml\" "
                                    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>") +
               "</Types>"},
      {"_rels/.rels", kHead + "<Relationships xmlns=\"" + kPackageRels + "\">" +
                          Rel("rId1", "officeDocument", "xl/workbook.xml") +
                          (core.empty() ? "" : Rel("rId2", kCoreType, "docProps/core.xml")) + "</Relationships>"},
      {"xl/workbook.xml", kHead + "<workbook xmlns=\"" + hostile::kMain + "\" xmlns:r=\"" + hostile::kRel +
                              "\"><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>"
                              "<sheet name=\"Mine\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", kHead + "<Relationships xmlns=\"" + kPackageRels + "\">" +
                                         Rel("rId1", "worksheet", "worksheets/sheet1.xml") +
                                         Rel("rId2", "styles", "styles.xml") + "</Relationships>"},
      {"xl/styles.xml", kHead + styles},
      {"xl/worksheets/sheet1.xml", kHead + hostile::SheetHead() + cells + hostile::SheetTail()},
  };
  if (!core.empty()) parts.emplace_back("docProps/core.xml", kHead + core);
  return parts;
}

inline bool Write(const std::string& path, const Parts& parts) {
  std::vector<hostile::Part> zipped;
  for (const auto& [name, bytes] : parts) zipped.emplace_back(name, hostile::Text(bytes));
  return hostile::WriteZip(path, zipped);
}

// The program's sheets: the heading (a bold text, a plain one) and a live
// Detail (a text, a number of two decimals grouped with a border, one of
// no decimals, bold).
inline std::vector<exports::Sheet> OwnSheets() {
  exports::Sheet heading = NamedSheet("Estimate1 Info");
  heading.rows[0][0] = TextCell("Estimate1");
  heading.rows[0][0].bold = true;
  heading.rows[1][0] = TextCell("R&D (phase 2), 50% don't");
  exports::Sheet detail = NamedSheet("Detail");
  detail.comment = exports::LiveMarkerText();
  detail.rows[0][0] = TextCell("Size");
  detail.rows[1][0] = GroupedNumberCell();
  exports::SheetCell whole = TextCell("12");
  whole.number = true;
  whole.value = 12;
  whole.decimals = 0;
  whole.bold = true;
  detail.rows[1][1] = whole;
  return {heading, detail};
}

// A new workbook of the program's sheets at the path, written by the
// program as it writes every new one.
inline void WriteOwnWorkbook(const std::string& path) {
  exports::Workbook ours;
  ours.sheets = OwnSheets();
  std::string problem;
  ASSERT_EQ(exports::WriteWorkbook(path, ours, problem), exports::FileWrite::Written) << problem;
}

struct Updated {
  exports::FileWrite outcome = exports::FileWrite::NotWritten;
  std::string problem;
  std::vector<std::string> lost;
};

// The workbook at the path updated with the sheets under the title, as a
// live update writes them: read, prepared, written.
inline Updated UpdateWith(const std::string& path, const std::vector<exports::Sheet>& sheets,
                          const std::string& title) {
  Updated updated;
  exports::WorkbookUpdate update;
  if (update.Read(path, updated.problem) != exports::UpdateRead::Read) return updated;
  std::vector<std::string> names;
  for (const exports::Sheet& sheet : sheets) names.push_back(sheet.name);
  if (update.Prepare(names, std::vector<bool>(names.size(), false), updated.problem) != exports::UpdateRead::Read) {
    return updated;
  }
  updated.lost = update.Lost();
  updated.outcome = update.Write(sheets, title, updated.problem);
  return updated;
}

inline Updated Update(const std::string& path) {
  return UpdateWith(path, OwnSheets(), "Halvermont Report For: Estimate1");
}

inline std::string Entry(const std::string& path, const std::string& name) {
  const exports::ZipReader zip(path, 1 << 24);
  return zip.Read(name).value_or("(none)");
}

}  // namespace export_test::styles_fixture
