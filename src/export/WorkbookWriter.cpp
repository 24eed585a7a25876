// Writing a workbook model as an .xlsx file: the package's parts made here
// and zipped straight into the replacing writer's output. A grid sheet is
// tabulated when its turn comes and streamed row by row; a carried sheet is
// copied from the old file as it is stored there (from its kept copy when
// the file is written in place).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "core/DisplayNames.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "export/FileReplace.h"
#include "export/SheetXml.h"
#include "export/WorkbookFile.h"
#include "export/XmlParts.h"
#include "export/ZipWriter.h"

namespace exports {

namespace {

const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// ---- Styles: one fixed table, so that a sheet copied from an older file of
// this program keeps its meaning ------------------------------------------------

constexpr int kFormats = 1 + 2 * (kMostDecimals + 1);  // General, then d decimals, then d decimals grouped

// Takes 1 up to kFormats - 1; 0 is General and has no code here. The first kMostDecimals + 1
// formats are plain and the next as many are grouped, so the remainder gives the decimals in both
// halves: format 3 has (3 - 1) = 2 decimals and becomes "0.00", and the format kMostDecimals + 1
// places later becomes "#,##0.00".
std::string FormatCode(int format) {
  const int decimals = (format - 1) % (kMostDecimals + 1);
  std::string code = format > kMostDecimals + 1 ? "#,##0" : "0";
  if (decimals > 0) code += "." + std::string(static_cast<size_t>(decimals), '0');
  return code;
}

// General keeps the built-in id 0. Ids below 164 belong to the built-in formats, so format 1
// becomes 164, format 2 becomes 165 and so on.
int FormatId(int format) { return format == 0 ? 0 : 163 + format; }

// Cells refer to styles by their position in cellXfs, so the order in which the loops below append
// is part of the file format of this program. Reordering them, or changing kMostDecimals, would
// give the cells of carried sheets another look.
std::string MakeStylesPart() {
  std::string numFmts;
  for (int f = 1; f < kFormats; ++f) {
    numFmts += "<numFmt numFmtId=\"" + std::to_string(FormatId(f)) + "\" formatCode=\"" + FormatCode(f) + "\"/>";
  }
  const std::string font = "<sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>";
  const std::string thin = "<left style=\"thin\"><color auto=\"1\"/></left><right style=\"thin\"><color auto=\"1\"/></right>"
                           "<top style=\"thin\"><color auto=\"1\"/></top><bottom style=\"thin\"><color auto=\"1\"/></bottom>"
                           "<diagonal/>";
  std::string xfs;
  // The position of a style is format * 4 + bold * 2 + border: format 3, bold and without a border
  // is 3 * 4 + 2 + 0 = 14. The bold and border numbers serve directly as the fontId and borderId,
  // so the fonts and borders below must stay in the order plain, then bold or bordered.
  for (int f = 0; f < kFormats; ++f) {
    for (int bold = 0; bold < 2; ++bold) {
      for (int border = 0; border < 2; ++border) {
        xfs += "<xf numFmtId=\"" + std::to_string(FormatId(f)) + "\" fontId=\"" + std::to_string(bold) +
               "\" fillId=\"0\" borderId=\"" + std::to_string(border) + "\" xfId=\"0\"/>";
      }
    }
  }
  // The counts written here must agree with the loops above: kFormats - 1 number formats, since
  // General is not listed, and kFormats * 4 styles. The two fills are there because spreadsheet
  // programs reserve the first two places for "none" and "gray125", though every style uses fill
  // 0.
  return core::Concat(
      {kXmlHead, "<styleSheet xmlns=\"", kMain, "\"><numFmts count=\"", std::to_string(kFormats - 1), "\">", numFmts,
       "</numFmts><fonts count=\"2\"><font>", font, "</font><font><b/>", font,
       "</font></fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/>"
       "</fill><fill><patternFill patternType=\"gray125\"/></fill></fills><borders count=\"2\"><border><left/>"
       "<right/><top/><bottom/><diagonal/></border><border>",
       thin,
       "</border></borders><cellStyleXfs count=\"1\">"
       "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"",
       std::to_string(kFormats * 4), "\">", xfs,
       "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" "
       "xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>"});
}

// ---- What the parts of the package are -------------------------------------------

struct SheetParts {
  int comments = 0;  // number of its comments part, 0 for none
  int drawing = 0;   // number of its drawing part, 0 for none
  // Pictures without data have no entry, so a place here counts only the pictures that DrawingPart
  // draws. A number may occur twice when two pictures share their bytes.
  std::vector<int> media;  // per picture, the number of its media part
};

// Settled before anything is written, because the content types come first in the package and
// already name the parts that follow. It points into the workbook, which must therefore outlive it
// and stay unchanged.
struct Plan {
  std::vector<SheetParts> sheets;
  std::vector<const SheetPicture*> media;  // per media part, the first picture that shows it
};

// Comments, drawings and media are numbered from 1 across the whole workbook, not per sheet. If
// only sheets 1 and 3 have comments, theirs are parts 1 and 2.
Plan PlanParts(const Workbook& workbook) {
  Plan plan;
  // Keyed by the address of the picture bytes, not by their content: pictures that share one
  // buffer share one media part, while equal bytes in two buffers are stored twice.
  std::map<const std::vector<unsigned char>*, int> mediaOf;
  int comments = 0, drawings = 0;
  for (const Sheet& sheet : workbook.sheets) {
    SheetParts parts;
    if (!sheet.comment.empty()) parts.comments = ++comments;
    for (const SheetPicture& picture : sheet.pictures) {
      // DrawingPart skips the same pictures; both must agree, or the relationship ids would point
      // to the wrong images.
      if (!picture.data) continue;
      // The number offered is one past the media so far and counts only if the buffer is new;
      // otherwise emplace leaves the map alone and the iterator gives the number it already has.
      auto [it, added] = mediaOf.emplace(picture.data.get(), static_cast<int>(plan.media.size()) + 1);
      if (added) plan.media.push_back(&picture);
      parts.media.push_back(it->second);
    }
    if (!parts.media.empty()) parts.drawing = ++drawings;
    plan.sheets.push_back(parts);
  }
  return plan;
}

// The media number starts at 1, hence the step back into the vector. The extension also decides
// the content type, which ContentTypes declares for "png" and "jpeg" only.
std::string MediaName(const Plan& plan, int media) {
  return "image" + std::to_string(media) + "." + plan.media[static_cast<size_t>(media - 1)]->extension;
}

// The type is given without its common beginning, "application/vnd.openxmlformats-", which is why
// only the parts of that family can be declared here.
std::string Override(const std::string& part, const std::string& type) {
  return "<Override PartName=\"/" + part + "\" ContentType=\"application/vnd.openxmlformats-" + type + "\"/>";
}

std::string ContentTypes(const Plan& plan) {
  std::string types(kXmlHead);
  types +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Default Extension=\"png\" ContentType=\"image/png\"/><Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
      "<Default Extension=\"vml\" ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\"/>" +
      Override("docProps/app.xml", "officedocument.extended-properties+xml") +
      Override("docProps/core.xml", "package.core-properties+xml") +
      Override("xl/workbook.xml", "officedocument.spreadsheetml.sheet.main+xml") +
      Override("xl/styles.xml", "officedocument.spreadsheetml.styles+xml");
  // Sheets are named by their place, so the names here must match those PackageWriter::WriteSheet
  // uses. The comments' .vml drawings, the .rels parts and the pictures need no entry, since the
  // defaults by extension cover them.
  for (size_t i = 0; i < plan.sheets.size(); ++i) {
    const SheetParts& parts = plan.sheets[i];
    types += Override("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", "officedocument.spreadsheetml.worksheet+xml");
    if (parts.comments) {
      types += Override("xl/comments" + std::to_string(parts.comments) + ".xml", "officedocument.spreadsheetml.comments+xml");
    }
    if (parts.drawing) {
      types += Override("xl/drawings/drawing" + std::to_string(parts.drawing) + ".xml", "officedocument.drawing+xml");
    }
  }
  return types + "</Types>";
}

// Nothing is escaped here, so the id, type and target must already be fit for an XML attribute;
// the callers build them from fixed text, numbers and a picture's extension.
std::string Relationship(const std::string& id, const std::string& type, const std::string& target) {
  return core::Concat({"<Relationship Id=\"", id, "\" Type=\"", type, "\" Target=\"", target, "\"/>"});
}

std::string Relationships(const std::string& body) {
  return core::Concat({kXmlHead, "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">",
                       body, "</Relationships>"});
}

std::string OfficeType(const std::string& type) { return core::Concat({kRelationships, "/", type}); }

std::string PackageRelationships() {
  return Relationships(
      Relationship("rId1", OfficeType("officeDocument"), "xl/workbook.xml") +
      Relationship("rId2", "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                   "docProps/core.xml") +
      Relationship("rId3", OfficeType("extended-properties"), "docProps/app.xml"));
}

std::string CoreProperties(const Workbook& workbook) {
  return core::Concat(
      {kXmlHead,
       "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
       "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
       "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
       "<dc:title>",
       Escaped(workbook.title), "</dc:title><dc:creator>", Escaped(core::ProductName()),
       "</dc:creator></cp:coreProperties>"});
}

std::string AppProperties() {
  return core::Concat({kXmlHead,
                       "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
                       "<Application>",
                       Escaped(core::ProductName()), "</Application></Properties>"});
}

// A window's tab given by name, as its place among the sheets written;
// nothing for the first sheet or one that is not there.
std::string TabAttribute(const Workbook& workbook, std::string_view attribute, const std::string& sheet) {
  // Starts at 1 because the first tab is the default and needs no attribute; the third sheet gives
  // "2", as tabs are counted from 0. An empty name ends the loop at once.
  for (size_t i = 1; i < workbook.sheets.size() && !sheet.empty(); ++i) {
    if (workbook.sheets[i].name == sheet) return core::Concat({" ", attribute, "=\"", std::to_string(i), "\""});
  }
  return {};
}

// The setting of that kind as the workbook part has it; the window (always
// there) with its tabs, inside the list of windows.
std::string SettingXml(const Workbook& workbook, const WorkbookSettingKind& kind) {
  // A setting the workbook lacks is left out, except the window: it is written even without
  // attributes, because the active and first tabs have no other place to stand.
  const WorkbookSetting* setting = workbook.settings.Find(kind.element);
  const bool window = kind.element == "workbookView";
  if (setting == nullptr && !window) return {};
  std::string xml = core::Concat({"<", kind.element});
  for (size_t i = 0; setting != nullptr && i < setting->attributes.size(); ++i) {
    const auto& [name, value] = setting->attributes[i];
    xml += core::Concat({" ", name, "=\"", Escaped(value), "\""});
  }
  if (!window) return xml + "/>";
  // The two tabs are worked out from sheet names rather than kept as numbers, so they still point
  // to the right sheets when sheets were added, removed or moved.
  return "<bookViews>" + xml + TabAttribute(workbook, "activeTab", workbook.settings.activeSheet) +
         TabAttribute(workbook, "firstSheet", workbook.settings.firstSheet) + "/></bookViews>";
}

std::string WorkbookPart(const Workbook& workbook) {
  std::string before, sheets, after;
  // The order of WorkbookSettingKinds is the order in the file. The schema fixes the sequence of
  // these elements around the sheet list, so a new kind must be put at its proper place in that
  // table.
  for (const WorkbookSettingKind& kind : WorkbookSettingKinds()) {
    (kind.beforeSheets ? before : after) += SettingXml(workbook, kind);
  }
  for (size_t i = 0; i < workbook.sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    // One number serves as the sheet's id, its relationship id and its part name.
    // WorkbookRelationships counts the same way, and the two must change together or tabs would
    // open the wrong sheets.
    sheets += "<sheet name=\"" + Escaped(workbook.sheets[i].name) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
  }
  return core::Concat({kXmlHead, "<workbook xmlns=\"", kMain, "\" xmlns:r=\"", kRelationships, "\">", before,
                       "<sheets>", sheets, "</sheets>", after, "</workbook>"});
}

std::string WorkbookRelationships(const Workbook& workbook) {
  std::string body;
  for (size_t i = 0; i < workbook.sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    body += Relationship("rId" + n, OfficeType("worksheet"), "worksheets/sheet" + n + ".xml");
  }
  // The styles take the id after the last sheet: with three sheets they are rId4.
  body += Relationship("rId" + std::to_string(workbook.sheets.size() + 1), OfficeType("styles"), "styles.xml");
  return Relationships(body);
}

// A sheet's own relationships: its comments and their drawing as rId1 and
// rId2, its pictures' drawing as rId3 (the reader copies a sheet whose
// relationships are just these).
std::string SheetRelationships(const SheetParts& parts) {
  std::string body;
  if (parts.comments) {
    const std::string n = std::to_string(parts.comments);
    body += Relationship("rId1", OfficeType("comments"), "../comments" + n + ".xml") +
            Relationship("rId2", OfficeType("vmlDrawing"), "../drawings/vmlDrawing" + n + ".vml");
  }
  if (parts.drawing) {
    body += Relationship("rId3", OfficeType("drawing"), "../drawings/drawing" + std::to_string(parts.drawing) + ".xml");
  }
  return Relationships(body);
}

// The whole comment is tied to A1, the same cell that the note shape in CommentDrawingPart names
// as row 0 and column 0. Preserving space keeps blanks at the ends of the text.
std::string CommentsPart(const Sheet& sheet) {
  return core::Concat({kXmlHead, "<comments xmlns=\"", kMain, "\"><authors><author>", Escaped(core::ProductName()),
                       "</author></authors><commentList><comment ref=\"A1\" authorId=\"0\"><text>"
                       "<t xml:space=\"preserve\">",
                       Escaped(sheet.comment), "</t></text></comment></commentList></comments>"});
}

// The hidden note shape of the comment in A1, as spreadsheet programs draw it.
std::string CommentDrawingPart(int number) {
  const std::string n = std::to_string(number);
  return "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
         "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" "
         "data=\"" + n + "\"/></o:shapelayout><v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
         "path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" "
         "o:connecttype=\"rect\"/></v:shapetype><v:shape id=\"_x0000_s" + std::to_string(number * 1024 + 1) +
         "\" type=\"#_x0000_t202\" style=\"position:absolute;margin-left:48pt;margin-top:1.5pt;width:144pt;"
         "height:60pt;z-index:1;visibility:hidden\" fillcolor=\"#ffffe1\" o:insetmode=\"auto\"><v:fill "
         "color2=\"#ffffe1\"/><v:shadow on=\"t\" color=\"black\" obscured=\"t\"/><v:path o:connecttype=\"none\"/>"
         "<v:textbox style=\"mso-direction-alt:auto\"><div style=\"text-align:left\"></div></v:textbox>"
         "<x:ClientData ObjectType=\"Note\"><x:MoveWithCells/><x:SizeWithCells/><x:Anchor>1, 15, 0, 2, 3, 15, 4, 4"
         "</x:Anchor><x:AutoFill>False</x:AutoFill><x:Row>0</x:Row><x:Column>0</x:Column></x:ClientData></v:shape>"
         "</xml>";
}

// Reads at most four bytes, the highest first; bytes past the end count as 0, so a file cut short
// gives a number rather than a read outside the vector. The bytes 0x02 0x80 give 640.
uint32_t BigEndian(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | (at + i < b.size() ? b[at + i] : 0);
  return value;
}

// A picture's size in pixels from its PNG header or its JPEG frame; 1 x 1
// when neither says.
std::pair<uint32_t, uint32_t> PictureSize(const std::vector<unsigned char>& b) {
  // A PNG begins with an 8-byte signature and then the header chunk, whose length and name take 8
  // more; width and height follow at 16 and 20, four bytes each.
  if (b.size() >= 24 && b[0] == 0x89 && b[1] == 'P') return {BigEndian(b, 16, 4), BigEndian(b, 20, 4)};
  // Walks the JPEG segments after the two-byte start marker. A segment's length counts its own two
  // bytes but not the marker, hence the extra 2: one at 2 with length 16 is followed by one at 20.
  // Even a length of 0 moves on by 2, so the loop ends.
  for (size_t at = 2; at + 9 < b.size() && b[0] == 0xFF && b[1] == 0xD8; at += 2 + BigEndian(b, at + 2, 2)) {
    const unsigned char marker = b[at + 1];
    if (b[at] != 0xFF) break;
    // The markers C0 to CF open a frame, except C4, C8 and CC, which carry tables or are reserved.
    // In a frame the height comes first, after the one-byte precision, at 5 and 7 from the marker.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      return {BigEndian(b, at + 7, 2), BigEndian(b, at + 5, 2)};
    }
  }
  return {1, 1};
}

std::string DrawingPart(const Sheet& sheet) {
  std::string anchors;
  int id = 1;
  for (const SheetPicture& picture : sheet.pictures) {
    if (!picture.data) continue;
    const auto [width, height] = PictureSize(*picture.data);
    // Drawings are measured in EMU, 9525 to a pixel at 96 dots per inch: 640 pixels become
    // 6096000. The 64-bit product matters since a size read from a file may be any 32-bit number.
    const std::string cx = std::to_string(uint64_t{width} * 9525), cy = std::to_string(uint64_t{height} * 9525);
    // Raised before use, so the first picture has shape id 2, the name "Picture 1" and the
    // relationship rId1. DrawingRelationships counts from 1 over the same pictures in the same
    // order.
    ++id;
    anchors += "<xdr:oneCellAnchor><xdr:from><xdr:col>" + std::to_string(picture.column) +
               "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" + std::to_string(picture.row) +
               "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx=\"" + cx + "\" cy=\"" + cy +
               "\"/><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" + std::to_string(id) + "\" name=\"Picture " +
               std::to_string(id - 1) + "\"/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr>"
               "</xdr:nvPicPr><xdr:blipFill><a:blip r:embed=\"rId" + std::to_string(id - 1) +
               "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
               "<a:ext cx=\"" + cx + "\" cy=\"" + cy + "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
               "</xdr:spPr></xdr:pic><xdr:clientData/></xdr:oneCellAnchor>";
  }
  return core::Concat({kXmlHead,
                       "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                       "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"",
                       kRelationships, "\">", anchors, "</xdr:wsDr>"});
}

// One relationship for each picture drawn, even when several show the same media part; their ids
// then differ while their targets are the same.
std::string DrawingRelationships(const Plan& plan, const SheetParts& parts) {
  std::string body;
  for (size_t i = 0; i < parts.media.size(); ++i) {
    body += Relationship("rId" + std::to_string(i + 1), OfficeType("image"), "../media/" + MediaName(plan, parts.media[i]));
  }
  return Relationships(body);
}

// ---- A worksheet's XML -------------------------------------------------------------

// The width a column is stored with: the characters asked for widened by the
// cell padding, in 1/256 of a character, as spreadsheet programs store it
// (the reader takes the padding off again).
double StoredColumnWidth(double characters) {
  constexpr double kDigit = 7, kPadding = 5;
  const double pixels = characters < 1 ? std::floor(characters * (kDigit + kPadding) + 0.5)
                                       : std::floor(characters * kDigit + 0.5) + kPadding;
  return std::floor(pixels / kDigit * 256) / 256;
}

std::string ColumnsXml(const std::vector<double>& widths) {
  std::string cols;
  for (size_t c = 0; c < widths.size() && c < static_cast<size_t>(WorkbookLimits::kColumns); ++c) {
    // A width of 0 or less means none was asked for, and the column keeps the default. Columns are
    // counted from 1 in the file, from 0 in the vector.
    if (widths[c] <= 0) continue;
    cols += "<col min=\"" + std::to_string(c + 1) + "\" max=\"" + std::to_string(c + 1) + "\" width=\"";
    AppendNumber(cols, StoredColumnWidth(widths[c]));
    cols += "\" customWidth=\"1\"/>";
  }
  // The schema does not allow an empty cols element, so without any width the whole element is
  // left out.
  return cols.empty() ? cols : "<cols>" + cols + "</cols>";
}

class SheetWriter {
 public:
  SheetWriter(ZipOut& zip, std::string& problem) : zip_(zip), problem_(problem) {}

  // A sheet of the model or of a grid is made as it is written; one that
  // another program stored was made when it was read.
  bool Write(const std::string& part, const Sheet& sheet, const SheetParts& parts) {
    if (sheet.converted) {
      const ConvertedCells& cells = *sheet.converted;
      return WritePart(part, sheet, parts, cells.body, Dimension(cells.lastRow, cells.lastColumn), sheet.columnWidths);
    }
    DeflatedBytes body;
    SheetData data(sheet.name, problem_, body);
    std::vector<double> widths = sheet.columnWidths;
    // A grid sheet replaces the copied widths with its own; a model sheet keeps those it was
    // given.
    const bool rowsWritten = sheet.fromGrid ? GridRowsOf(sheet, data, widths) : ModelRows(sheet, data);
    // Sets no message itself; if the problem is still empty, PackageWriter::Run supplies a general
    // one.
    if (!rowsWritten) return false;
    data.Finish();
    return WritePart(part, sheet, parts, body, Dimension(data.LastRow(), data.LastColumn()), widths);
  }

 private:
  // Joins three separately compressed pieces into one part, so the rows need not be compressed
  // again when the head is made. Only the tail is finished as the last piece; a head closed that
  // way would end the stream before the rows.
  bool WritePart(const std::string& part, const Sheet& sheet, const SheetParts& parts, const DeflatedBytes& body,
                 const std::string& dimension, const std::vector<double>& widths) {
    DeflatedBytes head;
    head.Add(core::Concat({kXmlHead, "<worksheet xmlns=\"", kMain, "\" xmlns:r=\"", kRelationships,
                           "\"><dimension ref=\"", dimension,
                           "\"/><sheetViews><sheetView workbookViewId=\"0\"/>"
                           "</sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>",
                           ColumnsXml(widths)}));
    head.Finish(false);
    DeflatedBytes tail;
    // The schema wants the page margins, the drawing and the legacy drawing in this order. The ids
    // are those that SheetRelationships gives to the pictures and to the note shape.
    tail.Add("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>" +
             std::string(parts.drawing ? "<drawing r:id=\"rId3\"/>" : "") +
             (parts.comments ? "<legacyDrawing r:id=\"rId2\"/>" : "") + "</worksheet>");
    tail.Finish(true);
    return zip_.Add(part, {&head, &body, &tail}) || Failed("cannot write sheet \"" + sheet.name + "\"");
  }
  // The first message stays, since the step nearest to the failure knows most about it; callers
  // further out can report without overwriting it.
  bool Failed(const std::string& what) {
    if (problem_.empty()) problem_ = what;
    return false;
  }
  // Takes the last row and column counted from 0, with a negative row for a sheet without rows,
  // which is given as plain A1. A last row of 9 is written as row 10.
  static std::string Dimension(int lastRow, int lastColumn) {
    if (lastRow < 0) return "A1";
    return "A1:" + ColumnLetters(std::max(lastColumn, 0)) + std::to_string(lastRow + 1);
  }
  static bool ModelRows(const Sheet& sheet, SheetData& data) {
    // Nothing is sorted here: rows and cells go out in the order the model's containers give them.
    for (const auto& [row, cells] : sheet.rows) {
      for (const auto& [column, cell] : cells) {
        if (!data.Cell(row, column, cell)) return false;
      }
    }
    return true;
  }
  // The grid's rows, with the widths that fit their texts; the grid is gone
  // once the sheet is written.
  static bool GridRowsOf(const Sheet& sheet, SheetData& data, std::vector<double>& widths) {
    // The grid lives only in this local, so at most one grid made here is held at a time, however
    // many sheets the workbook has. A negative extent is taken as 0 and gives an empty sheet.
    const GridRows source = sheet.fromGrid();
    const int rows = std::max<int>(source.extent.rows, 0);
    const int columns = std::max<int>(source.extent.columns, 0);
    widths.assign(static_cast<size_t>(columns), 0);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const SheetCell cell = GridSheetCell(source.grid, r, c);
        // The widest text may be in any row, so a width is settled only when the loop has ended.
        widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], FittingWidth(cell));
        if (!data.Cell(r, c, cell)) return false;
      }
    }
    return true;
  }

  ZipOut& zip_;
  std::string& problem_;
};

// ---- The workbook ------------------------------------------------------------------

bool ValidSheetNames(const Workbook& workbook, std::string& problem) {
  if (static_cast<long>(workbook.sheets.size()) > kMostSheets) {
    problem = "more sheets than a workbook holds";
    return false;
  }
  std::set<std::string> seen;
  for (const Sheet& sheet : workbook.sheets) {
    // Names are compared by their key, not by their spelling, so two names that differ as text are
    // still refused if their keys are equal.
    if (!WritableSheetName(sheet.name) || !seen.insert(SheetNameKey(sheet.name)).second) {
      problem = "sheet name \"" + sheet.name + "\" refused";
      return false;
    }
  }
  return true;
}

// Writes one package, once: the constructor plans the parts and Run adds them in order. It keeps
// references to the output, the workbook and the problem, which must all outlive it.
class PackageWriter {
 public:
  PackageWriter(const core::ReplacingOutput& out, const Workbook& workbook, std::string& problem)
      : zip_(out.file), out_(out), workbook_(workbook), plan_(PlanParts(workbook)), problem_(problem) {}

  bool Run() {
    // The chain stops at the first part that fails, and the loops below test the same flag, so
    // nothing more is added after a failure.
    bool ok = zip_.Add("[Content_Types].xml", ContentTypes(plan_)) && zip_.Add("_rels/.rels", PackageRelationships()) &&
              zip_.Add("docProps/app.xml", AppProperties()) && zip_.Add("docProps/core.xml", CoreProperties(workbook_)) &&
              zip_.Add("xl/workbook.xml", WorkbookPart(workbook_)) &&
              zip_.Add("xl/_rels/workbook.xml.rels", WorkbookRelationships(workbook_)) &&
              zip_.Add("xl/styles.xml", WorkbookStylesPart());
    for (size_t i = 0; ok && i < workbook_.sheets.size(); ++i) ok = WriteSheet(i);
    // Media parts are written once, after all sheets, because several sheets may show the same
    // one.
    for (size_t m = 1; ok && m <= plan_.media.size(); ++m) {
      const std::vector<unsigned char>& bytes = *plan_.media[m - 1]->data;
      ok = zip_.Add("xl/media/" + MediaName(plan_, static_cast<int>(m)),
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // The archive is finished only when every part went in; a failed write ends without it and
    // returns false.
    if (ok) ok = zip_.Finish();
    return ok || Failed("the workbook could not be written whole (a write failed, or it is larger than a workbook file can be)");
  }

 private:
  bool Failed(const std::string& what) {
    if (problem_.empty()) problem_ = what;
    return false;
  }
  bool WriteSheet(size_t i) {
    const exports::Sheet& sheet = workbook_.sheets[i];
    const SheetParts& parts = plan_.sheets[i];
    const std::string part = "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml";
    // A sheet that names a part of an older file is copied without being unpacked; any other is
    // made anew.
    const bool written = sheet.carried.part.empty() ? SheetWriter(zip_, problem_).Write(part, sheet, parts)
                                                    : Carry(part, sheet);
    if (!written) return false;
    // Made from the model for carried sheets too. The copied XML refers to its comment and
    // drawings by rId2 and rId3, which is why the ids in SheetRelationships may not change.
    if (parts.comments || parts.drawing) {
      if (!zip_.Add("xl/worksheets/_rels/sheet" + std::to_string(i + 1) + ".xml.rels", SheetRelationships(parts))) return false;
    }
    if (parts.comments) {
      const std::string n = std::to_string(parts.comments);
      if (!zip_.Add("xl/comments" + n + ".xml", CommentsPart(sheet)) ||
          !zip_.Add("xl/drawings/vmlDrawing" + n + ".vml", CommentDrawingPart(parts.comments))) {
        return false;
      }
    }
    if (!parts.drawing) return true;
    const std::string n = std::to_string(parts.drawing);
    return zip_.Add("xl/drawings/drawing" + n + ".xml", DrawingPart(sheet)) &&
           zip_.Add("xl/drawings/_rels/drawing" + n + ".xml.rels", DrawingRelationships(plan_, parts));
  }
  // Where a carried sheet is read: a file written in place is read from the
  // copy of its old content.
  std::string SourceOf(const std::string& file) const {
    std::error_code ec;
    // The files themselves are compared, not the spelling of their paths, so a relative path to
    // the target is recognised as well. The error code keeps a missing file from throwing; the
    // name is then used as given. Reading the target itself would find the package being written
    // instead of the old sheets.
    return !out_.kept.empty() && std::filesystem::equivalent(file, out_.target, ec) ? out_.kept : file;
  }
  bool Carry(const std::string& part, const exports::Sheet& sheet) {
    // A reference into the map, so the reader made below stays there and further sheets from the
    // same file use it again.
    auto& source = sources_[sheet.carried.file];
    if (!source) source = std::make_unique<ZipReader>(SourceOf(sheet.carried.file), 0);
    std::optional<ZipReader::StoredEntry> stored = source->ReadStored(sheet.carried.part);
    // Reported by sheet and file name, as the general message in Run would not tell which source
    // was at fault.
    if (!stored) return Failed("sheet \"" + sheet.name + "\" cannot be copied from " + sheet.carried.file);
    return zip_.AddStored(part, *stored);
  }

  ZipOut zip_;
  const core::ReplacingOutput& out_;
  const Workbook& workbook_;
  // Initialised from the constructor's workbook, and its media pointers lead into that same
  // workbook.
  const Plan plan_;
  std::string& problem_;
  std::map<std::string, std::unique_ptr<ZipReader>> sources_;
};

}  // namespace

// Built at the first call and kept for the life of the program, so the reference stays valid and
// each caller sees the same bytes.
const std::string& WorkbookStylesPart() {
  static const std::string part = MakeStylesPart();
  return part;
}

FileWrite WriteWorkbook(const std::string& path, const Workbook& workbook, std::string& problem) {
  problem.clear();
  // This and the name check come before WriteReplacingWith, so such a workbook never touches the
  // path.
  if (workbook.sheets.empty()) {
    problem = "a workbook needs a sheet";
    return FileWrite::NotWritten;
  }
  if (!ValidSheetNames(workbook, problem)) return FileWrite::NotWritten;
  std::string cause;
  const FileWrite outcome = WriteReplacingWith(
      path,
      [&](const core::ReplacingOutput& out) {
        // A grid that cannot be tabulated may show only in the middle of writing. Turning the
        // exception into false lets the replacing writer treat it like any other failed write,
        // with the message kept in problem.
        try {
          return PackageWriter(out, workbook, problem).Run();
        } catch (const GridRangeError& error) {
          problem = std::string("a report could not be tabulated: ") + error.what();
          return false;
        }
      },
      &cause);
  // The system's word on a failed write says more than the writer's.
  if (outcome == FileWrite::NotOpened) problem = "cannot open " + path + (cause.empty() ? "" : ": " + cause);
  else if (outcome == FileWrite::NotWritten && !cause.empty()) problem = cause;
  return outcome;
}

// For callers that need only success or failure: not opened and not written both become false, and
// problem tells them apart.
bool SaveWorkbook(const std::string& path, const Workbook& workbook, std::string& problem) {
  return WriteWorkbook(path, workbook, problem) == FileWrite::Written;
}

}  // namespace exports
