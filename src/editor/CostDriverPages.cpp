/*
 * Builds the data of two pages from the current model record and turns clicks on them into command
 * lines. Both pages share one state at file scope, which holds the slot selected on each. A Layout
 * routine builds the list, selects its first item and then calls the matching Fill routine, which
 * reads the selection and the record afresh. The page structs are snapshots, and the code here
 * reads the record but changes it only by sending commands, so a page has to be filled again to
 * show what a command did.
 */
#include "editor/CostDriverPages.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "models/Catalogue.h"

namespace editor {

namespace {

using models::ModelRecord;

// Rating index a newly placed driver starts with. PlaceCostDriver tests this constant but writes
// the 3 as text in its "49" line, so the two must change together.
constexpr int kNominal = 3;
constexpr int kCostDriversHelp = 300100;
constexpr int kDefaultDriversHelp = 300300;

// Slots are kept as bare indices with no note of their model; the Layout routines choose them anew
// for the current one.
struct PageState {
  std::optional<int> selected;         // "Cost Drivers"
  std::optional<int> selectedDefault;  // "Default Cost Drivers"
  bool defaultCellEnabled = false;
};

PageState state;

ModelRecord* Current() { return modelfiles::CurrentModel(); }
bool IsCosysmo(const ModelRecord& m) { return m.ModelKind == models::kModelKindCOSYSMO; }

template <std::size_t N>
std::string ShortString(const models::ShortText<N>& text) {
  // The stored length is capped at the array size, so a length beyond N cannot read past the
  // characters.
  return std::string(text.Chars.data(), std::min<std::size_t>(text.Length, N));
}

std::string Slot(int slot) { return core::FormatInt(slot, 2); }

// Sends the lines one by one in list order, then hands the same lines back to the caller.
std::vector<std::string> Send(std::vector<std::string> lines) {
  for (const std::string& line : lines) modelfiles::TormetCommand(line);
  return lines;
}

// Rows and columns count from 1 here. FillLocations subtracts 1 and indexes its grid without a
// further check, so it depends on this range test.
bool OnScreen(const ModelRecord& m, int slot) {
  return m.DriverEnabled[slot] != 0 && m.DriverRow[slot] >= 1 && m.DriverRow[slot] <= kScreenRows &&
         m.DriverColumn[slot] >= 1 && m.DriverColumn[slot] <= kScreenColumns;
}

// The last slot for which `matches` holds; none when there is no item.
template <class Matches>
std::optional<int> LastSlot(const std::optional<std::string>& item, Matches matches) {
  const ModelRecord* m = Current();
  if (m == nullptr || !item) return std::nullopt;
  std::optional<int> found;
  // The scan does not stop at a match: if slots 4 and 9 carry the same name, the result is 9.
  for (int slot = 0; slot < models::kDriverCount; ++slot)
    if (matches(*m, slot, *item)) found = slot;
  return found;
}

CellSetup TextCell(int row, int column, int left, int top, int maxLength, std::string hint, std::string command) {
  CellSetup c;
  c.row = row;
  c.column = column;
  c.command = std::move(command);
  c.picture = std::string("T");
  c.maxLength = maxLength;
  // Rows 1 and 2 grow with their text: 4 characters give 40 pixels, 50 give 408. Titles stay at
  // 112, since 24 characters would need 200 while the title columns are only 120 apart.
  c.width = row <= 2 ? 8 * maxLength + 8 : 112;
  c.hint = std::move(hint);
  c.left = left;
  c.top = top;
  c.helpContext = kCostDriversHelp;
  c.above = {row, column};
  c.below = {row, column};
  return c;
}

std::vector<CellSetup> CostDriverCells(const ModelRecord& m) {
  // Without a selection the commands of the first two cells lack their slot; those cells are
  // disabled below.
  const std::string slot = state.selected ? Slot(*state.selected) : "";
  const std::string product = core::ProductName();
  std::vector<CellSetup> cells = {
      TextCell(1, 1, 265, 87, 4,
               "Enter a 4 character name for the Cost Driver, as you'd like it to appear in " + product,
               "59 " + slot),
      TextCell(2, 1, 265, 116, 50,
               "Enter a brief description -- this will serve as the \"hint\" in " + product, "60 " + slot)};
  cells[0].below = {2, 1};
  cells[1].above = {1, 1};
  cells[1].below = {3, 1};
  for (int r = 3; r <= 4; ++r) {
    for (int c = 1; c <= 3; ++c) {
      // The title's command counts groups from 1: row 4, column 2 gives "100 2 2", which is the
      // name FillCostDriverPage reads into titles[4].
      CellSetup title = TextCell(r, c, 117 + 120 * (c - 1), r == 3 ? 171 : 319, 24, "Enter a brief title",
                                 "100 " + std::to_string(r - 2) + " " + std::to_string(c));
      // All three titles of row 3 lead up to the single description cell; a title of row 4 leads
      // up to the one above it.
      title.above = r == 3 ? std::array<int, 2>{2, 1} : std::array<int, 2>{3, c};
      title.below = {4, c};
      title.visible = !(r == 4 && c == 2) || IsCosysmo(m);
      cells.push_back(title);
    }
  }
  // Only name and description depend on the selected slot. The titles belong to the model and stay
  // enabled.
  for (int k = 0; k < 2; ++k) cells[k].enabled = state.selected.has_value();
  return cells;
}

void FillLocations(const ModelRecord& m, CostDriverPage& page) {
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      // Starts every location as open. Outside COSYSMO the middle column is hidden from the
      // seventh row down.
      page.locations[r][c] = {"open", true, false, c != 1 || r < 6 || IsCosysmo(m)};
    }
  }
  for (int slot = 0; slot < models::kDriverCount; ++slot) {
    if (!OnScreen(m, slot)) continue;
    LocationButton& b = page.locations[m.DriverRow[slot] - 1][m.DriverColumn[slot] - 1];
    // An occupied location stops taking clicks but keeps the visibility set above. If two slots
    // share a location, the higher slot is the one shown.
    b = {ShortString(m.DriverAbbrev[slot]), false, state.selected == slot, b.visible};
  }
  if (!state.selected) {
    for (auto& row : page.locations)
      for (LocationButton& b : row) b.enabled = false;
  }
}

}  // namespace

// Both indices are checked before the tables are read, so out-of-range values simply give false. A
// multiplier equal to the limit still counts as defined, and phases are read from index 1.
bool DriverRatingDefined(const ModelRecord& m, int slot, int rating) {
  if (slot < 0 || slot >= models::kDriverCount || rating < 0 || rating >= models::kRatingCount) return false;
  if (m.DevMultipliers[slot][rating] < models::kUndefinedMultiplier) return false;
  for (int p = 1; p <= models::kDetailedPhaseMax; ++p)
    if (m.PhaseMultipliers[slot][rating][p] < models::kUndefinedMultiplier) return false;
  return true;
}

bool DriverAllowedForModel(const ModelRecord& m, int slot) {
  if (slot < 0 || slot >= models::kDriverCount) return false;
  // The two sets overlap in slots 35 to 42: slot 40 suits both kinds of model, slot 50 only
  // COSYSMO, slot 10 only the others.
  if (IsCosysmo(m)) return slot == 6 || slot == 13 || (slot >= 35 && slot <= 54);
  return slot < 43 || slot > 54;
}

CostDriverPage LayoutCostDriverPage() {
  CostDriverPage page;
  const ModelRecord* m = Current();
  if (m == nullptr) return page;
  for (int slot = 0; slot < models::kDriverCount; ++slot)
    if (DriverAllowedForModel(*m, slot)) page.listItems.push_back(ShortString(m->DriverAbbrevFixed[slot]));
  page.listHint = "Select a Cost Driver to place on the " + core::ProductName() +
                  " screen.  Please use USR1 through USR8 for new CDs.";
  // Must come before the fill, which takes the slot from the shared state. An empty list clears
  // the selection.
  SelectCostDriver(page.listItems.empty() ? std::nullopt : std::optional(page.listItems.front()));
  CostDriverPage filled = FillCostDriverPage();
  // The fill leaves the list and its hint empty, so they are carried over from the first page.
  filled.listItems = std::move(page.listItems);
  filled.listHint = std::move(page.listHint);
  return filled;
}

CostDriverPage FillCostDriverPage() {
  CostDriverPage page;
  const ModelRecord* m = Current();
  if (m == nullptr) return page;
  page.cells = CostDriverCells(*m);
  if (state.selected) {
    page.screenName = ShortString(m->DriverAbbrev[*state.selected]);
    page.description = core::TrimTrailing(core::FieldText(m->DriverLongName[*state.selected]));
  }
  // k runs through two groups of three names, both counted from 1: k = 4 reads group 2, name 2.
  for (int k = 0; k < 6; ++k)
    page.titles[k] = core::TrimTrailing(core::FieldText(m->DriverGroupNames[k / 3 + 1][k % 3 + 1]));
  FillLocations(*m, page);
  page.removeEnabled = state.selected && OnScreen(*m, *state.selected);
  page.groupCaption = "Select " + core::ProductName() + " Screen Location";
  return page;
}

void SelectCostDriver(const std::optional<std::string>& item) {
  // Matches the fixed name, which is what the list shows, and not the screen name on the location
  // buttons.
  state.selected = LastSlot(item, [](const ModelRecord& m, int slot, const std::string& name) {
    return ShortString(m.DriverAbbrevFixed[slot]) == name;
  });
}

std::optional<int> SelectedCostDriver() { return state.selected; }

std::vector<std::string> PlaceCostDriver(int row, int column) {
  const ModelRecord* m = Current();
  if (m == nullptr || !state.selected || row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns)
    return {};
  // The click is judged against a freshly filled page, so it follows the record as it is now and
  // not what the caller last displayed.
  const CostDriverPage page = FillCostDriverPage();
  const LocationButton& b = page.locations[row - 1][column - 1];
  if (!b.enabled || !b.visible) {
    if (core::DebugEnabled) core::DebugLog("RB disabled, click ignored for " + b.caption);
    return {};
  }
  const std::string slot = Slot(*state.selected);
  // Location first, then enabling, then a starting setting: the nominal rating if it is fully
  // defined, otherwise the multiplier 1.00. The list is complete before the first line goes out,
  // so the rating is judged on the record as it was before the commands.
  return Send({"61 " + slot + core::FormatInt(row, 3) + core::FormatInt(column, 2), "62 " + slot + " 1",
               DriverRatingDefined(*m, *state.selected, kNominal) ? "49 " + slot + " 3" : "50 " + slot + " 1.00"});
}

std::vector<std::string> RemoveCostDriver() {
  const ModelRecord* m = Current();
  if (m == nullptr || !state.selected || !OnScreen(*m, *state.selected)) return {};
  const std::string slot = Slot(*state.selected);
  // Switches the driver off and sets its multiplier to 0.00. The list selection stays, so the
  // driver can be placed again.
  return Send({"62 " + slot + " 0", "50 " + slot + " 0.00"});
}

DefaultDriverPage LayoutDefaultCostDriverPage() {
  std::vector<std::string> items;
  const ModelRecord* m = Current();
  if (m == nullptr) return {};
  // Being enabled is enough to be listed here; the location on the screen is not tested.
  for (int slot = 0; slot < models::kDriverCount; ++slot)
    if (m->DriverEnabled[slot] != 0) items.push_back(ShortString(m->DriverAbbrev[slot]));
  SelectDefaultDriver(items.empty() ? std::nullopt : std::optional(items.front()));
  DefaultDriverPage page = FillDefaultCostDriverPage();
  page.listItems = std::move(items);
  return page;
}

DefaultDriverPage FillDefaultCostDriverPage() {
  DefaultDriverPage page;
  CellSetup& c = page.cell;
  c.row = c.column = 1;
  c.picture = "X.XXXX";
  c.maxLength = 6;
  c.width = 56;
  c.left = 365;
  c.top = 316;
  c.hint = "Enter a default Effort Multiplier for this Cost Driver";
  c.helpContext = kDefaultDriversHelp;
  c.above = c.below = {1, 1};
  const ModelRecord* m = Current();
  // Cell and shared flag start disabled together, so the early return below leaves both off.
  c.enabled = state.defaultCellEnabled = false;
  if (m == nullptr || !state.selectedDefault) return page;
  const int slot = *state.selectedDefault;
  c.command = "50 " + Slot(slot);
  page.nameLabel = (ShortString(m->DriverAbbrev[slot]) + " -- " + core::FieldText(m->DriverLongName[slot])).substr(0, 58);
  // The buttons cover ratings 0 to 6; rating 7 has none.
  for (int r = 0; r < kDefaultRatingButtons; ++r) page.ratingEnabled[r] = DriverRatingDefined(*m, slot, r);
  page.multiplierEnabled = true;
  const int rating = m->DriverDefaultRating[slot];
  // A stored rating without a button, such as 7, is shown as a set multiplier, which also keeps
  // the index within the buttons.
  if (m->DriverDefaultRated[slot] != 0 && rating < kDefaultRatingButtons) {
    page.checkedRating = rating;
    page.cellText = core::FormatReal(6, 4, m->DevMultipliers[slot][rating]);
  } else {
    page.checkedRating = kSetMultiplier;
    page.cellText = core::FormatReal(6, 4, m->DriverDefaultValue[slot]);
    // Only a directly set multiplier can be edited; under a rating the cell just displays that
    // rating's value.
    c.enabled = state.defaultCellEnabled = true;
  }
  return page;
}

void SelectDefaultDriver(const std::optional<std::string>& item) {
  state.selectedDefault = LastSlot(item, [](const ModelRecord& m, int slot, const std::string& name) {
    // Disabled slots are skipped, so one with the same screen name cannot be picked in place of
    // the listed driver.
    return m.DriverEnabled[slot] != 0 && ShortString(m.DriverAbbrev[slot]) == name;
  });
}

std::optional<int> SelectedDefaultDriver() { return state.selectedDefault; }

std::vector<std::string> SetDefaultDriverSetting(int setting) {
  const ModelRecord* m = Current();
  if (m == nullptr || !state.selectedDefault) return {};
  const int slot = *state.selectedDefault;
  // Set before the setting is checked: an unknown setting such as 9 sends nothing but still
  // disables the cell.
  state.defaultCellEnabled = setting == kSetMultiplier;
  // Buttons count from 1 and ratings from 0, so button 4 sends rating 3.
  if (setting >= 1 && setting <= kDefaultRatingButtons) return Send({"49 " + Slot(slot) + " " + std::to_string(setting - 1)});
  if (setting != kSetMultiplier) return {};
  const float value = m->DriverDefaultValue[slot];
  // An undefined default would be no usable multiplier, so 1.00 is sent in its place.
  const std::string shown = value <= models::kUndefinedMultiplier ? std::string("1.00") : core::FormatReal(6, 4, value);
  return Send({"50 " + Slot(slot) + " " + shown});
}

bool DefaultCellEnabled() { return state.defaultCellEnabled; }

void ResetCostDriverPages() { state = {}; }

}  // namespace editor
