/*
 * Builds the XML of one sheet's parts and adds them to a zip, along with the small pieces of
 * package XML (relationships, content type overrides, core properties) that name parts.
 * WriteSheetParts leads: SheetWriter streams the cells through SheetData into compressed bytes and
 * adds the worksheet, then the comment, its note shape and the drawing follow where SheetPartNames
 * names them. The relationship ids are plain numbers agreed between the functions, so an id used
 * in a worksheet or drawing must be the one its relationships part gives. The strict flag of
 * SheetLook picks the namespaces for the whole set.
 */
#include "export/workbook/writer/SheetParts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/DisplayNames.h"
#include "core/TextHelpers.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/xml/XmlParts.h"

namespace exports {

namespace {

// The namespaces of the parts, in the form of the workbook.
struct Spaces {
  const char* main;
  // Serves twice: bound to the prefix r in the worksheet and the drawing, and as the stem of the
  // relationship types made by TypeIn.
  const char* relationships;
  const char* drawing;
  const char* drawingMain;
};
// WritePart and WriteSheetParts each call this with the same flag, so the worksheet and the parts
// it leads to stay in one form.
Spaces SpacesOf(bool strict) {
  if (strict) {
    return {kStrictSpreadsheetNamespace, kStrictRelationshipsNamespace,
            "http://purl.oclc.org/ooxml/drawingml/spreadsheetDrawing", "http://purl.oclc.org/ooxml/drawingml/main"};
  }
  return {kSpreadsheetNamespace, kRelationshipsNamespace,
          "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
          "http://schemas.openxmlformats.org/drawingml/2006/main"};
}
// With the type "comments" this gives the relationships namespace followed by "/comments", in the
// strict or the transitional form as the Spaces say.
std::string TypeIn(const Spaces& spaces, const char* type) { return core::Concat({spaces.relationships, "/", type}); }

// The wrapper takes no Spaces because the package's own relationships namespace is the same in
// both forms; only the types inside the body differ.
std::string Relationships(const std::string& body) {
  return core::Concat({kXmlHead, "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">",
                       body, "</Relationships>"});
}

// A sheet's own relationships: its comments and their note shapes as rId1
// and rId2, its pictures' drawing as rId3.
std::string SheetRelationships(const SheetPartNames& names, const Spaces& spaces) {
  std::string body;
  // Comments and shapes go together: the test looks at the comments name alone, so a caller that
  // sets it must set the shapes name too. The ids stay fixed when one kind is absent, so a sheet
  // with pictures but no comment has rId3 alone.
  if (!names.comments.empty()) {
    body += RelationshipElement("rId1", TypeIn(spaces, "comments"), RelativeTarget(names.sheet, names.comments)) +
            RelationshipElement("rId2", TypeIn(spaces, "vmlDrawing"), RelativeTarget(names.sheet, names.shapes));
  }
  if (!names.drawing.empty()) {
    body += RelationshipElement("rId3", TypeIn(spaces, "drawing"), RelativeTarget(names.sheet, names.drawing));
  }
  return Relationships(body);
}

std::string CommentsPart(const Sheet& sheet, const Spaces& spaces) {
  // The comment's authorId 0 points at the single author listed before it, which is this program's
  // name. Both texts are escaped, and xml:space keeps blanks at the ends of the comment.
  return core::Concat({kXmlHead, "<comments xmlns=\"", spaces.main, "\"><authors><author>", Escaped(core::ProductName()),
                       "</author></authors><commentList><comment ref=\"A1\" authorId=\"0\"><text>"
                       "<t xml:space=\"preserve\">",
                       Escaped(sheet.comment), "</t></text></comment></commentList></comments>"});
}

// The hidden note shape of the comment in A1, as spreadsheet programs draw
// it, in a block of shape ids of its own.
std::string CommentDrawingPart(int block) {
  // The block number appears in the idmap and, times 1024, in the shape's id: block 1 gives
  // _x0000_s1025 and block 2 gives _x0000_s2049. Two note parts of a workbook with the same block
  // would repeat an id. The Row and Column of 0 tie the shape to A1, the cell CommentsPart refers
  // to.
  const std::string n = std::to_string(block);
  return "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
         "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" "
         "data=\"" + n + "\"/></o:shapelayout><v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
         "path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" "
         "o:connecttype=\"rect\"/></v:shapetype><v:shape id=\"_x0000_s" + std::to_string(block * 1024 + 1) +
         "\" type=\"#_x0000_t202\" style=\"position:absolute;margin-left:48pt;margin-top:1.5pt;width:144pt;"
         "height:60pt;z-index:1;visibility:hidden\" fillcolor=\"#ffffe1\" o:insetmode=\"auto\"><v:fill "
         "color2=\"#ffffe1\"/><v:shadow on=\"t\" color=\"black\" obscured=\"t\"/><v:path o:connecttype=\"none\"/>"
         "<v:textbox style=\"mso-direction-alt:auto\"><div style=\"text-align:left\"></div></v:textbox>"
         "<x:ClientData ObjectType=\"Note\"><x:MoveWithCells/><x:SizeWithCells/><x:Anchor>1, 15, 0, 2, 3, 15, 4, 4"
         "</x:Anchor><x:AutoFill>False</x:AutoFill><x:Row>0</x:Row><x:Column>0</x:Column></x:ClientData></v:shape>"
         "</xml>";
}

// Bytes past the end count as 0, so a picture that is cut short gives a wrong number rather than a
// read outside the vector. The two bytes 01 2C give 300.
uint32_t BigEndian(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | (at + i < b.size() ? b[at + i] : 0);
  return value;
}

// A picture's size in pixels from its PNG header or its JPEG frame; 1 x 1
// when neither says.
std::pair<uint32_t, uint32_t> PictureSize(const std::vector<unsigned char>& b) {
  // A PNG holds its width at byte 16 and its height at byte 20, four bytes each, so 24 bytes are
  // enough to read both.
  if (b.size() >= 24 && b[0] == 0x89 && b[1] == 'P') return {BigEndian(b, 16, 4), BigEndian(b, 20, 4)};
  // Walks the JPEG's segments from just after the two-byte start marker. A segment's length counts
  // its own two bytes but not the marker, hence the 2 added; even a length of 0 moves on, so the
  // walk ends.
  for (size_t at = 2; at + 9 < b.size() && b[0] == 0xFF && b[1] == 0xD8; at += 2 + BigEndian(b, at + 2, 2)) {
    const unsigned char marker = b[at + 1];
    if (b[at] != 0xFF) break;
    // C0 to CF are the frame headers, which carry the size, except C4, C8 and CC, which mark other
    // things in the same range. After the marker come the length (2 bytes), the precision (1), the
    // height and then the width, so the height is at 5 and the width at 7.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      return {BigEndian(b, at + 7, 2), BigEndian(b, at + 5, 2)};
    }
  }
  return {1, 1};
}

std::string DrawingPart(const Sheet& sheet, const Spaces& spaces) {
  std::string anchors;
  // Raised before use, so the first picture written has the shape id 2, the name "Picture 1" and
  // the relationship rId1, which DrawingRelationships gives to media[0].
  int id = 1;
  for (const SheetPicture& picture : sheet.pictures) {
    if (!picture.data) continue;
    const auto [width, height] = PictureSize(*picture.data);
    // Multiplied in 64 bits, as a PNG header can state a width whose product would not fit in 32:
    // that happens from 450918 pixels on. A picture 600 pixels wide gives 5715000. The size is
    // written twice below, for the anchor and for the shape, and the two agree.
    const std::string cx = std::to_string(uint64_t{width} * 9525), cy = std::to_string(uint64_t{height} * 9525);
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
  return core::Concat({kXmlHead, "<xdr:wsDr xmlns:xdr=\"", spaces.drawing, "\" xmlns:a=\"", spaces.drawingMain,
                       "\" xmlns:r=\"", spaces.relationships, "\">", anchors, "</xdr:wsDr>"});
}

std::string DrawingRelationships(const SheetPartNames& names, const Spaces& spaces) {
  std::string body;
  // Ids count from 1 in the order of the media names. The targets are relative to the drawing, not
  // to the sheet, because a relationship is resolved from the part that owns it.
  for (size_t i = 0; i < names.media.size(); ++i) {
    body += RelationshipElement("rId" + std::to_string(i + 1), TypeIn(spaces, "image"),
                                RelativeTarget(names.drawing, names.media[i]));
  }
  return Relationships(body);
}

// ---- A worksheet's XML -------------------------------------------------------------

// The width a column is stored with: the characters asked for widened by the
// cell padding, in 1/256 of a character, as spreadsheet programs store it
// (the reader takes the padding off again).
double StoredColumnWidth(double characters) {
  constexpr double kDigit = 7, kPadding = 5;
  // Below one character the padding is scaled with the width instead of added whole, so a very
  // narrow column does not get all 5 pixels; both formulas give 12 pixels at exactly 1.
  const double pixels = characters < 1 ? std::floor(characters * (kDigit + kPadding) + 0.5)
                                       : std::floor(characters * kDigit + 0.5) + kPadding;
  // Rounded down to 1/256: 10 characters make 70 + 5 = 75 pixels, 75 / 7 * 256 is 2742.86, and
  // 2742 / 256 is stored, about 10.71.
  return std::floor(pixels / kDigit * 256) / 256;
}

std::string ColumnsXml(const std::vector<double>& widths) {
  std::string cols;
  for (size_t c = 0; c < widths.size() && c < static_cast<size_t>(WorkbookLimits::kColumns); ++c) {
    // A width of 0 or less means none was asked for, and the column keeps the sheet's default.
    // Column numbers in the XML count from 1.
    if (widths[c] <= 0) continue;
    cols += "<col min=\"" + std::to_string(c + 1) + "\" max=\"" + std::to_string(c + 1) + "\" width=\"";
    AppendNumber(cols, StoredColumnWidth(widths[c]));
    cols += "\" customWidth=\"1\"/>";
  }
  // The format does not allow a cols element without a col in it, so with no widths the element is
  // left out.
  return cols.empty() ? cols : "<cols>" + cols + "</cols>";
}

// Writes one worksheet part. The zip, the places and the problem are held by reference and must
// outlive the writer, which WriteSheetParts uses as a temporary for a single sheet.
class SheetWriter {
 public:
  SheetWriter(ZipOut& zip, const CellFormatPlaces& places, SheetLook look, std::string& problem)
      : zip_(zip), places_(places), look_(look), problem_(problem) {}

  // A sheet of the model or of a grid is made as it is written.
  bool Write(const Sheet& sheet, const SheetPartNames& names) {
    // The rows are compressed before the head is made, because the dimension and, for a grid, the
    // column widths stand ahead of the rows in the part but are known only once the last cell has
    // passed.
    DeflatedBytes body;
    SheetData data(sheet.name, problem_, body, places_);
    std::vector<double> widths = sheet.columnWidths;
    const bool rowsWritten = sheet.fromGrid ? GridRowsOf(sheet, data, widths) : ModelRows(sheet, data);
    // Nothing of this sheet has reached the zip yet at this point; the worksheet is added in
    // WritePart, after its rows are complete.
    if (!rowsWritten) return false;
    data.Finish();
    return WritePart(sheet, names, body, Dimension(data.LastRow(), data.LastColumn()), widths);
  }

 private:
  bool WritePart(const Sheet& sheet, const SheetPartNames& names, const DeflatedBytes& body,
                 const std::string& dimension, const std::vector<double>& widths) {
    DeflatedBytes head;
    const Spaces spaces = SpacesOf(look_.strict);
    head.Add(core::Concat({kXmlHead, "<worksheet xmlns=\"", spaces.main, "\" xmlns:r=\"", spaces.relationships,
                           "\"><dimension ref=\"", dimension, "\"/><sheetViews><sheetView ",
                           look_.selected ? "tabSelected=\"1\" " : "",
                           "workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>",
                           ColumnsXml(widths)}));
    head.Finish(false);
    DeflatedBytes tail;
    // The order of these elements is set by the worksheet schema: margins, drawing, legacy
    // drawing. The ids rId3 and rId2 are those SheetRelationships gives to the drawing and the
    // note shapes.
    tail.Add("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>" +
             std::string(!names.drawing.empty() ? "<drawing r:id=\"rId3\"/>" : "") +
             (!names.comments.empty() ? "<legacyDrawing r:id=\"rId2\"/>" : "") + "</worksheet>");
    // Finish gets true for the tail alone, as the last of the three pieces that are joined into
    // one part; the head and the rows get false.
    tail.Finish(true);
    return zip_.Add(names.sheet, {&head, &body, &tail}) || Failed("cannot write sheet \"" + sheet.name + "\"");
  }
  bool Failed(const std::string& what) {
    // The first problem said is kept, so a more exact message from deeper down is not covered by
    // the general one.
    if (problem_.empty()) problem_ = what;
    return false;
  }
  static std::string Dimension(int lastRow, int lastColumn) {
    // A last row below 0 stands for a sheet in which no cell was written. Otherwise a last row of
    // 4 and a last column of 2, both from 0, give "A1:C5".
    if (lastRow < 0) return "A1";
    return "A1:" + ColumnLetters(std::max(lastColumn, 0)) + std::to_string(lastRow + 1);
  }
  static bool ModelRows(const Sheet& sheet, SheetData& data) {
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
    const GridRows source = sheet.fromGrid();
    const int rows = std::max<int>(source.extent.rows, 0);
    const int columns = std::max<int>(source.extent.columns, 0);
    // Replaces any widths the sheet brought. Each column then grows to its widest cell, and one
    // left at 0 gets no col element from ColumnsXml.
    widths.assign(static_cast<size_t>(columns), 0);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const SheetCell cell = GridSheetCell(source.grid, r, c);
        widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], FittingWidth(cell));
        if (!data.Cell(r, c, cell)) return false;
      }
    }
    return true;
  }

  ZipOut& zip_;
  const CellFormatPlaces& places_;
  const SheetLook look_;
  std::string& problem_;
};

}  // namespace

// The worksheet comes first, and a sheet without comment and pictures needs no other part, not
// even relationships. The chain stops at the first part that fails, and parts added before it are
// not taken back here.
bool WriteSheetParts(ZipOut& zip, const Sheet& sheet, const SheetPartNames& names, const CellFormatPlaces& places,
                     SheetLook look, std::string& problem) {
  if (!SheetWriter(zip, places, look, problem).Write(sheet, names)) return false;
  const Spaces spaces = SpacesOf(look.strict);
  const bool written =
      (names.comments.empty() && names.drawing.empty()) ||
      (zip.Add(RelationshipsPart(names.sheet), SheetRelationships(names, spaces)) &&
       (names.comments.empty() || (zip.Add(names.comments, CommentsPart(sheet, spaces)) &&
                                   zip.Add(names.shapes, CommentDrawingPart(names.shapeBlock)))) &&
       (names.drawing.empty() || (zip.Add(names.drawing, DrawingPart(sheet, spaces)) &&
                                  zip.Add(RelationshipsPart(names.drawing), DrawingRelationships(names, spaces)))));
  if (!written && problem.empty()) problem = "cannot write the parts of sheet \"" + sheet.name + "\"";
  return written;
}

std::string NumberFormatCode(int format) {
  // Undoes the numbering of FormatIndex in SheetXml.cpp, so the two must change together. Formats
  // 1 to kMostDecimals + 1 are ungrouped, the next as many grouped: 1 is "0", 3 is "0.00", and
  // kMostDecimals + 2 is "#,##0".
  const int decimals = (format - 1) % (kMostDecimals + 1);
  std::string code = format > kMostDecimals + 1 ? "#,##0" : "0";
  // Appended in place: "." + std::string(...) inserts at the front, whose
  // length GCC 12 cannot bound and warns of (-Wstringop-overflow).
  if (decimals > 0) code.append(1, '.').append(static_cast<size_t>(decimals), '0');
  return code;
}

const std::string& OwnStyleEntry(OwnStyle entry) {
  static const std::string kFont = "<sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>";
  static const std::string kThin = [] {
    std::string sides;
    for (const char* side : {"left", "right", "top", "bottom"}) {
      sides += std::string("<") + side + " style=\"thin\"><color auto=\"1\"/></" + side + ">";
    }
    return sides;
  }();
  // Indexed by the value of OwnStyle, so the entries must stay in the order of the enum. They are
  // built on the first call and live on, which keeps the returned references valid.
  static const std::string kEntries[] = {
      "<font>" + kFont + "</font>",
      "<font><b/>" + kFont + "</font>",
      "<fill><patternFill patternType=\"none\"/></fill>",
      "<fill><patternFill patternType=\"gray125\"/></fill>",
      "<border><left/><right/><top/><bottom/><diagonal/></border>",
      "<border>" + kThin + "<diagonal/></border>",
  };
  return kEntries[static_cast<size_t>(entry)];
}

std::string WithPrefix(std::string_view xml, std::string_view prefix) {
  std::string out;
  for (size_t at = 0; at < xml.size(); ++at) {
    out += xml[at];
    if (xml[at] != '<') continue;
    // In a closing tag the slash is copied first, so that "</font>" becomes "</x:font>". Each "<"
    // is taken for the start of an element name, so the text must hold no declaration or XML
    // comment.
    if (at + 1 < xml.size() && xml[at + 1] == '/') out += xml[++at];
    out.append(prefix);
  }
  return out;
}

// Up from the folder of `from` to the folder both names share, then down.
std::string RelativeTarget(std::string_view from, std::string_view to) {
  // Only whole folders count as shared, hence the step to just past a slash. From
  // "xl/worksheets/sheet1.xml" to "xl/comments1.xml" the shared part is "xl/", one slash remains
  // in `from`, and the target is "../comments1.xml".
  size_t shared = 0;
  for (size_t i = 0; i < from.size() && i < to.size() && from[i] == to[i]; ++i) {
    if (from[i] == '/') shared = i + 1;
  }
  std::string target;
  for (size_t i = shared; i < from.size(); ++i) {
    if (from[i] == '/') target += "../";
  }
  return target.append(to.substr(shared));
}

std::string RelationshipElement(const std::string& id, const std::string& type, const std::string& target) {
  return core::Concat(
      {"<Relationship Id=\"", Escaped(id), "\" Type=\"", Escaped(type), "\" Target=\"", Escaped(target), "\"/>"});
}

std::string OfficeRelationshipType(const std::string& type) { return TypeIn(SpacesOf(false), type.c_str()); }

std::string ContentTypeOverride(const std::string& part, const std::string& type) {
  return "<Override PartName=\"/" + Escaped(part) + "\" ContentType=\"" + Escaped(type) + "\"/>";
}

// Anything but exactly "png", in lower case, is given the JPEG type.
std::string ImageType(const std::string& extension) { return extension == "png" ? "image/png" : "image/jpeg"; }

std::string CorePropertiesPart(const std::string& title) {
  return core::Concat(
      {kXmlHead,
       "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
       "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
       "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
       "<dc:title>",
       Escaped(title), "</dc:title><dc:creator>", Escaped(core::ProductName()), "</dc:creator></cp:coreProperties>"});
}

}  // namespace exports
