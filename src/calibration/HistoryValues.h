#pragma once
// Values derived from a history and the current model, in single precision.
// The normalised effort and duration take out the hours per person-month and
// the schedule stretch-out, so that histories of different projects compare.
#include <cstdint>
#include <string>

#include "calibration/History.h"
#include "models/ModelRecord.h"

namespace calibration {

// Equations of the model's equation table.
inline constexpr int kEffortEquation = 0;
inline constexpr int kScheduleEquation = 1;

// The hours of the person-months every history's effort is normalised to.
// A calibration's statistics and report count person-hours with them, so
// that a history's hours are the project's own (its person-months times its
// own hours per person-month), whatever the model's hours per person-month.
inline constexpr float kNormalizedHoursPerPM = 152.0f;

// HPM / 152 x actual effort: the effort had the project worked 152 hours a month.
float HistoryNormalizedEffort(const HistoryRecord& h);
// Product of the effort multipliers x RVOL x SCED.
float HistoryEAF(const HistoryRecord& h);
// Actual effort / SCED x HPM / 152; 0 when SCED is 0.
float HistoryNominalScheduleEffort(const HistoryRecord& h);
// Actual duration / stretch-out factor; 0 when the factor is 0.
float HistoryNormalizedDuration(const HistoryRecord& h);

// The model's exponent of the equation (effort or schedule) for the history's
// own mode; 0 for a mode outside 0..2.
float HistoryBaseExponent(const HistoryRecord& h, const models::ModelRecord& model, int equation);
// For COCOMO II and COSYSMO models the sum of the model's scale-factor values
// at the history's ratings x the equation's scale-factor coefficient of the
// calibration mode / 100; 0 for the other kinds.
float HistoryScaleTerm(const HistoryRecord& h, const models::ModelRecord& model, int equation);
// The base exponent plus the scale term.
float HistoryExponent(const HistoryRecord& h, const models::ModelRecord& model, int equation);

float HistoryBaseEffortExponent(const HistoryRecord& h, const models::ModelRecord& model);
float HistoryEffortScaleTerm(const HistoryRecord& h, const models::ModelRecord& model);
float HistoryEffortExponent(const HistoryRecord& h, const models::ModelRecord& model);
float HistoryBaseScheduleExponent(const HistoryRecord& h, const models::ModelRecord& model);
float HistoryScheduleScaleTerm(const HistoryRecord& h, const models::ModelRecord& model);
float HistoryScheduleExponent(const HistoryRecord& h, const models::ModelRecord& model);

// "Orgn", "Semi", "Embd" for modes 0, 1, 2; empty otherwise.
std::string ModeAbbrev(uint8_t mode);
// "Organic", "Semidetached", "Embedded" for modes 0, 1, 2; empty otherwise.
std::string ModeName(uint8_t mode);

// Whether the model kind uses scale factors (COCOMO II and COSYSMO).
inline bool UsesScaleFactors(uint8_t kind) { return kind == 2 || kind == 3; }

}  // namespace calibration
