#pragma once
// The parts of a workbook package that an update edits, read with the
// places of the elements it edits: the content types, the package's and
// the workbook's relationships, the workbook part, the styles part and the
// core properties. Each is held whole (they are small) in the read's memory
// and parsed within its budgets; what is kept of them is what the edits
// need (names, numbers, places), never a copy of the user's content.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "export/workbook/reader/ReadCost.h"
#include "export/workbook/reader/SheetCells.h"
#include "export/workbook/xml/XmlParts.h"

namespace exports {

// Where an element lies: its start tag, and its end tag (none, for one
// written as a single tag <a/>). Children go before `end`.
struct ElementPlace {
  bool present = false;
  size_t start = 0, startLength = 0;
  size_t end = 0, endLength = 0;
  std::string prefix;  // of its name, with the colon
  std::string name;    // its local name
  bool single = false;  // written as one tag, <a/>
  size_t After() const { return end + endLength; }
  bool Single() const { return single; }
};

// A part held whole as it is stored, unpacked; one stored in UTF-16 (told
// as XML tells it: by its byte-order mark, else by the first characters of
// its declaration) is held in UTF-8 and written back in its own form, with
// its mark or without. One declared in another single-byte encoding is
// held as it is while it is ASCII; an edit that would write other
// characters into it is refused.
enum class PartEncoding { Utf8, Utf16Little, Utf16Big };

struct HeldPart {
  explicit HeldPart(ReadMemory& memory) : bytes(memory) {}
  std::string name;  // in the package, without a leading "/"
  bool present = false;
  PartEncoding encoding = PartEncoding::Utf8;
  bool marked = false;       // UTF-16 that starts with its byte-order mark
  std::string otherEncoding;  // the encoding an ASCII part declares, when it is neither UTF-8 nor UTF-16
  ReadText bytes;  // in UTF-8
  std::string_view View() const { return bytes; }
};

// A relationship with where its element lies.
struct PlacedRelationship {
  std::string id;
  std::string type;      // the whole type URI
  std::string kind;      // its last segment ("worksheet", "styles" ...)
  std::string target;    // the part it names, resolved; empty for an external one, or one that names no part
  bool external = false;
  ElementPlace place;
  size_t typeBegin = 0, typeEnd = 0, targetBegin = 0, targetEnd = 0;  // the values' places
};

struct PlacedRelationships {
  std::vector<PlacedRelationship> list;
  ElementPlace root;
  // The first of the kind that names a part of the package (one that names
  // none, or another file, is passed by); null when there is none.
  const PlacedRelationship* OfKind(std::string_view kind) const;
  const PlacedRelationship* WithId(std::string_view id) const;
};

// The content types: the defaults by extension (lower case) and the
// overrides by part name (without the leading "/").
struct ContentTypesPart {
  struct Entry {
    std::string key;   // extension or part name
    std::string type;
    ElementPlace place;
  };
  std::vector<Entry> defaults, overrides;
  ElementPlace root;
};

// A sheet the workbook part lists.
struct ListedSheet {
  std::string name;
  long sheetId = 0;
  std::string relationship;
  ElementPlace place;
};

struct WorkbookPart {
  std::vector<ListedSheet> sheets;
  ElementPlace root, sheetsElement, bookViews;
  ElementPlace lastSheets;                 // the last list of sheets: the first but in a file the format does not allow
  std::vector<ElementPlace> views;         // each workbookView
  std::vector<ElementPlace> definedNames;  // each definedName
};

// What an update needs of the styles part: its tables' places and sizes,
// each cell format as the model tells it and what it names.
struct StylesPartPlaces {
  struct Table {
    ElementPlace place;
    long count = 0;  // entries met
  };
  Table numFmts, fonts, fills, borders, cellStyleXfs, cellXfs;
  ElementPlace root;
  ElementPlace firstFont;
  std::vector<std::pair<long, std::string>> formats;  // number formats: id and code
  struct Xf {
    long font = 0, fill = 0, border = 0, format = 0;
  };
  std::vector<Xf> xfs;
  std::vector<size_t> followers;  // where the part's other elements (cell styles, ...) start
  // The place before which a table that is missing goes, by the order of
  // the part's tables; the end of the part's element when none follows.
  size_t PlaceBefore(std::string_view table) const;
};

// The core properties' title: its element, or where one goes.
struct CorePart {
  ElementPlace root, title;
  std::string titleText;        // the first characters that are compared
  std::string titlePrefix;      // the prefix the root binds to the title's namespace; empty when none
};

// The namespace of the core properties' title.
inline constexpr const char* kDublinCore = "http://purl.org/dc/elements/1.1/";

// The package's core properties among the package's relationships: the
// first core-properties relationship whose part the file has and types as
// core properties, or lacks (it is made under that name). One that names
// no part (nothing, a folder, a URL), a relationships part, or a part of
// another type (the styles, the workbook part) is no core part's: it is
// left as it is, and its part is never taken for the core part. `typeOf`
// gives a part's content type by its folded name (null: none), `present`
// whether the file has it. Null when none names a core part.
const PlacedRelationship* CoreRelationship(const PlacedRelationships& package,
                                           const std::function<const std::string*(const std::string&)>& typeOf,
                                           const std::function<bool(const std::string&)>& present);

// A part's name as the package compares names: ASCII case aside (lower
// case, as the content types' extensions are kept).
std::string FoldedPartName(std::string_view name);
bool EndsWithText(std::string_view text, std::string_view end);
// The extension a content type's default gives a part by: what follows the
// last dot of its last segment, folded; empty where there is none.
std::string PartExtension(std::string_view part);

// Charges what a record of the read holds outside the read's own memory
// (a list's entry, its texts) before it is taken: past the budget the read
// stops (PastBudget).
void HoldRecord(const ZipReader& zip, size_t recordBytes, std::initializer_list<size_t> texts = {});

// Parsers of the parts above, held whole; false when one is not
// well-formed (or passes a bound). They charge the zip's read.
bool ParseHeld(const ZipReader& zip, std::string_view bytes, XmlEvents& events);
bool ReadPlacedRelationships(const ZipReader& zip, const HeldPart& part, PlacedRelationships& relationships);
bool ReadContentTypes(const ZipReader& zip, const HeldPart& part, ContentTypesPart& types);
bool ReadWorkbookPart(const ZipReader& zip, const HeldPart& part, WorkbookPart& workbook);
bool ReadStylesPlaces(const ZipReader& zip, const HeldPart& part, Styles& styles, StylesPartPlaces& places);
bool ReadCorePart(const ZipReader& zip, const HeldPart& part, CorePart& core);

// Unpacks the named part whole into `part` (charged to the read); false
// when it is there but cannot be read (UTF-16 that is not whole among it,
// an encoding the edits cannot follow), with why in `fault` ("is UTF-16 of
// an odd number of bytes") when it is the part's.
bool HoldPart(const ZipReader& zip, const std::string& name, HeldPart& part, std::string* fault = nullptr);
// The new text of a held part (UTF-8) in the part's own encoding;
// std::runtime_error, saying why, where that encoding cannot hold it.
std::string InEncodingOf(const HeldPart& part, std::string_view utf8);

// Helpers for edits: children put at the end of an element, or at its
// start (an element of a single tag is opened and closed around them).
class XmlEdits;
void AppendChildren(XmlEdits& edits, const ElementPlace& element, const std::string& children);
void PrependChildren(XmlEdits& edits, const ElementPlace& element, const std::string& children);
// Sets an attribute of a start tag to the value (escaped): its value
// replaced, or the attribute added at the tag's end.
void SetAttribute(XmlEdits& edits, std::string_view document, const ElementPlace& element, std::string_view name,
                  const std::string& value);

}  // namespace exports
