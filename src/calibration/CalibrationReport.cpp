/*
 * Applies the fitted equation back to the tagged histories and shows how far each estimate lies
 * from the observed value. BuildCalibrationReport passes each history through Values, which
 * decides whether it counts, and then HistoryRow, which formats the cells and adds the same
 * figures to a shared Totals for the last row. A BadCalibrationData thrown by Power or Ln on the
 * way drops the whole report. The CSV part works on the finished texts and computes no figures
 * again.
 */
#include "calibration/CalibrationReport.h"

#include <cmath>

#include "calibration/Calibration.h"
#include "calibration/History.h"
#include "calibration/HistoryValues.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Power.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "modelfiles/CountedWriter.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/TextHelpers.h"

namespace calibration {

namespace {

// Relative error limits in the order of the Pred columns 10 to 14; the same index picks the limit,
// the cell and the counter in Totals.
constexpr float kPredLimits[5] = {0.10f, 0.15f, 0.20f, 0.25f, 0.30f};
constexpr int kCantCreate = 24;
constexpr int kWriteError = 29;

// Sums over the qualifying histories. Percent and absolute take magnitudes, so an over-estimate
// does not cancel an under-estimate.
struct Totals {
  float percent = 0, absolute = 0, squared = 0, logSquared = 0;
  std::array<int, 5> pred{};
  int n = 0;
};

std::string Trim(const std::string& text) { return core::TrimLeading(text); }

// The order must match the cell indexes written by HistoryRow and TotalsRow.
ReportRow Headings(int equation, bool hours) {
  bool effort = equation == kEffortEquation;
  std::string actual = effort ? (hours ? "Actual Effort (PH)" : "Normalized Effort (PM)") : "Normalized Schedule";
  std::string estimate = effort ? (hours ? "Estimated Effort (PH)" : "Estimated Effort (PM)") : "Estimated Schedule";
  return {"History", "Exponent", "EAF", "Size", actual, estimate, "% Error", "Error", "Error**2", "(ln Error)**2",
          "Pred(.10)", "Pred(.15)", "Pred(.20)", "Pred(.25)", "Pred(.30)"};
}

float Power(float base, float exponent) {
  float result = 0;
  bool ok = false;
  core::TryPower(result, ok, base, exponent);
  if (!ok) throw BadCalibrationData("power out of range");
  return result;
}

// The negated comparison also refuses NaN, which a plain v <= 0 would let through.
float Ln(float v) {
  if (!(v > 0)) throw BadCalibrationData("logarithm of a value not above 0");
  return std::log(v);
}

// Observed y, estimate and exponent of a history; false when it does not qualify.
bool Values(const HistoryRecord& h, int equation, bool hours, float& y, float& estimate, float& x) {
  // Not checked for null here: BuildCalibrationReport returns before the loop when there is no
  // current model.
  const models::ModelRecord& m = *modelfiles::CurrentModel();
  const CalibrationResult& r = CalibrationResultAt(CalibrationMode(), equation);
  x = r.Exponent + HistoryScaleTerm(h, m, equation);
  if (h.Tagged == 0) return false;
  if (equation == kScheduleEquation) {
    y = HistoryNormalizedDuration(h);
    float effort = HistoryNominalScheduleEffort(h);
    if (!(y > 0 && effort > 0)) return false;
    // With constant 3, effort 100 and exponent 0.5 the estimate is 3 * 10 = 30.
    estimate = r.Constant * Power(effort, x);
    return true;
  }
  y = HistoryNormalizedEffort(h);
  // The observed and the estimated effort get the same factor, so going to hours changes Error and
  // Error**2 but not % Error, the log error or the Pred hits, apart from rounding.
  if (hours) y = y * kNormalizedHoursPerPM;
  float eaf = HistoryEAF(h);
  if (!(h.ActualSize > 0 && eaf > 0 && y > 0) || m.SizeDivisor <= 0) return false;
  // Size enters the equation in units of the model's divisor: 50000 with a divisor of 1000 is
  // raised as 50.
  float power = Power(static_cast<float>(h.ActualSize / m.SizeDivisor), x);
  if (hours) power = power * kNormalizedHoursPerPM;
  estimate = eaf * r.Constant * power;
  return true;
}

// Needs y above 0, which Values has checked; an estimate not above 0 makes Ln throw. Observed 100
// and estimate 112 give error 12, 12 percent, a square of 144 and a relative error of 0.12, which
// misses Pred(.10) and hits the other four.
ReportRow HistoryRow(const HistoryRecord& h, float y, float estimate, float x, Totals& totals) {
  float error = estimate - y;
  float percent = 100.0f * error / y;
  float logError = Ln(estimate) - Ln(y);
  ReportRow row;
  row[0] = modelfiles::Trimmed(h.Name);
  row[1] = Trim(core::FormatReal(8, 4, x));
  row[2] = Trim(core::FormatReal(7, 4, HistoryEAF(h)));
  row[3] = Trim(core::FormatRealGrouped(8, 0, static_cast<float>(h.ActualSize)));
  row[4] = Trim(core::FormatRealGrouped(12, 2, y));
  row[5] = Trim(core::FormatRealGrouped(12, 2, estimate));
  row[6] = Trim(core::FormatReal(7, 2, percent));
  row[7] = Trim(core::FormatRealGrouped(10, 2, error));
  row[8] = Trim(core::FormatRealGrouped(12, 1, error * error));
  row[9] = Trim(core::FormatReal(9, 5, logError * logError));
  float relative = std::fabs(error) / y;
  for (int k = 0; k < 5; ++k) {
    bool hit = relative <= kPredLimits[k];
    row[10 + k] = hit ? "Yes" : "";
    totals.pred[k] += hit ? 1 : 0;
  }
  // The sums take the unrounded figures, so they can differ slightly from the sum of the printed
  // cells.
  totals.percent = totals.percent + std::fabs(percent);
  totals.absolute = totals.absolute + std::fabs(error);
  totals.squared = totals.squared + error * error;
  totals.logSquared = totals.logSquared + logError * logError;
  ++totals.n;
  return row;
}

// Needs at least one history, as it divides by the count. Column 6 is the mean of the percentages,
// columns 7 to 9 are plain sums. Two hits in three histories print as 200 / 3 = 66%.
ReportRow TotalsRow(const Totals& t) {
  ReportRow row;
  float n = static_cast<float>(t.n);
  row[6] = Trim(core::FormatReal(7, 2, t.percent / n)) + "%";
  row[7] = Trim(core::FormatRealGrouped(10, 2, t.absolute));
  row[8] = Trim(core::FormatRealGrouped(12, 1, t.squared));
  row[9] = Trim(core::FormatReal(9, 5, t.logSquared));
  for (int k = 0; k < 5; ++k) row[10 + k] = Trim(core::FormatInt(t.pred[k] * 100 / t.n, 3)) + "%";
  return row;
}

// A cell with a comma goes between double quotes (quotes inside stay single).
std::string CsvCell(const std::string& text) {
  return text.find(',') == std::string::npos ? text : "\"" + text + "\"";
}

// Empty cells at the end are cut and inner ones keep their commas: "", "a", "", "b", "" becomes
// ,a,,b and a wholly empty row becomes an empty line.
std::string CsvLine(const std::vector<std::string>& cells) {
  std::size_t last = cells.size();
  while (last > 0 && cells[last - 1].empty()) --last;
  std::string line;
  for (std::size_t k = 0; k < last; ++k) line.append(k > 0 ? "," : "").append(CsvCell(cells[k]));
  return line;
}

// The clock is read once, so date and time belong to the same moment; it is the moment the lines
// are made, not when the report was built.
std::string TitleText() {
  core::LocalTime now = core::Now();
  return "Tormet Calibration Report -- " + core::FormatDate("mmmm d, yyyy", now) + "    " +
         core::FormatTime(core::LongTimeFormat(), now);
}

}  // namespace

std::optional<CalibrationReportData> BuildCalibrationReport(int equation) {
  if (modelfiles::CurrentModel() == nullptr) return std::nullopt;
  // Person-hours apply to effort alone; a schedule report ignores the setting.
  bool hours = equation == kEffortEquation && modelfiles::EffortInPersonHours();
  CalibrationReportData report;
  report.panel = CalibrationResultsTexts(equation);
  report.headings = Headings(equation, hours);
  Totals totals;
  try {
    for (const HistoryRecord* h : Histories()) {
      float y = 0, estimate = 0, x = 0;
      if (Values(*h, equation, hours, y, estimate, x)) report.rows.push_back(HistoryRow(*h, y, estimate, x, totals));
    }
  } catch (const BadCalibrationData&) {
    return std::nullopt;
  }
  // Taken from the totals because rows also receives the spacer, the label row and perhaps the
  // totals row.
  report.historyRows = totals.n;
  report.rows.push_back(ReportRow{});
  ReportRow labels;
  labels[6] = "   MRE";
  labels[7] = "Sum |Error|";
  report.rows.push_back(labels);
  if (totals.n > 0) report.rows.push_back(TotalsRow(totals));
  return report;
}

std::vector<std::string> CalibrationCsvLines(const CalibrationReportData& report) {
  const ResultsTexts& p = report.panel;
  std::vector<std::string> lines = {
      CsvLine({TitleText()}),
      "",
      CsvLine({p.equation + " ** " + p.exponentLabel}),
      CsvLine({"Histories Used:", p.used}),
      CsvLine({"Standard Error:", p.standardError}),
      CsvLine({"r-squared:", p.rSquared}),
      CsvLine({"Constant from:", p.constantSource}),
      CsvLine({"Exponent from:", p.exponentSource}),
      "",
      CsvLine({report.headings.begin(), report.headings.end()}),
  };
  for (const ReportRow& row : report.rows) lines.push_back(CsvLine({row.begin(), row.end()}));
  return lines;
}

bool WriteCalibrationCsv(const CalibrationReportData& report, const std::string& path) {
  if (!modelfiles::OpenCountedOutput(core::TrimTrailing(path))) {
    core::OutputError(kCantCreate, core::TrimTrailing(path));
    return false;
  }
  // Single lines are written without a check; a failure is taken from the result of closing.
  for (const std::string& line : CalibrationCsvLines(report)) modelfiles::WritePlainLine(line);
  if (!modelfiles::CloseCountedOutput()) {
    core::OutputError(kWriteError, core::TrimTrailing(path));
    return false;
  }
  return true;
}

}  // namespace calibration
