/*
 * Builds the layout of the equations page and formats its cell texts from the current model.
 * LayoutEquationsPage comes first, because it picks the mode kept in shownMode, on which the
 * cells' command prefixes and EquationsCellText both depend. It creates nine cells with their
 * common properties, then one of two helpers places them and fills in the labels. Model values are
 * not cached, so a text reflects the model at the moment of the call. The stored equations are
 * written in one place, CopyMode1Equations.
 */
#include "editor/EquationsPage.h"

#include "core/NumberText.h"
#include "core/Power.h"
#include "modelfiles/EditorServices.h"
#include "models/ModelRecord.h"

namespace editor {

namespace {

constexpr int kCocomoII = 2;
constexpr int kCosysmo = 3;

// Shared by the layout, the cell texts and the mode buttons: the index 0..2 of the mode within
// each equation.
int shownMode = 0;

struct ItemDesign {
  const char* picture;
  int maxLength;
  int decimalsWidth;  // FormatReal width
};

constexpr std::array<ItemDesign, 3> kItems = {{{"XXX.XXXX", 9, 9}, {"X.XXXX", 6, 6}, {"XXX.XXXX", 8, 8}}};
// The text after the multiplier starts right of the multiplier's cell.
constexpr int kMultiplierWidth = kItems[0].maxLength * 8 + 8;
constexpr std::array<const char*, 3> kEquationNames = {"Effort", "Schedule", "Maintenance"};
constexpr std::array<const char*, 3> kItemNames = {"Multiplier", "Exponent", "Exponent Factor"};
constexpr std::array<int, 3> kMultiplierTops = {160, 260, 360};
constexpr std::array<int, 3> kOtherTops = {135, 235, 335};

constexpr const char* kHowTo =
    "You can edit the equation parameters on this tab if you want to.  But, generally, you'll use Tormet to "
    "calculate them for you.  To perform a calibration using your data points, start by reading the Help | How "
    "to Calibrate message.";

const models::ModelRecord* Model() { return modelfiles::CurrentModel(); }

// 0 stands for no model; LayoutEquationsPage then takes the branch for models with modes and shows
// mode 1.
int Kind() { return Model() != nullptr ? Model()->ModelKind : 0; }

std::string Right2(int value) { return std::string(value < 10 ? " " : "").append(std::to_string(value)); }

CellSetup Cell(int equation, int item) {
  CellSetup c;
  c.row = equation + 1;
  c.column = item + 1;
  c.command = EquationCellCommand(equation, shownMode, item);
  c.picture = kItems[item].picture;
  c.maxLength = kItems[item].maxLength;
  c.width = c.maxLength * 8 + 8;
  c.hint = std::string("Enter ") + kEquationNames[equation] + " Equation " + kItemNames[item];
  c.top = item == 0 ? kMultiplierTops[equation] : kOtherTops[equation];
  c.helpContext = kEquationsHelpContext;
  // Rows are equation + 1, so the arrows stop at the edges: row 1 has itself above and row 3 has
  // itself below.
  c.above = {equation == 0 ? 1 : equation, c.column};
  c.below = {equation == 2 ? 3 : equation + 2, c.column};
  return c;
}

void SetUpOtherModels(EquationsLayout& l) {
  constexpr std::array<int, 3> kLefts = {162, 339, 449};
  for (CellSetup& c : l.cells) c.left = kLefts[c.column - 1];
  // The third column and its label stay visible for other kinds, but greyed: the exponent factor
  // applies to COCOMO II alone.
  const bool factors = Kind() == kCocomoII;
  for (CellSetup& c : l.cells) {
    if (c.column == 3) c.enabled = factors;
  }
  // The multiplier cell is 9 * 8 + 8 = 80 wide, so the text starts at 162 + 80 = 242.
  const int after = kLefts[0] + kMultiplierWidth;
  l.bases = {{{true, true, " *  EAF  *  (Size)", after}, {true, true, " *  (Effort)", after},
              {true, true, " *  EAF  *  (Size / Divisor)", after}}};
  for (int e = 0; e < 3; ++e) {
    l.names[e] = {true, true, kEquationNames[e], 16};
    if (e == 2) l.names[e].text = "Maintenance Effort";
    l.equals[e] = {true, true, "=", 136};
    l.pluses[e] = {true, true, "+", -1};
    l.scaleFactors[e] = {true, factors, " *  (Scale Factors / 100)", -1};
  }
}

void SetUpCosysmo(EquationsLayout& l) {
  l.howToVisible = true;
  l.howToText = kHowTo;
  l.maintenancePanelVisible = false;
  for (CellSetup& c : l.cells) {
    // Four of the nine cells remain, multiplier and exponent of effort and schedule; the others
    // stay in the list, hidden.
    c.visible = c.row < 3 && c.column < 3;
    c.left = c.column == 1 ? 287 : 484;
  }
  const std::string unit = modelfiles::EffortInPersonHours() ? "Person-Hours" : "Person-Months";
  l.names[0] = {true, true, "Effort in " + unit, 101};
  l.names[1] = {true, true, "Schedule in Months", 101};
  l.bases[0] = {true, true, " *  EAF  *  (Size)", 287 + kMultiplierWidth};
  l.bases[1] = {true, true, " *  (Effort in " + unit + ")", 287 + kMultiplierWidth};
  for (int e = 0; e < 2; ++e) {
    l.equals[e] = {true, true, "=", 261};
    l.pluses[e] = {false, true, "+", -1};
    l.scaleFactors[e] = {false, true, " *  (Scale Factors / 100)", -1};
  }
  l.names[2] = l.equals[2] = l.bases[2] = l.pluses[2] = l.scaleFactors[2] = {false, true, "", -1};
}

}  // namespace

std::string EquationCellCommand(int equation, int mode, int item) {
  const char* code = modelfiles::EffortInPersonHours() ? "109 " : "58 ";
  // Right2 pads to two characters, so its blank also separates the numbers: equation 0, mode 1,
  // item 2 gives "58 0 1 2 ".
  return code + std::to_string(equation) + Right2(mode) + Right2(item) + " ";
}

EquationsLayout LayoutEquationsPage() {
  EquationsLayout l;
  const int kind = Kind();
  const bool withModes = kind != kCocomoII && kind != kCosysmo;
  // Must be set before the cells are built, since Cell puts shownMode into each command prefix.
  // The remainder folds a stored 4 to mode 1.
  shownMode = withModes && Model() != nullptr ? Model()->DefaultMode % 3 : 1;
  l.shownMode = shownMode;
  l.checkedMode = withModes ? shownMode : -1;
  l.modeGroupVisible = withModes;
  for (int e = 0; e < 3; ++e) {
    for (int item = 0; item < 3; ++item) l.cells.push_back(Cell(e, item));
  }
  if (kind == kCosysmo) SetUpCosysmo(l);
  else SetUpOtherModels(l);
  return l;
}

std::string EquationsCellText(int row, int column) {
  const models::ModelRecord* model = Model();
  if (model == nullptr || row < 1 || row > 3 || column < 1 || column > 3) return {};
  const int e = row - 1;
  const int item = column - 1;
  const auto& values = model->Equations[e][shownMode];
  double value = values[item];
  if (modelfiles::EffortInPersonHours() && item == 0 && e == 0) {
    // Hours are months times HoursPerPM, so the multiplier scales directly; exponent and factor
    // keep their stored values.
    value = static_cast<double>(values[0]) * model->HoursPerPM;
  } else if (modelfiles::EffortInPersonHours() && item == 0 && e == 1) {
    float power = 0;
    bool ok = false;
    // The schedule equation takes effort in months, that is hours / HoursPerPM, so its multiplier
    // is divided by HoursPerPM to the exponent. With 100 hours, exponent 0.5 and multiplier 3 the
    // text shows 3 / 10 = 0.3. A failed or zero power shows 0 instead of dividing.
    core::TryPower(power, ok, static_cast<float>(model->HoursPerPM), values[1]);
    value = ok && power > 0 ? values[0] / power : 0.0;
  }
  return core::FormatReal(kItems[item].decimalsWidth, 4, value);
}

void ShowEquationsForMode(int mode) {
  if (mode < 0 || mode > 2) return;
  // Cells laid out earlier keep the prefix of their old mode, while EquationsCellText follows the
  // new one at once.
  CopyMode1Equations();
  shownMode = mode;
}

int EquationsShownMode() { return shownMode; }

void CopyMode1Equations() {
  models::ModelRecord* model = modelfiles::CurrentModel();
  if (model == nullptr || (model->ModelKind != kCocomoII && model->ModelKind != kCosysmo)) return;
  for (auto& equation : model->Equations) {
    // Whole rows are copied, multiplier, exponent and factor together; repeating the copy changes
    // nothing.
    equation[0] = equation[1];
    equation[2] = equation[1];
  }
}

void ResetEquationsPage() { shownMode = 0; }

}  // namespace editor
