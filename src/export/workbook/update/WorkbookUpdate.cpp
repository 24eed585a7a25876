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
#include <set>
#include <stdexcept>

#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "export/workbook/reader/SheetCells.h"
#include "export/workbook/writer/SheetParts.h"
#include "export/workbook/reader/StylesPart.h"
#include "export/workbook/package/PackageCheck.h"
#include "export/workbook/package/WorkbookPackage.h"
#include "export/workbook/xml/XmlEdits.h"
#include "export/workbook/zip/ZipDirectory.h"
#include "export/workbook/zip/ZipWriter.h"

namespace exports {

namespace {

const char* const kCoreRelationship =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
const char* const kDublinCore = "http://purl.org/dc/elements/1.1/";

// Part names are compared as the package compares them: ASCII case aside.
std::string Folded(std::string_view name) { return FoldedPartName(name); }

std::string FolderOf(std::string_view part) {
  const size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// The part whose relationships a relationships part holds ("" for the
// package's own).
std::string SourceOfRelationships(std::string_view rels) {
  const size_t at = rels.rfind("_rels/");
  if (at == std::string_view::npos || rels.size() < at + 6 + 5) return {};
  return std::string(rels.substr(0, at)) + std::string(rels.substr(at + 6, rels.size() - at - 6 - 5));
}

bool EndsWith(std::string_view text, std::string_view end) { return EndsWithText(text, end); }

// What a zip's directory says of one entry: the update copies the entries
// as they were when it read them, or nothing.
struct EntryPrint {
  std::string name;
  ZipReader::Stored stored;
  bool operator==(const EntryPrint& other) const {
    return name == other.name && stored.crc == other.stored.crc && stored.packed == other.stored.packed &&
           stored.size == other.stored.size && stored.method == other.stored.method;
  }
};

std::vector<EntryPrint> PrintOf(const ZipReader& zip) {
  std::vector<EntryPrint> print;
  for (size_t i = 0; i < zip.EntryCount(); ++i) {
    const std::string name(zip.EntryName(i));
    const std::optional<ZipReader::Stored> stored = zip.StoredAs(name);
    HoldRecord(zip, sizeof(EntryPrint), {name.size()});
    print.push_back({name, stored ? *stored : ZipReader::Stored{}});
  }
  return print;
}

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
  const int file = core::OpenUserFile(path, error, failure);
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

struct WorkbookUpdate::State {
  std::string path;
  std::shared_ptr<ReadAllowance> allowance;
  std::unique_ptr<ZipReader> zip;
  std::vector<EntryPrint> print;
  std::map<std::string, std::string> entries;  // by folded name

  explicit State(const std::shared_ptr<ReadAllowance>& given)
      : allowance(given), types(given->memory), rootRels(given->memory), workbook(given->memory),
        workbookRels(given->memory), styles(given->memory), core(given->memory), styleTable(given->memory) {}

  HeldPart types, rootRels, workbook, workbookRels, styles, core;
  ContentTypesPart typesInfo;
  PlacedRelationships rootRelations, workbookRelations;
  WorkbookPart workbookInfo;
  CorePart coreInfo;
  Styles styleTable;
  StylesPartPlaces stylesInfo;
  bool stylesRead = false;
  std::string title;
  std::vector<std::string> live;

  // What Prepare planned: the program's sheets, by name, each with its place
  // among the sheets listed (-1: a new one).
  bool prepared = false;
  std::vector<std::string> planned;
  std::vector<bool> pictures;
  std::vector<long> listedOf;
  // Of each, whether it leaves the part it is listed on to a sheet of the
  // user's (or to another of its own listed there) and takes a new one.
  std::vector<bool> movedOff;
  std::set<std::string> dropped;  // folded
  // Every part a relationship of a part kept names (folded), whether it is
  // in the file or not: no new part takes such a name.
  std::set<std::string> named;
  std::vector<std::string> lost;
  size_t lostCount = 0;
  std::string calcChain;  // the calculation chain dropped, if it is
  std::set<long> shapeBlocks;  // of the note shapes kept

  // Reading.
  const std::string* Entry(std::string_view name) const {
    auto it = entries.find(Folded(name));
    return it == entries.end() ? nullptr : &it->second;
  }
  bool Hold(const std::string& name, HeldPart& part) {
    const std::string* entry = Entry(name);
    if (!HoldPart(*zip, entry != nullptr ? *entry : name, part)) throw DamagedPart();
    return part.present;
  }
  const PlacedRelationship* SheetRelationship(const ListedSheet& sheet) const {
    return workbookRelations.WithId(sheet.relationship);
  }
  std::string SheetPart(const ListedSheet& sheet) const {
    const PlacedRelationship* r = SheetRelationship(sheet);
    if (r == nullptr || r->kind != "worksheet") return {};
    const std::string* entry = Entry(r->target);
    return entry != nullptr ? *entry : std::string();
  }
  Relationships RelationshipsOf(const std::string& part) const {
    Relationships relationships(zip->Memory());
    if (!ReadRelationships(*zip, part, relationships)) throw DamagedPart();
    return relationships;
  }
  void ReadPackage();
  void FindLiveSheets();
  void ReadStyles();
  // Preparing.
  void PlanDrops(const std::vector<size_t>& replaced);
  std::vector<std::string> LostOn(size_t listed, bool picture);
  void LostOnWorksheet(const std::string& part, std::vector<std::string>& kinds);
  void LostInDrawing(const std::string& part, bool picture, std::vector<std::string>& kinds);
  bool CalcChainNames(const std::set<long>& sheetIds);
  void UsedShapeBlocks();
};

namespace {

void AddKind(std::vector<std::string>& kinds, const char* kind) {
  if (kind != nullptr && std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.emplace_back(kind);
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
    entries.emplace(Folded(zip->EntryName(i)), zip->EntryName(i));
  }
  print = PrintOf(*zip);
  if (!Hold("[Content_Types].xml", types) || !Hold("_rels/.rels", rootRels)) {
    throw std::runtime_error("it is not a workbook (it lacks the list of its parts)");
  }
  if (!ReadContentTypes(*zip, types, typesInfo) || !ReadPlacedRelationships(*zip, rootRels, rootRelations)) {
    Damaged(*zip);
  }
  const PlacedRelationship* document = rootRelations.OfKind("officeDocument");
  if (document == nullptr || Entry(document->target) == nullptr) {
    throw std::runtime_error("it is not a workbook (it names no workbook part)");
  }
  if (!Hold(*Entry(document->target), workbook) || !ReadWorkbookPart(*zip, workbook, workbookInfo)) Damaged(*zip);
  if (!Hold(RelationshipsPart(workbook.name), workbookRels)) {
    throw std::runtime_error("it is not a workbook (its sheets cannot be found)");
  }
  if (!ReadPlacedRelationships(*zip, workbookRels, workbookRelations)) Damaged(*zip);
  const PlacedRelationship* properties = rootRelations.OfKind("core-properties");
  if (properties != nullptr && Entry(properties->target) != nullptr) {
    Hold(*Entry(properties->target), core);
    if (!ReadCorePart(*zip, core, coreInfo)) Damaged(*zip);
    title = coreInfo.titleText;
  }
  FindLiveSheets();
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
  const PlacedRelationship* r = workbookRelations.OfKind("styles");
  const std::string* part = r != nullptr ? Entry(r->target) : nullptr;
  if (part == nullptr) return;
  Hold(*part, styles);
  if (!ReadStylesPlaces(*zip, styles, styleTable, stylesInfo)) Damaged(*zip);
}

// What the program's sheet holds that it does not write.
std::vector<std::string> WorkbookUpdate::State::LostOn(size_t listed, bool picture) {
  std::vector<std::string> kinds;
  const ListedSheet& sheet = workbookInfo.sheets[listed];
  const PlacedRelationship* r = SheetRelationship(sheet);
  if (r == nullptr || r->kind != "worksheet") {
    AddKind(kinds, r != nullptr && r->kind == "chartsheet" ? "a chart" : "a sheet of another kind");
    return kinds;
  }
  const std::string part = SheetPart(sheet);
  if (part.empty()) return kinds;
  LostOnWorksheet(part, kinds);
  for (const auto& [id, rel] : RelationshipsOf(part)) {
    if (rel.external) {
      AddKind(kinds, rel.type == "hyperlink" ? nullptr : "links to other files");
      continue;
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
  }
  return kinds;
}

void WorkbookUpdate::State::LostOnWorksheet(const std::string& part, std::vector<std::string>& kinds) {
  XmlEvents events;
  events.start = [&](std::string_view element, const XmlAttributes& a) {
    if (element == "c") {
      // A cell of the workbook's default format (none given) is not one the
      // user formatted.
      const std::string_view style = Attribute(a, "s");
      const long index = style.empty() ? 0 : Digits(style, 9);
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
    for (const auto& [id, r] : RelationshipsOf(SourceOfRelationships(*rels))) {
      if (r.external || r.target.empty()) continue;
      HoldRecord(*zip, sizeof(std::string), {r.target.size()});
      targets.push_back(Folded(r.target));
    }
    return targets;
  };
  std::set<std::string> replacedParts, oldTargets;
  for (size_t listed : replaced) {
    const ListedSheet& sheet = workbookInfo.sheets[listed];
    const PlacedRelationship* r = SheetRelationship(sheet);
    if (r == nullptr || r->external || r->target.empty()) continue;
    (r->kind == "worksheet" ? replacedParts : oldTargets).insert(Folded(r->target));
  }
  const auto walk = [&](std::deque<std::string> from, bool throughReplaced) {
    std::set<std::string> reached;
    while (!from.empty()) {
      const std::string part = std::move(from.front());
      from.pop_front();
      if (reached.count(part) != 0) continue;
      HoldRecord(*zip, 4 * sizeof(void*) + sizeof(std::string), {part.size()});
      reached.insert(part);
      if (!throughReplaced && replacedParts.count(part) != 0) continue;
      for (const std::string& target : targetsOf(part)) {
        if (throughReplaced || oldTargets.count(target) == 0) from.push_back(target);
      }
    }
    return reached;
  };
  const std::set<std::string> kept = walk({""}, false);
  named = kept;
  std::deque<std::string> start(oldTargets.begin(), oldTargets.end());
  for (const std::string& part : replacedParts) {
    const std::vector<std::string>& targets = targetsOf(part);
    start.insert(start.end(), targets.begin(), targets.end());
    dropped.insert(Folded(RelationshipsPart(part)));
  }
  for (const std::string& part : walk(start, true)) {
    if (kept.count(part) != 0 || replacedParts.count(part) != 0) continue;
    dropped.insert(part);
    dropped.insert(Folded(RelationshipsPart(part)));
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
  if (!zip->Parse(*part, events)) Damaged(*zip);
  if (names) calcChain = *part;
  return names;
}

// The note shapes of every sheet share one workbook's ids: each drawing of
// them claims blocks of 1,024 (its "idmap"). Those of the parts kept are
// read from them.
void WorkbookUpdate::State::UsedShapeBlocks() {
  shapeBlocks.clear();
  for (const auto& [folded, name] : entries) {
    if (!EndsWith(folded, ".vml") || dropped.count(folded) != 0) continue;
    ReadText text(zip->Memory());
    if (!zip->Unpack(name, [&](std::string_view piece) {
          text.append(piece);
          return true;
        })) {
      continue;
    }
    for (size_t at = text.find("idmap"); at != ReadText::npos; at = text.find("idmap", at + 5)) {
      const size_t data = text.find("data=", at);
      const size_t end = data == ReadText::npos ? ReadText::npos : text.find_first_of(">", data);
      if (data == ReadText::npos || end == ReadText::npos) break;
      const std::string_view value = std::string_view(text).substr(data + 6, end - data - 6);
      long number = 0;
      bool digits = false;
      for (const char c : value) {
        if (c >= '0' && c <= '9') {
          number = std::min(number * 10 + (c - '0'), 1L << 30);
          digits = true;
        } else {
          if (digits) shapeBlocks.insert(number);
          number = 0;
          digits = false;
          if (c == '"' || c == '\'') break;
        }
      }
    }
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
    const std::string part = Folded(s.SheetPart(s.workbookInfo.sheets[static_cast<size_t>(s.listedOf[i])]));
    for (size_t k = 0; k < s.workbookInfo.sheets.size() && !part.empty(); ++k) {
      if (static_cast<long>(k) == s.listedOf[i] || Folded(s.SheetPart(s.workbookInfo.sheets[k])) != part) continue;
      const auto other = std::find(s.listedOf.begin(), s.listedOf.end(), static_cast<long>(k));
      if (other == s.listedOf.end() || other < s.listedOf.begin() + static_cast<long>(i)) s.movedOff[i] = true;
    }
    if (!s.movedOff[i]) replaced.push_back(static_cast<size_t>(s.listedOf[i]));
  }
  try {
    s.ReadStyles();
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
    if (!replacedIds.empty() && s.CalcChainNames(replacedIds)) s.dropped.insert(Folded(s.calcChain));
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

namespace {

// The cell format this program writes as number `format` of its own styles
// part, as the model tells formats apart.
CellStyle OwnFormat(int format) {
  const int number = format / 4;
  CellStyle style;
  style.bold = (format / 2) % 2 == 1;
  style.border = format % 2 == 1;
  if (number > 0) {
    style.decimals = static_cast<int8_t>((number - 1) % (kMostDecimals + 1));
    style.grouped = number > kMostDecimals + 1;
  }
  return style;
}

bool SameFormat(const CellStyle& a, const CellStyle& b) {
  return a.known && b.known && a.bold == b.bold && a.border == b.border && a.decimals == b.decimals &&
         a.grouped == b.grouped;
}

// The number of an attribute's value in the tag, or `otherwise`.
long NumberAttribute(std::string_view document, const ElementPlace& element, std::string_view name, long otherwise) {
  for (const TagAttribute& attribute : TagAttributes(document, element.start, element.startLength)) {
    if (attribute.name == name) return Digits(document.substr(attribute.begin, attribute.end - attribute.begin), 9);
  }
  return otherwise;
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

// The update of one workbook: every edit and every name decided before a
// byte is written.
class UpdatePlan {
 public:
  UpdatePlan(WorkbookUpdate::State& s, const std::vector<Sheet>& sheets, const std::string& title)
      : s_(s), sheets_(sheets), title_(title), folder_(FolderOf(s.workbook.name)) {}

  void Make();
  bool Write(const core::ReplacingOutput& out, std::string& problem);

 private:
  struct Own {
    const Sheet* sheet = nullptr;
    long listed = -1;
    bool retyped = false;  // listed, but not as a worksheet: its relationship now names the new one
    bool renamed = false;  // listed, and given a relationship of its own (a new id)
    std::string relationship;
    long sheetId = 0;
    SheetPartNames names;
    bool selected = false;
    bool written = false;
  };

  bool Taken(const std::string& name) const { return taken_.count(Folded(name)) != 0; }
  void Claim(const std::string& name) {
    taken_.insert(Folded(name));
    taken_.insert(Folded(RelationshipsPart(name)));
  }
  std::string FreeName(const std::string& stem, const std::string& extension) {
    for (long n = 1;; ++n) {
      const std::string name = stem + std::to_string(n) + extension;
      if (!Taken(name) && !Taken(RelationshipsPart(name))) {
        Claim(name);
        return name;
      }
    }
  }
  // The relationships' namespace (and their types' stem) in the workbook's
  // own form.
  const char* RelationshipsNamespace() const {
    return strict_ ? kStrictRelationshipsNamespace : kRelationshipsNamespace;
  }
  // A part's new text, written in the part's own encoding.
  void Edited(const HeldPart& part, const std::string& text) { edited_[Folded(part.name)] = InEncodingOf(part, text); }
  std::string FreeRelationshipId();
  void NameParts();
  void PlanOrder();
  void EditWorkbook();
  void EditWorkbookRelationships();
  void EditStyles();
  void EditCore();
  void EditContentTypes();
  void AddType(const std::string& part, const std::string& type);
  bool WriteOwn(ZipOut& zip, Own& own, std::set<std::string>& media, std::string& problem);

  WorkbookUpdate::State& s_;
  const std::vector<Sheet>& sheets_;
  const std::string& title_;
  const std::string folder_;  // of the workbook part
  std::set<std::string> taken_;  // folded names of the parts the new file holds
  std::set<long>& shapeBlocks_ = s_.shapeBlocks;
  std::vector<Own> own_;
  // The sheets' new order: listed ones by their place among the listed
  // sheets, the program's new ones by their place among its own (+ kOwn).
  static constexpr long kOwn = 1L << 40;
  std::vector<long> order_;
  std::vector<long> placeOf_;  // per listed sheet, its new place
  long active_ = 0;            // the new place of the window's active sheet
  std::map<std::string, std::string> edited_;  // by folded name: the part's new bytes, under its own name
  std::map<std::string, std::string> names_;   // folded -> name, of the edited parts
  std::vector<std::pair<std::string, std::string>> added_;  // parts that are new: name, bytes
  XmlEdits workbookEdits_, relationshipEdits_, typeEdits_;
  std::string typeAdditions_;
  CellFormatPlaces places_;
  std::set<std::string> typed_;  // folded names of parts the content types give an override
  bool strict_ = false;          // the workbook is of the strict form
};

std::string UpdatePlan::FreeRelationshipId() {
  std::set<std::string> ids;
  long most = 0;
  for (const PlacedRelationship& r : s_.workbookRelations.list) {
    ids.insert(r.id);
    if (r.id.size() > 3 && r.id.compare(0, 3, "rId") == 0) most = std::max(most, Digits(std::string_view(r.id).substr(3), 9));
  }
  for (const Own& own : own_) ids.insert(own.relationship);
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
  // there or not.
  for (const std::string& named : s_.named) taken_.insert(named);
  const PlacedRelationship* styles = s_.workbookRelations.OfKind("styles");
  if (!s_.styles.present && styles != nullptr) {
    throw std::runtime_error("its styles part " + ShownName(styles->target) +
                             " is missing, and the cells of its sheets would take other formats");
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
      // A relationship another listed sheet goes by stays its: the sheet
      // is given one of its own (as one listed without any).
      own.renamed = listed.relationship.empty() ||
                    std::count_if(s_.workbookInfo.sheets.begin(), s_.workbookInfo.sheets.end(), [&](const ListedSheet& l) {
                      return l.relationship == listed.relationship;
                    }) > 1;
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
      if (EndsWith(a.name, ":id")) name = std::string(a.name);
    }
    if (name == id && !declaration.empty()) {
      SetAttribute(workbookEdits_, document, listed.place, "xmlns:r", RelationshipsNamespace());
    }
    SetAttribute(workbookEdits_, document, listed.place, name, own.relationship);
  }
  for (size_t i = 1; i < own_.size(); ++i) {
    if (own_[i].listed < 0) back += element(own_[i]);
  }
  if (w.sheetsElement.Single()) {
    AppendChildren(workbookEdits_, w.sheetsElement, front + back);
  } else {
    PrependChildren(workbookEdits_, w.sheetsElement, front);
    AppendChildren(workbookEdits_, w.sheetsElement, back);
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
  // A workbook without a styles part gets this program's own; one whose
  // relationship names a part that is not there gets it under that name.
  if (!s_.styles.present) {
    const PlacedRelationship* named = rels.OfKind("styles");
    // Under the name every writer gives it, where that is free: some
    // readers look for it there and nowhere else.
    const std::string styles = named != nullptr                   ? named->target
                               : !Taken(folder_ + "styles.xml") ? folder_ + "styles.xml"
                                                                : FreeName(folder_ + "styles", ".xml");
    Claim(styles);
    added_.emplace_back(styles, WorkbookStylesPart());
    if (named == nullptr) {
      added += "<" + p + "Relationship Id=\"" + FreeRelationshipId() + "\" Type=\"" + base + "/styles\" Target=\"" +
               Escaped(RelativeTarget(s_.workbook.name, styles)) + "\"/>";
    }
    AddType(styles, kStylesType);
  }
  AppendChildren(relationshipEdits_, rels.root, added);
  if (!relationshipEdits_.Empty()) Edited(s_.workbookRels, relationshipEdits_.Apply(document));
}

// Each of the program's formats is taken where the workbook has it already,
// and appended otherwise, with the fonts, borders and number formats it
// needs; the tables that are missing are made.
void UpdatePlan::EditStyles() {
  if (!s_.styles.present || s_.stylesInfo.root.Single()) {
    if (s_.styles.present) edited_[Folded(s_.styles.name)] = WorkbookStylesPart();
    return;  // this program's own table (added with its relationship, or in place of an empty one)
  }
  const std::string_view document = s_.styles.View();
  StylesPartPlaces& t = s_.stylesInfo;
  const std::string& p = t.root.prefix;
  const std::vector<CellStyle> xfs(s_.styleTable.xfs.begin(), s_.styleTable.xfs.end());
  XmlEdits edits;
  std::string fonts, borders, numFmts, cellXfs;
  long fontCount = t.fonts.place.present ? t.fonts.count : 1;
  long borderCount = t.borders.place.present ? t.borders.count : 1;
  long formatCount = t.numFmts.count, xfCount = t.cellXfs.place.present ? t.cellXfs.count : 1;
  long boldFont = -1, thinBorder = -1, plainFill = 0;
  for (size_t i = 0; i < xfs.size() && i < t.xfs.size(); ++i) {
    if (!xfs[i].known) continue;
    if (xfs[i].bold && boldFont < 0) boldFont = t.xfs[i].font;
    if (xfs[i].border && thinBorder < 0) thinBorder = t.xfs[i].border;
    plainFill = t.xfs[i].fill;
  }
  // A number format appended takes the first id past the built-in ones that
  // the part does not use (never one past what its readers read).
  std::set<long> formatsUsed;
  for (const auto& [formatId, code] : t.formats) formatsUsed.insert(formatId);
  long freeFormat = 164;
  const auto nextFormat = [&] {
    while (formatsUsed.count(freeFormat) != 0) ++freeFormat;
    formatsUsed.insert(freeFormat);
    return freeFormat;
  };
  std::map<std::string, long> formatIds = {{"0", 1}, {"0.00", 2}, {"#,##0", 3}, {"#,##0.00", 4}};
  for (auto it = t.formats.rbegin(); it != t.formats.rend(); ++it) formatIds[it->second] = it->first;
  const bool styleXfs = t.cellStyleXfs.place.present && t.cellStyleXfs.count > 0;
  places_.assign(kCellFormats, 0);
  for (int k = 0; k < kCellFormats; ++k) {
    const CellStyle want = OwnFormat(k);
    const auto found = std::find_if(xfs.begin(), xfs.end(), [&](const CellStyle& xf) { return SameFormat(xf, want); });
    if (found != xfs.end() && static_cast<size_t>(found - xfs.begin()) < t.xfs.size()) {
      places_[static_cast<size_t>(k)] = static_cast<int>(found - xfs.begin());
      continue;
    }
    long font = 0, border = 0, format = 0;
    if (want.bold) {
      if (boldFont < 0) {
        boldFont = fontCount++;
        if (!t.firstFont.present) {
          fonts += "<" + p + "font><" + p + "b/><" + p + "sz val=\"11\"/><" + p + "name val=\"Calibri\"/></" + p + "font>";
        } else if (t.firstFont.Single()) {
          fonts += "<" + p + "font><" + p + "b/></" + p + "font>";
        } else {
          const size_t inside = t.firstFont.start + t.firstFont.startLength;
          fonts += std::string(document.substr(t.firstFont.start, inside - t.firstFont.start)) + "<" + p + "b/>" +
                   std::string(document.substr(inside, t.firstFont.After() - inside));
        }
      }
      font = boldFont;
    }
    if (want.border) {
      if (thinBorder < 0) {
        thinBorder = borderCount++;
        borders += "<" + p + "border>";
        for (const char* side : {"left", "right", "top", "bottom"}) {
          borders += "<" + p + side + " style=\"thin\"><" + p + "color auto=\"1\"/></" + p + side + ">";
        }
        borders += "<" + p + "diagonal/></" + p + "border>";
      }
      border = thinBorder;
    }
    if (k >= 4) {
      const std::string code = NumberFormatCode(k / 4);
      auto it = formatIds.find(code);
      if (it == formatIds.end()) {
        it = formatIds.emplace(code, nextFormat()).first;
        ++formatCount;
        numFmts += "<" + p + "numFmt numFmtId=\"" + std::to_string(it->second) + "\" formatCode=\"" + Escaped(code) + "\"/>";
      }
      format = it->second;
    }
    cellXfs += "<" + p + "xf numFmtId=\"" + std::to_string(format) + "\" fontId=\"" + std::to_string(font) +
               "\" fillId=\"" + std::to_string(plainFill) + "\" borderId=\"" + std::to_string(border) + "\"" +
               (styleXfs ? " xfId=\"0\"" : "") + (format != 0 ? " applyNumberFormat=\"1\"" : "") +
               (font != 0 ? " applyFont=\"1\"" : "") + (border != 0 ? " applyBorder=\"1\"" : "") + "/>";
    places_[static_cast<size_t>(k)] = static_cast<int>(xfCount++);
  }
  if (cellXfs.empty()) return;  // every format is there already: the part stays as stored
  const auto table = [&](StylesPartPlaces::Table& table, const char* name, const std::string& made,
                         const std::string& entries, long count) {
    if (entries.empty() && table.place.present) return;
    if (!table.place.present) {
      edits.Insert(t.PlaceBefore(name), "<" + p + name + " count=\"" + std::to_string(count) + "\">" + made + entries +
                                            "</" + p + name + ">");
      return;
    }
    AppendChildren(edits, table.place, entries);
    for (const TagAttribute& attribute : TagAttributes(document, table.place.start, table.place.startLength)) {
      if (attribute.name == "count") edits.Replace(attribute.begin, attribute.end, std::to_string(count));
    }
  };
  table(t.numFmts, "numFmts", "", numFmts, formatCount);
  table(t.fonts, "fonts", "<" + p + "font><" + p + "sz val=\"11\"/><" + p + "name val=\"Calibri\"/></" + p + "font>",
        fonts, fontCount);
  if (!t.fills.place.present) {
    table(t.fills, "fills",
          "<" + p + "fill><" + p + "patternFill patternType=\"none\"/></" + p + "fill><" + p + "fill><" + p +
              "patternFill patternType=\"gray125\"/></" + p + "fill>",
          "", 2);
  }
  table(t.borders, "borders",
        "<" + p + "border><" + p + "left/><" + p + "right/><" + p + "top/><" + p + "bottom/><" + p + "diagonal/></" + p +
            "border>",
        borders, borderCount);
  table(t.cellXfs, "cellXfs", "<" + p + "xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>", cellXfs,
        xfCount);
  Edited(s_.styles, edits.Apply(document));
}

// The title, where it is given and is not the one the workbook has.
void UpdatePlan::EditCore() {
  if (title_.empty()) return;
  if (!s_.core.present) {
    const std::string name = Taken("docProps/core.xml") ? FreeName("docProps/core", ".xml") : "docProps/core.xml";
    Claim(name);
    added_.emplace_back(name, CorePropertiesPart(title_));
    AddType(name, kCorePropertiesType);
    const PlacedRelationships& rels = s_.rootRelations;
    std::set<std::string> ids;
    for (const PlacedRelationship& r : rels.list) ids.insert(r.id);
    std::string id = "rId1";
    for (long n = 1; ids.count(id) != 0; ++n) id = "rId" + std::to_string(n);
    XmlEdits edits;
    AppendChildren(edits, rels.root,
                   "<" + rels.root.prefix + "Relationship Id=\"" + id + "\" Type=\"" + kCoreRelationship +
                       "\" Target=\"" + Escaped(name) + "\"/>");
    Edited(s_.rootRels, edits.Apply(s_.rootRels.View()));
    return;
  }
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

// A part is given its type by an override, unless the defaults give it by
// its extension.
void UpdatePlan::AddType(const std::string& part, const std::string& type) {
  const std::string folded = Folded(part);
  if (typed_.count(folded) != 0) return;
  typed_.insert(folded);
  for (const ContentTypesPart::Entry& entry : s_.typesInfo.overrides) {
    if (Folded(entry.key) == folded && s_.dropped.count(folded) == 0) return;
  }
  const size_t dot = part.rfind('.');
  const std::string extension = Folded(dot == std::string::npos ? std::string() : part.substr(dot + 1));
  if (!EndsWith(folded, ".xml")) {
    for (const ContentTypesPart::Entry& entry : s_.typesInfo.defaults) {
      if (entry.key == extension && entry.type == type) return;
    }
  }
  typeAdditions_ += "<" + s_.typesInfo.root.prefix + "Override PartName=\"/" + Escaped(part) + "\" ContentType=\"" +
                    Escaped(type) + "\"/>";
}

void UpdatePlan::EditContentTypes() {
  for (const ContentTypesPart::Entry& entry : s_.typesInfo.overrides) {
    if (s_.dropped.count(Folded(entry.key)) != 0) typeEdits_.Remove(entry.place.start, entry.place.After());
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
  for (Own& own : own_) ownByPart[Folded(own.names.sheet)] = &own;
  ZipOut zip(out.file);
  std::set<std::string> media;
  for (const EntryPrint& entry : s_.print) {
    const std::string folded = Folded(entry.name);
    if (s_.dropped.count(folded) != 0) continue;
    auto own = ownByPart.find(folded);
    auto edited = edited_.find(folded);
    bool ok = true;
    if (own != ownByPart.end()) {
      ok = WriteOwn(zip, *own->second, media, problem);
    } else if (edited != edited_.end()) {
      ok = zip.Replace(entry.name, entry.stored, edited->second);
    } else {
      ok = zip.AddStored(entry.name, entry.stored,
                         [&](const ZipOut::PackedBytes& put) { return from.CopyStored(entry.name, put); });
    }
    if (!ok) {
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
  return zip.Finish() && NewFileIsSound(out, source, problem);
}

}  // namespace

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
    problem = std::string("the workbook could not be edited: ") + error.what();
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
