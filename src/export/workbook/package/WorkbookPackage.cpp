/*
 * Reads the XML parts of a workbook package into records that remember where each element stands,
 * and turns changes into text edits at those places. HoldPart unpacks a part and converts it to
 * UTF-8; the readers then run it through ParsePlaced, which adds depths and byte places to the
 * parser's events. Those places are offsets into the converted text, so edits must be applied to
 * that same text, and InEncodingOf then puts the result back in the part's stored form. Memory is
 * charged through HoldRecord before a record joins its list. Malformed XML makes a reader return
 * false, while values or lists past their bounds throw.
 */
#include "export/workbook/package/WorkbookPackage.h"

#include "export/workbook/writer/SheetParts.h"
#include "export/workbook/writer/SheetXml.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "export/workbook/WorkbookFile.h"
#include "export/workbook/xml/XmlEdits.h"
#include "export/workbook/zip/ZipDirectory.h"

namespace exports {

namespace {

// The characters of a title that are compared, and one more.
constexpr size_t kComparedCharacters = 1024;
// What a part lists that an update edits: more than any workbook's (a
// workbook has a few for each sheet). It is a bound of the read: a part
// that lists more is too large to be read, not damaged.
constexpr size_t kMostListed = 1 << 18;

// An element whose start tag the parse is at; its end is not yet known.
ElementPlace Opened(std::string_view document, const XmlPlace& place, std::string_view name) {
  // The end fields stay unset here and are filled at the element's end event. The name is kept
  // without its prefix, so "x:sheet" gives "sheet"; the prefix is read from the document itself,
  // because AppendChildren needs both to write a matching end tag.
  ElementPlace element;
  element.present = true;
  element.start = place.offset;
  element.startLength = place.length;
  element.prefix = TagPrefix(document, place.offset);
  element.single = ClosesItself(document, place.offset, place.length);
  const size_t colon = name.rfind(':');
  element.name = std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
  return element;
}

// The parser's events of a document that give the placed events: for a
// parse of the document, while it lives.
class PlacedParse {
 public:
  // The handlers keep a reference to the placed events and read the document at each start tag, so
  // both must outlive the parse.
  PlacedParse(std::string_view document, const PlacedEvents& placed) {
    events_.place = &place_;
    events_.written = placed.written;
    events_.start = [this, document, &placed](std::string_view name, const XmlAttributes& a) {
      // Pushed before the handler runs, so the root is reported at depth 1 and its children at
      // depth 2.
      open_.push_back(Opened(document, place_, name));
      placed.start(static_cast<int>(open_.size()), name, a, open_.back());
    };
    events_.end = [this, &placed](std::string_view name) {
      ElementPlace element = std::move(open_.back());
      open_.pop_back();
      // An end event of length zero has no tag of its own: the end is then put right after the
      // start tag. An element at offset 10 with a start tag of 4 bytes gets end 14 and end length
      // 0.
      element.end = place_.length == 0 ? element.start + element.startLength : place_.offset;
      element.endLength = place_.length;
      // The element is already popped, so one is added to give its end the same depth as its start
      // had.
      placed.end(static_cast<int>(open_.size()) + 1, name, element);
    };
    events_.text = [this, &placed](std::string_view text) { placed.text(static_cast<int>(open_.size()), text); };
  }
  // The events hold a pointer to this object's place and handlers that capture this object; a
  // copy's events would still work on the original.
  PlacedParse(const PlacedParse&) = delete;
  PlacedParse& operator=(const PlacedParse&) = delete;
  const XmlEvents& Events() const { return events_; }

 private:
  XmlPlace place_;
  std::vector<ElementPlace> open_;
  XmlEvents events_;
};

// The count includes the entry about to be added: 262144 entries pass, and the next one throws
// before it is stored.
void CountListed(size_t count) {
  if (count > kMostListed) throw PastBudget();
}

// A part name as the content types give it: without its leading "/".
std::string PartOfName(std::string_view name) { return std::string(name.substr(!name.empty() && name[0] == '/')); }

}  // namespace

// Returns the first match in document order. External relationships and those without a target are
// passed over, so the result's target can be used at once; the pointer is into the list and lasts
// only while the list is unchanged.
const PlacedRelationship* PlacedRelationships::OfKind(std::string_view kind) const {
  for (const PlacedRelationship& r : list) {
    if (r.kind == kind && !r.external && !r.target.empty()) return &r;
  }
  return nullptr;
}

// Unlike OfKind this filters nothing: the relationship found may be external or have an empty
// target, which the user of it must check.
const PlacedRelationship* PlacedRelationships::WithId(std::string_view id) const {
  for (const PlacedRelationship& r : list) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

// Takes the first relationship that qualifies, in document order; one that fails a test is skipped
// and the search goes on, so a later one can still be chosen.
const PlacedRelationship* CoreRelationship(const PlacedRelationships& package,
                                           const std::function<const std::string*(const std::string&)>& typeOf,
                                           const std::function<bool(const std::string&)>& present,
                                           const std::function<bool(const std::string&)>& heldAsCore) {
  for (const PlacedRelationship& r : package.list) {
    if (r.kind != "core-properties" || r.external || r.target.empty()) continue;
    const std::string folded = FoldedPartName(r.target);
    // A relationships part is never taken as the core properties, whatever its type.
    if (folded.find("_rels/") != std::string::npos && EndsWithText(folded, ".rels")) continue;
    if (!present(folded)) {
      // A target with no part behind it still qualifies if its name is lawful, and so wins over a
      // later relationship whose part is there.
      if (LawfulPartName(r.target)) return &r;
      continue;
    }
    const std::string* type = typeOf(folded);
    if (type != nullptr && *type == kCorePropertiesType) return &r;
    // A part typed as plain XML, or not typed at all, counts only when the caller gives heldAsCore
    // and it accepts the part. Any other type rules the part out without asking.
    if (heldAsCore && PlainXmlType(type) && heldAsCore(folded)) return &r;
  }
  return nullptr;
}

bool PlainXmlType(const std::string* type) {
  return type == nullptr || *type == "application/xml" || *type == "text/xml";
}

bool UnreservedCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

namespace {

// A character a segment holds as it is: unreserved, a sub-delimiter, ":"
// or "@" (any other, a byte past ASCII among them, is percent-encoded).
bool SegmentCharacter(char c) {
  return UnreservedCharacter(c) || std::string_view("!$&'()*+,;=:@").find(c) != std::string_view::npos;
}

}  // namespace

// Works in two passes: first the segments between slashes, then the characters and percent
// escapes. The name is expected without a leading slash, since that would make an empty first
// segment.
bool LawfulPartName(std::string_view name) {
  if (name.empty()) return false;
  for (size_t start = 0;;) {
    // For "xl/worksheets/sheet1.xml" the segments end at 2, 13 and 24, the last being the name's
    // size, where the loop stops.
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string_view segment = name.substr(start, end - start);
    // Refuses a leading, trailing or doubled slash, and with the final dot also the segments "."
    // and "..".
    if (segment.empty() || segment.back() == '.') return false;
    if (end == name.size()) break;
    start = end + 1;
  }
  const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  for (size_t at = 0; at < name.size(); ++at) {
    const char c = name[at];
    if (c == '/' || SegmentCharacter(c)) continue;
    // Both hex digits must lie within the name: "a%4" has size 3 and its escape at 1, and 1 + 2 is
    // not below 3. Having checked them, the conversion below cannot throw.
    if (c != '%' || at + 2 >= name.size() || !hex(name[at + 1]) || !hex(name[at + 2])) return false;
    const auto code = static_cast<char>(std::stoi(std::string(name.substr(at + 1, 2)), nullptr, 16));
    // An escape of a character that could stand as it is would give one name two spellings, so
    // "%41" for "A" is refused, while "%20" passes. An escaped slash or backslash would hide a
    // separator.
    if (UnreservedCharacter(code) || code == '/' || code == '\\') return false;
    at += 2;
  }
  return true;
}

std::string FoldedPartName(std::string_view name) {
  std::string folded(name);
  // The cast is needed because tolower is undefined for negative values, which bytes past ASCII
  // have where char is signed.
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

bool EndsWithText(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string PartExtension(std::string_view part) {
  const size_t dot = part.rfind('.'), slash = part.rfind('/');
  // A dot in a folder's name is no extension: "a.b/c" gives an empty text, while "_rels/.rels"
  // gives "rels". The result is folded to match the keys of the content types' defaults.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return FoldedPartName(part.substr(dot + 1));
}

void HoldRecord(const ZipReader& zip, size_t recordBytes, std::initializer_list<size_t> texts) {
  unsigned long long bytes = AllocatedBytes(recordBytes);
  // A text of up to 15 bytes is taken to fit inside its string object, which the record's size
  // covers. A text of 16 bytes is charged as an allocation of 17, with its terminator.
  for (const size_t text : texts) bytes += text > 15 ? AllocatedBytes(text + 1) : 0;
  zip.Memory().Hold(bytes);
}

bool ParseHeld(const ZipReader& zip, std::string_view bytes, XmlEvents& events) {
  XmlParse parse(events, zip.Allowance().get(), &zip.Memory());
  const bool parsed = parse.Feed(bytes) && parse.Finish();
  // Running out of steps also makes the parse fail; the mark lets a caller tell a spent budget
  // from malformed XML.
  if (parse.OutOfSteps()) zip.Allowance()->overBudget = true;
  return parsed;
}

bool ParsePlaced(const ZipReader& zip, std::string_view document, const PlacedEvents& placed) {
  PlacedParse parse(document, placed);
  // The copy's handlers still refer to the parse object, which therefore has to live until
  // ParseHeld returns.
  XmlEvents events = parse.Events();
  return ParseHeld(zip, document, events);
}

// An absent part is a success with present left false, so callers must look at both. The fault
// text is set only when the conversion to UTF-8 fails, not when unpacking does.
bool HoldPart(const ZipReader& zip, const std::string& name, HeldPart& part, std::string* fault) {
  part.name = name;
  part.present = zip.Has(name);
  part.form = PartForm{};
  part.bytes.clear();
  if (!part.present) return true;
  if (!zip.Unpack(name, [&](std::string_view piece) {
        part.bytes.append(piece);
        return true;
      })) {
    return false;
  }
  std::string why;
  if (TakeToUtf8(zip, part.bytes, part.form, why)) return true;
  if (fault != nullptr) *fault = why;
  return false;
}

std::string InEncodingOf(const HeldPart& part, std::string_view utf8) {
  // No result means the text cannot be written in the part's encoding; the export stops there with
  // an exception.
  std::optional<std::string> stored = InForm(part.form, utf8);
  if (!stored) {
    throw std::runtime_error(CannotExportInto("its part " + ShownName(part.name) +
                                              " is in a form the export cannot edit (the encoding " +
                                              part.form.declared + ", in which it cannot write the names it adds)"));
  }
  return std::move(*stored);
}

bool ReadPlacedRelationships(const ZipReader& zip, const HeldPart& part, PlacedRelationships& relationships) {
  relationships = PlacedRelationships{};
  // Having no relationships part is lawful and gives an empty list.
  if (!part.present) return true;
  const std::string source = SourceOfRelationships(part.name);
  const std::string_view document = part.View();
  PlacedEvents events;
  events.start = [&](int depth, std::string_view element, const XmlAttributes& a, const ElementPlace& place) {
    if (depth == 1) relationships.root = place;
    if (depth != 2 || element != "Relationship") return;
    if (!TakeRelationshipOf(zip, a)) throw DamagedPart();
    PlacedRelationship r;
    // Cut one byte past the bound, so an overlong id stays longer than any id within the bound and
    // cannot match one by its beginning.
    r.id = Attribute(a, "Id").substr(0, RelationshipBounds::kIdBytes + 1);
    r.type = Attribute(a, "Type").substr(0, RelationshipBounds::kTypeBytes + 1);
    // The text after the last slash, so a type ending in "/worksheet" has the kind "worksheet"
    // whatever namespace precedes it. Without a slash, rfind's npos plus one wraps to 0 and the
    // whole type is the kind.
    r.kind = r.type.substr(r.type.rfind('/') + 1);
    r.external = Attribute(a, "TargetMode") == "External";
    // Internal targets are resolved against the source part into package names; an external one is
    // left empty.
    if (!r.external) r.target = ResolvePartName(source, Attribute(a, "Target"));
    r.place = place;
    for (const TagAttribute& attribute : TagAttributes(document, place.start, place.startLength)) {
      if (attribute.name == "Type") r.typeBegin = attribute.begin, r.typeEnd = attribute.end;
      if (attribute.name == "Target") r.targetBegin = attribute.begin, r.targetEnd = attribute.end;
    }
    HoldRecord(zip, sizeof(PlacedRelationship), {r.id.size(), r.type.size(), r.kind.size(), r.target.size()});
    relationships.list.push_back(std::move(r));
  };
  events.end = [&](int depth, std::string_view element, const ElementPlace& place) {
    if (depth == 1) relationships.root = place;
    // The start event has already added this relationship, and siblings at depth 2 cannot overlap,
    // so the last in the list is the one ending.
    if (depth == 2 && element == "Relationship") relationships.list.back().place = place;
  };
  return ParsePlaced(zip, document, events);
}

bool ReadContentTypes(const ZipReader& zip, const HeldPart& part, ContentTypesPart& types) {
  types = ContentTypesPart{};
  PlacedEvents events;
  events.start = [&](int depth, std::string_view element, const XmlAttributes& a, const ElementPlace& place) {
    if (depth == 1) types.root = place;
    if (depth != 2 || (element != "Default" && element != "Override")) return;
    // Defaults and overrides share one bound.
    CountListed(types.defaults.size() + types.overrides.size() + 1);
    const bool isDefault = element == "Default";
    const std::string_view key = Attribute(a, isDefault ? "Extension" : "PartName");
    // An overlong key is damage, since a shortened one would name something else; an overlong
    // content type is merely cut to its bound. Default keys are stored folded, override names in
    // their own case, so lookups must fold the latter.
    if (key.size() > RelationshipBounds::kTargetBytes) throw DamagedPart();
    HoldRecord(zip, sizeof(ContentTypesPart::Entry), {key.size(), Attribute(a, "ContentType").size()});
    (isDefault ? types.defaults : types.overrides)
        .push_back({isDefault ? FoldedPartName(key) : PartOfName(key),
                    std::string(Attribute(a, "ContentType").substr(0, RelationshipBounds::kTypeBytes)), place});
  };
  events.end = [&](int depth, std::string_view element, const ElementPlace& place) {
    if (depth == 1) types.root = place;
    if (depth == 2 && element == "Default") types.defaults.back().place = place;
    if (depth == 2 && element == "Override") types.overrides.back().place = place;
  };
  return ParsePlaced(zip, part.View(), events) && types.root.present;
}

// The sheets are those of every list of them, in the document's order (a
// second list, which the format does not allow, is read as spreadsheet
// programs that take it read it).
bool ReadWorkbookPart(const ZipReader& zip, const HeldPart& part, WorkbookPart& workbook) {
  workbook = WorkbookPart{};
  PlacedEvents events;
  events.start = [&](int depth, std::string_view element, const XmlAttributes& a, const ElementPlace& place) {
    if (depth == 1) workbook.root = place;
    if (depth == 2 && element == "sheets") {
      // The first list is kept apart from the last, so that later code can tell where each stands.
      if (!workbook.sheetsElement.present) workbook.sheetsElement = place;
      workbook.lastSheets = place;
    }
    if (depth == 2 && element == "bookViews") workbook.bookViews = place;
    if (depth == 3 && element == "sheet" && workbook.sheetsElement.present) {
      CountListed(workbook.sheets.size() + 1);
      ListedSheet sheet;
      const std::string_view name = Attribute(a, "name");
      // Refused rather than cut, so that sheet names are compared whole; the limit is 1020 bytes.
      if (name.size() > 4 * 255) throw DamagedPart();
      sheet.name = name;
      sheet.sheetId = Digits(Attribute(a, "sheetId"), 9);
      // Under another prefix than "r", the parser gives the id without it.
      const std::string_view id = a.count("r:id") != 0 ? Attribute(a, "r:id") : Attribute(a, "id");
      // The same cut as for relationship ids, so that the two remain comparable.
      sheet.relationship = id.substr(0, RelationshipBounds::kIdBytes + 1);
      sheet.place = place;
      HoldRecord(zip, sizeof(ListedSheet), {sheet.name.size(), sheet.relationship.size()});
      workbook.sheets.push_back(std::move(sheet));
    }
    if (depth == 3 && element == "workbookView" && workbook.bookViews.present) {
      CountListed(workbook.views.size() + 1);
      HoldRecord(zip, sizeof(ElementPlace));
      workbook.views.push_back(place);
    }
    if (depth == 3 && element == "definedName") {
      CountListed(workbook.definedNames.size() + 1);
      HoldRecord(zip, sizeof(ElementPlace));
      workbook.definedNames.push_back(place);
    }
  };
  events.end = [&](int depth, std::string_view element, const ElementPlace& place) {
    if (depth == 1) workbook.root = place;
    if (depth == 2 && element == "sheets") {
      // Only the end of the first list completes this place; without the comparison a second list
      // would overwrite it.
      if (workbook.sheetsElement.start == place.start) workbook.sheetsElement = place;
      workbook.lastSheets = place;
    }
    if (depth == 2 && element == "bookViews") workbook.bookViews = place;
    // The whole element, now that its end is known.
    if (depth == 3 && element == "sheet" && !workbook.sheets.empty() && workbook.sheets.back().place.start == place.start) {
      workbook.sheets.back().place = place;
    }
    if (depth == 3 && element == "workbookView" && !workbook.views.empty() && workbook.views.back().start == place.start) {
      workbook.views.back() = place;
    }
    if (depth == 3 && element == "definedName" && !workbook.definedNames.empty() &&
        workbook.definedNames.back().start == place.start) {
      workbook.definedNames.back() = place;
    }
  };
  // Well-formed XML without a list of sheets is not accepted as a workbook.
  return ParsePlaced(zip, part.View(), events) && workbook.sheetsElement.present;
}

bool ReadCorePart(const ZipReader& zip, const HeldPart& part, CorePart& core) {
  core = CorePart{};
  const std::string_view document = part.View();
  bool inTitle = false;
  PlacedEvents events;
  events.start = [&](int depth, std::string_view element, const XmlAttributes& a, const ElementPlace& place) {
    if (depth == 1) {
      core.root = place;
      for (const TagAttribute& attribute : TagAttributes(document, place.start, place.startLength)) {
        const std::string_view value = document.substr(attribute.begin, attribute.end - attribute.begin);
        // Finds the prefix the root binds to the Dublin Core namespace and keeps it with its
        // colon: "xmlns:dc" gives "dc:". A default namespace has no prefix and does not match.
        if (attribute.name.substr(0, 6) == "xmlns:" && value == kDublinCore) {
          core.titlePrefix = std::string(attribute.name.substr(6)) + ":";
        }
      }
      static_cast<void>(a);
    }
    // The first title counts, under any prefix. The presence test has to come before the title's
    // place is stored below.
    inTitle = depth == 2 && element.substr(element.rfind(':') + 1) == "title" && !core.title.present;
    if (inTitle) core.title = place;
  };
  events.text = [&](int depth, std::string_view text) {
    if (inTitle && depth == 2 && core.titleText.size() < kComparedCharacters) {
      // Text may arrive in pieces: with 1000 bytes held, a piece of 100 adds only its first 24.
      core.titleText += text.substr(0, kComparedCharacters - core.titleText.size());
    }
  };
  events.end = [&](int depth, std::string_view, const ElementPlace& place) {
    if (depth == 1) core.root = place;
    if (inTitle && depth == 2) core.title = place;
    inTitle = false;
  };
  return ParsePlaced(zip, document, events) && core.root.present;
}

void AppendChildren(XmlEdits& edits, const ElementPlace& element, const std::string& children) {
  if (children.empty()) return;
  if (!element.Single()) {
    // Goes right before the end tag, so the place must come from the element's end event, not its
    // start.
    edits.Insert(element.end, children);
    return;
  }
  // For "<sheets/>" at offset 100, 9 bytes long, this is 107. Those two bytes are replaced as a
  // whole, so all children of such an element belong in one call.
  const size_t close = element.start + element.startLength - 2;  // its "/>"
  edits.Replace(close, close + 2, ">" + children + "</" + element.prefix + element.name + ">");
}

void PrependChildren(XmlEdits& edits, const ElementPlace& element, const std::string& children) {
  if (children.empty()) return;
  // A self-closing element has no inside to insert into; its tag must first be opened, which
  // appending does.
  if (element.Single()) return AppendChildren(edits, element, children);
  edits.Insert(element.start + element.startLength, children);
}

void SetAttribute(XmlEdits& edits, std::string_view document, const ElementPlace& element, std::string_view name,
                  const std::string& value) {
  // Names are compared as the tag writes them, prefix included. The search sees the document
  // without pending edits, so setting the same absent attribute twice would add it twice.
  for (const TagAttribute& attribute : TagAttributes(document, element.start, element.startLength)) {
    if (attribute.name == name) {
      edits.Replace(attribute.begin, attribute.end, Escaped(value));
      return;
    }
  }
  // Just before the ">" or "/>": a self-closing tag of 17 bytes at offset 50 gives 65.
  const size_t close = element.start + element.startLength - (element.Single() ? 2 : 1);
  std::string text(" ");
  text.append(name).append("=\"").append(Escaped(value)).append("\"");
  edits.Insert(close, std::move(text));
}

}  // namespace exports
