#include "commands/DriverCommands.h"

#include <array>
#include <string>

#include "commands/CommandSupport.h"
#include "commands/FileState.h"
#include "commands/KeywordTable.h"
#include "commands/Tokenizer.h"
#include "core/Enumerations.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Params.h"

namespace commands {

namespace {

// Bounds of a typed effort multiplier (the field shows 0.0001 .. 9.9999),
// compared in the single precision the value is read in, so that a bound typed
// exactly is accepted.
constexpr float kLowestMultiplier = 0.000099f;
constexpr float kHighestMultiplier = 9.99991f;
// Bounds of the SCED schedule percentage.
constexpr float kLowestScedPercent = 10;
constexpr float kHighestScedPercent = 999;

constexpr int kErrAmbiguous = 10;
constexpr int kErrDevelopmentSetting = 21;
constexpr int kErrMaintenanceSetting = 22;
constexpr int kErrMaintenanceIgnored = 27;
constexpr int kErrRatingUndefined = 28;
constexpr int kErrScedValue = 39;
constexpr int kErrDriverDisabled = 61;

// Action code of each cost-driver slot 0..55 (SCED is slot 9, TEAM slot 43 in
// its cost-driver form).
constexpr std::array<int, core::kCostDriverCount> kDriverCodes = {
    acACAP, acAEXP, acCPLX, acDATA, acLEXP, acMODP, acPCAP, acRELY, acRUSE, acSCED,
    acSECU, acSTOR, acTIME, acTOOL, acTURN, acVEXP, acVIRT, acVMVH, acVMVT, acCD00,
    acCD01, acCD02, acCD03, acCD04, acCD05, acCD06, acCD07, acCD08, acCD09, acCD90,
    acCD91, acCD92, acCD93, acCD94, acCD95, acUSR1, acUSR2, acUSR3, acUSR4, acUSR5,
    acUSR6, acUSR7, acUSR8, acTEAMDRIVER, acPEXP, acPROC, acSITE, acINST, acMIGR, acRQMT,
    acARCH, acTRSK, acLSCV, acRECU, acDOCU, acCD99};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool InMultiplierRange(float value) { return value >= kLowestMultiplier && value <= kHighestMultiplier; }

bool IsAdaModel() { return core::ModelKind() == core::mkAdaCOCOMO; }

// Drivers whose maintenance side has no setting of its own: RELY, RUSE and
// SCED, and MODP under Ada COCOMO.
bool KeepsNoMaintenanceSetting(int slot) {
  return slot == core::cdRELY || slot == core::cdRUSE || slot == core::cdSCED ||
         (slot == core::cdMODP && IsAdaModel());
}

// A typed multiplier at Argv[index]; the index moves on also when it fails.
bool ParseMultiplier(int& index, int errorCode, DriverSetting& setting) {
  float value = 0;
  const bool ok = core::ParseSingle(Argv[static_cast<size_t>(index)], value);
  ++index;
  if (!ok || !InMultiplierRange(value)) {
    core::Error(errorCode);
    return false;
  }
  setting.value = value;
  return true;
}

// The word exactly, else the error; the index moves on when it matched.
bool ParseExactWord(int& index, const char* word, int errorCode) {
  if (Argv[static_cast<size_t>(index)] != word) {
    core::Error(errorCode);
    return false;
  }
  ++index;
  return true;
}

void StoreDevelopment(core::ComponentRecord* c, int slot, const DriverSetting& s) {
  core::DriverSettings& own = c->drivers.Edit();
  own.devinherit[slot] = s.inherit ? 1 : 0;
  if (s.inherit) return;
  own.devrated[slot] = s.rated ? 1 : 0;
  if (s.rated) {
    own.devrating[slot] = s.rating;
  } else {
    own.devvalue[slot] = s.value;
  }
}

void StoreMaintenance(core::ComponentRecord* c, int slot, const DriverSetting& s) {
  core::DriverSettings& own = c->drivers.Edit();
  if (c == core::curest->topcomponent && s.inherit) {
    // The top component has no parent to inherit from: "*" there means that
    // maintenance follows development.
    own.mninherit[slot] = 0;
    own.mnsameasdev[slot] = 1;
    return;
  }
  own.mninherit[slot] = s.inherit ? 1 : 0;
  if (s.inherit) return;
  own.mnsameasdev[slot] = s.same ? 1 : 0;
  if (s.same) return;
  own.mnrated[slot] = s.rated ? 1 : 0;
  if (s.rated) {
    own.mnrating[slot] = s.rating;
  } else {
    own.mnvalue[slot] = s.value;
  }
}

void DriverChanged(int slot) {
  core::hooks().FillInDriverRating(slot);
  MarkInputChanged();
}

// The two settings of one line: one for development and one for maintenance,
// in either order.
void ApplyTwoSettings(int slot, const DriverSetting& a, const DriverSetting& b) {
  if (CheckDriverSetting(slot, a) && CheckDriverSetting(slot, b)) {
    ApplyDriverSetting(slot, a);
    ApplyDriverSetting(slot, b);
  } else {
    core::Error(kErrRatingUndefined);
  }
}

// SCED's effort multiplier and schedule percentage (arguments 2 and 3).
bool ParseScedValues() {
  float first = 0;
  float second = 0;
  if (Argc != 3 || !core::ParseSingle(Argv[2], first) || !core::ParseSingle(Argv[3], second)) {
    core::Error(kErrScedValue);
    return false;
  }
  return SetScedValues(first, second);
}

// SCED given as a rating (argument 2, one or two words and nothing after).
bool ParseScedRating() {
  int index = 2;
  int code = 0;
  if (!ParseRatingWords(index, true, true, code)) return false;
  if (index <= Argc) {
    core::Error(kErrScedValue);
    return false;
  }
  return SetScedRating(static_cast<uint8_t>(RatingLevelOfCode(code)));
}

// The older run-together form "SCED 0.85000130.000": one word with a point as
// its 2nd and 11th characters holds the multiplier (characters 1..7) and the
// percentage (characters 8..14).
void SplitRunTogetherSced() {
  const std::string& word = Argv[2];
  if (Argc != 2 || word.size() < 11 || word[1] != '.' || word[10] != '.') return;
  const std::string whole = word;
  Argv[2] = whole.substr(0, 7);
  Argv[3] = whole.substr(7, 7);
  Argc = 3;
}

}  // namespace

int DriverSlotOfCode(int code) {
  for (int slot = 0; slot < core::kCostDriverCount; ++slot) {
    if (kDriverCodes[static_cast<size_t>(slot)] == code) return slot;
  }
  return -1;
}

int RatingLevelOfCode(int code) {
  switch (code) {
    case acELOW: return core::rlExtraLow;
    case acVLOW: return core::rlVeryLow;
    case acLOW: return core::rlLow;
    case acNOMINAL: return core::rlNominal;
    case acHIGH: return core::rlHigh;
    case acVHIGH: return core::rlVeryHigh;
    case acEHIGH: return core::rlExtraHigh;
    default: return -1;
  }
}

int CombineRatingWords(int prefixCode, int highLowCode) {
  const bool high = highLowCode == acHIGH;
  if (prefixCode == acVERY) return high ? acVHIGH : acVLOW;
  return high ? acEHIGH : acELOW;
}

bool ParseRatingWords(int& index, bool development, bool forSced, int& ratingCode) {
  const int errorCode = forSced ? kErrScedValue : (development ? kErrDevelopmentSetting : kErrMaintenanceSetting);
  const int first = index;
  int prefixCode = 0;
  int highLowCode = 0;
  const int result = Argv[static_cast<size_t>(index)].empty()
                         ? 0
                         : ParseKeywordArg(index, kContextRatingPrefix, highLowCode, prefixCode);
  if (result == 2) {
    ratingCode = CombineRatingWords(prefixCode, highLowCode);
    return true;
  }
  if (result != 0) {
    core::Error(errorCode);
    return false;
  }
  index = first;
  const int slot = Argv[static_cast<size_t>(index)].empty() ? 0 : MatchKeyword(index, kContextRating);
  if (slot > 0) {
    ratingCode = KeywordTable[static_cast<size_t>(slot)].actionCode;
    return true;
  }
  core::Error(slot < 0 ? kErrAmbiguous : errorCode);
  return false;
}

bool ParseDriverSetting(int& index, bool development, DriverSetting& setting) {
  const int errorCode = development ? kErrDevelopmentSetting : kErrMaintenanceSetting;
  setting = DriverSetting{};
  setting.development = development;
  const std::string& word = Argv[static_cast<size_t>(index)];
  const char first = word.empty() ? '\0' : word[0];
  if (first == '*') {
    setting.inherit = true;
    return ParseExactWord(index, "*", errorCode);
  }
  if (first == '=') {
    if (development) {
      core::Error(errorCode);
      return false;
    }
    setting.same = true;
    return ParseExactWord(index, "=", errorCode);
  }
  if (first == '+' || first == '-' || first == '.' || IsDigit(first)) {
    return ParseMultiplier(index, errorCode, setting);
  }
  setting.rated = true;
  int code = 0;
  if (!ParseRatingWords(index, development, false, code)) return false;
  setting.rating = static_cast<uint8_t>(RatingLevelOfCode(code));
  return true;
}

bool ParseDriverArgument(int& index, DriverSetting& setting) {
  const std::string& word = Argv[static_cast<size_t>(index)];
  if (word.empty() || word[0] != '(') return ParseDriverSetting(index, true, setting);
  if (Argc < index + 2) {
    core::Error(kErrMaintenanceSetting);
    return false;
  }
  ++index;
  if (!ParseDriverSetting(index, false, setting)) return false;
  if (index > Argc) {
    core::Error(kErrMaintenanceSetting);
    return false;
  }
  return ParseExactWord(index, ")", kErrMaintenanceSetting);
}

bool CheckDriverSetting(int slot, const DriverSetting& setting) {
  if (!setting.rated || setting.inherit || setting.same) return true;
  // A rating is stored as written while an estimate file is read, even when
  // the model leaves it undefined: refusing it would throw the whole estimate
  // away, and the calculation reports the undefined rating instead.
  if (ReadingEstimateFile) return true;
  if (!setting.development && slot == core::cdMODP && IsAdaModel()) return true;
  const float value = core::DriverValueIfEnabled(slot, setting.development, 1, setting.rating);
  return value >= kLowestMultiplier;
}

bool ApplyDriverSetting(int slot, const DriverSetting& setting) {
  core::ComponentRecord* c = core::curest->curcomponent;
  if (setting.development) {
    StoreDevelopment(c, slot, setting);
  } else {
    if (KeepsNoMaintenanceSetting(slot)) {
      if (!ReadingEstimateFile) core::Error(kErrMaintenanceIgnored);
      return false;
    }
    StoreMaintenance(c, slot, setting);
  }
  DriverChanged(slot);
  return true;
}

void DriverRatingCommand(int code) {
  const int slot = DriverSlotOfCode(code);
  if (slot < 0 || slot == core::cdSCED) return;
  if (core::curest->model->DriverEnabled[static_cast<size_t>(slot)] == 0) {
    core::Error(kErrDriverDisabled);
    return;
  }
  if (!HasArguments(1)) return;
  int index = 2;
  DriverSetting a;
  if (!ParseDriverArgument(index, a)) return;
  if (Argc < index) {
    if (CheckDriverSetting(slot, a)) {
      ApplyDriverSetting(slot, a);
    } else {
      core::Error(kErrRatingUndefined);
    }
    return;
  }
  DriverSetting b;
  if (!ParseDriverArgument(index, b)) return;
  if (Argc >= index || a.development == b.development) {
    core::Error(kErrDevelopmentSetting);
    return;
  }
  ApplyTwoSettings(slot, a, b);
}

bool SetScedValues(float first, float second) {
  // The smaller number is the multiplier, the larger the percentage.
  const float multiplier = first < second ? first : second;
  const float percent = first < second ? second : first;
  if (!InMultiplierRange(multiplier) || percent < kLowestScedPercent || percent > kHighestScedPercent) {
    core::Error(kErrScedValue);
    return false;
  }
  core::DriverSettings& top = core::curest->topcomponent->drivers.Edit();
  top.devinherit[core::cdSCED] = 0;
  top.devrated[core::cdSCED] = 0;
  top.devvalue[core::cdSCED] = multiplier;
  core::curest->scedfactor = percent / 100.0f;
  return true;
}

bool SetScedRating(uint8_t rating) {
  const bool defined = core::DriverValueIfEnabled(core::cdSCED, true, 1, rating) >= kLowestMultiplier;
  if (!defined && !ReadingEstimateFile) {
    core::Error(kErrRatingUndefined);
    return false;
  }
  core::DriverSettings& top = core::curest->topcomponent->drivers.Edit();
  top.devinherit[core::cdSCED] = 0;
  top.devrated[core::cdSCED] = 1;
  top.devrating[core::cdSCED] = rating;
  return true;
}

void ScedCommand() {
  if (!HasArguments(1)) return;
  SplitRunTogetherSced();
  const std::string& word = Argv[2];
  const char first = word.empty() ? '\0' : word[0];
  bool stored = false;
  if (first == '*') {
    stored = word == "*" && Argc == 2;
    if (stored) {
      core::curest->topcomponent->drivers.Edit().devinherit[core::cdSCED] = 1;
    } else {
      core::Error(kErrScedValue);
    }
  } else if (first == '+' || first == '.' || IsDigit(first)) {
    stored = ParseScedValues();
  } else if (word == "(" && ReadingEstimateFile) {
    return;  // maintenance settings of SCED in older files are ignored
  } else {
    stored = ParseScedRating();
  }
  if (stored) DriverChanged(core::cdSCED);
}

}  // namespace commands
