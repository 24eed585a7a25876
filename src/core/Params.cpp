/*
 * Works out the values an estimate is calculated with: equation coefficients and exponents, labour
 * costs, inherited component settings, cost-driver multipliers, filters and milestone positions.
 * The core functions take an estimate, and the shorter forms pass curest to them. An inherited
 * setting is found by climbing the parent links with SettingSource and, for most settings, falls
 * back to the model record when the top component inherits too. Many of these lookups store the
 * resolved value back into the component or the estimate, so calling them changes the record.
 * Where ResolvedSettingsOf supplies a record, its values take the place of the climb.
 */
#include "core/Params.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/Enumerations.h"
#include "core/InheritedSettings.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"

namespace core {

namespace {

constexpr int kACAP = cdACAP;
constexpr int kMODP = cdMODP;
constexpr int kPCAP = cdPCAP;
constexpr int kRUSE = cdRUSE;
constexpr int kSCED = cdSCED;
constexpr int kAdaKind = mkAdaCOCOMO;
constexpr int kCocomo2Kind = mkCOCOMOII;
constexpr int kCosysmoKind = mkCOSYSMO;
// A multiplier below this stands for none.
constexpr float kUndefinedMultiplier = 9.9e-5f;

// Total size that ModpBySize uses instead of computing one; empty means compute it. Being
// thread_local, a pinned size affects only the thread that set it through ModpTotalSizeScope.
thread_local constinit std::optional<double> pinnedModpTotalSize;

// Both bounds are allowed values. The exception text carries the name and the offending number.
void CheckRange(int value, int low, int high, const char* what) {
  if (value < low || value > high) throw std::out_of_range(std::string(what) + " out of range: " + std::to_string(value));
}

// A null estimate and an estimate without a model both give null, so callers need a single test
// for the two cases.
const models::ModelRecord* ModelOf(const EstimateRecord* e) { return e != nullptr ? e->model : nullptr; }

// Without a model the kind reads as COSYSMO, which keeps callers out of the Ada and COCOMO II
// branches that read the model or the worksheets.
int KindOf(const EstimateRecord* e) {
  const models::ModelRecord* m = ModelOf(e);
  return m != nullptr ? m->ModelKind : kCosysmoKind;
}

// e must not be null. The mode indexes the Equations table, so a bad one throws here instead of
// reading outside it.
int ModeOf(const EstimateRecord* e) {
  CheckRange(e->mode, 0, models::kModeCount - 1, "development mode");
  return e->mode;
}

// Hands the checked rating back so that the check can sit inside an index expression.
int Rating(int rating) {
  CheckRange(rating, 0, models::kRatingCount - 1, "rating");
  return rating;
}

// Walks up from c while the setting is inherited and a parent exists; the
// component reached still inherits only when the whole chain does.
template <class Inherits>
ComponentRecord* SettingSource(ComponentRecord* c, Inherits inherits) {
  // c must not be null, because inherits is called on it first. Callers test the flag again on the
  // result to learn whether a component supplied the setting or the model has to.
  ComponentRecord* p = c;
  while (inherits(p) && p->parent != nullptr) p = p->parent;
  return p;
}

// ---- Model-level values for a given estimate ----

float EquationItem(const EstimateRecord* e, int equation, int item) {
  // Equation 0 is effort, 1 schedule and 2 maintenance. Item 0 is the coefficient, item 1 the base
  // exponent and item 2 the factor that ExponentOf applies to its adjustment.
  const models::ModelRecord* m = ModelOf(e);
  if (m == nullptr) return 0;
  return m->Equations[equation][ModeOf(e)][item];
}

// With the worksheet on, the value is recomputed from the first four ratings and stored in the
// estimate; otherwise the stored value stands. Ratings 4, 3, 5 and 4 add up to 16 and give 0.16.
float AdaApmOf(EstimateRecord* e) {
  if (KindOf(e) != kAdaKind) return 0;
  if (e->apmworksheet != 0) {
    const int sum = e->apmrating[0] + e->apmrating[1] + e->apmrating[2] + e->apmrating[3];
    e->apm = static_cast<float>(sum / 100.0);
  }
  return e->apm;
}

// Here rating 4 of the array counts three times and rating 5 once: values 4 and 3 give (12 + 3) /
// 100 = 0.15.
float AdaMnApmOf(EstimateRecord* e) {
  if (KindOf(e) != kAdaKind) return 0;
  if (e->mnapmworksheet != 0) e->mnapm = static_cast<float>((3 * e->apmrating[4] + e->apmrating[5]) / 100.0);
  return e->mnapm;
}

// Each of the five ratings picks a weight from its own row. The sum is kept in double and narrowed
// once at the end; weights adding up to 18.97 give 0.1897. A model of another kind gives 0.
float ScaleFactorSumOf(const EstimateRecord* e) {
  if (KindOf(e) != kCocomo2Kind) return 0;
  const auto& w = e->model->ScaleFactorWeights;
  const double sum = static_cast<double>(w[0][Rating(e->prec)]) + w[1][Rating(e->flex)] + w[2][Rating(e->resl)] +
                     w[3][Rating(e->team)] + w[4][Rating(e->pmat)];
  return static_cast<float>(sum / 100.0);
}

// Starts from the model's base exponent and adds the factor times an adjustment that depends on
// the model kind. For an Ada model with base 1.04, factor 1 and an APM of 0.16 the result is 1.20.
float ExponentOf(EstimateRecord* e, int equation) {
  if (ModelOf(e) == nullptr) return 0;
  const double base = EquationItem(e, equation, 1);
  const double factor = EquationItem(e, equation, 2);
  switch (KindOf(e)) {
    case 0:
      return static_cast<float>(base);
    case kAdaKind:
      // Maintenance, equation 2, has its own APM; effort and schedule share the other one.
      return static_cast<float>(base + factor * (equation == 2 ? AdaMnApmOf(e) : AdaApmOf(e)));
    case kCocomo2Kind:
    // ScaleFactorSumOf gives 0 for COSYSMO, so its exponent is the base alone.
    case kCosysmoKind:
      return static_cast<float>(base + factor * ScaleFactorSumOf(e));
    default:
      return 0;
  }
}

// Classes count from 1. The range is checked before the null test, so a bad class throws even when
// there is no estimate. The modellabor flag chooses between the model's rates and the estimate's
// own.
int32_t LaborRateOf(const EstimateRecord* e, int laborClass) {
  CheckRange(laborClass, 1, kLaborClasses, "labour class");
  if (e == nullptr || e->model == nullptr) return 0;
  return e->modellabor != 0 ? e->model->LaborRates[laborClass][1] : e->laborrate[laborClass][1];
}

// Cost per person-month of a labour mix: the rates weighted by the percents,
// summed in single precision, / 100, rounded to the nearest (halves to even).
template <class PercentOf>
int32_t LaborMixCost(const EstimateRecord* e, PercentOf percentOf) {
  // Single-precision sums depend on the order of the additions and lose low digits above
  // 16,777,216, so another type or loop order can change the resulting cost.
  float sum = 0;
  for (int k = 1; k <= kLaborClasses; ++k) {
    sum += static_cast<float>(LaborRateOf(e, k)) * static_cast<float>(percentOf(k));
  }
  // Rates of 5000 at 40 percent and 8000 at 60 percent sum to 680000 and give 6800. The percents
  // are not scaled, so a mix that does not add up to 100 shifts the cost. A sum of 250 rounds to
  // 2, not 3, in the default rounding mode.
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(sum) / 100.0));
}

// ---- Reuse settings ----

struct ReuseSetting {
  // One of the sk constants, with the top bit already masked off when it comes from ResolveReuse.
  int kind;
  // Counts only when kind is skUserValue; for a level the tables below supply the number.
  double value;
};

// The setting that applies to c: its own, an ancestor's, or the model's.
template <class Field>
ReuseSetting ResolveReuse(const EstimateRecord* e, ComponentRecord* c, Field field, int modelKind,
                          double modelValue) {
  // field returns a pair of kind and value. The mask drops the top bit of the stored kind, so a
  // setting compares the same whether that bit is set or not.
  ComponentRecord* p = SettingSource(c, [&](ComponentRecord* k) { return (field(k).first & 0x7F) == skInherit; });
  const int own = field(p).first & 0x7F;
  if (own != skInherit) return {own, field(p).second};
  // Every component up to the top inherits and there is no model to ask; this kind makes the
  // ByKind functions return 0.
  if (ModelOf(e) == nullptr) return {skNoSetting, 0};
  return {modelKind & 0x7F, modelValue};
}

// Turns a setting into a number. A user value is truncated toward zero, the third level gives 4,
// and a kind that is neither a user value nor a level gives 0. The index relies on the level
// constants being consecutive.
int16_t AssessmentByKind(const ReuseSetting& s) {
  static constexpr int16_t kLevels[] = {0, 2, 4, 6, 8, 0};  // a..f
  if (s.kind == skUserValue) return static_cast<int16_t>(s.value);
  if (s.kind >= skLevelA && s.kind <= skLevelF) return kLevels[s.kind - skLevelA];
  return 0;
}

// Works as AssessmentByKind does, in steps of ten: the third level gives 20. skSameAsDev has no
// entry here, so the maintenance functions handle it before they call this.
int16_t UnderstandingByKind(const ReuseSetting& s) {
  static constexpr int16_t kLevels[] = {0, 10, 20, 30, 40, 50};
  if (s.kind == skUserValue) return static_cast<int16_t>(s.value);
  if (s.kind >= skLevelA && s.kind <= skLevelF) return kLevels[s.kind - skLevelA];
  return 0;
}

// The same lookup in steps of 0.2, with a user value kept as a fraction instead of being cut to an
// integer.
float UnfamiliarityByKind(const ReuseSetting& s) {
  static constexpr float kLevels[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
  if (s.kind == skUserValue) return static_cast<float>(s.value);
  if (s.kind >= skLevelA && s.kind <= skLevelF) return kLevels[s.kind - skLevelA];
  return 0;
}

// ---- Cost drivers ----

bool DriverApplies(const EstimateRecord* e, int driver, bool development) {
  CheckRange(driver, 0, kDriverSlots - 1, "cost driver");
  const models::ModelRecord* m = ModelOf(e);
  // A driver switched off in the model applies to no component, whatever the component's own
  // settings say.
  if (m == nullptr || m->DriverEnabled[driver] == 0) return false;
  // MODP drops out of maintenance for an Ada model but still applies to development.
  return !(driver == kMODP && !development && m->ModelKind == kAdaKind);
}

// Resolves the development setting of a driver into c's own fields.
void ResolveDevelopment(const EstimateRecord* e, ComponentRecord* c, int d) {
  // Needs a model, which the callers ensure by testing DriverApplies first. Each driver has its
  // own inherit flag, so two drivers of one component can come from different ancestors.
  ComponentRecord* p = SettingSource(c, [d](ComponentRecord* k) { return k->drivers->devinherit[d] != 0; });
  const models::ModelRecord& m = *e->model;
  const DriverSettings& from = *p->drivers;
  // True when even the top component inherits; the model's default rating or value then applies.
  const bool model = from.devinherit[d] != 0;
  const uint8_t rated = model ? m.DriverDefaultRated[d] : from.devrated[d];
  const uint8_t rating = model ? m.DriverDefaultRating[d] : from.devrating[d];
  const float value = model ? m.DriverDefaultValue[d] : from.devvalue[d];
  // p may be c itself, so the three values are read out before c's settings are opened for
  // writing.
  DriverSettings& own = c->drivers.Edit();
  own.devrated[d] = rated;
  own.devrating[d] = rating;
  own.devvalue[d] = value;
}

// The maintenance setting: the top component's is the last source (the model
// is not consulted); "same as development" takes c's development setting.
void ResolveMaintenance(const EstimateRecord* e, ComponentRecord* c, int d) {
  ComponentRecord* p = SettingSource(c, [d](ComponentRecord* k) { return k->drivers->mninherit[d] != 0; });
  const DriverSettings& from = *p->drivers;
  // Copied to locals before the edit for the same reason as in ResolveDevelopment.
  const uint8_t sameasdev = from.mnsameasdev[d];
  const uint8_t rated = from.mnrated[d];
  const uint8_t rating = from.mnrating[d];
  const float value = from.mnvalue[d];
  {
    DriverSettings& own = c->drivers.Edit();
    own.mnsameasdev[d] = sameasdev;
    own.mnrated[d] = rated;
    own.mnrating[d] = rating;
    own.mnvalue[d] = value;
  }
  // The flag may come from an ancestor, but the development setting taken is the one that resolves
  // for c. A child with a development rating of its own therefore uses that rating in maintenance
  // too.
  if (sameasdev != 0) {
    ResolveDevelopment(e, c, d);
    // Fetched anew, since ResolveDevelopment has opened the same settings for editing in the
    // meantime.
    DriverSettings& own = c->drivers.Edit();
    own.mnrated[d] = own.devrated[d];
    own.mnrating[d] = own.devrating[d];
    own.mnvalue[d] = own.devvalue[d];
  }
}

// Straight line through two points: APM 0 gives atApm0 and APM 0.16 gives the table value. With
// 1.5 and 1.3, an APM of 0.08 gives 1.4. An APM above 0.16 continues the line past the table
// value.
float AdaInterpolated(float atApm0, float table, float apm) {
  return static_cast<float>(atApm0 + apm / 0.16 * (static_cast<double>(table) - atApm0));
}

// Reads the multiplier for a rating from the per-phase table when calcmodel is 1, otherwise from
// the table with one value per rating.
float DriverValueAtRatingOf(EstimateRecord* e, int d, int phase, int rating) {
  CheckRange(d, 0, kDriverSlots - 1, "cost driver");
  Rating(rating);
  const models::ModelRecord* m = ModelOf(e);
  if (m == nullptr) return 0;
  const bool detailed = e->calcmodel == 1;
  // The phase is checked only here because the other table does not use it.
  if (detailed) CheckRange(phase, 1, models::kDetailedPhaseMax, "phase");
  const float v = detailed ? m->PhaseMultipliers[d][rating][phase] : m->DevMultipliers[d][rating];
  // Only ACAP and PCAP of an Ada model vary with the APM; the rest are final as read.
  if (m->ModelKind != kAdaKind || (d != kACAP && d != kPCAP)) return v;
  float atApm0;
  if (detailed) {
    atApm0 = (d == kACAP ? m->AdaAcapPhaseAtApm0 : m->AdaPcapPhaseAtApm0)[rating][phase];
  } else {
    atApm0 = (d == kACAP ? m->AdaAcapDevAtApm0 : m->AdaPcapDevAtApm0)[rating];
  }
  return AdaInterpolated(atApm0, v, AdaApmOf(e));
}

// MODP maintenance multiplier by the estimate's total size among the size
// classes, interpolated between the bounds around it.
float ModpBySize(EstimateRecord* e, int rating) {
  const models::ModelRecord& m = *e->model;
  // Stays 0 when no size is pinned and the estimate has no top component, and the lookup then goes
  // on with that size.
  double size = 0;
  if (pinnedModpTotalSize) {
    size = *pinnedModpTotalSize;
  } else if (e->topcomponent != nullptr) {
    size = ComponentTotalSize(e, e->topcomponent, e->useamcf != 0);
  }
  const auto& bounds = m.SizeClassBounds;
  // Outside the bounds the first or last class applies as it is, without extrapolation.
  if (size > bounds[4]) return m.ModpMaintBySize[4][rating];
  if (size < bounds[0]) return m.ModpMaintBySize[0][rating];
  // Finds the upper bound p of the interval that holds the size. With bounds 2, 8, 32, 128 and
  // 512, a size of 20 stops at p = 2, so c = 1, and (20 - 8) / 24 = 0.5 lands halfway between the
  // multipliers of the two classes.
  int p = 1;
  while (p < 4 && size > bounds[p]) ++p;
  const int c = p - 1;
  const double span = static_cast<double>(bounds[p]) - bounds[c];
  const double low = m.ModpMaintBySize[c][rating];
  const double high = m.ModpMaintBySize[p][rating];
  // Two equal bounds would make the division below divide by zero.
  if (span <= 0) return static_cast<float>(low);
  return static_cast<float>(low + (size - bounds[c]) / span * (high - low));
}

// Maintenance has no per-phase table, so neither the phase nor calcmodel plays a part. Four
// drivers get special treatment and the rest come straight from the table.
float MaintDriverValueAtRatingOf(EstimateRecord* e, int d, int rating) {
  CheckRange(d, 0, kDriverSlots - 1, "cost driver");
  Rating(rating);
  const models::ModelRecord* m = ModelOf(e);
  if (m == nullptr) return 0;
  const bool ada = m->ModelKind == kAdaKind;
  switch (d) {
    case kACAP:
    case kPCAP: {
      const float table = m->MaintMultipliers[d][rating];
      if (!ada) return table;
      const float atApm0 = (d == kACAP ? m->AdaAcapMaintAtApm0 : m->AdaPcapMaintAtApm0)[rating];
      // The interpolation uses the maintenance APM here, not the development one.
      return AdaInterpolated(atApm0, table, AdaMnApmOf(e));
    }
    case kMODP:
      return ada ? 1.0f : ModpBySize(e, rating);
    case kRUSE:
    // RUSE and SCED are neutral in maintenance at every valid rating.
    case kSCED:
      return 1.0f;
    default:
      return m->MaintMultipliers[d][rating];
  }
}

// A driver that does not apply gives 0, not the neutral 1, so multiplying the result in unchecked
// would wipe out a product. The phase is ignored for maintenance.
float DriverValueIfEnabledOf(EstimateRecord* e, int d, bool development, int phase, int rating) {
  if (!DriverApplies(e, d, development)) return 0;
  return development ? DriverValueAtRatingOf(e, d, phase, rating) : MaintDriverValueAtRatingOf(e, d, rating);
}

// Resolves the setting into c's own fields and then copies it out from there, so c is changed even
// when the caller only wants to read.
void EffectiveDriverRatingOf(EstimateRecord* e, ComponentRecord* c, int d, bool development, bool& sameasdev,
                             bool& rated, uint8_t& rating, float& value) {
  if (c == nullptr || !DriverApplies(e, d, development)) {
    // rating is left as the caller set it on this path, which is why DriverMultiplierOf starts it
    // at 0.
    sameasdev = false;
    rated = false;
    value = 0;
    return;
  }
  if (development) {
    ResolveDevelopment(e, c, d);
    sameasdev = false;
    rated = c->drivers->devrated[d] != 0;
    rating = c->drivers->devrating[d];
    value = c->drivers->devvalue[d];
    return;
  }
  ResolveMaintenance(e, c, d);
  sameasdev = c->drivers->mnsameasdev[d] != 0;
  rated = c->drivers->mnrated[d] != 0;
  rating = c->drivers->mnrating[d];
  value = c->drivers->mnvalue[d];
}

// A rated driver gets its multiplier from the model's tables; an unrated one uses the value
// entered for it. As in DriverValueIfEnabledOf, 0 stands for a driver that does not apply.
float DriverMultiplierOf(EstimateRecord* e, ComponentRecord* c, int d, bool development, int phase) {
  if (c == nullptr || !DriverApplies(e, d, development)) return 0;
  bool sameasdev = false;
  bool rated = false;
  uint8_t rating = 0;
  float value = 0;
  EffectiveDriverRatingOf(e, c, d, development, sameasdev, rated, rating, value);
  return rated ? DriverValueIfEnabledOf(e, d, development, phase, rating) : value;
}

// Returns the filter for a phase and increment, with 100 as the result when filters are off or
// there is no model. The ranges are checked first, so bad arguments throw in those cases as well.
int16_t FilterOf(const EstimateRecord* e, bool effort, int phase, int increment) {
  CheckRange(phase, 0, models::kPhaseCount - 1, "phase");
  CheckRange(increment, 1, kIncrementMax, "increment");
  if (e == nullptr || e->model == nullptr || e->filterson == 0) return 100;
  // Phase 7 has no schedule filter.
  if (!effort && phase == 7) return 100;
  const auto& table = e->modelfilters != 0 ? (effort ? e->model->ModelEffortFilter : e->model->ModelScheduleFilter)
                                           : (effort ? e->efilter : e->sfilter);
  // Phase 7 keeps a single value in column 1 that serves every increment.
  return phase == 7 ? table[7][1] : table[phase][increment];
}

}  // namespace

// ---- Model-level values ----

int DevelopmentMode() { return curest != nullptr ? curest->mode : 0; }
int ModelKind() { return KindOf(curest); }
// The coefficients and exponents read as 0 when there is no current estimate or it has no model.
float EffortCoefficient() { return EquationItem(curest, 0, 0); }
float ScheduleCoefficient() { return EquationItem(curest, 1, 0); }
float MaintenanceCoefficient() { return EquationItem(curest, 2, 0); }
float EffortExponent() { return ExponentOf(curest, 0); }
float ScheduleExponent() { return ExponentOf(curest, 1); }
float MaintenanceExponent() { return ExponentOf(curest, 2); }
float ScaleFactorSum() { return ScaleFactorSumOf(curest); }
// With the worksheet on, this also refreshes the APM stored in the current estimate.
float AdaApm() { return AdaApmOf(curest); }
float AdaMnApm() { return AdaMnApmOf(curest); }

// Only the top component's SCED setting counts; settings further down are not looked at. The
// neutral 1 is returned when SCED is off, or when there is no model or no top component.
float ScheduleConstraintFactor() {
  const models::ModelRecord* m = ModelOf(curest);
  if (m == nullptr || m->DriverEnabled[kSCED] == 0 || curest->topcomponent == nullptr) return 1.0f;
  const ComponentRecord* top = curest->topcomponent;
  if (top->drivers->devinherit[kSCED] != 0) return m->ScedScheduleFactor[Rating(m->DriverDefaultRating[kSCED])];
  if (top->drivers->devrated[kSCED] != 0) return m->ScedScheduleFactor[Rating(top->drivers->devrating[kSCED])];
  // Neither inherited nor rated: the factor held by the estimate itself applies.
  return curest->scedfactor;
}

int32_t LaborRate(int laborClass) { return LaborRateOf(curest, laborClass); }

std::string LaborClassName(int laborClass) {
  CheckRange(laborClass, 1, kLaborClasses, "labour class");
  if (curest == nullptr || curest->model == nullptr) return {};
  if (curest->modellabor == 0) return curest->laborname[laborClass].str();
  const auto& name = curest->model->LaborClassNames[laborClass];
  // The model's name is a fixed-width array, so its length is passed along instead of relying on a
  // terminator.
  return TrimTrailing(std::string_view(name.data(), name.size()));
}

// Names from the estimate and from the model come out at the same width, whatever padding they
// were stored with.
std::string LaborClassNamePadded(int laborClass) {
  return TextPadded(LaborClassName(laborClass), models::kLaborNameWidth);
}

// ---- Inherited component settings ----

int16_t ComponentBrak(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  // The resolved value is still written to c, so the field ends up current on either path.
  if (const InheritedSettings* r = ResolvedSettingsOf(e, c)) return c->brak = r->brak;
  const models::ModelRecord* m = ModelOf(e);
  return ResolveBreakage(c, m != nullptr ? m->Brak : int16_t{0});
}

// Takes the value from the nearest component that does not inherit, else from the model, else 0.
// The result is stored in c only: with a parent at 120, an inheriting child reads 120 and keeps
// it, while components passed on the way stay as they were.
int16_t ComponentPact(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  if (const InheritedSettings* r = ResolvedSettingsOf(e, c)) return c->pact = r->pact;
  ComponentRecord* p = SettingSource(c, [](ComponentRecord* k) { return k->pactinherit != 0; });
  const models::ModelRecord* m = ModelOf(e);
  c->pact = p->pactinherit == 0 ? p->pact : (m != nullptr ? m->Pact : 0);
  return c->pact;
}

int16_t ComponentAmcf(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  if (const InheritedSettings* r = ResolvedSettingsOf(e, c)) return c->amcf = r->amcf;
  ComponentRecord* p = SettingSource(c, [](ComponentRecord* k) { return k->amcfinherit != 0; });
  const models::ModelRecord* m = ModelOf(e);
  // p still inherits only if the climb ended at the top, so the model's value is the last resort.
  c->amcf = p->amcfinherit == 0 ? p->amcf : (m != nullptr ? m->Amcf : 0);
  return c->amcf;
}

uint8_t ComponentCpi(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  if (const InheritedSettings* r = ResolvedSettingsOf(e, c)) return c->cpi = r->cpi;
  ComponentRecord* p = SettingSource(c, [](ComponentRecord* k) { return k->cpiinherit != 0; });
  const models::ModelRecord* m = ModelOf(e);
  c->cpi = p->cpiinherit == 0 ? p->cpi : (m != nullptr ? m->Cpi : 0);
  return c->cpi;
}

// which selects one of three percentages. Each has its own inherit flag, so the three can come
// from different components. The index is checked before the null test.
int16_t ComponentAdaptPercent(EstimateRecord* e, ComponentRecord* c, int which) {
  CheckRange(which, 0, 2, "adaptation percentage");
  if (c == nullptr) return 0;
  if (const InheritedSettings* r = ResolvedSettingsOf(e, c)) {
    return c->adaptpercent[which] = r->adaptpercent[static_cast<size_t>(which)];
  }
  ComponentRecord* p = SettingSource(c, [which](ComponentRecord* k) { return k->adaptinherit[which] != 0; });
  const models::ModelRecord* m = ModelOf(e);
  c->adaptpercent[which] = p->adaptinherit[which] == 0 ? p->adaptpercent[which]
                                                       : (m != nullptr ? m->AdaptPercent[which] : int16_t{0});
  return c->adaptpercent[which];
}

// Always climbs, without asking ResolvedSettingsOf. Whoever supplies the setting gives either a
// number or a language, and a language is looked up in the model's table.
int16_t ComponentDsiPerFP(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  ComponentRecord* p = SettingSource(c, [](ComponentRecord* k) { return k->langinherit != 0; });
  const models::ModelRecord* m = ModelOf(e);
  int16_t value = 0;
  if (p->langinherit == 0) {
    if (p->bylanguage == 0) {
      // A language without a model has no table to look in, and the value stays 0.
      value = p->dsiperfp;
    } else if (m != nullptr) {
      CheckRange(p->language, 0, models::kLanguageMax, "language");
      value = m->LanguageDsiPerFp[p->language];
    }
  } else if (m != nullptr) {
    // The model makes the same choice between a default language and a fixed number.
    if (m->DsiPerFpByLanguage != 0) {
      CheckRange(m->DefaultLanguage, 0, models::kLanguageMax, "language");
      value = m->LanguageDsiPerFp[m->DefaultLanguage];
    } else {
      value = m->DsiPerFp;
    }
  }
  c->dsiperfp = value;
  return value;
}

namespace {
// 0.65 + (the first 14 degrees of influence) / 100.
template <class Grid>
float PcafFromInfluence(const Grid& grid) {
  double sum = 0;
  // The grid has five entries to a row, so the 14 entries fill two rows and four places of the
  // third; i = 13 reads [2][3]. Fourteen entries of 3 sum to 42 and give 1.07.
  for (int i = 0; i < 14; ++i) sum += grid[i / 5][i % 5];
  return static_cast<float>(0.65 + sum / 100.0);
}
}  // namespace

// The component that supplies the setting also decides whether its factor is typed in or computed
// from its influence grid. The result is stored in c, not in that component.
float ComponentPcaf(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  ComponentRecord* p = SettingSource(c, [](ComponentRecord* k) { return k->pcafinherit != 0; });
  const models::ModelRecord* m = ModelOf(e);
  float value = 0;
  if (p->pcafinherit == 0) {
    value = p->pcaffromdi != 0 ? PcafFromInfluence(p->degreeofinfluence) : p->pcaf;
  } else if (m != nullptr) {
    value = m->PcafFromInfluence != 0 ? PcafFromInfluence(m->DegreesOfInfluence) : m->PcafValue;
  }
  c->pcaf = value;
  return value;
}

// Inheritance is kept per phase. A labour mix found on an ancestor is priced with the estimate's
// rates, and the resulting cost is stored in c for that phase.
int32_t CostPerPersonMonth(EstimateRecord* e, ComponentRecord* c, int phase) {
  CheckRange(phase, 0, models::kPhaseCount - 1, "phase");
  if (c == nullptr) return 0;
  ComponentRecord* p = SettingSource(c, [phase](ComponentRecord* k) { return k->costinherit[phase] != 0; });
  const int32_t value = p->costinherit[phase] == 0 ? OwnCostPerPersonMonth(e, p, phase)
                                                   : ModelCostPerPersonMonth(e, phase);
  c->costperpm[phase] = value;
  return value;
}

// c must not be null and phase must be in range; neither is checked here. Without a model the
// rates are 0, so a labour mix costs 0 while a fixed cost is still returned.
int32_t OwnCostPerPersonMonth(const EstimateRecord* e, const ComponentRecord* c, int phase) {
  return c->labormix[phase] != 0 ? LaborMixCost(e, [&](int k) { return c->labormixpercent[phase][k]; })
                                 : c->costperpm[phase];
}

int32_t ModelCostPerPersonMonth(const EstimateRecord* e, int phase) {
  const models::ModelRecord* m = ModelOf(e);
  if (m == nullptr) return 0;
  // The model's mix is indexed by class and then phase, the reverse of the component's, and row 0
  // holds the switch that turns the mix on for a phase.
  return m->LaborMix[0][phase] != 0 ? LaborMixCost(e, [&](int k) { return m->LaborMix[k][phase]; })
                                    : m->CostPerPM[phase];
}

// Unlike ComponentPact, the reuse functions from here on store nothing in c: the setting stays a
// kind with a value, and the number is worked out at each call.
int16_t ComponentAssessment(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  if (const InheritedSettings* r = ResolvedSettingsOf(e, c)) return r->assessment;
  // The zeros passed below for a missing model never reach a result, since ResolveReuse then
  // returns skNoSetting by itself.
  const models::ModelRecord* m = ModelOf(e);
  const ReuseSetting s = ResolveReuse(
      e, c, [](ComponentRecord* k) { return std::pair<int, double>(k->aasetting, k->aa); },
      m != nullptr ? m->AaSetting : 0, m != nullptr ? m->AaValue : 0);
  return AssessmentByKind(s);
}

// Climbs on the kind alone: the first component whose kind is not skInherit supplies both kind and
// value, even if that kind stands for no setting.
int16_t ComponentSwUnderstanding(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  if (const InheritedSettings* r = ResolvedSettingsOf(e, c)) return r->understanding;
  const models::ModelRecord* m = ModelOf(e);
  const ReuseSetting s = ResolveReuse(
      e, c, [](ComponentRecord* k) { return std::pair<int, double>(k->susetting, k->su); },
      m != nullptr ? m->SuSetting : 0, m != nullptr ? m->SuValue : 0);
  return UnderstandingByKind(s);
}

float ComponentUnfamiliarity(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  if (const InheritedSettings* r = ResolvedSettingsOf(e, c)) return r->unfamiliarity;
  const models::ModelRecord* m = ModelOf(e);
  const ReuseSetting s = ResolveReuse(
      e, c, [](ComponentRecord* k) { return std::pair<int, double>(k->unfmsetting, k->unfm); },
      m != nullptr ? m->UnfmSetting : 0, m != nullptr ? m->UnfmValue : 0);
  return UnfamiliarityByKind(s);
}

int16_t ComponentMnUnderstanding(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  if (const InheritedSettings* r = ResolvedSettingsOf(e, c)) return r->mnunderstanding;
  const models::ModelRecord* m = ModelOf(e);
  const ReuseSetting s = ResolveReuse(
      e, c, [](ComponentRecord* k) { return std::pair<int, double>(k->mnsusetting, k->mnsu); },
      m != nullptr ? m->MnSuSetting : 0, m != nullptr ? m->MnSuValue : 0);
  // The development setting is resolved for c, not for the ancestor that holds skSameAsDev, so a
  // child's own development value wins.
  if (s.kind == skSameAsDev) return ComponentSwUnderstanding(e, c);
  return UnderstandingByKind(s);
}

float ComponentMnUnfamiliarity(EstimateRecord* e, ComponentRecord* c) {
  if (c == nullptr) return 0;
  if (const InheritedSettings* r = ResolvedSettingsOf(e, c)) return r->mnunfamiliarity;
  const models::ModelRecord* m = ModelOf(e);
  const ReuseSetting s = ResolveReuse(
      e, c, [](ComponentRecord* k) { return std::pair<int, double>(k->mnunfmsetting, k->mnunfm); },
      m != nullptr ? m->MnUnfmSetting : 0, m != nullptr ? m->MnUnfmValue : 0);
  // As in ComponentMnUnderstanding, the development value is the one that holds for c.
  if (s.kind == skSameAsDev) return ComponentUnfamiliarity(e, c);
  return UnfamiliarityByKind(s);
}

// These three serve callers that already hold a kind and a value. The kind is not masked here,
// unlike in ResolveReuse.
int16_t AssessmentOfSetting(int kind, double value) { return AssessmentByKind({kind, value}); }
int16_t UnderstandingOfSetting(int kind, double value) { return UnderstandingByKind({kind, value}); }
float UnfamiliarityOfSetting(int kind, double value) { return UnfamiliarityByKind({kind, value}); }

// The forms for the current estimate have the same side effects on c as the ones they call.
int16_t ComponentBrak(ComponentRecord* c) { return ComponentBrak(curest, c); }
int16_t ComponentPact(ComponentRecord* c) { return ComponentPact(curest, c); }
int16_t ComponentAmcf(ComponentRecord* c) { return ComponentAmcf(curest, c); }
uint8_t ComponentCpi(ComponentRecord* c) { return ComponentCpi(curest, c); }
int16_t ComponentAdaptPercent(ComponentRecord* c, int which) { return ComponentAdaptPercent(curest, c, which); }
int16_t ComponentDsiPerFP(ComponentRecord* c) { return ComponentDsiPerFP(curest, c); }
float ComponentPcaf(ComponentRecord* c) { return ComponentPcaf(curest, c); }
int32_t CostPerPersonMonth(ComponentRecord* c, int phase) { return CostPerPersonMonth(curest, c, phase); }
int16_t ComponentAssessment(ComponentRecord* c) { return ComponentAssessment(curest, c); }
int16_t ComponentSwUnderstanding(ComponentRecord* c) { return ComponentSwUnderstanding(curest, c); }
float ComponentUnfamiliarity(ComponentRecord* c) { return ComponentUnfamiliarity(curest, c); }
int16_t ComponentMnUnderstanding(ComponentRecord* c) { return ComponentMnUnderstanding(curest, c); }
float ComponentMnUnfamiliarity(ComponentRecord* c) { return ComponentMnUnfamiliarity(curest, c); }

// ---- Cost drivers ----

void EffectiveDriverRating(ComponentRecord* c, int driver, bool development, bool& sameasdev, bool& rated,
                           uint8_t& rating, float& value) {
  EffectiveDriverRatingOf(curest, c, driver, development, sameasdev, rated, rating, value);
}

// The phase matters only when the estimate's calcmodel is 1; it is then checked and a bad one
// throws.
float DriverValueAtRating(int driver, int phase, int rating) {
  return DriverValueAtRatingOf(curest, driver, phase, rating);
}

float MaintDriverValueAtRating(int driver, int rating) { return MaintDriverValueAtRatingOf(curest, driver, rating); }

float DriverValueIfEnabled(int driver, bool development, int phase, int rating) {
  return DriverValueIfEnabledOf(curest, driver, development, phase, rating);
}

// Needs a current estimate with a model, as neither is tested. Ratings above 6 are turned down
// before the table is read.
bool DevRatingDefined(int driver, int rating) {
  return rating <= 6 && curest->model->DevMultipliers[driver][rating] >= kUndefinedMultiplier;
}

// Asks through the maintenance rules instead of the raw table, so with a model RUSE and SCED,
// fixed at 1, count as defined. Without a model the multiplier is 0 and the answer is false.
bool MaintRatingDefined(int driver, int rating) {
  return rating <= 6 && MaintDriverValueAtRating(driver, rating) >= kUndefinedMultiplier;
}

float DriverMultiplier(ComponentRecord* c, int driver, bool development, int phase) {
  return DriverMultiplierOf(curest, c, driver, development, phase);
}

// An estimate without a current component gives 0 as well, by way of DriverMultiplierOf.
float CurrentDriverMultiplier(int driver, bool development, int phase) {
  if (curest == nullptr) return 0;
  return DriverMultiplierOf(curest, curest->curcomponent, driver, development, phase);
}

// Tells whether maintenance ends up with the same setting as development, either by the flag or by
// comparing the two resolved settings. A driver that does not apply to maintenance counts as the
// same.
bool MaintenanceSameAsDevelopment(ComponentRecord* c, int driver) {
  if (c == nullptr || !DriverApplies(curest, driver, false)) return true;
  bool same = false, mnRated = false, devRated = false;
  uint8_t mnRating = 0, devRating = 0;
  float mnValue = 0, devValue = 0;
  EffectiveDriverRatingOf(curest, c, driver, false, same, mnRated, mnRating, mnValue);
  if (same) return true;
  // The development path sets this flag to false, so it carries no information.
  bool unused = false;
  EffectiveDriverRatingOf(curest, c, driver, true, unused, devRated, devRating, devValue);
  if (mnRated && devRated) return mnRating == devRating;
  // Entered values are compared with a tolerance, so 1.10 and 1.10005 count as equal.
  if (!mnRated && !devRated) return std::fabs(static_cast<double>(mnValue) - devValue) < 9.9e-5;
  // One side rated and the other entered as a number count as different, even if both lead to the
  // same multiplier.
  return false;
}

// Pins the total size for the lifetime of the object and remembers any earlier pin, so scopes can
// be nested.
ModpTotalSizeScope::ModpTotalSizeScope(double totalSize)
    : hadSize_(pinnedModpTotalSize.has_value()), previous_(pinnedModpTotalSize.value_or(0)) {
  pinnedModpTotalSize = totalSize;
}

// Puts back what the constructor found. Nested scopes must end in reverse order on the thread that
// made them, or an older size would be restored over a newer one.
ModpTotalSizeScope::~ModpTotalSizeScope() {
  if (hadSize_) {
    pinnedModpTotalSize = previous_;
  } else {
    pinnedModpTotalSize.reset();
  }
}

// ---- Filters, milestones, phases ----

int16_t EffortFilter(int phase, int increment) { return FilterOf(curest, true, phase, increment); }
int16_t ScheduleFilter(int phase, int increment) { return FilterOf(curest, false, phase, increment); }

// Increment 1 is not accepted; the range starts at 2.
int IncrementStartMilestone(int increment) {
  CheckRange(increment, 2, kIncrementMax, "increment");
  if (curest == nullptr || curest->model == nullptr) return 0;
  const int m = curest->milestone[increment];
  const int last = curest->model->LastMilestone;
  // Milestone 8 is kept although it lies past the last one; other values are capped. With a last
  // milestone of 5, a stored 7 gives 5 and a stored 8 gives 8.
  return (m <= last || m == 8) ? m : last;
}

// Maps a milestone to its place in a list. With a last milestone of 5, milestone 4 is at 3, 5 at 4
// and 8 at 5, while 6, which is not in the list, falls back to 4.
int MilestoneListPosition(int milestone) {
  const models::ModelRecord* m = ModelOf(curest);
  if (m == nullptr) return 0;
  const int last = m->LastMilestone;
  if (milestone == 0) return 0;
  // With no start permitted at milestone 2, milestone 3 moves up to position 1.
  if (milestone == 3 && m->PdwStartPermitted == 0) return 1;
  if (milestone <= last) return milestone - 1;
  if (milestone == 8) return last;
  return last - 1;
}

// Goes from the list place back to the milestone. With a last milestone of 5, position 3 gives 4
// and position 4 gives 5.
int MilestoneAtListPosition(int position) {
  const models::ModelRecord* m = ModelOf(curest);
  if (m == nullptr) return 0;
  if (position == 1 && m->PdwStartPermitted == 0) return 3;
  if (position < m->LastMilestone) return position + 1;
  // The place after the last milestone means 8 if phase 6 is enabled; otherwise the position
  // itself is returned, which is 5 in that example.
  return PhaseEnabled(6) ? 8 : position;
}

// Row and increment are checked even when the estimate is null, which otherwise gives a delay of
// 0.
float IncrementDelay(const EstimateRecord* estimate, int row, int increment) {
  CheckRange(row, 0, kResultRows - 1, "phase row");
  CheckRange(increment, 1, kIncrementMax, "increment");
  return estimate != nullptr ? estimate->delay[row][increment] : 0;
}

bool PhaseEnabled(int phase) { return EstPhaseEnabled(curest, phase); }

// Phases 0 and 7 exist for every kind but COSYSMO, phase 6 has its own switch, and phases 1 to 5
// follow the model's count: a count of 4 enables 1 to 4. Other numbers are simply not enabled and
// do not throw.
bool EstPhaseEnabled(const EstimateRecord* estimate, int phase) {
  const models::ModelRecord* m = ModelOf(estimate);
  if (m == nullptr) return false;
  if (phase == 0 || phase == 7) return m->ModelKind != kCosysmoKind;
  if (phase == 6) return m->TaxPhaseEnabled != 0;
  if (phase >= 1 && phase <= 5) return m->PhaseCount >= phase;
  return false;
}

// ---- Texts ----

std::string ComponentComment(const ComponentRecord* c) { return c != nullptr ? c->comment.str() : std::string(); }
// A null record gives an empty text, so callers need no test of their own.
std::string EstimateComment(const EstimateRecord* e) { return e != nullptr ? e->comment.str() : std::string(); }
std::string ComponentId(const ComponentRecord* c) { return c != nullptr ? c->id.str() : std::string(); }
std::string EstimateId(const EstimateRecord* e) { return e != nullptr ? e->id.str() : std::string(); }

}  // namespace core
