/*
 * Presents the current model's LaborMix table as grid cells and texts, and clears phases whose
 * shares do not add up. Page rows count from 1 and phase slots from 0, so the text functions check
 * their arguments and then read slot row - 1. The model is read directly but changed just through
 * command lines, whose common start CellCommand builds for both the cells and the reset. Without a
 * current model the results are empty and the check does nothing.
 */
#include "editor/LaborDistributionPage.h"

#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "editor/CellSetupMaker.h"
#include "editor/PhasesPage.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "models/Catalogue.h"

namespace editor {

namespace {

constexpr int kTax = 6;
constexpr int kMaintenance = 7;

// The sum of a phase's twelve shares, in a type that cannot overflow.
int PhaseTotal(const models::ModelRecord& m, int slot) {
  int total = 0;
  // Classes are the first index and start at 1; entry 0 is left out of the total.
  for (int k = 1; k <= kLaborClasses; ++k) total += m.LaborMix[k][slot];
  return total;
}

// Ends in a blank so that the value can follow directly: class 12 of slot 7 gives "25 12 200 ",
// and the reset appends "0".
std::string CellCommand(int labor, int slot) {
  return "25 " + core::FormatInt(labor, 2) + " " + core::FormatInt(PhaseCommandCode(slot), 3) + " ";
}

bool InTable(int row, int labor) { return row >= 1 && row <= kPhaseRows && labor >= 1 && labor <= kLaborClasses; }

}  // namespace

int PhaseCommandCode(int slot) { return slot == kTax ? 100 : slot == kMaintenance ? 200 : slot; }

std::vector<CellSetup> LaborDistributionCells() {
  std::vector<CellSetup> cells;
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return cells;
  const bool tax = modelfiles::ModelPhaseEnabled(*m, kTax);
  const bool cosysmo = m->ModelKind == models::kModelKindCOSYSMO;
  for (int slot = 0; slot < kPhaseRows; ++slot) {
    const std::array<int, 2> nb = PhaseRowNeighbours(slot, m->PhaseCount, tax);
    for (int k = 1; k <= kLaborClasses; ++k) {
      // Class 1 of slot 0 lies at left 42, top 163; class 12 of slot 7 at left 614, top 394.
      CellSetup c = MakeCell({slot + 1, k, 52 * k - 10, 163 + 33 * slot}, "I", 3, CellCommand(k, slot),
                             "Define who does what, by allocating Labor Classes to Phases (0 to 100)",
                             kLaborDistributionHelpContext);
      // The neighbours are slots, so 1 is added to make them rows; the column stays k, which keeps
      // the movement within one class.
      c.above = {nb[0] + 1, k};
      c.below = {nb[1] + 1, k};
      c.enabled = modelfiles::ModelPhaseEnabled(*m, slot);
      c.visible = !cosysmo || (slot != 0 && slot != kTax && slot != kMaintenance);
      cells.push_back(c);
    }
  }
  return cells;
}

std::string LaborShareText(int row, int labor) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || !InTable(row, labor)) return {};
  return core::FormatInt(m->LaborMix[labor][row - 1], 3);
}

std::string LaborTotalText(int row) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  // Class 1 is always in range, so this tests the row alone.
  if (m == nullptr || !InTable(row, 1)) return {};
  return core::FormatInt(PhaseTotal(*m, row - 1), 3);
}

std::string LaborClassName(int labor) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || !InTable(1, labor)) return {};
  return core::FieldText(m->LaborClassNames[labor]);
}

std::string PhaseCodeText(int row) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || !InTable(row, 1)) return {};
  return core::FieldText(m->PhaseAbbrev[row - 1]);
}

void CheckLaborDistribution() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return;
  for (int slot = 0; slot < kPhaseRows; ++slot) {
    const int total = PhaseTotal(*m, slot);
    // Zero must pass as well as 100: it is what the reset aims at, so a cleared phase is not reset
    // again.
    if (total == 100 || total == 0) continue;
    for (int k = 1; k <= kLaborClasses; ++k) modelfiles::TormetCommand(CellCommand(k, slot) + "0");
  }
}

}  // namespace editor
