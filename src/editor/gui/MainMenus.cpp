// The main window's menus: the File menu, one item per page, the Preferences
// items, the Help menu and the history grid's pop-up menu.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <array>
#include <vector>

#include "core/DisplayNames.h"
#include "editor/EditorHooks.h"
#include "editor/MenuHooks.h"
#include "editor/PageFrame.h"
#include "editor/Preferences.h"
#include "editor/gui/MainForm.h"
#include "models/Catalogue.h"
#include "modelfiles/EditorServices.h"
#include "platform/HelpRequests.h"

namespace editor::gui {

namespace {

// Means that an entry names no help context. BuildPageMenus replaces it with the page's context
// for a page item; a menu's own entry, such as Filters, keeps the 0.
constexpr int kNoHelp = 0;

// One menu item that opens a page. The page is named by its caption, not its number, so reordering
// the page table does not disturb the menus, but renaming a page there means changing the text
// here too.
struct PageItem {
  const char* name;
  const char* caption;
  int helpContext;
  const char* page;  // the caption of the page it shows
};

// One menu of the menu bar with its items in the order shown. Its name is given to the menu and to
// the menu's action, which is how whole menus can be hidden by name.
struct PageMenu {
  const char* name;
  const char* caption;
  int helpContext;
  std::vector<PageItem> items;
};

// The table is built at the first call and kept. Customize must stay the last menu, because
// BuildPageMenus adds the Preferences submenu to whichever menu it made last.
const std::vector<PageMenu>& PageMenus() {
  static const std::vector<PageMenu> menus = {
      {"Equation1", "Equation", 2000,
       {{"Parameters1", "Parameters", 200100, "Equations"},
        {"ScaleFactors1", "Scale Factors", 200300, "Scale Factors"},
        {"HoursperPersonMonth1", "Hours per Person-Month", 200200, "Hours per PM"},
        {"Calibration1", "Calibration", 200400, "Equation Calibration"}}},
      {"CostDriver1", "Cost Driver", 3000,
       {{"AddRemove1", "Add/Remove", 300100, "Cost Drivers"},
        {"EffortMultipliers1", "Effort Multipliers", 300200, "Effort Multipliers"},
        {"DefaultSetting1", "Default Setting", 300300, "Default Cost Drivers"},
        {"MODPMaintenance1", "MODP Maintenance", 300400, "MODP Maintenance"},
        {"SCEDAcceleration1", "SCED Acceleration", 300500, "SCED Acceleration"}}},
      {"Distribution1", "Distribution", 4000,
       {{"EffortDistribution1", "Effort", 400100, "Effort Distribution"},
        {"ScheduleDistribution1", "Schedule", 400200, "Schedule Distribution"},
        {"ActivityDistribution1", "Activity", 400300, "Activity Distribution"},
        {"LaborDistribution1", "Labor", 400400, "Labor Distribution"}}},
      {"FunctionPoint1", "Function Point", 5000,
       {{"SLOCperFunctionPoint1", "SLOC per Function Point", 500100, "LOC per FP"},
        {"Complexity1", "Complexity", 500200, "Function Point Cmplx"},
        {"Weights1", "Weights", 500300, "Function Point Weight"}}},
      {"Filters1", "Filters", kNoHelp,
       {{"EffortFilter1", "Effort", kNoHelp, "Effort Filter"},
        {"ScheduleFilter1", "Schedule", kNoHelp, "Schedule Filter"}}},
      {"Customize1", "Customize", 6000,
       {{"ProxySizing1", "Proxy Sizing", 700311, "Sizing"},
        {"Reuse1", "Reuse", 700316, "Reuse"},
        {"ReuseWeights1", "Reuse Weights", 700318, "Reuse Weights"},
        {"Adaptation1", "Adaptation", 600100, "Adaptation"},
        {"Maintenance1", "Maintenance", 600200, "Maintenance"},
        {"LaborClasses1", "Labor Classes", 600300, "Labor Names && Costs"},
        {"DefaultCost1", "Default Cost", 600400, "Cost per PM"},
        {"Sizes1", "Sizes", 600500, "Sizes"},
        {"Activities1", "Activities", 600600, "Activities"},
        {"Phases1", "Phases", 600700, "Phases"},
        {"MilestoneHints1", "Milestone Hints", 600800, "Milestone Hints"},
        {"Tabs1", "Tabs", 400700, "Tabs"},
        {"Miscellaneous1", "Miscellaneous", 600900, "Miscellaneous"}}},
  };
  return menus;
}

// The items SetMenusForModelKind hides for a COSYSMO model and shows for the
// others, and the two it treats the other way round.
constexpr std::array<const char*, 9> kCocomoOnly = {"ScaleFactors1", "MODPMaintenance1", "SCEDAcceleration1",
                                                    "Adaptation1",   "Maintenance1",     "Sizes1",
                                                    "MilestoneHints1", "FunctionPoint1", "Filters1"};
// The names in both lists must be object names from PageMenus, since SetMenusForModelKind uses
// what MenuItem returns without testing it.
constexpr std::array<const char*, 2> kCosysmoOnly = {"Reuse1", "ReuseWeights1"};

// Takes a pointer to a member of the hook table, not the hook itself, so the hook is read at the
// moment of the click. The menus are built in the constructor, while startUp() fills in the hooks
// afterwards; a copy taken at building time would miss them.
void Call(MenuAction MenuHooks::*member) { (menuHooks().*member)(); }

}  // namespace

// With a null handler nothing is connected and the caller connects the item itself, as the
// preference items and "Show Hints" do because they need the item or its new state. The name is
// what MenuItem searches for, so it must be unique among the window's actions.
QAction* TMainPelmarForm::AddItem(QMenu* menu, const char* name, const char* caption, int helpContext,
                                  std::function<void()> handler) {
  QAction* item = menu->addAction(QString::fromLatin1(caption));
  item->setObjectName(QString::fromLatin1(name));
  item->setProperty("HelpContext", helpContext);
  // The handler takes no arguments, so the checked state that triggered sends is dropped here.
  // With the window as context, the connection ends when the window goes.
  if (handler) connect(item, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
  return item;
}

// Searches the whole tree below the window, submenus included. A menu and its action share one
// name, and asking for a QAction picks the action; an unknown name gives null.
QAction* TMainPelmarForm::MenuItem(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name));
}

// The calls set the order on the menu bar: File, the page menus, Help.
void TMainPelmarForm::BuildMenus() {
  BuildFileMenu();
  BuildPageMenus();
  BuildHelpMenu();
}

void TMainPelmarForm::BuildFileMenu() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  // The action carries the name too, because MenuItem looks only at actions.
  file->menuAction()->setObjectName(QStringLiteral("File1"));
  file->menuAction()->setProperty("HelpContext", 1000);
  // The model items first commit the active cell and keep the distributions at 100 %.
  auto model = [this](MenuAction MenuHooks::*member) {
    // Returns the click handler for one hook. The edit is committed first, so that the check of
    // the totals sees the value just typed, and only then does the command run on the model.
    return [this, member] {
      ReleaseActiveControl();
      ForceDistributionTotals();
      Call(member);
    };
  };
  // As for the model items but without the distribution totals, which the history commands leave
  // untouched here.
  auto history = [this](MenuAction MenuHooks::*member) {
    return [this, member] {
      ReleaseActiveControl();
      Call(member);
    };
  };
  AddItem(file, "SelectCOCOMOModel1", "Select &Model...", 1000, model(&MenuHooks::SelectCOCOMOModel1Click));
  AddItem(file, "OpenModel1", "&Open Model", 1000, model(&MenuHooks::OpenModel1Click));
  AddItem(file, "SaveModel1", "&Save Model", 1000, model(&MenuHooks::SaveModel1Click));
  AddItem(file, "SaveModelAs1", "Save Model &As...", 1000, model(&MenuHooks::SaveModelAs1Click));
  AddItem(file, "CopyModel1", "&Copy Model", 1000, model(&MenuHooks::CopyModel1Click));
  AddItem(file, "ImportCommands1", "&Import Commands", 1000, model(&MenuHooks::ImportCommands1Click));
  AddItem(file, "SaveCommandsAs1", "Save Comman&ds As...", 1000, model(&MenuHooks::SaveCommandsAs1Click));
  file->addSeparator();
  AddItem(file, "OpenHistory1", "Open &History", 1000, history(&MenuHooks::OpenHistory1Click));
  AddItem(file, "SaveHistoryAs1", "Sa&ve History As...", 1000, history(&MenuHooks::SaveHistoryAs1Click));
  AddItem(file, "SaveAllHistotiesAs1", "Save A&ll Histories As...", 1000,
          history(&MenuHooks::SaveAllHistotiesAs1Click));
  AddItem(file, "ImportPelmarEstimate1", "Import Estimate", 1000, history(&MenuHooks::ImportPelmarEstimate1Click));
  file->addSeparator();
  // Goes to the same exit request as closing the window does.
  AddItem(file, "Exit1", "E&xit", 1000, [this] { Exit1Click(); });
}

void TMainPelmarForm::BuildPageMenus() {
  QMenu* customize = nullptr;
  for (const PageMenu& design : PageMenus()) {
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(design.caption));
    menu->setObjectName(QString::fromLatin1(design.name));
    menu->menuAction()->setObjectName(QString::fromLatin1(design.name));
    menu->menuAction()->setProperty("HelpContext", design.helpContext);
    for (const PageItem& item : design.items) {
      // Looked up once, while the menu is built, and then held by the handler. "Effort Filter",
      // for example, has no help context in the table, so its item takes the one of the page found
      // here.
      const std::optional<int> page = PageIndexByCaption(item.page);
      // An item without a context of its own: F1 describes the page it opens.
      const int help = item.helpContext != kNoHelp || !page ? item.helpContext : Pages()[*page].helpContext;
      // ChangePage is also what a click on a tab calls, so both ways of leaving a page go through
      // the page frame. An item whose caption matched no page still shows, but choosing it does
      // nothing.
      AddItem(menu, item.name, item.caption, help, [page] {
        if (page) ChangePage(*page);
      });
    }
    // Overwritten in each pass, so after the loop it holds the last menu, Customize.
    customize = menu;
  }
  BuildPreferencesMenu(customize);
}

// Adds two independent pairs of radio items, one for effort and one for cost. None is checked
// here; startUp() checks them from the stored preferences, and as setChecked does not emit
// triggered, that does not count as a click.
void TMainPelmarForm::BuildPreferencesMenu(QMenu* customize) {
  QMenu* preferences = customize->addMenu(QStringLiteral("Preferences"));
  preferences->setObjectName(QStringLiteral("Preferences1"));
  preferences->menuAction()->setObjectName(QStringLiteral("Preferences1"));
  preferences->menuAction()->setProperty("HelpContext", 6500);
  struct Design {
    const char* name;
    const char* caption;
    int helpContext;
  };
  // The order carries meaning: two items for effort, then two for cost, hours before months in
  // each pair.
  constexpr std::array<Design, 4> kItems = {{
      {"DisplayEffortinPersonHours1", "Display Effort in Person-Hours", 650100},
      {"DisplayEffortinPersonMonths1", "Display Effort in Person-Months", 650200},
      {"DisplayCostinPersonHours1", "Display Cost in Person-Hours", 650300},
      {"DisplayCostinPersonMonths1", "Display Cost in Person-Months", 650400},
  }};
  for (int group = 0; group < 2; ++group) {
    auto* radio = new QActionGroup(preferences);
    radio->setExclusive(true);
    for (int i = 0; i < 2; ++i) {
      // Group 0 takes entries 0 and 1, group 1 entries 2 and 3: for group 1 and i = 0 the index is
      // 2 * 1 + 0 = 2, cost in person-hours.
      const Design& d = kItems[2 * group + i];
      QAction* item = AddItem(preferences, d.name, d.caption, d.helpContext, nullptr);
      item->setCheckable(true);
      radio->addAction(item);
      connect(item, &QAction::triggered, this, [this, item] { PreferenceItemClick(item); });
    }
  }
}

// MenuItemClick: the chosen item is checked (its partner unchecked) and every
// effort and cost value is shown again in the chosen unit.
void TMainPelmarForm::PreferenceItemClick(QAction* item) {
  // First, so that a value still being typed is committed while the old unit is in force; after
  // the switch the same digits would count in the new one.
  ReleaseActiveControl();
  item->setChecked(true);
  // Reading the hours item is enough, since the groups are exclusive and months is checked exactly
  // when hours is not. Both settings are written at each click, and the pair that was not clicked
  // gets its present value again.
  SetEffortInPersonHours(MenuItem("DisplayEffortinPersonHours1")->isChecked());
  SetCostInPersonHours(MenuItem("DisplayCostinPersonHours1")->isChecked());
  // The refreshes come after both settings, as they show values in the units now stored. The last
  // hook redraws the calibration results only if their window is visible.
  RefreshTopPage();
  editorHooks().FillHistoryEditForm();
  menuHooks().ShowCalibrationResults();
}

void TMainPelmarForm::BuildHelpMenu() {
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("Help1"));
  help->menuAction()->setObjectName(QStringLiteral("Help1"));
  help->menuAction()->setProperty("HelpContext", 7000);
  AddItem(help, "TormetHelp1", "&Tormet Help", kNoHelp, [this] {
    ReleaseActiveControl();
    platform::ShowHelpContext(10);
  });
  AddItem(help, "HowtoCalibrate1", "How to &Calibrate", 2, [] { platform::ShowHelpContext(2); });
  // Connected by hand below because the handler needs the checked state, which AddItem's handlers
  // do not receive.
  showHintsItem_ = AddItem(help, "ShowHints1", "Show &Hints", kNoHelp, nullptr);
  showHintsItem_->setCheckable(true);
  // The item has already switched when triggered arrives, so checked is the new state.
  connect(showHintsItem_, &QAction::triggered, this, [this](bool checked) {
    ReleaseActiveControl();
    ApplyShowHints(checked);
  });
  AddItem(help, "About1", "&About Tormet", kNoHelp, [this] { About1Click(); });
}

// Finds the items by name, so it may run only after BuildMenus. Without a current model the items
// keep their visibility, but the import item still gets its caption.
void TMainPelmarForm::SetMenusForModelKind() {
  const models::ModelRecord* model = modelfiles::CurrentModel();
  if (model != nullptr) {
    const bool cosysmo = model->ModelKind == models::kModelKindCOSYSMO;
    // Some names, such as FunctionPoint1 and Filters1, belong to a menu's own action, and hiding
    // that removes the whole menu from the bar.
    for (const char* name : kCocomoOnly) MenuItem(name)->setVisible(!cosysmo);
    for (const char* name : kCosysmoOnly) MenuItem(name)->setVisible(cosysmo);
  }
  // Replaces the plain "Import Estimate" set by BuildFileMenu with one that holds the product's
  // name and an access key.
  MenuItem("ImportPelmarEstimate1")->setText(QString::fromStdString("Import " + core::ProductName() + " &Estimate"));
}

// Serves both the start-up, where the item must be brought in line with the stored preference, and
// the click, where it already is. The event filter asks ShowHints() at each tooltip, so the change
// works at once.
void TMainPelmarForm::ApplyShowHints(bool on) {
  showHintsItem_->setChecked(on);
  SetShowHints(on);
}

}  // namespace editor::gui
