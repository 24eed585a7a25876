#pragma once
// The "Effort Multipliers" page as data: the driver list, the 49 cells of one
// driver (seven ratings by intermediate, maintenance and five phases), and
// the rule that a rating is defined in the intermediate and all five phase
// tables or in none of them.
#include <array>
#include <string>
#include <vector>

#include "editor/EquationsPage.h"

namespace editor {

inline constexpr int kEffortMultiplierHelpContext = 300200;
inline constexpr int kEffortMultiplierRatings = 7;   // rows: Extra Low .. Extra High
inline constexpr int kEffortMultiplierColumns = 7;   // intermediate, maintenance, phases 1..5
inline constexpr int kNoDriverSelected = -1;

struct EffortMultiplierLayout {
  std::vector<std::string> drivers;  // screen names of the enabled slots, in slot order
  int selectedItem = -1;             // the list item selected; -1 none
  int ratingLabelLeft = 82;
  bool columnLabelsVisible = true;
  std::vector<CellSetup> cells;      // the 49 cells, visible or not
};

// Lays the page out for the current model with the first driver selected
// (after the check of the driver shown so far).
EffortMultiplierLayout LayoutEffortMultiplierPage();
// The selection changed to list item `item` (its text; empty for none):
// the driver shown so far is checked first. Returns the cells with their
// commands and enabling for the newly selected driver.
std::vector<CellSetup> SelectEffortMultiplierDriver(const std::string& item);
// The last enabled slot whose screen name is `item`; kNoDriverSelected for an
// empty item or no match.
int FindSelectedEffortMultiplierDriver(const std::string& item);
int EffortMultiplierShownSlot();

// "15 ", "16 " or "17 " with the slot, rating and phase index in two
// characters each, then a blank.
std::string EffortMultiplierCellCommand(int slot, int row, int column);
std::string EffortMultiplierCellText(int row, int column);
bool EffortMultiplierCellEnabled(int row, int column);
// Screen name + " -- " + description, at most 58 characters.
std::string EffortMultiplierDriverTitle();
// The model's name of phase 1..5, over columns 3..7.
std::string EffortMultiplierPhaseLabel(int phase);

// Clears every rating of the shown driver that is defined in only some of
// the intermediate and phase tables, fills the page (while the notebook shows
// it) and then shows the error once; true when anything was cleared. Run on a
// change of driver and on leaving the page.
bool CheckEffortMultiplierTables();

// Back to the start state (tests).
void ResetEffortMultiplierPage();

}  // namespace editor
