#pragma once
// What every canvas page report shares: the form of a page routine, the
// report fonts, the page header block and the geometry it establishes, the
// date and time stamp of a run of pages, the lines-per-page rule, the filter
// test and the per-increment leaf lists of the increment-paged reports.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "reports/PageText.h"

namespace core {
struct ComponentRecord;
struct EstimateRecord;
}  // namespace core

namespace reports {

// The page window of the report window: 632 x 1085 pixels.
inline constexpr int kScreenPageWidth = 632;
inline constexpr int kScreenPageHeight = 1085;

// What a page routine is asked for and what it answers.
struct PageRequest {
  int16_t page = 1;        // from 1
  bool headers = true;     // the window's Headers box; always on when printing
  bool printing = false;   // drawing on the printer
  platform::PageRect rect{0, 0, kScreenPageWidth, kScreenPageHeight};
  int xAxis = 0;           // the probability graphs: 0 effort, 1 cost, 2 duration, 3 size
  // The compared estimates of the comparison report (none where absent).
  core::EstimateRecord* compared[3] = {nullptr, nullptr, nullptr};
};
struct PageResult {
  int16_t pageCount = 1;
  int16_t height = 0;      // just below the last thing drawn
};
using PageRoutine = void (*)(platform::Canvas& canvas, const PageRequest& request, PageResult& result);

// ---- Fonts ------------------------------------------------------------------
// The screen fonts of the reports: the main window's font and its large title
// label's font. The window code replaces the defaults at start-up.
struct ScreenReportFonts {
  platform::FontSpec body{"MS Sans Serif", 8, false, platform::kBlack, platform::FontRole::Body};
  platform::FontSpec title{"Arial", 14, true, {0, 0, 128}, platform::FontRole::Title};
};
extern ScreenReportFonts ScreenFonts;
// True while a page is drawn for the printer (set by ReportToCanvas).
extern bool PrinterPrinting;
// Body: the screen body font, or black Arial 10 while printing. Title: the
// screen title font, or black Arial 15 bold while printing.
void SetReportTextFont(platform::Canvas& canvas);
void SetReportTitleFont(platform::Canvas& canvas);

// ---- Geometry and header --------------------------------------------------
// Set by every DrawReportHeader call, read by the page routine after it.
struct ReportGeometry {
  int16_t W = 0;   // the page rectangle's right edge
  int16_t M = 0;   // margin: 1.25 x the width of "M" in the title font
  int16_t G = 0;   // gap: 2 x (the title font's line height div 11)
  int16_t LH = 0;  // the body font's line height
};
extern ReportGeometry Geometry;

// The date and time printed in every header of a run of pages.
extern std::string ReportDateText;
extern std::string ReportTimeText;
void StampReportDateTime();

inline constexpr platform::Color kHeaderGrey{230, 230, 230};

struct HeaderRequest {
  platform::PageRect rect;
  platform::Color body = platform::kWhite;
  platform::Color header = platform::kWhite;
  core::EstimateRecord* estimate = nullptr;
  int code = 0;
  int page = 1;
  bool headers = true;
  bool showComponent = false;
  bool printing = false;
};
// Sets Geometry; draws the header block when headers are on and answers its
// bottom y; with headers off fills the page with the body colour and answers
// -1. The body font stays selected.
int16_t DrawReportHeader(platform::Canvas& canvas, const HeaderRequest& request);
// The header request of a page report: white colours, the current estimate.
HeaderRequest PageHeader(const PageRequest& request, int code, bool showComponent = false);
// The request for page 1 (the one-page reports show that number).
PageRequest OnePage(const PageRequest& request);
// End of a page; nothing to do.
void ReportPageEnd(platform::Canvas& canvas);

// Sets the body font; 40 when more than 60 body lines fit the rectangle's
// height, else 30.
int16_t ReportLinesPerPage(platform::Canvas& canvas, const platform::PageRect& rect);
// Puts the page count of `items` rows shown `perPage` to a page (at least one
// page) into the result and gives back the request with its page held to it.
PageRequest PagedRequest(const PageRequest& request, int items, int perPage, PageResult& result);

// The frame of a report body: lines from (0, top) to (W - 1, top) to
// (W - 1, bottom) to (0, bottom) back to (0, top).
void DrawFrame(platform::Canvas& canvas, int top, int bottom);
// A line from (x1, y1) to (x2, y2) with both ends checked.
void DrawLine(platform::Canvas& canvas, int x1, int y1, int x2, int y2);

// True when the estimate's filters are on and change some enabled phase
// 0..6 of some increment, or the maintenance effort of increment 1.
bool IsFilterActive(const core::EstimateRecord* estimate);

// ---- Per-increment leaf lists ----------------------------------------------
struct IncrementPage {
  int increment = 0;
  size_t firstLeaf = 0;   // index into the increment's leaf list
  bool continued = false; // the next page belongs to the same increment
};
struct IncrementPages {
  // Leaves of increments 1..20 in pre-order (slot 0 unused).
  std::array<std::vector<core::ComponentRecord*>, 21> leaves;
  std::vector<IncrementPage> pages;
};
extern IncrementPages IncrementPageList;
// Lists the current estimate's leaves by increment and pages each increment
// by k leaves (an increment without leaves gets one page). On a failure (a
// leaf outside increments 1..20) the lists are emptied. Answers the page
// count.
int16_t BuildIncrementPages(int k);
int16_t CountIncrementPages(int k);
// The n-th page (from 1) with its continued flag set, or none.
const IncrementPage* GetIncrementPage(int n);
void FreeIncrementPages();

}  // namespace reports
