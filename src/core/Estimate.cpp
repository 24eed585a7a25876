/*
 * Keeps the linked list of estimate records and the pointers into it: curest, one per thread, and
 * ournonameestimate for the start-up placeholder. NewEstimate allocates a record and hands it to
 * ResetEstimate, which fills it from a default model; linking is left to the caller, as in
 * CreateFirstEstimate. EnsureEstimate guarantees a list, a current estimate and a top component,
 * or ends the program. DeleteEstimate takes a record out of the list and repairs both pointers
 * before it frees the memory.
 */
#include "core/Estimate.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "core/DebugLog.h"
#include "core/Enumerations.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "models/Catalogue.h"

namespace core {

EstimateRecord* EstimateList = nullptr;
// Starts null in each new thread, so a thread sets its own before it runs code that reads the
// current estimate.
thread_local constinit EstimateRecord* curest = nullptr;
EstimateRecord* ournonameestimate = nullptr;

namespace {

int pendingAllocationFailures = 0;
std::atomic<uint64_t> lastSerial{0};
FatalStopRoutine fatalStop = nullptr;

[[noreturn]] void StopProgram(int code) {
  if (fatalStop != nullptr) fatalStop(code);
  // The installed stop does not come back; without one there is no program
  // to end gracefully.
  DebugLog("Fatal stop " + std::to_string(code));
  std::abort();
}

// A new default estimate is a COCOMO estimate unless the user starts with an
// empty estimate and shows COSYSMO models only (before the main window exists
// the start-with-empty choice counts as unchecked).
bool NewEstimateIsCocomo() { return !(StartWithEmptyEstimate() && ModelsDisplayedKind == 's'); }

models::ModelRecord* DefaultModelFor(int modelKind) {
  // Any kind other than mkCOSYSMO, Ada COCOMO included, gets the default of the COCOMO family.
  const bool cosysmo = modelKind == mkCOSYSMO;
  models::ModelRecord* model = cosysmo ? models::EnsureDefaultCOSYSMODatabase() : models::EnsureDefaultCOCOMODatabase();
  // A catalogue that could not re-create the default may answer with another
  // model; an estimate never takes a model of the other family.
  if (model != nullptr && (model->ModelKind == mkCOSYSMO) != cosysmo) return nullptr;
  return model;
}

std::string_view FixedView(const auto& chars) { return std::string_view(chars.data(), chars.size()); }

void ClearResultsAndInputs(EstimateRecord* e) {
  // Everything but the fields a reset keeps becomes zero.
  const BoundedText<255> name = e->name;
  const BoundedText<4> id = e->id;
  const BoundedText<255> comment = e->comment;
  ComponentRecord* const top = e->topcomponent;
  ComponentRecord* const current = e->curcomponent;
  EstimateRecord* const next = e->next;
  // Constructing the record again draws a fresh serial through the member initializer, so the old
  // number is saved here and put back last. The drawn number is simply skipped.
  const uint64_t serial = e->serial;
  // Destroying the old record also releases its trial arrays. Building the new one in the same
  // storage keeps the pointers held by the list and the component tree valid.
  std::destroy_at(e);
  std::construct_at(e);  // zero-filled in place; the address stays
  e->name = name;
  e->id = id;
  e->comment = comment;
  e->topcomponent = top;
  e->curcomponent = current;
  e->next = next;
  e->serial = serial;
}

void TakeLaborFromModel(EstimateRecord* e) {
  const models::ModelRecord& m = *e->model;
  for (int k = 1; k <= kLaborClasses; ++k) {
    e->laborname[k] = TrimTrailing(FixedView(m.LaborClassNames[k]));
    for (int col = 1; col <= kLaborRateColumns; ++col) e->laborrate[k][col] = m.LaborRates[k][col];
  }
  e->modellabor = 1;
}

void SetIncrementDefaults(EstimateRecord* e) {
  for (int j = 2; j <= kIncrementMax; ++j) {
    e->breakage[j] = 0;
    e->milestone[j] = 5;
  }
  for (int p = 0; p < models::kPhaseCount; ++p) {
    for (int j = 1; j <= kIncrementMax; ++j) {
      e->efilter[p][j] = 100;
      e->sfilter[p][j] = 100;
    }
  }
  e->filterson = 1;
  e->modelfilters = 1;
  e->increments = 1;
  e->schedmode = 0;
}

void Unlink(EstimateRecord* estimate) {
  if (EstimateList == estimate) {
    EstimateList = estimate->next;
    return;
  }
  for (EstimateRecord* e = EstimateList; e != nullptr; e = e->next) {
    // Finds the predecessor, since the list is singly linked. A record that is not in the list
    // changes nothing.
    if (e->next == estimate) {
      e->next = estimate->next;
      return;
    }
  }
}

}  // namespace

// The increment is atomic, so threads making records at once get different numbers. The first
// number given is 1, so 0 names no record.
uint64_t TakeEstimateSerial() { return ++lastSerial; }

std::unique_ptr<EstimateRecord> CopyEstimateRecord(const EstimateRecord& estimate) {
  // The copy constructor is private and open only to this friend, which std::make_unique could not
  // use. Copying takes over the serial instead of drawing a new one.
  return std::unique_ptr<EstimateRecord>(new EstimateRecord(estimate));
}

EstimateRecord* NewEstimate(int modelKind) {
  MemoryStatus = 0;
  EstimateRecord* e = nullptr;
  if (pendingAllocationFailures > 0) {
    --pendingAllocationFailures;
  } else {
    e = new (std::nothrow) EstimateRecord();
  }
  if (e == nullptr) {
    MemoryStatus = -1;
    return nullptr;
  }
  // Set before the reset because ResetEstimate keeps the id; it would not fill it in.
  e->id = "    ";
  if (!ResetEstimate(e, modelKind)) {
    // The record is not yet linked and has no components, so a plain delete is enough.
    delete e;
    return nullptr;
  }
  return e;
}

bool ResetEstimate(EstimateRecord* e, int modelKind) {
  if (e == nullptr) return false;
  // The model is found before anything is cleared, so a failure returns with the estimate
  // untouched.
  models::ModelRecord* model = DefaultModelFor(modelKind);
  if (model == nullptr) return false;
  ClearResultsAndInputs(e);
  e->filename.clear();
  e->model = model;
  e->modelfilename = FixedView(model->FileName);
  e->useamcf = model->ModelKind == mkCOCOMOII ? 1 : 0;
  e->nominalpdtop5 = 0;
  e->nosced = 0;
  e->modified = 1;
  e->needscalc = 1;
  e->scedfactor = 1.0f;
  // This and CopyModelSettings read e->model, so both must follow its assignment, and both must
  // follow the clearing that would wipe their values.
  TakeLaborFromModel(e);
  e->startpoint = model->DefaultStartPoint;
  SetIncrementDefaults(e);
  CopyModelSettings(e);
  return true;
}

void CopyModelSettings(EstimateRecord* e) {
  if (e == nullptr || e->model == nullptr) return;
  const models::ModelRecord& m = *e->model;
  e->mode = m.DefaultMode;
  e->calcmodel = m.DefaultCalcModel;
  e->prec = m.DefaultScaleRatings[0];
  e->flex = m.DefaultScaleRatings[1];
  e->resl = m.DefaultScaleRatings[2];
  e->team = m.DefaultScaleRatings[3];
  e->pmat = m.DefaultScaleRatings[4];
  e->apmworksheet = m.ApmWorksheetDefault;
  for (int i = 0; i < models::kApmItemCount; ++i) e->apmrating[i] = m.ApmRatings[i];
  // The MNAPM ratings share the array with the APM ones and start at slot 4, so item 0 lands in
  // apmrating[4].
  for (int i = 0; i < models::kMnApmItemCount; ++i) e->apmrating[4 + i] = m.MnApmRatings[i];
  e->apm = m.ApmValue;
  e->mnapmworksheet = m.MnApmWorksheetDefault;
  e->mnapm = m.MnApmValue;
}

EstimateRecord* FindEstimate(std::string_view name) {
  for (EstimateRecord* e = EstimateList; e != nullptr; e = e->next) {
    if (SameName(e->name.view(), name)) return e;
  }
  return nullptr;
}

EstimateRecord* FindEstimateBySerial(uint64_t serial) {
  for (EstimateRecord* e = EstimateList; e != nullptr; e = e->next) {
    if (e->serial == serial) return e;
  }
  return nullptr;
}

bool CreateFirstEstimate() {
  EstimateRecord* e = NewEstimate(NewEstimateIsCocomo() ? mkCOCOMOII : mkCOSYSMO);
  if (e == nullptr) return false;
  e->next = EstimateList;
  EstimateList = e;
  curest = e;
  ournonameestimate = e;
  e->name = "Estimate1";
  // ResetEstimate leaves the flag at 1. Unless it is cleared here, NoteStartupPlaceholderChanges
  // would take the fresh placeholder for a changed one.
  e->modified = 0;
  return true;
}

void EnsureEstimate() {
  if (EstimateList == nullptr) {
    if (!CreateFirstEstimate()) StopProgram(2);
    hooks().SetEstimateTitle(EstimateList);
    hooks().FillInEstimate();
  }
  // Covers a list that has estimates while this thread has no current one; the head is then
  // chosen.
  if (curest == nullptr) curest = EstimateList;
  if (curest->topcomponent == nullptr) {
    if (!NewFirstComponent()) StopProgram(2);
    hooks().FillInComponent();
  }
}

void NoteStartupPlaceholderChanges() {
  const EstimateRecord* e = ournonameestimate;
  if (e == nullptr || !StartupFileRunning()) return;
  if (e->modified != 0 || !e->filename.empty()) ournonameestimate = nullptr;
}

void DeleteEstimate(EstimateRecord* estimate) {
  if (estimate == nullptr) return;
  // Reports are closed first, while the record is still linked and its component tree is whole.
  hooks().CloseEstimateReports(estimate);
  if (estimate == ournonameestimate) ournonameestimate = nullptr;
  Unlink(estimate);
  DeleteComponent(estimate->topcomponent);
  ForgetEstimateTree(estimate);
  // Read after Unlink, so the head is already the right one: deleting A from A, B makes B current,
  // and deleting the last estimate leaves null.
  if (estimate == curest) curest = EstimateList;
  delete estimate;
}

void InstallFatalStop(FatalStopRoutine routine) { fatalStop = routine; }

void SimulateEstimateAllocationFailures(int count) { pendingAllocationFailures = count; }

void ResetEstimateModule() {
  curest = nullptr;
  while (EstimateList != nullptr) {
    EstimateRecord* e = EstimateList;
    // The head moves on before its record is freed, so the list never starts at a deleted
    // estimate. Serial numbering is not restarted.
    EstimateList = e->next;
    DeleteComponent(e->topcomponent);
    ForgetEstimateTree(e);
    delete e;
  }
  curest = nullptr;
  ournonameestimate = nullptr;
  pendingAllocationFailures = 0;
}

}  // namespace core
