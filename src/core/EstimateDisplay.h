#pragma once
// Texts and numbers shown for the current estimate and its model: sizes and
// efforts in the user's display settings, the amount parser of the size
// commands, and the names of modes, phases, activities and models.
//
// A code outside its range gives an empty text.
#include <string>
#include <string_view>

#include "core/Estimate.h"

namespace core {

// Under a COCOMO-family model sizes are whole lines: the value rounded to the
// nearest (halves to even) in FormatInt; otherwise FormatReal with the
// decimals (COSYSMO, or no model). The model is the program profile's: the
// current estimate's in the estimation program, the edited model in the
// model editor.
std::string FormatSize(int width, int decimals, double value);
// The same with thousands separators (one decimal for COSYSMO).
std::string FormatSizeGrouped(int width, double value);
// FormatSizeGrouped under the given estimate's model.
std::string FormatEstimateSizeGrouped(const EstimateRecord* estimate, int width, double value);
// An effort in person-months shown as the display settings ask: in
// person-hours (no decimals, times the model's hours per person-month) and
// with one more decimal for extra precision; 0 without a current estimate.
std::string FormatEffort(int width, int decimals, float value);
std::string FormatEffortGrouped(int width, int decimals, float value);
// FormatEffortGrouped with the given estimate's model.
std::string FormatEstimateEffort(const EstimateRecord* estimate, int width, int decimals, float value);
// A size typed by the user, leading blanks and control characters ignored: a
// whole number under a COCOMO-family estimate, else a real number. False when
// refused.
bool ParseAmount(std::string_view text, double& value);
// A size distribution described for a hint, such as "Uniform(100,200).  ";
// empty for a point value or an unknown shape.
std::string DistributionText(const DistributionRecord& d);

// The estimate's development mode: right-aligned in 12, left-aligned in 12,
// or plain; "n/a" under COCOMO II and COSYSMO models.
std::string ModeNameRight(const EstimateRecord* estimate);
std::string ModeNameLeft(const EstimateRecord* estimate);
std::string ModeName(const EstimateRecord* estimate);
// "INT " for the intermediate calculation model, four blanks for the detailed
// one and whenever curest's model is COCOMO II or COSYSMO.
std::string CalcModelTag(int calcModel);
// curest's model's name and two-letter code of phase 0..7, and name of
// activity 1..36, trailing blanks removed.
std::string PhaseName(int phase);
std::string ModelPhaseAbbrev(int phase);
std::string ActivityName(int activity);
// ActivityName blank-padded or cut to exactly the width (at most 80).
std::string ActivityNamePadded(int activity, int width);
// The model's display name (LongName) while the preference is on, else its
// catalogue name (ShortName); trailing blanks removed.
std::string ModelNameForReport(const models::ModelRecord* model);
std::string ModelNameForWindow(const models::ModelRecord* model);
// "COSYSMO" under a COSYSMO estimate, else "COCOMO".
std::string ModelFamilyName();

}  // namespace core
