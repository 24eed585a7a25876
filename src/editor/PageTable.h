#pragma once
// The model editor's notebook: its 31 pages in notebook order, each found by
// its caption, with the help context the main window takes while the page is
// active, the check that runs when the user leaves it and its heading; and
// the 12 x 20 grid of shared input cells that the active page configures.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace editor {

inline constexpr int kPageCount = 31;
inline constexpr int kCellRows = 12;
inline constexpr int kCellColumns = 20;

// What runs when the user leaves a page.
enum class LeaveCheck : uint8_t {
  None,
  CopyMode1Equations,
  EffortMultipliers,
  EffortDistribution,
  ScheduleDistribution,
  ActivityDistribution,
  LaborDistribution,
};

// How a page's heading is made: the caption itself, a fixed text, or
// "Default Cost per " + the cost unit of the moment.
enum class HeadingKind : uint8_t { Caption, Fixed, CostUnit };

struct PageEntry {
  std::string_view caption;  // as stored ("&&" for an ampersand)
  std::string_view unit;     // the page unit that lays the page out and fills it
  int32_t helpContext;
  LeaveCheck leaveCheck;
  HeadingKind headingKind;
  std::string_view heading;  // the fixed heading text
};

// The 31 rows, in notebook order (index 0 is the first page, "Equations").
const std::array<PageEntry, kPageCount>& Pages();
// The index of the page with exactly this caption; none when no row has it.
std::optional<int> PageIndexByCaption(std::string_view caption);
// The heading of the page at the index (the cost unit follows the "Display
// Cost in Person-Hours" preference at the moment it is asked); empty outside
// 0..30.
std::string PageHeading(int index);

// The name of cell (row 1..12, column 1..20): "ced_" + row + "_" + column;
// of row label 1..12: "clab_" + n. An index out of bounds is refused with
// std::out_of_range.
std::string CellName(int row, int column);
std::string RowLabelName(int n);

// The cells a page change tries to focus, in this order.
inline constexpr std::array<std::array<int, 2>, 5> kFirstFocusCells = {{{1, 1}, {2, 1}, {1, 2}, {1, 3}, {2, 3}}};

}  // namespace editor
