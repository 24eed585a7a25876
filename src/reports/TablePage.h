#pragma once
// The shape shared by the tabular page reports that list the components one
// row each (Size, Effort, Cost, Cost Driver, Maintenance Size, Size Summary):
// rows per page, the page count, the rows of a page, title rows, the rule
// under them and the frame.
#include <span>
#include <string>

#include "reports/PageMachinery.h"

namespace core {
struct ComponentRecord;
}

namespace reports {

struct TablePage {
  int perPage = 30;  // P
  int rows = 0;      // n, the components in pre-order
  std::span<core::ComponentRecord* const> listed;  // they, slot 1 first
  int page = 1;      // the page drawn (held to the page count)
  int first = 1;     // the first and last row of the page
  int last = 0;
  int H = -1;        // just below the header block; -1 with headers off
  int y = 0;         // the current line
  bool lastPage = true;
};

// Lines per page, the page count (into the result), the rows of the page and
// the header block of the code (white, no component block).
TablePage BeginTablePage(platform::Canvas& canvas, const PageRequest& request, int code, PageResult& result);
// The rule across the page under the last title row t; y := t + 3G.
void RuleUnderTitles(platform::Canvas& canvas, TablePage& t, int lastTitleRow);
// The frame from H + 1 down to y + 1.5G + L, the end of the page and the drawn
// height.
void EndTablePage(platform::Canvas& canvas, const TablePage& t, PageResult& result);

// The component of a row (slot) of the table, first..last.
inline core::ComponentRecord* RowComponent(const TablePage& t, int slot) { return t.listed[slot - 1]; }

// A fraction of the page width, rounded to a whole pixel.
int AtWidth(double fraction);
// A component's name without trailing blanks, cut to the width.
std::string FittedName(platform::Canvas& canvas, const core::ComponentRecord* component, int width);
// A component's level, no leading blanks.
std::string LevelText(const core::ComponentRecord* component);
// "Subc", "FPs", "Adapt" or "SLOC".
std::string SizingMethod(const core::ComponentRecord* component);
// The REVL percent; blank when 0 and for a component with subcomponents.
std::string RevlText(core::ComponentRecord* component);
// The body font one point smaller, and back.
void SetSmallerTextFont(platform::Canvas& canvas);
// The body font in bold.
void SetBoldTextFont(platform::Canvas& canvas);

}  // namespace reports
