#pragma once
// The parts of one of this program's sheets in a workbook file: the
// worksheet, its relationships, the comment of A1 with its note shape, and
// the drawing of its pictures. A new workbook and an update of another
// program's workbook write them alike; only their names and the places of
// their cell formats differ.
#include <string>
#include <string_view>
#include <vector>

#include "export/workbook/writer/SheetXml.h"
#include "export/workbook/Workbook.h"
#include "export/workbook/zip/ZipWriter.h"

namespace exports {

inline constexpr const char* kSpreadsheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char* kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// The same in the strict form of the format.
inline constexpr const char* kStrictSpreadsheetNamespace = "http://purl.oclc.org/ooxml/spreadsheetml/main";
inline constexpr const char* kStrictRelationshipsNamespace = "http://purl.oclc.org/ooxml/officeDocument/relationships";
inline constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The names of a sheet's parts in the package (without a leading "/").
struct SheetPartNames {
  std::string sheet;
  std::string comments;  // with `shapes`, the comment of A1; both empty for none
  std::string shapes;
  int shapeBlock = 1;    // the note shapes' block of ids, which no other part of the workbook uses
  std::string drawing;   // the pictures' drawing; empty for none
  std::vector<std::string> media;  // per picture of the sheet, its image part
};

// How the sheet is shown: whether its tab is the window's active one; and
// whether its parts take the strict form's namespaces (those of a strict
// workbook they are written into).
struct SheetLook {
  bool selected = false;
  bool strict = false;
};

// Writes the sheet's parts but its images (which sheets may share). A grid
// sheet is tabulated now and streamed row by row. False, with the problem
// said, when a part cannot be written.
bool WriteSheetParts(ZipOut& zip, const Sheet& sheet, const SheetPartNames& names, const CellFormatPlaces& places,
                     SheetLook look, std::string& problem);

// The code of one of this program's number formats (1 and up; 0 is General).
std::string NumberFormatCode(int format);

// The entries of the styles part this program's cells name, whole, without
// a prefix: a new workbook's styles hold them, and an update of another
// program's workbook finds them there by their whole content or appends
// them.
enum class OwnStyle { kPlainFont, kBoldFont, kPlainFill, kPatternFill, kPlainBorder, kThinBorder };
const std::string& OwnStyleEntry(OwnStyle entry);
// The text with each element name given the prefix ("x:"): an entry put
// into a part whose elements take one.
std::string WithPrefix(std::string_view xml, std::string_view prefix);
// The number formats this program writes: General, then 0 to kMostDecimals
// decimals, then the same grouped.
inline constexpr int kNumberFormats = 1 + 2 * (kMostDecimals + 1);

// A relationship's target that names `to` from the part `from` ("../comments1.xml").
std::string RelativeTarget(std::string_view from, std::string_view to);
// "<Relationship Id=... Type=... Target=.../>" of a type of the office
// document's relationships ("worksheet", "comments" ...), or of a whole type URI.
std::string RelationshipElement(const std::string& id, const std::string& type, const std::string& target);
std::string OfficeRelationshipType(const std::string& type);
// An override of the content types that gives a part its type.
std::string ContentTypeOverride(const std::string& part, const std::string& type);
// The content types of the parts a sheet brings, by their kind.
inline constexpr const char* kWorksheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr const char* kCommentsType = "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml";
inline constexpr const char* kDrawingType = "application/vnd.openxmlformats-officedocument.drawing+xml";
inline constexpr const char* kShapesType = "application/vnd.openxmlformats-officedocument.vmlDrawing";
inline constexpr const char* kRelationshipsType = "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr const char* kStylesType = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
inline constexpr const char* kCorePropertiesType = "application/vnd.openxmlformats-package.core-properties+xml";
// "image/png" or "image/jpeg" for a picture's extension.
std::string ImageType(const std::string& extension);

// The core properties part with the title given (and this program named as
// its creator).
std::string CorePropertiesPart(const std::string& title);

}  // namespace exports
