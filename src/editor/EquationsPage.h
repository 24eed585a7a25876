#pragma once
// The "Equations" page of the model editor as data: which of the frame's
// cells it uses, where they stand, the model command each one sends and the
// text it shows; which of the page's fixed controls are shown, and their
// texts. The window applies it to its cells and controls.
#include <array>
#include <string>
#include <vector>

namespace editor {

// One cell of the frame as a page configures it.
struct CellSetup {
  int row = 0;
  int column = 0;
  std::string command;  // the prefix the cell's edits are sent with
  std::string picture;
  int maxLength = 0;
  std::string hint{};
  int left = 0;
  int top = 0;
  int width = 0;
  int helpContext = 0;
  bool visible = true;
  bool enabled = true;
  // Arrow neighbours as (row, column); {0, 0} for none.
  std::array<int, 2> above{};
  std::array<int, 2> below{};
};

// A fixed label of the page: shown or not, enabled or not, with its text and
// left edge (-1: where the form has it).
struct LabelSetup {
  bool visible = true;
  bool enabled = true;
  std::string text;
  int left = -1;
};

struct EquationsLayout {
  int shownMode = 0;
  int checkedMode = -1;  // the mode button that is checked; -1 none
  bool modeGroupVisible = false;
  bool howToVisible = false;
  std::string howToText;
  bool maintenancePanelVisible = true;
  // Per equation row 0..2 (effort, schedule, maintenance): its name label,
  // "=", the base text after the multiplier, "+" and the scale-factor text.
  std::array<LabelSetup, 3> names;
  std::array<LabelSetup, 3> equals;
  std::array<LabelSetup, 3> bases;
  std::array<LabelSetup, 3> pluses;
  std::array<LabelSetup, 3> scaleFactors;
  std::vector<CellSetup> cells;  // the nine cells, visible or not
};

// The help context of the page and of its cells.
inline constexpr int kEquationsHelpContext = 200100;

// The page laid out for the current model: the mode it shows (the model's
// default mode; mode 1 with no button checked for a model without modes).
EquationsLayout LayoutEquationsPage();
// The text cell (row 1..3, column 1..3) shows for the shown mode: the stored
// value, with the effort and schedule multipliers in the person-hour form
// while effort is displayed in person-hours.
std::string EquationsCellText(int row, int column);
// The command prefix of equation 0..2, mode 0..2 and item 0..2: code 58, or
// 109 while effort is displayed in person-hours.
std::string EquationCellCommand(int equation, int mode, int item);
// The mode buttons: the modes are kept alike first, then the mode is shown.
void ShowEquationsForMode(int mode);
int EquationsShownMode();
// For a model without development modes (COCOMO II, COSYSMO) mode 1's
// values are copied into modes 0 and 2; other models are left as they are.
void CopyMode1Equations();

// Back to the start state (tests).
void ResetEquationsPage();

}  // namespace editor
