/*
 * Connects the core's hooks to the main window, so that a change in the current estimate or
 * component shows in its fields. A hook runs a filler, which reads the records afresh through
 * core::curest and rewrites a whole group of fields, even when one value changed. Fillers do
 * nothing while an estimate file is read or a USC file imported. The hooks keep a reference to the
 * form, so it must live as long as they can be called.
 */
#include "ui/MainFillIns.h"

#include <QApplication>
#include <QLabel>
#include <cmath>

#include "commands/FileState.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "platform/qt/Cp1252.h"
#include "ui/InputProtocol.h"
#include "ui/MainPelmarForm.h"
#include "ui/MyComboBox.h"

namespace ui {

namespace {

bool Replaying() { return commands::ReadingEstimateFile || commands::ImportingUSCFile; }

// Null both without an estimate and when the estimate has no current component.
core::ComponentRecord* CurrentComponent() { return core::curest ? core::curest->curcomponent : nullptr; }

// A name the form does not know is passed over. The editing mark is cleared before the text is
// replaced, and the cursor goes to the start so that a long text shows its beginning.
void ShowText(TMainPelmarForm& form, const char* field, const std::string& text) {
  if (TMyEdit* edit = form.Field(field)) {
    edit->State.Editing = false;
    edit->SetText(text);
    edit->setCursorPosition(0);
  }
}

void ShowCaption(TMainPelmarForm& form) { form.setWindowTitle(platform::FromCp1252(MainCaption())); }

// The list runs opposite to the ratings: rating 6 gives index 0 and rating 1 gives index 5. A
// rating outside 1 to 6 gives -1.
void ShowRating(TMainPelmarForm& form, const char* box, int rating) {
  if (TMyComboBox* b = form.ComboBox(box)) b->SetCB_ItemIndex(rating >= 1 && rating <= 6 ? 6 - rating : -1);
}

// Without an estimate the fields keep what they show.
void FillEstimateFields(TMainPelmarForm& form) {
  core::EstimateRecord* e = core::curest;
  if (e == nullptr) return;
  ShowText(form, "EName", e->name.str());
  ShowText(form, "EID", e->id.str());
  ShowText(form, "EComment", e->comment.str());
  if (auto* model = form.findChild<QLabel*>(QStringLiteral("ModelNameLabel"))) {
    model->setText(e->model ? platform::FromCp1252(core::TrimTrailing(core::FieldText(e->model->ShortName))) : QString());
  }
  if (TMyComboBox* mode = form.ComboBox("ModeComboBox")) mode->SetCB_ItemIndex(e->mode);
  // Calculation model 1 is the first item; every other value shows as the second.
  if (TMyComboBox* calc = form.ComboBox("CalcModeComboBox")) calc->SetCB_ItemIndex(e->calcmodel == 1 ? 0 : 1);
  ShowRating(form, "PRECComboBox", e->prec);
  ShowRating(form, "FLEXComboBox", e->flex);
  ShowRating(form, "RESLComboBox", e->resl);
  ShowRating(form, "TEAMComboBox", e->team);
  ShowRating(form, "PMATComboBox", e->pmat);
  ShowCaption(form);
}

void FillComponentFields(TMainPelmarForm& form) {
  core::ComponentRecord* c = CurrentComponent();
  if (c == nullptr) return;
  ShowText(form, "CName", c->name.str());
  ShowText(form, "CID", c->id.str());
  ShowText(form, "Comment", c->comment.str());
  // Rounds to a whole number; in the default rounding mode a half goes to the even side, so 2.5
  // shows as 2.
  ShowText(form, "CEDSI", core::FormatInt(static_cast<int64_t>(std::nearbyint(c->dsi)), 8));
  if (auto* increment = form.findChild<QLabel*>(QStringLiteral("CIncrement"))) {
    increment->setText(QString::number(c->increment));
  }
  ShowCaption(form);
}

// Runs the filler unless a file is being replayed (the whole window is
// filled once at its end).
core::Action Filler(TMainPelmarForm& form, void (*fill)(TMainPelmarForm&)) {
  // The replay test runs at each call of the hook, not when it is installed.
  return [&form, fill] {
    if (!Replaying()) fill(form);
  };
}

}  // namespace

void InstallMainWindowHooks(TMainPelmarForm& form) {
  core::Hooks& h = core::hooks();
  // Not held back during a replay, unlike the fillers. The record passed in is ignored.
  h.SetEstimateTitle = [&form](core::EstimateRecord*) { ShowCaption(form); };
  h.FillInEstimate = Filler(form, [](TMainPelmarForm& f) {
    FillEstimateFields(f);
    FillComponentFields(f);
  });
  h.FillInComponent = Filler(form, FillComponentFields);
  h.FillInEstimateName = Filler(form, FillEstimateFields);
  h.FillInEstimateID = Filler(form, FillEstimateFields);
  h.FillInEstimateComment = Filler(form, FillEstimateFields);
  h.FillInMode = Filler(form, FillEstimateFields);
  h.FillInCalcMode = Filler(form, FillEstimateFields);
  h.FillInComponentName = Filler(form, FillComponentFields);
  h.FillInComponentID = Filler(form, FillComponentFields);
  h.FillInComponentComment = Filler(form, FillComponentFields);
  h.FillInSize = Filler(form, FillComponentFields);
  h.FillInIncrement = Filler(form, FillComponentFields);
  // The rating passed in is ignored and the estimate is read instead, so a caller must store the
  // new rating before it calls the hook.
  auto scale = [&form](core::RatingLevel) {
    if (!Replaying()) FillEstimateFields(form);
  };
  h.FillInPREC = scale;
  h.FillInFLEX = scale;
  h.FillInRESL = scale;
  h.FillInTEAM = scale;
  h.FillInPMAT = scale;
  // The input is abandoned first, while its field still has the focus; then the focus is cleared,
  // if a widget of the form has it.
  h.DeactivateInputField = [&form] {
    GetInputAbandon(&form);
    if (QWidget* focus = form.focusWidget()) focus->clearFocus();
  };
}

}  // namespace ui
