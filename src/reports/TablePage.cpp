/*
 * Sets up and closes a page of a component table, leaving the titles and rows to the report that
 * calls it. BeginTablePage picks the rows and draws the header, RuleUnderTitles moves y below the
 * titles, and EndTablePage frames the page from the y the rows have reached. The TablePage value
 * carries this position between the calls, so they must come in that order.
 */
#include "reports/TablePage.h"

#include <algorithm>
#include <cmath>

#include "core/Component.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/TextHelpers.h"
#include "reports/PageReports.h"

namespace reports {

using platform::Canvas;

TablePage BeginTablePage(Canvas& canvas, const PageRequest& request, int code, PageResult& result) {
  TablePage t;
  t.perPage = ReportLinesPerPage(canvas, request.rect);
  t.listed = ListedComponents();
  t.rows = static_cast<int>(t.listed.size());
  const PageRequest shown = PagedRequest(request, t.rows, t.perPage, result);
  t.page = shown.page;
  // Rows count from 1: with 30 lines a page and 70 components, page 3 runs from 61 to 70, the
  // minimum cutting 90 down to 70.
  t.first = (t.page - 1) * t.perPage + 1;
  t.last = std::min(t.page * t.perPage, t.rows);
  t.lastPage = t.page == result.pageCount;
  t.H = DrawReportHeader(canvas, PageHeader(shown, code));
  t.y = Check16(t.H + 3 * Geometry.G);
  return t;
}

void RuleUnderTitles(Canvas& canvas, TablePage& t, int lastTitleRow) {
  const ReportGeometry& g = Geometry;
  int rule = Check16(lastTitleRow + (3 * g.G) / 2 + g.LH);
  DrawLine(canvas, 0, rule, g.W - 1, rule);
  // This is a line height short of clearing the rule, so a row adds LH to y before it is drawn;
  // EndTablePage likewise takes y as the last line used.
  t.y = Check16(lastTitleRow + 3 * g.G);
}

void EndTablePage(Canvas& canvas, const TablePage& t, PageResult& result) {
  const ReportGeometry& g = Geometry;
  int bottom = Check16(t.y + (3 * g.G) / 2 + g.LH);
  DrawFrame(canvas, t.H + 1, bottom);
  ReportPageEnd(canvas);
  result.height = Check16(bottom + 1);
}

int AtWidth(double fraction) { return Check16(static_cast<long long>(std::nearbyint(fraction * Geometry.W))); }

std::string FittedName(Canvas& canvas, const core::ComponentRecord* component, int width) {
  return FitTextToWidth(canvas, width, core::TrimTrailing(component->name.str()));
}

std::string LevelText(const core::ComponentRecord* component) {
  return core::TrimLeading(core::FormatInt(component->level, 2));
}

std::string SizingMethod(const core::ComponentRecord* component) {
  // The order decides: subcomponents outrank function points, which outrank adaptation.
  if (component->firstchild != nullptr) return "Subc";
  if (component->fpsizing != 0) return "FPs";
  if (component->adapted != 0) return "Adapt";
  return "SLOC";
}

std::string RevlText(core::ComponentRecord* component) {
  if (component->firstchild != nullptr) return "";
  int16_t brak = core::ComponentBrak(component);
  return brak == 0 ? "" : core::FormatInt(brak, 3);
}

void SetSmallerTextFont(Canvas& canvas) {
  SetReportTextFont(canvas);
  platform::FontSpec font = canvas.Font();
  font.pointSize -= 1;
  canvas.SetFont(font);
}

void SetBoldTextFont(Canvas& canvas) {
  SetReportTextFont(canvas);
  platform::FontSpec font = canvas.Font();
  font.bold = true;
  canvas.SetFont(font);
}

}  // namespace reports
