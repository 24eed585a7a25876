#pragma once
// The legacy text report bodies. Each writes its report for the current
// estimate through the report line: to the report file while PRINT is
// printing, nowhere under DISPLAY. The command language reaches them through
// the hooks that InstallTextReports sets.
#include <cstdint>

namespace core {
struct EstimateRecord;
}

namespace reports::text {

void WriteActivityTextReport();
// The Detail page of the current component; stop is true when a line or a
// printer sequence failed, or the calculation failed (so that PRINT's walk
// over the components does not repeat it).
void WriteDetailTextReport(bool& stop);
void WriteStructureTextReport();
void WriteSizeTextReport();
void WriteMaintenanceSizeTextReport();
void WriteScheduleTextReport();
void WriteIncrementDetailTextReport();
void WriteIncrementSummaryTextReport();
void WriteArchiveTextReport();
void WriteComparisonTextReport(core::EstimateRecord* first, core::EstimateRecord* second,
                               core::EstimateRecord* third);
void WriteCostBreakageTextReport();
void WriteEffortBreakageTextReport();
void WriteStaffingProfileTextReport();
void WriteCostProfileTextReport();
void WriteMilestoneChartTextReport();
void WriteComponentDataTextReport();
void WriteEstimateNamesTextReport();

// The breakage reports' rule and the charts' bar character; the Component
// Data report's driver rows and column texts (start-up).
void InitBreakageReportRule();
void InitComponentDataReportTables();

// Sets the text report hooks and the start-up hooks of their tables.
void InstallTextReports();

}  // namespace reports::text
