#pragma once
// The cost-driver commands: a driver's keyword followed by a development
// setting and, optionally, a maintenance setting in parentheses, e.g.
//   ACAP HIGH   ACAP VERY HIGH (LOW)   ACAP 1.25 (=)   ACAP *
// and SCED, which is set once for the whole estimate (in its top component)
// and may also be given as an effort multiplier with a schedule percentage.
//
// All routines work on the current estimate curest and read their words from
// Argv/Argc.
#include <cstdint>

namespace commands {

// One parsed setting: the part outside parentheses (development) or inside
// them (maintenance).
struct DriverSetting {
  bool development = true;
  bool inherit = false;   // "*"
  bool same = false;      // "=" (maintenance only)
  bool rated = false;     // a rating word was given
  uint8_t rating = 0;     // its rating level 0..6
  float value = 0.01f;    // the typed multiplier
};

// Handler of the 55 cost-driver codes (every driver but SCED).
void DriverRatingCommand(int code);
// Handler of SCED.
void ScedCommand();

// The cost-driver slot 0..55 of a driver's action code; -1 for any other code.
int DriverSlotOfCode(int code);
// The rating level 0..6 of a rating word's action code; -1 for any other code.
int RatingLevelOfCode(int code);

// Reads the setting that starts at Argv[index] (a maintenance setting with its
// parentheses) and moves the index past it. False after reporting an error.
bool ParseDriverArgument(int& index, DriverSetting& setting);
// Reads one setting word (or two-word rating) at Argv[index].
bool ParseDriverSetting(int& index, bool development, DriverSetting& setting);
// Reads a rating of one word (HIGH, VH, XLOW ...) or two (VERY HIGH, X LOW ...)
// and answers the code of the one-word rating it stands for. Errors: 10 when
// ambiguous, else 39 for SCED, 21 for development and 22 for maintenance.
bool ParseRatingWords(int& index, bool development, bool forSced, int& ratingCode);
// The one-word rating code of a prefix (VERY, EXTRA, X) and HIGH or LOW.
int CombineRatingWords(int prefixCode, int highLowCode);
// False when the setting names a rating that the current model leaves
// undefined for the driver.
bool CheckDriverSetting(int slot, const DriverSetting& setting);
// Stores the setting into the current component. False when a maintenance
// setting is not kept for this driver (RELY, RUSE, SCED, MODP of Ada COCOMO).
bool ApplyDriverSetting(int slot, const DriverSetting& setting);
// SCED as an effort multiplier and a schedule percentage, in either order.
bool SetScedValues(float first, float second);
// SCED as a rating.
bool SetScedRating(uint8_t rating);

}  // namespace commands
