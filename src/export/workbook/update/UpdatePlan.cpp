#include "export/workbook/update/UpdatePlan.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "export/workbook/package/PackageCheck.h"
#include "export/workbook/reader/StylesPart.h"

namespace exports {

namespace {

// The largest part copied: past it, a zip's entry needs the large-file
// extensions, which the writer gives only to the places of entries.
constexpr unsigned long long kLargestCopied = 0xFFFFFFFFull;

const char* const kCoreRelationship =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";


// The number of an attribute's value in the tag, or `otherwise`.
long NumberAttribute(std::string_view document, const ElementPlace& element, std::string_view name, long otherwise) {
  for (const TagAttribute& attribute : TagAttributes(document, element.start, element.startLength)) {
    if (attribute.name == name) return Digits(document.substr(attribute.begin, attribute.end - attribute.begin), 9);
  }
  return otherwise;
}

// The folder the program's new parts go in: the workbook part's, where its
// name is made of what the program makes names of (else the usual one).
std::string OwnFolder(const std::string& workbook) {
  const std::string folder = PartFolder(workbook);
  const bool plain = std::all_of(folder.begin(), folder.end(), [](char c) { return c == '/' || UnreservedCharacter(c); });
  return plain ? folder : std::string("xl/");
}

// The prefix the tag binds to the namespace ("r:"), or empty.
std::string BoundPrefix(std::string_view document, const ElementPlace& element, std::string_view space) {
  for (const TagAttribute& attribute : TagAttributes(document, element.start, element.startLength)) {
    if (attribute.name.substr(0, 6) == "xmlns:" && document.substr(attribute.begin, attribute.end - attribute.begin) == space) {
      return std::string(attribute.name.substr(6)) + ":";
    }
  }
  return {};
}

}  // namespace


UpdatePlan::UpdatePlan(WorkbookUpdate::State& s, const std::vector<Sheet>& sheets, const std::string& title)
    : s_(s), sheets_(sheets), title_(title), folder_(OwnFolder(s.workbook.name)) {}

std::string UpdatePlan::FreeRelationshipId() {
  std::set<std::string> ids;
  long most = 0;
  for (const PlacedRelationship& r : s_.workbookRelations.list) {
    ids.insert(r.id);
    if (r.id.size() > 3 && r.id.compare(0, 3, "rId") == 0) most = std::max(most, Digits(std::string_view(r.id).substr(3), 9));
  }
  for (const Own& own : own_) ids.insert(own.relationship);
  // An id a sheet is listed under, whether a relationship has it or not.
  for (const ListedSheet& sheet : s_.workbookInfo.sheets) ids.insert(sheet.relationship);
  for (long n = most + 1;; ++n) {
    const std::string id = "rId" + std::to_string(n);
    if (ids.count(id) == 0) return id;
  }
}

void UpdatePlan::Make() {
  const std::string_view workbook = s_.workbook.View();
  for (const TagAttribute& a : TagAttributes(workbook, s_.workbookInfo.root.start, s_.workbookInfo.root.startLength)) {
    strict_ = strict_ || workbook.substr(a.begin, a.end - a.begin) == kStrictSpreadsheetNamespace;
  }
  for (const auto& [folded, name] : s_.entries) {
    if (s_.dropped.count(folded) == 0) taken_.insert(folded);
  }
  // A name a relationship kept gives is not free, whether its part is
  // there or not; nor one the content types give a type, whether its part
  // is there or not (a tool that removed parts by hand leaves theirs).
  for (const std::string& named : s_.named) taken_.insert(named);
  for (const ContentTypesPart::Entry& entry : s_.typesInfo.overrides) {
    const std::string folded = FoldedPartName(entry.key);
    if (s_.dropped.count(folded) == 0) taken_.insert(folded);
  }
  if (s_.stylesMissing) {
    throw std::runtime_error(CannotExportInto("its styles part " + ShownName(s_.stylesRelation->target) +
                                              " is missing, and the cells of its sheets would take other formats"));
  }
  // A part of a type of its own that only the styles relationship reaches
  // would be reached by nothing once it names the styles.
  if (StylesPinned() && !PlainXmlType(s_.TypeOf(s_.stylesRelation->target))) {
    throw std::runtime_error(CannotExportInto("its styles relationship names the part " +
                                              ShownName(*s_.Entry(s_.stylesRelation->target)) +
                                              ", which holds no styles and which nothing else reaches"));
  }
  long sheetId = 0;
  for (const ListedSheet& sheet : s_.workbookInfo.sheets) sheetId = std::max(sheetId, sheet.sheetId);
  for (size_t i = 0; i < sheets_.size(); ++i) {
    Own own;
    own.sheet = &sheets_[i];
    own.listed = s_.listedOf[i];
    if (own.listed >= 0) {
      const ListedSheet& listed = s_.workbookInfo.sheets[static_cast<size_t>(own.listed)];
      own.names.sheet = s_.movedOff[i] ? std::string() : s_.SheetPart(listed);
      own.relationship = listed.relationship;
      own.sheetId = listed.sheetId;
      own.retyped = own.names.sheet.empty();
      // A relationship another listed sheet goes by stays its, and one of
      // a part that is no sheet (the styles) stays that part's: the sheet
      // is given one of its own (as one listed without any).
      const PlacedRelationship* r = s_.SheetRelationship(listed);
      own.renamed = listed.relationship.empty() || (r != nullptr && !r->external && !IsSheetKind(r->kind)) ||
                    std::count_if(s_.workbookInfo.sheets.begin(), s_.workbookInfo.sheets.end(), [&](const ListedSheet& l) {
                      return l.relationship == listed.relationship;
                    }) > 1;
      // A part under a name no part may have is not written again (nor is
      // its relationships part made): the sheet takes a part of its own,
      // and the old one goes, as what it held goes.
      if (!own.names.sheet.empty() && !own.renamed && !LawfulPartName(own.names.sheet)) {
        s_.dropped.insert(FoldedPartName(own.names.sheet));
        own.names.sheet.clear();
        own.retyped = true;
      }
    }
    if (own.names.sheet.empty()) {
      own.names.sheet = FreeName(folder_ + "worksheets/sheet", ".xml");
      if (own.listed < 0) own.sheetId = ++sheetId;
    } else {
      Claim(own.names.sheet);
    }
    own_.push_back(std::move(own));
  }
  for (Own& own : own_) {
    if (own.listed < 0 || own.renamed) own.relationship = FreeRelationshipId();
  }
  NameParts();
  PlanOrder();
  EditStyles();
  EditWorkbook();
  EditWorkbookRelationships();
  EditCore();
  EditContentTypes();
  // No part is made under a name a package may not give a part.
  std::vector<std::string> made = made_;
  for (const auto& [name, bytes] : added_) made.push_back(name);
  for (const std::string& name : made) {
    if (!LawfulPartName(name)) throw std::runtime_error("the name " + ShownName(name) + " is not a part's");
  }
}

void UpdatePlan::NameParts() {
  std::map<const std::vector<unsigned char>*, std::string> media;
  for (Own& own : own_) {
    const Sheet& sheet = *own.sheet;
    if (!sheet.comment.empty()) {
      own.names.comments = FreeName(folder_ + "comments", ".xml");
      own.names.shapes = FreeName(folder_ + "drawings/vmlDrawing", ".vml");
      long block = 1;
      while (shapeBlocks_.count(block) != 0) ++block;
      shapeBlocks_.insert(block);
      own.names.shapeBlock = static_cast<int>(block);
    }
    for (const SheetPicture& picture : sheet.pictures) {
      if (!picture.data) continue;
      auto it = media.find(picture.data.get());
      if (it == media.end()) {
        it = media.emplace(picture.data.get(), FreeName(folder_ + "media/image", "." + picture.extension)).first;
      }
      own.names.media.push_back(it->second);
    }
    if (!own.names.media.empty()) own.names.drawing = FreeName(folder_ + "drawings/drawing", ".xml");
  }
}

// The heading sheet goes first, the other new sheets after the last; a
// sheet that is there keeps its place.
void UpdatePlan::PlanOrder() {
  const auto listed = static_cast<long>(s_.workbookInfo.sheets.size());
  for (long i = 0; i < listed; ++i) order_.push_back(i);
  for (size_t i = 0; i < own_.size(); ++i) {
    const Own& own = own_[i];
    if (i == 0) {
      if (own.listed >= 0) order_.erase(std::find(order_.begin(), order_.end(), own.listed));
      order_.insert(order_.begin(), own.listed >= 0 ? own.listed : kOwn);
    } else if (own.listed < 0) {
      order_.push_back(kOwn + static_cast<long>(i));
    }
  }
  placeOf_.assign(static_cast<size_t>(listed), 0);
  for (size_t place = 0; place < order_.size(); ++place) {
    if (order_[place] < kOwn) placeOf_[static_cast<size_t>(order_[place])] = static_cast<long>(place);
  }
  const std::string_view document = s_.workbook.View();
  const long oldActive =
      s_.workbookInfo.views.empty() ? 0 : NumberAttribute(document, s_.workbookInfo.views.front(), "activeTab", 0);
  active_ = oldActive >= 0 && oldActive < listed ? placeOf_[static_cast<size_t>(oldActive)] : 0;
  for (size_t i = 0; i < own_.size(); ++i) {
    const Own& own = own_[i];
    const long place = own.listed >= 0
                           ? placeOf_[static_cast<size_t>(own.listed)]
                           : static_cast<long>(std::find(order_.begin(), order_.end(),
                                                         i == 0 ? kOwn : kOwn + static_cast<long>(i)) -
                                               order_.begin());
    own_[i].selected = place == active_;
  }
}

// The sheets added and moved, the window's tabs and the defined names of one
// sheet follow the new order; every other byte stays.
void UpdatePlan::EditWorkbook() {
  const std::string_view document = s_.workbook.View();
  const WorkbookPart& w = s_.workbookInfo;
  const std::string& p = w.sheetsElement.prefix;
  // The relationships' namespace as the workbook's element binds it, or
  // bound on the sheet's own element (as some writers bind it on each).
  const std::string bound = BoundPrefix(document, w.root, RelationshipsNamespace());
  const std::string id = bound.empty() ? "r:id" : bound + "id";
  const std::string declaration =
      bound.empty() ? std::string(" xmlns:r=\"") + RelationshipsNamespace() + "\"" : std::string();
  const auto element = [&](const Own& own) {
    return "<" + p + "sheet name=\"" + Escaped(own.sheet->name) + "\" sheetId=\"" + std::to_string(own.sheetId) + "\"" +
           declaration + " " + id + "=\"" + Escaped(own.relationship) + "\"/>";
  };
  std::string front, back;
  const Own& heading = own_.front();
  if (heading.listed > 0) {
    const ElementPlace& place = w.sheets[static_cast<size_t>(heading.listed)].place;
    front = heading.renamed ? element(heading) : std::string(document.substr(place.start, place.After() - place.start));
    workbookEdits_.Remove(place.start, place.After());
  } else if (heading.listed < 0) {
    front = element(heading);
  }
  // A sheet given a relationship of its own names it where it stands.
  for (size_t i = heading.listed > 0 ? 1 : 0; i < own_.size(); ++i) {
    const Own& own = own_[i];
    if (own.listed < 0 || !own.renamed) continue;
    const ListedSheet& listed = w.sheets[static_cast<size_t>(own.listed)];
    std::string name = id;
    for (const TagAttribute& a : TagAttributes(document, listed.place.start, listed.place.startLength)) {
      if (EndsWithText(a.name, ":id")) name = std::string(a.name);
    }
    if (name == id && !declaration.empty()) {
      SetAttribute(workbookEdits_, document, listed.place, "xmlns:r", RelationshipsNamespace());
    }
    SetAttribute(workbookEdits_, document, listed.place, name, own.relationship);
  }
  for (size_t i = 1; i < own_.size(); ++i) {
    if (own_[i].listed < 0) back += element(own_[i]);
  }
  // The heading goes before the first sheet listed and the others after
  // the last, in whichever list of sheets those are.
  if (w.sheetsElement.Single() && w.lastSheets.start == w.sheetsElement.start) {
    AppendChildren(workbookEdits_, w.sheetsElement, front + back);
  } else {
    PrependChildren(workbookEdits_, w.sheetsElement, front);
    AppendChildren(workbookEdits_, w.lastSheets, back);
  }
  const auto listed = static_cast<long>(w.sheets.size());
  const auto moved = [&](long place) { return place >= 0 && place < listed ? placeOf_[static_cast<size_t>(place)] : place; };
  for (const ElementPlace& view : w.views) {
    const long active = NumberAttribute(document, view, "activeTab", 0);
    if (moved(active) != active) SetAttribute(workbookEdits_, document, view, "activeTab", std::to_string(moved(active)));
    // A first tab of 0 stays so: the heading sheet in front of it stays in sight.
    const long first = NumberAttribute(document, view, "firstSheet", 0);
    if (first > 0 && moved(first) != first) {
      SetAttribute(workbookEdits_, document, view, "firstSheet", std::to_string(moved(first)));
    }
  }
  if (!w.bookViews.present && listed > 0 && placeOf_[0] != 0) {
    workbookEdits_.Insert(w.sheetsElement.start, "<" + p + "bookViews><" + p + "workbookView activeTab=\"" +
                                                     std::to_string(placeOf_[0]) + "\"/></" + p + "bookViews>");
  }
  for (const ElementPlace& name : w.definedNames) {
    const long sheet = NumberAttribute(document, name, "localSheetId", -1);
    if (sheet >= 0 && moved(sheet) != sheet) {
      SetAttribute(workbookEdits_, document, name, "localSheetId", std::to_string(moved(sheet)));
    }
  }
  if (!workbookEdits_.Empty()) Edited(s_.workbook, workbookEdits_.Apply(document));
}

void UpdatePlan::EditWorkbookRelationships() {
  const PlacedRelationships& rels = s_.workbookRelations;
  const std::string_view document = s_.workbookRels.View();
  const PlacedRelationship* sheet = rels.OfKind("worksheet");
  // The types as the file gives them (in its own form, transitional or strict).
  const std::string types = sheet != nullptr ? sheet->type.substr(0, sheet->type.rfind('/')) : RelationshipsNamespace();
  const std::string base = Escaped(types);
  const std::string& p = rels.root.prefix;
  std::string added;
  for (const Own& own : own_) {
    const std::string target = Escaped(RelativeTarget(s_.workbook.name, own.names.sheet));
    if (own.listed < 0 || own.renamed) {
      added += "<" + p + "Relationship Id=\"" + Escaped(own.relationship) + "\" Type=\"" + base + "/worksheet\" Target=\"" +
               target + "\"/>";
    } else if (own.retyped) {
      const PlacedRelationship* r = rels.WithId(own.relationship);
      if (r == nullptr) {
        // Listed under an id no relationship has: the relationship is made.
        added += "<" + p + "Relationship Id=\"" + Escaped(own.relationship) + "\" Type=\"" + base +
                 "/worksheet\" Target=\"" + target + "\"/>";
        continue;
      }
      if (r->external) {
        throw std::runtime_error("its sheet \"" + ShownName(own.sheet->name) + "\" is listed as another file");
      }
      // Type and target set, as they are there or not.
      SetAttribute(relationshipEdits_, document, r->place, "Type", types + "/worksheet");
      SetAttribute(relationshipEdits_, document, r->place, "Target", RelativeTarget(s_.workbook.name, own.names.sheet));
    }
  }
  if (!s_.calcChain.empty()) {
    for (const PlacedRelationship& r : rels.list) {
      if (r.kind == "calcChain") relationshipEdits_.Remove(r.place.start, r.place.After());
    }
  }
  // A workbook without a styles part gets this program's own, under the
  // name every writer gives it where that is free (some readers look for it
  // there and nowhere else); a styles relationship that names no styles
  // part is pointed at the one the file has, or at the program's.
  if (!s_.styles.present) {
    const std::string styles =
        !Taken(folder_ + "styles.xml") ? folder_ + "styles.xml" : FreeName(folder_ + "styles", ".xml");
    Claim(styles);
    added_.emplace_back(styles, WorkbookStylesPart());
    added += StylesRelationship(p + "Relationship", base, styles);
    AddType(styles, kStylesType);
  } else if (s_.stylesRepointed) {
    added += StylesRelationship(p + "Relationship", base, s_.styles.name);
  }
  AppendChildren(relationshipEdits_, rels.root, added);
  if (!relationshipEdits_.Empty()) Edited(s_.workbookRels, relationshipEdits_.Apply(document));
}

// The relationship of the styles part: the workbook's styles relationship
// that names no styles part (no target, a folder, a part of another type)
// is given it as its target, so that the workbook keeps one; else a new
// one, the element returned. One whose part of any XML nothing else
// reaches keeps reaching it, as the relationship of custom XML data (what
// such a part is to a workbook), and the styles get a new one.
std::string UpdatePlan::StylesRelationship(const std::string& element, const std::string& types,
                                           const std::string& styles) {
  const std::string target = RelativeTarget(s_.workbook.name, styles);
  if (const PlacedRelationship* r = s_.stylesRelation; r != nullptr && StylesPinned()) {
    SetAttribute(relationshipEdits_, s_.workbookRels.View(), r->place, "Type", types + "/customXml");
  } else if (r != nullptr) {
    SetAttribute(relationshipEdits_, s_.workbookRels.View(), r->place, "Target", target);
    return {};
  }
  return "<" + element + " Id=\"" + FreeRelationshipId() + "\" Type=\"" + types + "/styles\" Target=\"" +
         Escaped(target) + "\"/>";
}

// Whether the styles relationship, which names no styles part, is the one
// relationship that reaches the part it names.
bool UpdatePlan::StylesPinned() const {
  const PlacedRelationship* r = s_.stylesRelation;
  return s_.StylesRelationshipMoved() && !r->target.empty() && s_.pinned.count(FoldedPartName(r->target)) != 0;
}

// Each of the program's formats is taken where the workbook has it already,
// and appended otherwise (StylesEdit.h), as Prepare planned.
void UpdatePlan::EditStyles() {
  if (!s_.styles.present || s_.stylesInfo.root.Single()) {
    if (s_.styles.present) edited_[FoldedPartName(s_.styles.name)] = WorkbookStylesPart();
    return;  // this program's own table (added with its relationship, or in place of an empty one)
  }
  if (!s_.stylesFault.empty()) throw std::runtime_error("its styles part could not be edited: " + s_.stylesFault);
  places_ = s_.stylePlaces;
  if (!s_.stylesText.empty()) Edited(s_.styles, s_.stylesText);
}

// The title, where it is given and is not the one the workbook has; and
// one core-properties relationship, naming the core part.
void UpdatePlan::EditCore() {
  if (CoreRelationshipsPinned()) return;
  if (!s_.core.present && !title_.empty()) {
    // A package has one core part: where the file has none, it is made
    // under the name readers look for where that is free, else under the
    // name a relationship gives it (a name a part may have), else under a
    // name of its own.
    const PlacedRelationship* named = s_.coreRelation;
    const std::string name = !Taken("docProps/core.xml") ? std::string("docProps/core.xml")
                             : named != nullptr           ? named->target
                                                          : FreeName("docProps/core", ".xml");
    Claim(name);
    added_.emplace_back(name, CorePropertiesPart(title_));
    AddType(name, kCorePropertiesType);
    OneCoreRelationship(name);
    return;
  }
  if (!s_.core.present) return;
  OneCoreRelationship(s_.core.name);
  // A core part typed only as XML is given its type.
  if (!s_.TypedAs(s_.core.name, kCorePropertiesType)) AddType(s_.core.name, kCorePropertiesType);
  if (title_.empty()) return;
  const CorePart& c = s_.coreInfo;
  if (c.title.present && c.titleText == title_ && title_.size() < 1000) {
    const std::string_view document = s_.core.View();
    const size_t inside = c.title.start + c.title.startLength;
    if (!c.title.Single() && document.substr(inside, c.title.end - inside) == Escaped(title_)) return;
  }
  XmlEdits edits;
  const std::string text = Escaped(title_);
  if (c.title.present && !c.title.Single()) {
    edits.Replace(c.title.start + c.title.startLength, c.title.end, text);
  } else if (c.title.present) {
    edits.Replace(c.title.start, c.title.After(),
                  "<" + c.title.prefix + "title>" + text + "</" + c.title.prefix + "title>");
  } else if (!c.titlePrefix.empty()) {
    AppendChildren(edits, c.root, "<" + c.titlePrefix + "title>" + text + "</" + c.titlePrefix + "title>");
  } else {
    AppendChildren(edits, c.root,
                   std::string("<dc:title xmlns:dc=\"") + kDublinCore + "\">" + text + "</dc:title>");
  }
  Edited(s_.core, edits.Apply(s_.core.View()));
}

// Whether a core-properties relationship keeps naming its part: one that
// is not the core part (`core`) nor a second one, which the package
// reaches through it alone.
bool UpdatePlan::CorePinned(const PlacedRelationship& r, const std::string& core) const {
  if (r.kind != "core-properties" || r.external || r.target.empty()) return false;
  const std::string folded = FoldedPartName(r.target);
  return folded != FoldedPartName(core) && s_.pinned.count(folded) != 0 && !s_.TypedAs(r.target, kCorePropertiesType);
}

// Whether every core-properties relationship keeps naming its part: the
// core part is then neither made nor edited (a relationship more would
// give the package two).
bool UpdatePlan::CoreRelationshipsPinned() const {
  const std::string core = s_.core.present ? s_.core.name : std::string();
  const std::vector<PlacedRelationship>& list = s_.rootRelations.list;
  const auto isCore = [](const PlacedRelationship& r) { return r.kind == "core-properties"; };
  return std::any_of(list.begin(), list.end(), isCore) &&
         std::all_of(list.begin(), list.end(), [&](const PlacedRelationship& r) { return !isCore(r) || CorePinned(r, core); });
}

// The package keeps one core-properties relationship, and it names the
// core part: the first that names it as its name is written stays, else the
// first of them is made to name it (its id and type kept); every other is
// removed, and a second core part one of them names goes with it. Where
// there is none, one is added. One that alone reaches a part the file
// keeps stays as it is, as every other relationship does.
void UpdatePlan::OneCoreRelationship(const std::string& core) {
  const PlacedRelationships& rels = s_.rootRelations;
  const std::string folded = FoldedPartName(core);
  // One that names it as written (not through dot or empty segments, which
  // readers resolve each their own way).
  const std::string_view document = s_.rootRels.View();
  const std::string escaped = FoldedPartName(Escaped(core));
  const auto names = [&](const PlacedRelationship& r) {
    const std::string_view written = document.substr(r.targetBegin, r.targetEnd - r.targetBegin);
    return !r.external && FoldedPartName(r.target) == folded &&
           FoldedPartName(written.substr(written.starts_with("/") ? 1 : 0)) == escaped;
  };
  const PlacedRelationship* kept = nullptr;
  for (const PlacedRelationship& r : rels.list) {
    if (r.kind == "core-properties" && names(r)) {
      kept = &r;
      break;
    }
  }
  XmlEdits edits;
  const auto element = [&](const std::string& id, const std::string& type) {
    return "<" + rels.root.prefix + "Relationship Id=\"" + Escaped(id) + "\" Type=\"" + Escaped(type) +
           "\" Target=\"" + Escaped(core) + "\"/>";
  };
  std::map<std::string, const std::string*> others;  // the parts the file has that those removed name: their types
  for (const PlacedRelationship& r : rels.list) {
    if (r.kind != "core-properties" || &r == kept || CorePinned(r, core)) continue;
    if (kept == nullptr) {
      kept = &r;
      edits.Replace(r.place.start, r.place.After(), element(r.id, r.type));
      continue;
    }
    edits.Remove(r.place.start, r.place.After());
    const std::string other = FoldedPartName(r.target);
    if (!r.external && other != folded && s_.Entry(other) != nullptr) others.emplace(other, nullptr);
  }
  // Their types, in one pass over each list of the content types (the
  // first of a name counts).
  std::map<std::string, const std::string*> byExtension;
  for (const auto& [other, type] : others) byExtension.emplace(PartExtension(other), nullptr);
  for (const ContentTypesPart::Entry& entry : s_.typesInfo.overrides) {
    const auto it = others.find(FoldedPartName(entry.key));
    if (it != others.end() && it->second == nullptr) it->second = &entry.type;
  }
  for (const ContentTypesPart::Entry& entry : s_.typesInfo.defaults) {
    const auto it = byExtension.find(entry.key);
    if (it != byExtension.end() && it->second == nullptr) it->second = &entry.type;
  }
  for (const auto& [other, given] : others) {
    const std::string* type = given != nullptr ? given : byExtension.at(PartExtension(other));
    if (type == nullptr || *type != kCorePropertiesType) continue;
    s_.dropped.insert(other);
    s_.dropped.insert(FoldedPartName(RelationshipsPart(other)));
  }
  if (kept == nullptr) {
    std::set<std::string> ids;
    for (const PlacedRelationship& r : rels.list) ids.insert(r.id);
    std::string id = "rId1";
    for (long n = 1; ids.count(id) != 0; ++n) id = "rId" + std::to_string(n);
    AppendChildren(edits, rels.root, element(id, kCoreRelationship));
  }
  if (!edits.Empty()) Edited(s_.rootRels, edits.Apply(document));
}

// A part is given its type by an override, unless the defaults give it by
// its extension.
void UpdatePlan::AddType(const std::string& part, const std::string& type) {
  const std::string folded = FoldedPartName(part);
  if (typed_.count(folded) != 0) return;
  typed_.insert(folded);
  // An override the part has already keeps its place; of another type,
  // it is given the part's.
  for (const ContentTypesPart::Entry& entry : s_.typesInfo.overrides) {
    if (FoldedPartName(entry.key) != folded || s_.dropped.count(folded) != 0) continue;
    if (entry.type != type) SetAttribute(typeEdits_, s_.types.View(), entry.place, "ContentType", type);
    return;
  }
  const std::string extension = PartExtension(part);
  if (!EndsWithText(folded, ".xml")) {
    for (const ContentTypesPart::Entry& entry : s_.typesInfo.defaults) {
      if (entry.key == extension && entry.type == type) return;
    }
  }
  typeAdditions_ += "<" + s_.typesInfo.root.prefix + "Override PartName=\"/" + Escaped(part) + "\" ContentType=\"" +
                    Escaped(type) + "\"/>";
}

void UpdatePlan::EditContentTypes() {
  for (const ContentTypesPart::Entry& entry : s_.typesInfo.overrides) {
    if (s_.dropped.count(FoldedPartName(entry.key)) != 0) typeEdits_.Remove(entry.place.start, entry.place.After());
  }
  for (const Own& own : own_) {
    const SheetPartNames& n = own.names;
    AddType(n.sheet, kWorksheetType);
    if (!n.comments.empty() || !n.drawing.empty()) AddType(RelationshipsPart(n.sheet), kRelationshipsType);
    if (!n.comments.empty()) {
      AddType(n.comments, kCommentsType);
      AddType(n.shapes, kShapesType);
    }
    if (!n.drawing.empty()) {
      AddType(n.drawing, kDrawingType);
      AddType(RelationshipsPart(n.drawing), kRelationshipsType);
    }
    for (size_t i = 0; i < n.media.size(); ++i) {
      const std::string& media = n.media[i];
      AddType(media, ImageType(media.substr(media.rfind('.') + 1)));
    }
  }
  AppendChildren(typeEdits_, s_.typesInfo.root, typeAdditions_);
  if (!typeEdits_.Empty()) Edited(s_.types, typeEdits_.Apply(s_.types.View()));
}

bool UpdatePlan::WriteOwn(ZipOut& zip, Own& own, std::set<std::string>& media, std::string& problem) {
  own.written = true;
  if (!WriteSheetParts(zip, *own.sheet, own.names, places_, SheetLook{own.selected, strict_}, problem)) return false;
  size_t m = 0;
  for (const SheetPicture& picture : own.sheet->pictures) {
    if (!picture.data) continue;
    const std::string& name = own.names.media[m++];
    if (!media.insert(name).second) continue;
    const std::vector<unsigned char>& bytes = *picture.data;
    if (!zip.Add(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) return false;
  }
  return true;
}

// The parts in the order the file had them, each of its own the program
// writes where its sheet was, those it adds at the end. The entries copied
// are read from the file as it was read (from the copy of its old content
// when it is written in place): one that another program changed since is
// not written into.
bool UpdatePlan::Write(const core::ReplacingOutput& out, std::string& problem) {
  std::error_code ignored;
  const std::string source =
      !out.kept.empty() && std::filesystem::equivalent(s_.path, out.target, ignored) ? out.kept : s_.path;
  // The copy is bounded by its bytes and steps; its time is the writer's,
  // which tabulates the program's sheets besides.
  const auto allowance = std::make_shared<ReadAllowance>(s_.allowance->bytesGiven, s_.allowance->memory.Budget(),
                                                         s_.allowance->stepsGiven, 0);
  const ZipReader from(source, allowance);
  if (!from.IsOpen() || !(PrintOf(from) == s_.print)) {
    problem = kChangedMeanwhile;
    return false;
  }
  std::map<std::string, Own*> ownByPart;
  for (Own& own : own_) ownByPart[FoldedPartName(own.names.sheet)] = &own;
  ZipOut zip(out.file);
  std::set<std::string> media;
  for (const EntryPrint& entry : s_.print) {
    const std::string folded = FoldedPartName(entry.name);
    if (s_.dropped.count(folded) != 0) continue;
    auto own = ownByPart.find(folded);
    auto edited = edited_.find(folded);
    bool ok = true;
    // Why a copy failed: its size, the old file's read, or the write (whose
    // cause the output itself tells).
    std::string why;
    if (own != ownByPart.end()) {
      ok = WriteOwn(zip, *own->second, media, problem);
    } else if (edited != edited_.end()) {
      ok = zip.Replace(entry.name, entry.stored, edited->second);
    } else if (entry.stored.packed > kLargestCopied || entry.stored.size > kLargestCopied) {
      ok = false;
      why = "it is 4 GiB or larger, more than the program writes into a workbook";
    } else {
      bool read = true, written = true;
      ok = zip.AddStored(entry.name, entry.stored, [&](const ZipOut::PackedBytes& put) {
        read = from.CopyStored(entry.name, [&](std::string_view piece) { return written = put(piece); });
        // A copy past the budget leaves the file too large, as a read does.
        if (!read && from.OverBudget()) throw PastBudget();
        return read;
      });
      if (!ok && !read && written) why = "its bytes could not be read as they are stored";
    }
    if (!ok) {
      if (problem.empty() && !why.empty()) problem = "the part " + ShownName(entry.name) + " could not be copied: " + why;
      if (problem.empty()) problem = "the part " + ShownName(entry.name) + " could not be copied";
      return false;
    }
  }
  for (Own& own : own_) {
    if (!own.written && !WriteOwn(zip, own, media, problem)) return false;
  }
  for (const auto& [name, bytes] : added_) {
    if (!zip.Add(name, bytes)) return false;
  }
  // What must hold of the package is checked on the new file before it
  // takes the old one's place: a fault the old file had is not the
  // update's.
  const ReadBudget budget{s_.allowance->bytesGiven, s_.allowance->memory.Budget(), s_.allowance->stepsGiven,
                          s_.allowance->clock.LimitNanoseconds()};
  std::vector<WrittenSheet> written;
  for (const Own& own : own_) written.push_back({own.sheet->name, own.names.sheet});
  return zip.Finish() && NewFileIsSound(out, source, problem, budget, written);
}

}  // namespace exports
