#include "core/EafCache.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/Component.h"
#include "core/Enumerations.h"
#include "core/Estimate.h"
#include "core/Params.h"
#include "models/ModelRecord.h"

namespace core {

namespace {

constexpr float kUndefinedMultiplier = 9.9e-5f;
constexpr int kRatings = 7;
// The phases whose eaf is a product of drivers: 1..5 development, 7 maintenance.
constexpr std::array<int, 6> kProductPhases = {1, 2, 3, 4, 5, 7};

// One resolved driver setting.
struct Setting {
  uint8_t sameasdev = 0;
  uint8_t rated = 0;
  uint8_t rating = 0;
  float value = 0;
};

// A leaf whose maintenance eaf follows the estimate's size (its MODP rating
// is interpolated by size): its maintenance multipliers in driver order, the
// MODP one standing for the size-dependent value.
struct SizedLeaf {
  int leaf = 0;       // index into Cache::leaves
  int modpSlot = 0;   // position of MODP among the drivers
  uint8_t modpRating = 0;
};

struct Cache {
  bool active = false;
  bool built = false;
  bool usable = false;
  std::vector<int> drivers;               // enabled drivers but SCED, ascending
  std::array<bool, 8> enabled{};          // phases taking part
  std::vector<Setting> dev;               // [component][driver slot]
  std::vector<Setting> mnSource;          // [component][driver slot], before "same as development"
  std::vector<int> parent;                // index of each component's parent, -1 for the top
  std::vector<int> open;                  // ancestors still open while the parents are found
  std::vector<int> product;               // [component] row of `products` its eaf comes from
  std::vector<std::array<float, 8>> products;
  std::vector<uint8_t> productOk;         // [row] false when some product of the row fails
  std::optional<bool> ratingsValid;       // known for the whole calculation
  bool costsKnown = false;                // the leaves' costs per person-month resolved
  std::vector<ComponentRecord*> leaves;   // pre-order
  std::vector<std::array<float, 8>> eaf;  // [leaf][phase]
  std::vector<float> multiplier;          // [driver slot][phase][rating], NaN until asked
  std::vector<SizedLeaf> sized;
  std::vector<float> sizedMultipliers;    // [sized leaf][driver slot]
};

// Per thread: the trials of a calculation run on working copies in parallel.
thread_local Cache cache;

bool Overflows(double value) {
  return !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max();
}

// eaf * m as the step-by-step path stores it; false when that path would fail.
bool Multiply(float& eaf, float m) {
  if (!(m > kUndefinedMultiplier) || m == 1.0f) return true;
  const double product = static_cast<double>(eaf) * m;
  if (Overflows(product)) return false;
  eaf = static_cast<float>(product);
  return !(eaf < 1e-20f);
}

Setting OwnDevelopment(const ComponentRecord* c, int d) {
  return {0, c->devrated[d], c->devrating[d], c->devvalue[d]};
}

Setting OwnMaintenance(const ComponentRecord* c, int d) {
  return {c->mnsameasdev[d], c->mnrated[d], c->mnrating[d], c->mnvalue[d]};
}

// Parent indices of the pre-order list, from a stack of the open ancestors.
void FindParents(int n) {
  cache.parent.assign(static_cast<size_t>(n), -1);
  std::vector<int>& open = cache.open;
  open.clear();
  for (int i = 0; i < n; ++i) {
    const ComponentRecord* c = PreOrderList[static_cast<size_t>(i + 1)];
    while (!open.empty() && PreOrderList[static_cast<size_t>(open.back() + 1)] != c->parent) open.pop_back();
    cache.parent[static_cast<size_t>(i)] = open.empty() ? -1 : open.back();
    open.push_back(i);
  }
}

// Every component's effective settings, top-down: its own, or its parent's
// resolved one; at the top the model's default (development) or the top's
// own (maintenance).
void ResolveSettings(int n) {
  const models::ModelRecord& m = *curest->model;
  const size_t k = cache.drivers.size();
  cache.dev.resize(static_cast<size_t>(n) * k);
  cache.mnSource.resize(static_cast<size_t>(n) * k);
  for (int i = 0; i < n; ++i) {
    const ComponentRecord* c = PreOrderList[static_cast<size_t>(i + 1)];
    const int p = cache.parent[static_cast<size_t>(i)];
    for (size_t j = 0; j < k; ++j) {
      const int d = cache.drivers[j];
      Setting& dev = cache.dev[static_cast<size_t>(i) * k + j];
      Setting& mn = cache.mnSource[static_cast<size_t>(i) * k + j];
      if (c->devinherit[d] == 0) {
        dev = OwnDevelopment(c, d);
      } else if (p >= 0) {
        dev = cache.dev[static_cast<size_t>(p) * k + j];
      } else {
        dev = {0, m.DriverDefaultRated[d], m.DriverDefaultRating[d], m.DriverDefaultValue[d]};
      }
      mn = (c->mninherit[d] != 0 && p >= 0) ? cache.mnSource[static_cast<size_t>(p) * k + j] : OwnMaintenance(c, d);
    }
  }
}

// The leaf's maintenance setting of driver slot j.
Setting Maintenance(size_t component, size_t j) {
  const size_t k = cache.drivers.size();
  const Setting& source = cache.mnSource[component * k + j];
  if (source.sameasdev == 0) return source;
  const Setting& dev = cache.dev[component * k + j];
  return {1, dev.rated, dev.rating, dev.value};
}

size_t PhaseSlot(int phase) { return phase == 7 ? 5 : static_cast<size_t>(phase - 1); }

// The multiplier of a rating, asked of the model once per calculation.
float RatedMultiplier(size_t j, int phase, int rating) {
  if (rating < 0 || rating >= kRatings) return DriverValueIfEnabled(cache.drivers[j], phase != 7, phase, rating);
  const size_t at = (j * kProductPhases.size() + PhaseSlot(phase)) * kRatings + static_cast<size_t>(rating);
  float& slot = cache.multiplier[at];
  if (std::isnan(slot)) slot = DriverValueIfEnabled(cache.drivers[j], phase != 7, phase, rating);
  return slot;
}

// A maintenance multiplier applies unless the model leaves MODP out of
// maintenance (Ada COCOMO).
bool MaintenanceApplies(int d) { return !(d == cdMODP && curest->model->ModelKind == mkAdaCOCOMO); }

bool ModpFollowsSize(int d, const Setting& s) { return d == cdMODP && s.rated != 0 && MaintenanceApplies(d); }

float Multiplier(size_t j, int phase, const Setting& s) {
  return s.rated != 0 ? RatedMultiplier(j, phase, s.rating) : s.value;
}

// The eaf of one leaf in one product phase; false when a product fails.
bool PhaseProduct(size_t component, int phase, float& eaf) {
  const size_t k = cache.drivers.size();
  eaf = 1.0f;
  for (size_t j = 0; j < k; ++j) {
    float m = 0.0f;
    if (phase != 7) {
      m = Multiplier(j, phase, cache.dev[component * k + j]);
    } else if (MaintenanceApplies(cache.drivers[j])) {
      m = Multiplier(j, phase, Maintenance(component, j));
    }
    if (!Multiply(eaf, m)) return false;
  }
  return true;
}

// Notes a leaf whose maintenance eaf must be redone in every pass.
void NoteSizedLeaf(size_t component, int leaf) {
  const size_t k = cache.drivers.size();
  for (size_t j = 0; j < k; ++j) {
    const int d = cache.drivers[j];
    const Setting s = Maintenance(component, j);
    if (!ModpFollowsSize(d, s)) continue;
    cache.sized.push_back({leaf, static_cast<int>(j), s.rating});
    for (size_t x = 0; x < k; ++x) {
      const bool applies = MaintenanceApplies(cache.drivers[x]);
      cache.sizedMultipliers.push_back(x == j || !applies ? 0.0f : Multiplier(x, 7, Maintenance(component, x)));
    }
    return;
  }
}

// True when the component takes every driver setting from its parent: its
// products are then its parent's, factor by factor.
bool InheritsAll(size_t component) {
  const ComponentRecord* c = PreOrderList[component + 1];
  if (cache.parent[component] < 0) return false;
  for (int d : cache.drivers) {
    if (c->devinherit[d] == 0 || c->mninherit[d] == 0) return false;
  }
  return true;
}

// The row of products of a component; its parent's row is known already.
int ProductRow(size_t component) {
  if (InheritsAll(component)) return cache.product[static_cast<size_t>(cache.parent[component])];
  std::array<float, 8> eaf{};
  bool ok = true;
  for (int p : kProductPhases) {
    const size_t phase = static_cast<size_t>(p);
    if (ok && cache.enabled[phase]) ok = PhaseProduct(component, p, eaf[phase]);
  }
  cache.products.push_back(eaf);
  cache.productOk.push_back(ok ? 1 : 0);
  return static_cast<int>(cache.products.size()) - 1;
}

// Each leaf's eaf per phase; false when some product fails.
bool BuildLeafEaf(int n) {
  cache.leaves.clear();
  cache.eaf.clear();
  cache.sized.clear();
  cache.sizedMultipliers.clear();
  cache.products.clear();
  cache.productOk.clear();
  cache.product.assign(static_cast<size_t>(n), -1);
  for (int i = 0; i < n; ++i) {
    ComponentRecord* c = PreOrderList[static_cast<size_t>(i + 1)];
    // Pre-order: a parent's row is there before its children ask for it.
    const size_t row = static_cast<size_t>(ProductRow(static_cast<size_t>(i)));
    cache.product[static_cast<size_t>(i)] = static_cast<int>(row);
    if (c->firstchild != nullptr) continue;
    if (cache.productOk[row] == 0) return false;
    if (cache.enabled[7]) NoteSizedLeaf(static_cast<size_t>(i), static_cast<int>(cache.leaves.size()));
    cache.leaves.push_back(c);
    cache.eaf.push_back(cache.products[row]);
  }
  return true;
}

// The resolved settings go into each leaf's own fields, as resolving them
// one by one has always left them.
void WriteResolvedSettings(int n) {
  const size_t k = cache.drivers.size();
  for (int i = 0; i < n; ++i) {
    ComponentRecord* c = PreOrderList[static_cast<size_t>(i + 1)];
    if (c->firstchild != nullptr) continue;
    for (size_t j = 0; j < k; ++j) {
      const int d = cache.drivers[j];
      const Setting& dev = cache.dev[static_cast<size_t>(i) * k + j];
      c->devrated[d] = dev.rated;
      c->devrating[d] = dev.rating;
      c->devvalue[d] = dev.value;
      if (!cache.enabled[7] || !MaintenanceApplies(d)) continue;
      const Setting mn = Maintenance(static_cast<size_t>(i), j);
      c->mnsameasdev[d] = mn.sameasdev;
      c->mnrated[d] = mn.rated;
      c->mnrating[d] = mn.rating;
      c->mnvalue[d] = mn.value;
    }
  }
}

void Build() {
  cache.built = true;
  cache.usable = false;
  const models::ModelRecord& m = *curest->model;
  cache.drivers.clear();
  for (int d = 0; d < models::kDriverCount; ++d) {
    if (d != cdSCED && m.DriverEnabled[d] != 0) cache.drivers.push_back(d);
  }
  for (int p = 0; p < 8; ++p) cache.enabled[static_cast<size_t>(p)] = PhaseEnabled(p);
  cache.multiplier.assign(cache.drivers.size() * kProductPhases.size() * kRatings,
                          std::numeric_limits<float>::quiet_NaN());
  int n = 0;
  while (n < kMaxComponents && PreOrderList[static_cast<size_t>(n + 1)] != nullptr) ++n;
  FindParents(n);
  ResolveSettings(n);
  if (!BuildLeafEaf(n)) return;
  WriteResolvedSettings(n);
  cache.usable = true;
}

// The maintenance eaf of a size-following leaf in this pass.
bool SizedMaintenanceEaf(const SizedLeaf& s, size_t index, float& eaf) {
  const size_t k = cache.drivers.size();
  const float modp = DriverValueIfEnabled(cdMODP, false, 7, s.modpRating);
  eaf = 1.0f;
  for (size_t j = 0; j < k; ++j) {
    const float m = static_cast<int>(j) == s.modpSlot ? modp : cache.sizedMultipliers[index * k + j];
    if (!Multiply(eaf, m)) return false;
  }
  return true;
}

}  // namespace

EafCacheScope::EafCacheScope() {
  cache.active = true;
  cache.built = false;
  cache.usable = false;
  cache.ratingsValid.reset();
  cache.costsKnown = false;
}

EafCacheScope::~EafCacheScope() {
  cache.active = false;
  cache.built = false;
  cache.usable = false;
  cache.ratingsValid.reset();
  cache.costsKnown = false;
}

std::optional<bool> KnownDriverValidity() {
  return cache.active ? cache.ratingsValid : std::nullopt;
}

void KeepDriverValidity(bool valid) {
  if (cache.active) cache.ratingsValid = valid;
}

bool LeafCostsKnown() { return cache.active && cache.costsKnown; }

void KeepLeafCosts() {
  if (cache.active) cache.costsKnown = true;
}

bool LeafEafFromCache() {
  if (!cache.active || curest == nullptr || curest->model == nullptr) return false;
  if (!cache.built) Build();
  if (!cache.usable) return false;
  for (size_t i = 0; i < cache.sized.size(); ++i) {
    if (!SizedMaintenanceEaf(cache.sized[i], i, cache.eaf[static_cast<size_t>(cache.sized[i].leaf)][7])) return false;
  }
  for (size_t i = 0; i < cache.leaves.size(); ++i) {
    ComponentRecord* leaf = cache.leaves[i];
    for (int p : kProductPhases) {
      const size_t phase = static_cast<size_t>(p);
      if (cache.enabled[phase]) leaf->eaf[phase] = cache.eaf[i][phase];
    }
    leaf->eaf[0] = leaf->eaf[1];
    leaf->eaf[6] = 1.0f;
  }
  return true;
}

}  // namespace core
