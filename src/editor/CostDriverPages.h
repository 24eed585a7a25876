#pragma once
// The "Cost Drivers" and "Default Cost Drivers" pages as data: which driver
// slots the model shows on the estimation program's cost-driver screen, at
// which of its 10 x 3 locations and under which name, and the setting a new
// component gets for each enabled driver. Every change goes out as a model
// command; the routines that send commands return the lines they sent.
// Nothing selected in a page's list means no slot: its cells and buttons are
// then disabled and nothing is sent.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editor/EquationsPage.h"
#include "models/ModelRecord.h"

namespace editor {

inline constexpr int kScreenRows = 10;
inline constexpr int kScreenColumns = 3;
inline constexpr int kDefaultRatingButtons = 7;  // Extra Low .. Extra High
inline constexpr int kSetMultiplier = -1;

// Whether rating 0..7 of the slot has its intermediate multiplier and all
// five phase multipliers (at least 9.9e-5).
bool DriverRatingDefined(const models::ModelRecord& model, int slot, int rating);
// Whether the model's kind may use the slot.
bool DriverAllowedForModel(const models::ModelRecord& model, int slot);

// "Cost Drivers".
struct LocationButton {
  std::string caption;  // the screen name of the driver there, or "open"
  bool enabled = false;  // only open locations take a click
  bool checked = false;  // the selected driver's location
  bool visible = true;
};

struct CostDriverPage {
  std::vector<std::string> listItems;  // internal names of the allowed slots
  std::string listHint;
  std::vector<CellSetup> cells;        // the eight cells
  std::string screenName, description;
  std::array<std::string, 6> titles;
  std::array<std::array<LocationButton, kScreenColumns>, kScreenRows> locations;
  bool removeEnabled = false;
  std::string groupCaption;
};

// Lays the page out: the list, item 0 selected, the cells; then fills it.
CostDriverPage LayoutCostDriverPage();
// The page filled for the selected slot (the list and cells as laid out).
CostDriverPage FillCostDriverPage();
// A click on a list item (none: nothing selected).
void SelectCostDriver(const std::optional<std::string>& item);
std::optional<int> SelectedCostDriver();
// The location buttons: an open location takes the selected driver; an
// occupied one writes a debug line only.
std::vector<std::string> PlaceCostDriver(int row, int column);
std::vector<std::string> RemoveCostDriver();

// "Default Cost Drivers".
struct DefaultDriverPage {
  std::vector<std::string> listItems;  // screen names of the enabled slots
  CellSetup cell;                      // cell (1, 1), the multiplier
  std::string nameLabel;
  std::string cellText;
  std::array<bool, kDefaultRatingButtons> ratingEnabled{};
  bool multiplierEnabled = false;  // the "Set Multiplier:" button
  int checkedRating = -2;          // 0..6, kSetMultiplier, or -2 for none
};

DefaultDriverPage LayoutDefaultCostDriverPage();
DefaultDriverPage FillDefaultCostDriverPage();
void SelectDefaultDriver(const std::optional<std::string>& item);
std::optional<int> SelectedDefaultDriver();
// Rating button 1..7 or kSetMultiplier; the cell is enabled afterwards only
// after "Set Multiplier:".
std::vector<std::string> SetDefaultDriverSetting(int setting);
bool DefaultCellEnabled();

void ResetCostDriverPages();

}  // namespace editor
