#pragma once
// The page dispatcher: draws one page of a report of an estimate on a canvas
// by the report's code, with the estimate made current for the drawing only.
#include <cstdint>

#include "platform/PageRecord.h"
#include "reports/PageMachinery.h"

namespace reports {

// The page routine of a code; none for a code without one.
PageRoutine FindPageRoutine(int code);
// The codes that have a page routine here, in ascending order.
const int* PageReportCodes(int& count);

// The height of a page with nothing on it (the codes without a page routine).
inline constexpr int16_t kMinimumPageHeight = 50;

// Makes the estimate current (with its model's phase count and its
// components listed in pre-order), calls the code's page routine and
// restores the previous current estimate and its current component, also
// when the routine raises; an exception is then swallowed (and logged while
// debugging). A code without a page routine gets a white page of the
// minimum height and one page. The page count is at least 1.
PageResult ReportToCanvas(core::EstimateRecord* estimate, int code, platform::Canvas& canvas,
                          const PageRequest& request);

// The page drawn on a recording canvas with the given metrics: the page as
// data, with the height the routine reported.
struct RecordedPage {
  platform::PageRecord page;
  PageResult result;
};
RecordedPage RecordPage(core::EstimateRecord* estimate, int code, const PageRequest& request,
                        const platform::TextMetrics& metrics);

}  // namespace reports
