/*
 * Holds the editor's current model and its effort unit switch, and offers the rules and edits that
 * work on a model passed in: phase codes, enabled phases, help texts and unique names. The help
 * edits share HelpList, which turns a bad cell into a null pointer, so they then do nothing and
 * report nothing.
 */
#include "modelfiles/EditorServices.h"

#include "core/Messages.h"
#include "models/Catalogue.h"
#include "modelfiles/TextHelpers.h"

namespace modelfiles {

namespace {

// Not owned here: replacing the pointer frees nothing.
models::ModelRecord* currentModel = nullptr;
bool effortInPersonHours = false;

models::HelpTextList* HelpList(models::ModelRecord& model, int proxy, int cls) {
  if (proxy < 1 || proxy > models::kProxyMax || cls < 1 || cls > models::kComplexityMax) return nullptr;
  models::HelpTextList& list = model.HelpTextLists[proxy][cls];
  // A cell that was never given a list counts as absent; the edits do not create one.
  return list.has_value() ? &list : nullptr;
}

}  // namespace

models::ModelRecord* CurrentModel() { return currentModel; }
void SetCurrentModel(models::ModelRecord* model) { currentModel = model; }
bool EffortInPersonHours() { return effortInPersonHours; }
void SetEffortInPersonHours(bool on) { effortInPersonHours = on; }

bool IsPhaseCodeNoMaint(int code) { return (code >= 0 && code <= 5) || code == 100; }
bool IsPhaseCode(int code) { return IsPhaseCodeNoMaint(code) || code == 200; }
// Codes 0 to 5 are their own index and 100 gives 6. Everything else gives 7, not just 200, so
// check a code with IsPhaseCode first.
int PhaseIndexOfCode(int code) {
  if (code >= 0 && code <= 5) return code;
  return code == 100 ? 6 : 7;
}

// With a PhaseCount of 4, phases 1 to 4 are enabled and 5 is not. A phase outside 0..7 is refused.
bool ModelPhaseEnabled(const models::ModelRecord& model, int phase) {
  if (phase == 0 || phase == 7) return model.ModelKind != models::kModelKindCOSYSMO;
  if (phase == 6) return model.TaxPhaseEnabled != 0;
  return phase >= 1 && phase <= 5 && model.PhaseCount >= phase;
}

void SetNoHelpTexts(models::ModelRecord& model) {
  for (int i = 1; i <= models::kProxyMax; ++i)
    for (int j = 1; j <= models::kComplexityMax; ++j)
      model.HelpTextLists[i][j] = std::vector<std::string>{kNoHelpDefined};
}

// Empties the list but keeps it, so lines can be added afterwards.
void ClearHelpMessage(models::ModelRecord& model, int proxy, int cls) {
  if (auto* list = HelpList(model, proxy, cls)) (*list)->clear();
}

void AddHelpMessageLine(models::ModelRecord& model, int proxy, int cls, const std::string& text) {
  if (auto* list = HelpList(model, proxy, cls)) (*list)->push_back(text);
}

void AppendToHelpMessageLine(models::ModelRecord& model, int proxy, int cls, const std::string& text) {
  auto* list = HelpList(model, proxy, cls);
  // back() needs a line to exist, so text for an empty list is dropped.
  if (list != nullptr && !(*list)->empty()) (*list)->back() += text;
}

// With Model1 and Model2 in the catalogue the result is Model3; a gap is filled first.
std::string FirstFreeModelName() {
  for (int n = 1;; ++n) {
    std::string name = "Model" + std::to_string(n);
    if (models::FindModelByName(name) == nullptr) return name;
  }
}

// The name is checked before the push; afterwards the search could find the new model itself.
void AddModelUnique(models::ModelRecord* model) {
  if (const models::ModelRecord* other = models::FindModelByName(FieldText(model->ShortName))) {
    const std::string oldName = Trimmed(other->ShortName);
    const std::string newName = FirstFreeModelName();
    PadInto(model->ShortName, newName);
    core::Message("A model named \"" + oldName + "\" already exists.  The new model has been renamed to \"" +
                  newName + "\".");
  }
  models::PushModel(model);
}

}  // namespace modelfiles
