/*
 * Sets the tags that choose histories for calibration. Whether modes restrict tagging depends on
 * the current model, and the calibration mode is shared state that several commands set as well as
 * read. The commands refill the page themselves; UntagOtherModes and TagNewHistory leave that to
 * their caller.
 */
#include "calibration/HistoryTags.h"

#include "calibration/History.h"
#include "calibration/HistoryValues.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "modelfiles/EditorServices.h"

namespace calibration {

namespace {

// Having no current model counts as a model with modes.
bool ModesApply() {
  const models::ModelRecord* model = modelfiles::CurrentModel();
  return model == nullptr || !UsesScaleFactors(model->ModelKind);
}

void Refill() { core::hooks().ShowCalibrationPage(); }

void TagEvery(bool tagged, uint8_t mode) {
  for (HistoryRecord* h : Histories()) h->Tagged = tagged ? 1 : 0;
  SetCalibrationMode(mode);
  Refill();
}

}  // namespace

void TagHistoryCommand() {
  HistoryRecord* h = CurrentHistory();
  if (h == nullptr) return;
  // Blocks untagging as well: a tagged history of another mode keeps its tag here.
  if (ModesApply() && h->Mode != CalibrationMode()) {
    core::MsgDlg("Can't tag this history, because it is " + ModeName(h->Mode) +
                     ", but the current calibration mode is " + ModeName(CalibrationMode()) + ".",
                 platform::DialogType::Information, platform::mbOK);
  } else {
    h->Tagged = h->Tagged != 0 ? 0 : 1;
  }
  Refill();
}

void TagAllHistories() { TagEvery(true, 1); }
void UnTagAllHistories() { TagEvery(false, 1); }

void TagModeHistories(uint8_t mode) {
  for (HistoryRecord* h : Histories()) h->Tagged = h->Mode == mode ? 1 : 0;
  SetCalibrationMode(mode);
  Refill();
}

bool UntagOtherModes() {
  if (!ModesApply()) return false;
  bool changed = false;
  for (HistoryRecord* h : Histories()) {
    // Untagged histories are passed over so that the result reports real changes only.
    if (h->Mode == CalibrationMode() || h->Tagged == 0) continue;
    h->Tagged = 0;
    changed = true;
  }
  return changed;
}

void TagNewHistory(HistoryRecord& h, bool keep) {
  // Where modes apply, keep has no effect.
  if (ModesApply()) h.Tagged = h.Mode == CalibrationMode() ? 1 : 0;
  else if (!keep) h.Tagged = 1;
}

}  // namespace calibration
