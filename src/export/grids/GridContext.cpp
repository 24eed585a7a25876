/*
 * Gathers what a grid routine needs into one context and connects it to the core's global state.
 * MakeGridContext captures the estimate, its model, the component order and the present display
 * settings; ScopedGridState later puts the estimate and settings into those globals and restores
 * the earlier values when it ends. The other functions answer questions about phases and build
 * heading texts from the context, several with a fallback when there is no model.
 */
#include "export/grids/GridContext.h"

#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"

namespace exports {

namespace {

void ApplyDisplay(const DisplayPreferences& display) {
  core::EffortInPersonHoursChecked = display.effortInPersonHours;
  core::EffortExtraPrecisionChecked = display.effortExtraPrecision;
  core::ProductivityPerHourChecked = display.productivityPerHour;
  core::ProductivityOnDevelopedSizeChecked = display.productivityOnDevelopedSize;
}

}  // namespace

DisplayPreferences DisplayPreferences::Current() {
  DisplayPreferences display;
  display.effortInPersonHours = core::EffortInPersonHoursChecked;
  display.effortExtraPrecision = core::EffortExtraPrecisionChecked;
  display.productivityPerHour = core::ProductivityPerHourChecked;
  display.productivityOnDevelopedSize = core::ProductivityOnDevelopedSizeChecked;
  return display;
}

// A null estimate gives a context with the display settings but no model, no components and a
// phase count of 0.
GridContext MakeGridContext(core::EstimateRecord* estimate) {
  GridContext context;
  context.estimate = estimate;
  context.model = estimate != nullptr ? estimate->model : nullptr;
  context.phaseCount = context.model != nullptr ? context.model->PhaseCount : 0;
  context.display = DisplayPreferences::Current();
  if (estimate == nullptr) return context;
  // ListComponentsPreOrder takes no estimate, so the wanted one has to be current during the walk.
  // The list counts from 1, and its pointers are copied out because the next walk refills it.
  core::EstimateRecord* previous = core::curest;
  core::curest = estimate;
  const int count = core::ListComponentsPreOrder();
  for (int i = 1; i <= count && core::PreOrderList[static_cast<size_t>(i)] != nullptr; ++i) {
    context.components.push_back(core::PreOrderList[static_cast<size_t>(i)]);
  }
  core::curest = previous;
  return context;
}

// The initializers save the old values before the body overwrites them, so nested scopes unwind in
// reverse order.
ScopedGridState::ScopedGridState(const GridContext& context)
    : previousEstimate_(core::curest), previousDisplay_(DisplayPreferences::Current()) {
  core::curest = context.estimate;
  ApplyDisplay(context.display);
}

ScopedGridState::~ScopedGridState() {
  core::curest = previousEstimate_;
  ApplyDisplay(previousDisplay_);
}

bool IsCosysmo(const GridContext& context) { return context.model != nullptr && context.model->ModelKind == 3; }

bool GridPhaseEnabled(const GridContext& context, int phase) {
  return core::EstPhaseEnabled(context.estimate, phase);
}

// Phase 7 is left out; a grid with a maintenance column asks for it separately.
std::vector<int> EnabledPhases(const GridContext& context) {
  std::vector<int> phases;
  for (int phase = 0; phase <= 6; ++phase) {
    if (GridPhaseEnabled(context, phase)) phases.push_back(phase);
  }
  return phases;
}

std::string PhaseCode(const GridContext& context, int phase) {
  if (context.model == nullptr || phase < 0 || phase > 7) return {};
  return core::TrimTrailing(core::FieldText(context.model->PhaseAbbrev[static_cast<size_t>(phase)]));
}

std::string PhaseTitle(const GridContext& context, int phase) {
  if (context.model == nullptr || phase < 0 || phase > 7) return {};
  return core::TrimTrailing(core::FieldText(context.model->PhaseNames[static_cast<size_t>(phase)]));
}

std::string UnitAbbrev(const GridContext& context) { return context.display.effortInPersonHours ? "PH" : "PM"; }

std::string UnitName(const GridContext& context) {
  return context.display.effortInPersonHours ? "Person-Hours" : "Person-Months";
}

std::string Currency(const GridContext& context) {
  if (context.model == nullptr) return " ";
  return std::string(1, context.model->Currency.Chars[0]);
}

int FirstPhase(const GridContext& context) { return GridPhaseEnabled(context, 0) ? 0 : 1; }

int LastPhase(const GridContext& context) { return GridPhaseEnabled(context, 6) ? 6 : context.phaseCount; }

// With phases 0 and 6 off and a phase count of 4, the label joins the codes of phases 1 and 4.
std::string RangeLabel(const GridContext& context) {
  return PhaseCode(context, FirstPhase(context)) + " to " + PhaseCode(context, LastPhase(context));
}

}  // namespace exports
