/*
 * Finds the drawing routine for a report code and runs it with the requested estimate made
 * current. Page routines read global state, so scope objects switch the current estimate, the
 * component list and the printing flag, and put them back afterwards. ReportToCanvas corrects the
 * page number, contains standard exceptions and makes sure that at least one page is reported.
 * RecordPage runs the same path on a recording canvas to get the page as data.
 */
#include "reports/ReportToCanvas.h"

#include <exception>

#include "core/Component.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "reports/ArchiveLayout.h"
#include "reports/Graphs.h"
#include "reports/PageReports.h"

namespace reports {

namespace {

struct CodeRoutine {
  int code;
  PageRoutine routine;
};

// Searched from the top by FindPageRoutine, so the order of rows does not matter as long as codes
// are unique. Code 8 has the general archive routine here, which ReportToCanvas replaces for one
// kind of model.
constexpr CodeRoutine kRoutines[] = {
    {1, DrawActivityPage},          {37, DrawComparisonPage},       {41, DrawCostBreakagePage},
    {61, DrawEffortBreakagePage},   {92, DrawIncrementDetailPage},  {93, DrawIncrementSummaryPage},
    {110, DrawNamesPage},           {135, DrawDetailPage},          {143, DrawSchedulePage},
    {149, DrawSizeDetailPage},      {155, DrawStructurePage},
    {82, DrawCumulativeProbabilityGraph}, {83, DrawCostProfileGraph}, {84, DrawStaffingGraph},
    {85, DrawProbabilityGraph},     {86, DrawMilestoneGraph},       {8, DrawArchivePage},
    {30, DrawCostDriverPage},       {64, DrawEquationsPage},        {100, DrawMaintenanceSizePage},
    {131, DrawCostPage},            {132, DrawEffortPage},          {136, DrawRiskPage},
    {150, DrawSizeSummaryPage},     {151, DrawSizePage},
};

// Holds the same codes as kRoutines, but sorted. A code added to one table must be added to the
// other, in its ascending place here.
constexpr int kCodes[] = {1,   8,   30,  37,  41,  61,  64,  82,  83,  84,  85,  86,  92,
                          93,  100, 110, 131, 132, 135, 136, 143, 149, 150, 151, 155};

// Puts back the current estimate and its current component however the page
// routine ends.
class CurrentEstimateScope {
 public:
  // The old estimate and its component are saved before the switch. The component list is rebuilt
  // after it, so that the list matches the estimate now current.
  explicit CurrentEstimateScope(core::EstimateRecord* estimate)
      : estimate_(core::curest), component_(core::curest ? core::curest->curcomponent : nullptr) {
    if (estimate != nullptr) core::curest = estimate;
    core::ListComponentsPreOrder();
  }
  ~CurrentEstimateScope() {
    // The estimate goes back first, then its component, and the list is rebuilt last. The
    // component is restored even when the drawn estimate was already the current one, since a
    // routine may have moved it.
    core::curest = estimate_;
    if (estimate_ != nullptr) estimate_->curcomponent = component_;
    core::ListComponentsPreOrder();
  }
  CurrentEstimateScope(const CurrentEstimateScope&) = delete;
  CurrentEstimateScope& operator=(const CurrentEstimateScope&) = delete;

 private:
  core::EstimateRecord* estimate_;
  core::ComponentRecord* component_;
};

// Sets the global printing flag for the length of a scope and restores the earlier value, so
// nested uses unwind correctly.
class PrintingScope {
 public:
  explicit PrintingScope(bool printing) : previous_(PrinterPrinting) { PrinterPrinting = printing; }
  ~PrintingScope() { PrinterPrinting = previous_; }
  PrintingScope(const PrintingScope&) = delete;
  PrintingScope& operator=(const PrintingScope&) = delete;

 private:
  bool previous_;
};

void EmptyPage(platform::Canvas& canvas, const PageRequest& request, PageResult& result) {
  canvas.SetBrushColor(platform::kWhite);
  canvas.FillRect({0, 0, request.rect.right, kMinimumPageHeight});
  result.pageCount = 1;
  result.height = kMinimumPageHeight;
}

}  // namespace

PageRoutine FindPageRoutine(int code) {
  for (const CodeRoutine& row : kRoutines) {
    if (row.code == code) return row.routine;
  }
  return nullptr;
}

const int* PageReportCodes(int& count) {
  count = static_cast<int>(std::size(kCodes));
  return kCodes;
}

PageResult ReportToCanvas(core::EstimateRecord* estimate, int code, platform::Canvas& canvas,
                          const PageRequest& request) {
  PageResult result;
  PageRoutine routine = FindPageRoutine(code);
  // The Archive report of a COSYSMO estimate has pages of its own.
  if (code == 8 && estimate != nullptr && estimate->model != nullptr && estimate->model->ModelKind == 3) {
    // Model kind 3 overrides the routine found in the table. The null tests before it matter
    // because the estimate is not checked until the next step.
    routine = DrawSystemsArchivePage;
  }
  // This exit comes before the scopes are created, so an empty page leaves the global state
  // untouched.
  if (routine == nullptr || estimate == nullptr) {
    EmptyPage(canvas, request, result);
    return result;
  }
  PrintingScope printing(request.printing);
  // Pages are counted from 1: a request below that (a page number from
  // outside) is for the first page, as one above the last is for the last.
  PageRequest asked = request;
  if (asked.page < 1) asked.page = 1;
  try {
    // The scope lives inside the try block, so when the routine throws, the previous estimate is
    // current again before the handler runs.
    CurrentEstimateScope scope(estimate);
    // The result is filled by reference, so values set before an exception are still returned.
    routine(canvas, asked, result);
  } catch (const std::exception&) {
    if (core::DebugEnabled) core::DebugLog("ReportToCanvas{} got an exception");
  }
  // Placed after the handler so that it runs whether the routine finished or threw.
  FreeIncrementPages();
  if (result.pageCount < 1) result.pageCount = 1;
  return result;
}

RecordedPage RecordPage(core::EstimateRecord* estimate, int code, const PageRequest& request,
                        const platform::TextMetrics& metrics) {
  platform::RecordingCanvas canvas(metrics);
  RecordedPage recorded;
  recorded.result = ReportToCanvas(estimate, code, canvas, request);
  // The page is taken after the drawing has finished; its width comes from the request and its
  // height from what the routine reported.
  recorded.page = canvas.TakePage();
  recorded.page.width = request.rect.right;
  recorded.page.height = recorded.result.height;
  return recorded;
}

}  // namespace reports
