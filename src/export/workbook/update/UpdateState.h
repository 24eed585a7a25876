#pragma once
// What the update of a workbook holds from its reading to its write: the
// parts read, what Prepare planned, and the names of the package's entries
// as it compares them. Shared by the reading (WorkbookUpdate.cpp) and the
// plan of the write (UpdatePlan.cpp).
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/workbook/WorkbookFile.h"
#include "export/workbook/package/WorkbookPackage.h"
#include "export/workbook/reader/StylesPart.h"
#include "export/workbook/update/WorkbookUpdate.h"
#include "export/workbook/writer/SheetXml.h"
#include "export/workbook/zip/ZipDirectory.h"

namespace exports {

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

// Whether a relationship of the workbook of that kind names a sheet (of any
// kind); a sheet listed under one of another kind (the styles, the theme)
// has no part of its own.
inline bool IsSheetKind(std::string_view kind) {
  return kind == "worksheet" || kind == "chartsheet" || kind == "dialogsheet" || kind == "xlMacrosheet" ||
         kind == "xlIntlMacrosheet";
}

// Each entry of the zip's directory, in its order.
std::vector<EntryPrint> PrintOf(const ZipReader& zip);

struct WorkbookUpdate::State {
  std::string path;
  std::shared_ptr<ReadAllowance> allowance;
  std::unique_ptr<ZipReader> zip;
  std::vector<EntryPrint> print;
  std::map<std::string, std::string> entries;  // by folded name

  explicit State(const std::shared_ptr<ReadAllowance>& given)
      : allowance(given), types(given->memory), rootRels(given->memory), workbook(given->memory),
        workbookRels(given->memory), styles(given->memory), core(given->memory), styleTable(given->memory),
        stylesInfo(given->memory) {}

  HeldPart types, rootRels, workbook, workbookRels, styles, core;
  ContentTypesPart typesInfo;
  PlacedRelationships rootRelations, workbookRelations;
  // The workbook's relationships by their ids (the first of an id counts),
  // so that a workbook of many sheets finds each sheet's in one look-up.
  std::map<std::string_view, const PlacedRelationship*> workbookRelationById;
  // The package's core properties (CoreRelationship); null when none names
  // a core part.
  const PlacedRelationship* coreRelation = nullptr;
  // The part of the core properties the update edits (`core`, when the file
  // has it): the one the relationship names, else the one the content types
  // type as core properties under the name readers look for, which nothing
  // may reach. Else the part is made (UpdatePlan::EditCore).
  std::string corePart;
  // The first styles relationship of the workbook that is not another
  // file's (null: none), and what it names: the styles part (`styles`), a
  // part the file lacks (the workbook is not exported into), or no styles
  // part (nothing, a folder, a part of another type): it is then pointed at
  // the part the content types type as styles, where the file has one, or
  // at the program's own.
  const PlacedRelationship* stylesRelation = nullptr;
  bool stylesMissing = false;
  bool stylesRepointed = false;
  // Whether the styles relationship is given another part to name.
  bool StylesRelationshipMoved() const { return stylesRelation != nullptr && (stylesRepointed || !styles.present); }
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
  // The parts the file keeps (folded) that the package reaches only through
  // a relationship the edit may point elsewhere or remove (its
  // core-properties relationships, a styles relationship that names no
  // styles part): such a relationship keeps reaching its part.
  std::set<std::string> pinned;
  std::vector<std::string> lost;
  size_t lostCount = 0;
  std::string calcChain;  // the calculation chain dropped, if it is
  std::set<long> shapeBlocks;  // of the note shapes kept
  // The styles part with the program's cell formats, and their places in
  // it (none: the part stays as it is); why the edit failed, where it
  // failed for a fault of the program's.
  std::string stylesText;
  CellFormatPlaces stylePlaces;
  std::string stylesFault;

  // Reading.
  const std::string* Entry(std::string_view name) const {
    if (name.empty()) return nullptr;  // a name no relationship gives a part
    auto it = entries.find(FoldedPartName(name));
    return it == entries.end() ? nullptr : &it->second;
  }
  // A part's content type, by its override, else by its extension's
  // default (null: none).
  const std::string* TypeOf(std::string_view name) const {
    const std::string folded = FoldedPartName(name);
    for (const ContentTypesPart::Entry& entry : typesInfo.overrides) {
      if (FoldedPartName(entry.key) == folded) return &entry.type;
    }
    const std::string extension = PartExtension(folded);
    for (const ContentTypesPart::Entry& entry : typesInfo.defaults) {
      if (entry.key == extension) return &entry.type;
    }
    return nullptr;
  }
  bool TypedAs(std::string_view name, std::string_view type) const {
    const std::string* given = TypeOf(name);
    return given != nullptr && *given == type;
  }
  // The part the file has that the content types type so: the one under
  // `usual` where it is that, else the first (null: none).
  const std::string* PartTypedAs(std::string_view type, const std::string& usual) const {
    if (Entry(usual) != nullptr && TypedAs(usual, type)) return Entry(usual);
    for (const ContentTypesPart::Entry& entry : typesInfo.overrides) {
      if (entry.type == type && Entry(entry.key) != nullptr) return Entry(entry.key);
    }
    return nullptr;
  }
  // A part that cannot be held is named: the damaged one, or the one in a
  // form the edits cannot follow.
  bool Hold(const std::string& name, HeldPart& part) {
    const std::string* entry = Entry(name);
    std::string fault;
    if (HoldPart(*zip, entry != nullptr ? *entry : name, part, &fault)) return part.present;
    if (zip->OverBudget()) throw PastBudget();
    const std::string why = PartFault(part.name, fault.empty() ? "cannot be read" : fault);
    throw std::runtime_error(fault.compare(0, 5, "is in") == 0 ? CannotExportInto(why) : ZipDirectory::Damaged(why));
  }
  // Reads the part with `read` (false: it cannot be read); a part that
  // cannot be read, or that `read` finds damaged, is named. Past the budget
  // the file is too large.
  template <typename Read>
  void ReadNamed(const std::string& part, Read read) {
    try {
      if (read()) return;
    } catch (const DamagedPart&) {
    }
    if (zip->OverBudget()) throw PastBudget();
    throw std::runtime_error(ZipDirectory::Damaged(PartFault(part, "cannot be read")));
  }
  static std::string PartFault(const std::string& part, const std::string& fault) {
    return "its part " + ShownName(part) + " " + fault;
  }
  const PlacedRelationship* SheetRelationship(const ListedSheet& sheet) const {
    const auto it = workbookRelationById.find(sheet.relationship);
    return it == workbookRelationById.end() ? nullptr : it->second;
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
  // Every relationship of the part, an id given twice or not: all that it
  // reaches, as the package check counts them.
  void EachRelationshipOf(const std::string& part, const std::function<void(const Relationship&)>& take) const {
    if (!EachRelationship(*zip, part, zip->Memory(), [&](std::string_view, Relationship&& r) { take(r); })) {
      throw DamagedPart();
    }
  }
  void ReadPackage();
  void FindCoreProperties();
  void FindLiveSheets();
  void ReadStyles();
  // Holds the part as `styles` where its type and its element are the
  // styles' (its type may be only that of any XML).
  bool HeldAsStyles(const std::string& part);
  // Preparing.
  void PlanStyles();
  void PlanDrops(const std::vector<size_t>& replaced);
  // Relationships passed by, as their source and target (folded), and how
  // many of each.
  using Edges = std::map<std::pair<std::string, std::string>, int>;
  void PinPartsOnlyMovedReach(const std::function<std::set<std::string>(const Edges& moved)>& reachedWithout);
  std::vector<std::string> LostOn(size_t listed, bool picture);
  void LostOnWorksheet(const std::string& part, std::vector<std::string>& kinds);
  void LostInDrawing(const std::string& part, bool picture, std::vector<std::string>& kinds);
  bool CalcChainNames(const std::set<long>& sheetIds);
  void UsedShapeBlocks();
};

}  // namespace exports
