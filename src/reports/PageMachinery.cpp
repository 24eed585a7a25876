/*
 * Draws the header shared by the page reports, picks screen or printer fonts, and splits reports
 * into pages. A page routine makes a header request with PageHeader; DrawReportHeader then
 * measures both fonts into the global Geometry, draws the title, estimate and optional component
 * blocks, and returns the y where the body continues. The body relies on Geometry and on the
 * selected body font, so the header call comes before its layout. A second global holds the
 * increment pages: BuildIncrementPages fills it and GetIncrementPage reads from it until the next
 * build or free.
 */
#include "reports/PageMachinery.h"

#include <algorithm>
#include <cmath>

#include "commands/ReportCodes.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "core/Utilities.h"
#include "reports/ReportTexts.h"

namespace reports {

using platform::Canvas;
using platform::FontRole;
using platform::FontSpec;

ScreenReportFonts ScreenFonts;
bool PrinterPrinting = false;
ReportGeometry Geometry;
std::string ReportDateText;
std::string ReportTimeText;
IncrementPages IncrementPageList;

void SetReportTextFont(Canvas& canvas) {
  // The global flag picks the font here, while the header's background goes by the request's
  // printing field, so the two must agree for a printed page.
  if (PrinterPrinting) {
    canvas.SetFont(FontSpec{"Arial", 10, false, platform::kBlack, FontRole::Body});
  } else {
    canvas.SetFont(ScreenFonts.body);
  }
}

void SetReportTitleFont(Canvas& canvas) {
  if (PrinterPrinting) {
    canvas.SetFont(FontSpec{"Arial", 15, true, platform::kBlack, FontRole::Title});
  } else {
    canvas.SetFont(ScreenFonts.title);
  }
}

// The headers only read these texts. One call before a run of pages gives them all the same date
// and time; a call for each page could let the time change midway.
void StampReportDateTime() {
  ReportDateText = core::LongDateText();
  ReportTimeText = core::TimeText();
}

void ReportPageEnd(Canvas&) {}

int16_t ReportLinesPerPage(Canvas& canvas, const platform::PageRect& rect) {
  SetReportTextFont(canvas);
  int height = canvas.TextHeight("Sample Text");
  if (height <= 0) return 30;
  // Takes the rectangle's bottom as its height, so the page is expected to start at 0. With a
  // bottom of 1085, a line height of 13 gives 83 lines and the answer 40; a height of 18 gives
  // exactly 60 and the answer 30.
  return rect.bottom / height > 60 ? 40 : 30;
}

PageRequest PagedRequest(const PageRequest& request, int items, int perPage, PageResult& result) {
  // Rounds up without a remainder test: at 40 to a page, 40 items give 39 / 40 + 1 = 1 page and 41
  // give 2. No items still give one page. perPage must not be 0.
  result.pageCount = static_cast<int16_t>(items < 1 ? 1 : (items - 1) / perPage + 1);
  PageRequest shown = request;
  shown.page = static_cast<int16_t>(std::min<int>(request.page, result.pageCount));
  return shown;
}

void DrawLine(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.Line(Check16(x1), Check16(y1), Check16(x2), Check16(y2));
}

void DrawFrame(Canvas& canvas, int top, int bottom) {
  // Uses the width from the latest header call. W is the rectangle's right edge, so W - 1 keeps
  // the line inside the page.
  int right = Geometry.W - 1;
  DrawLine(canvas, 0, top, right, top);
  DrawLine(canvas, right, top, right, bottom);
  DrawLine(canvas, right, bottom, 0, bottom);
  DrawLine(canvas, 0, bottom, 0, top);
}

namespace {

// The order matters: margin and gap are measured in the title font, the line height in the body
// font, and the body font is left selected for the caller.
void SetGeometry(Canvas& canvas, const platform::PageRect& rect) {
  Geometry.W = Check16(rect.right);
  SetReportTitleFont(canvas);
  Geometry.M = Check16(static_cast<long long>(std::trunc(1.25 * canvas.TextWidth("M"))));
  // The division comes first, so G is even and the (3 * G) / 2 used throughout the layouts loses
  // nothing. A title height of 23 gives 2 x 2 = 4.
  Geometry.G = Check16(2LL * (canvas.TextHeight("Sample Text") / 11));
  SetReportTextFont(canvas);
  Geometry.LH = Check16(canvas.TextHeight("Sample Text"));
}

// One row of the header's blocks: label at M, value at C1, label at C2,
// value at C3.
struct HeaderColumns {
  int c1, c2, c3, v;
};

void HeaderRow(Canvas& canvas, const HeaderColumns& c, int y, const std::string& l1, const std::string& v1,
               const std::string& l2, const std::string& v2) {
  TextOutAt(canvas, Geometry.M, y, l1);
  TextOutAt(canvas, c.c1, y, v1);
  TextOutAt(canvas, c.c2, y, l2);
  TextOutAt(canvas, c.c3, y, v2);
}

int TitleLine(Canvas& canvas, const HeaderRequest& r) {
  const ReportGeometry& g = Geometry;
  SetReportTitleFont(canvas);
  std::string title = commands::ReportTitle(r.code);
  std::string text = r.estimate->name.str() + " - " + title;
  // When the estimate name and title together are wider than the page, the name is dropped and the
  // title stands alone.
  if (canvas.TextWidth(text) > g.W) text = title;
  TextOutCentred(canvas, g.M, g.W - g.M, 2 * g.G, text);
  // Measured while the title font is still selected; after the switch below, the second line would
  // be placed by the smaller body font and could run into the title.
  int b = Check16(3 * g.G + canvas.TextHeight("Title"));
  SetReportTextFont(canvas);
  TextOutAt(canvas, g.M, b, core::ProductTitle());
  TextOutCentred(canvas, g.M, g.W - g.M, b, ReportDateText + "      " + ReportTimeText);
  TextOutRight(canvas, g.W - g.M, b, "Page: " + core::FormatInt(r.page, 4));
  return b;
}

// The estimate block; answers the y of its last row.
int EstimateBlock(Canvas& canvas, const HeaderRequest& r, const HeaderColumns& c, int y) {
  const ReportGeometry& g = Geometry;
  const core::EstimateRecord* e = r.estimate;
  const models::ModelRecord* m = e->model;
  auto fit = [&](int width, const std::string& text) { return FitTextToWidth(canvas, width, text); };
  HeaderRow(canvas, c, y, "Estimate Name:", fit(c.v, core::TrimTrailing(e->name.str())), "Estimate ID:",
            core::EstimateId(e));
  y += g.LH;
  HeaderRow(canvas, c, y, "Model Name:", fit(c.v, core::ModelNameForReport(m)), "Model ID:", ModelId(m));
  y += g.LH;
  HeaderRow(canvas, c, y, "Process Model:", fit(c.v, core::ModelTypeLongName(m->ModelKind)), "Phases:",
            fit(g.W - c.c3 - g.M / 2, ProcessModelName(m)));
  // Shown only when a filter really changes something, not merely when the filters are switched
  // on. Each optional row moves y down before it draws, so the y returned is that of the last row
  // drawn, whichever rows appear.
  if (IsFilterActive(e)) {
    y += g.LH;
    HeaderRow(canvas, c, y, "Filter Enabled:", "Yes", "Filter Type:", e->modelfilters ? "Model" : "Estimate");
  }
  if (m->ModelKind <= 1) {
    y += g.LH;
    HeaderRow(canvas, c, y, "Development Mode:", core::ModeNameLeft(e), "Calc Mode:",
              core::CalcModelName(e->calcmodel));
  }
  if (e->trialcount > 1 && (r.code == 82 || r.code == 85 || r.code == 136)) {
    y += g.LH;
    HeaderRow(canvas, c, y, "Trials:", core::TrimLeading(core::FormatIntGrouped(e->trialcount, 8)), "", "");
  }
  return y;
}

std::string IncrementRange(core::ComponentRecord* component) {
  int f = core::FirstIncrementOf(component);
  int l = core::LastIncrementOf(component);
  std::string first = core::TrimLeading(core::FormatInt(f, 2));
  // A component within one increment shows a single number such as "3"; one that spans several
  // shows a range such as "1 to 12".
  if (f == l) return first;
  return first + " to " + core::FormatInt(l, 2);
}

// The component block about the current component; answers its last row's y.
int ComponentBlock(Canvas& canvas, const HeaderRequest& r, const HeaderColumns& c, int y) {
  const ReportGeometry& g = Geometry;
  core::ComponentRecord* k = r.estimate->curcomponent;
  // With no current component no row is drawn. Answering one line above the first row makes the
  // caller's frame close around an empty band.
  if (k == nullptr) return y - g.LH;
  HeaderRow(canvas, c, y, "Component Name:", FitTextToWidth(canvas, c.v, k->name.str()), "Component ID:",
            core::ComponentId(k));
  y += g.LH;
  std::string level = core::TrimLeading(core::FormatInt(k->level, 3));
  if (r.estimate->model->ModelKind == 3) {
    std::string parent = k->parent ? FitTextToWidth(canvas, c.v, core::TrimTrailing(k->parent->name.str())) : "";
    HeaderRow(canvas, c, y, "Parent:", parent, "Level:", level);
  } else {
    HeaderRow(canvas, c, y, "Increment:", IncrementRange(k), "Level:", level);
  }
  y += g.LH;
  HeaderRow(canvas, c, y, "Developed Size:", core::TrimLeading(core::FormatSizeGrouped(10, core::DevelopedSize(k))),
            "EAF:", core::TrimLeading(core::FormatReal(9, 4, ComponentEaf(k))));
  return y;
}

}  // namespace

int16_t DrawReportHeader(Canvas& canvas, const HeaderRequest& r) {
  // Done before the headers test, because the page body needs Geometry with headers off as well.
  SetGeometry(canvas, r.rect);
  const ReportGeometry& g = Geometry;
  if (!r.headers) {
    canvas.SetBrushColor(r.body);
    canvas.FillRect(r.rect);
    // Bodies frame themselves from the returned value plus 1, so -1 lets them start at pixel row
    // 0.
    return -1;
  }
  canvas.SetBrushColor(r.printing ? kHeaderGrey : r.header);
  // Fills the whole page, since the height of the header is not known until its blocks are drawn.
  // The body area is painted over at the end.
  canvas.FillRect(r.rect);
  canvas.SetPenColor(platform::kBlack);
  HeaderColumns c{static_cast<int>(std::trunc(0.22 * g.W)), static_cast<int>(std::trunc(0.70 * g.W)),
                  static_cast<int>(std::trunc(0.84 * g.W)), 0};
  // The room for a value between C1 and the label at C2, less half a margin so that the two do not
  // touch. With W = 632 and M = 15 it is 442 - 139 - 7 = 296.
  c.v = c.c2 - c.c1 - g.M / 2;
  int b = TitleLine(canvas, r);
  // h closes the title box. Each further box starts one pixel below the one before, so
  // neighbouring boxes have separate borders.
  int h = Check16(b + (3 * g.G) / 2 + g.LH);
  DrawFrame(canvas, 0, h);
  int y = EstimateBlock(canvas, r, c, Check16(b + 3 * g.G + g.LH));
  int bottom = Check16(y + (3 * g.G) / 2 + g.LH);
  DrawFrame(canvas, h + 1, bottom);
  if (r.showComponent) {
    int y3 = ComponentBlock(canvas, r, c, Check16(y + 3 * g.G + g.LH));
    int f = Check16(y3 + (3 * g.G) / 2 + g.LH);
    DrawFrame(canvas, bottom + 1, f);
    bottom = f;
  }
  canvas.SetBrushColor(r.body);
  // Starts 3 pixels below the last box, so its border is not painted over.
  canvas.FillRect({0, Check16(bottom + 3), g.W, r.rect.bottom});
  return static_cast<int16_t>(bottom);
}

HeaderRequest PageHeader(const PageRequest& request, int code, bool showComponent) {
  HeaderRequest h;
  h.rect = request.rect;
  h.estimate = core::curest;
  h.code = code;
  h.page = request.page;
  h.headers = request.headers;
  h.showComponent = showComponent;
  h.printing = request.printing;
  return h;
}

PageRequest OnePage(const PageRequest& request) {
  PageRequest one = request;
  one.page = 1;
  return one;
}

bool IsFilterActive(const core::EstimateRecord* e) {
  // Also guards the lookups below, which may read the filter tables of the model.
  if (e == nullptr || e->filterson == 0 || e->model == nullptr) return false;
  const bool fromModel = e->modelfilters != 0;
  auto effort = [&](int p, int i) { return fromModel ? e->model->ModelEffortFilter[p][i] : e->efilter[p][i]; };
  auto schedule = [&](int p, int i) {
    return fromModel ? e->model->ModelScheduleFilter[p][i] : e->sfilter[p][i];
  };
  for (int p = 0; p <= 6; ++p) {
    if (!core::EstPhaseEnabled(e, p)) continue;
    for (int i = 1; i <= core::kIncrementMax; ++i) {
      // 100 is the neutral percentage, so any other value counts as a change. The test covers
      // every increment up to the maximum, not only those the estimate uses.
      if (effort(p, i) != 100 || schedule(p, i) != 100) return true;
    }
  }
  return effort(7, 1) != 100;
}

// ---- Increment pages --------------------------------------------------------

void FreeIncrementPages() {
  // Clears only the lists. The components belong to the estimate and are not deleted.
  for (auto& list : IncrementPageList.leaves) list.clear();
  IncrementPageList.pages.clear();
}

int16_t BuildIncrementPages(int k) {
  FreeIncrementPages();
  // A step of 0 would never move first forward, and the paging loop below would not end for an
  // increment with leaves.
  if (k < 1) k = 1;
  for (int slot = 1; slot <= core::kWalkListSlots && core::PreOrderList[slot] != nullptr; ++slot) {
    core::ComponentRecord* c = core::PreOrderList[slot];
    if (c->firstchild != nullptr) continue;
    // The increment is used as an index into leaves, so it is checked first. A bad one empties
    // everything, so that no partial list remains, and the answer is 0.
    if (c->increment < 1 || c->increment > core::kIncrementMax) {
      FreeIncrementPages();
      return 0;
    }
    IncrementPageList.leaves[c->increment].push_back(c);
  }
  int increments = core::curest ? core::curest->increments : 1;
  if (increments > core::kIncrementMax) increments = core::kIncrementMax;
  for (int j = 1; j <= increments; ++j) {
    size_t count = IncrementPageList.leaves[j].size();
    size_t first = 0;
    // The body runs before the test, so an increment without leaves still gets a page. With k = 5,
    // 12 leaves give pages starting at leaves 0, 5 and 10, while 10 leaves give only 0 and 5.
    do {
      IncrementPageList.pages.push_back({j, first, false});
      first += static_cast<size_t>(k);
    } while (first < count);
  }
  return static_cast<int16_t>(IncrementPageList.pages.size());
}

// Counting rebuilds the shared lists, so a page pointer obtained earlier from GetIncrementPage
// must not be used afterwards.
int16_t CountIncrementPages(int k) { return BuildIncrementPages(k); }

const IncrementPage* GetIncrementPage(int n) {
  std::vector<IncrementPage>& pages = IncrementPageList.pages;
  if (n < 1 || static_cast<size_t>(n) > pages.size()) return nullptr;
  IncrementPage& page = pages[n - 1];
  // n counts from 1, so pages[n] is the page after this one. The size test comes first and keeps
  // the last page from reading past the end.
  page.continued = static_cast<size_t>(n) < pages.size() && pages[n].increment == page.increment;
  return &page;
}

}  // namespace reports
