/*
 * Fits the constant, and for two methods the exponent too, of the effort or schedule equation to
 * the tagged histories, keeping one result per calibration mode and equation in a static table.
 * RunMethod drives a fit: Begin prepares the result and turns the histories into points, a fitting
 * function computes the constant, and FitStatistics walks the histories again to measure the fit.
 * Each step reads what the one before left in the result, so their order matters. Data that cannot
 * be computed with ends the run through Fail, as an exception.
 */
#include "calibration/Calibration.h"

#include <cmath>
#include <limits>
#include <vector>

#include "calibration/CalibrationCommands.h"
#include "calibration/History.h"
#include "calibration/HistoryValues.h"
#include "core/Messages.h"
#include "core/Power.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/TextHelpers.h"

namespace calibration {

namespace {

constexpr int kNoTaggedHistory = 21;
constexpr int kSkippedHistories = 20;
constexpr float kPredLimits[5] = {0.10f, 0.15f, 0.20f, 0.25f, 0.30f};

CalibrationResult InitialResult() {
  CalibrationResult r;
  r.ExponentSourceText = r.ConstantSourceText = NoSourceText();
  return r;
}

std::array<std::array<CalibrationResult, 2>, 3> results = [] {
  std::array<std::array<CalibrationResult, 2>, 3> all{};
  for (auto& mode : all) mode.fill(InitialResult());
  return all;
}();

// One qualifying history: the observed value y, the value x the equation is
// applied to (effort: size / size divisor; schedule: nominal schedule
// effort), the EAF (1 for the schedule) and the scale term g of the exponent.
struct Point {
  float y = 0;
  float x = 0;
  float eaf = 1;
  float g = 0;
};

// A tagged history sets tagged even when it does not qualify, so points can be empty while tagged
// is true.
struct Walk {
  std::vector<Point> points;
  bool tagged = false;
  bool skipped = false;
};

void Fail(const char* what) { throw BadCalibrationData(what); }

float Finite(float v) {
  if (!std::isfinite(v)) Fail("result not finite");
  return v;
}
float Ln(float v) {
  if (!(v > 0) || !std::isfinite(v)) Fail("logarithm of a value not above 0");
  return std::log(v);
}
float Quotient(float a, float b) {
  if (b == 0) Fail("division by zero");
  return Finite(a / b);
}
float Exp(float v) { return Finite(std::exp(v)); }
float Pow(float base, float exponent) {
  float result = 0;
  bool ok = false;
  core::TryPower(result, ok, base, exponent);
  if (!ok) Fail("power out of range");
  return result;
}

const models::ModelRecord& Model() { return *modelfiles::CurrentModel(); }
CalibrationResult& ResultOf(int equation) { return CalibrationResultAt(CalibrationMode(), equation); }

bool EffortPoint(const HistoryRecord& h, Point& p) {
  p.y = HistoryNormalizedEffort(h);
  p.eaf = HistoryEAF(h);
  // The fits take logarithms of these values and divide by the EAF, so a history that fails here
  // is skipped; a bad size divisor would spoil every point and stops the run instead.
  if (!(h.ActualSize > 0 && p.eaf > 0 && p.y > 0)) return false;
  if (Model().SizeDivisor <= 0) Fail("size divisor not above 0");
  p.x = static_cast<float>(h.ActualSize / Model().SizeDivisor);
  p.g = HistoryEffortScaleTerm(h, Model());
  return true;
}

bool SchedulePoint(const HistoryRecord& h, Point& p) {
  p.y = HistoryNormalizedDuration(h);
  p.x = HistoryNominalScheduleEffort(h);
  p.g = HistoryScheduleScaleTerm(h, Model());
  return p.x > 0 && p.y > 0;
}

Walk WalkHistories(int equation) {
  Walk walk;
  for (const HistoryRecord* h : Histories()) {
    if (h->Tagged == 0) continue;
    walk.tagged = true;
    Point p;
    bool qualifies = equation == kEffortEquation ? EffortPoint(*h, p) : SchedulePoint(*h, p);
    if (!qualifies) {
      walk.skipped = true;
      continue;
    }
    // HistoriesUsed is an int16_t, so 32,767 points fit and one more throws instead of wrapping in
    // Begin's cast.
    if (walk.points.size() >= static_cast<std::size_t>(std::numeric_limits<int16_t>::max()))
      Fail("too many histories");
    walk.points.push_back(p);
  }
  return walk;
}

// The common start of every method: the result prepared, the histories walked
// and errors 21 and 20 shown. False when nothing is to be computed.
bool Begin(int method, Walk& walk) {
  int equation = EquationOfMethod(method);
  CalibrationResult& r = ResultOf(equation);
  r.HistoriesUsed = 0;
  r.MethodCode = static_cast<uint8_t>(method);
  if (method == 1 || method == 4) {
    r.ExponentSource = static_cast<uint8_t>(method);
  } else {
    // Methods that fit only the constant read r.Exponent afterwards, so the model's exponent,
    // element 1 of the slot, must be in place before the fit.
    r.Exponent = Model().Equations[equation][CalibrationMode()][1];
    r.ExponentSource = 0;
    r.ExponentSourceText = modelfiles::Trimmed(Model().ShortName);
  }
  walk = WalkHistories(equation);
  if (!walk.tagged) {
    core::Error(kNoTaggedHistory);
    return false;
  }
  if (walk.skipped) core::Error(kSkippedHistories);
  r.HistoriesUsed = static_cast<int16_t>(walk.points.size());
  return true;
}

// Least squares of the constant in real space: sum t*y / sum t*t with
// t = EAF x x^(exponent + g).
float ConstantInRealSpace(const std::vector<Point>& points, float exponent) {
  float sty = 0, stt = 0;
  for (const Point& p : points) {
    float t = p.eaf * Pow(p.x, exponent + p.g);
    sty = Finite(sty + t * p.y);
    stt = Finite(stt + t * t);
  }
  // No points leave stt at 0 and give the constant 0. With t, y of 2, 6 and 4, 12 the sums are 60
  // and 20, so the constant is 3.
  return stt == 0 ? 0 : Quotient(sty, stt);
}

// The constant by the mean of logarithms.
float ConstantInLogSpace(const std::vector<Point>& points, float exponent) {
  if (points.empty()) return 0;
  float sumY = 0, sumEaf = 0, sumX = 0;
  for (const Point& p : points) {
    sumY = sumY + Ln(p.y);
    sumEaf = sumEaf + Ln(p.eaf);
    sumX = sumX + (exponent + p.g) * Ln(p.x);
  }
  float n = static_cast<float>(points.size());
  // This is the geometric mean of y / (EAF x x^(exponent + g)): ratios of 2 and 8 give 4.
  return Exp((sumY - sumEaf - sumX) / n);
}

// Linear regression of v = ln(y / EAF) - g u on u = ln x. A determinant that
// is only a rounding residue (all x equal) counts as 0: no fit.
void ConstantAndExponent(const std::vector<Point>& points, float& constant, float& exponent) {
  float su = 0, suu = 0, sv = 0, suv = 0;
  for (const Point& p : points) {
    float u = Ln(p.x);
    float v = Ln(Quotient(p.y, p.eaf)) - p.g * u;
    su = su + u;
    suu = suu + u * u;
    sv = sv + v;
    suv = suv + u * v;
  }
  float n = static_cast<float>(points.size());
  // For u, v of 0, 1 and 1, 3 the sums are su 1, suu 1, sv 4 and suv 3, so d = 2 - 1 = 1, the
  // exponent is 6 - 4 = 2 and the constant exp(4 - 3) = e.
  float d = n * suu - su * su;
  constant = exponent = 0;
  // The limit is relative, growing with n x suu. The <= also covers no points, where both sides
  // are 0; a single point has no spread in u and ends here too.
  if (std::fabs(d) <= 1e-5f * n * suu) return;
  exponent = Quotient(n * suv - su * sv, d);
  constant = Exp(Quotient(suu * sv - su * suv, d));
}

void RunMethod(int method) {
  if (modelfiles::CurrentModel() == nullptr) return;
  Walk walk;
  if (!Begin(method, walk)) return;
  int equation = EquationOfMethod(method);
  CalibrationResult& r = ResultOf(equation);
  if (method == 1 || method == 4) {
    ConstantAndExponent(walk.points, r.Constant, r.Exponent);
  } else if (method == 2 || method == 5) {
    r.Constant = ConstantInRealSpace(walk.points, r.Exponent);
  } else {
    r.Constant = ConstantInLogSpace(walk.points, r.Exponent);
  }
  // After a regression without a fit the constant is 0, so the estimate is 0 and its logarithm in
  // FitStatistics throws; that is how equal x values reach the caller as BadCalibrationData. With
  // no points nothing throws and the statistics are 0.
  if (equation == kEffortEquation) EffortFitStatistics();
  else ScheduleFitStatistics();
}

struct Sums {
  float sse = 0, logSse = 0, sst = 0, relative = 0;
  std::array<int, 5> pred{};
};

// R squared is adjusted for two parameters and needs n above 2. With n = 4, sse = 10 and sst =
// 100, spread is 200, R squared is 1 - 30 / 200 = 0.85 and the standard error sqrt(10 / 2), about
// 2.24. R squared can fall below 0, and an sst of 0 makes Quotient throw.
void StoreStatistics(CalibrationResult& r, const Sums& sums, int n) {
  r.Sse = sums.sse;
  r.LogSse = sums.logSse;
  r.RSquared = r.StandardError = 0;
  if (n > 2) {
    float spread = Finite(static_cast<float>(n - 2) * sums.sst);
    r.RSquared = 1.0f - Quotient(static_cast<float>(n - 1) * sums.sse, spread);
    r.StandardError = std::sqrt(Quotient(sums.sse, static_cast<float>(n - 2)));
  }
  r.Pred.fill(0);
  r.MeanRelativeError = 0;
  if (n == 0) return;
  for (int k = 0; k < 5; ++k) r.Pred[k] = 100.0f * static_cast<float>(sums.pred[k]) / static_cast<float>(n);
  r.MeanRelativeError = sums.relative / static_cast<float>(n);
}

// Observed and estimated values of every qualifying history by the equation
// of the result, then the statistics.
void FitStatistics(int equation) {
  if (modelfiles::CurrentModel() == nullptr) return;
  CalibrationResult& r = ResultOf(equation);
  bool hours = equation == kEffortEquation && modelfiles::EffortInPersonHours();
  std::vector<Point> points = WalkHistories(equation).points;
  std::vector<std::array<float, 2>> pairs;
  float total = 0;
  for (const Point& p : points) {
    float power = Pow(p.x, r.Exponent + p.g);
    // Observed and estimated effort are scaled alike, so relative and logarithmic errors keep
    // their values up to rounding, while sse and the standard error change with the unit.
    float y = hours ? p.y * kNormalizedHoursPerPM : p.y;
    if (hours) power = power * kNormalizedHoursPerPM;
    float estimate = Finite(p.eaf * r.Constant * power);
    pairs.push_back({y, estimate});
    total = Finite(total + y);
  }
  int n = static_cast<int>(pairs.size());
  float mean = n == 0 ? 0 : total / static_cast<float>(n);
  Sums sums;
  for (auto [y, estimate] : pairs) {
    float error = y - estimate;
    float logError = Ln(y) - Ln(estimate);
    sums.sse = Finite(sums.sse + error * error);
    sums.logSse = Finite(sums.logSse + logError * logError);
    sums.sst = Finite(sums.sst + (y - mean) * (y - mean));
    float relative = std::fabs(error) / y;
    // The counts are cumulative: a relative error of 0.18 counts under 0.20, 0.25 and 0.30, but
    // not under 0.10 or 0.15.
    for (int k = 0; k < 5; ++k) sums.pred[k] += relative <= kPredLimits[k] ? 1 : 0;
    sums.relative = Finite(sums.relative + relative);
  }
  StoreStatistics(r, sums, n);
}

}  // namespace

std::string NoSourceText() { return "---" + std::string(9, ' '); }

// Writes through the returned reference change the stored result. A mode outside 0..2 falls back
// to 1, and an equation other than the schedule's gives the effort result.
CalibrationResult& CalibrationResultAt(int mode, int equation) {
  if (mode < 0 || mode > 2) mode = 1;
  return results[mode][equation == kScheduleEquation ? 1 : 0];
}

void ResetCalibrationResults() {
  for (auto& mode : results) mode.fill(InitialResult());
  SetShownEquation(kEffortEquation);
}

void CalibrateEffortConstantAndExponent() { RunMethod(1); }
void CalibrateEffortConstantReal() { RunMethod(2); }
void CalibrateEffortConstantLog() { RunMethod(3); }
void CalibrateScheduleConstantAndExponent() { RunMethod(4); }
void CalibrateScheduleConstantReal() { RunMethod(5); }
void CalibrateScheduleConstantLog() { RunMethod(6); }

// True means only that the number was valid: it is also returned without a model or a tagged
// history. BadCalibrationData passes through.
bool RunCalibrationMethod(int method) {
  if (method < 1 || method > 6) return false;
  RunMethod(method);
  return true;
}

void EffortFitStatistics() { FitStatistics(kEffortEquation); }
void ScheduleFitStatistics() { FitStatistics(kScheduleEquation); }

}  // namespace calibration
