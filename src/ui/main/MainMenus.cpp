// The main window's menu bar: every menu as actions named like their items,
// the radio items in exclusive groups, and the handlers of the View,
// Preferences, Monte Carlo, Tools and Help menus. The display choices live in
// the core's state; the check marks show it.
#include "ui/main/MainMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <tuple>
#include <vector>

#include "commands/AutoEstimate.h"
#include "commands/CommandQueue.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/UiState.h"
#include "core/WindowRules.h"
#include "models/Catalogue.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/PrintDestination.h"
#include "reports/gui/ReportWindows.h"
#include "ui/controls/FormPosition.h"
#include "ui/help/AboutBox.h"
#include "ui/help/HelpWindow.h"
#include "ui/main/ListWindows.h"
#include "ui/main/MainSteps.h"

namespace ui {

namespace {

// One menu item whose texts are fixed. An empty hint means no status tip and help 0 means no help
// context; hint must not be null, because AddItem reads its first character.
struct Item {
  const char* name;
  const char* caption;
  const char* hint;
  int help;
};

// The object name is the key by which MenuItem finds the action later, so it must be unique within
// the menu bar.
QAction* AddItem(QMenu* menu, const Item& item) {
  QAction* action = menu->addAction(QString::fromLatin1(item.caption));
  action->setObjectName(QString::fromLatin1(item.name));
  if (item.hint[0] != '\0') action->setStatusTip(QString::fromLatin1(item.hint));
  if (item.help != 0) action->setProperty("HelpContext", item.help);
  return action;
}

// For captions and hints put together at run time, such as those that contain the product name.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QString& hint, int help) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  action->setStatusTip(hint);
  if (help != 0) action->setProperty("HelpContext", help);
  return action;
}

// Gives the name to both the menu and the action that opens it, and puts the help context on that
// action, where AddItem puts it for items too.
QMenu* AddMenu(TMainPelmarForm& form, const char* name, const char* title, int help = 0) {
  QMenu* menu = form.menuBar()->addMenu(QString::fromLatin1(title));
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  if (help != 0) menu->menuAction()->setProperty("HelpContext", help);
  // Opening a menu commits the field being edited first.
  QObject::connect(menu, &QMenu::aboutToShow, &form, [&form] {
    // This runs before the menu appears, so an item chosen from it works on the committed value
    // and not on the text still being edited.
    if (core::DebugEnabled) core::DebugLog("Entering MenuPullDownClick().");
    form.EWExitControl();
    if (core::DebugEnabled) core::DebugLog("Leaving MenuPullDownClick().");
  });
  return menu;
}

// Connects to triggered, which a user's choice emits but setChecked does not. The handler is
// copied into the connection, and since the form is the context object, the connection ends with
// the form.
template <typename F>
void OnClick(TMainPelmarForm& form, QAction* action, F handler) {
  QObject::connect(action, &QAction::triggered, &form, [&form, handler] { handler(form); });
}

// The line is captured by value, because callers pass literals whose temporary string is gone by
// the time the item is chosen.
void OnCommand(TMainPelmarForm& form, QAction* action, const std::string& line) {
  QObject::connect(action, &QAction::triggered, &form, [&form, line] { SendAfterCommit(form, line); });
}

// Closed report windows go at once, as the window system would let them.
void ReleaseClosedWindows() {
  // Lets pending events, among them those caused by closing the windows, run before the deletions
  // are forced.
  QCoreApplication::processEvents();
  // processEvents leaves deferred deletions for the outer event loop, so they are sent here by
  // hand. The null receiver covers all objects, so a pointer to anything already marked for
  // deletion must not be used after this call.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Raises the flag before calling the hook, so that the hook finds the request already made.
void Recalculate() {
  core::RecalcNeeded = true;
  core::hooks().AutoEstimate();
}

// ---- File ------------------------------------------------------------------

void BuildFileMenu(TMainPelmarForm& form) {
  QMenu* file = AddMenu(form, "File1", "&File", 11000);
  const QString product = QString::fromStdString(core::ProductName());
  // The two New items share a handler and a help context; the number passed, 2 for COCOMO or 3 for
  // COSYSMO, tells them apart.
  OnClick(form, AddItem(file, {"NewCOCOMOEstimate", "&New COCOMO Estimate", "Create a new COCOMO Estimate", 11001}),
          [](TMainPelmarForm& f) { NewEstimateClick(f, 2); });
  OnClick(form,
          AddItem(file, {"NewCOSYSMOEstimate", "New COS&YSMO Estimate", "Create a new COSYSMO Estimate", 11001}),
          [](TMainPelmarForm& f) { NewEstimateClick(f, 3); });
  OnClick(form, AddItem(file, {"OpenEstimate", "&Open Estimate...", "Open an existing Estimate", 11002}),
          OpenEstimateClick);
  OnClick(form, AddItem(file, {"SaveEstimate", "&Save Estimate", "Save the Current Estimate", 11003}),
          SaveEstimateClick);
  OnClick(form, AddItem(file, {"SaveEstimateAs", "Save Estimate &As...", "Save the Current Estimate", 11004}),
          SaveEstimateAsClick);
  OnClick(form,
          AddItem(file, {"CopyEstimate", "&Copy Estimate", "Duplicate the Current Estimate, with a new name", 11005}),
          CopyEstimateClick);
  OnClick(form,
          AddItem(file, {"CloseEstimate", "C&lose Estimate", "Close the Current Estimate, and delete it from memory",
                         11006}),
          CloseEstimateClick);
  file->addSeparator();
  OnClick(form, AddItem(file, "SelectModelFromList", QStringLiteral("Select &Model..."), QString(), 11015),
          [](TMainPelmarForm& f) { SelectModel(f); });
  OnClick(form, AddItem(file, "LoadModel", QStringLiteral("Op&en Model..."), QString(), 11007), LoadModelClick);
  file->addSeparator();
  OnClick(form,
          AddItem(file, "Import", QStringLiteral("&Import ") + product + QStringLiteral(" Commands..."),
                  QStringLiteral("Read a file of ") + product + QStringLiteral(" Commands"), 11008),
          ImportClick);
  OnClick(form,
          AddItem(file, "SaveCommandsAs", QStringLiteral("Sa&ve ") + product + QStringLiteral(" Commands As..."),
                  QStringLiteral("Write a file of ") + product + QStringLiteral(" commands"), 11009),
          SaveCommandsAsClick);
  // This separator is named, unlike the others, so that it can be found and handled together with
  // the import item below it.
  file->addSeparator()->setObjectName(QStringLiteral("ImportBar"));
  OnClick(form,
          AddItem(file, {"ImportUSCEstimate", "Import &USC Estimate...",
                         "Read an Estimate created by the USC COCOMO tool", 11016}),
          ImportUSCEstimateClick);
  file->addSeparator();
  OnClick(form, AddItem(file, {"PrintSetup", "&Print Setup...", "Select printer settings", 11017}),
          [](TMainPelmarForm& form) {
            // The dialog is handed to the callback by reference, which lets this window's own
            // placement rule be applied to it.
            platform::RunPrintSetup(&form, [&form](QDialog& dialog) { KeepOnScreen(dialog, &form); });
          });
  // Automatic estimation's own code connects this item.
  QAction* autoItem = AddItem(file, {"MenuAutomaticEstimation", "Au&tomatic Estimation",
                                     "Turn Automatic Estimation On or Off", 11018});
  autoItem->setCheckable(true);
  // The item starts out checked, and ShowPreferenceChecks does not touch it.
  autoItem->setChecked(true);
  file->addSeparator();
  // Leaves by way of the QUIT command, so the field being edited is committed first, as with any
  // other command item.
  OnCommand(form, AddItem(file, {"Exit", "E&xit", "Quit", 11011}), "QUIT");
}

// ---- View ------------------------------------------------------------------

constexpr std::array<Item, kMainBarCount> kViewBars{{
    {"ShowEstimateToolBar", "Show Estimate Tool&bar", "", 0},
    {"ShowComponentToolBar", "Show Component Toolb&ar", "", 0},
    {"ShowReportToolBar", "&Show Report Toolbar", "", 0},
    {"ShowAutomaticEstimationResults", "Show Automatic Estimation &Results", "", 0},
    {"ShowTitlesOnNotebook", "Show Titles on &Notebook", "", 0},
    {"ShowHintBar", "Show &Hint Bar", "", 0},
    {"ShowStatusBar", "Show Stat&us Bar", "", 0},
}};

// Fills viewItems in the order of kViewBars, so an index means the same bar in both; the two must
// be changed together.
void BuildViewMenu(TMainPelmarForm& form, std::array<QAction*, kMainBarCount>& viewItems) {
  QMenu* view = AddMenu(form, "View1", "&View", 14000);
  for (int i = 0; i < kMainBarCount; ++i) {
    QAction* item = AddItem(view, kViewBars[i]);
    item->setCheckable(true);
    // Checked before the connection is made; otherwise each setChecked would lay out the panels
    // while viewItems is still partly empty.
    item->setChecked(true);
    // Uses toggled rather than triggered, so that a check mark set by code lays out the panels as
    // well.
    QObject::connect(item, &QAction::toggled, &form, [&form] { form.LayoutMainPanels(); });
    viewItems[i] = item;
  }
  view->addSeparator();
  OnClick(form, AddItem(view, {"EstimateList1", "&Estimate List", "", 0}), [](TMainPelmarForm& f) {
    // Commits again although opening the menu already did, which also covers an item triggered
    // without its menu being opened.
    f.EWExitControl();
    ShowListWindow(ListWindow::Estimates);
  });
  OnClick(form, AddItem(view, {"ComponentList1", "&Component List", "", 0}),
          [](TMainPelmarForm&) { ShowListWindow(ListWindow::Components); });
  OnClick(form, AddItem(view, {"ComponentTreeView1", "Component &Tree View", "", 0}),
          [](TMainPelmarForm&) { ShowListWindow(ListWindow::Tree); });
  OnClick(form, AddItem(view, {"WindowList1", "&Window List", "", 0}), [](TMainPelmarForm& f) { RunWindowList(f); });
  view->addSeparator();
  OnClick(form, AddItem(view, {"CloseAllReports1", "Close A&ll Reports", "", 0}), [](TMainPelmarForm&) {
    reports::gui::CloseAllReportWindows();
    ReleaseClosedWindows();
  });
  OnClick(form, AddItem(view, {"CloseReportforOtherEstimates1", "Close Reports for &Other Estimates", "", 0}),
          [](TMainPelmarForm&) {
            // Compares estimates by pointer. With no current estimate, every report window that
            // has an estimate is closed.
            for (reports::gui::ReportForm* w : reports::gui::OpenReportWindows()) {
              if (w->Estimate() != core::curest) w->close();
            }
            // Released after the loop and not inside it, because this deletes window objects whose
            // pointers the loop goes through.
            ReleaseClosedWindows();
          });
}

// ---- Reports ---------------------------------------------------------------

struct ReportItem {
  const char* name;
  // In a caption a single & marks the access key and && shows one ampersand, which is why the
  // plain name is kept apart in shown.
  const char* caption;
  const char* shown;  // the report's name as the hint shows it
  int help;
  // The command that opens the report, or null when a handler of its own does, as for
  // GraphMilestones and EstimateComparisonReport.
  const char* command;
};

// The menu shows the reports in this order. An entry with a null command also needs an OnClick
// line in BuildReportsMenu, or choosing it does nothing.
constexpr std::array<ReportItem, 25> kReportItems{{
    {"DetailReport", "&Detail Report", "Detail Report", 13001, "DETAIL"},
    {"CostDriverReport", "&Cost Driver Report", "Cost Driver Report", 13021, "CDREPORT"},
    {"CostReport", "C&ost Report", "Cost Report", 13022, "REPCOST"},
    {"EffortReport", "E&ffort Report", "Effort Report", 13023, "REPEFFORT"},
    {"StructureReport", "S&tructure Report", "Structure Report", 13003, "STRUCTURE"},
    {"MaintenanceReport", "Maintenance Si&ze Report", "Maintenance Size Report", 13020, "MAINTSIZE"},
    {"SizingReport", "&Size Report", "Size Report", 13019, "SIZING"},
    {"SizeSummaryReport", "Size Summar&y Report", "Size Summary Report", 13024, "SIZESUMMARY"},
    {"SizeDetailReport", "Si&ze Detail Report", "Size Detail Report", 20007, "REPREUSE"},
    {"GraphMilestones", "Graph &Milestones", "Graph of the Milestones & Phases", 13007, nullptr},
    {"GraphCostvsTime", "&Graph Cost vs. Time", "Graph of Cost vs. Time", 13008, "GCOST"},
    {"GraphStaffingvsTime", "Gra&ph Staffing vs. Time", "Graph of Staffing vs. Time", 13009, "GSTAFF"},
    {"CostBreakageReport", "Cost && &Breakage Report", "Cost & Breakage Report", 13013, "CBR"},
    {"EffortBreakageReport", "Effort && Brea&kage Report", "Effort & Breakage Report", 13014, "EBR"},
    {"IncrementDetailReport", "&Increment Detail Report", "Increment Detail Report", 13015, "INCDETAIL"},
    {"IncrementSummaryReport1", "I&ncrement Summary Report", "Increment Summary Report", 13016, "INCSUMMARY"},
    {"ActivityReport", "&Activity Report", "Activity Report", 13004, "ACTIVITY"},
    {"ArchiveReport", "Archi&ve Report", "Archive Report", 13005, "REPARCHIVE"},
    {"EquationsReport", "E&quations Report", "Equations Report", 13025, "EQUATION"},
    {"EstimateComparisonReport", "&Estimate Comparison Report", "Estimate Comparison Report", 13017, nullptr},
    {"EstimateNamesReport1", "Estimate Names &Report", "Estimate Names Report", 13018, "NAMES"},
    {"ScheduleReport", "Sc&hedule Report", "Schedule Report", 13002, "SCHEDULE"},
    {"CumulativeProbabiltyGraph", "Cumulative Probabilty Graph", "Cumulative Probabilty Graph", 0, "GCDF"},
    {"ProbabilityDistributionGraph", "Probability Distribution Graph", "Probabilty Distribution Graph", 0, "GPDF"},
    {"RiskReport", "Risk Report", "Risk Report", 0, "REPRISK"},
}};

void BuildReportsMenu(TMainPelmarForm& form) {
  QMenu* menu = AddMenu(form, "Reports1", "&Reports", 13000);
  for (const ReportItem& r : kReportItems) {
    // The hint is built from the plain name: for CostBreakageReport it reads "Display the Cost &
    // Breakage Report".
    QAction* item = AddItem(menu, r.name, QString::fromLatin1(r.caption),
                            QStringLiteral("Display the ") + QString::fromLatin1(r.shown), r.help);
    // The test is needed because OnCommand takes a std::string, which cannot be made from a null
    // pointer.
    if (r.command != nullptr) OnCommand(form, item, r.command);
  }
  // These two are looked up by name, so they must come after the loop that creates them, and the
  // names must match the table exactly: OnClick does not check for a missing action.
  OnClick(form, MenuItem(form, "GraphMilestones"), GraphMilestonesClick);
  OnClick(form, MenuItem(form, "EstimateComparisonReport"), EstimateComparisonReportClick);
}

// ---- Components ------------------------------------------------------------

void BuildComponentsMenu(TMainPelmarForm& form) {
  QMenu* menu = AddMenu(form, "Components1", "&Components", 16000);
  // The four navigation items share one handler and differ in the letter: u for the parent, d for
  // a subcomponent, p for the previous and n for the next component.
  OnClick(form, AddItem(menu, {"GotoParentComponent1", "Go to &Parent Component", "Go to Parent Component", 0}),
          [](TMainPelmarForm& f) { ComponentNavigate(f, 'u'); });
  OnClick(form, AddItem(menu, {"GotoSubcomponent1", "Go to &Subcomponent", "Go to Subcomponent", 0}),
          [](TMainPelmarForm& f) { ComponentNavigate(f, 'd'); });
  OnClick(form,
          AddItem(menu, {"GottoPreviousComponent1", "Go to P&revious Component", "Go to Previous Component", 0}),
          [](TMainPelmarForm& f) { ComponentNavigate(f, 'p'); });
  OnClick(form, AddItem(menu, {"GotoNextComponent1", "Go to &Next Component", "Go to Next Component", 0}),
          [](TMainPelmarForm& f) { ComponentNavigate(f, 'n'); });
  menu->addSeparator();
  // The flag chooses between a component (false) and a subcomponent (true).
  OnClick(form, AddItem(menu, {"CreateComponent1", "New &Component", "New Component", 0}),
          [](TMainPelmarForm& f) { NewComponentClick(f, false); });
  OnClick(form, AddItem(menu, {"CreateSubComponent1", "New S&ubcomponent", "New Subcomponent", 0}),
          [](TMainPelmarForm& f) { NewComponentClick(f, true); });
  OnClick(form, AddItem(menu, {"DeleteComponent1", "&Delete Component", "Delete Component", 0}),
          DeleteComponentClick);
  menu->addSeparator();
  // The sign gives the direction: -1 for the next lower increment, +1 for the next higher.
  OnClick(form,
          AddItem(menu, {"AssigntonextLowerIncrement1", "Assign to next &Lower Increment",
                         "Move this component to the next lower increment", 0}),
          [](TMainPelmarForm& f) { IncrementStep(f, -1, false); });
  OnClick(form,
          AddItem(menu, {"AssigntonextHigherIncrement1", "Assign to next &Higher Increment",
                         "Move this component to the next higher increment", 0}),
          [](TMainPelmarForm& f) { IncrementStep(f, +1, false); });
}

// ---- Tools -----------------------------------------------------------------

void BuildToolsMenu(TMainPelmarForm& form) {
  QMenu* menu = AddMenu(form, "Constraints1", "&Tools", 17000);
  // The seam is read when the item is chosen and not when the menu is built, so it can be
  // installed after the menus exist.
  OnClick(form, AddItem(menu, {"TotalSchedule1", "Constrain &Project...", "", 0}),
          [](TMainPelmarForm&) { menuSeams().ConstrainProject(); });
  OnClick(form, AddItem(menu, {"CreateEstimateWizard1", "Create Estimate &Wizard...", "", 0}),
          [](TMainPelmarForm& f) {
            f.EWExitControl();
            // The free name is worked out at the moment of the click, after the commit, so it
            // takes account of estimates created since the menu was built.
            menuSeams().EstimateWizard(core::FirstFreeEstimateName());
          });
}

// ---- Preferences and Monte Carlo --------------------------------------------

QActionGroup* Group(TMainPelmarForm& form) {
  // The form owns the group, which therefore lasts as long as the menus. Being exclusive, it
  // unchecks the old item when another is checked, and the code below relies on this.
  auto* group = new QActionGroup(&form);
  group->setExclusive(true);
  return group;
}

// Returns the action unconnected and unchecked; the caller connects it and ShowPreferenceChecks
// sets the first mark.
QAction* Radio(QMenu* menu, QActionGroup* group, const Item& item) {
  QAction* action = AddItem(menu, item);
  action->setCheckable(true);
  group->addAction(action);
  return action;
}

// The units of effort, cost and productivity: recalculate and refill the
// Costs and Rates pages, which also give the cost fields their command words.
void UnitChanged() {
  // Recalculation goes first, so that the pages refilled below show figures in the new unit.
  Recalculate();
  for (int phase = 0; phase < kCostPhases; ++phase) core::hooks().FillInPhaseCost(phase);
  mainSteps().FillInRatesText();
  core::hooks().FillInLaborRates();
}

void BuildStartWithItems(TMainPelmarForm& form, QMenu* menu) {
  QActionGroup* start = Group(form);
  const std::array<std::pair<Item, core::StartChoice>, 3> items{{
      {{"StartWithWizard", "Start with Wi&zard", "", 0}, core::StartChoice::Wizard},
      {{"StartWithEmpty", "Start with &Empty Estimate", "", 0}, core::StartChoice::Empty},
      {{"StartWithEstimate", "Start with Most Recently &Used Estimate", "", 0}, core::StartChoice::RecentEstimate},
  }};
  for (const auto& [item, choice] : items) {
    // The choice is copied under a new name, because a structured binding cannot be captured
    // directly in C++17 and the array is gone when the item is chosen. Nothing is redrawn, as only
    // the stored choice changes.
    QObject::connect(Radio(menu, start, item), &QAction::triggered, &form, [c = choice] { core::StartWith = c; });
  }
}

void BuildUnitItems(TMainPelmarForm& form, QMenu* menu) {
  // Stands outside any group, since it can be on or off with either effort unit.
  QAction* extra = AddItem(menu, {"DisplayEffortwithExtraPrecision", "Display Effort with E&xtra Precision", "", 0});
  extra->setCheckable(true);
  // The argument is the state after the click, so it is stored as it comes. Only a recalculation
  // follows, without the refill of the cost pages that a change of unit needs.
  QObject::connect(extra, &QAction::triggered, &form, [](bool checked) {
    core::EffortExtraPrecisionChecked = checked;
    Recalculate();
  });
  // Connects an item so that its setter runs first and UnitChanged then works with the new flag.
  // The setter is copied into the connection, so it outlives this function. Choosing the item
  // already checked emits triggered too, and so recalculates again.
  auto unit = [&form](QAction* action, std::function<void()> set) {
    QObject::connect(action, &QAction::triggered, &form, [set] {
      set();
      UnitChanged();
    });
  };
  // Effort, cost and productivity each get a group of their own, so a choice in one leaves the
  // other two alone.
  QActionGroup* effort = Group(form);
  unit(Radio(menu, effort, {"DisplayEffortInPersonHours", "Display Effort in Person-&Hours", "", 0}),
       [] { core::EffortInPersonHoursChecked = true; });
  unit(Radio(menu, effort, {"DisplayEffortinPersonMonths", "Display Effort in Person-&Months", "", 0}),
       [] { core::EffortInPersonHoursChecked = false; });
  QActionGroup* cost = Group(form);
  unit(Radio(menu, cost, {"DisplayCostinPersonHours", "Display &Cost per Person-Hour", "", 0}),
       [] { core::CostPerPersonHourChecked = true; });
  unit(Radio(menu, cost, {"DisplayCostinPersonMonths", "Display Cost per Person-Mo&nths", "", 0}),
       [] { core::CostPerPersonHourChecked = false; });
  QActionGroup* productivity = Group(form);
  // The four items cover every pairing of two flags: the first says developed rather than
  // delivered size, the second per hour rather than per month.
  const std::array<std::tuple<Item, bool, bool>, 4> items{{
      {{"DisplayProductivityInDevelopedSLOCperHour", "Display &Productivity in Developed SLOC per Person-Hour", "", 0},
       true, true},
      {{"DisplayProductivityInDeliveredSLOCperHour", "Display P&roductivity in Delivered SLOC per Person-Hour", "", 0},
       false, true},
      {{"DisplayProductivityInDevelopedSLOCperMonth", "Display Pr&oductivity in Developed SLOC per Person-Month", "",
        0},
       true, false},
      {{"DisplayProductivityInDeliveredSLOCperMonth", "Display Pro&ductivity in Delivered SLOC per Person-Month", "",
        0},
       false, false},
  }};
  for (const auto& [item, developed, perHour] : items) {
    unit(Radio(menu, productivity, item), [d = developed, h = perHour] {
      // Both flags are set before the single recalculation, so no figure is worked out from a
      // half-changed pair.
      core::ProductivityOnDevelopedSizeChecked = d;
      core::ProductivityPerHourChecked = h;
    });
  }
}

// The position in this list is the numeric value of core::SizingLayout, both when an item is
// chosen and when its mark is shown, so the order must follow that enumeration.
constexpr std::array<const char*, 6> kSizingItems{"ProxyPref_Flavor_RQ",       "ProxyPref_Hardness_RQ",
                                                  "ProxyPref_RQ_Flavor",       "ProxyPref_Hardness_Flavor",
                                                  "ProxyPref_Flavor_Hardness", "ProxyPref_RQ_Hardness"};
// Runs parallel to kSizingItems: entry i is the caption of item i.
constexpr std::array<const char*, 6> kSizingCaptions{
    "Sizing: Rows = Requirements, Columns = Difficulty",    "Sizing: Rows = Requirements, Columns = Type of Reuse",
    "Sizing: Rows = Type of Reuse, Columns = Difficulty",   "Sizing: Rows = Type of Reuse, Columns = Requirements",
    "Sizing: Rows = Difficulty, Columns = Requirements",    "Sizing: Rows = Difficulty, Columns =  Type of Reuse"};

void BuildSizingItems(TMainPelmarForm& form, QMenu* menu) {
  QActionGroup* sizing = Group(form);
  for (int i = 0; i < 6; ++i) {
    QAction* item = Radio(menu, sizing, {kSizingItems[i], kSizingCaptions[i], "", 0});
    QObject::connect(item, &QAction::triggered, &form, [i] {
      // The layout is stored first, then the grid is laid out for it, and only then filled, so
      // that the values land in the cells of the new arrangement.
      core::SizingGridLayout = static_cast<core::SizingLayout>(i);
      mainSteps().LayoutSizingGrid();
      core::hooks().FillInSizingGrid();
    });
  }
}

void BuildPreferencesMenu(TMainPelmarForm& form) {
  QMenu* menu = AddMenu(form, "Preferences1", "&Preferences", 18000);
  // The separators divide the items into start choice, units, default model, sizing grid and
  // reset.
  BuildStartWithItems(form, menu);
  menu->addSeparator();
  BuildUnitItems(form, menu);
  menu->addSeparator();
  // The registry preferences' code connects these two.
  AddItem(menu, {"SetDefaultModel", "&Set Default Model", "", 0});
  menu->addSeparator();
  BuildSizingItems(form, menu);
  menu->addSeparator();
  AddItem(menu, {"ResetPreferences", "Rese&t Preferences", "", 0});
}

void BuildMonteCarloMenu(TMainPelmarForm& form) {
  QMenu* menu = AddMenu(form, "MonteCarlo1", "&Monte Carlo", 19000);
  QActionGroup* trials = Group(form);
  // The order must follow core::TrialChoice, because the index is cast to it, and must match the
  // list of names in ShowPreferenceChecks.
  const std::array<Item, 6> items{{
      {"UsePointEstimates", "Use Point Estimates", "", 0},
      {"SetNumberofTrials500", "Set Number of Trials: 500", "", 0},
      {"SetNumberofTrials1000", "Set Number of Trials: 1,000", "", 0},
      {"SetNumberofTrials5000", "Set Number of Trials: 5,000", "", 0},
      {"SetNumberofTrials10000", "Set Number of Trials: 10,000", "", 0},
      {"SetNumberofTrials50000", "Set Number of Trials: 50,000", "", 0},
  }};
  for (int i = 0; i < 6; ++i) {
    QObject::connect(Radio(menu, trials, items[i]), &QAction::triggered, &form, [i] {
      // Stores the choice and not the number of trials: the item for 1,000 trials stores the value
      // 2, and point estimates are 0.
      core::MonteCarloTrials = static_cast<core::TrialChoice>(i);
      // Marks the current estimate as out of date, because its own figures have not changed, only
      // the way they are calculated. Without an estimate just the choice is kept.
      if (core::curest != nullptr) core::curest->needscalc = 1;
      Recalculate();
    });
  }
}

void BuildHelpMenu(TMainPelmarForm& form) {
  QMenu* help = AddMenu(form, "Help1", "&Help", kHelpMenuHelpContext);
  OnClick(form,
          AddItem(help, "MainHelp", QString::fromStdString(core::ProductName() + " Help"), QString(), 0),
          [](TMainPelmarForm&) { platform::ShowHelpContext(1); });
  QAction* hints = AddItem(help, {"ShowHints", "&Show Hints", "", 0});
  hints->setCheckable(true);
  // Only the flag is stored; hints affect no figure, so nothing is recalculated.
  QObject::connect(hints, &QAction::triggered, &form, [](bool checked) { core::ShowHints = checked; });
  QAction* about = AddItem(help, "About1", QString::fromStdString("&About " + core::ProductName() + "..."),
                           QString(), 0);
  OnClick(form, about, [](TMainPelmarForm& f) {
    f.EWExitControl();
    // The box lives on the stack and is destroyed when this handler returns, before the form that
    // is its parent.
    TAboutBox box(&f, f.CommandWindow);
    platform::RunModal(box);
  });
}

// Sets a mark without running the item's handler, since setChecked emits toggled and not
// triggered; showing a preference thus does not recalculate anything. A name that is not found is
// passed over.
void Check(const TMainPelmarForm& form, const char* name, bool checked) {
  if (QAction* item = MenuItem(form, name)) item->setChecked(checked);
}

}  // namespace

// The one shared set of seams, created on the first call. The reference is writable, so other code
// installs its functions through it.
MainMenuSeams& menuSeams() {
  static MainMenuSeams seams;
  return seams;
}

// Enables the controls whose seam has been installed and disables the rest. Call it again after
// installing a seam, as nothing here notices the change.
void EnableSeamControls(TMainPelmarForm& form) {
  const MainMenuSeams& seams = menuSeams();
  if (QAction* wizard = MenuItem(form, "CreateEstimateWizard1")) {
    wizard->setEnabled(static_cast<bool>(seams.EstimateWizard));
  }
  for (const char* name : kWorksheetButtons) {
    // The worksheet buttons are searched for under the whole form, while MenuItem looks only in
    // the menu bar.
    if (auto* button = form.findChild<QWidget*>(QString::fromLatin1(name))) {
      button->setEnabled(static_cast<bool>(seams.OpenWorksheet));
    }
  }
  // The model's own rules come on top (Constrain Project, APM, SCED).
  if (core::curest == nullptr || core::curest->model == nullptr) return;
  // The loop above enables the worksheet buttons without regard to the model, so these refills
  // must follow it to disable again what the model does not allow.
  core::hooks().FillInDatabase(true);
  mainSteps().FillInMaintenancePage();
  for (int slot = 0; slot < kDriverSlots; ++slot) core::hooks().FillInDriverRating(slot);
}

// Searches the menus at every depth and returns the first action of that name, or null. Names are
// case-sensitive, and a menu's own action, such as File1, is found as well.
QAction* MenuItem(const TMainPelmarForm& form, const char* name) {
  return form.menuBar()->findChild<QAction*>(QString::fromLatin1(name));
}

// The order matters: committing may change a value that the command then uses, and a command sent
// first would work on the old one.
void SendAfterCommit(TMainPelmarForm& form, const std::string& line) {
  form.EWExitControl();
  commands::DoCommand(line);
}

// To be called once for a form, since every call adds a full set of menus. The marks are set last
// because ShowPreferenceChecks finds the items by name and skips those not yet created.
void BuildMainMenus(TMainPelmarForm& form, std::array<QAction*, kMainBarCount>& viewItems) {
  form.menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  BuildFileMenu(form);
  BuildViewMenu(form, viewItems);
  BuildReportsMenu(form);
  BuildComponentsMenu(form);
  BuildToolsMenu(form);
  BuildPreferencesMenu(form);
  BuildMonteCarloMenu(form);
  BuildHelpMenu(form);
  ShowPreferenceChecks(form);
}

// Copies the preferences from the core's state to the check marks and changes no preference. Call
// it after that state has been changed by anything other than these menu items.
void ShowPreferenceChecks(TMainPelmarForm& form) {
  Check(form, "StartWithWizard", core::StartWith == core::StartChoice::Wizard);
  Check(form, "StartWithEmpty", core::StartWith == core::StartChoice::Empty);
  Check(form, "StartWithEstimate", core::StartWith == core::StartChoice::RecentEstimate);
  Check(form, "DisplayEffortwithExtraPrecision", core::EffortExtraPrecisionChecked);
  // Checking the chosen item is enough, because its exclusive group unchecks the other one.
  Check(form, core::EffortInPersonHoursChecked ? "DisplayEffortInPersonHours" : "DisplayEffortinPersonMonths", true);
  Check(form, core::CostPerPersonHourChecked ? "DisplayCostinPersonHours" : "DisplayCostinPersonMonths", true);
  const bool developed = core::ProductivityOnDevelopedSizeChecked;
  // Turns the two flags back into one item name: per hour with delivered size gives
  // DisplayProductivityInDeliveredSLOCperHour.
  const char* productivity = core::ProductivityPerHourChecked
                                 ? (developed ? "DisplayProductivityInDevelopedSLOCperHour"
                                              : "DisplayProductivityInDeliveredSLOCperHour")
                                 : (developed ? "DisplayProductivityInDevelopedSLOCperMonth"
                                              : "DisplayProductivityInDeliveredSLOCperMonth");
  Check(form, productivity, true);
  // The layout serves directly as an index, so its value must lie between 0 and 5.
  Check(form, kSizingItems[static_cast<int>(core::SizingGridLayout)], true);
  // Repeats the names from BuildMonteCarloMenu in the same order, so that TrialChoice 3 marks the
  // item for 5,000 trials. A new choice must be added in both places.
  const std::array<const char*, 6> trials{"UsePointEstimates",     "SetNumberofTrials500",   "SetNumberofTrials1000",
                                          "SetNumberofTrials5000", "SetNumberofTrials10000", "SetNumberofTrials50000"};
  Check(form, trials[static_cast<int>(core::MonteCarloTrials)], true);
  Check(form, "ShowHints", core::ShowHints);
}

}  // namespace ui
