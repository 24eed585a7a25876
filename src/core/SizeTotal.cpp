#include "core/SizeTotal.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Sizes.h"
#include "models/ModelRecord.h"

namespace core {

namespace {

// Below this every whole number is a double, and so is every sum of them.
constexpr double kExactLimit = 9007199254740992.0;  // 2^53
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The model values that leaf developed sizes are computed from.
struct ModelSizing {
  uint8_t kind = 0;
  uint8_t proxiesEnabled = 0;
  int16_t proxyCount = 0, complexityCount = 0, reuseClassCount = 0;
  decltype(models::ModelRecord::SizeDriverWeights) weights{};
  decltype(models::ModelRecord::ProxyRowFactor) rowFactor{};
  decltype(models::ModelRecord::FunctionPointWeights) fpWeights{};
  int16_t brak = 0;
  decltype(models::ModelRecord::AdaptPercent) adapt{};
  uint8_t cpi = 0;
  uint8_t aaSetting = 0, suSetting = 0, unfmSetting = 0;
  int16_t aa = 0, su = 0;
  float unfm = 0;
  uint8_t pcafFromInfluence = 0;
  float pcaf = 0;
  decltype(models::ModelRecord::DegreesOfInfluence) influence{};
  uint8_t byLanguage = 0, defaultLanguage = 0;
  int16_t dsiPerFp = 0;
  decltype(models::ModelRecord::LanguageDsiPerFp) languageDsiPerFp{};

  bool operator==(const ModelSizing&) const = default;
};

ModelSizing SizingOf(const models::ModelRecord* m) {
  ModelSizing s;
  if (m == nullptr) return s;
  s.kind = m->ModelKind;
  s.proxiesEnabled = m->ProxiesEnabled;
  s.proxyCount = m->ProxyCount;
  s.complexityCount = m->ComplexityCount;
  s.reuseClassCount = m->ReuseClassCount;
  s.weights = m->SizeDriverWeights;
  s.rowFactor = m->ProxyRowFactor;
  s.fpWeights = m->FunctionPointWeights;
  s.brak = m->Brak;
  s.adapt = m->AdaptPercent;
  s.cpi = m->Cpi;
  s.aaSetting = m->AaSetting;
  s.suSetting = m->SuSetting;
  s.unfmSetting = m->UnfmSetting;
  s.aa = m->AaValue;
  s.su = m->SuValue;
  s.unfm = m->UnfmValue;
  s.pcafFromInfluence = m->PcafFromInfluence;
  s.pcaf = m->PcafValue;
  s.influence = m->DegreesOfInfluence;
  s.byLanguage = m->DsiPerFpByLanguage;
  s.defaultLanguage = m->DefaultLanguage;
  s.dsiPerFp = m->DsiPerFp;
  s.languageDsiPerFp = m->LanguageDsiPerFp;
  return s;
}

uint64_t inputRevision = 1;
bool keeping = true;
// Moves on whenever the kept total is set, dropped or made stale: a change
// that sees it move while it is under way trusts nothing it read before.
uint64_t serial = 0;

// The kept total and what it was computed from.
struct Kept {
  const EstimateRecord* estimate = nullptr;
  const ComponentRecord* top = nullptr;
  const models::ModelRecord* model = nullptr;
  ModelSizing sizing;
  uint64_t treeRevision = 0;
  uint64_t inputRevision = 0;
  SizeTally total;
};
std::optional<Kept> kept;

void DropKept() {
  kept.reset();
  ++serial;
}

bool KeptIsValidFor(const EstimateRecord* e) {
  if (!keeping || !kept || e == nullptr) return false;
  const Kept& k = *kept;
  return k.estimate == e && k.top == e->topcomponent && k.model == e->model &&
         k.treeRevision == ComponentTreeRevision() && k.inputRevision == inputRevision &&
         k.sizing == SizingOf(e->model);
}

void KeepTotal(const EstimateRecord* e, const SizeTally& total) {
  if (!keeping || e == nullptr) {
    DropKept();
    return;
  }
  ++serial;
  kept = Kept{e, e->topcomponent, e->model, SizingOf(e->model), ComponentTreeRevision(), inputRevision, total};
}

bool IsWhole(double v) { return std::isfinite(v) && v == std::nearbyint(v); }

// A single leaf of the given developed size.
SizeTally LeafTally(double size) {
  SizeTally t;
  t.sum = size;
  t.magnitude = std::fabs(size);
  t.count = 1;
  t.exact = IsWhole(size) && t.magnitude < kExactLimit;
  t.error = t.exact ? 0 : (std::isfinite(size) ? 0 : kInfinity);
  return t;
}

// The whole tree after replacing the `before` part by the `after` part.
SizeTally Replace(const SizeTally& total, const SizeTally& before, const SizeTally& after) {
  SizeTally r;
  const double bound = total.magnitude + after.magnitude;  // every partial sum of either tree
  r.sum = (total.sum - before.sum) + after.sum;
  r.count = total.count - before.count + after.count;
  r.exact = total.exact && before.exact && after.exact && bound < kExactLimit;
  if (r.exact) {
    r.magnitude = total.magnitude - before.magnitude + after.magnitude;
    r.error = 0;
  } else {
    r.magnitude = bound * (1 + 4 * DBL_EPSILON);
    r.error = total.error + before.error + after.error + 2 * DBL_EPSILON * bound;
  }
  return r;
}

// The answer of `candidate > limit` that a roll-up of the whole tree would
// give, when the candidate settles it: a roll-up of `count` components over
// the given magnitude is off the exact sum by less than the slack.
std::optional<bool> Settles(const SizeTally& candidate, int count, double magnitude, double limit) {
  if (candidate.exact) return candidate.sum > limit;
  const double slack = 2 * (candidate.error + (count + 2) * DBL_EPSILON * magnitude);
  if (candidate.sum - slack > limit) return true;
  if (candidate.sum + slack <= limit) return false;
  return std::nullopt;  // too close to tell (or not finite)
}

ComponentRecord* TopOf(EstimateRecord* e) { return e != nullptr ? e->topcomponent : nullptr; }

}  // namespace

SizeTally MeasureDevelopedSizes(EstimateRecord* e, ComponentRecord* root) {
  SizeTally t;
  if (root == nullptr) return t;
  t.sum = SumDevelopedSizes(e, root);
  bool whole = true;
  for (ComponentRecord* k : PreOrder(root)) {
    ++t.count;
    if (!IsLeaf(k)) continue;
    t.magnitude += std::fabs(k->developedsize);
    whole = whole && IsWhole(k->developedsize);
  }
  t.exact = whole && std::isfinite(t.sum) && t.magnitude < kExactLimit;
  if (!t.exact) {
    t.magnitude *= 1 + (t.count + 1) * DBL_EPSILON;
    const bool finite = std::isfinite(t.sum) && std::isfinite(t.magnitude);
    t.error = finite ? (t.count + 1) * DBL_EPSILON * t.magnitude : kInfinity;
  }
  return t;
}

void SizeInputsChanged() {
  ++inputRevision;
  ++serial;
}

std::optional<double> KeptDevelopedSizeTotal(const EstimateRecord* e) {
  if (!KeptIsValidFor(e)) return std::nullopt;
  return kept->total.sum;
}

void SetSizeTotalKeeping(bool on) {
  keeping = on;
  DropKept();
}

void ResetSizeTotalModule() {
  keeping = true;
  DropKept();
  ++inputRevision;
}

// ---- One change ------------------------------------------------------------

SizeTotalChange::SizeTotalChange(EstimateRecord* estimate) : estimate_(estimate), serial_(serial) {
  if (KeptIsValidFor(estimate)) base_ = kept->total;
}

SizeTotalChange::~SizeTotalChange() {
  if (!settled_) DropKept();
}

bool SizeTotalChange::Undisturbed() const { return serial_ == serial; }

void SizeTotalChange::Before(ComponentRecord* root) {
  beforeRoot_ = root;
  if (base_) before_ = MeasureDevelopedSizes(estimate_, root);
}

bool SizeTotalChange::WouldExceed(double leafSize, double limit) {
  const SizeTally leaf = LeafTally(leafSize);
  if (base_ && before_) {
    const SizeTally candidate = Replace(*base_, *before_, leaf);
    const std::optional<bool> settled =
        Settles(candidate, base_->count + 1, base_->magnitude + leaf.magnitude, limit);
    if (settled) return *settled;
  }
  // The whole tree as it is, and the subtree rolled up within it.
  base_ = MeasureDevelopedSizes(estimate_, TopOf(estimate_));
  before_ = MeasureDevelopedSizes(estimate_, beforeRoot_);
  return base_->sum + leafSize - before_->sum > limit;
}

void SizeTotalChange::After(ComponentRecord* root) {
  if (base_ && before_) after_ = MeasureDevelopedSizes(estimate_, root);
}

bool SizeTotalChange::Exceeds(double limit) {
  if (after_) {
    const SizeTally candidate = Replace(*base_, *before_, *after_);
    const std::optional<bool> settled =
        Settles(candidate, base_->count + after_->count, base_->magnitude + after_->magnitude, limit);
    if (settled) return *settled;
  }
  fullAfter_ = MeasureDevelopedSizes(estimate_, TopOf(estimate_));
  return fullAfter_->sum > limit;
}

void SizeTotalChange::Keep() {
  settled_ = true;
  if (!Undisturbed()) {
    DropKept();
  } else if (fullAfter_) {
    KeepTotal(estimate_, *fullAfter_);
  } else if (base_ && before_ && after_) {
    KeepTotal(estimate_, Replace(*base_, *before_, *after_));
  } else {
    DropKept();
  }
}

void SizeTotalChange::PutBack() {
  settled_ = true;
  if (Undisturbed() && base_) {
    KeepTotal(estimate_, *base_);
  } else {
    DropKept();
  }
}

}  // namespace core
