/*
 * Builds the cells and texts of the two labor cost pages. The person-hour preference runs through
 * both: Form picks cell length, position and command codes from it, and CostText converts the
 * stored monthly cost to match. It is read on each call, so cells and texts must be refreshed
 * together when it changes, or a cost would be sent under the wrong unit's command. The phase
 * check box is the one control here that sends a command itself.
 */
#include "editor/LaborCostPage.h"

#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "editor/CellSetupMaker.h"
#include "editor/LaborDistributionPage.h"
#include "editor/PhasesPage.h"
#include "editor/Preferences.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "models/Catalogue.h"

namespace editor {

namespace {

constexpr int kTax = 6;

// Per person-month or per person-hour: the cost cells' length and the
// commands that take a cost.
struct CostForm {
  int maxLength;
  int laborLeft;  // the first cost column; the second is 300 further
  int phaseLeft;
  const char* laborCommand;
  const char* phaseCommand;
};

const CostForm& Form() {
  static constexpr CostForm kPerMonth = {6, 260, 270, "23 ", "27 "};
  static constexpr CostForm kPerHour = {3, 278, 278, "108 ", "107 "};
  return CostInPersonHours() ? kPerHour : kPerMonth;
}

// A stored per-person-month cost as the page shows it: right-aligned in the
// digits its cell takes typed, or whole when it has more (a cost per hour of
// four digits; six digits hold any cost).
std::string CostText(int32_t perMonth) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  double shown = perMonth;
  // Costs are stored per month: 15200 at 152 hours shows as 100. Without a model or with no
  // positive hours it shows 0, which avoids a division by zero.
  if (CostInPersonHours()) shown = m == nullptr || m->HoursPerPM <= 0 ? 0.0 : shown / m->HoursPerPM;
  const std::string text = core::FormatReal(Form().maxLength, 0, shown);
  // Asterisks mark a number too wide for the field. 152000 at 152 hours is 1000, too wide for
  // three digits, so it is formatted again in six and trimmed.
  return text.find('*') == std::string::npos ? text : core::TrimLeading(core::FormatReal(6, 0, shown));
}

// Classes count from 1: row 2 is class 2 in columns 1 and 2, and class 8 in columns 3 and 4.
int LaborOf(int row, int column) { return column <= 2 ? row : row + kLaborNameRows; }

}  // namespace

std::string CostUnit() { return CostInPersonHours() ? "Person-Hour" : "Person-Month"; }

std::vector<CellSetup> LaborNamesCells() {
  std::vector<CellSetup> cells;
  const CostForm& f = Form();
  for (int column = 1; column <= 4; ++column) {
    const bool name = column % 2 == 1;
    // 0 for the left pair of columns, 1 for the right pair, which stands 300 further right.
    const int half = (column - 1) / 2;
    for (int r = 1; r <= kLaborNameRows; ++r) {
      const std::string k = core::FormatInt(LaborOf(r, column), 2);
      const CellPlace at{r, column, name ? 85 + 300 * half : f.laborLeft + 300 * half, 93 + 35 * r};
      CellSetup c = name ? MakeCell(at, "T", 17, "24 " + k + " ", "Define the name for this labor class",
                                    kLaborNamesHelpContext)
                         : MakeCell(at, "I", f.maxLength, f.laborCommand + k + " 1 ",
                                    "Define the Cost per " + CostUnit() + " for this labor class",
                                    kLaborNamesHelpContext);
      LinkColumn(c, 1, kLaborNameRows);
      cells.push_back(c);
    }
  }
  return cells;
}

std::string LaborNamesCellText(int row, int column) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || row < 1 || row > kLaborNameRows || column < 1 || column > 4) return {};
  const int k = LaborOf(row, column);
  if (column % 2 == 1) return core::TrimTrailing(core::FieldText(m->LaborClassNames[k]));
  // Index 1 matches the 1 that the cell's command sends after the class number.
  return CostText(m->LaborRates[k][1]);
}

std::vector<CellSetup> CostPerPMCells() {
  std::vector<CellSetup> cells;
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return cells;
  const CostForm& f = Form();
  const bool tax = modelfiles::ModelPhaseEnabled(*m, kTax);
  for (int slot = 0; slot < kPhaseRows; ++slot) {
    CellSetup c = MakeCell({slot + 1, 1, f.phaseLeft, 117 + 35 * (slot + 1)}, "I", f.maxLength,
                           f.phaseCommand + std::to_string(PhaseCommandCode(slot)) + " ",
                           "Set the default cost per " + CostUnit() + " for the phase", kCostPerPMHelpContext);
    // PhaseRowNeighbours works in slots from 0, while the grid's rows start at 1, hence the + 1 on
    // both results.
    const std::array<int, 2> nb = PhaseRowNeighbours(slot, m->PhaseCount, tax);
    c.above = {nb[0] + 1, 1};
    c.below = {nb[1] + 1, 1};
    c.enabled = modelfiles::ModelPhaseEnabled(*m, slot);
    // COSYSMO shows slots 1 to 5, rows 2 to 6; hiding is separate from greying, so a visible phase
    // can still be disabled.
    c.visible = m->ModelKind != models::kModelKindCOSYSMO || (slot >= 1 && slot <= 5);
    cells.push_back(c);
  }
  return cells;
}

std::string CostPerPMText(int row) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || row < 1 || row > kPhaseRows) return {};
  return CostText(m->CostPerPM[row - 1]);
}

bool PhaseUsesOwnCost(int slot) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  // Row 0 of LaborMix holds this flag for each phase; without a model or for a slot out of range
  // the answer is false.
  return m != nullptr && slot >= 0 && slot < kPhaseRows && m->LaborMix[0][slot] == 0;
}

void SetPhaseUsesOwnCost(int slot, bool ticked) {
  if (slot < 0 || slot >= kPhaseRows) return;
  // The flag is inverted: ticked sends 0, the value PhaseUsesOwnCost reads as own cost.
  modelfiles::TormetCommand("26 " + core::FormatInt(PhaseCommandCode(slot), 3) + (ticked ? " 0" : " 1"));
}

}  // namespace editor
