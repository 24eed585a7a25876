#pragma once
// The schedule trade-off: what compressing or stretching the schedule of the
// current estimate costs. The estimate is calculated once with SCED at
// Nominal; a private copy of its schedule inputs and nominal results (the
// baseline) then gives, for any schedule fraction f (1.0 = nominal), the
// duration of a range of phases by re-running the increment timeline with
// every phase duration multiplied by f, and for any SCED effort multiplier
// the effort and the cost. The model's SCED rating table links the two.
//
// Results are single precision, as the estimate's are.
#include <array>
#include <cstdint>

#include "core/Estimate.h"

namespace models {
struct ModelRecord;
}

namespace tradeoff {

// No phase range chosen yet.
inline constexpr uint8_t kPhaseNotChosen = 7;
// Durations beyond this many months count as 0.
inline constexpr float kLongestDuration = 32000.0f;

// The schedule inputs and nominal results of the estimate, copied when the
// baseline is built, and the start times the scaled timeline writes.
struct Baseline {
  uint8_t increments = 1;          // 1..20
  uint8_t startpoint = 0;          // 0 SDR, 1 SSR, 2 PDW, 3 PDR
  std::array<uint8_t, core::kIncrementMax + 1> milestone{};  // [2..20]
  core::PhaseByColumn delay{};     // [0..6][1..20]
  core::PhaseByColumn effort{};    // [0..6][0..20]
  core::PhaseByColumn duration{};  // [0..6][0..20]
  core::BreakageTable breakageeffort{};  // [1..5][2..20]
  float completion = 0;
  core::PhaseByColumn phasestart{};  // [0..6][1..20], written by the timeline
  // The model's shape: development phases 1..phaseCount, the TX phase, the
  // last milestone an increment may start at.
  int phaseCount = 4;
  bool hasTX = false;
  int lastMilestone = 8;
  std::array<bool, core::kResultRows> phaseUsed{};
};

// The ends of the scaled timeline over all increments.
struct TimelineEnds {
  float withTX = 0;              // end of the range with TX (0 beyond 32,000)
  float development = 0;         // end of development (0 beyond 32,000)
  float earliestDesign = 0;      // earliest start of product design
  float withTXFromDesign = 0;    // the two ends measured from it
  float developmentFromDesign = 0;
};

// The model's SCED table: for each rating 0..7 the effort multiplier and the
// schedule fraction; a rating is defined when its multiplier is at least
// 0.000099.
struct ScedCurve {
  std::array<float, models::kRatingCount> em{};
  std::array<float, models::kRatingCount> s{};
};

struct TradeoffState {
  uint8_t ConstrainFirstPhase = kPhaseNotChosen;  // 0 (RQ included) or 1
  uint8_t ConstrainLastPhase = kPhaseNotChosen;   // 6 (TX included) or DevelopmentPhaseCount
  uint8_t DevelopmentPhaseCount = 4;
  float ConstrainEM = 1.0f;
  float ConstrainScheduleFactor = 1.0f;
  Baseline BaselineEstimate;
  std::array<float, core::kResultRows> NominalPhaseEfforts{};
  float NominalRangeEffort = 0;
  std::array<int32_t, core::kResultRows> PhaseCostPerPM{};
  TimelineEnds Ends;
};
TradeoffState& state();
// Program start: no range chosen, no baseline.
void ResetTradeoff();

// Calculates the current estimate with SCED at Nominal when it must, copies
// the baseline, puts the user's SCED setting back (also when the calculation
// throws) and recalculates. False when the nominal calculation failed.
bool ComputeNominalBaseline();
// The baseline's shape and copies from an estimate already calculated.
void CopyBaseline(const core::EstimateRecord& estimate, Baseline& baseline);

float NominalIncrementEffort(int increment, int phase);
float NominalBreakageEffort(int increment, int phase);
float NominalPhaseEffort(int phase);
float ScaledDuration(int phase, int increment);
// Recomputes the baseline's start times at the current schedule fraction and
// the ends in state().Ends.
void ComputeScaledTimeline();
// The duration in months of the chosen range at the current schedule fraction.
float ConstrainedDuration();

ScedCurve ModelScedCurve(const models::ModelRecord& model);
// The effort multiplier for a schedule fraction and back, interpolated along
// the curve; 0 outside its defined ratings. Flat stretches are skipped.
float SCEDMultiplierForSchedule(const ScedCurve& curve, float f);
float ScheduleForSCEDMultiplier(const ScedCurve& curve, float x);
// Whether the curve has a stretch to move along in both directions (a flat
// table, or one with a single defined rating, has none).
bool ScedCurveUsable(const ScedCurve& curve);

// True when every leaf has the same cost per person-month in each used phase
// (filling PhaseCostPerPM).
bool UniformPhaseCosts();
float ConstrainedCost();

}  // namespace tradeoff
