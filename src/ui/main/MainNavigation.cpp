// Notebook navigation: the page change puts the focus on the page's first
// field and refreshes the pages that need it; the start-point buttons, the
// phasing picture's clicks and the Rates page's revert button.
#include <QApplication>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>

#include "commands/CommandQueue.h"
#include "core/DebugLog.h"
#include "core/Enumerations.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "models/Catalogue.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/PostedCalls.h"
#include "ui/controls/InputProtocol.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainSteps.h"

namespace ui {

// ChangePage calls this before it focuses the breakage grid, so the grid is prepared by the time
// it takes the keyboard.
void PrepareBreakagePage(TMainPelmarForm& form);

namespace {

// The order must match kNotebookPageNames, because these values are compared with the notebook's
// current index: kBreakage is 7, and "Breakage" is entry 7 of that array.
enum Page {
  kDrivers, kModel, kRevl, kReuse, kFunctionPoints, kSizing, kIncrements,
  kBreakage, kCosts, kRates, kMaint, kFilter, kSchedule, kDescription
};

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

// A missing or disabled control leaves the focus where it was, so callers can pass a lookup result
// straight in.
void Focus(QWidget* control) {
  if (control != nullptr && control->isEnabled()) control->setFocus(Qt::OtherFocusReason);
}

void NoFocus(TMainPelmarForm& form) {
  if (QWidget* focus = form.focusWidget()) focus->clearFocus();
}

// The estimate itself must not be null; one without a model counts as not COSYSMO.
bool IsCosysmo(const core::EstimateRecord* e) {
  return e->model != nullptr && e->model->ModelKind == models::kModelKindCOSYSMO;
}

// Needs a current estimate, which EWNotebookPageChanged checks before ChangePage runs.
// FillInDatabase(false) rewrites the model's labels without the layout steps that follow a change
// of model kind.
void RefreshModelPage(TMainPelmarForm& form) {
  NoFocus(form);
  core::EstimateRecord* e = core::curest;
  core::Hooks& h = core::hooks();
  h.FillInDatabase(false);
  h.FillInMode();
  h.FillInCalcMode();
  h.FillInPREC(static_cast<core::RatingLevel>(e->prec));
  h.FillInFLEX(static_cast<core::RatingLevel>(e->flex));
  h.FillInRESL(static_cast<core::RatingLevel>(e->resl));
  h.FillInTEAM(static_cast<core::RatingLevel>(e->team));
  h.FillInPMAT(static_cast<core::RatingLevel>(e->pmat));
}

// The drivers page focuses its field once the page is up.
void RefocusLater(TMainPelmarForm& form, TMyEdit* field) {
  if (field == nullptr) return;
  // The call runs later from the event loop, when the field may already be destroyed, hidden or
  // disabled. The guarded pointer turns null on destruction, and the other two states are tested
  // again just before the focus moves.
  QPointer<TMyEdit> target(field);
  platform::PostMessageCall(&form, UM_REFOCUS, [target] {
    if (target && target->isVisible() && target->isEnabled()) target->setFocus(Qt::OtherFocusReason);
  });
}

// The control the page gives the keyboard to as it is entered; none for a
// page that leaves no control with it, or keeps the one that has it.
QWidget* FirstControlOf(TMainPelmarForm& form, int page) {
  const core::EstimateRecord* e = core::curest;
  // Without an estimate every page answers with the estimate's name field, whatever its index.
  if (e == nullptr) return form.Field("EName");
  switch (page) {
    case kBreakage: return BreakageGrid(form);
    case kDescription: return form.Field("EComment");
    case kRevl: return form.Field("BRAK");
    case kCosts: return form.CostEdit[IsCosysmo(e) ? 1 : 0];
    case kMaint: return form.Field(e->useamcf == 1 ? "AMCF" : "PACT");
    case kReuse: return form.Field("CWDM");
    case kFunctionPoints: return form.Field("FPEdit1");
    case kSizing: return form.SizingEdit[0][0];
    case kDrivers: return form.Field(IsCosysmo(e) ? "EName" : "CEDSI");
    case kSchedule:
      // Mode 0 has no field to enter, and the null result makes ChangePage clear the focus
      // instead. Mode 2 picks DurationPS, any other mode TotalInputDuration.
      if (e->schedmode == 0) return nullptr;
      return form.Field(e->schedmode == 2 ? "DurationPS" : "TotalInputDuration");
    default: return nullptr;
  }
}

void ChangePage(TMainPelmarForm& form, int page) {
  switch (page) {
    case kModel: RefreshModelPage(form); break;
    case kIncrements:
      core::hooks().SavePhasing();
      NoFocus(form);
      break;
    case kBreakage:
      PrepareBreakagePage(form);
      Focus(FirstControlOf(form, page));
      break;
    case kRates:
      core::hooks().FillInLaborRates();
      NoFocus(form);
      break;
    case kFilter: break;
    case kDescription:
    case kRevl:
    case kCosts:
    case kMaint:
    case kReuse:
    case kFunctionPoints:
    case kSizing: Focus(FirstControlOf(form, page)); break;
    // The cast gives null for a control that is not a TMyEdit, and RefocusLater then posts
    // nothing.
    case kDrivers: RefocusLater(form, qobject_cast<TMyEdit*>(FirstControlOf(form, page))); break;
    case kSchedule:
      if (QWidget* first = FirstControlOf(form, page)) Focus(first);
      else NoFocus(form);
      break;
    default: Log("Unknown page in EWNotebookPageChanged"); break;
  }
}

}  // namespace

QWidget* PageFirstControl(TMainPelmarForm& form) { return FirstControlOf(form, form.Notebook()->currentIndex()); }

// Without an estimate only the name field is focused: the page refresh and the notebook title both
// read the current estimate's pages, so they are left out. Otherwise the title is filled in after
// the page has been brought up to date.
void EWNotebookPageChanged(TMainPelmarForm& form) {
  const int page = form.Notebook()->currentIndex();
  Log("EW page changed to \"" + platform::QStringToText(form.TabSet()->tabText(page)) + "\"");
  if (core::curest == nullptr) {
    Focus(form.Field("EName"));
    return;
  }
  ChangePage(form, page);
  mainSteps().FillInNotebookTitle();
  Log("EWNotebookPageChanged() DONE.");
}

}  // namespace ui
