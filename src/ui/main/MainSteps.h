#pragma once
// The main window's fill-ins and layout steps that no core hook carries. The
// fill-in drivers (FillInEstimate, FillInComponent) and FillInDatabase run
// them in their fixed order; the code of the page, bar or menu that each one
// shows sets it when the window starts. Each starts harmless, so a window
// whose page code is missing still fills in everything else.
#include <functional>

namespace ui {

using Step = std::function<void()>;

struct MainSteps {
  // Totals panel, notebook tabs and title.
  Step LayoutTotalsPanel = [] {};
  Step AdaptPageCaptions = [] {};
  Step AdaptTabSet = [] {};
  Step FillInNotebookTitle = [] {};

  // Report tool bar and menus by model kind; the menus' check marks from
  // the core's display settings (after the preferences are read or reset).
  Step LayoutReportToolBar = [] {};
  Step AdaptMenus = [] {};
  Step ShowPreferenceChecks = [] {};

  // Pages.
  Step FillInAPMLabels = [] {};
  Step LayoutDriverRows = [] {};
  Step FillInStartPointButtons = [] {};
  Step FillInMaintenancePage = [] {};
  Step FillInRatesText = [] {};
  // The effort adjustment factor in the status bar, after the totals.
  Step FillInEAF = [] {};
  Step LayoutSizingGrid = [] {};
};

// The steps of the one main window (reset when it closes).
MainSteps& mainSteps();

}  // namespace ui
