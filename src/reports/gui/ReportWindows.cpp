#include "reports/gui/ReportWindows.h"

#include <new>

#include "commands/ReportCommands.h"
#include "core/Calculate.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/UiState.h"
#include "platform/MessageBoxes.h"

namespace reports::gui {

std::function<void(ReportForm& window)> ExportReportWindow = [](ReportForm&) {};

namespace {

QList<QPointer<ReportForm>>& Windows() {
  static QList<QPointer<ReportForm>> windows;
  return windows;
}

// A window whose first drawing failed is freed later, never used again.
void Discard(ReportForm* window) {
  Windows().removeAll(QPointer<ReportForm>(window));
  window->hide();
  window->deleteLater();
}

bool CalculateAll() {
  core::EstimateRecord* current = core::curest;
  bool ok = true;
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr && ok; e = e->next) {
    if (!e->needscalc) continue;
    core::curest = e;
    bool failed = false;
    core::CalculateEstimate(failed);
    ok = !failed;
  }
  core::curest = current;
  return ok;
}

// Whether a page drawn now would show an estimate that the refresh ending
// the command is about to recalculate.
bool AwaitsCalculation(const ReportForm& window) {
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) {
    if (e->needscalc && window.Shows(e)) return true;
  }
  return false;
}

// Redraws the window; one that cannot be shown goes away.
void Render(ReportForm* window) {
  if (!window->RenderReportPage()) Discard(window);
}

}  // namespace

QList<ReportForm*> OpenReportWindows() {
  QList<ReportForm*> open;
  Windows().removeAll(QPointer<ReportForm>());
  for (const QPointer<ReportForm>& w : Windows()) {
    if (w) open.push_back(w.data());
  }
  return open;
}

void OpenReportWindow(uint8_t code, core::EstimateRecord* e1, core::EstimateRecord* e2, core::EstimateRecord* e3) {
  if (commands::ReportPrinting || core::curest == nullptr) return;
  ReportForm* window = nullptr;
  try {
    window = new ReportForm(code, core::curest, e1, e2, e3);
  } catch (const std::bad_alloc&) {
    platform::MessageRequest box;
    box.text = "Out of Memory -- close some windows";
    box.type = platform::DialogType::Error;
    platform::Messages().Show(box);
    return;
  }
  Windows().push_back(window);
  if (!core::AutomaticEstimation) {
    // The refresh that ends the command recalculates and draws it.
    core::AutoCalcOn();
    return;
  }
  // A command file that builds the estimate and asks for the report in one
  // go: the window is first drawn, shown and sized by the refresh that ends
  // the command, from the page as it then is.
  if (AwaitsCalculation(*window)) {
    core::RecalcNeeded = true;
    return;
  }
  Render(window);
}

void UpdateAllReports() {
  if (!CalculateAll()) return;
  for (ReportForm* window : OpenReportWindows()) {
    if (window->ReportCode() != 110) Render(window);
  }
  RedrawNamesReports();
}

void RedrawNamesReports() {
  for (ReportForm* window : OpenReportWindows()) {
    if (window->ReportCode() == 110) Render(window);
  }
}

void GreyOutCurrentEstimateReports() {
  for (ReportForm* window : OpenReportWindows()) {
    if (window->ReportCode() != 110 && window->Shows(core::curest)) window->GreyOut();
  }
}

void CloseEstimateReports(core::EstimateRecord* estimate) {
  for (ReportForm* window : OpenReportWindows()) {
    if (!window->Shows(estimate)) continue;
    bool keep = window->ReportCode() == 37 && window->DropComparedEstimate(estimate);
    if (!keep) {
      Windows().removeAll(QPointer<ReportForm>(window));
      window->close();
    }
  }
}

void CloseAllReportWindows() {
  for (ReportForm* window : OpenReportWindows()) window->close();
  Windows().clear();
}

void InstallReportWindowHooks() {
  core::Hooks& hooks = core::hooks();
  hooks.OpenReportWindow = OpenReportWindow;
  hooks.CloseEstimateReports = CloseEstimateReports;
  core::Action refresh = hooks.AutoEstimate;
  hooks.AutoEstimate = [refresh] {
    refresh();
    UpdateAllReports();
  };
  core::Action off = hooks.AutoCalcOff;
  hooks.AutoCalcOff = [off] {
    off();
    GreyOutCurrentEstimateReports();
    RedrawNamesReports();
  };
}

}  // namespace reports::gui
