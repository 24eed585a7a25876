#pragma once
// The main window started with an estimate of a chosen model, its pages
// filled through the core's hooks as the commands would fill them.
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <string>

#include "../ui_gui/MainWindowFixture.h"
#include "commands/CommandQueue.h"
#include "commands/FileState.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/UiState.h"
#include "ui/main/MainPages.h"
#include "ui/main/MainSteps.h"
#include "ui/main/MainPelmarForm.h"

namespace pages_test {

inline const char* const kCocomo81 = "COCOMO_85";
inline const char* const kAda = "APM_88";
inline const char* const kCocomoII = "COCOMO_II.2000_Waterfall";
inline const char* const kCosysmo = "COSYSMO 2.0";

class PagesTest : public ui_test::MainWindowTest {
 protected:
  // A new estimate of the model, made current and shown.
  void StartWith(const std::string& model) {
    Start();
    Run("estcreate \"Paged\"");
    Use(model);
  }
  // The current estimate switched to the model and shown again.
  void Use(const std::string& model) {
    Run("dbselect \"" + model + "\"");
    FillAll();
  }
  void Run(const std::string& line) { commands::DoCommand(line); }
  // The fill-ins of the estimate and its component, as the drivers of the
  // notebook run them.
  void FillAll() {
    core::Hooks& h = core::hooks();
    h.FillInDatabase(true);
    ui::mainSteps().LayoutDriverRows();
    for (int slot = 0; slot < ui::kDriverSlots; ++slot) h.FillInDriverRating(slot);
    h.FillInSize();
    h.FillInFunctionPoints();
    for (int k = 0; k < 3; ++k) h.FillInAdaptation(k);
    h.FillInREVL();
    ui::mainSteps().FillInMaintenancePage();
    h.RefreshCostPages();
    h.FillInFilterPage();
    for (auto* fill : {&h.FillInPREC, &h.FillInFLEX, &h.FillInRESL, &h.FillInTEAM, &h.FillInPMAT}) (*fill)(0);
    ui::mainSteps().FillInStartPointButtons();
    h.FillInBreakageGrid();
    h.FillInSchedulePage();
    ui::mainSteps().FillInAPMLabels();
    h.SavePhasing();
    h.DrawPhasing();
    Settle();
  }
  template <class T = QWidget>
  T* W(const char* name) {
    return Unique<T>(name);
  }
  bool Shown(const char* name) {
    QWidget* w = W(name);
    return w != nullptr && !w->isHidden();
  }
  std::string Text(const char* name) {
    auto* label = W<QLabel>(name);
    return label ? label->text().toStdString() : std::string();
  }
};

}  // namespace pages_test
