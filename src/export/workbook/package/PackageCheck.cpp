#include "export/workbook/package/PackageCheck.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "export/workbook/package/WorkbookPackage.h"
#include "export/workbook/reader/StylesPart.h"
#include "export/workbook/writer/SheetParts.h"
#include "export/workbook/zip/ZipDirectory.h"

namespace exports {

namespace {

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

class Check {
 public:
  Check(const std::string& path, bool cells, const ReadBudget& budget, bool ownNewFile)
      : allowance_(std::make_shared<ReadAllowance>(budget.unpackedBytes, budget.heldBytes, budget.steps,
                                                   budget.cpuNanoseconds)),
        zip_(ownNewFile ? ZipReader(path, allowance_, ZipReader::OwnNewFile{}) : ZipReader(path, allowance_)),
        cells_(cells) {}

  std::vector<std::string> Faults() {
    if (!zip_.IsOpen()) {
      return {zip_.Fault().empty() ? std::string("it is not a zip file") : zip_.Fault()};
    }
    try {
      Entries();
      ContentTypes();
      Relationships();
      Reached();
      Sheets();
      CoreProperties();
      allowance_->clock.Sample();
    } catch (const PastBudget&) {
      return {kTooLargeToRead};
    } catch (const DamagedPart&) {
      Fault(allowance_->Over() ? std::string(kTooLargeToRead) : "a part of it cannot be read");
    }
    if (allowance_->Over()) return {kTooLargeToRead};
    return faults_;
  }

 private:
  void Fault(const std::string& fault) {
    if (std::find(faults_.begin(), faults_.end(), fault) == faults_.end()) faults_.push_back(fault);
  }
  // Holds a part the check reads whole; false (with the fault) when it is
  // there and cannot be read.
  bool Held(const std::string& name, HeldPart& part) {
    if (!HoldPart(zip_, name, part)) {
      if (zip_.OverBudget()) throw PastBudget();
      Fault("the part " + ShownName(name) + " cannot be read");
      return false;
    }
    return part.present;
  }
  void NotWellFormed(const std::string& name) {
    if (zip_.OverBudget()) throw PastBudget();
    Fault("the part " + ShownName(name) + " is not well-formed");
  }

  void Entries() {
    for (size_t i = 0; i < zip_.EntryCount(); ++i) {
      const std::string name(zip_.EntryName(i));
      HoldRecord(zip_, 4 * sizeof(void*) + 2 * sizeof(std::string), {name.size(), name.size()});
      if (!entries_.emplace(FoldedPartName(name), name).second) Fault("two entries are named " + ShownName(name));
    }
  }

  void ContentTypes() {
    HeldPart part(zip_.Memory());
    const auto types = entries_.find("[content_types].xml");
    ContentTypesPart list;
    if (types == entries_.end()) {
      Fault("it has no content types");
      return;
    }
    if (!Held(types->second, part)) return;
    if (!ReadContentTypes(zip_, part, list)) return NotWellFormed(types->second);
    std::map<std::string, std::string> overrides, defaults;
    for (const ContentTypesPart::Entry& entry : list.overrides) overrides.emplace(FoldedPartName(entry.key), entry.type);
    for (const ContentTypesPart::Entry& entry : list.defaults) defaults.emplace(FoldedPartName(entry.key), entry.type);
    for (const auto& [folded, name] : entries_) {
      if (folded == "[content_types].xml" || EndsWithText(folded, "/")) continue;
      const auto given = overrides.find(folded);
      const auto byExtension = defaults.find(PartExtension(folded));
      if (given != overrides.end()) {
        types_[folded] = given->second;
      } else if (byExtension != defaults.end()) {
        types_[folded] = byExtension->second;
      } else {
        Fault("the part " + ShownName(name) + " has no content type");
      }
    }
  }

  void Relationships() {
    for (const auto& [folded, name] : entries_) {
      std::string source;
      if (!SourceOf(folded, source)) continue;
      HeldPart part(zip_.Memory());
      PlacedRelationships list;
      if (!Held(name, part)) continue;
      if (!ReadPlacedRelationships(zip_, part, list)) {
        NotWellFormed(name);
        continue;
      }
      std::vector<std::string>& targets = targets_[source];
      for (const PlacedRelationship& r : list.list) {
        if (r.external) continue;
        if (r.target.empty()) {
          Fault("a relationship of " + ShownName(name) + " names no part");
          continue;
        }
        HoldRecord(zip_, sizeof(std::string), {r.target.size()});
        targets.push_back(FoldedPartName(r.target));
        if (entries_.count(FoldedPartName(r.target)) == 0) {
          Fault("a relationship of " + ShownName(name) + " names the missing part " + ShownName(r.target));
        }
        TypeOfKind(r.kind, r.target);
      }
      if (source.empty()) {
        const PlacedRelationship* office = list.OfKind("officeDocument");
        if (office != nullptr) document_ = FoldedPartName(office->target);
        const PlacedRelationship* core = list.OfKind("core-properties");
        if (core != nullptr) core_ = FoldedPartName(core->target);
      }
    }
  }

  // A part of the kinds a workbook names by their relationships has the
  // content type of its kind.
  void TypeOfKind(const std::string& kind, const std::string& target) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {"worksheet", kWorksheetType}, {"comments", kCommentsType}, {"drawing", kDrawingType},
        {"vmlDrawing", kShapesType},   {"styles", kStylesType},     {"core-properties", kCorePropertiesType}};
    const auto type = types_.find(FoldedPartName(target));
    if (type == types_.end()) return;
    for (const auto& [name, wanted] : kTypes) {
      if (kind == name && type->second != wanted) {
        Fault("the part " + ShownName(target) + " is not typed as its relationship's kind");
      }
    }
  }

  // Every part is reached from the package's relationships; a
  // relationships part is reached with its part.
  void Reached() {
    std::set<std::string> reached;
    std::deque<std::string> next = {""};
    while (!next.empty()) {
      const std::string part = std::move(next.front());
      next.pop_front();
      if (!reached.insert(part).second) continue;
      HoldRecord(zip_, 4 * sizeof(void*) + sizeof(std::string), {part.size()});
      auto it = targets_.find(part);
      if (it != targets_.end()) next.insert(next.end(), it->second.begin(), it->second.end());
    }
    for (const auto& [folded, name] : entries_) {
      std::string source;
      if (folded == "[content_types].xml" || EndsWithText(folded, "/")) continue;
      if (SourceOf(folded, source) ? reached.count(source) != 0 : reached.count(folded) != 0) continue;
      Fault("the part " + ShownName(name) + " is reached by no relationship");
    }
  }

  void Sheets() {
    auto workbookEntry = entries_.find(document_);
    if (document_.empty() || workbookEntry == entries_.end()) {
      Fault("it names no workbook part");
      return;
    }
    // The workbook's relationships, read again from its own part's.
    HeldPart rels(zip_.Memory());
    PlacedRelationships relations;
    const auto relsEntry = entries_.find(FoldedPartName(RelationshipsPart(workbookEntry->second)));
    if (relsEntry != entries_.end() && Held(relsEntry->second, rels)) ReadPlacedRelationships(zip_, rels, relations);
    HeldPart part(zip_.Memory());
    WorkbookPart workbook;
    if (!Held(workbookEntry->second, part)) return;
    if (!ReadWorkbookPart(zip_, part, workbook)) return NotWellFormed(workbookEntry->second);
    long formats = 0;
    const PlacedRelationship* styles = relations.OfKind("styles");
    if (styles != nullptr && entries_.count(FoldedPartName(styles->target)) != 0) {
      HeldPart held(zip_.Memory());
      Styles table(zip_.Memory());
      StylesPartPlaces places;
      if (Held(entries_[FoldedPartName(styles->target)], held)) {
        if (!ReadStylesPlaces(zip_, held, table, places)) NotWellFormed(held.name);
        formats = static_cast<long>(places.xfs.size());
      }
    }
    std::set<std::string> names;
    std::map<std::string, std::string> onPart;  // folded part -> the first sheet on it
    for (const ListedSheet& sheet : workbook.sheets) {
      HoldRecord(zip_, 8 * sizeof(void*) + 2 * sizeof(std::string), {sheet.name.size(), sheet.name.size()});
      if (!names.insert(SheetNameKey(sheet.name)).second) Fault("two sheets are named \"" + ShownName(sheet.name) + "\"");
      const PlacedRelationship* r = relations.WithId(sheet.relationship);
      if (r == nullptr || r->external || r->target.empty()) {
        Fault("the sheet \"" + ShownName(sheet.name) + "\" has no part");
        continue;
      }
      const std::string target = FoldedPartName(r->target);
      const auto [it, first] = onPart.emplace(target, sheet.name);
      if (!first) {
        Fault("the sheets \"" + ShownName(it->second) + "\" and \"" + ShownName(sheet.name) + "\" are on one part");
        continue;
      }
      if (cells_ && r->kind == "worksheet" && entries_.count(target) != 0) Cells(sheet.name, entries_[target], formats);
    }
  }

  void CoreProperties() {
    const auto entry = entries_.find(core_);
    HeldPart part(zip_.Memory());
    if (core_.empty() || entry == entries_.end() || !Held(entry->second, part)) return;
    XmlEvents events;
    if (!ParseHeld(zip_, part.View(), events)) NotWellFormed(entry->second);
  }

  void Cells(const std::string& sheet, const std::string& part, long formats) {
    bool past = false;
    XmlEvents events;
    events.start = [&](std::string_view element, const XmlAttributes& a) {
      if (element != "c" || past) return;
      const std::string_view style = Attribute(a, "s");
      const long index = style.empty() ? 0 : Digits(style, 9);
      if (index < 0 || (index > 0 && index >= formats)) past = true;
    };
    if (!zip_.Parse(part, events)) return NotWellFormed(part);
    if (past) Fault("a cell of sheet \"" + ShownName(sheet) + "\" has a format the styles do not hold");
  }

  std::shared_ptr<ReadAllowance> allowance_;
  ZipReader zip_;
  bool cells_;
  std::map<std::string, std::string> entries_;  // folded -> name
  std::map<std::string, std::vector<std::string>> targets_;  // folded source ("" the package) -> folded targets
  std::string document_, core_;                              // the workbook and core properties parts, folded
  std::map<std::string, std::string> types_;                 // folded part -> its content type
  std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> PackageFaults(const std::string& path, bool cells, const ReadBudget& budget, bool ownNewFile) {
  return Check(path, cells, budget, ownNewFile).Faults();
}

std::string NewFault(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  for (const std::string& fault : after) {
    if (std::find(before.begin(), before.end(), fault) == before.end()) return fault;
  }
  return {};
}

bool NewFileIsSound(const core::ReplacingOutput& out, const std::string& before, std::string& problem) {
  if (std::fflush(out.file) != 0) return false;
  const std::string written = !out.temporary.empty() ? out.temporary : out.scratch;
  if (written.empty()) return true;  // a device: nothing to read back
  const std::string fault = NewFault(before.empty() ? std::vector<std::string>{} : PackageFaults(before, false),
                                     PackageFaults(written, false, {}, true));
  if (!fault.empty()) problem = "the new file would not be sound: " + fault;
  return fault.empty();
}

}  // namespace exports
