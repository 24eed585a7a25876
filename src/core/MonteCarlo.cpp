/*
 * Turns the distribution records of the current estimate's component tree into size inputs and
 * stores the results of trials. SetInputs walks the tree and fills the inputs with random draws or
 * means; DrawnInputs and PrepareDraws list the inputs and their ready-made draws, so that a caller
 * can repeat trials without another walk. All of this works on the shared curest. ClearTrials has
 * to size the arrays before a trial is recorded, and a calculation pass has to run between setting
 * the inputs and RecordTrial.
 */
#include "core/MonteCarlo.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/Power.h"
#include "core/ProgramProfile.h"
#include "core/Results.h"
#include "core/Sampling.h"
#include "core/SizeTotal.h"
#include "core/Sizes.h"
#include "core/UiState.h"

namespace core {

namespace {

bool IsLeafComponent(const ComponentRecord* c) { return c->firstchild == nullptr; }

// The model's range of size-driver cells, held to the record's bounds.
struct CellRange {
  int drivers = 0, classes = 0, reuse = 0;
};

// Dereferences curest and its model without a test, so both must exist. A count of 0 or below
// gives an empty range, and ForEachCell then visits nothing.
CellRange ModelCells() {
  const models::ModelRecord& m = *curest->model;
  return {std::clamp<int>(m.ProxyCount, 0, kSizeDriverMax), std::clamp<int>(m.ComplexityCount, 0, kComplexityClassMax),
          std::clamp<int>(m.ReuseClassCount, 0, kReuseClassMax)};
}

// Indices start at 1 and the last one runs fastest: (1,1,1), (1,1,2) and so on. Draws follow this
// order, so changing it would hand the same random sequence to other cells.
template <class F>
void ForEachCell(const CellRange& r, F f) {
  for (int a = 1; a <= r.drivers; ++a) {
    for (int b = 1; b <= r.classes; ++b) {
      for (int c = 1; c <= r.reuse; ++c) f(a, b, c);
    }
  }
}

bool HasUncertainSize(const ComponentRecord* c, const CellRange& r) {
  if (!c->sizedriversizing) return c->slocdist.shape != kShapePoint;
  bool uncertain = false;
  ForEachCell(r, [&](int a, int b, int k) { uncertain |= c->sizedriverdist[a][b][k].shape != kShapePoint; });
  return uncertain;
}

// Stores a size input; true when its value changed.
bool StoreInput(double& field, double value) {
  // Written as a negated equality so that NaN, which equals nothing, counts as a change.
  const bool changed = !(field == value);
  field = value;
  return changed;
}

// Sets every uncertain input from its distribution record by `value`.
template <class F>
void SetInputs(F value) {
  if (curest == nullptr || curest->topcomponent == nullptr) return;
  const CellRange r = ModelCells();
  const bool proxies = curest->model->ProxiesEnabled != 0;
  bool changed = false;
  for (ComponentRecord* c : PreOrder(curest->topcomponent)) {
    const bool leaf = IsLeafComponent(c);
    if (c->sizedriversizing && leaf && proxies) {
      const auto& dist = std::as_const(*c).sizedriverdist;
      ForEachCell(r, [&](int a, int b, int k) {
        // The |= runs StoreInput for each cell; a short-circuit || would stop storing after the
        // first change.
        changed |= StoreInput(c->sizedrivercount[a][b][k], value(dist[a][b][k]));
      });
    } else if (c->sizedriversizing && c->sizedrivercount.Owned()) {
      // Counts of 0; a component without a table of its own already reads 0.
      ForEachCell(r, [&](int a, int b, int k) { changed |= StoreInput(c->sizedrivercount[a][b][k], 0.0); });
    } else if (!c->sizedriversizing) {
      // `value` is called for leaves alone, so a parent uses up no random number.
      changed |= StoreInput(c->dsi, leaf ? value(c->slocdist) : 0.0);
    }
  }
  // Told once after the whole walk, and not at all when the new inputs equal the old ones.
  if (changed) SizeInputsChanged();
}

// A parameter handed to the single-precision draws; false when it does not fit.
bool Single(double v, float& out) { return StoreSingle(out, v); }

}  // namespace

int NumberOfTrials() {
  if (!Profile().monteCarlo || AllPointEstimates()) return 1;
  switch (MonteCarloTrials) {
    case TrialChoice::Trials500: return 500;
    case TrialChoice::Trials1000: return 1000;
    case TrialChoice::Trials5000: return 5000;
    case TrialChoice::Trials10000: return 10000;
    case TrialChoice::Trials50000: return 50000;
    default: return 1;
  }
}

bool AllPointEstimates() {
  // Without an estimate there is nothing to draw, and NumberOfTrials then answers 1.
  if (curest == nullptr || curest->topcomponent == nullptr || curest->model == nullptr) return true;
  const CellRange r = ModelCells();
  for (ComponentRecord* c : PreOrder(curest->topcomponent)) {
    if (HasUncertainSize(c, r)) return false;
  }
  return true;
}

void ClearTrials() {
  EstimateRecord* e = curest;
  if (e == nullptr) return;
  e->trialcount = std::clamp(NumberOfTrials(), 1, NUMTRIALS);
  const int n = e->trialcount;
  // The four arrays get the same length, so one index stands for the same trial in each of them.
  e->mc_trials_size.Prepare(n);
  e->mc_trials_effort.Prepare(n);
  e->mc_trials_cost.Prepare(n);
  e->mc_trials_completion.Prepare(n);
}

void RecordTrial(int trial) {
  if (curest != nullptr) RecordTrialInto(*curest, trial);
}

// Reads the results from curest and writes them to `target`. The index is held to 1..NUMTRIALS,
// not to the target's trialcount, so the caller keeps it within the prepared length.
void RecordTrialInto(EstimateRecord& target, int trial) {
  EstimateRecord* e = curest;
  if (e == nullptr || e->topcomponent == nullptr || trial < 1 || trial > NUMTRIALS) return;
  // The pass just made rolled the developed sizes of the tree up.
  target.mc_trials_size[trial] = ComponentDevelopedSize(e->topcomponent);
  target.mc_trials_effort[trial] = PhaseRangeEffort(0, 6);
  target.mc_trials_cost[trial] = PhaseRangeCost(0, 6);
  target.mc_trials_completion[trial] = e->completion;
}

// Skips the components that SetInputs gives 0, so both meet the distributions in the same order.
// The pointers lead into the tree and last no longer than it does; storing through them does not
// call SizeInputsChanged.
std::vector<DrawnInput> DrawnInputs() {
  std::vector<DrawnInput> inputs;
  if (curest == nullptr || curest->topcomponent == nullptr) return inputs;
  const CellRange r = ModelCells();
  const bool proxies = curest->model->ProxiesEnabled != 0;
  for (ComponentRecord* c : PreOrder(curest->topcomponent)) {
    if (!IsLeafComponent(c)) continue;
    if (c->sizedriversizing && proxies) {
      const auto& dist = std::as_const(*c).sizedriverdist;
      ForEachCell(r, [&](int a, int b, int k) { inputs.push_back({&c->sizedrivercount[a][b][k], &dist[a][b][k]}); });
    } else if (!c->sizedriversizing) {
      inputs.push_back({&c->dsi, &c->slocdist});
    }
  }
  return inputs;
}

void DrawTrialInputs() { SetInputs([](const DistributionRecord& d) { return SampleDistribution(d); }); }

void SetInputsToMeans() { SetInputs([](const DistributionRecord& d) { return DistributionMean(d); }); }

PreparedDraw PrepareDraw(const DistributionRecord& d) {
  PreparedDraw r;
  r.kind = d.shape;
  auto& p = r.p;
  bool fits = true;
  switch (d.shape) {
    case kShapePoint: r.value = d.pointValue; return r;
    case kShapeUniform: fits = Single(d.uniformMin, p[0]) && Single(d.uniformMax, p[1]); break;
    case kShapeTriangular:
      fits = Single(d.triangularMin, p[0]) && Single(d.triangularLikely, p[1]) && Single(d.triangularMax, p[2]);
      break;
    case kShapeTrapezoidal:
      fits = Single(d.trapezoidMin, p[0]) && Single(d.trapezoidLower, p[1]) && Single(d.trapezoidUpper, p[2]) &&
             Single(d.trapezoidMax, p[3]);
      break;
    case kShapeNormal: fits = Single(d.normalMean, p[0]) && Single(d.normalSd, p[1]); break;
    default: return r;  // every draw reports the unknown shape
  }
  if (!fits) {
    // A parameter beyond the single-precision range: no draw, the mean instead.
    r.kind = kShapePoint;
    // For a uniform shape from 0 to 1e39 the upper end exceeds a float's range of about 3.4e38, so
    // each draw gives the double-precision mean 5e38.
    r.value = DistributionMean(d);
  }
  return r;
}

// A point, or a shape replaced by its mean, uses no random number. An unknown shape is logged and
// gives -999999, which the caller receives as an ordinary value.
double Draw(const PreparedDraw& d) {
  const auto& p = d.p;
  switch (d.kind) {
    case kShapePoint: return d.value;
    case kShapeUniform: return RandomUniform(p[0], p[1]);
    case kShapeTriangular: return RandomTriangular(p[0], p[1], p[2]);
    case kShapeTrapezoidal: return RandomTrapezoidal(p[0], p[1], p[2], p[3]);
    case kShapeNormal: return RandomNormal(p[0], p[1]);
    default:
      DebugLog("* * * * * * MC ERROR:");
      return -999999.0;
  }
}

// Entry i belongs to inputs[i]. The parameters are copied, so a distribution edited afterwards
// needs a new call.
std::vector<PreparedDraw> PrepareDraws(const std::vector<DrawnInput>& inputs) {
  std::vector<PreparedDraw> draws;
  draws.reserve(inputs.size());
  for (const DrawnInput& input : inputs) draws.push_back(PrepareDraw(*input.distribution));
  return draws;
}

double SampleDistribution(const DistributionRecord& d) { return Draw(PrepareDraw(d)); }

// Works in double precision on the record itself. A triangle of 10, 20 and 60 gives 90 / 3 = 30,
// not its likeliest value 20.
double DistributionMean(const DistributionRecord& d) {
  switch (d.shape) {
    case kShapePoint: return d.pointValue;
    case kShapeUniform: return (d.uniformMin + d.uniformMax) / 2.0;
    case kShapeTriangular: return (d.triangularMin + d.triangularLikely + d.triangularMax) / 3.0;
    case kShapeTrapezoidal: return TrapezoidMean(d);
    case kShapeNormal: return d.normalMean;
    default:
      DebugLog("* * * * * * MC ERROR #2:");
      return -999999.0;
  }
}

double TrapezoidMean(const DistributionRecord& d) {
  return TrapezoidMean(d.trapezoidMin, d.trapezoidLower, d.trapezoidUpper, d.trapezoidMax);
}

}  // namespace core
