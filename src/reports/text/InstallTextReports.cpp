/*
 * Connects the text reports to the core by storing their functions in the shared hook table, where
 * callers find them through core::hooks(). It must run before any of these hooks is used. The Init
 * functions are only stored here, not run; InitComponentDataReportTables, for one, still has to be
 * called before the Component Data report has its row order.
 */
#include "core/Hooks.h"
#include "reports/text/LegacyPages.h"
#include "reports/text/TextReports.h"

namespace reports::text {

void InstallTextReports() {
  // Taken by reference, since assignments to a copy would be lost on return.
  core::Hooks& h = core::hooks();
  h.InitLegacyReportTexts = InitLegacyReportTexts;
  h.InitBreakageReportRule = InitBreakageReportRule;
  h.InitComponentDataReportTables = InitComponentDataReportTables;
  h.WriteActivityTextReport = WriteActivityTextReport;
  h.WriteArchiveTextReport = WriteArchiveTextReport;
  h.WriteMilestoneChartTextReport = WriteMilestoneChartTextReport;
  h.WriteComponentDataTextReport = WriteComponentDataTextReport;
  h.WriteComparisonTextReport = WriteComparisonTextReport;
  h.WriteCostProfileTextReport = WriteCostProfileTextReport;
  h.WriteCostBreakageTextReport = WriteCostBreakageTextReport;
  h.WriteEffortBreakageTextReport = WriteEffortBreakageTextReport;
  h.WriteIncrementDetailTextReport = WriteIncrementDetailTextReport;
  h.WriteIncrementSummaryTextReport = WriteIncrementSummaryTextReport;
  h.WriteMaintenanceSizeTextReport = WriteMaintenanceSizeTextReport;
  h.WriteEstimateNamesTextReport = WriteEstimateNamesTextReport;
  h.WriteDetailTextReport = WriteDetailTextReport;
  h.WriteScheduleTextReport = WriteScheduleTextReport;
  h.WriteSizeTextReport = WriteSizeTextReport;
  h.WriteStaffingProfileTextReport = WriteStaffingProfileTextReport;
  h.WriteStructureTextReport = WriteStructureTextReport;
}

}  // namespace reports::text
