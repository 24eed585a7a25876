#pragma once
// The tabular page reports. Each draws one page of the current estimate
// (ReportToCanvas has made the report's estimate current and listed its
// components in pre-order) and answers the page count and the drawn height.
#include <span>
#include <string>
#include <vector>

#include "reports/PageMachinery.h"

namespace core {
struct DistributionRecord;
}

namespace reports {

void DrawDetailPage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);           // 135
void DrawActivityPage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);         // 1
void DrawStructurePage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);        // 155
void DrawIncrementDetailPage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);   // 92
void DrawIncrementSummaryPage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);  // 93
void DrawComparisonPage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);        // 37
void DrawNamesPage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);             // 110
void DrawSchedulePage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);          // 143
void DrawEffortBreakagePage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);    // 61
void DrawCostBreakagePage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);      // 41
void DrawSizeDetailPage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);        // 149
void DrawSizePage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);              // 151
void DrawMaintenanceSizePage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);   // 100
void DrawSizeSummaryPage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);       // 150
void DrawEffortPage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);            // 132
void DrawCostPage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);              // 131
void DrawEquationsPage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);         // 64
void DrawCostDriverPage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);        // 30
void DrawRiskPage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);              // 136
// The Archive report of a COSYSMO estimate.
void DrawSystemsArchivePage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);     // 8

// The number of components in the shared pre-order list, and the one in a
// slot (the last one for a slot beyond them; none when there is none).
int16_t ListedComponentCount();
core::ComponentRecord* ListedComponent(int slot);
// Every listed component, slot 1 first: counted once, so that a walk over
// them (or over a page's rows) does not count the list again at each slot.
std::span<core::ComponentRecord* const> ListedComponents();

// Size Detail's body, also drawn by the systems-engineering archive pages:
// the title box and the tables of the component from y (the header bottom
// + 3G); leaves y at the body's last line.
void DrawSizeDetailBody(platform::Canvas& canvas, core::ComponentRecord* component, int& y);
// The text of one size-driver cell: the rounded count, after the
// distribution for an uncertain leaf.
std::string FormatSizeItemDistribution(core::ComponentRecord* component, int driver, int complexity, int reuse);

// The one-line text of a component's SLOC distribution; empty for a point
// value and for a component with subcomponents.
std::string FormatSizeDistribution(const core::ComponentRecord* component);

// Where the current estimate's developed size lies among the model's size
// classes: the classes below and above it and the fraction between them.
struct SizePlace {
  int lower = 0, upper = 0;
  double f = 0;
};
SizePlace PlaceSize();
// The percent of the phase's effort spent on the activity, interpolated
// between the size classes for the estimate's development mode.
double ActivityPercent(int phase, int activity, const SizePlace& place);

// The last phase of an increment (TX when it takes part, else the last
// development phase) and the month increment i stops in.
int IncrementEndPhase();
float IncrementStopMonth(int increment);
// The model's milestone code of the index (empty outside the list) and its
// start-point code for the estimate's start point; three characters each.
std::string MilestoneCode(int index);
std::string StartPointCode();

// The development setting of a cost driver slot as the Cost Driver page
// shows it: the rating's abbreviation, or the value in the width and
// decimals; empty when the component leaves the driver undefined (its
// multiplier or value under 0.000099).
std::string DriverSetting(core::ComponentRecord* component, int slot, int width, int decimals);
// The driver slots, in slot order, that some of the components defines.
std::vector<int> ShownDriverSlots(const std::vector<core::ComponentRecord*>& components);
// The current model's abbreviation of the driver slot.
std::string DriverAbbreviation(int slot);

// The schedule's month count: the completion rounded up.
int16_t ScheduleMonths();

}  // namespace reports
