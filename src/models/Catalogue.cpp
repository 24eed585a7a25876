/*
 * Keeps the loaded models in one linked list and remembers, beside it, a default model for each of
 * the two families. Look-ups by name or file walk the list from the head, so a newer model hides
 * an older one of the same name. When a default is missing, the Ensure functions first search the
 * list and then push a fresh copy of the emergency record, which KeepEmergencyCopies has to have
 * filled beforehand. Deletion and reset also clear the default pointers, so that none is left
 * pointing at a freed record.
 */
#include "models/Catalogue.h"

#include <utility>

#include "core/DebugLog.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "core/Utf8.h"
#include "models/BuiltinCocomo85.h"

namespace models {

ModelRecord* ModelList = nullptr;
ModelRecord* COCOMOEmergencyModel = nullptr;
ModelRecord* COSYSMOEmergencyModel = nullptr;

namespace {

ModelRecord* defaultCOCOMOModel = nullptr;
ModelRecord* defaultCOSYSMOModel = nullptr;

constexpr int kOutOfResources = 37;
constexpr int16_t kCantOpenFile = 24;

// Used until a reader is installed, so that calling modelFileLoader does not throw
// std::bad_function_call. The told flag stays false, which leaves the report to the caller.
LoadResult NoLoader(const std::string&) { return {nullptr, kCantOpenFile}; }
ModelFileLoader modelFileLoader = NoLoader;

// The cast matters where char is signed: the bytes of multi-byte UTF-8 characters would be
// negative there, count as 32 or less and be cut off the end of a name.
std::string_view WithoutTrailing(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return text;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Shows the whole fixed-width field, padding included; the look-ups rely on SameModelName to
// ignore that padding.
template <std::size_t N>
std::string_view FieldView(const std::array<char, N>& field) {
  return std::string_view(field.data(), N);
}

// The emergency record of a family and its default slot.
struct Family {
  // A reference to the pointer itself, so that an assignment through a const Family still changes
  // the catalogue's default.
  ModelRecord*& defaultModel;
  ModelRecord*& emergency;
  std::string_view standardName;
};

Family COCOMOFamily() { return {defaultCOCOMOModel, COCOMOEmergencyModel, kStandardCOCOMOName}; }
Family COSYSMOFamily() { return {defaultCOSYSMOModel, COSYSMOEmergencyModel, kStandardCOSYSMOName}; }

// Re-creates the family's standard model from its emergency record at the
// head of the list. None when memory runs out (error 37 reported).
ModelRecord* RecreateFromEmergency(const Family& family) {
  if (family.emergency == nullptr) return nullptr;
  ModelRecord* model = AllocModelRecord();
  if (model == nullptr) {
    core::Error(kOutOfResources);
    return nullptr;
  }
  *model = *family.emergency;
  // Has to follow the assignment, which overwrites the whole record including Next; pushing first
  // would lose the rest of the list.
  PushModel(model);
  family.defaultModel = model;
  if (core::DebugEnabled) {
    core::DebugLog("Used emergency database \"" + core::FieldText(model->ShortName) + "\"");
  }
  return model;
}

ModelRecord* EnsureDefault(const Family& family) {
  if (family.defaultModel != nullptr) return family.defaultModel;
  // The emergency copy's own name comes first, so the search is for the very model that would
  // otherwise be re-created. Finding it in the list avoids a duplicate.
  const std::string_view name =
      family.emergency ? FieldView(family.emergency->ShortName) : family.standardName;
  if (ModelRecord* found = FindModelByName(name)) {
    family.defaultModel = found;
    return found;
  }
  return RecreateFromEmergency(family);
}

void CopyWithoutLinks(ModelRecord& target, const ModelRecord& source) {
  // The whole copy brings the source's link and help texts along, so both can only be removed
  // afterwards.
  target = source;
  target.Next = nullptr;
  for (auto& row : target.HelpTextLists) row.fill(std::nullopt);
}

}  // namespace

void ResetModelCatalogue() {
  while (ModelList != nullptr) {
    // Read before the record is freed, because its link cannot be used afterwards.
    ModelRecord* next = ModelList->Next;
    FreeModelRecord(ModelList);
    ModelList = next;
  }
  FreeModelRecord(COCOMOEmergencyModel);
  FreeModelRecord(COSYSMOEmergencyModel);
  defaultCOCOMOModel = nullptr;
  defaultCOSYSMOModel = nullptr;
}

void PushModel(ModelRecord* model) {
  if (model == nullptr) return;
  model->Next = ModelList;
  ModelList = model;
}

bool KeepEmergencyCopies(const ModelRecord& cocomo, const ModelRecord& cosysmo) {
  // If only one allocation succeeds, that record stays in its pointer, for the next call to use or
  // ResetModelCatalogue to free.
  if (COCOMOEmergencyModel == nullptr) COCOMOEmergencyModel = AllocModelRecord();
  if (COSYSMOEmergencyModel == nullptr) COSYSMOEmergencyModel = AllocModelRecord();
  if (COCOMOEmergencyModel == nullptr || COSYSMOEmergencyModel == nullptr) return false;
  CopyWithoutLinks(*COCOMOEmergencyModel, cocomo);
  CopyWithoutLinks(*COSYSMOEmergencyModel, cosysmo);
  return true;
}

void SetDefaultCOCOMODatabase(ModelRecord* model) {
  if (model == nullptr && core::DebugEnabled) core::DebugLog("SetDefaultCOCOMODatabase(nil)");
  defaultCOCOMOModel = model;
}

void SetDefaultCOSYSMODatabase(ModelRecord* model) {
  if (model == nullptr && core::DebugEnabled) core::DebugLog("SetDefaultCOSYSMODatabase(nil)");
  defaultCOSYSMOModel = model;
}

ModelRecord* GetDefaultCOCOMODatabase() {
  if (defaultCOCOMOModel == nullptr && core::DebugEnabled) {
    core::DebugLog("GetDefaultCOCOMODatabase=nil");
  }
  return defaultCOCOMOModel;
}

ModelRecord* GetDefaultCOSYSMODatabase() {
  if (defaultCOSYSMOModel == nullptr && core::DebugEnabled) {
    core::DebugLog("GetDefaultCOSYSMODatabase=nil");
  }
  return defaultCOSYSMOModel;
}

ModelRecord* EnsureDefaultCOCOMODatabase() { return EnsureDefault(COCOMOFamily()); }
ModelRecord* EnsureDefaultCOSYSMODatabase() { return EnsureDefault(COSYSMOFamily()); }

void EnsureDefaultModels() {
  EnsureDefaultCOCOMODatabase();
  EnsureDefaultCOSYSMODatabase();
}

// Searches the list only, without falling back on the emergency records as EnsureDefault does. A
// default that is already set is kept.
bool ChooseStartupDefaults() {
  if (defaultCOCOMOModel == nullptr) defaultCOCOMOModel = FindModelByName(kStandardCOCOMOName);
  if (defaultCOSYSMOModel == nullptr) defaultCOSYSMOModel = FindModelByName(kStandardCOSYSMOName);
  return defaultCOCOMOModel != nullptr && defaultCOSYSMOModel != nullptr;
}

bool SameModelName(std::string_view a, std::string_view b) {
  a = WithoutTrailing(a);
  b = WithoutTrailing(b);
  // Lengths are compared after trimming: "COSYSMO 2.0" padded with blanks and "cosysmo 2.0" both
  // come to 11 bytes and match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

bool IsUsableModelName(std::string_view name) {
  const std::string_view kept = WithoutTrailing(name);
  if (kept.empty() || core::TextLength(kept) > core::kText255Characters) return false;
  for (char ch : kept) {
    const auto c = static_cast<unsigned char>(ch);
    // Tested byte by byte, although the length above counts characters: the bytes of a multi-byte
    // UTF-8 character are all 128 or more and pass.
    if (c < ' ' || c == 127 || c == '"') return false;
  }
  return true;
}

ModelRecord* FindModelByName(std::string_view name) {
  for (ModelRecord* m = ModelList; m != nullptr; m = m->Next) {
    if (SameModelName(FieldView(m->ShortName), name)) return m;
  }
  return nullptr;
}

ModelRecord* FindModelByFile(std::string_view fileName) {
  for (ModelRecord* m = ModelList; m != nullptr; m = m->Next) {
    if (SameModelName(FieldView(m->FileName), fileName)) return m;
  }
  return nullptr;
}

void SetModelFileLoader(ModelFileLoader loader) {
  modelFileLoader = loader ? std::move(loader) : ModelFileLoader(NoLoader);
}

LoadResult FindOrLoadModelByFile(const std::string& fileName) {
  if (ModelRecord* found = FindModelByFile(fileName)) return {found, 0};
  return modelFileLoader(fileName);
}

ModelRecord* FindOrLoadModelByName(const std::string& name) {
  if (ModelRecord* found = FindModelByName(name)) return found;
  const LoadResult loaded = modelFileLoader(name);
  // The error code and the told flag are dropped here; a caller that needs the reason uses
  // FindOrLoadModelByFile.
  return loaded.error == 0 ? loaded.model : nullptr;
}

void DeleteModelByName(std::string_view name) {
  ModelRecord* target = FindModelByName(name);
  if (target == nullptr) return;
  if (ModelList == target) {
    ModelList = target->Next;
  } else {
    // The target was found in this list and is not its head, so the walk meets it before the list
    // ends.
    ModelRecord* before = ModelList;
    while (before->Next != target) before = before->Next;
    before->Next = target->Next;
  }
  // Cleared before the free, so that no default points at released memory; the next Ensure call
  // finds or re-creates a model.
  if (defaultCOCOMOModel == target) SetDefaultCOCOMODatabase(nullptr);
  if (defaultCOSYSMOModel == target) SetDefaultCOSYSMODatabase(nullptr);
  FreeModelRecord(target);
}

void BlankDisabledDrivers(ModelRecord& model) {
  for (int d = 0; d < kDriverCount; ++d) {
    if (model.DriverEnabled[d] != 0) continue;
    model.DriverAbbrev[d].Length = kDriverAbbrevWidth;
    model.DriverAbbrev[d].Chars.fill(' ');
    model.DriverLongName[d] = core::PadDriverName("");
  }
}

ModelRecord* NewCOCOMO85Model() {
  ModelRecord* model = AllocModelRecord();
  if (model != nullptr) BuildCOCOMO85Model(*model);
  return model;
}

}  // namespace models
