/*
 * Copies the current estimate and component into the main window's controls, and registers the
 * routines that do so in core::hooks(), through which other code asks for a refresh.
 * InstallMainWindowHooks has to run before those hooks are of use, and its closures hold the form
 * by reference, so the form must outlive them. FillInEstimate and FillInComponent refresh whole
 * groups of controls, mostly by calling the hooks again in a fixed order. The records come from
 * core::curest at the time of each call, and the fillers do nothing while an estimate file or USC
 * import is being read.
 */
#include "ui/main/MainFillIns.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QToolButton>

#include "commands/FileState.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/Hooks.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "platform/qt/Cp1252.h"
#include "ui/controls/InputProtocol.h"
#include "ui/main/MainPelmarForm.h"
#include "ui/main/MainPreferences.h"
#include "ui/main/MainSteps.h"
#include "ui/main/MainTabs.h"
#include "ui/main/MainTotals.h"
#include "ui/controls/MyComboBox.h"
#include "ui/main/TotalsTexts.h"

namespace ui {

namespace {

bool Replaying() { return commands::ReadingEstimateFile || commands::ImportingUSCFile; }

// Null when there is no current estimate or when it has no current component; callers test for
// both with this one pointer.
core::ComponentRecord* CurrentComponent() { return core::curest ? core::curest->curcomponent : nullptr; }

// Any edit in progress in the field is dropped and its text replaced. Putting the cursor at 0
// makes a long text show its beginning. A field name that is not found is ignored.
void ShowText(TMainPelmarForm& form, const char* field, const std::string& text) {
  if (TMyEdit* edit = form.Field(field)) {
    edit->State.Editing = false;
    edit->SetText(text);
    edit->setCursorPosition(0);
  }
}

void ShowCaption(TMainPelmarForm& form) { form.setWindowTitle(platform::TextToQString(MainCaption())); }

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

// A name field shows the whole name from its start, nothing selected.
void ShowName(TMainPelmarForm& form, const char* field, const std::string& name) {
  ShowText(form, field, name);
  if (TMyEdit* edit = form.Field(field)) edit->deselect();
}

// Matches the item by its text, so the names given here must agree with those in kCombos of
// MainFields.cpp. If nothing matches, the box keeps the choice it had.
void SelectItem(TMainPelmarForm& form, const char* box, const std::string& item) {
  TMyComboBox* b = form.ComboBox(box);
  if (b == nullptr) return;
  int index = b->Box()->findText(platform::TextToQString(item), Qt::MatchExactly);
  if (index >= 0) b->SetCB_ItemIndex(index);
}

void FillInEstimateName(TMainPelmarForm& form) {
  if (core::curest == nullptr) return;
  ShowName(form, "EName", core::curest->name.str());
  ShowCaption(form);
  FillInNotebookTitle();
}

void FillInEstimateID(TMainPelmarForm& form) {
  if (core::curest != nullptr) ShowText(form, "EID", core::TrimTrailing(core::curest->id.str()));
}

void FillInEstimateComment(TMainPelmarForm& form) {
  if (core::curest != nullptr) ShowText(form, "EComment", core::curest->comment.str());
}

void FillInComponentName(TMainPelmarForm& form) {
  core::ComponentRecord* c = CurrentComponent();
  if (c == nullptr) return;
  ShowName(form, "CName", c->name.str());
  ShowCaption(form);
  FillInNotebookTitle();
}

void FillInComponentID(TMainPelmarForm& form) {
  if (core::ComponentRecord* c = CurrentComponent()) ShowText(form, "CID", core::TrimTrailing(c->id.str()));
}

void FillInComponentComment(TMainPelmarForm& form) {
  if (core::ComponentRecord* c = CurrentComponent()) ShowText(form, "Comment", c->comment.str());
}

void FillInMode(TMainPelmarForm& form) {
  if (core::curest != nullptr) SelectItem(form, "ModeComboBox", core::ModeName(core::curest));
}

void FillInCalcMode(TMainPelmarForm& form) {
  if (core::curest == nullptr) return;
  SelectItem(form, "CalcModeComboBox", core::curest->calcmodel == core::cmDetailed ? "Detailed" : "Intermediate");
}

void FillInLevel(TMainPelmarForm&) {
  if (core::ComponentRecord* c = CurrentComponent()) SetStatusPanel(3, LevelText(c));
}

void FillInParentName(TMainPelmarForm&) {
  if (core::ComponentRecord* c = CurrentComponent()) {
    // The two numbers passed on bound the part of the text after the caption: from the caption's
    // length to the end of the whole text.
    const std::string text = ParentText(c);
    SetStatusPanel(4, text, std::string_view(kParentCaption).size(), text.size());
  }
}

// Sets a tool button and its menu action together so that they cannot disagree. Either name may be
// null when the command has only one of them, and a name that is not found is skipped.
void Enable(TMainPelmarForm& form, const char* button, const char* item, bool enabled) {
  if (button != nullptr) {
    if (auto* b = form.findChild<QToolButton*>(QString::fromLatin1(button))) b->setEnabled(enabled);
  }
  if (item != nullptr) {
    if (auto* a = form.findChild<QAction*>(QString::fromLatin1(item))) a->setEnabled(enabled);
  }
}

void UpdateComponentButtons(TMainPelmarForm& form) {
  core::ComponentRecord* c = CurrentComponent();
  if (c == nullptr) return;
  // A component without a parent, the top of the tree, can neither be given a sibling by this
  // button nor be left upwards. The other buttons follow the links to the first child and the
  // neighbouring siblings in the same way.
  Enable(form, "SpeedButtonMakeComp", "CreateComponent1", c->parent != nullptr);
  Enable(form, "SpeedButtonUp", nullptr, c->parent != nullptr);
  Enable(form, "SpeedButtonDown", nullptr, c->firstchild != nullptr);
  Enable(form, "SpeedButtonPrev", nullptr, c->prevsibling != nullptr);
  Enable(form, "SpeedButtonNext", nullptr, c->nextsibling != nullptr);
}

void UpdateNewEstimateButtons(TMainPelmarForm& form) {
  const char kind = core::ModelsDisplayedKind;
  // Kind 's' turns off the new COCOMO estimate and 'c' the new COSYSMO one; with another value
  // both stay available.
  Enable(form, "NewCOCOMOSpeedButton", "NewCOCOMOEstimate", kind != 's');
  Enable(form, "NewCOSYSMOSpeedButton", "NewCOSYSMOEstimate", kind != 'c');
}

// Reads core::curest without a test, so callers must make sure it is set. FillInEstimate tests it
// directly, and FillInComponent through CurrentComponent().
void FillInScaleFactors() {
  core::Hooks& h = core::hooks();
  const core::EstimateRecord& e = *core::curest;
  h.FillInPREC(static_cast<core::RatingLevel>(e.prec));
  h.FillInFLEX(static_cast<core::RatingLevel>(e.flex));
  h.FillInRESL(static_cast<core::RatingLevel>(e.resl));
  h.FillInTEAM(static_cast<core::RatingLevel>(e.team));
  h.FillInPMAT(static_cast<core::RatingLevel>(e.pmat));
}

// The estimate's controls, in their fixed order.
void FillInEstimate() {
  // The hook calls this function without the Filler wrapper, so it makes the replay test itself.
  if (Replaying()) return;
  Log("Starting FillInEstimate()");
  if (core::curest != nullptr) {
    core::Hooks& h = core::hooks();
    MainSteps& steps = mainSteps();
    steps.LayoutTotalsPanel();
    h.FillInEstimateName();
    h.FillInEstimateID();
    h.FillInEstimateComment();
    h.FillInMode();
    steps.FillInAPMLabels();
    h.FillInCalcMode();
    h.FillInDatabase(true);
    h.FillInAdaForm();
    FillInScaleFactors();
    steps.LayoutDriverRows();
    steps.FillInStartPointButtons();
    h.SavePhasing();
    h.DrawPhasing();
    h.FillInLaborRates();
    h.FillInBreakageGrid();
  }
  Log("Ending FillInEstimate()");
}

void FillInComponentSizes(core::Hooks& h) {
  h.FillInREVL();
  h.FillInAA();
  h.FillInSU();
  h.FillInUNFM();
  for (int k = 0; k < 3; ++k) h.FillInAdaptation(k);
  h.FillInCPI();
  h.FillInADSI();
  h.FillInNDSI();
  h.FillInSize();
  h.FillInIncrement();
  h.FillInFunctionPoints();
  h.FillInSizingGrid();
}

// The current component's controls, in their fixed order.
void FillInComponent(TMainPelmarForm& form) {
  // A current component implies a current estimate, which FillInScaleFactors below relies on.
  if (Replaying() || CurrentComponent() == nullptr) return;
  ShowCaption(form);
  Log("FillInComponent(): " + CurrentComponent()->name.str());
  core::Hooks& h = core::hooks();
  for (int slot = 0; slot < kDriverSlots; ++slot) h.FillInDriverRating(slot);
  h.FillInComponentName();
  h.FillInComponentID();
  // The level and parent name have no hook of their own here and are called directly; the replay
  // test at the top covers them.
  FillInLevel(form);
  FillInParentName(form);
  h.FillInComponentComment();
  for (int phase = 0; phase < kCostPhases; ++phase) h.FillInPhaseCost(phase);
  mainSteps().FillInMaintenancePage();
  FillInComponentSizes(h);
  h.UpdateComponentButtons();
  // The scale factors are read from the estimate, not the component, yet they are refreshed on
  // this path as well.
  FillInScaleFactors();
  h.FillInFilterPage();
  h.FillInSchedulePage();
}

// Runs the filler unless a file is being replayed (the whole window is
// filled once at its end).
core::Action Filler(TMainPelmarForm& form, void (*fill)(TMainPelmarForm&)) {
  // The replay test runs on each call and not when the hook is installed, so one installed hook
  // serves both during and after a replay. The form is held by reference, the fill function by
  // value.
  return [&form, fill] {
    if (!Replaying()) fill(form);
  };
}

}  // namespace

void InstallMainWindowHooks(TMainPelmarForm& form) {
  core::Hooks& h = core::hooks();
  h.SetEstimateTitle = [&form](core::EstimateRecord*) {
    if (!Replaying()) ShowCaption(form);
  };
  h.FillInEstimate = [] { FillInEstimate(); };
  h.FillInComponent = [&form] { FillInComponent(form); };
  h.FillInEstimateName = Filler(form, FillInEstimateName);
  h.FillInEstimateID = Filler(form, FillInEstimateID);
  h.FillInEstimateComment = Filler(form, FillInEstimateComment);
  h.FillInMode = Filler(form, FillInMode);
  h.FillInCalcMode = Filler(form, FillInCalcMode);
  h.FillInComponentName = Filler(form, FillInComponentName);
  h.FillInComponentID = Filler(form, FillInComponentID);
  h.FillInComponentComment = Filler(form, FillInComponentComment);
  h.UpdateComponentButtons = Filler(form, UpdateComponentButtons);
  h.UpdateNewEstimateButtons = Filler(form, UpdateNewEstimateButtons);
  // Goes through the hook at call time, so it gets the replay test and follows the hook if that is
  // later replaced.
  form.UpdateNewEstimateButtons = [] { core::hooks().UpdateNewEstimateButtons(); };
  h.DeactivateInputField = [&form] {
    // The input is abandoned before the focus is cleared; in the other order the field would lose
    // the focus with its entry still open.
    GetInputAbandon(&form);
    if (QWidget* focus = form.focusWidget()) focus->clearFocus();
  };
  InstallNotebookTabs(form);
  InstallAutomaticEstimation(form);
  InstallPreferences(form);
}

}  // namespace ui
