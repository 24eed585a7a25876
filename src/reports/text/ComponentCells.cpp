/*
 * Builds the text cells and ratios that reports print for one component. A driver cell joins an
 * inherited mark, nine characters of development setting and six of maintenance setting; a cost
 * cell frames its amount with marks. The ratio functions divide sums over phases 1 to 5, or phase
 * 7 for maintenance, by a nominal effort, a size or an effort. No state is kept here between
 * calls.
 */
#include "reports/text/ComponentCells.h"

#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Power.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "reports/text/TextReportSupport.h"

namespace reports::text {

namespace {

// Figures below this count as undefined, so 0 does too.
constexpr float kUndefined = 9.9e-5f;

std::string DevelopmentPart(core::ComponentRecord* c, int d) {
  bool same = false;
  bool rated = false;
  uint8_t rating = 0;
  float value = 0;
  core::EffectiveDriverRating(c, d, true, same, rated, rating, value);
  // A rated driver prints its level name, provided its multiplier is defined; an unrated one
  // prints its value in nine columns.
  if (rated) {
    if (core::DriverMultiplier(c, d, true, 1) < kUndefined) return "undefined";
    return core::Concat({" ", core::RatingLevelNameLower(static_cast<core::RatingLevel>(rating), true)});
  }
  return value < kUndefined ? "undefined" : core::FormatReal(9, 2, value);
}

std::string MaintenancePart(core::ComponentRecord* c, int d) {
  if (d == kScedSlot) {
    // A factor of 0.85 gives "   85%". Within 0.01 of 100 percent the cell shows six blanks, which
    // keeps its width.
    float percent = core::ScheduleConstraintFactor() * 100;
    bool plain = percent >= 99.99f && percent <= 100.01f;
    return plain ? std::string(6, ' ') : core::FormatReal(5, 0, percent) + "%";
  }
  bool ada = core::curest != nullptr && core::curest->model != nullptr && core::curest->model->ModelKind == 1;
  if (core::MaintenanceSameAsDevelopment(c, d) || (d == kModpSlot && ada)) return std::string(6, ' ');
  bool same = false;
  bool rated = false;
  uint8_t rating = 0;
  float value = 0;
  core::EffectiveDriverRating(c, d, false, same, rated, rating, value);
  // A blank and the mark take two of the six columns, which leaves four for the setting, as in
  // "(un)".
  std::string part = core::Concat({" ", Mark(c->drivers->mninherit[static_cast<size_t>(d)] != 0)});
  if (rated) {
    bool undefined = core::DriverMultiplier(c, d, false, 1) < kUndefined;
    return part + (undefined ? "(un)" : core::RatingLevelNameLower(static_cast<core::RatingLevel>(rating), false));
  }
  return part + (value < kUndefined ? "(un)" : core::FormatReal(4, 2, value));
}

}  // namespace

std::string Mark(bool set, char mark) { return std::string(1, set ? mark : ' '); }

std::string DriverCell(core::ComponentRecord* c, int d) {
  return Mark(c->drivers->devinherit[static_cast<size_t>(d)] != 0) + DevelopmentPart(c, d) + MaintenancePart(c, d);
}

std::string CostCell(core::ComponentRecord* c, int p) {
  // A labour mix puts < and > around the amount; without one both places stay blank, so the width
  // holds.
  bool mix = c->labormix[static_cast<size_t>(p)] != 0;
  return Mark(c->costinherit[static_cast<size_t>(p)] != 0) + Mark(mix, '<') + Currency() +
         core::FormatReal(5, 0, static_cast<float>(core::CostPerPersonMonth(c, p))) + Mark(mix, '>');
}

float DevelopmentEaf(const core::ComponentRecord* c) {
  float nominal = core::ComponentNominalPdToP5(c);
  return nominal == 0 ? 0.0f : core::ComponentPhaseEffortSum(c, 1, 5) / nominal;
}

float MaintenanceEaf(const core::ComponentRecord* c) {
  float nominal = core::ComponentNominalMn(c);
  return nominal == 0 ? 0.0f : core::ComponentPhaseEffortSum(c, 7, 7) / nominal;
}

float SizePerEffort(const core::ComponentRecord* c) {
  return core::SafeDivide(static_cast<float>(core::ComponentDevelopedSize(c)), core::ComponentPhaseEffortSum(c, 1, 5));
}

float CostPerSize(const core::ComponentRecord* c) {
  double size = core::ComponentDevelopedSize(c);
  return size == 0 ? 0.0f : static_cast<float>(core::ComponentPhaseCostSum(c, 1, 5) / size);
}

}  // namespace reports::text
