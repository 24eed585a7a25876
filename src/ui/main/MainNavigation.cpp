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

void PrepareBreakagePage(TMainPelmarForm& form);

namespace {

enum Page {
  kDrivers, kModel, kRevl, kReuse, kFunctionPoints, kSizing, kIncrements,
  kBreakage, kCosts, kRates, kMaint, kFilter, kSchedule, kDescription
};

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

void Focus(QWidget* control) {
  if (control != nullptr && control->isEnabled()) control->setFocus(Qt::OtherFocusReason);
}

void NoFocus(TMainPelmarForm& form) {
  if (QWidget* focus = form.focusWidget()) focus->clearFocus();
}

bool IsCosysmo(const core::EstimateRecord* e) {
  return e->model != nullptr && e->model->ModelKind == models::kModelKindCOSYSMO;
}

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
  QPointer<TMyEdit> target(field);
  platform::PostMessageCall(&form, UM_REFOCUS, [target] {
    if (target && target->isVisible() && target->isEnabled()) target->setFocus(Qt::OtherFocusReason);
  });
}

void FocusDriversPage(TMainPelmarForm& form, const core::EstimateRecord* e) {
  TMyEdit* name = form.Field("EName");
  if (IsCosysmo(e)) {
    if (name != nullptr && name->isEnabled()) RefocusLater(form, name);
  } else {
    RefocusLater(form, form.Field("CEDSI"));
  }
}

void FocusSchedulePage(TMainPelmarForm& form, const core::EstimateRecord* e) {
  if (e->schedmode == 0) NoFocus(form);
  else if (e->schedmode == 2) Focus(form.Field("DurationPS"));
  else Focus(form.Field("TotalInputDuration"));
}

void ChangePage(TMainPelmarForm& form, int page) {
  core::EstimateRecord* e = core::curest;
  switch (page) {
    case kModel: RefreshModelPage(form); break;
    case kIncrements:
      core::hooks().SavePhasing();
      NoFocus(form);
      break;
    case kBreakage:
      PrepareBreakagePage(form);
      Focus(BreakageGrid(form));
      break;
    case kRates:
      core::hooks().FillInLaborRates();
      NoFocus(form);
      break;
    case kDescription: Focus(form.Field("EComment")); break;
    case kRevl: Focus(form.Field("BRAK")); break;
    case kCosts: Focus(form.CostEdit[IsCosysmo(e) ? 1 : 0]); break;
    case kFilter: break;
    case kMaint: Focus(form.Field(e->useamcf == 1 ? "AMCF" : "PACT")); break;
    case kReuse: Focus(form.Field("CWDM")); break;
    case kFunctionPoints: Focus(form.Field("FPEdit1")); break;
    case kSizing: Focus(form.SizingEdit[0][0]); break;
    case kDrivers: FocusDriversPage(form, e); break;
    case kSchedule: FocusSchedulePage(form, e); break;
    default: Log("Unknown page in EWNotebookPageChanged"); break;
  }
}

}  // namespace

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
