/*
 * Works out the duration, effort multiplier and cost of a phase range under a different schedule,
 * around one shared state object holding the range, the schedule factor and the multiplier.
 * ComputeNominalBaseline comes first, once the range is set, because it stores the nominal tables
 * and phase efforts the later steps read. ConstrainedDuration then rebuilds the start times from
 * those tables, while the curve functions work on their arguments alone. UniformPhaseCosts has to
 * fill the cost rates before ConstrainedCost multiplies them.
 */
#include "core/ScheduleTradeoff.h"

#include <algorithm>
#include <cmath>

#include "core/Calculate.h"
#include "core/Component.h"
#include "core/Hooks.h"
#include "core/Params.h"
#include "models/BuiltinModels.h"

namespace tradeoff {

namespace {

constexpr float kDefinedMultiplier = 0.000099f;
// Neighbouring ratings no further apart than this are not interpolated between, which keeps the
// divisor in Interpolate away from 0.
constexpr float kFlatStretch = 0.01f;

// Puts back the top component's SCED development setting and the estimate's
// schedule percentage when it leaves scope, however it leaves; the estimate
// then needs calculating again.
class ScedSettingScope {
 public:
  explicit ScedSettingScope(core::EstimateRecord& e)
      : e_(e),
        top_(*e.topcomponent),
        inherit_(top_.drivers->devinherit[models::kSCED]),
        rated_(top_.drivers->devrated[models::kSCED]),
        rating_(top_.drivers->devrating[models::kSCED]),
        value_(top_.drivers->devvalue[models::kSCED]),
        percent_(e.scedfactor) {}
  ~ScedSettingScope() {
    core::DriverSettings& top = top_.drivers.Edit();
    top.devinherit[models::kSCED] = inherit_;
    top.devrated[models::kSCED] = rated_;
    top.devrating[models::kSCED] = rating_;
    top.devvalue[models::kSCED] = value_;
    e_.scedfactor = percent_;
    e_.needscalc = 1;
  }
  ScedSettingScope(const ScedSettingScope&) = delete;
  ScedSettingScope& operator=(const ScedSettingScope&) = delete;

 private:
  core::EstimateRecord& e_;
  core::ComponentRecord& top_;
  uint8_t inherit_, rated_, rating_;
  float value_, percent_;
};

// The results on hand serve as the nominal ones when SCED is effectively rated 3 and no
// calculation is pending; otherwise a separate run is needed.
bool NominalCalculationNeeded(core::EstimateRecord& e) {
  bool sameasdev = false, rated = false;
  uint8_t rating = 0;
  float value = 0;
  core::EffectiveDriverRating(e.topcomponent, models::kSCED, true, sameasdev, rated, rating, value);
  return !(rated && rating == 3) || e.needscalc != 0;
}

// Calculates with SCED at Nominal and copies the baseline; the scope puts the
// user's setting back before the caller recalculates.
bool CalculateNominal(core::EstimateRecord& e) {
  // Has to be declared before the edits below, because it saves the values it finds at
  // construction.
  const ScedSettingScope restore(e);
  core::DriverSettings& top = e.topcomponent->drivers.Edit();
  top.devinherit[models::kSCED] = 0;
  top.devrated[models::kSCED] = 1;
  top.devrating[models::kSCED] = 3;
  bool failed = true;
  core::CalculateEstimate(failed);
  // Copied while the nominal results are still in the estimate, since the caller's recalculation
  // overwrites them. A failed run is copied too.
  CopyBaseline(e, state().BaselineEstimate);
  return !failed;
}

// Phases outside the chosen range keep an effort of 0. ConstrainedCost reads these values, so a
// changed range needs a new sum. While either end is still 7, everything stays 0.
void SumNominalRange() {
  TradeoffState& s = state();
  s.NominalPhaseEfforts.fill(0.0f);
  s.NominalRangeEffort = 0.0f;
  if (s.ConstrainFirstPhase > 6 || s.ConstrainLastPhase > 6) return;
  for (int p = s.ConstrainFirstPhase; p <= s.ConstrainLastPhase; ++p) {
    s.NominalPhaseEfforts[p] = NominalPhaseEffort(p);
    s.NominalRangeEffort += s.NominalPhaseEfforts[p];
  }
}

// The start comes from b but the duration from the shared baseline, so b has to be
// state().BaselineEstimate for the two to match.
float End(const Baseline& b, int phase, int increment) {
  return b.phasestart[phase][increment] + ScaledDuration(phase, increment);
}

// Phases after the first of an increment follow each other with their delays.
void ChainPhases(Baseline& b, int i, int first) {
  // With phaseCount 4 and a TX phase, the chain runs up to phase 4 and then goes straight to 6,
  // leaving phase 5 untouched.
  const int n = b.phaseCount;
  for (int p = first + 1; p <= n; ++p) b.phasestart[p][i] = End(b, p - 1, i) + b.delay[p][i];
  if (b.hasTX) b.phasestart[6][i] = End(b, n, i) + b.delay[6][i];
}

// The month increment i may start at, from its milestone in increment i - 1.
float ReferenceTime(const Baseline& b, int i) {
  int m = b.milestone[i];
  // A milestone past the model's last one is pulled back to it, but 8 passes through and reaches
  // the default case.
  if (m > b.lastMilestone && m != 8) m = b.lastMilestone;
  const int prev = i - 1;
  // From increment 3 on, the previous increment itself began at the start point and did not run
  // the work before it, so its own start is the reference rather than a point in earlier work.
  const bool sameStart = i >= 3 && b.startpoint == m;
  switch (m) {
    case 0: return b.phasestart[0][prev];
    case 1: return sameStart ? b.phasestart[1][prev] : End(b, 0, prev);
    // If phase 1 of the previous increment starts at month 4 and lasts 2 scaled months, the
    // reference is 4 + 0.75 * 2 = 5.5.
    case 2: return sameStart ? b.phasestart[1][prev] : b.phasestart[1][prev] + 0.75f * ScaledDuration(1, prev);
    case 3: return sameStart ? b.phasestart[2][prev] : End(b, 1, prev);
    case 4:
    case 5:
    case 6:
    case 7: return End(b, m - 2, prev);
    default: return End(b, 6, prev);
  }
}

int FirstPhase(int startpoint) {
  if (startpoint == 1 || startpoint == 2) return 1;
  return startpoint == 3 ? 2 : 0;
}

float Within(float months) { return months > kLongestDuration ? 0.0f : months; }

// Only increments that have a product-design phase count for its earliest
// start: later increments that start past it keep a start of 0 there.
bool HasDesignPhase(const Baseline& b, int i) { return i == 1 || FirstPhase(b.startpoint) <= 1; }

TimelineEnds Ends(const Baseline& b) {
  const int a = b.hasTX ? 6 : b.phaseCount;
  float withTX = 0.0f, development = 0.0f, design = kLongestDuration;
  for (int i = 1; i <= b.increments; ++i) {
    withTX = std::max(withTX, End(b, a, i));
    development = std::max(development, End(b, b.phaseCount, i));
    if (HasDesignPhase(b, i)) design = std::min(design, b.phasestart[1][i]);
  }
  TimelineEnds ends;
  ends.withTX = Within(withTX);
  ends.development = Within(development);
  ends.earliestDesign = design;
  ends.withTXFromDesign = ends.withTX - design;
  ends.developmentFromDesign = ends.development - design;
  return ends;
}

bool Defined(float em) { return em > kDefinedMultiplier; }

float Interpolate(float x, float x0, float x1, float y0, float y1) { return y0 + (y1 - y0) * (x - x0) / (x1 - x0); }

}  // namespace

TradeoffState& state() {
  static TradeoffState s;
  return s;
}

void ResetTradeoff() { state() = TradeoffState{}; }

void CopyBaseline(const core::EstimateRecord& e, Baseline& b) {
  // Clears old start times and restores the default shape of 4 phases, no TX and last milestone 8,
  // which stays in force when the estimate has no model.
  b = Baseline{};
  b.increments = static_cast<uint8_t>(std::clamp<int>(e.increments, 1, core::kIncrementMax));
  b.startpoint = e.startpoint;
  b.milestone = e.milestone;
  b.delay = e.delay;
  b.effort = e.effort;
  b.duration = e.duration;
  b.breakageeffort = e.breakageeffort;
  b.completion = e.completion;
  if (const models::ModelRecord* m = e.model) {
    b.phaseCount = std::clamp<int>(m->PhaseCount, 1, 5);
    b.hasTX = m->TaxPhaseEnabled != 0;
    b.lastMilestone = m->LastMilestone;
  }
  for (int p = 0; p < core::kResultRows; ++p) b.phaseUsed[p] = core::EstPhaseEnabled(&e, p);
}

bool ComputeNominalBaseline() {
  core::EstimateRecord& e = *core::curest;
  TradeoffState& s = state();
  s.DevelopmentPhaseCount = static_cast<uint8_t>(std::clamp<int>(e.model->PhaseCount, 1, 5));
  bool ok = true;
  if (NominalCalculationNeeded(e)) {
    ok = CalculateNominal(e);
    if (ok) {
      // The nominal run overwrote the estimate's results, so they are calculated again under the
      // restored setting. After a failed nominal run this is skipped and needscalc stays 1.
      bool failed = true;
      core::CalculateEstimate(failed);
      core::hooks().AutoEstimate();
    }
  } else {
    CopyBaseline(e, s.BaselineEstimate);
  }
  SumNominalRange();
  return ok;
}

// Follows the column 0 rule of BaseOf in Results.cpp, but reads the baseline and does not
// range-check phase or increment.
float NominalIncrementEffort(int increment, int phase) {
  const Baseline& b = state().BaselineEstimate;
  float effort = b.effort[phase][increment];
  if (increment == 1 && b.increments > 1 && (phase <= 1 || phase == 6)) effort += b.effort[phase][0];
  return effort;
}

float NominalBreakageEffort(int increment, int phase) {
  const Baseline& b = state().BaselineEstimate;
  if (increment == 1 || phase == 0 || phase == 6 || !b.phaseUsed[phase]) return 0.0f;
  return b.breakageeffort[phase][increment];
}

float NominalPhaseEffort(int phase) {
  const Baseline& b = state().BaselineEstimate;
  float sum = 0.0f;
  for (int i = 1; i <= b.increments; ++i) sum += NominalIncrementEffort(i, phase) + NominalBreakageEffort(i, phase);
  return sum;
}

float ScaledDuration(int phase, int increment) {
  return state().BaselineEstimate.duration[phase][increment] * state().ConstrainScheduleFactor;
}

void ComputeScaledTimeline() {
  Baseline& b = state().BaselineEstimate;
  b.phasestart[0][1] = std::max(0.0f, b.delay[0][1]);
  ChainPhases(b, 1, 0);
  const int d = FirstPhase(b.startpoint);
  // Rising order matters, because each increment takes its reference time from the starts just
  // written for the one before.
  for (int i = 2; i <= b.increments; ++i) {
    const float t = ReferenceTime(b, i);
    // Phases 0 and 1 are cleared before the first phase is written, since that phase may be either
    // of them.
    b.phasestart[0][i] = 0.0f;
    b.phasestart[1][i] = 0.0f;
    b.phasestart[d][i] = std::max(0.0f, t + b.delay[d][i]);
    ChainPhases(b, i, d);
  }
  state().Ends = Ends(b);
}

// Rebuilds the timeline on each call, so a changed ConstrainScheduleFactor takes effect here. A
// range that does not start at phase 0 is measured from the earliest start of phase 1.
float ConstrainedDuration() {
  ComputeScaledTimeline();
  const TradeoffState& s = state();
  const bool withTX = s.ConstrainLastPhase == 6;
  if (s.ConstrainFirstPhase == 0) return withTX ? s.Ends.withTX : s.Ends.development;
  return withTX ? s.Ends.withTXFromDesign : s.Ends.developmentFromDesign;
}

ScedCurve ModelScedCurve(const models::ModelRecord& model) {
  ScedCurve curve;
  for (int r = 0; r < models::kRatingCount; ++r) {
    curve.em[r] = model.DevMultipliers[models::kSCED][r];
    curve.s[r] = model.ScedScheduleFactor[r];
  }
  return curve;
}

// Between schedules 0.8 and 1.0 with multipliers 1.2 and 1.0, f = 0.9 lies halfway and gives 1.1.
// Stretches where the schedule falls from one rating to the next are skipped.
float SCEDMultiplierForSchedule(const ScedCurve& c, float f) {
  for (int r = 0; r <= 6; ++r) {
    const float s0 = c.s[r], s1 = c.s[r + 1];
    if (s0 > 0.0f && s1 > 0.0f && s1 - s0 > kFlatStretch && s0 <= f && f <= s1) {
      return Interpolate(f, s0, s1, c.em[r], c.em[r + 1]);
    }
  }
  return 0.0f;
}

float ScheduleForSCEDMultiplier(const ScedCurve& c, float x) {
  for (int r = 0; r <= 6; ++r) {
    const float e0 = c.em[r], e1 = c.em[r + 1];
    if (!Defined(e0) || !Defined(e1) || std::fabs(e0 - e1) <= kFlatStretch) continue;
    // The multiplier may fall or rise along the ratings, hence min and max. If x lies on two
    // stretches, the one with the lower ratings wins.
    if (std::min(e0, e1) <= x && x <= std::max(e0, e1)) return Interpolate(x, e0, e1, c.s[r], c.s[r + 1]);
  }
  return 0.0f;
}

// A single stretch must pass both tests; two stretches that each pass one are not enough.
bool ScedCurveUsable(const ScedCurve& c) {
  for (int r = 0; r <= 6; ++r) {
    const bool defined = Defined(c.em[r]) && Defined(c.em[r + 1]) && c.s[r] > 0.0f && c.s[r + 1] > 0.0f;
    if (defined && c.s[r + 1] - c.s[r] > kFlatStretch && std::fabs(c.em[r] - c.em[r + 1]) > kFlatStretch) return true;
  }
  return false;
}

bool UniformPhaseCosts() {
  TradeoffState& s = state();
  // -1 marks a used phase whose cost no leaf has given yet; the first leaf sets it and later ones
  // are compared with it.
  for (int p = 0; p < core::kResultRows; ++p) s.PhaseCostPerPM[p] = core::PhaseEnabled(p) ? -1 : 0;
  const int16_t count = core::ListComponentsPreOrder();
  for (int k = 1; k <= count; ++k) {
    core::ComponentRecord* c = core::PreOrderList[k];
    if (c == nullptr || c->firstchild != nullptr) continue;
    for (int p = 0; p < core::kResultRows; ++p) {
      if (!core::PhaseEnabled(p)) continue;
      const int32_t cost = core::CostPerPersonMonth(c, p);
      if (s.PhaseCostPerPM[p] == -1) {
        s.PhaseCostPerPM[p] = cost;
      } else if (s.PhaseCostPerPM[p] != cost) {
        // Returning here leaves PhaseCostPerPM partly filled, so its rates hold for the whole
        // estimate after a true result only.
        return false;
      }
    }
  }
  return true;
}

// A phase costing 8000 per person-month with 10 nominal person-months and a multiplier of 1.2 adds
// 96000. A last phase of 7 or a reversed range gives 0.
float ConstrainedCost() {
  const TradeoffState& s = state();
  if (s.ConstrainLastPhase < s.ConstrainFirstPhase || s.ConstrainLastPhase > 6) return 0.0f;
  float cost = 0.0f;
  for (int p = s.ConstrainFirstPhase; p <= s.ConstrainLastPhase; ++p) {
    if (core::PhaseEnabled(p)) {
      cost += static_cast<float>(s.PhaseCostPerPM[p]) * s.NominalPhaseEfforts[p] * s.ConstrainEM;
    }
  }
  return cost;
}

}  // namespace tradeoff
