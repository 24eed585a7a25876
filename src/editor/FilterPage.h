#pragma once
// The "Effort Filter" and "Schedule Filter" pages as data: a percentage per
// phase and increment by which the estimation program scales the effort (or
// the schedule) its equations compute. Phase slot i (0 RQ .. 7 MN) uses row
// i + 1 of the frame's grid, increment c (1..20) column c.
#include <string>
#include <vector>

#include "editor/EquationsPage.h"

namespace editor {

enum class FilterKind { Effort, Schedule };

inline constexpr int kFilterIncrements = 20;
inline constexpr int kFilterPhaseSlots = 8;

int FilterHelpContext(FilterKind kind);
// "102 " (schedule "103 ") + increment (2) + " " + phase code (3) + " ".
std::string FilterCellCommand(FilterKind kind, int increment, int slot);
// The 160 cells: those of a phase the model does not use are greyed; the MN
// row is hidden on the schedule page and shows only increment 1 on the
// effort page.
std::vector<CellSetup> FilterCells(FilterKind kind);
// The value of cell (row 1..8, increment 1..20) in three characters.
std::string FilterCellText(FilterKind kind, int row, int column);
// The row label of phase slot 0..7: its name, text (the model's phase
// abbreviation) and whether it shows.
std::string FilterRowLabelName(FilterKind kind, int slot);
std::string FilterRowLabelText(int slot);
bool FilterRowLabelVisible(FilterKind kind, int slot);

}  // namespace editor
