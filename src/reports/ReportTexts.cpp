/*
 * Builds the labels, headings and small values that the page reports share. Several functions read
 * the current estimate and its model through core::curest, so their answers change when another
 * estimate is made current. Phase labels filter a list of phase numbers by what the model enables,
 * then join the abbreviations in the style the caller needs. Where there is no model, the
 * functions that look at it directly answer an empty text or a default.
 */
#include "reports/ReportTexts.h"

#include <vector>

#include "core/DistributionRecord.h"
#include "core/Estimate.h"
#include "core/NumberText.h"
#include "core/EstimateDisplay.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/TextHelpers.h"

namespace reports {

std::string ModelId(const models::ModelRecord* model) {
  return model ? core::FieldText(model->Year) : std::string();
}

std::string ProcessModelName(const models::ModelRecord* model) {
  return model ? core::TrimTrailing(core::FieldText(model->ProcessModel)) : std::string();
}

std::string CurrencyText(const models::ModelRecord* model) {
  if (model == nullptr) return {};
  const auto& c = model->Currency;
  // Length is stored apart from the characters, so it is capped at the array's size before the
  // copy reads them.
  return std::string(c.Chars.data(), c.Length > c.Chars.size() ? c.Chars.size() : c.Length);
}

std::string CostHeading(const std::string& prefix, size_t cut, const std::string& suffix) {
  std::string text = prefix + CurrencyText(core::curest ? core::curest->model : nullptr);
  // The cut comes before the suffix is added, so a long currency text cannot push out the closing
  // bracket. "Cost (K" has 7 characters, which leaves room for one currency character under a cut
  // of 8.
  if (text.size() > cut) text.resize(cut);
  return text + suffix;
}

int LastDevelopmentPhase() {
  // Without a current model, the answer is 5 phases.
  return core::curest && core::curest->model ? core::curest->model->PhaseCount : 5;
}

double ComponentEaf(const core::ComponentRecord* component) {
  float nominal = core::ComponentNominalPdToP5(component);
  // The zero test must come before the division; a component without nominal effort answers 0
  // instead of an infinity or NaN.
  if (nominal == 0) return 0;
  return core::ComponentPhaseEffortSum(component, 1, LastDevelopmentPhase()) / nominal;
}

std::string PhaseAbbrev(int phase) { return core::ModelPhaseAbbrev(phase); }

std::string EnabledPhaseCodes(int first, int last) {
  std::string text;
  for (int p = first; p <= last; ++p) {
    if (!core::PhaseEnabled(p)) continue;
    // The plus goes in only after some code is present, so a disabled first phase leaves no
    // leading plus and a disabled middle one no double plus.
    if (!text.empty()) text += '+';
    text += PhaseAbbrev(p);
  }
  return text;
}

std::string EnabledPhaseList(std::initializer_list<int> phases) {
  // The codes are gathered before joining because the separator depends on which code turns out to
  // be last. Three codes give "A, B & C", two give "A & B", and one stands alone.
  std::vector<std::string> codes;
  for (int p : phases) {
    if (core::PhaseEnabled(p)) codes.push_back(PhaseAbbrev(p));
  }
  std::string text;
  for (size_t i = 0; i < codes.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == codes.size() ? " & " : ", ") + codes[i];
  }
  return text;
}

std::string InitialPhaseList() { return EnabledPhaseList({0, 1, 6}); }

std::string InitialPhasesInWords() {
  std::vector<std::string> codes;
  for (int p : {0, 1, 6}) {
    if (core::PhaseEnabled(p)) codes.push_back(PhaseAbbrev(p));
  }
  std::string text;
  for (size_t i = 0; i < codes.size(); ++i) {
    // Two codes join as "A and B". Three take a comma before the "and" too: "A, B, and C".
    if (i > 0) text += codes.size() > 2 ? ", " : " ";
    if (i > 0 && i + 1 == codes.size()) text += "and ";
    text += codes[i];
  }
  return text;
}

std::string DistributionText(const core::DistributionRecord& d, const char* triangular) {
  // Formatting pads to 8 places, and the blanks are trimmed so that the values sit tight between
  // the commas.
  auto n = [](double v) { return core::TrimLeading(core::FormatReal(8, 0, v)); };
  switch (d.shape) {
    case core::kShapeUniform: return "Uniform(" + n(d.uniformMin) + "," + n(d.uniformMax) + ")";
    case core::kShapeTriangular:
      return std::string(triangular) + "(" + n(d.triangularMin) + "," + n(d.triangularLikely) + "," +
             n(d.triangularMax) + ")";
    case core::kShapeTrapezoidal:
      return "Trap(" + n(d.trapezoidMin) + "," + n(d.trapezoidLower) + "," + n(d.trapezoidUpper) + "," +
             n(d.trapezoidMax) + ")";
    case core::kShapeNormal: return "Normal(" + n(d.normalMean) + "," + n(d.normalSd) + ")";
    default: return "";
  }
}

const core::DistributionRecord& SizeDriverDistribution(const core::ComponentRecord* component, int driver,
                                                       int complexity, int reuse) {
  // The indexes go straight into the array without a range test, so callers must stay within its
  // bounds. The result refers to the component's own data and lasts no longer than the component.
  return component->sizedriverdist[driver][complexity][reuse];
}

namespace {

// Rows follow the factor index. Column 0 holds the factor's name and columns 1 to 6 its rating
// descriptions, so the order of both is part of the lookup.
constexpr const char* kScaleFactorTexts[5][7] = {
    {"Precedentedness", "Thoroughly Unprecedented", "Largely Unprecedented", "Somewhat Unprecedented",
     "Generally Familiar", "Largely Familiar", "Thoroughly Familiar"},
    {"Development Flexibility", "Rigorous", "Occasional Relaxation", "Some Relaxation", "General Conformity",
     "Some Conformity", "General Goals"},
    {"Architecture / Risk Resolution", "Little (20%)", "Some (40%)", "Often (60%)", "Generally (75%)",
     "Mostly (90%)", "Full (100%)"},
    {"Team Cohesion", "Very Difficult Interactions", "Some Difficult Interactions", "Basically Cooperative",
     "Largely Cooperative", "Highly Cooperative", "Seamless Interactions"},
    {"Process Maturity", "SEI CMM Level 1 (lower half)", "SEI CMM Level 1 (upper half)", "SEI CMM Level 2",
     "SEI CMM Level 3", "SEI CMM Level 4", "SEI CMM Level 5"},
};

}  // namespace

std::string ScaleFactorText(int factor, int rating) {
  if (factor < 0 || factor > 4 || rating < 0 || rating > 6) return {};
  return kScaleFactorTexts[factor][rating];
}

}  // namespace reports
