#pragma once
// The "Labor Distribution" page as computing code: for each phase, the share
// of its effort (0..100 %) that each of the twelve labor classes carries.
// The twelve shares of a phase total 100 or 0; a phase that totals anything
// else is set back to all zeros, silently, through the model commands.
#include <string>
#include <vector>

#include "editor/EquationsPage.h"

namespace editor {

inline constexpr int kLaborDistributionHelpContext = 400400;
inline constexpr int kLaborClasses = 12;
inline constexpr int kPhaseRows = 8;  // RQ, PD .. P5, TX, MN

// The phase code of slot 0..7 in the model commands: 0..5, TX 100, MN 200.
int PhaseCommandCode(int slot);
// The 96 cells: row = phase slot + 1, column = labor class; rows of disabled
// phases disabled, and for a COSYSMO model rows RQ, TX and MN hidden.
std::vector<CellSetup> LaborDistributionCells();
// The share of class 1..12 in phase row 1..8, in three characters.
std::string LaborShareText(int row, int labor);
// The total of phase row 1..8, in three characters.
std::string LaborTotalText(int row);
// The class's name as stored (17 characters) and the phase row's code.
std::string LaborClassName(int labor);
std::string PhaseCodeText(int row);
// The leave check: every phase 0..7 (enabled or not) whose twelve shares
// total neither 100 nor 0 gets twelve "25 kk ppp 0" commands.
void CheckLaborDistribution();

}  // namespace editor
