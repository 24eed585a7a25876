#pragma once
// The "Activities" page as computing code: how many activities the model
// distributes its effort over (1..36) and their names, and the repair of the
// activity distribution that keeps every column at 100 % when the count
// changes.
#include <array>
#include <string>
#include <vector>

#include "editor/EquationsPage.h"
#include "models/ModelRecord.h"

namespace editor {

inline constexpr int kActivitiesHelpContext = 600600;

// The frame's cell (row, column) of activity 1..36: three columns of twelve
// on the screen, the screen column being the grid row.
std::array<int, 2> ActivityCell(int activity);
// The 36 name cells for the current model; those past the count disabled.
std::vector<CellSetup> ActivitiesCells();
// The activity's name without its trailing blanks.
std::string ActivityNameText(int activity);

// For each mode, enabled phase and size class: the last activity in use
// takes up what the others leave of 100 % when the column is off by more
// than a hundredth; activities past the count become 0. True when a share of
// the last activity was changed.
bool RepairActivityDistribution(models::ModelRecord& model);
// The up-down's click: the count (1..36) set in the record, the distribution
// repaired, then "78 " + count sent. True when the user is to be told that
// the distribution was changed.
bool ChooseActivityCount(int count);

}  // namespace editor
