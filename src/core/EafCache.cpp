#include "core/EafCache.h"

#include <algorithm>
#include <array>
#include <bit>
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

// An ancestor still open during the walk: its row and its resolved costs.
struct Open {
  const ComponentRecord* c = nullptr;
  int row = 0;
  std::array<int32_t, 8> cost{};
};

// A leaf, the row of its settings, and how many rows the walk had made when
// it met the leaf (the rows' products are built in that order).
struct Leaf {
  ComponentRecord* c = nullptr;
  int row = 0;
  int rowsBefore = 0;
};

// A row whose maintenance eaf follows the estimate's size (its MODP rating is
// interpolated by size): its maintenance multipliers in driver order, the MODP
// one standing for the size-dependent value.
struct SizedRow {
  int row = 0;
  int modpSlot = 0;   // position of MODP among the drivers
  uint8_t modpRating = 0;
};

// A row's settings laid out as a leaf's own fields hold them, so that a leaf
// is compared with its row over whole arrays (the slots a calculation writes
// are marked in the cache).
struct LeafImage {
  int row = -1;
  PerDriver<uint8_t> devrated{}, devrating{}, mnsameasdev{}, mnrated{}, mnrating{};
  PerDriver<uint32_t> devvalue{}, mnvalue{};
};

struct Cache {
  bool active = false;
  bool walked = false;
  bool built = false;
  bool usable = false;
  bool settingsValid = true;              // every own setting but MODP maintenance ratings defined
  uint8_t modpRatings = 0;                // bit r: an own MODP maintenance rating r
  bool costsClean = false;                // the leaves' own costs per person-month are the resolved ones
  bool costsKnown = false;                // the leaves' costs per person-month resolved
  std::vector<int> drivers;               // enabled drivers but SCED, ascending
  std::vector<uint8_t> leafMaintenance;   // [driver slot] the maintenance setting goes into the leaves
  PerDriver<uint8_t> checked{};           // [driver] 1 for every enabled driver
  PerDriver<uint8_t> devWritten{};        // [driver] 1 where a leaf receives the development setting
  PerDriver<uint8_t> mnWritten{};         // [driver] 1 where it receives the maintenance setting
  LeafImage image;                        // of the row the last leaf compared took
  // What the walk found of the last settings block it read: components that
  // keep one shared block give the same answers, which are not worked out
  // again (nothing changes a block while the walk runs).
  const DriverSettings* inheritsBlock = nullptr;  // InheritsEverything's
  bool inheritsEverything = false;
  const DriverSettings* checkedBlock = nullptr;   // CheckComponent's
  bool inheritsAllDrivers = false;
  const DriverSettings* holdsBlock = nullptr;     // HoldsSettings'
  int holdsRow = -1;
  bool holds = false;
  bool scedEnabled = false;
  bool detailed = false;                  // the development multipliers differ by phase
  std::array<bool, 8> enabled{};          // phases taking part
  std::array<int32_t, 8> modelCost{};     // the model's cost per person-month of each phase
  std::vector<Setting> dev;               // [row][driver slot]
  std::vector<Setting> mnSource;          // [row][driver slot], before "same as development"
  std::vector<Setting> mn;                // [row][driver slot], the effective maintenance setting
  std::vector<Open> open;                 // ancestors still open during the walk
  std::vector<Leaf> leaves;               // pre-order
  std::vector<int> pending;               // leaves whose own fields still need the resolved settings
  std::vector<std::array<float, 8>> products;  // [row][phase]
  std::vector<uint8_t> productOk;         // [row] false when some product of the row fails
  std::vector<uint8_t> rowUsed;           // [row] true when a leaf takes its eaf from the row
  std::vector<float> multiplier;          // [driver slot][phase][rating], NaN until asked
  std::vector<SizedRow> sized;
  std::vector<float> sizedMultipliers;    // [sized row][driver slot]
};

// Per thread: the trials of a calculation run on working copies in parallel.
thread_local Cache cache;

bool Overflows(double value) {
  return !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max();
}

// eaf * m as the step-by-step path stores it; false when that path would fail.
bool Multiply(float& eaf, float m) {
  if (!(m > models::kUndefinedMultiplier) || m == 1.0f) return true;
  const double product = static_cast<double>(eaf) * m;
  if (Overflows(product)) return false;
  eaf = static_cast<float>(product);
  return !(eaf < 1e-20f);
}

// ---- The walk -----------------------------------------------------------------

// Checks one driver's own settings as the step-by-step check does, which
// stops at the first failure; MODP maintenance ratings are only noted, their
// multipliers follow the size.
void CheckOwnSettings(const DriverSettings& s, int d) {
  if (!cache.settingsValid) return;
  if (s.devinherit[d] == 0 && s.devrated[d] != 0 && !DevRatingDefined(d, s.devrating[d])) {
    cache.settingsValid = false;
  }
  if (s.mninherit[d] != 0 || s.mnsameasdev[d] != 0 || s.mnrated[d] == 0) return;
  const int rating = s.mnrating[d];
  if (d == cdMODP && rating < kRatings) {
    cache.modpRatings = static_cast<uint8_t>(cache.modpRatings | (1u << rating));
  } else if (!MaintRatingDefined(d, rating)) {
    cache.settingsValid = false;
  }
}

// Checks the component's own settings; true when it takes every setting
// of the drivers from its parent.
bool CheckComponent(const ComponentRecord* c, bool hasParent) {
  const DriverSettings& s = *c->drivers;
  if (cache.checkedBlock != &s) {
    bool inheritsAll = true;
    for (int d : cache.drivers) {
      CheckOwnSettings(s, d);
      inheritsAll = inheritsAll && s.devinherit[d] != 0 && s.mninherit[d] != 0;
    }
    if (cache.scedEnabled) CheckOwnSettings(s, cdSCED);
    cache.checkedBlock = &s;
    cache.inheritsAllDrivers = inheritsAll;
  }
  return hasParent && cache.inheritsAllDrivers;
}

// A new row of effective settings: the component's own, or its parent's
// resolved one; at the top the model's default (development) or the top's
// own (maintenance).
int NewRow(const ComponentRecord* c, const Open* parent) {
  const models::ModelRecord& m = *curest->model;
  const size_t k = cache.drivers.size();
  const size_t row = cache.dev.size() / (k == 0 ? 1 : k);
  cache.dev.resize((row + 1) * k);
  cache.mnSource.resize((row + 1) * k);
  cache.mn.resize((row + 1) * k);
  const size_t from = parent != nullptr ? static_cast<size_t>(parent->row) * k : 0;
  const DriverSettings& own = *c->drivers;
  for (size_t j = 0; j < k; ++j) {
    const int d = cache.drivers[j];
    Setting& dev = cache.dev[row * k + j];
    if (own.devinherit[d] == 0) {
      dev = {0, own.devrated[d], own.devrating[d], own.devvalue[d]};
    } else if (parent != nullptr) {
      dev = cache.dev[from + j];
    } else {
      dev = {0, m.DriverDefaultRated[d], m.DriverDefaultRating[d], m.DriverDefaultValue[d]};
    }
    Setting& source = cache.mnSource[row * k + j];
    if (own.mninherit[d] != 0 && parent != nullptr) {
      source = cache.mnSource[from + j];
    } else {
      source = {own.mnsameasdev[d], own.mnrated[d], own.mnrating[d], own.mnvalue[d]};
    }
    cache.mn[row * k + j] = source.sameasdev == 0 ? source : Setting{1, dev.rated, dev.rating, dev.value};
  }
  return static_cast<int>(row);
}

// The maintenance setting of driver slot j in a row.
const Setting& Maintenance(size_t row, size_t j) { return cache.mn[row * cache.drivers.size() + j]; }

// A maintenance setting is resolved into the leaf unless the model leaves
// MODP out of maintenance (Ada COCOMO).
bool MaintenanceApplies(int d) { return !(d == cdMODP && curest->model->ModelKind == mkAdaCOCOMO); }

// The row's settings laid out as the leaves' own fields hold them.
void MakeImage(size_t row) {
  LeafImage& image = cache.image;
  image.row = static_cast<int>(row);
  const size_t k = cache.drivers.size();
  for (size_t j = 0; j < k; ++j) {
    const size_t d = static_cast<size_t>(cache.drivers[j]);
    const Setting& dev = cache.dev[row * k + j];
    const Setting& mn = Maintenance(row, j);
    image.devrated[d] = dev.rated, image.devrating[d] = dev.rating;
    image.devvalue[d] = std::bit_cast<uint32_t>(dev.value);
    image.mnsameasdev[d] = mn.sameasdev, image.mnrated[d] = mn.rated, image.mnrating[d] = mn.rating;
    image.mnvalue[d] = std::bit_cast<uint32_t>(mn.value);
  }
}

// Whether the leaf's own fields already hold the row's resolved settings,
// compared over whole arrays without early exits.
bool HoldsSettings(const ComponentRecord* c, size_t row) {
  const DriverSettings& s = *c->drivers;
  if (cache.holdsBlock == &s && cache.holdsRow == static_cast<int>(row)) return cache.holds;
  if (cache.image.row != static_cast<int>(row)) MakeImage(row);
  const LeafImage& image = cache.image;
  uint32_t differs = 0;
  for (size_t d = 0; d < kDriverSlots; ++d) {
    const uint32_t dev = static_cast<uint32_t>((s.devrated[d] ^ image.devrated[d]) |
                                               (s.devrating[d] ^ image.devrating[d])) |
                         (std::bit_cast<uint32_t>(s.devvalue[d]) ^ image.devvalue[d]);
    const uint32_t mn = static_cast<uint32_t>((s.mnsameasdev[d] ^ image.mnsameasdev[d]) |
                                              (s.mnrated[d] ^ image.mnrated[d]) |
                                              (s.mnrating[d] ^ image.mnrating[d])) |
                        (std::bit_cast<uint32_t>(s.mnvalue[d]) ^ image.mnvalue[d]);
    differs |= (dev & (0u - (cache.devWritten[d] & 1u))) | (mn & (0u - (cache.mnWritten[d] & 1u)));
  }
  cache.holdsBlock = &s;
  cache.holdsRow = static_cast<int>(row);
  cache.holds = differs == 0;
  return cache.holds;
}

// The component's costs per person-month of the phases taking part, as
// resolving them one by one gives them.
void ResolveCosts(const ComponentRecord* c, const Open* parent, std::array<int32_t, 8>& cost) {
  for (int p = 0; p < 8; ++p) {
    if (!cache.enabled[static_cast<size_t>(p)]) continue;
    if (c->costinherit[p] == 0) {
      cost[static_cast<size_t>(p)] = OwnCostPerPersonMonth(curest, c, p);
    } else {
      cost[static_cast<size_t>(p)] = parent != nullptr ? parent->cost[static_cast<size_t>(p)]
                                                      : cache.modelCost[static_cast<size_t>(p)];
    }
  }
}

bool HoldsCosts(const ComponentRecord* c, const std::array<int32_t, 8>& cost) {
  for (size_t p = 0; p < 8; ++p) {
    if (cache.enabled[p] && c->costperpm[p] != cost[p]) return false;
  }
  return true;
}

void VisitLeaf(ComponentRecord* c, int row, const std::array<int32_t, 8>& cost) {
  const int leaf = static_cast<int>(cache.leaves.size());
  const int rows = static_cast<int>(cache.productOk.size());
  cache.leaves.push_back({c, row, rows});
  if (!HoldsSettings(c, static_cast<size_t>(row))) cache.pending.push_back(leaf);
  if (!HoldsCosts(c, cost)) cache.costsClean = false;
}

// True when the component sets no driver of its own: it has nothing to
// check and takes its parent's row.
bool InheritsEverything(const ComponentRecord* c) {
  const DriverSettings& s = *c->drivers;
  if (cache.inheritsBlock == &s) return cache.inheritsEverything;
  uint8_t own = 0;
  for (size_t d = 0; d < kDriverSlots; ++d) {
    own |= static_cast<uint8_t>(cache.checked[d] & ((s.devinherit[d] == 0) | (s.mninherit[d] == 0)));
  }
  cache.inheritsBlock = &s;
  cache.inheritsEverything = own == 0;
  return cache.inheritsEverything;
}

// One component of the pre-order walk: its parent is the nearest open
// ancestor; its row is its parent's when it inherits every setting.
void Visit(ComponentRecord* c) {
  while (!cache.open.empty() && cache.open.back().c != c->parent) cache.open.pop_back();
  const Open* parent = cache.open.empty() ? nullptr : &cache.open.back();
  int row = 0;
  if (parent != nullptr && InheritsEverything(c)) {
    row = parent->row;
  } else if (CheckComponent(c, parent != nullptr)) {
    row = parent->row;
  } else {
    row = NewRow(c, parent);
    cache.productOk.push_back(0);
  }
  std::array<int32_t, 8> cost{};
  ResolveCosts(c, parent, cost);
  if (c->firstchild == nullptr) {
    VisitLeaf(c, row, cost);
  } else {
    cache.open.push_back({c, row, cost});
  }
}

void StartWalk() {
  EstimateRecord* e = curest;
  const models::ModelRecord& m = *e->model;
  cache.walked = true;
  cache.settingsValid = true;
  cache.modpRatings = 0;
  cache.costsClean = true;
  cache.drivers.clear();
  for (int d = 0; d < models::kDriverCount; ++d) {
    if (d != cdSCED && m.DriverEnabled[d] != 0) cache.drivers.push_back(d);
  }
  cache.scedEnabled = m.DriverEnabled[cdSCED] != 0;
  for (int p = 0; p < 8; ++p) {
    const size_t phase = static_cast<size_t>(p);
    cache.enabled[phase] = EstPhaseEnabled(e, p);
    cache.modelCost[phase] = cache.enabled[phase] ? ModelCostPerPersonMonth(e, p) : 0;
  }
  cache.leafMaintenance.clear();
  for (int d : cache.drivers) cache.leafMaintenance.push_back(cache.enabled[7] && MaintenanceApplies(d) ? 1 : 0);
  cache.checked.fill(0);
  cache.devWritten.fill(0);
  cache.mnWritten.fill(0);
  for (int d = 0; d < models::kDriverCount; ++d) cache.checked[static_cast<size_t>(d)] = m.DriverEnabled[d] != 0;
  for (size_t j = 0; j < cache.drivers.size(); ++j) {
    const size_t d = static_cast<size_t>(cache.drivers[j]);
    cache.devWritten[d] = 1;
    cache.mnWritten[d] = cache.leafMaintenance[j];
  }
  cache.image.row = -1;
  cache.inheritsBlock = nullptr;
  cache.checkedBlock = nullptr;
  cache.holdsBlock = nullptr;
  cache.dev.clear();
  cache.mnSource.clear();
  cache.mn.clear();
  cache.open.clear();
  cache.leaves.clear();
  cache.pending.clear();
  cache.productOk.clear();
}

// Asks for the lines of a record that the walk reads: the tree links, the
// costs per person-month, and the line of the settings block's address with
// the cost settings (costinherit, labormix).
void Prefetch(const ComponentRecord* c) {
  __builtin_prefetch(&c->parent);
  __builtin_prefetch(&c->costperpm);
  __builtin_prefetch(&c->drivers);
}

// Asks for the lines of a record's settings block, once the record's own
// lines are at hand; a block many records share is asked for once.
void PrefetchSettings(const ComponentRecord* c, const DriverSettings*& last) {
  constexpr size_t kLine = 64;
  const DriverSettings* s = &*c->drivers;
  if (s == last) return;
  last = s;
  const char* first = reinterpret_cast<const char*>(s);
  for (const char* at = first; at < first + sizeof(DriverSettings); at += kLine) __builtin_prefetch(at);
}

// Reads every component's settings once, in pre-order.
void Walk() {
  StartWalk();
  size_t n = 0;
  while (n < kMaxComponents && PreOrderList[n + 1] != nullptr) ++n;
  // The records lie far apart: their lines are asked for a few records
  // ahead, and their settings blocks a few records later.
  constexpr size_t kAhead = 8;
  constexpr size_t kSettingsAhead = 4;
  const DriverSettings* asked = nullptr;
  for (size_t i = 1; i <= std::min(kAhead, n); ++i) Prefetch(PreOrderList[i]);
  for (size_t i = 1; i <= std::min(kSettingsAhead, n); ++i) PrefetchSettings(PreOrderList[i], asked);
  for (size_t i = 1; i <= n; ++i) {
    if (i + kAhead <= n) Prefetch(PreOrderList[i + kAhead]);
    if (i + kSettingsAhead <= n) PrefetchSettings(PreOrderList[i + kSettingsAhead], asked);
    Visit(PreOrderList[i]);
  }
}

// ---- The products ---------------------------------------------------------------

size_t PhaseSlot(int phase) { return phase == 7 ? 5 : static_cast<size_t>(phase - 1); }

// The multiplier of a rating, asked of the model once per calculation.
float RatedMultiplier(size_t j, int phase, int rating) {
  if (rating < 0 || rating >= kRatings) return DriverValueIfEnabled(cache.drivers[j], phase != 7, phase, rating);
  const size_t at = (j * kProductPhases.size() + PhaseSlot(phase)) * kRatings + static_cast<size_t>(rating);
  float& slot = cache.multiplier[at];
  if (std::isnan(slot)) slot = DriverValueIfEnabled(cache.drivers[j], phase != 7, phase, rating);
  return slot;
}

bool ModpFollowsSize(int d, const Setting& s) { return d == cdMODP && s.rated != 0 && MaintenanceApplies(d); }

float Multiplier(size_t j, int phase, const Setting& s) {
  return s.rated != 0 ? RatedMultiplier(j, phase, s.rating) : s.value;
}

// The eaf of one row in one product phase; false when a product fails.
bool PhaseProduct(size_t row, int phase, float& eaf) {
  const size_t k = cache.drivers.size();
  eaf = 1.0f;
  for (size_t j = 0; j < k; ++j) {
    float m = 0.0f;
    if (phase != 7) {
      m = Multiplier(j, phase, cache.dev[row * k + j]);
    } else if (MaintenanceApplies(cache.drivers[j])) {
      m = Multiplier(j, phase, Maintenance(row, j));
    }
    if (!Multiply(eaf, m)) return false;
  }
  return true;
}

// Without the detailed multipliers every development phase multiplies the
// same factors: the first one's product stands for the others.
void BuildRow(size_t row) {
  std::array<float, 8> eaf{};
  bool ok = true;
  size_t development = 0;
  for (int p : kProductPhases) {
    const size_t phase = static_cast<size_t>(p);
    if (!ok || !cache.enabled[phase]) continue;
    if (p != 7 && development != 0 && !cache.detailed) {
      eaf[phase] = eaf[development];
      continue;
    }
    ok = PhaseProduct(row, p, eaf[phase]);
    if (p != 7) development = phase;
  }
  cache.products.push_back(eaf);
  cache.productOk[row] = ok ? 1 : 0;
}

// Notes a row whose maintenance eaf must be redone in every pass.
void NoteSizedRow(size_t row) {
  const size_t k = cache.drivers.size();
  for (size_t j = 0; j < k; ++j) {
    const int d = cache.drivers[j];
    const Setting& s = Maintenance(row, j);
    if (!ModpFollowsSize(d, s)) continue;
    cache.sized.push_back({static_cast<int>(row), static_cast<int>(j), s.rating});
    for (size_t x = 0; x < k; ++x) {
      const bool applies = MaintenanceApplies(cache.drivers[x]);
      cache.sizedMultipliers.push_back(x == j || !applies ? 0.0f : Multiplier(x, 7, Maintenance(row, x)));
    }
    return;
  }
}

// Each row's eaf per phase, in the order the walk made them, up to the first
// leaf whose product fails; false then.
bool BuildProducts() {
  cache.built = true;
  cache.detailed = curest->calcmodel == 1;
  cache.products.clear();
  cache.sized.clear();
  cache.sizedMultipliers.clear();
  cache.rowUsed.assign(cache.productOk.size(), 0);
  cache.multiplier.assign(cache.drivers.size() * kProductPhases.size() * kRatings,
                          std::numeric_limits<float>::quiet_NaN());
  for (const Leaf& leaf : cache.leaves) {
    while (cache.products.size() < static_cast<size_t>(leaf.rowsBefore)) BuildRow(cache.products.size());
    const size_t row = static_cast<size_t>(leaf.row);
    if (cache.productOk[row] == 0) return false;
    if (cache.rowUsed[row] != 0) continue;
    cache.rowUsed[row] = 1;
    if (cache.enabled[7]) NoteSizedRow(row);
  }
  return true;
}

// The resolved settings go into the leaves' own fields, as resolving them one
// by one has always left them; only the leaves that do not hold them yet.
// Leaves that shared one settings block and take one row come to share the
// written block as well.
void WritePendingSettings() {
  const size_t k = cache.drivers.size();
  bool kept = false;                   // before and after hold a shared block
  SharedValue<DriverSettings> before;  // the last shared block written over
  SharedValue<DriverSettings> after;   // and what it became
  int afterRow = -1;
  for (int index : cache.pending) {
    const Leaf& leaf = cache.leaves[static_cast<size_t>(index)];
    ComponentRecord* c = leaf.c;
    if (kept && leaf.row == afterRow && &*c->drivers == &*before) {
      c->drivers = after;
      continue;
    }
    // A block of the leaf's own is written in place.
    kept = c->drivers.Shared();
    before = kept ? c->drivers : SharedValue<DriverSettings>();
    const size_t row = static_cast<size_t>(leaf.row);
    DriverSettings& s = c->drivers.Edit();
    for (size_t j = 0; j < k; ++j) {
      const int d = cache.drivers[j];
      const Setting& dev = cache.dev[row * k + j];
      s.devrated[d] = dev.rated;
      s.devrating[d] = dev.rating;
      s.devvalue[d] = dev.value;
      if (cache.leafMaintenance[j] == 0) continue;
      const Setting& mn = Maintenance(row, j);
      s.mnsameasdev[d] = mn.sameasdev;
      s.mnrated[d] = mn.rated;
      s.mnrating[d] = mn.rating;
      s.mnvalue[d] = mn.value;
    }
    if (!kept) continue;
    after = c->drivers;
    afterRow = leaf.row;
  }
  cache.pending.clear();
}

// The maintenance eaf of a size-following row in this pass.
bool SizedMaintenanceEaf(const SizedRow& s, size_t index, float& eaf) {
  const size_t k = cache.drivers.size();
  const float modp = DriverValueIfEnabled(cdMODP, false, 7, s.modpRating);
  eaf = 1.0f;
  for (size_t j = 0; j < k; ++j) {
    const float m = static_cast<int>(j) == s.modpSlot ? modp : cache.sizedMultipliers[index * k + j];
    if (!Multiply(eaf, m)) return false;
  }
  return true;
}

// The MODP maintenance ratings set in the tree have multipliers at this size.
bool ModpRatingsDefined() {
  for (int r = 0; r < kRatings; ++r) {
    if ((cache.modpRatings & (1u << r)) != 0 && !MaintRatingDefined(cdMODP, r)) return false;
  }
  return true;
}

// Every factor 1 in the phases taking part.
void NominalLeafEaf() {
  for (const Leaf& leaf : cache.leaves) {
    for (size_t p = 1; p <= 7; ++p) {
      if (cache.enabled[p]) leaf.c->eaf[p] = 1.0f;
    }
    leaf.c->eaf[0] = leaf.c->eaf[1];
    leaf.c->eaf[6] = 1.0f;
  }
}

void Reset() {
  cache.walked = false;
  cache.built = false;
  cache.usable = false;
  cache.costsKnown = false;
}

}  // namespace

EafCacheScope::EafCacheScope() {
  Reset();
  cache.active = true;
}

EafCacheScope::~EafCacheScope() {
  Reset();
  cache.active = false;
}

std::optional<bool> DriverValidityFromCache() {
  if (!cache.active || curest == nullptr || curest->model == nullptr) return std::nullopt;
  if (!cache.walked) Walk();
  return cache.settingsValid && ModpRatingsDefined();
}

bool LeafCostsKnown() { return cache.active && (cache.costsKnown || (cache.walked && cache.costsClean)); }

void KeepLeafCosts() {
  if (cache.active) cache.costsKnown = true;
}

bool LeafEafFromCache(bool nominal) {
  if (!cache.active || curest == nullptr || curest->model == nullptr) return false;
  if (!cache.walked) Walk();
  if (nominal) {
    NominalLeafEaf();
    return true;
  }
  if (!cache.built) cache.usable = BuildProducts();
  if (!cache.usable) return false;
  WritePendingSettings();
  for (size_t i = 0; i < cache.sized.size(); ++i) {
    const SizedRow& s = cache.sized[i];
    if (!SizedMaintenanceEaf(s, i, cache.products[static_cast<size_t>(s.row)][7])) return false;
  }
  for (const Leaf& leaf : cache.leaves) {
    const std::array<float, 8>& eaf = cache.products[static_cast<size_t>(leaf.row)];
    for (int p : kProductPhases) {
      const size_t phase = static_cast<size_t>(p);
      if (cache.enabled[phase]) leaf.c->eaf[phase] = eaf[phase];
    }
    leaf.c->eaf[0] = leaf.c->eaf[1];
    leaf.c->eaf[6] = 1.0f;
  }
  return true;
}

}  // namespace core
