// Building the catalogue of built-in models at start-up.
#include "models/BuiltinModels.h"

#include "models/BuiltinCocomo85.h"
#include "models/Catalogue.h"

namespace models {
namespace {

enum BuiltIn : int {
  kCocomo85, kCocomo87, kAda87, kApm88,
  kCocomoII1997, kEarlyDesign1997, kCocomoII2000, kEarlyDesign2000,
  kCocomoII1997Mbase, kEarlyDesign1997Mbase, kCocomoII2000Mbase, kEarlyDesign2000Mbase,
  kRevic92,
  kCosysmoPreRelease, kCosysmo632, kCosysmo2005, kCosysmoReuse, kCosysmo20,
  kBuiltInCount
};

struct Derivation {
  BuiltIn target;
  BuiltIn source;
  void (*build)(ModelRecord&);
};

// Every source is finished before it is copied.
constexpr std::array<Derivation, kBuiltInCount - 1> kDerivations = {{
    {kCocomo87, kCocomo85, BuildCOCOMO87Model},
    {kAda87, kCocomo87, BuildADA87Model},
    {kApm88, kAda87, BuildAPM88Model},
    {kCocomoII1997, kCocomo87, BuildCOCOMOII1997Model},
    {kEarlyDesign1997, kCocomoII1997, BuildEarlyDesign1997Model},
    {kCocomoII2000, kCocomoII1997, BuildCOCOMOII2000Model},
    {kEarlyDesign2000, kCocomoII2000, BuildEarlyDesign2000Model},
    {kCocomoII1997Mbase, kCocomoII1997, BuildCOCOMOII1997MBASEModel},
    {kEarlyDesign1997Mbase, kEarlyDesign1997, BuildEarlyDesign1997MBASEModel},
    {kCocomoII2000Mbase, kCocomoII2000, BuildCOCOMOII2000MBASEModel},
    {kEarlyDesign2000Mbase, kEarlyDesign2000, BuildEarlyDesign2000MBASEModel},
    {kRevic92, kCocomo85, BuildREVIC92Model},
    {kCosysmoPreRelease, kCocomoII2000, BuildCOSYSMO2005PreReleaseModel},
    {kCosysmo632, kCocomoII2000, BuildCOSYSMO2005EIA632Model},
    {kCosysmo2005, kCosysmo632, BuildCOSYSMO2005Model},
    {kCosysmoReuse, kCosysmo2005, BuildCOSYSMO2005ReuseModel},
    {kCosysmo20, kCosysmoReuse, BuildCOSYSMO20Model},
}};

// The catalogue from its head.
constexpr std::array<BuiltIn, kBuiltInCount> kListOrder = {
    kCosysmo20,         kCosysmoReuse,         kCosysmo2005,     kCosysmo632,
    kCosysmoPreRelease, kCocomoII2000,         kCocomoII2000Mbase, kEarlyDesign2000,
    kEarlyDesign2000Mbase, kCocomoII1997,      kCocomoII1997Mbase, kEarlyDesign1997,
    kEarlyDesign1997Mbase, kRevic92,           kApm88,           kAda87,
    kCocomo87,          kCocomo85};

using Records = std::array<ModelRecord*, kBuiltInCount>;

void FreeAll(Records& records) {
  for (ModelRecord*& record : records) FreeModelRecord(record);
}

// COCOMO_85 built, the other seventeen records and the two emergency records
// zero-filled, all before any model is derived. False when memory ran out;
// nothing stays allocated then.
bool AllocateRecords(Records& records) {
  records.fill(nullptr);
  records[kCocomo85] = NewCOCOMO85Model();
  for (int i = kCocomo85 + 1; i < kBuiltInCount && records[i - 1] != nullptr; ++i) {
    records[i] = AllocModelRecord();
  }
  if (records[kBuiltInCount - 1] != nullptr) {
    COCOMOEmergencyModel = AllocModelRecord();
    if (COCOMOEmergencyModel != nullptr) COSYSMOEmergencyModel = AllocModelRecord();
    if (COSYSMOEmergencyModel != nullptr) return true;
  }
  FreeAll(records);
  FreeModelRecord(COCOMOEmergencyModel);
  return false;
}

void DeriveModels(Records& records) {
  for (const Derivation& step : kDerivations) {
    *records[step.target] = *records[step.source];
    step.build(*records[step.target]);
  }
}

// Pushing in reverse leaves the first model of the order at the head and the
// last one's link none.
void LinkModels(Records& records) {
  for (auto it = kListOrder.rbegin(); it != kListOrder.rend(); ++it) {
    records[*it]->Next = nullptr;
    PushModel(records[*it]);
  }
}

}  // namespace

bool BuildBuiltInModels() {
  ResetModelCatalogue();
  Records records;
  if (!AllocateRecords(records)) return false;
  DeriveModels(records);
  LinkModels(records);
  // Both emergency records were allocated above, so this only copies.
  if (!KeepEmergencyCopies(*records[kCocomoII2000], *records[kCosysmo20])) {
    ResetModelCatalogue();
    return false;
  }
  for (ModelRecord* model = ModelList; model != nullptr; model = model->Next) {
    BlankDisabledDrivers(*model);
  }
  return true;
}

}  // namespace models
