#pragma once
// The "Labor Names && Costs" and "Cost per PM" pages as computing code: the
// names and costs of the twelve labor classes, and each phase's default
// cost with its choice between that cost and the one the labor classes
// give. Costs are shown and taken per person-month, or per person-hour while
// "Display Cost in Person-Hours" is on.
#include <string>
#include <vector>

#include "editor/EquationsPage.h"

namespace editor {

inline constexpr int kLaborNamesHelpContext = 600300;
inline constexpr int kCostPerPMHelpContext = 600400;
inline constexpr int kLaborNameRows = 6;

// "Person-Month" or "Person-Hour", as the preference stands.
std::string CostUnit();

// "Labor Names && Costs": rows 1..6; columns 1 and 2 the name and cost of
// class r, columns 3 and 4 those of class r + 6.
std::vector<CellSetup> LaborNamesCells();
std::string LaborNamesCellText(int row, int column);

// "Cost per PM": rows 1..8 (phase slot + 1) of column 1.
std::vector<CellSetup> CostPerPMCells();
std::string CostPerPMText(int row);
// Whether the check box of phase slot 0..7 is ticked: the phase's own cost
// is used (its flag is 0).
bool PhaseUsesOwnCost(int slot);
// The check box of phase slot 0..7 just ticked (or cleared): "26 ppp 0" ("1").
void SetPhaseUsesOwnCost(int slot, bool ticked);

}  // namespace editor
