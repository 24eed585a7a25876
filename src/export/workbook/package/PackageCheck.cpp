#include "export/workbook/package/PackageCheck.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cctype>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_set>

#include "export/workbook/package/WorkbookPackage.h"
#include "export/workbook/reader/StylesPart.h"
#include "export/workbook/writer/SheetParts.h"
#include "export/workbook/zip/ZipDirectory.h"

namespace exports {

namespace {

std::atomic<unsigned long long> faultComparisons{0};

// A fault's words as the checks keep them and look them up, by their hash:
// each comparison of two is counted (FaultComparisons).
struct FaultWords {
  std::string_view words;

  friend bool operator==(FaultWords a, FaultWords b) {
    faultComparisons.fetch_add(1, std::memory_order_relaxed);
    return a.words == b.words;
  }
};

struct FaultWordsHash {
  size_t operator()(FaultWords fault) const { return std::hash<std::string_view>()(fault.words); }
};

using FaultSet = std::unordered_set<FaultWords, FaultWordsHash>;

// The faults, kept to be looked up.
FaultSet FaultSetOf(const std::vector<std::string>& faults) {
  FaultSet set;
  set.reserve(faults.size());
  for (const std::string& fault : faults) set.insert(FaultWords{fault});
  return set;
}

// The part whose relationships a relationships part holds ("" for the
// package's own); none for a name that is not a relationships part's.
bool SourceOf(std::string_view rels, std::string& source) {
  const size_t at = rels.rfind("_rels/");
  if (at == std::string_view::npos || !EndsWithText(rels, ".rels") || rels.find('/', at + 6) != std::string_view::npos) {
    return false;
  }
  source = SourceOfRelationships(rels);
  return true;
}

// The check of one file. Each of its steps is linear in what it reads:
// entries, parts, relationships and faults are kept in maps and sets by
// their folded names, never searched in a list; what it keeps is charged to
// the read's memory before it is taken.
class Check {
 public:
  Check(const std::string& path, bool cells, const ReadBudget& budget, bool ownNewFile,
        const std::vector<WrittenSheet>& written)
      : allowance_(std::make_shared<ReadAllowance>(budget.unpackedBytes, budget.heldBytes, budget.steps,
                                                   budget.cpuNanoseconds)),
        path_(path),
        cells_(cells),
        ownNewFile_(ownNewFile),
        written_(written) {}

  std::vector<std::string> Faults() {
    try {
      zip_ = ownNewFile_ ? std::make_unique<ZipReader>(path_, allowance_, ZipReader::OwnNewFile{})
                         : std::make_unique<ZipReader>(path_, allowance_);
    } catch (const PastBudget&) {
      return {kTooLargeToRead};
    }
    if (!zip_->IsOpen()) {
      if (allowance_->Over()) return {kTooLargeToRead};
      return {zip_->Fault().empty() ? std::string("it is not a zip file") : zip_->Fault()};
    }
    try {
      try {
        Entries();
        ContentTypes();
        Relationships();
        Reached();
        Sheets();
        CoreProperties();
        EntriesRead();
      } catch (const DamagedPart&) {
        if (allowance_->Over()) throw PastBudget();
        Fault("a part of it cannot be read");
      }
      allowance_->clock.Sample();
    } catch (const PastBudget&) {
      return {kTooLargeToRead};
    } catch (const FirstNew&) {
      // the one fault wanted
    }
    if (allowance_->Over()) return {kTooLargeToRead};
    faults_.clear();
    return {std::make_move_iterator(order_.begin()), std::make_move_iterator(order_.end())};
  }

  // The first fault that is not among those `known`, or none: the check
  // stops at it, and keeps none of the others.
  std::string FirstNewFault(const FaultSet& known) {
    known_ = &known;
    const std::vector<std::string> faults = Faults();
    return faults.empty() ? std::string() : faults.front();
  }

  // What the check took of its budgets.
  ReadTaken Taken() const { return ReadTakenBy(*allowance_, allowance_->clock.SpentNow()); }

 private:
  // A node of a map or set of the check, and its texts.
  static constexpr size_t kNodeBytes = 4 * sizeof(void*) + 2 * sizeof(std::string);

  struct FirstNew {};  // the check stops: the first new fault is found

  void Fault(std::string fault) {
    if (faults_.count(FaultWords{fault}) != 0 || (known_ != nullptr && known_->count(FaultWords{fault}) != 0)) return;
    HoldRecord(*zip_, kNodeBytes + sizeof(std::string), {fault.size()});
    faults_.insert(FaultWords{order_.emplace_back(std::move(fault))});
    if (known_ != nullptr) throw FirstNew();
  }
  // Holds a part the check reads whole; false (with the fault) when it is
  // there and cannot be read.
  bool Held(const std::string& name, HeldPart& part) {
    Read(name);
    if (!HoldPart(*zip_, name, part)) {
      if (zip_->OverBudget()) throw PastBudget();
      Fault("the part " + ShownName(name) + " cannot be read");
      return false;
    }
    return part.present;
  }
  void NotWellFormed(const std::string& name) {
    if (zip_->OverBudget()) throw PastBudget();
    Fault("the part " + ShownName(name) + " is not well-formed");
  }
  // Notes an entry the check reads to its end (its size and CRC checked as
  // it is read).
  void Read(const std::string& name) {
    if (read_.count(name) != 0) return;
    HoldRecord(*zip_, kNodeBytes, {name.size()});
    read_.insert(name);
  }
  // The entry of a part by its folded name; null when the file has none.
  const std::string* Entry(const std::string& folded) const {
    const auto it = entries_.find(folded);
    return it == entries_.end() ? nullptr : &it->second;
  }
  // A part that the content types type: not they themselves, nor a folder.
  static bool Typed(const std::string& folded) {
    return folded != "[content_types].xml" && !EndsWithText(folded, "/");
  }

  void Entries() {
    for (size_t i = 0; i < zip_->EntryCount(); ++i) {
      const std::string name(zip_->EntryName(i));
      HoldRecord(*zip_, kNodeBytes, {name.size(), name.size()});
      if (!entries_.emplace(FoldedPartName(name), name).second) Fault("two entries are named " + ShownName(name));
      if (Typed(FoldedPartName(name)) && !LawfulPartName(name)) {
        Fault("the part " + ShownName(name) + " has a name no part may have");
      }
    }
  }

  void ContentTypes() {
    HeldPart part(zip_->Memory());
    const std::string* types = Entry("[content_types].xml");
    ContentTypesPart list;
    if (types == nullptr) {
      Fault("it has no content types");
      return;
    }
    if (!Held(*types, part)) return;
    if (!ReadContentTypes(*zip_, part, list)) return NotWellFormed(*types);
    // The first of one name counts.
    for (const ContentTypesPart::Entry& entry : list.overrides) {
      HoldRecord(*zip_, kNodeBytes, {entry.key.size(), entry.type.size()});
      overrides_.emplace(FoldedPartName(entry.key), entry.type);
    }
    for (const ContentTypesPart::Entry& entry : list.defaults) {
      HoldRecord(*zip_, kNodeBytes, {entry.key.size(), entry.type.size()});
      defaults_.emplace(FoldedPartName(entry.key), entry.type);
    }
    for (const auto& [folded, name] : entries_) {
      if (Typed(folded) && TypeOf(folded) == nullptr) Fault("the part " + ShownName(name) + " has no content type");
    }
  }
  // A part's content type: its override's, else its extension's default's;
  // null when it has none.
  const std::string* TypeOf(const std::string& folded) const {
    const auto given = overrides_.find(folded);
    if (given != overrides_.end()) return &given->second;
    const auto byExtension = defaults_.find(PartExtension(folded));
    return byExtension == defaults_.end() ? nullptr : &byExtension->second;
  }

  void Relationships() {
    for (const auto& [folded, name] : entries_) {
      std::string source;
      if (!SourceOf(folded, source)) continue;
      HeldPart part(zip_->Memory());
      PlacedRelationships list;
      if (!Held(name, part)) continue;
      if (!ReadPlacedRelationships(*zip_, part, list)) {
        NotWellFormed(name);
        continue;
      }
      HoldRecord(*zip_, kNodeBytes, {source.size()});
      std::vector<std::string>& targets = targets_[source];
      for (const PlacedRelationship& r : list.list) {
        if (r.external) continue;
        if (r.target.empty()) {
          Fault("a relationship of " + ShownName(name) + " names no part");
          continue;
        }
        HoldRecord(*zip_, sizeof(std::string), {r.target.size()});
        targets.push_back(FoldedPartName(r.target));
        if (Entry(targets.back()) == nullptr) {
          Fault("a relationship of " + ShownName(name) + " names the missing part " + ShownName(r.target));
        }
        TypeOfKind(r.kind, targets.back(), r.target);
      }
      if (source.empty()) Package(list);
    }
  }

  // The workbook and core properties parts, of the package's own
  // relationships.
  void Package(const PlacedRelationships& list) {
    const PlacedRelationship* office = list.OfKind("officeDocument");
    if (office != nullptr) document_ = FoldedPartName(office->target);
    const PlacedRelationship* core = CoreRelationship(
        list, [&](const std::string& folded) { return TypeOf(folded); },
        [&](const std::string& folded) { return Entry(folded) != nullptr; });
    if (core != nullptr) core_ = FoldedPartName(core->target);
    const auto cores = std::count_if(list.list.begin(), list.list.end(),
                                     [](const PlacedRelationship& r) { return r.kind == "core-properties"; });
    if (cores > 1) Fault("it has more than one core-properties relationship");
  }

  // A part of the kinds a workbook names by their relationships has the
  // content type of its kind.
  void TypeOfKind(const std::string& kind, const std::string& folded, const std::string& target) {
    static const std::map<std::string_view, std::string_view> kTypes = {
        {"worksheet", kWorksheetType}, {"comments", kCommentsType}, {"drawing", kDrawingType},
        {"vmlDrawing", kShapesType},   {"styles", kStylesType},     {"core-properties", kCorePropertiesType}};
    const auto wanted = kTypes.find(kind);
    const std::string* type = TypeOf(folded);
    if (wanted == kTypes.end() || type == nullptr || Entry(folded) == nullptr) return;
    if (*type != wanted->second) Fault("the part " + ShownName(target) + " is not typed as its relationship's kind");
  }

  // Every part is reached from the package's relationships; a
  // relationships part is reached with its part.
  void Reached() {
    std::set<std::string> reached;
    std::deque<const std::string*> next;
    const std::string package;
    next.push_back(&package);
    while (!next.empty()) {
      const std::string& part = *next.front();
      next.pop_front();
      if (reached.count(part) != 0) continue;
      HoldRecord(*zip_, kNodeBytes, {part.size()});
      reached.insert(part);
      const auto it = targets_.find(part);
      if (it == targets_.end()) continue;
      for (const std::string& target : it->second) next.push_back(&target);
    }
    for (const auto& [folded, name] : entries_) {
      std::string source;
      if (!Typed(folded)) continue;
      if (SourceOf(folded, source) ? reached.count(source) != 0 : reached.count(folded) != 0) continue;
      Fault("the part " + ShownName(name) + " is reached by no relationship");
    }
  }

  void Sheets() {
    const std::string* workbookEntry = document_.empty() ? nullptr : Entry(document_);
    if (workbookEntry == nullptr) {
      Fault("it names no workbook part");
      return;
    }
    // The workbook's relationships, read again from its own part's, by
    // their ids (the first of an id counts).
    HeldPart rels(zip_->Memory());
    PlacedRelationships relations;
    const std::string* relsEntry = Entry(FoldedPartName(RelationshipsPart(*workbookEntry)));
    if (relsEntry != nullptr && Held(*relsEntry, rels)) ReadPlacedRelationships(*zip_, rels, relations);
    std::map<std::string_view, const PlacedRelationship*> byId;
    for (const PlacedRelationship& r : relations.list) {
      HoldRecord(*zip_, kNodeBytes);
      byId.emplace(r.id, &r);
    }
    HeldPart part(zip_->Memory());
    WorkbookPart workbook;
    if (!Held(*workbookEntry, part)) return;
    if (!ReadWorkbookPart(*zip_, part, workbook)) return NotWellFormed(*workbookEntry);
    ListedSheets(workbook, byId, CellFormats(relations));
  }

  // The sheets the program wrote, by their folded parts.
  std::map<std::string, const WrittenSheet*> WrittenByPart() const {
    std::map<std::string, const WrittenSheet*> written;
    for (const WrittenSheet& sheet : written_) {
      HoldRecord(*zip_, kNodeBytes, {sheet.part.size()});
      written.emplace(FoldedPartName(sheet.part), &sheet);
    }
    return written;
  }

  // Each sheet listed, its part by its relationship's id; the cells of
  // those the program wrote (of all, where `cells` is set) within the
  // `formats` of the styles. Every sheet the program wrote is listed.
  void ListedSheets(const WorkbookPart& workbook, const std::map<std::string_view, const PlacedRelationship*>& byId,
                    long formats) {
    std::set<std::string> names;
    std::map<std::string, std::string> onPart;  // folded part -> the first sheet on it
    std::map<std::string, const WrittenSheet*> written = WrittenByPart();
    for (const ListedSheet& sheet : workbook.sheets) {
      HoldRecord(*zip_, 2 * kNodeBytes, {sheet.name.size(), sheet.name.size()});
      if (!names.insert(SheetNameKey(sheet.name)).second) Fault("two sheets are named \"" + ShownName(sheet.name) + "\"");
      const auto r = byId.find(sheet.relationship);
      if (r == byId.end() || r->second->external || r->second->target.empty()) {
        Fault("the sheet \"" + ShownName(sheet.name) + "\" has no part");
        continue;
      }
      const std::string target = FoldedPartName(r->second->target);
      const auto [it, first] = onPart.emplace(target, sheet.name);
      if (!first) {
        Fault("the sheets \"" + ShownName(it->second) + "\" and \"" + ShownName(sheet.name) + "\" are on one part");
        continue;
      }
      const auto ours = written.find(target);
      const bool wrote = ours != written.end() && SheetNameKey(ours->second->name) == SheetNameKey(sheet.name);
      if (wrote) written.erase(ours);
      const std::string* entry = Entry(target);
      if ((cells_ || wrote) && r->second->kind == "worksheet" && entry != nullptr) Cells(sheet.name, *entry, formats);
    }
    for (const auto& [part, sheet] : written) {
      Fault("the sheet \"" + ShownName(sheet->name) + "\" is written but not listed");
    }
  }

  // The cell formats of the styles part the workbook's relationships name
  // that every alternative of it gives (none without one); its part is read
  // whole, and must be well-formed.
  long CellFormats(const PlacedRelationships& relations) {
    const PlacedRelationship* styles = relations.OfKind("styles");
    const std::string* entry = styles != nullptr ? Entry(FoldedPartName(styles->target)) : nullptr;
    if (entry == nullptr) return 0;
    HeldPart held(zip_->Memory());
    Styles table(zip_->Memory());
    StylesPartPlaces places(zip_->Memory());
    if (!Held(*entry, held)) return 0;
    if (!ReadStylesPlaces(*zip_, held, table, places)) NotWellFormed(held.name);
    return places.cellXfs.everywhere;
  }

  void CoreProperties() {
    const std::string* entry = core_.empty() ? nullptr : Entry(core_);
    HeldPart part(zip_->Memory());
    if (entry == nullptr || !Held(*entry, part)) return;
    XmlEvents events;
    if (!ParseHeld(*zip_, part.View(), events)) NotWellFormed(*entry);
  }

  void Cells(const std::string& sheet, const std::string& part, long formats) {
    Read(part);
    bool past = false;
    XmlEvents events;
    events.start = [&](std::string_view element, const XmlAttributes& a) {
      if (element != "c" || past) return;
      const std::string_view style = Attribute(a, "s");
      const long index = style.empty() ? 0 : UnsignedNumber(style, 9);
      if (index < 0 || (index > 0 && index >= formats)) past = true;
    };
    if (!zip_->Parse(part, events)) return NotWellFormed(part);
    if (past) Fault("a cell of sheet \"" + ShownName(sheet) + "\" has a format the styles do not hold");
  }

  // Every entry the check has not read is read to its end.
  void EntriesRead() {
    const auto read = [&](size_t i) { return read_.count(zip_->EntryName(i)) != 0; };
    const auto broken = [&](size_t i) { Fault("the part " + ShownName(zip_->EntryName(i)) + " cannot be read"); };
    if (!zip_->CheckEntries(read, broken)) throw PastBudget();
  }

  std::shared_ptr<ReadAllowance> allowance_;
  const std::string path_;
  const bool cells_, ownNewFile_;
  const std::vector<WrittenSheet> written_;
  std::set<std::string, std::less<>> read_;  // the entries read to their end
  std::unique_ptr<ZipReader> zip_;
  std::map<std::string, std::string> entries_;  // folded -> name
  std::map<std::string, std::string> overrides_, defaults_;  // the content types: folded part, extension -> type
  std::map<std::string, std::vector<std::string>> targets_;  // folded source ("" the package) -> folded targets
  std::string document_, core_;                              // the workbook and core properties parts, folded
  std::deque<std::string> order_;  // the faults in the order they were met
  FaultSet faults_;  // of order_
  const FaultSet* known_ = nullptr;  // faults passed by
};

}  // namespace

std::vector<std::string> PackageFaults(const std::string& path, bool cells, const ReadBudget& budget, bool ownNewFile,
                                       const std::vector<WrittenSheet>& written) {
  return Check(path, cells, budget, ownNewFile, written).Faults();
}

std::string NewFault(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  const FaultSet had = FaultSetOf(before);
  for (const std::string& fault : after) {
    if (had.count(FaultWords{fault}) == 0) return fault;
  }
  return {};
}

unsigned long long FaultComparisons() { return faultComparisons.load(); }

namespace {

// A budget with room for `more` besides (none stays none).
ReadBudget Beside(const ReadBudget& budget, const ReadTaken& more) {
  const auto add = [](auto given, auto taken) { return given == 0 ? given : given + taken; };
  return ReadBudget{add(budget.unpackedBytes, more.unpackedBytes), add(budget.heldBytes, more.heldBytes),
                    add(budget.steps, more.steps), add(budget.cpuNanoseconds, more.cpuNanoseconds)};
}

}  // namespace

bool NewFileIsSound(const core::ReplacingOutput& out, const std::string& before, std::string& problem,
                    const ReadBudget& budget, const std::vector<WrittenSheet>& written) {
  if (std::fflush(out.file) != 0) return false;
  const std::string path = core::NewContentName(out);
  if (path.empty()) return true;  // a device: nothing to read back
  std::vector<std::string> had;
  ReadBudget forNew = budget;
  if (!before.empty()) {
    Check old(before, false, budget, false, {});
    had = old.Faults();
    // The old file's faults are not known past the budget: none of the new
    // one's can be told to be the writer's.
    if (had.size() == 1 && had.front() == kTooLargeToRead) return true;
    // The new file is the old one and the writer's parts: its check may take
    // what the old one's took besides the read's budget, so that a file the
    // read took is never refused for the cost of its check.
    forNew = Beside(budget, old.Taken());
  }
  // The old file's faults are looked up as the new file's are met.
  const FaultSet known = FaultSetOf(had);
  Check check(path, false, forNew, true, written);
  const std::string fault = check.FirstNewFault(known);
  if (!fault.empty()) problem = CannotExportInto("the workbook it would become is not sound (" + fault + ")");
  return fault.empty();
}

}  // namespace exports
