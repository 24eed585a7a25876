/*
 * Carries out the commands that load, select and delete models, and keeps the current estimate in
 * step with them. A chosen model first becomes the default of its family; the current estimate, if
 * there is one, then takes it, its reuse counts are converted by class name and the display is
 * refreshed through the hooks. Loading normally leaves an estimate of the other family alone,
 * while selecting switches it regardless. Two shared variables tell whether an estimate file is
 * being read and of which type, which affects missing model files and reuse conversion.
 */
#include "models/ModelCommands.h"

#include <algorithm>

#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "core/SizeTotal.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "models/Catalogue.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "modelfiles/ModelFileReader.h"
#include "modelfiles/TextHelpers.h"

namespace models {

bool ReadingEstimateFile = false;
int16_t EstimateFileType = 0;

namespace {

TeamKeywordAdjuster teamKeywordAdjuster = nullptr;

void AdjustTeamKeyword() {
  if (teamKeywordAdjuster != nullptr) teamKeywordAdjuster();
}

// No model counts as COCOMO here, so an estimate without a model accepts a loaded COCOMO model but
// not a COSYSMO one.
bool IsCosysmo(const ModelRecord* model) { return model != nullptr && model->ModelKind == kModelKindCOSYSMO; }

void MakeDefaultOfItsFamily(ModelRecord* model) {
  if (IsCosysmo(model)) SetDefaultCOSYSMODatabase(model);
  else SetDefaultCOCOMODatabase(model);
}

// The current estimate takes the model; its reuse sizes follow.
void GiveCurrentEstimate(ModelRecord* model) {
  core::EstimateRecord* estimate = core::curest;
  // Kept before the estimate is switched, because the conversion needs the old model's class
  // names. The caller makes sure that there is a current estimate.
  ModelRecord* old = estimate->model;
  estimate->modelfilename = core::FieldText(model->FileName);
  estimate->model = model;
  estimate->modified = 1;
  estimate->needscalc = 1;
  ConvertReuseToModel(old, model);
}

// Keeps a count taken from a model within 0 and the array limit, so that the loops from 1 stay
// inside the tables; a count of -1 becomes 0 and the loop does not run.
int Clamp(int value, int hi) { return std::max(0, std::min(value, hi)); }

std::string ClassList(const ModelRecord* model) {
  std::string text;
  int count = model == nullptr ? 0 : Clamp(model->ReuseClassCount, kReuseClassMax);
  for (int k = 1; k <= count; ++k)
    text += "        " + modelfiles::TrimBoth(core::FieldText(model->ReuseClassNames[k])) + "\n";
  return text;
}

// Moves one component's counts to the new reuse classes; true when a count
// was carried over.
bool ConvertComponent(core::ComponentRecord& component, const ModelRecord* oldModel, const ModelRecord& newModel) {
  const auto keptCount = component.sizedrivercount;
  const auto keptDist = component.sizedriverdist;
  // Without an old model there are no classes to match: the new model's slots are reset and the
  // result is false.
  int oldClasses = oldModel == nullptr ? 0 : Clamp(oldModel->ReuseClassCount, kReuseClassMax);
  bool converted = false;
  for (int d = 1; d <= Clamp(newModel.ComplexityCount, kComplexityMax); ++d)
    for (int c = 1; c <= Clamp(newModel.ProxyCount, kProxyMax); ++c)
      for (int k = 1; k <= Clamp(newModel.ReuseClassCount, kReuseClassMax); ++k) {
        component.sizedrivercount[c][d][k] = 0;
        component.sizedriverdist[c][d][k] = core::DefaultDistribution;
        // Classes are matched by name, not by position: if old class 2 has the name of new class
        // 4, its count and distribution move from slot 2 to slot 4. An old class whose name the
        // new model lacks is not carried over, nor is a count of zero or less.
        for (int f = 1; f <= oldClasses; ++f) {
          if (oldModel->ReuseClassNames[f] != newModel.ReuseClassNames[k] || !(keptCount[c][d][f] > 0)) continue;
          component.sizedrivercount[c][d][k] = keptCount[c][d][f];
          component.sizedriverdist[c][d][k] = keptDist[c][d][f];
          converted = true;
        }
      }
  return converted;
}

// A model file that an estimate file names and that cannot be opened: the
// user may go on with a default model.
ModelRecord* SubstituteModel(const std::string& fileName) {
  modelfiles::TellCantOpenModelFile(fileName);
  if (!core::GetPermission(8)) return nullptr;
  ModelRecord* model = nullptr;
  // Type 997 takes the COSYSMO default and 998 the COCOMO default; for other types the current
  // estimate's model serves, or the head of the list when there is no estimate.
  if (EstimateFileType == 997) model = EnsureDefaultCOSYSMODatabase();
  else if (EstimateFileType == 998) model = EnsureDefaultCOCOMODatabase();
  else model = core::curest != nullptr ? core::curest->model : ModelList;
  if (model == nullptr) return nullptr;
  core::Error(66);
  // The load goes on with the substitute, so error 66 is not left behind as the last error.
  core::ClearLastErrorCode();
  return model;
}

void ShowFamilyMismatch(const ModelRecord* model) {
  std::string why = IsCosysmo(model) ? "because the estimate is based on COCOMO and the model is for COSYSMO."
                                     : "because the estimate is based on COSYSMO and the model is for COCOMO.";
  core::MsgDlg("The model has been loaded.  But, the current estimate is not using it -- \n" + why,
               platform::DialogType::Information, platform::mbOK);
}

void UseLoadedModel(ModelRecord* model) {
  // Setting the model first makes the family test below succeed, so for these two file types the
  // estimate takes the model whatever its family was before.
  if ((EstimateFileType == 997 || EstimateFileType == 998) && core::curest != nullptr) core::curest->model = model;
  MakeDefaultOfItsFamily(model);
  if (core::curest == nullptr) return;
  // On a mismatch the model stays loaded and remains the default of its own family; only the
  // estimate is left as it was.
  if (IsCosysmo(core::curest->model) != IsCosysmo(model)) {
    ShowFamilyMismatch(model);
    return;
  }
  GiveCurrentEstimate(model);
  AdjustTeamKeyword();
  core::hooks().FillInEstimate();
  core::hooks().FillInComponent();
}

// The name check and look-up of DBSELECT and DBDELETE; none after error 64 or
// 65. Every name a model can carry is taken, so that a model that is listed
// can be chosen.
ModelRecord* NamedModel(const std::string& name) {
  if (!IsUsableModelName(name)) {
    modelfiles::ShowModelNameRule(64);
    return nullptr;
  }
  ModelRecord* model = FindModelByName(name);
  if (model == nullptr) core::Error(65);
  return model;
}

}  // namespace

void SetTeamKeywordAdjuster(TeamKeywordAdjuster adjuster) { teamKeywordAdjuster = adjuster; }

// Looks at the estimates only; being a family's default does not count as use.
bool IsModelInUse(const ModelRecord* model) {
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next)
    if (e->model == model) return true;
  return false;
}

void ConvertReuseToModel(const ModelRecord* oldModel, const ModelRecord* newModel) {
  if (ReadingEstimateFile || newModel == nullptr || core::curest == nullptr) return;
  int16_t count = core::ListComponentsPreOrder();
  bool converted = false;
  // ConvertComponent stands to the left of the || so that it runs for each component that has
  // driver sizing; with the operands swapped, conversion would stop after the first success.
  for (int i = 1; i <= count && core::PreOrderList[i] != nullptr; ++i)
    if (core::PreOrderList[i]->sizedriversizing != 0)
      converted = ConvertComponent(*core::PreOrderList[i], oldModel, *newModel) || converted;
  // Needed even when nothing was carried over, since the conversion may have set counts to zero.
  core::SizeInputsChanged();
  if (!converted) return;
  core::MsgDlg("The old model's reuse was based on\n" + ClassList(oldModel) + "The new model's reuse is based on\n" +
                   ClassList(newModel) + "We've converted the corresponding sizes, but you should check the results.",
               platform::DialogType::Information, platform::mbOK);
}

void DbLoadCommand(const std::string& fileName) {
  core::hooks().FileCommandHook();
  LoadResult loaded = modelfiles::DBLoad(fileName);
  // A model file that cannot be opened may be replaced by a default; what
  // is no file at all (told already) may not.
  if (loaded.error == 24 && !loaded.told && ReadingEstimateFile) {
    loaded.model = SubstituteModel(fileName);
    if (loaded.model == nullptr) return;
    // From here the substitute takes the same path as a model that was really loaded.
    loaded.error = 0;
  }
  if (loaded.error == 0) {
    UseLoadedModel(loaded.model);
  } else if (loaded.error == 24 && !loaded.told) {
    modelfiles::TellCantOpenModelFile(fileName);
  } else if (!loaded.told) {
    core::Error(loaded.error);
  }
}

void DbSelectCommand(const std::string& name) {
  ModelRecord* model = NamedModel(name);
  if (model == nullptr) return;
  MakeDefaultOfItsFamily(model);
  if (core::curest != nullptr) {
    GiveCurrentEstimate(model);
    AdjustTeamKeyword();
    // Only while an estimate file is read does the estimate also take the model's default
    // calculation; a selection at other times keeps the present one.
    if (ReadingEstimateFile) core::curest->calcmodel = model->DefaultCalcModel;
  }
  core::hooks().FillInEstimate();
  core::hooks().FillInComponent();
  core::RecalcNeeded = true;
}

void DbDeleteCommand(const std::string& name) {
  ModelRecord* model = NamedModel(name);
  if (model == nullptr) return;
  // Freeing a model that an estimate still points to would leave that pointer dangling, so error
  // 63 is reported instead.
  if (IsModelInUse(model)) {
    core::Error(63);
    return;
  }
  DeleteModelByName(core::FieldText(model->ShortName));
  core::hooks().FillInEstimate();
  core::hooks().FillInComponent();
  core::RecalcNeeded = true;
}

void DeleteUnusedModels() {
  ModelRecord* model = ModelList;
  while (model != nullptr) {
    // Fetched before the deletion, which may free the current record together with its link.
    ModelRecord* next = model->Next;
    if (!IsModelInUse(model)) DeleteModelByName(core::FieldText(model->ShortName));
    model = next;
  }
}

// Brings back defaults lost through deletion, from the list where possible and otherwise from the
// emergency records.
void DbDefaultsCommand() { EnsureDefaultModels(); }

void DbSkipCommand() { core::SkipRememberModels = true; }

// Also drops the team keyword adjuster, which has to be set again before it takes effect. The
// catalogue itself is untouched.
void ResetModelCommands() {
  ReadingEstimateFile = false;
  EstimateFileType = 0;
  teamKeywordAdjuster = nullptr;
}

}  // namespace models
