/*
 * Builds the rows of the model choice list and applies the choice. ModelListRows walks the linked
 * catalogue once for each family, drops the entries Listed rejects and turns the rest into display
 * texts that carry the model pointer. ApplyModelChoice takes such a pointer back. It touches the
 * histories only when the family changes, and sets the current model last, so a declined question
 * leaves everything as it was.
 */
#include "editor/ModelSelection.h"

#include "calibration/History.h"
#include "core/DisplayNames.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "modelfiles/EditorServices.h"
#include "models/Catalogue.h"

namespace editor {

namespace {

using models::ModelRecord;

template <std::size_t N>
std::string Text(const std::array<char, N>& field) {
  return core::TrimTrailing(core::FieldText(field));
}

bool IsCosysmo(const ModelRecord* m) { return m->ModelKind == models::kModelKindCOSYSMO; }

std::string IdText(const ModelRecord* m) { return std::string(m->Year.data(), m->Year.size()); }

// Outside COSYSMO, the ID "1997" or one of the two names is enough to hide a model; a COSYSMO
// model is hidden only when name, phases and ID all match.
bool Listed(const ModelRecord* m) {
  const std::string name = Text(m->ShortName);
  if (!IsCosysmo(m)) return IdText(m) != "1997" && name != "APM_88" && name != "ADA_87";
  return !(core::FieldText(m->ShortName).compare(0, 12, "COSYSMO 2005") == 0 &&
           Text(m->ProcessModel) == "EIA/ANSI 632" && IdText(m) == "1.00");
}

ModelListRow RowOf(ModelRecord* m) {
  const std::string file = Text(m->FileName);
  // A file name that starts with ':' marks a built-in model. The empty test must come first
  // because file[0] is read after it.
  return {m,
          {Text(m->ShortName), m->Modified ? "Yes" : "", Text(m->LongName), IdText(m),
           core::ModelTypeShortName(m->ModelKind), Text(m->ProcessModel),
           !file.empty() && file[0] == ':' ? std::string("Built in") : file, Text(m->Description)}};
}

bool AnyHistoryModified() {
  for (const calibration::HistoryRecord* h : calibration::Histories())
    if (h->Modified) return true;
  return false;
}

// One history "History1" of the chosen model's kind is left.
void ResetHistoriesTo(uint8_t kind) {
  // This local copy of the list keeps the loop's indexes valid while DeleteHistory removes
  // records.
  const std::vector<calibration::HistoryRecord*> list = calibration::Histories();
  if (list.empty()) {
    calibration::EnsureHistoryList(kind);
    return;
  }
  calibration::HistoryRecord* first = list.front();
  calibration::InitHistoryRecord(*first, kind);
  core::PadCopy("History1", first->Name);
  first->Modified = 0;
  for (size_t i = 1; i < list.size(); ++i) {
    list[i]->Modified = 0;
    calibration::DeleteHistory(list[i]);
  }
  calibration::SetCurrentHistory(first);
}

}  // namespace

const std::array<const char*, kModelListColumns>& ModelListHeaders() {
  static const std::array<const char*, kModelListColumns> headers = {
      "Model Name", "Modified", "Short Name", "ID", " Type", "Phases", "File", "Description"};
  return headers;
}

std::vector<ModelListRow> ModelListRows() {
  std::vector<ModelListRow> rows;
  for (bool cosysmo : {false, true}) {
    for (ModelRecord* m = models::ModelList; m != nullptr; m = m->Next)
      if (IsCosysmo(m) == cosysmo && Listed(m)) rows.push_back(RowOf(m));
  }
  return rows;
}

bool ApplyModelChoice(ModelRecord* chosen, ModelRecord* opening) {
  if (chosen == nullptr || chosen == opening) return true;
  if (opening != nullptr && IsCosysmo(chosen) != IsCosysmo(opening)) {
    // Asked before anything is reset, and only when a history holds changes.
    if (AnyHistoryModified() &&
        core::MsgDlg("To switch models, we have to delete all of the current histories.\nIs that OK?",
                     platform::DialogType::Confirmation, platform::mbOK | platform::mbCancel) != platform::mrOk) {
      return false;
    }
    ResetHistoriesTo(chosen->ModelKind);
  }
  modelfiles::SetCurrentModel(chosen);
  return true;
}

}  // namespace editor
