#include "core/InheritedSettings.h"

#include <unordered_map>

#include "core/Params.h"

namespace core {

thread_local constinit InheritedSettingsView inheritedSettingsView{};

namespace {

// The table this thread's calculation resolves into; its storage is kept
// from one calculation to the next.
thread_local InheritedSettingsTable ownTable;
thread_local constinit bool ownTableInUse = false;
thread_local constinit const InheritedSettingsTable* activeTable = nullptr;

// Where a reuse setting of a component comes from: its own kind and value,
// its parent's row, or the model's kind and value (no setting without one).
struct ReuseSource {
  bool fromParent = false;
  int kind = skNoSetting;
  double value = 0;
};

ReuseSource SourceOf(uint8_t setting, double value, bool hasParent, const models::ModelRecord* m,
                     uint8_t modelSetting, double modelValue) {
  const int own = setting & 0x7F;
  if (own != skInherit) return {false, own, value};
  if (hasParent) return {true};
  if (m == nullptr) return {};
  return {false, modelSetting & 0x7F, modelValue};
}

template <class T, class M>
T Inherited(bool inherits, T own, const InheritedSettings* parent, T InheritedSettings::*field, const M* m,
            T M::*modelField) {
  if (!inherits) return own;
  if (parent != nullptr) return parent->*field;
  return m != nullptr ? m->*modelField : T{0};
}

void ResolveAdaptation(const ComponentRecord* c, const InheritedSettings* parent, const models::ModelRecord* m,
                       InheritedSettings& r) {
  using M = models::ModelRecord;
  r.cpi = Inherited(c->cpiinherit != 0, c->cpi, parent, &InheritedSettings::cpi, m, &M::Cpi);
  for (size_t k = 0; k < 3; ++k) {
    if (c->adaptinherit[k] == 0) {
      r.adaptpercent[k] = c->adaptpercent[k];
    } else if (parent != nullptr) {
      r.adaptpercent[k] = parent->adaptpercent[k];
    } else {
      r.adaptpercent[k] = m != nullptr ? m->AdaptPercent[k] : int16_t{0};
    }
  }
}

// The value a reuse setting gives: its parent's, or its source's by kind.
template <class T>
T ReuseValue(const ReuseSource& s, const InheritedSettings* parent, T InheritedSettings::*field,
             T (*byKind)(int, double)) {
  return s.fromParent ? parent->*field : byKind(s.kind, s.value);
}

// A maintenance reuse setting: "same as development", its own or inherited,
// gives the component's own development value.
template <class T>
void MaintenanceReuse(const ReuseSource& s, const InheritedSettings* parent, bool InheritedSettings::*same,
                      T InheritedSettings::*field, T (*byKind)(int, double), T development, InheritedSettings& r) {
  r.*same = s.fromParent ? parent->*same : s.kind == skSameAsDev;
  r.*field = r.*same ? development : ReuseValue(s, parent, field, byKind);
}

// AA, SU and UNFM, then MNSU and MNUNFM, which may follow SU and UNFM.
void ResolveReuse(const ComponentRecord* c, const InheritedSettings* parent, const models::ModelRecord* m,
                  InheritedSettings& r) {
  using R = InheritedSettings;
  const bool up = parent != nullptr;
  const bool none = m == nullptr;
  const ReuseSource aa = SourceOf(c->aasetting, c->aa, up, m, none ? 0 : m->AaSetting, none ? 0 : m->AaValue);
  const ReuseSource su = SourceOf(c->susetting, c->su, up, m, none ? 0 : m->SuSetting, none ? 0 : m->SuValue);
  const ReuseSource unfm =
      SourceOf(c->unfmsetting, c->unfm, up, m, none ? 0 : m->UnfmSetting, none ? 0 : m->UnfmValue);
  const ReuseSource mnsu =
      SourceOf(c->mnsusetting, c->mnsu, up, m, none ? 0 : m->MnSuSetting, none ? 0 : m->MnSuValue);
  const ReuseSource mnunfm =
      SourceOf(c->mnunfmsetting, c->mnunfm, up, m, none ? 0 : m->MnUnfmSetting, none ? 0 : m->MnUnfmValue);
  r.assessment = ReuseValue(aa, parent, &R::assessment, &AssessmentOfSetting);
  r.understanding = ReuseValue(su, parent, &R::understanding, &UnderstandingOfSetting);
  r.unfamiliarity = ReuseValue(unfm, parent, &R::unfamiliarity, &UnfamiliarityOfSetting);
  MaintenanceReuse(mnsu, parent, &R::mnsuSameAsDev, &R::mnunderstanding, &UnderstandingOfSetting, r.understanding, r);
  MaintenanceReuse(mnunfm, parent, &R::mnunfmSameAsDev, &R::mnunfamiliarity, &UnfamiliarityOfSetting,
                   r.unfamiliarity, r);
}

InheritedSettings Resolve(const ComponentRecord* c, const InheritedSettings* parent, const models::ModelRecord* m) {
  using M = models::ModelRecord;
  InheritedSettings r;
  r.brak = Inherited(c->brakinherit != 0, c->brak, parent, &InheritedSettings::brak, m, &M::Brak);
  r.pact = Inherited(c->pactinherit != 0, c->pact, parent, &InheritedSettings::pact, m, &M::Pact);
  r.amcf = Inherited(c->amcfinherit != 0, c->amcf, parent, &InheritedSettings::amcf, m, &M::Amcf);
  ResolveAdaptation(c, parent, m, r);
  ResolveReuse(c, parent, m, r);
  return r;
}

// The view of a table over this thread's pre-order list.
InheritedSettingsView ViewOf(const InheritedSettingsTable* t) {
  if (t == nullptr || t->rows.empty()) return {};
  return {t->model, t->rows.data(), PreOrderList.data(), static_cast<uint32_t>(t->rows.size() - 1)};
}

// One walk of the pre-order list: every parent's row is made before its
// children's.
void Build(InheritedSettingsTable& t) {
  t.model = curest->model;
  t.rows.assign(1, InheritedSettings{});
  for (size_t i = 1; i < PreOrderList.size() && PreOrderList[i] != nullptr; ++i) {
    ComponentRecord* c = PreOrderList[i];
    c->passindex = static_cast<uint32_t>(i);
    const ComponentRecord* up = c->parent;
    const bool listed = up != nullptr && up->passindex - 1u < i - 1 && PreOrderList[up->passindex] == up;
    const InheritedSettings* parent = listed ? &t.rows[up->passindex] : nullptr;
    t.rows.push_back(Resolve(c, parent, t.model));
  }
}

}  // namespace

InheritedSettingsScope::InheritedSettingsScope(bool resolve)
    : previous_(inheritedSettingsView), previousTable_(activeTable) {
  inheritedSettingsView = {};
  activeTable = nullptr;
  // A calculation inside another on the same thread resolves step by step.
  if (!resolve || ownTableInUse || curest == nullptr || curest->topcomponent == nullptr) return;
  ownTableInUse = true;
  owner_ = true;
  Build(ownTable);
  activeTable = &ownTable;
  inheritedSettingsView = ViewOf(activeTable);
}

InheritedSettingsScope::InheritedSettingsScope(const InheritedSettingsTable* shared)
    : previous_(inheritedSettingsView), previousTable_(activeTable) {
  activeTable = shared;
  inheritedSettingsView = ViewOf(shared);
}

InheritedSettingsScope::~InheritedSettingsScope() {
  if (owner_) ownTableInUse = false;
  activeTable = previousTable_;
  inheritedSettingsView = previous_;
}

const InheritedSettingsTable* ActiveInheritedSettings() { return activeTable; }

// ---- Breakage kept between commands ----

namespace {

thread_local constinit int keptBreakageScopes = 0;
thread_local constinit bool keptBetweenCommands = false;
// The resolved breakage of components that inherit it, and the model's
// breakage it was resolved with.
thread_local std::unordered_map<const ComponentRecord*, int16_t> keptBreakage;
thread_local constinit int16_t keptModelBrak = 0;

// The nearest of c and its ancestors whose breakage is known: its own, kept,
// or (the top component inheriting it) the model's.
ComponentRecord* BreakageSource(ComponentRecord* c, bool useKept, int16_t& value) {
  ComponentRecord* p = c;
  for (;;) {
    if (p->brakinherit == 0) {
      value = p->brak;
      return p;
    }
    if (useKept) {
      const auto it = keptBreakage.find(p);
      if (it != keptBreakage.end()) {
        value = it->second;
        return p;
      }
    }
    if (p->parent == nullptr) return p;
    p = p->parent;
  }
}

bool Keeping() { return keptBreakageScopes > 0 || keptBetweenCommands; }

}  // namespace

// Nothing kept outlives the outermost scope: code outside it may change the
// fields without telling.
KeptBreakageScope::KeptBreakageScope() {
  if (keptBreakageScopes++ == 0) keptBreakage.clear();
}

KeptBreakageScope::~KeptBreakageScope() {
  if (--keptBreakageScopes == 0) keptBreakage.clear();
}

void KeepBreakageBetweenCommands(bool on) {
  if (on == keptBetweenCommands) return;
  keptBetweenCommands = on;
  keptBreakage.clear();
}

int16_t ResolveBreakage(ComponentRecord* c, int16_t modelBrak) {
  const bool keep = Keeping();
  if (keep && modelBrak != keptModelBrak) {
    keptBreakage.clear();
    keptModelBrak = modelBrak;
  }
  int16_t value = modelBrak;
  ComponentRecord* source = BreakageSource(c, keep, value);
  c->brak = value;
  if (!keep) return value;
  // Every inheriting component passed on the way up has the same breakage.
  for (ComponentRecord* k = c; k != source; k = k->parent) {
    k->brak = value;
    keptBreakage[k] = value;
  }
  if (source->brakinherit != 0) keptBreakage[source] = value;
  return value;
}

void BreakageSettingChanged(const ComponentRecord* c) {
  if (c == nullptr) return;
  if (c->firstchild != nullptr) {
    ForgetKeptBreakage();
  } else {
    ForgetKeptBreakageOf(c);
  }
}

// Outside a scope nothing is kept (and the map is left alone, so that records
// freed when the program ends never reach it).
void ForgetKeptBreakage() {
  if (Keeping()) keptBreakage.clear();
}

void ForgetKeptBreakageOf(const ComponentRecord* c) {
  if (Keeping()) keptBreakage.erase(c);
}

}  // namespace core
