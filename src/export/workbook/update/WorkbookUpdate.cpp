#include "export/workbook/update/WorkbookUpdate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <iterator>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "export/workbook/reader/SheetCells.h"
#include "export/workbook/writer/SheetParts.h"
#include "export/workbook/reader/StylesPart.h"
#include "export/workbook/package/PackageCheck.h"
#include "export/workbook/package/WorkbookPackage.h"
#include "export/workbook/update/StylesEdit.h"
#include "export/workbook/update/UpdatePlan.h"
#include "export/workbook/update/UpdateState.h"
#include "export/workbook/xml/XmlEdits.h"
#include "export/workbook/zip/ZipDirectory.h"
#include "export/workbook/zip/ZipWriter.h"

namespace exports {

namespace {

CommentsOfPart ReadCommentsOf(const ZipReader& zip, std::string_view part) {
  CommentsOfPart comments;
  if (!ReadCommentsPart(zip, part, comments) && zip.Has(part)) throw DamagedPart();
  return comments;
}

// Content a user put on one of the program's sheets, by the element that
// holds it.
const char* LostBySheetElement(std::string_view element, const XmlAttributes& a) {
  static const std::pair<std::string_view, const char*> kLost[] = {
      {"f", "formulas"},
      {"mergeCell", "merged cells"},
      {"conditionalFormatting", "conditional formats"},
      {"dataValidation", "data validation"},
      {"hyperlink", "links"},
      {"autoFilter", "filters"},
      {"sortState", "sorting"},
      {"sheetProtection", "sheet protection"},
      {"protectedRange", "protected ranges"},
      {"tabColor", "a tab colour"},
      {"sparklineGroup", "sparklines"},
      {"scenario", "scenarios"},
      {"customSheetView", "custom views"},
      {"dataConsolidate", "data consolidation"}};
  for (const auto& [name, lost] : kLost) {
    if (element == name) return lost;
  }
  if (element == "pane") {
    const std::string_view state = Attribute(a, "state");
    return state == "frozen" || state == "frozenSplit" ? "frozen panes" : "split panes";
  }
  return nullptr;
}

// Content of a sheet's parts, by the kind of relationship that names it.
const char* LostByRelationship(std::string_view kind) {
  static const std::pair<std::string_view, const char*> kLost[] = {
      {"threadedComment", "comments"}, {"threadedComments", "comments"}, {"table", "tables"},
      {"pivotTable", "pivot tables"},  {"slicer", "slicers"},            {"slicers", "slicers"},
      {"image", "a background picture"}, {"control", "controls"},       {"ctrlProp", "controls"},
      {"oleObject", "embedded objects"}, {"package", "embedded objects"}, {"queryTable", "queries"},
      {"timeline", "timelines"}};
  for (const auto& [name, lost] : kLost) {
    if (kind == name) return lost;
  }
  return kind == "vmlDrawing" || kind == "comments" || kind == "drawing" || kind == "hyperlink" ||
                 kind == "printerSettings"
             ? nullptr
             : "other content";
}

// "the formulas", "the formulas and a tab colour"; "a chart" as it is.
std::string Definite(const std::string& kinds) { return kinds.compare(0, 2, "a ") == 0 ? kinds : "the " + kinds; }

// An encrypted workbook (one protected by a password to open) is a compound
// file that holds the encrypted package: it begins with that file's signature.
bool Encrypted(const std::string& path) {
  static constexpr unsigned char kCompoundFile[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  unsigned char head[sizeof kCompoundFile] = {};
  int error = 0;
  std::string failure;
  const int file = core::OpenUserFile(path, error, failure, core::OpenFor::kInParts);
  if (file < 0) return false;
  const bool read = ::pread(file, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head);
  ::close(file);
  return read && std::equal(std::begin(head), std::end(head), std::begin(kCompoundFile));
}

// "a, b and c"
std::string JoinKinds(const std::vector<std::string>& kinds) {
  std::string text;
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (i > 0) text += i + 1 == kinds.size() ? " and " : ", ";
    text += kinds[i];
  }
  return text;
}

}  // namespace

std::vector<EntryPrint> PrintOf(const ZipReader& zip) {
  std::vector<EntryPrint> print;
  for (size_t i = 0; i < zip.EntryCount(); ++i) {
    const std::string name(zip.EntryName(i));
    const std::optional<ZipReader::Stored> stored = zip.StoredAt(i);
    HoldRecord(zip, sizeof(EntryPrint), {name.size()});
    print.push_back({name, stored ? *stored : ZipReader::Stored{}});
  }
  return print;
}

namespace {

void AddKind(std::vector<std::string>& kinds, const char* kind) {
  if (kind != nullptr && std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.emplace_back(kind);
}

// The local name of a held part's first element; empty where it has none
// (or is not well-formed before it).
std::string RootName(const ZipReader& zip, const HeldPart& part) {
  struct Found {};
  std::string root;
  PlacedEvents events;
  events.start = [&](int, std::string_view name, const XmlAttributes&, const ElementPlace&) {
    root = std::string(name.substr(name.rfind(':') + 1));
    throw Found();
  };
  try {
    ParsePlaced(zip, part.View(), events);
  } catch (const Found&) {
    zip.Allowance()->clock.Sample();  // the parse stopped in its piece, before it looked at the clock
  }
  return root;
}

[[noreturn]] void Damaged(const ZipReader& zip) {
  if (zip.OverBudget()) throw PastBudget();
  throw DamagedPart();
}

}  // namespace

void WorkbookUpdate::State::ReadPackage() {
  // Each entry by its name as the package compares them (a node of the
  // map, and the two names).
  constexpr size_t kNodeBytes = 4 * sizeof(void*) + 2 * sizeof(std::string);
  for (size_t i = 0; i < zip->EntryCount(); ++i) {
    HoldRecord(*zip, kNodeBytes, {zip->EntryName(i).size(), zip->EntryName(i).size()});
    entries.emplace(FoldedPartName(zip->EntryName(i)), zip->EntryName(i));
  }
  print = PrintOf(*zip);
  if (!Hold("[Content_Types].xml", types) || !Hold("_rels/.rels", rootRels)) {
    throw std::runtime_error("it is not a workbook (it lacks the list of its parts)");
  }
  ReadNamed(types.name, [&] { return ReadContentTypes(*zip, types, typesInfo); });
  ReadNamed(rootRels.name, [&] { return ReadPlacedRelationships(*zip, rootRels, rootRelations); });
  const PlacedRelationship* document = rootRelations.OfKind("officeDocument");
  if (document == nullptr || Entry(document->target) == nullptr) {
    throw std::runtime_error("it is not a workbook (it names no workbook part)");
  }
  Hold(*Entry(document->target), workbook);
  ReadNamed(workbook.name, [&] { return ReadWorkbookPart(*zip, workbook, workbookInfo); });
  if (!Hold(RelationshipsPart(workbook.name), workbookRels)) {
    throw std::runtime_error("it is not a workbook (its sheets cannot be found)");
  }
  ReadNamed(workbookRels.name, [&] { return ReadPlacedRelationships(*zip, workbookRels, workbookRelations); });
  for (const PlacedRelationship& r : workbookRelations.list) {
    HoldRecord(*zip, kNodeBytes);
    workbookRelationById.emplace(r.id, &r);
  }
  FindCoreProperties();
  if (!corePart.empty() && coreRelation != nullptr && Entry(coreRelation->target) != nullptr) {
    Hold(corePart, core);
    ReadNamed(core.name, [&] { return ReadCorePart(*zip, core, coreInfo); });
  } else if (!corePart.empty()) {
    // One nothing reaches that cannot be read is left as it is (and a core
    // part made besides): the workbook is not damaged for it.
    bool read = false;
    try {
      read = HoldPart(*zip, corePart, core) && core.present && ReadCorePart(*zip, core, coreInfo);
    } catch (const DamagedPart&) {
    }
    if (zip->OverBudget()) throw PastBudget();
    if (!read) {
      corePart.clear();
      core.present = false;
      core.bytes.clear();
      coreInfo = CorePart{};
    }
  }
  title = coreInfo.titleText;
  FindLiveSheets();
}

// The core part is told by its content type: the types of the parts the
// core-properties relationships name are found in one pass over each list
// of the content types (the first of a name counts).
void WorkbookUpdate::State::FindCoreProperties() {
  constexpr size_t kNodeBytes = 4 * sizeof(void*) + sizeof(std::string) + sizeof(std::optional<std::string>);
  using Types = std::map<std::string, std::optional<std::string>>;
  Types byPart, byExtension;
  for (const PlacedRelationship& r : rootRelations.list) {
    if (r.kind != "core-properties" || r.target.empty()) continue;
    HoldRecord(*zip, 2 * kNodeBytes, {r.target.size()});
    byPart.emplace(FoldedPartName(r.target), std::nullopt);
    byExtension.emplace(PartExtension(r.target), std::nullopt);
  }
  const auto take = [](Types& types, const std::string& key, const std::string& type) {
    const auto it = types.find(key);
    if (it != types.end() && !it->second) it->second = type;
  };
  for (const ContentTypesPart::Entry& entry : typesInfo.overrides) take(byPart, FoldedPartName(entry.key), entry.type);
  for (const ContentTypesPart::Entry& entry : typesInfo.defaults) take(byExtension, entry.key, entry.type);
  const auto typeOf = [&](const std::string& folded) -> const std::string* {
    const std::optional<std::string>& given = byPart.at(folded);
    const std::optional<std::string>& byDefault = byExtension.at(PartExtension(folded));
    return given ? &*given : byDefault ? &*byDefault : nullptr;
  };
  const auto present = [&](const std::string& folded) { return Entry(folded) != nullptr; };
  // A part typed only as XML is the core part where it is read whole as
  // the core properties (the program edits it, and gives it its type).
  const auto heldAsCore = [&](const std::string& folded) {
    HeldPart part(zip->Memory());
    CorePart info;
    bool read = false;
    try {
      read = HoldPart(*zip, *Entry(folded), part) && part.present && ReadCorePart(*zip, part, info) &&
             info.root.name == "coreProperties";
    } catch (const DamagedPart&) {
    }
    if (zip->OverBudget()) throw PastBudget();
    return read;
  };
  coreRelation = CoreRelationship(rootRelations, typeOf, present, heldAsCore);
  // Where no relationship names a core part the file has, one the content
  // types type as core properties under the name readers look for (and
  // some read there alone) is taken: its relationship is pointed at it.
  const std::string* named = coreRelation != nullptr ? Entry(coreRelation->target) : nullptr;
  const std::string* usual = Entry("docProps/core.xml");
  if (named == nullptr && usual != nullptr && TypedAs(*usual, kCorePropertiesType)) named = usual;
  if (named != nullptr) corePart = *named;
}

// A worksheet is live while its cell A1 carries the marker, whatever its
// name. A sheet whose relationships or comments cannot be read is not live
// (it is the user's to mend, and is kept as stored).
void WorkbookUpdate::State::FindLiveSheets() {
  for (const ListedSheet& sheet : workbookInfo.sheets) {
    const std::string part = SheetPart(sheet);
    if (part.empty()) continue;
    try {
      for (const auto& [id, r] : RelationshipsOf(part)) {
        const std::string* comments = r.type == "comments" ? Entry(r.target) : nullptr;
        if (comments != nullptr && ReadCommentsOf(*zip, *comments).marker) {
          live.push_back(sheet.name);
          break;
        }
      }
    } catch (const DamagedPart&) {
      if (zip->OverBudget()) throw PastBudget();
    }
  }
}

void WorkbookUpdate::State::ReadStyles() {
  if (stylesRead) return;
  stylesRead = true;
  for (const PlacedRelationship& r : workbookRelations.list) {
    if (r.kind != "styles" || r.external) continue;
    stylesRelation = &r;
    break;
  }
  const PlacedRelationship* r = stylesRelation;
  const std::string* part = r != nullptr ? Entry(r->target) : nullptr;
  // A part the relationship names that the file lacks: the sheets' formats
  // are not known, and the workbook is not written into.
  stylesMissing = r != nullptr && !r->target.empty() && part == nullptr;
  if (stylesMissing) return;
  // A part of another type (a sheet, the theme) is never edited as the
  // styles; one typed as styles, or only as any XML (or not at all), is,
  // where its element is the styles'.
  const std::string* named = part;
  if (part != nullptr && !HeldAsStyles(*part)) part = nullptr;
  if (part == nullptr) {
    part = PartTypedAs(kStylesType, PartFolder(workbook.name) + "styles.xml");
    if (part != nullptr && (part == named || !HeldAsStyles(*part))) part = nullptr;
    stylesRepointed = true;
  }
  if (part == nullptr) {
    styles.present = false;
    styles.bytes.clear();
    return;
  }
  ReadNamed(styles.name, [&] { return ReadStylesPlaces(*zip, styles, styleTable, stylesInfo); });
}

bool WorkbookUpdate::State::HeldAsStyles(const std::string& part) {
  if (!TypedAs(part, kStylesType) && !PlainXmlType(TypeOf(part))) return false;
  Hold(part, styles);
  if (RootName(*zip, styles) == "styleSheet") return true;
  if (zip->OverBudget()) throw PastBudget();
  return false;
}

// The program's cell formats in the styles part (StylesEdit.h), planned
// before anything is asked: a part the edit cannot give them refuses the
// export before its question. One of the program's own (none, or an empty
// one) is replaced whole by the plan.
void WorkbookUpdate::State::PlanStyles() {
  stylesText.clear();
  stylePlaces.clear();
  stylesFault.clear();
  if (!styles.present || stylesInfo.root.Single()) return;
  try {
    stylesText = WithOwnFormats(styles.View(), stylesInfo, styleTable, stylePlaces);
  } catch (const std::logic_error& fault) {
    stylesFault = fault.what();
  }
}

// What the program's sheet holds that it does not write.
std::vector<std::string> WorkbookUpdate::State::LostOn(size_t listed, bool picture) {
  std::vector<std::string> kinds;
  const ListedSheet& sheet = workbookInfo.sheets[listed];
  const PlacedRelationship* r = SheetRelationship(sheet);
  // Listed under no relationship, or one of a part that is no sheet: there
  // is no sheet to lose (the part stays, and the sheet is given its own).
  if (r == nullptr || (!r->external && !IsSheetKind(r->kind))) return kinds;
  if (r->kind != "worksheet") {
    AddKind(kinds, r->kind == "chartsheet" ? "a chart" : "a sheet of another kind");
    return kinds;
  }
  const std::string part = SheetPart(sheet);
  if (part.empty()) return kinds;
  LostOnWorksheet(part, kinds);
  EachRelationshipOf(part, [&](const Relationship& rel) {
    if (rel.external) {
      AddKind(kinds, rel.type == "hyperlink" ? nullptr : "links to other files");
      return;
    }
    const std::string* target = Entry(rel.target);
    if (rel.type == "comments" && target != nullptr) {
      const CommentsOfPart comments = ReadCommentsOf(*zip, *target);
      if (comments.count != (comments.marker ? 1 : 0)) AddKind(kinds, "comments");
    } else if (rel.type == "drawing" && target != nullptr) {
      LostInDrawing(*target, picture, kinds);
    } else {
      AddKind(kinds, LostByRelationship(rel.type));
    }
  });
  return kinds;
}

void WorkbookUpdate::State::LostOnWorksheet(const std::string& part, std::vector<std::string>& kinds) {
  XmlEvents events;
  events.start = [&](std::string_view element, const XmlAttributes& a) {
    if (element == "c") {
      // A cell of the workbook's default format (none given) is not one the
      // user formatted.
      const std::string_view style = Attribute(a, "s");
      const long index = style.empty() ? 0 : UnsignedNumber(style, 9);
      if (index < 0 || (index > 0 && !styleTable.Of(static_cast<size_t>(index)).known)) AddKind(kinds, "formatting");
      return;
    }
    if (element == "row" || element == "col") {
      if (IsSet(Attribute(a, "hidden"))) AddKind(kinds, element == "row" ? "hidden rows" : "hidden columns");
      const std::string_view level = Attribute(a, "outlineLevel");
      if (!level.empty() && level != "0") AddKind(kinds, "outline groups");
      const std::string_view style = Attribute(a, "style");
      if (IsSet(Attribute(a, "customFormat")) || (element == "col" && !style.empty() && style != "0")) {
        AddKind(kinds, "formatting");
      }
      return;
    }
    AddKind(kinds, LostBySheetElement(element, a));
  };
  if (!zip->Parse(part, events)) Damaged(*zip);
}

void WorkbookUpdate::State::LostInDrawing(const std::string& part, bool picture, std::vector<std::string>& kinds) {
  XmlEvents events;
  events.start = [&](std::string_view element, const XmlAttributes&) {
    if (element == "graphicFrame") AddKind(kinds, "charts");
    if (element == "sp" || element == "cxnSp" || element == "grpSp") AddKind(kinds, "shapes");
    if (element == "pic" && !picture) AddKind(kinds, "pictures");
  };
  if (!zip->Parse(part, events)) Damaged(*zip);
}

// The parts only the replaced sheets lead to go with them: those that no
// part kept leads to, through the relationships of every part reached from
// the package (what no relationship reaches, as the folders of resource
// forks some archivers add, is neither read nor dropped).
void WorkbookUpdate::State::PlanDrops(const std::vector<size_t>& replaced) {
  std::map<std::string, std::vector<std::string>> leadsTo;  // folded, as they are read
  const auto targetsOf = [&](const std::string& part) -> const std::vector<std::string>& {
    auto it = leadsTo.find(part);
    if (it != leadsTo.end()) return it->second;
    HoldRecord(*zip, 4 * sizeof(void*) + sizeof(std::string) + sizeof(std::vector<std::string>), {part.size()});
    std::vector<std::string>& targets = leadsTo[part];
    const std::string* entry = part.empty() ? nullptr : Entry(part);
    const std::string name = part.empty() ? std::string() : entry != nullptr ? *entry : std::string();
    if (!part.empty() && entry == nullptr) return targets;
    const std::string* rels = Entry(RelationshipsPart(name));
    if (rels == nullptr) return targets;
    ReadNamed(*rels, [&] {
      EachRelationshipOf(SourceOfRelationships(*rels), [&](const Relationship& r) {
        if (r.external || r.target.empty()) return;
        HoldRecord(*zip, sizeof(std::string), {r.target.size()});
        targets.push_back(FoldedPartName(r.target));
      });
      return true;
    });
    return targets;
  };
  std::set<std::string> replacedParts, oldTargets;
  for (size_t listed : replaced) {
    const ListedSheet& sheet = workbookInfo.sheets[listed];
    const PlacedRelationship* r = SheetRelationship(sheet);
    if (r == nullptr || r->external || r->target.empty() || !IsSheetKind(r->kind)) continue;
    (r->kind == "worksheet" ? replacedParts : oldTargets).insert(FoldedPartName(r->target));
  }
  const auto walk = [&](std::deque<std::string> from, bool throughReplaced, Edges passed) {
    std::set<std::string> reached;
    while (!from.empty()) {
      const std::string part = std::move(from.front());
      from.pop_front();
      if (reached.count(part) != 0) continue;
      HoldRecord(*zip, 4 * sizeof(void*) + sizeof(std::string), {part.size()});
      reached.insert(part);
      if (!throughReplaced && replacedParts.count(part) != 0) continue;
      for (const std::string& target : targetsOf(part)) {
        const auto edge = passed.find({part, target});
        if (edge != passed.end() && edge->second > 0) {
          --edge->second;
          continue;
        }
        if (throughReplaced || oldTargets.count(target) == 0) from.push_back(target);
      }
    }
    return reached;
  };
  const std::set<std::string> kept = walk({""}, false, {});
  named = kept;
  PinPartsOnlyMovedReach([&](const Edges& moved) { return walk({""}, false, moved); });
  std::deque<std::string> start(oldTargets.begin(), oldTargets.end());
  for (const std::string& part : replacedParts) {
    const std::vector<std::string>& targets = targetsOf(part);
    start.insert(start.end(), targets.begin(), targets.end());
    dropped.insert(FoldedPartName(RelationshipsPart(part)));
  }
  for (const std::string& part : walk(start, true, {})) {
    if (kept.count(part) != 0 || replacedParts.count(part) != 0) continue;
    dropped.insert(part);
    dropped.insert(FoldedPartName(RelationshipsPart(part)));
  }
}

// The parts the file has that the package reaches (as `reachedWithout`
// walks it) only through the relationships the edit may move: the
// core-properties relationships, and a styles relationship that names no
// styles part.
void WorkbookUpdate::State::PinPartsOnlyMovedReach(
    const std::function<std::set<std::string>(const Edges& moved)>& reachedWithout) {
  Edges moved;
  for (const PlacedRelationship& r : rootRelations.list) {
    if (r.kind == "core-properties" && !r.external && !r.target.empty()) ++moved[{"", FoldedPartName(r.target)}];
  }
  if (StylesRelationshipMoved() && !stylesRelation->target.empty()) {
    ++moved[{FoldedPartName(workbook.name), FoldedPartName(stylesRelation->target)}];
  }
  if (moved.empty()) return;
  const std::set<std::string> reached = reachedWithout(moved);
  for (const auto& [edge, count] : moved) {
    if (Entry(edge.second) != nullptr && reached.count(edge.second) == 0) pinned.insert(edge.second);
  }
}

// Whether the calculation chain names a cell of those sheets: its cells
// give their sheet's number, or take the one of the cell before.
bool WorkbookUpdate::State::CalcChainNames(const std::set<long>& sheetIds) {
  const PlacedRelationship* r = workbookRelations.OfKind("calcChain");
  const std::string* part = r != nullptr ? Entry(r->target) : nullptr;
  if (part == nullptr) return false;
  bool names = false;
  long sheet = 0;
  XmlEvents events;
  events.start = [&](std::string_view element, const XmlAttributes& a) {
    if (element != "c") return;
    const std::string_view id = Attribute(a, "i");
    if (!id.empty()) sheet = Digits(id, 9);
    names = names || sheetIds.count(sheet) != 0;
  };
  ReadNamed(*part, [&] { return zip->Parse(*part, events); });
  if (names) calcChain = *part;
  return names;
}

namespace {

// The blocks of ids a note drawing's idmap claims ("1", "1,3"), up to its
// closing quote where the value is read from the text.
void ClaimShapeBlocks(std::string_view value, std::set<long>& blocks) {
  long number = 0;
  bool digits = false;
  for (const char c : value) {
    if (c >= '0' && c <= '9') {
      number = std::min(number * 10 + (c - '0'), 1L << 30);
      digits = true;
      continue;
    }
    if (digits) blocks.insert(number);
    number = 0;
    digits = false;
    if (c == '"' || c == '\'') return;
  }
  if (digits) blocks.insert(number);
}

}  // namespace

// The note shapes of every sheet share one workbook's ids: each drawing of
// them claims blocks of 1,024 (the data of its "idmap"). Those of the parts
// kept are read from them through the parser. A drawing that is not
// well-formed XML (as some writers leave the markup of their shapes) is
// searched as text for what it claims, so that no new block takes one of
// its own.
void WorkbookUpdate::State::UsedShapeBlocks() {
  shapeBlocks.clear();
  for (const auto& [folded, name] : entries) {
    if (!EndsWithText(folded, ".vml") || dropped.count(folded) != 0) continue;
    ReadText text(zip->Memory());
    if (!zip->Unpack(name, [&](std::string_view piece) {
          text.append(piece);
          return true;
        })) {
      continue;
    }
    std::set<long> claimed;
    XmlEvents events;
    events.start = [&](std::string_view element, const XmlAttributes& a) {
      if (element == "idmap") ClaimShapeBlocks(Attribute(a, "data"), claimed);
    };
    if (!ParseHeld(*zip, text, events)) {
      if (zip->OverBudget()) throw PastBudget();
      claimed.clear();
      for (size_t at = text.find("idmap"); at != ReadText::npos; at = text.find("idmap", at + 5)) {
        const size_t data = text.find("data=", at);
        const size_t end = data == ReadText::npos ? ReadText::npos : text.find_first_of(">", data);
        if (data == ReadText::npos || end == ReadText::npos) break;
        ClaimShapeBlocks(std::string_view(text).substr(data + 6, end - data - 6), claimed);
      }
    }
    shapeBlocks.insert(claimed.begin(), claimed.end());
  }
}

WorkbookUpdate::WorkbookUpdate() = default;
WorkbookUpdate::~WorkbookUpdate() = default;

UpdateRead WorkbookUpdate::Read(const std::string& path, std::string& problem, const ReadBudget& budget) {
  state_.reset();
  core::RecoverInterruptedWrite(path);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return UpdateRead::Missing;
    problem = std::strerror(errno);
    return UpdateRead::NotOpened;
  }
  if (S_ISDIR(info.st_mode)) {
    problem = std::strerror(EISDIR);
    return UpdateRead::NotOpened;
  }
  // A file reached through one of the program's own descriptors is written
  // at the descriptor's offset, never anew.
  if (S_ISREG(info.st_mode) && core::WritesThroughDescriptor(path)) {
    problem = CannotExportInto(kOwnDescriptorsFile);
    return UpdateRead::Unreadable;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = "not a file that holds a workbook";
    return UpdateRead::Unreadable;
  }
  const auto allowance =
      std::make_shared<ReadAllowance>(budget.unpackedBytes, budget.heldBytes, budget.steps, budget.cpuNanoseconds);
  state_ = std::make_unique<State>(allowance);
  State& s = *state_;
  s.path = path;
  try {
    s.zip = std::make_unique<ZipReader>(path, allowance);
    if (!s.zip->IsOpen() && s.zip->OpenCause().empty() && Encrypted(path)) {
      problem = "it is encrypted (protected by a password to open)";
      s.zip.reset();
      return UpdateRead::NotOpened;
    }
    if (!s.zip->IsOpen()) {
      const bool opened = s.zip->OpenCause().empty();
      problem = !opened ? s.zip->OpenCause() : s.zip->Fault().empty() ? "not a workbook file" : s.zip->Fault();
      s.zip.reset();
      return opened ? UpdateRead::Unreadable : UpdateRead::NotOpened;
    }
    s.ReadPackage();
    allowance->clock.Sample();
    return UpdateRead::Read;
  } catch (const PastBudget&) {
    problem = kTooLargeToRead;
  } catch (const DamagedPart&) {
    problem = allowance->Over() ? kTooLargeToRead : "a part of the file is damaged";
  } catch (const std::exception& error) {
    problem = allowance->Over() ? std::string(kTooLargeToRead) : error.what();
  }
  s.zip.reset();
  return UpdateRead::Unreadable;
}

const std::string& WorkbookUpdate::Title() const {
  static const std::string none;
  return state_ ? state_->title : none;
}

std::vector<std::string> WorkbookUpdate::SheetNames() const {
  std::vector<std::string> names;
  if (!state_) return names;
  for (const ListedSheet& sheet : state_->workbookInfo.sheets) names.push_back(sheet.name);
  return names;
}

std::vector<std::string> WorkbookUpdate::LiveSheets() const { return state_ ? state_->live : std::vector<std::string>{}; }

UpdateRead WorkbookUpdate::Prepare(const std::vector<std::string>& sheets, const std::vector<bool>& pictureSheets,
                                   std::string& problem) {
  State& s = *state_;
  s.planned = sheets;
  s.pictures = pictureSheets;
  s.pictures.resize(sheets.size(), false);
  s.listedOf.assign(sheets.size(), -1);
  s.dropped.clear();
  s.pinned.clear();
  s.lost.clear();
  s.lostCount = 0;
  s.calcChain.clear();
  s.movedOff.assign(sheets.size(), false);
  std::vector<size_t> replaced;
  std::set<long> replacedIds;
  for (size_t i = 0; i < sheets.size(); ++i) {
    const std::string key = SheetNameKey(sheets[i]);
    for (size_t k = 0; k < s.workbookInfo.sheets.size(); ++k) {
      if (SheetNameKey(s.workbookInfo.sheets[k].name) != key) continue;
      s.listedOf[i] = static_cast<long>(k);
      replacedIds.insert(s.workbookInfo.sheets[k].sheetId);
      break;
    }
  }
  // Two listed sheets on one part: the part stays with a sheet of the
  // user's listed there, else with the first of the program's; each other
  // sheet of the program's there is given a part of its own.
  for (size_t i = 0; i < sheets.size(); ++i) {
    if (s.listedOf[i] < 0) continue;
    const std::string part = FoldedPartName(s.SheetPart(s.workbookInfo.sheets[static_cast<size_t>(s.listedOf[i])]));
    for (size_t k = 0; k < s.workbookInfo.sheets.size() && !part.empty(); ++k) {
      if (static_cast<long>(k) == s.listedOf[i] || FoldedPartName(s.SheetPart(s.workbookInfo.sheets[k])) != part) continue;
      const auto other = std::find(s.listedOf.begin(), s.listedOf.end(), static_cast<long>(k));
      if (other == s.listedOf.end() || other < s.listedOf.begin() + static_cast<long>(i)) s.movedOff[i] = true;
    }
    if (!s.movedOff[i]) replaced.push_back(static_cast<size_t>(s.listedOf[i]));
  }
  try {
    s.ReadStyles();
    s.PlanStyles();
    for (size_t i = 0; i < sheets.size(); ++i) {
      if (s.listedOf[i] < 0 || s.movedOff[i]) continue;
      std::vector<std::string> kinds;
      try {
        kinds = s.LostOn(static_cast<size_t>(s.listedOf[i]), s.pictures[i]);
      } catch (const DamagedPart&) {
        // A damaged part of one of the program's sheets goes with the sheet,
        // as the rest of it does.
        if (s.zip->OverBudget()) throw PastBudget();
      }
      if (kinds.empty()) continue;
      ++s.lostCount;
      s.lost.push_back(Definite(JoinKinds(kinds)) + " on its sheet \"" +
                       ShownName(s.workbookInfo.sheets[static_cast<size_t>(s.listedOf[i])].name) + "\"");
    }
    s.PlanDrops(replaced);
    if (!replacedIds.empty() && s.CalcChainNames(replacedIds)) s.dropped.insert(FoldedPartName(s.calcChain));
    s.UsedShapeBlocks();
    s.allowance->clock.Sample();
    s.prepared = true;
    // The file is let go (and the writers' lock with it) while the user is
    // asked and before it is written: the write copies its parts from it
    // anew, once it has found it as it was read.
    s.zip.reset();
    return UpdateRead::Read;
  } catch (const PastBudget&) {
    problem = kTooLargeToRead;
  } catch (const DamagedPart&) {
    problem = s.allowance->Over() ? kTooLargeToRead : "a part of the file is damaged";
  } catch (const std::exception& error) {
    problem = s.allowance->Over() ? std::string(kTooLargeToRead) : error.what();
  }
  s.zip.reset();
  return UpdateRead::Unreadable;
}


FileWrite WorkbookUpdate::Write(const std::vector<Sheet>& sheets, const std::string& title, std::string& problem) {
  problem.clear();
  State& s = *state_;
  if (!s.prepared || sheets.size() != s.planned.size()) {
    problem = "the sheets written are not those planned";
    return FileWrite::NotWritten;
  }
  std::set<std::string> keys;
  for (size_t i = 0; i < sheets.size(); ++i) {
    if (!WritableSheetName(sheets[i].name) || SheetNameKey(sheets[i].name) != SheetNameKey(s.planned[i]) ||
        !keys.insert(SheetNameKey(sheets[i].name)).second) {
      problem = "sheet name \"" + sheets[i].name + "\" refused";
      return FileWrite::NotWritten;
    }
  }
  if (static_cast<long>(s.workbookInfo.sheets.size() + sheets.size()) > kMostSheets) {
    problem = "more sheets than a workbook holds";
    return FileWrite::NotWritten;
  }
  UpdatePlan plan(s, sheets, title);
  try {
    plan.Make();
  } catch (const PastBudget&) {
    problem = kTooLargeToRead;
    return FileWrite::NotWritten;
  } catch (const std::exception& error) {
    problem = IsExportRefusal(error.what()) ? error.what() : std::string("the workbook could not be edited: ") + error.what();
    return FileWrite::NotWritten;
  }
  std::string cause;
  const FileWrite outcome = WriteReplacingWith(
      s.path,
      [&](const core::ReplacingOutput& out) {
        try {
          return plan.Write(out, problem) ||
                 (problem.empty() && (problem = "the workbook could not be written whole (a write failed, or it is "
                                                "larger than a workbook file can be)",
                                      false));
        } catch (const GridRangeError& error) {
          problem = std::string("a report could not be tabulated: ") + error.what();
        } catch (const PastBudget&) {
          problem = kTooLargeToRead;
        } catch (const std::exception& error) {
          problem = error.what();
        }
        return false;
      },
      &cause);
  if (outcome == FileWrite::NotOpened) problem = "cannot open " + s.path + (cause.empty() ? "" : ": " + cause);
  else if (outcome == FileWrite::NotWritten && !cause.empty()) problem = cause;
  return outcome;
}

const std::vector<std::string>& WorkbookUpdate::Lost() const { return state_->lost; }
size_t WorkbookUpdate::LostCount() const { return state_->lostCount; }

ReadTaken WorkbookUpdate::Taken() const {
  return state_ ? ReadTakenBy(*state_->allowance, state_->allowance->clock.SpentNow()) : ReadTaken{};
}

}  // namespace exports
