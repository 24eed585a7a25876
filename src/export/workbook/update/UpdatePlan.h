#pragma once
// The update of one workbook as it is written: the names of the program's
// parts, the sheets' new order, the edits of the parts that list the sheets,
// of the styles, the title and the content types, and the write of the new
// file from them and the parts copied as stored.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/ReplacingOutput.h"
#include "export/workbook/Workbook.h"
#include "export/workbook/update/UpdateState.h"
#include "export/workbook/writer/SheetParts.h"
#include "export/workbook/xml/XmlEdits.h"
#include "export/workbook/zip/ZipWriter.h"

namespace exports {

// The update of one workbook: every edit and every name decided before a
// byte is written.
class UpdatePlan {
 public:
  UpdatePlan(WorkbookUpdate::State& s, const std::vector<Sheet>& sheets, const std::string& title);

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

  bool Taken(const std::string& name) const { return taken_.count(FoldedPartName(name)) != 0; }
  void Claim(const std::string& name) {
    taken_.insert(FoldedPartName(name));
    taken_.insert(FoldedPartName(RelationshipsPart(name)));
  }
  std::string FreeName(const std::string& stem, const std::string& extension) {
    for (long n = 1;; ++n) {
      const std::string name = stem + std::to_string(n) + extension;
      if (!Taken(name) && !Taken(RelationshipsPart(name))) {
        Claim(name);
        made_.push_back(name);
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
  void Edited(const HeldPart& part, const std::string& text) { edited_[FoldedPartName(part.name)] = InEncodingOf(part, text); }
  std::string FreeRelationshipId();
  void NameParts();
  void PlanOrder();
  void EditWorkbook();
  void EditWorkbookRelationships();
  std::string StylesRelationship(const std::string& element, const std::string& types, const std::string& styles);
  void EditStyles();
  bool StylesPinned() const;
  void EditCore();
  bool CorePinned(const PlacedRelationship& r, const std::string& core) const;
  bool CoreRelationshipsPinned() const;
  void OneCoreRelationship(const std::string& core);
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
  std::vector<std::string> made_;                           // the names FreeName made
  XmlEdits workbookEdits_, relationshipEdits_, typeEdits_;
  std::string typeAdditions_;
  CellFormatPlaces places_;
  std::set<std::string> typed_;  // folded names of parts the content types give an override
  bool strict_ = false;          // the workbook is of the strict form
};

}  // namespace exports
