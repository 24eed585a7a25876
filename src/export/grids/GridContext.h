#pragma once
// What a grid routine reads, handed to it explicitly: the estimate whose
// report is tabulated, its model, its components in pre-order, the model's
// development phase count and the display preferences. The heading pieces
// that several grids share are built from the context.
//
// The number formatters and result accessors of the estimation core read the
// current estimate and the display settings; GridReport makes the context's
// estimate current and its preferences the settings in force while a routine
// runs (ScopedGridState) and puts both back afterwards.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Estimate.h"

namespace exports {

struct DisplayPreferences {
  bool effortInPersonHours = false;
  bool effortExtraPrecision = false;
  bool productivityPerHour = false;
  bool productivityOnDevelopedSize = false;

  // The settings in force now.
  static DisplayPreferences Current();
};

struct GridContext {
  core::EstimateRecord* estimate = nullptr;
  models::ModelRecord* model = nullptr;
  std::vector<core::ComponentRecord*> components;  // pre-order, top first
  int phaseCount = 0;                              // development phases 1..n
  DisplayPreferences display;
};

// The context of an estimate with the settings in force now: its components
// listed in pre-order (the shared walk list is refilled for it).
GridContext MakeGridContext(core::EstimateRecord* estimate);

// While it lives, the context's estimate is the current estimate and its
// display preferences are the settings in force.
class ScopedGridState {
 public:
  explicit ScopedGridState(const GridContext& context);
  ~ScopedGridState();
  ScopedGridState(const ScopedGridState&) = delete;
  ScopedGridState& operator=(const ScopedGridState&) = delete;

 private:
  core::EstimateRecord* previousEstimate_;
  DisplayPreferences previousDisplay_;
};

// ---- Heading pieces ---------------------------------------------------------

bool IsCosysmo(const GridContext& context);
bool GridPhaseEnabled(const GridContext& context, int phase);
// The enabled phases among 0..6, in phase order.
std::vector<int> EnabledPhases(const GridContext& context);
// The model's two-character code and name of phase 0..7, trailing blanks
// removed.
std::string PhaseCode(const GridContext& context, int phase);
std::string PhaseTitle(const GridContext& context, int phase);
// "PM" or "PH"; "Person-Months" or "Person-Hours".
std::string UnitAbbrev(const GridContext& context);
std::string UnitName(const GridContext& context);
// The model's currency symbol, one character.
std::string Currency(const GridContext& context);
// First phase: 0 when phase 0 takes part, else 1; last phase: 6 when TX takes
// part, else n. The range label is "RQ to TX" and the like.
int FirstPhase(const GridContext& context);
int LastPhase(const GridContext& context);
std::string RangeLabel(const GridContext& context);
// A cost in thousands of the currency.
inline double Thousands(double value) { return value / 1000.0; }

}  // namespace exports
