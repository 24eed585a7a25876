#pragma once
// The "Milestone Hints" and "Tabs" pages as data: the hints the estimation
// program shows for the four milestones an increment can start at, whether
// the third may be chosen, and which of its optional tabs it shows for the
// model.
#include <string>
#include <vector>

#include "editor/EquationsPage.h"

namespace editor {

inline constexpr int kMilestoneHintsHelpContext = 600800;
inline constexpr int kTabsHelpContext = 400700;
inline constexpr int kStartPoints = 4;

// Start point k (0..3) uses cell (1, k + 1): "91 " + k (2). The third
// start point's cell is greyed and skipped by the arrow keys while it may
// not be chosen.
std::vector<CellSetup> MilestoneHintCells();
std::string MilestoneHintText(int startPoint);
// The start point's abbreviation followed by ":".
std::string StartPointLabelText(int startPoint);
bool ThirdStartPointPermitted();
// "Permit third milestone (e.g. PDW) as startpoint": "87 1" or "87 0".
void SetThirdStartPointPermitted(bool on);
// The note over the hints and the title of the tab page, with the product's
// family name.
std::string MilestoneHintNote();
std::string TabsTitle();

// One check box of the tab page: on the COCOMO or the COSYSMO panel, the
// tab it stands for (0: a tab that is always shown, ticked and greyed).
struct TabBox {
  const char* name;
  const char* caption;  // as stored ("&&" for an ampersand)
  int tab;
  bool cosysmo;
  bool enabled;
  const char* hint;
};
// Top to bottom, the COCOMO panel's boxes, then the COSYSMO panel's.
const std::vector<TabBox>& TabBoxes();
bool CosysmoTabsShown();
bool TabShown(int tab);
// "101 " + tab + " " + 1 or 0.
void SetTabShown(int tab, bool shown);

}  // namespace editor
