#pragma once
// The parts of a workbook package that an update edits, read with the
// places of the elements it edits: the content types, the package's and
// the workbook's relationships, the workbook part and the core properties
// (the styles part has a reader of its own, reader/StylesPart.h). Each is
// held whole (they are small) in the read's memory and parsed within its
// budgets; what is kept of them is what the edits need (names, numbers,
// places), never a copy of the user's content.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "export/workbook/reader/ReadCost.h"
#include "export/workbook/reader/SheetCells.h"
#include "export/workbook/xml/PartEncoding.h"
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

// A part held whole, unpacked, in UTF-8 whatever its encoding
// (PartEncoding.h), and written back in its own form. One declared in an
// encoding other than those is held as it is while it is ASCII; an edit
// that would write other characters into it is refused.
struct HeldPart {
  explicit HeldPart(ReadMemory& memory) : bytes(memory) {}
  std::string name;  // in the package, without a leading "/"
  bool present = false;
  PartForm form;   // as it is stored
  ReadText bytes;  // in UTF-8, without its byte-order mark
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
// core properties (or, where `heldAsCore` is given, types only as any XML,
// or not at all, and `heldAsCore` finds to be core properties), or lacks
// under a name a part may have (LawfulPartName). One that names no part
// (nothing, a folder, a URL, a name no part may have), a relationships
// part, or a part of another type (the styles, the workbook part) is no
// core part's: its part is never taken for the core part, nor made.
// `typeOf` gives a part's content type by its folded name (null: none),
// `present` whether the file has it. Null when none names a core part.
const PlacedRelationship* CoreRelationship(const PlacedRelationships& package,
                                           const std::function<const std::string*(const std::string&)>& typeOf,
                                           const std::function<bool(const std::string&)>& present,
                                           const std::function<bool(const std::string&)>& heldAsCore = nullptr);

// Whether a content type is only that of any XML ("application/xml",
// "text/xml") or none: what such a part holds is told by its element.
bool PlainXmlType(const std::string* type);

// Whether a part name (without its leading "/") is one a package may give a
// part: segments none empty nor ending in a dot ("." and ".." among them),
// each of the characters a segment may hold (unreserved, sub-delimiters,
// ":", "@") and percent-encodings, none of an unreserved character, of "/"
// or of "\" (nor a "%" that begins no encoding).
bool LawfulPartName(std::string_view name);
// A letter, a digit, "-", ".", "_" or "~": what a name the program makes is
// made of.
bool UnreservedCharacter(char c);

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

// Events of a parse with the places of the elements: each start with its
// tag, each end with the whole element, at its depth (the part's element
// is at 1).
struct PlacedEvents {
  std::function<void(int depth, std::string_view name, const XmlAttributes& a, const ElementPlace& start)> start =
      [](int, auto, auto&, auto&) {};
  std::function<void(int depth, std::string_view name, const ElementPlace& element)> end = [](int, auto, auto&) {};
  std::function<void(int depth, std::string_view text)> text = [](int, auto) {};
  bool written = false;  // names as they are written (XmlEvents::written)
};

// Parsers of the parts above, held whole; false when one is not
// well-formed (or passes a bound). They charge the zip's read.
bool ParseHeld(const ZipReader& zip, std::string_view bytes, XmlEvents& events);
bool ParsePlaced(const ZipReader& zip, std::string_view document, const PlacedEvents& placed);
bool ReadPlacedRelationships(const ZipReader& zip, const HeldPart& part, PlacedRelationships& relationships);
bool ReadContentTypes(const ZipReader& zip, const HeldPart& part, ContentTypesPart& types);
bool ReadWorkbookPart(const ZipReader& zip, const HeldPart& part, WorkbookPart& workbook);
bool ReadCorePart(const ZipReader& zip, const HeldPart& part, CorePart& core);

// Unpacks the named part whole into `part` (charged to the read); false
// when it is there but cannot be read (bytes its encoding does not take, an
// encoding the edits cannot follow), with why in `fault` ("is UTF-16 of an
// odd number of bytes") when it is the part's.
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
