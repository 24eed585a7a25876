#include "commands/ParameterCommands.h"

#include <cstdint>
#include <string>

#include "commands/CommandSupport.h"
#include "commands/FileState.h"
#include "commands/SizeCommands.h"
#include "commands/Tokenizer.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/InheritedSettings.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/SizeTotal.h"

namespace commands {

namespace {

constexpr int kErrCpi = 15;
constexpr int kErrPercent = 16;
constexpr int kErrPhaseCost = 17;
constexpr int kErrTotalSize = 36;
constexpr int kErrUnfamiliarity = 47;
constexpr int kErrInvalidArgument = 54;
constexpr int kErrHourlyCost = 85;

constexpr int kHighestPercent = 999;
constexpr int kHighestCpi = 5;
constexpr int32_t kHighestMonthlyCost = 999999;
constexpr int32_t kHighestHourlyCost = 999;
constexpr float kHighestUnfamiliarity = 1.001f;

enum class Outcome { Refused, OverLimit, Stored };

// ---- The size limit ------------------------------------------------------------

// A change of one component's setting that its subtree's sizes follow: a
// change that takes the estimate's total size over the limit is put back
// (error 36). `owner` none: the setting has no part in the sizes.
template <class Apply, class Undo>
Outcome ApplyWithinSizeLimit(core::ComponentRecord* owner, Apply apply, Undo undo) {
  if (owner == nullptr) {
    apply();
    MarkInputChanged();
    return Outcome::Stored;
  }
  core::SizeTotalChange change(core::curest);
  change.Before(owner);
  apply();
  change.After(owner);
  if (change.Exceeds(kMaxTotalSize)) {
    undo();
    change.PutBack();
    core::Error(kErrTotalSize);
    return Outcome::OverLimit;
  }
  change.Keep();
  MarkInputChanged();
  return Outcome::Stored;
}

// ---- Percentages and counts with inherit -------------------------------------

template <class T>
struct InheritedValue {
  uint8_t& inherit;
  T& value;
  int highest;
  int errorCode;
  core::ComponentRecord* sizeOwner;  // none: no size test
  // Told of each change of the setting of sizeOwner (none: nothing to tell).
  void (*changed)(const core::ComponentRecord*) = nullptr;
};

// "*" or a number within 0..highest; a change that takes the estimate's total
// size over the limit is put back.
template <class T>
Outcome SetInheritedValue(const InheritedValue<T>& field) {
  const uint8_t oldInherit = field.inherit;
  const T oldValue = field.value;
  int16_t number = 0;
  const bool inherit = Argv[2] == "*";
  if (!inherit && !(core::ParseShortInt(Argv[2], number) && number >= 0 && number <= field.highest)) {
    core::Error(field.errorCode);
    return Outcome::Refused;
  }
  return ApplyWithinSizeLimit(
      field.sizeOwner,
      [&] {
        field.inherit = inherit ? 1 : 0;
        if (!inherit) field.value = static_cast<T>(number);
        if (field.changed != nullptr) field.changed(field.sizeOwner);
      },
      [&] {
        field.inherit = oldInherit;
        field.value = oldValue;
        if (field.changed != nullptr) field.changed(field.sizeOwner);
      });
}

core::ComponentRecord* Current() { return core::curest->curcomponent; }

// PACT and AMCF: the maintenance style follows the last of the two given,
// typed or in a command file. An estimate file the program wrote states its
// style once, on its estimate's "pact *" or "amcf *" line; a component's own
// PACT or AMCF that follows it gives the value only, or the last such line
// would turn the saved style over.
void MaintenanceTrafficCommand(bool amcf) {
  if (!HasExactArguments(1)) return;
  core::ComponentRecord* c = Current();
  const Outcome outcome =
      amcf ? SetInheritedValue<int16_t>({c->amcfinherit, c->amcf, kHighestPercent, kErrPercent, nullptr})
           : SetInheritedValue<int16_t>({c->pactinherit, c->pact, kHighestPercent, kErrPercent, nullptr});
  if (outcome != Outcome::Stored || (ReadingSavedEstimate() && Argv[2] != "*")) return;
  core::curest->useamcf = amcf ? 1 : 0;
  if (amcf) {
    core::hooks().FillInAMCF();
  } else {
    core::hooks().FillInPACT();
  }
}

// ---- Levels ------------------------------------------------------------------

template <class T>
struct LevelSetting {
  uint8_t& setting;
  T& value;
  const char* letters;   // the command's level letters, lower case
  bool sameAllowed;      // "=": follows the development setting
  core::ComponentRecord* sizeOwner;  // none: no size test
  int errorCode;
};

// The SettingKind of a one-character word, or -1 when it is not one of the
// command's words.
template <class T>
int LevelKindOf(const LevelSetting<T>& s, const std::string& word) {
  if (word.size() != 1) return -1;
  const char ch = word[0];
  if (ch == '*') return core::skInherit;
  if (ch == '=' && s.sameAllowed) return core::skSameAsDev;
  for (const char* p = s.letters; *p != '\0'; ++p) {
    if (*p == ch) return core::skLevelA + (ch - 'a');
  }
  return -1;
}

bool ParseLevelNumber(const std::string& word, int16_t& value) {
  return core::ParseShortInt(word, value) && value >= 0 && value <= kHighestPercent;
}

bool ParseLevelNumber(const std::string& word, float& value) {
  return core::ParseSingle(word, value) && value >= 0.0f && value <= kHighestUnfamiliarity;
}

template <class T>
void SetLevel(const LevelSetting<T>& s) {
  const uint8_t oldSetting = s.setting;
  const T oldValue = s.value;
  const int kind = LevelKindOf(s, Argv[2]);
  T number{};
  if (kind < 0 && !ParseLevelNumber(Argv[2], number)) {
    core::Error(s.errorCode);
    return;
  }
  ApplyWithinSizeLimit(
      s.sizeOwner,
      [&] {
        s.setting = static_cast<uint8_t>(kind >= 0 ? kind : core::skUserValue);
        s.value = kind >= 0 ? T{} : number;
      },
      [&] {
        s.setting = oldSetting;
        s.value = oldValue;
      });
}

template <class T>
void LevelCommand(const LevelSetting<T>& s, const core::Action& fillIn) {
  if (!HasExactArguments(1)) return;
  SetLevel(s);
  fillIn();
  core::hooks().FillInSize();
}

// ---- Phase costs ---------------------------------------------------------------

// The phase is no longer costed from a labour mix.
void ClearLaborMix(core::ComponentRecord* c, int phase) {
  c->labormix[static_cast<size_t>(phase)] = 0;
  auto& percents = c->labormixpercent[static_cast<size_t>(phase)];
  for (int k = 1; k <= core::kLaborClasses; ++k) percents[static_cast<size_t>(k)] = 0;
}

void PhaseCostChanged(core::ComponentRecord* c, int phase) {
  ClearLaborMix(c, phase);
  core::hooks().FillInPhaseCost(phase);
  MarkInputChanged();
}

// The cost word of CSTPH: "*", or a cost per hour; false after error 85.
bool ParseHourlyCost(const std::string& word, bool& inherit, int32_t& perMonth) {
  inherit = word == "*";
  if (inherit) return true;
  int32_t perHour = 0;
  if (!core::ParseLongInt(word, perHour) || perHour < 0 || perHour > kHighestHourlyCost) {
    core::Error(kErrHourlyCost);
    return false;
  }
  perMonth = perHour * core::curest->model->HoursPerPM;
  return true;
}

}  // namespace

void PactCommand() { MaintenanceTrafficCommand(false); }
void AmcfCommand() { MaintenanceTrafficCommand(true); }

void BrakCommand() {
  if (!HasExactArguments(1)) return;
  core::ComponentRecord* c = Current();
  SetInheritedValue<int16_t>({c->brakinherit, c->brak, kHighestPercent, kErrPercent, c, core::BreakageSettingChanged});
  core::hooks().FillInREVL();
  core::hooks().FillInSize();
}

void CmDmImCommand(int which) {
  if (!HasExactArguments(1)) return;
  core::ComponentRecord* c = Current();
  const size_t k = static_cast<size_t>(which);
  const Outcome outcome = SetInheritedValue<int16_t>(
      {c->adaptinherit[k], c->adaptpercent[k], kHighestPercent, kErrPercent, c});
  if (outcome == Outcome::Refused) return;
  core::hooks().FillInAdaptation(which);
  if (outcome == Outcome::Stored) core::hooks().FillInSize();
}

void CpiCommand() {
  if (!HasExactArguments(1)) return;
  core::ComponentRecord* c = Current();
  SetInheritedValue<uint8_t>({c->cpiinherit, c->cpi, kHighestCpi, kErrCpi, c});
  core::hooks().FillInCPI();
  core::hooks().FillInSize();
}

void AssessmentCommand() {
  core::ComponentRecord* c = Current();
  LevelCommand<int16_t>({c->aasetting, c->aa, "abcde", false, c, kErrPercent}, core::hooks().FillInAA);
}

void SwUnderstandCommand() {
  core::ComponentRecord* c = Current();
  LevelCommand<int16_t>({c->susetting, c->su, "bcdef", false, c, kErrPercent}, core::hooks().FillInSU);
}

void UnfamiliarCommand() {
  core::ComponentRecord* c = Current();
  LevelCommand<float>({c->unfmsetting, c->unfm, "abcdef", false, c, kErrUnfamiliarity},
                      core::hooks().FillInUNFM);
}

void MnUnderstandCommand() {
  core::ComponentRecord* c = Current();
  LevelCommand<int16_t>({c->mnsusetting, c->mnsu, "bcdef", true, nullptr, kErrPercent}, core::hooks().FillInMNSU);
}

void MnUnfamiliarCommand() {
  core::ComponentRecord* c = Current();
  LevelCommand<float>({c->mnunfmsetting, c->mnunfm, "abcdef", true, nullptr, kErrUnfamiliarity},
                      core::hooks().FillInMNUNFM);
}

void PhaseCostCommand(int phase) {
  if (!HasExactArguments(1)) return;
  core::ComponentRecord* c = Current();
  const size_t p = static_cast<size_t>(phase);
  int32_t cost = 0;
  if (Argv[2] == "*") {
    c->costinherit[p] = 1;
  } else if (core::ParseLongInt(Argv[2], cost) && cost >= 0 && cost <= kHighestMonthlyCost) {
    c->costinherit[p] = 0;
    c->costperpm[p] = cost;
  } else {
    core::Error(kErrPhaseCost);
    return;
  }
  PhaseCostChanged(c, phase);
}

void CstPhCommand() {
  if (!HasExactArguments(2)) return;
  int16_t phase = 0;
  if (!core::ParseShortInt(Argv[2], phase) || phase < 0 || phase > core::kPhaseCount - 1) {
    core::Error(kErrInvalidArgument);
    return;
  }
  bool inherit = false;
  int32_t perMonth = 0;
  if (!ParseHourlyCost(Argv[3], inherit, perMonth)) return;
  core::ComponentRecord* c = Current();
  const size_t p = static_cast<size_t>(phase);
  c->costinherit[p] = inherit ? 1 : 0;
  if (!inherit) c->costperpm[p] = perMonth;
  PhaseCostChanged(c, phase);
}

}  // namespace commands
