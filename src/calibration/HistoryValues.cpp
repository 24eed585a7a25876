/*
 * Computes the values derived from a history: normalized effort and duration, the multiplier
 * product and the equation exponents. An exponent is a base taken at the history's own mode plus a
 * scale term whose coefficient is taken at the calibration mode, so results can change when that
 * shared mode does. The effort and schedule variants differ only in the equation index they pass
 * on.
 */
#include "calibration/HistoryValues.h"

namespace calibration {

namespace {
constexpr int kExponentItem = 1;
constexpr int kScaleCoefficientItem = 2;
}  // namespace

// Converts the effort to person-months of the normalized length: a history with twice the
// normalized hours per person-month gets twice its actual effort.
float HistoryNormalizedEffort(const HistoryRecord& h) {
  float hours = static_cast<float>(h.HoursPerPM) / kNormalizedHoursPerPM;
  return hours * h.ActualEffort;
}

float HistoryEAF(const HistoryRecord& h) {
  float product = h.EffortMultiplierProduct * h.Rvol;
  return product * h.Sced;
}

// Takes the schedule multiplier out of the effort before normalizing the hours; a zero multiplier
// gives 0 instead of a division by zero. The float steps are rounded one by one, so reordering
// them can change the last digits.
float HistoryNominalScheduleEffort(const HistoryRecord& h) {
  if (h.Sced == 0) return 0;
  float effort = h.ActualEffort / h.Sced;
  effort = effort * static_cast<float>(h.HoursPerPM);
  return effort / kNormalizedHoursPerPM;
}

float HistoryNormalizedDuration(const HistoryRecord& h) {
  // Guards the division. A duration of 20 with a stretch-out of 1.25 gives 16.
  if (h.StretchOut == 0) return 0;
  return h.ActualDuration / h.StretchOut;
}

float HistoryBaseExponent(const HistoryRecord& h, const models::ModelRecord& model, int equation) {
  // A mode beyond the table gives a base of 0 instead of an out-of-range read.
  if (h.Mode >= models::kModeCount) return 0;
  return model.Equations[equation][h.Mode][kExponentItem];
}

// Goes by the model's kind, not the history's. Weights summing to 20 with a coefficient of 1 give
// a term of 0.2.
float HistoryScaleTerm(const HistoryRecord& h, const models::ModelRecord& model, int equation) {
  if (!UsesScaleFactors(model.ModelKind)) return 0;
  float sum = 0;
  for (int k = 0; k < models::kScaleFactorCount; ++k) {
    int rating = h.ScaleRatings[k];
    // A rating outside the table adds nothing to the sum.
    if (rating >= 0 && rating < models::kRatingCount) sum = sum + model.ScaleFactorWeights[k][rating];
  }
  float term = sum * model.Equations[equation][CalibrationMode()][kScaleCoefficientItem];
  return term / 100.0f;
}

float HistoryExponent(const HistoryRecord& h, const models::ModelRecord& model, int equation) {
  // A base of 0.91 and a term of 0.2 give 1.11; for a model without scale factors the base stands
  // alone.
  return HistoryBaseExponent(h, model, equation) + HistoryScaleTerm(h, model, equation);
}

float HistoryBaseEffortExponent(const HistoryRecord& h, const models::ModelRecord& m) {
  return HistoryBaseExponent(h, m, kEffortEquation);
}
float HistoryEffortScaleTerm(const HistoryRecord& h, const models::ModelRecord& m) {
  return HistoryScaleTerm(h, m, kEffortEquation);
}
float HistoryEffortExponent(const HistoryRecord& h, const models::ModelRecord& m) {
  return HistoryExponent(h, m, kEffortEquation);
}
float HistoryBaseScheduleExponent(const HistoryRecord& h, const models::ModelRecord& m) {
  return HistoryBaseExponent(h, m, kScheduleEquation);
}
float HistoryScheduleScaleTerm(const HistoryRecord& h, const models::ModelRecord& m) {
  return HistoryScaleTerm(h, m, kScheduleEquation);
}
float HistoryScheduleExponent(const HistoryRecord& h, const models::ModelRecord& m) {
  return HistoryExponent(h, m, kScheduleEquation);
}

std::string ModeAbbrev(uint8_t mode) {
  static const char* const kAbbrev[] = {"Orgn", "Semi", "Embd"};
  // A mode past the three names gives an empty text, so callers need no range check of their own.
  return mode < 3 ? kAbbrev[mode] : "";
}

std::string ModeName(uint8_t mode) {
  static const char* const kNames[] = {"Organic", "Semidetached", "Embedded"};
  return mode < 3 ? kNames[mode] : "";
}

}  // namespace calibration
