/*
 * Turns sizes, efforts, modes, phases, activities, models and distributions into text, and reads
 * typed sizes back. Two sources decide the form: the size formatters without an estimate argument
 * ask DisplayModel, while the parser, the phase and activity names and the family name go by
 * curest. Sizes pass through WholeLines or a real format according to the model family, and
 * efforts pass through ShowEffort, which applies the display settings before any formatting.
 * Nothing here changes an estimate.
 */
#include "core/EstimateDisplay.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "core/Enumerations.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/ProgramProfile.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "core/Utf8.h"

namespace core {

namespace {

bool IsCocomoFamily(const EstimateRecord* e) {
  return e != nullptr && e->model != nullptr && e->model->ModelKind != mkCOSYSMO;
}

// Sizes are whole lines under a COCOMO-family model of the program's profile
// (the current estimate's, or the model the editor edits).
bool SizesInWholeLines() {
  const models::ModelRecord* m = DisplayModel();
  return m != nullptr && m->ModelKind != mkCOSYSMO;
}

// Reads e without a check, so callers rule out null first. An estimate without a model counts as
// not applicable.
bool ModeNotApplicable(const EstimateRecord* e) {
  return e->model == nullptr || e->model->ModelKind == mkCOCOMOII || e->model->ModelKind == mkCOSYSMO;
}

// A size rounded to a whole number of lines, held to the range FormatInt takes.
int64_t WholeLines(double value) {
  if (!std::isfinite(value)) return 0;
  // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const double rounded = std::nearbyint(value);
  // Converting a double outside the int64_t range is undefined, so values are capped at 9.0e18, a
  // little below the type's limit of about 9.22e18.
  if (rounded >= 9.0e18) return INT64_C(9000000000000000000);
  if (rounded <= -9.0e18) return -INT64_C(9000000000000000000);
  return static_cast<int64_t>(rounded);
}

// The decimals and value of an effort as the display settings show it.
struct EffortShown {
  int decimals;
  double value;
};

EffortShown ShowEffort(const EstimateRecord* e, int decimals, float value) {
  const bool hours = IsEffortInPersonHours();
  // Hours drop the caller's decimals, and extra precision then adds one to whichever count was
  // chosen. With 152 hours per person-month, 2.5 asked with one decimal becomes 380 with none, or
  // 380.0 with extra precision.
  EffortShown shown{hours ? 0 : decimals, e != nullptr ? static_cast<double>(value) : 0.0};
  if (IsEffortExtraPrecision()) ++shown.decimals;
  if (hours && e != nullptr && e->model != nullptr) shown.value *= e->model->HoursPerPM;
  return shown;
}

template <std::size_t N>
std::string Trimmed(const std::array<char, N>& field) {
  // The view takes its length from the array, so a field filled to its last character needs no
  // terminator.
  return TrimTrailing(std::string_view(field.data(), N));
}

std::string ModelName(const models::ModelRecord* model, bool displayName) {
  if (model == nullptr) return {};
  return Trimmed(displayName ? model->LongName : model->ShortName);
}

const models::ModelRecord* CurrentModel() { return curest != nullptr ? curest->model : nullptr; }

}  // namespace

std::string FormatSize(int width, int decimals, double value) {
  if (SizesInWholeLines()) return FormatInt(WholeLines(value), width);
  return FormatReal(width, decimals, value);
}

namespace {

// Takes the model as an argument so that one rule serves both the displayed model and a given
// estimate's own. A null model takes the one-decimal form.
std::string SizeGrouped(const models::ModelRecord* model, int width, double value) {
  if (model != nullptr && model->ModelKind != mkCOSYSMO) return FormatIntGrouped(WholeLines(value), width);
  return FormatRealGrouped(width, 1, static_cast<float>(value));
}

}  // namespace

std::string FormatSizeGrouped(int width, double value) { return SizeGrouped(DisplayModel(), width, value); }

std::string FormatEstimateSizeGrouped(const EstimateRecord* estimate, int width, double value) {
  return SizeGrouped(estimate != nullptr ? estimate->model : nullptr, width, value);
}

std::string FormatEffort(int width, int decimals, float value) {
  const EffortShown shown = ShowEffort(curest, decimals, value);
  return FormatReal(width, shown.decimals, shown.value);
}

std::string FormatEffortGrouped(int width, int decimals, float value) {
  return FormatEstimateEffort(curest, width, decimals, value);
}

std::string FormatEstimateEffort(const EstimateRecord* estimate, int width, int decimals, float value) {
  const EffortShown shown = ShowEffort(estimate, decimals, value);
  return FormatRealGrouped(width, shown.decimals, static_cast<float>(shown.value));
}

// The family comes from curest, not from DisplayModel. A whole number must fit 32 bits, and value
// is written only after that parse succeeds, so a refused whole number leaves the caller's
// variable alone.
bool ParseAmount(std::string_view text, double& value) {
  const std::string trimmed = TrimLeading(text);
  if (IsCocomoFamily(curest)) {
    int32_t whole = 0;
    if (!ParseLongInt(trimmed, whole)) return false;
    value = whole;
    return true;
  }
  return ParseDouble(trimmed, value);
}

std::string ModeNameRight(const EstimateRecord* e) {
  // Each text is 12 characters wide, n/a included, so report columns stay aligned. A mode above 2
  // gives an empty text, not blanks.
  static const char* const kNames[] = {"     Organic", "Semidetached", "    Embedded"};
  if (e == nullptr) return {};
  if (ModeNotApplicable(e)) return "         n/a";
  return e->mode <= 2 ? kNames[e->mode] : "";
}

std::string ModeNameLeft(const EstimateRecord* e) {
  static const char* const kNames[] = {"Organic     ", "Semidetached", "Embedded    "};
  if (e == nullptr) return {};
  if (ModeNotApplicable(e)) return "n/a         ";
  return e->mode <= 2 ? kNames[e->mode] : "";
}

std::string ModeName(const EstimateRecord* e) {
  static const char* const kNames[] = {"Organic", "Semidetached", "Embedded"};
  if (e == nullptr) return {};
  if (ModeNotApplicable(e)) return "n/a";
  return e->mode <= 2 ? kNames[e->mode] : "";
}

std::string CalcModelTag(int calcModel) {
  // An unknown code is refused before the model is looked at, so it gives an empty text even where
  // valid codes give four blanks.
  if (calcModel != cmIntermediate && calcModel != cmDetailed) return {};
  const int kind = ModelKind();
  if (kind == mkCOCOMOII || kind == mkCOSYSMO) return "    ";
  return calcModel == cmIntermediate ? "INT " : "    ";
}

std::string PhaseName(int phase) {
  const models::ModelRecord* m = CurrentModel();
  if (m == nullptr || phase < 0 || phase >= models::kPhaseCount) return {};
  return Trimmed(m->PhaseNames[phase]);
}

std::string ModelPhaseAbbrev(int phase) {
  const models::ModelRecord* m = CurrentModel();
  if (m == nullptr || phase < 0 || phase >= models::kPhaseCount) return {};
  return Trimmed(m->PhaseAbbrev[phase]);
}

std::string ActivityName(int activity) {
  const models::ModelRecord* m = CurrentModel();
  // Activities count from 1, so slot 0 is refused here, whereas phase 0 is a valid phase.
  if (m == nullptr || activity < 1 || activity > models::kActivityMax) return {};
  return Trimmed(m->ActivityNames[activity]);
}

std::string ActivityNamePadded(int activity, int width) {
  if (activity < 1 || activity > models::kActivityMax) return {};
  // The width is held to 0..80 before the cast, as a negative one would turn into a huge size_t. A
  // valid activity without a current model is padded from an empty name, while an invalid number
  // returns an empty text above.
  return TextPadded(ActivityName(activity), static_cast<std::size_t>(width < 0 ? 0 : (width > 80 ? 80 : width)));
}

std::string ModelNameForReport(const models::ModelRecord* model) { return ModelName(model, ShortNameInReport); }
std::string ModelNameForWindow(const models::ModelRecord* model) { return ModelName(model, ShortNameInWindow); }

std::string ModelFamilyName() {
  const models::ModelRecord* m = CurrentModel();
  return m != nullptr && m->ModelKind == mkCOSYSMO ? "COSYSMO" : "COCOMO";
}

std::string DistributionText(const DistributionRecord& d) {
  auto n = [](double v) { return TrimLeading(FormatReal(8, 0, v)); };
  auto list = [&n](const char* name, std::initializer_list<double> values) {
    std::string text = name;
    // The opening bracket at the end of name marks the first value, which gets no comma:
    // "Uniform(" becomes "Uniform(100", then "Uniform(100,200". A name passed here must therefore
    // end in a bracket.
    for (double v : values) text.append(text.back() == '(' ? "" : ",").append(n(v));
    return text + ").  ";
  };
  switch (d.shape) {
    case kShapeUniform: return list("Uniform(", {d.uniformMin, d.uniformMax});
    case kShapeTriangular: return list("Triangular(", {d.triangularMin, d.triangularLikely, d.triangularMax});
    case kShapeTrapezoidal:
      return list("Trapezoidal(", {d.trapezoidMin, d.trapezoidLower, d.trapezoidUpper, d.trapezoidMax});
    case kShapeNormal: return list("Normal(", {d.normalMean, d.normalSd});
    default: return {};
  }
}

}  // namespace core
