// The Risk and Equations reports as grids. The Risk grid sorts the
// estimate's trial arrays (they stay sorted until the next calculation) and
// reads the percentile rows the Risk page reads; the Equations grid shows the
// constants and factors the Equations page computes.
#include <string>

#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/TextHelpers.h"
#include "export/grids/GridReport.h"
#include "reports/EquationRows.h"
#include "reports/TrialSorts.h"

namespace exports {

namespace {

// j indexes the four trial arrays alike, so FillRiskGrid must have sorted them before this is
// called; the label is taken as given and not checked against j.
void WriteRiskRow(const core::EstimateRecord* e, ReportGrid& grid, int row, const std::string& label, int j) {
  const size_t at = static_cast<size_t>(j);
  grid.Set(1, row, label);
  grid.Set(2, row, core::FormatSizeGrouped(10, e->mc_trials_size[at]));
  grid.Set(3, row, core::FormatEffortGrouped(10, 1, e->mc_trials_effort[at]));
  // Scaled by Thousands because the column heading gives the cost in K of the currency.
  grid.Set(4, row, core::FormatRealGrouped(11, 1, static_cast<float>(Thousands(e->mc_trials_cost[at]))));
  grid.Set(5, row, core::FormatRealGrouped(11, 1, e->mc_trials_completion[at]));
}

// The factor of an "EAF = " text of the Equations page; "1.0000" where the
// page shows none.
std::string EafCell(const std::string& pageText) {
  // rfind with start 0 can match only at the very beginning, so this is a starts-with test: "EAF =
  // 1.1700" gives "1.1700", while an empty text gives "1.0000".
  const std::string prefix = "EAF = ";
  return pageText.rfind(prefix, 0) == 0 ? pageText.substr(prefix.size()) : "1.0000";
}

std::string Constant(double value) { return core::TrimLeading(core::FormatReal(7, 4, value)); }

void WriteRow(ReportGrid& grid, int row, const std::vector<std::string>& cells) {
  // Cells count from 0 but grid columns from 1. A list shorter than the heading leaves the columns
  // after it unset.
  for (size_t i = 0; i < cells.size(); ++i) grid.Set(static_cast<long long>(i + 1), row, cells[i]);
}

}  // namespace

GridExtent FillRiskGrid(const GridContext& context, ReportGrid& grid) {
  core::EstimateRecord* e = context.estimate;
  // Must come before any row is read, because the positions from RiskRowPosition mean percentiles
  // only in sorted arrays.
  const int trials = reports::SortTrials(e);
  WriteRow(grid, 1,
           {"Probability", "Size", "Effort (" + UnitName(context) + ")", "Cost (K" + Currency(context) + ")",
            "Duration (Months)"});
  // One trial or none has no spread to divide into percentiles, so a single row labelled 50% shows
  // the values at index 1.
  if (trials <= 1) {
    WriteRiskRow(e, grid, 2, "50%", 1);
    return {2, 5};
  }
  // Steps of 5%: k = 1 is 5% on row 2, k = 10 is 50% on row 11 and k = 20 is 100% on row 21, the
  // last row of the extent.
  for (int k = 1; k <= 20; ++k) {
    WriteRiskRow(e, grid, k + 1, core::FormatInt(5 * k, 3) + "%", reports::RiskRowPosition(k, trials));
  }
  return {21, 5};
}

GridExtent FillEquationsGrid(const GridContext& context, ReportGrid& grid) {
  const models::ModelRecord* m = context.model;
  const std::string hours = core::FormatInt(m->HoursPerPM, 3);
  const std::string divisor = core::FormatInt(m->SizeDivisor, 7);
  const std::string development = EafCell(reports::DevelopmentEafText());
  const std::string sced = core::FormatReal(6, 4, reports::ScedFactor());
  WriteRow(grid, 1,
           {core::ModelFamilyName() + " Estimating Equations", "Multiplier", "Exponent",
            "EAF (or Schedule Acceleration for Schedule Equation)", "Hours per Person-Month", "Divisor"});
  int row = 1;
  // COSYSMO gets a person-hour pair ahead of the person-month pair and ends on row 5; the other
  // models get a maintenance row instead and end on row 4.
  if (IsCosysmo(context)) {
    // The multiplier is the person-month coefficient times the hours per person-month, which makes
    // the result person-hours; the exponent is unchanged.
    WriteRow(grid, ++row,
             {"Effort Equation (PH = Multiplier * EAF * (Size / Divisor) ** Exponent)",
              Constant(core::EffortCoefficient() * m->HoursPerPM), Constant(core::EffortExponent()), development,
              hours, divisor});
    WriteRow(grid, ++row,
             {"Schedule Equation (Duration = Multiplier * SCED Acc * PH ** Exponent)",
              Constant(reports::PerHourScheduleCoefficient()), Constant(core::ScheduleExponent()), sced});
  }
  WriteRow(grid, ++row,
           {"Effort Equation (PM = Multiplier * EAF * (Size / Divisor) ** Exponent)",
            Constant(core::EffortCoefficient()), Constant(core::EffortExponent()), development, hours, divisor});
  WriteRow(grid, ++row,
           {"Schedule Equation (Duration = Multiplier * SCED Acc * PM ** Exponent)",
            Constant(core::ScheduleCoefficient()), Constant(core::ScheduleExponent()), sced});
  if (!IsCosysmo(context)) {
    // The empty fifth cell holds the hours column open so that the divisor still lands in column
    // 6.
    WriteRow(grid, ++row,
             {"Maintenance Equation", Constant(core::MaintenanceCoefficient()), Constant(core::MaintenanceExponent()),
              EafCell(reports::MaintenanceEafText()), "", divisor});
  }
  return {GridIndex(row), 6};
}

}  // namespace exports
