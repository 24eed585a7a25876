/*
 * Supplies the milestone hint cells and the tab check boxes from the current model, and sends
 * their changes back as command lines. The permission for the third start point is read from the
 * model on each call, and it decides both whether that cell is enabled and where the arrow keys
 * go. The tab boxes are a fixed table; whether one is ticked comes from the model's VisiblePages.
 * Without a model the texts are empty, the third start point is barred and tab 0 alone counts as
 * shown.
 */
#include "editor/MilestoneTabsPage.h"

#include "core/DisplayNames.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "models/Catalogue.h"
#include "models/ModelRecord.h"

namespace editor {

namespace {

// Start points count from 0 here, so the third is index 2.
constexpr int kThird = 2;

const models::ModelRecord* Model() { return modelfiles::CurrentModel(); }

// The start point above and below k, skipping the third while it is barred.
int StartPointAbove(int k) {
  // The first start point is its own neighbour above, so the movement stops there instead of
  // leaving the list.
  if (k == 0) return 0;
  // With the third barred, going up from 3 gives 1; otherwise it gives 2.
  return k - 1 == kThird && !ThirdStartPointPermitted() ? k - 2 : k - 1;
}

int StartPointBelow(int k) {
  if (k == kStartPoints - 1) return k;
  // With the third barred, going down from 1 gives 3. The result stays in range because the barred
  // one is not the last.
  return k + 1 == kThird && !ThirdStartPointPermitted() ? k + 2 : k + 1;
}

}  // namespace

std::vector<CellSetup> MilestoneHintCells() {
  std::vector<CellSetup> cells;
  for (int k = 0; k < kStartPoints; ++k) {
    // Start points 0 to 3 get tops 172, 217, 262 and 352: the last is set apart by a double gap.
    // Columns and neighbours have 1 added because cells count from 1.
    cells.push_back({.row = 1, .column = k + 1, .command = "91 " + core::FormatInt(k, 2), .picture = "T",
                     .maxLength = 50, .hint = "Define a hint", .left = 164,
                     .top = k < 3 ? 172 + 45 * k : 172 + 45 * 2 + 90, .width = 408,
                     .helpContext = kMilestoneHintsHelpContext,
                     .enabled = k != kThird || ThirdStartPointPermitted(), .above = {1, StartPointAbove(k) + 1},
                     .below = {1, StartPointBelow(k) + 1}});
  }
  return cells;
}

std::string MilestoneHintText(int startPoint) {
  if (Model() == nullptr || startPoint < 0 || startPoint >= kStartPoints) return {};
  return core::TrimTrailing(core::FieldText(Model()->StartPointNames[startPoint]));
}

std::string StartPointLabelText(int startPoint) {
  if (Model() == nullptr || startPoint < 0 || startPoint >= kStartPoints) return {};
  return core::FieldText(Model()->StartPointAbbrev[startPoint]) + ":";
}

bool ThirdStartPointPermitted() { return Model() != nullptr && Model()->PdwStartPermitted != 0; }

void SetThirdStartPointPermitted(bool on) { modelfiles::TormetCommand(on ? "87 1" : "87 0"); }

std::string MilestoneHintNote() {
  return core::ProductName() + " will display this text as a hint for the milestone (on the Increments tab).";
}

std::string TabsTitle() { return "Select the tabs that you want to appear in " + core::ProductName() + "."; }

// Built once and returned by reference. The tab number is the index into VisiblePages, not the
// place in this list: the COCOMO boxes go from 11 to 13, as 12 is used just on the COSYSMO panel.
// Both panels share numbers such as 1, 8 and 9, so a box must be told apart by its name or panel
// too.
const std::vector<TabBox>& TabBoxes() {
  static const std::vector<TabBox> kBoxes = {
      {"CO_DriversSize_CheckBox", "Drivers && Size", 0, false, false, ""},
      {"CO_Model_CheckBox", "Model", 1, false, true, ""},
      {"CO_REVL_CheckBox", "REVL", 2, false, true, ""},
      {"CO_Reuse_CheckBox", "Reuse", 3, false, true, ""},
      {"CO_FunctionPoints_CheckBox", "Function Points", 4, false, true, ""},
      {"CO_Sizing_CheckBox", "Sizing EXPERIMENTAL!", 5, false, true,
       "You can specify the Sizing Proxies in Tormet on the Proxy Sizing tab."},
      {"CO_Increments_CheckBox", "Increments", 6, false, true, ""},
      {"CO_Breakage_CheckBox", "Breakage", 7, false, true, ""},
      {"CO_Costs_CheckBox", "Costs", 8, false, true, ""},
      {"CO_Rates_CheckBox", "Rates", 9, false, true, ""},
      {"CO_Maintenance_CheckBox", "Maintenance", 10, false, true, ""},
      {"CO_Filter_CheckBox", "Filter", 11, false, true, ""},
      {"CO_Description_CheckBox", "Description", 13, false, true, ""},
      {"SYS_Sizing_CheckBox", "Sizing", 0, true, false, ""},
      {"SYS_CostDrivers_CheckBox", "Cost Drivers", 0, true, false, ""},
      {"SYS_Model_CheckBox", "Model", 1, true, true, ""},
      {"SYS_RequirementsVolatility_CheckBox", "Requirements Volatility", 2, true, false, "Pending COSYSMO 3"},
      {"SYS_Costs_CheckBox", "Costs", 8, true, true, ""},
      {"SYS_LaborRates_CheckBox", "Labor Rates", 9, true, true, ""},
      {"SYS_Schedule_CheckBox", "Schedule", 12, true, true, ""},
      {"SYS_Description_CheckBox", "Description", 13, true, true, ""},
  };
  return kBoxes;
}

bool CosysmoTabsShown() { return Model() != nullptr && Model()->ModelKind == models::kModelKindCOSYSMO; }

bool TabShown(int tab) {
  // Comes before the model is looked at, so tab 0 is shown even without one.
  if (tab == 0) return true;
  return Model() != nullptr && tab > 0 && tab < models::kVisiblePageCount && Model()->VisiblePages[tab] != 0;
}

void SetTabShown(int tab, bool shown) {
  // Tab 0 is refused too, since it cannot be hidden.
  if (tab < 1 || tab >= models::kVisiblePageCount) return;
  // The width follows the number of digits, so no padding gets in: tab 5 shown gives "101 5 1",
  // tab 12 hidden "101 12 0".
  modelfiles::TormetCommand("101 " + core::FormatInt(tab, 1 + (tab > 9)) + (shown ? " 1" : " 0"));
}

}  // namespace editor
