// Codes 1000 to 1033: fields of the current history, the result lines behind
// an estimate file and the lines of the model editor's history commands.
#include <cmath>

#include "calibration/History.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "modelfiles/CommandContext.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/TextHelpers.h"

namespace modelfiles {

namespace {

using calibration::HistoryRecord;

// Words count from 1 and word 1 is the code, so the one value of a history line is word 2. The
// processor has already refused lines with more or fewer words.
bool RealWord(const CommandContext& ctx, float& v) { return ctx.Single(2, v); }

// Codes whose value is any real that parses.
float HistoryRecord::* PlainRealField(int code) {
  // A null result is also how HistoryCodeHandler learns that a code needs another handler, so a
  // code listed here is taken before the switch there is reached.
  switch (code) {
    case 1006: return &HistoryRecord::ActualEffort;
    case 1007: return &HistoryRecord::EstimatedEffort;
    case 1009: return &HistoryRecord::ActualDuration;
    case 1010: return &HistoryRecord::EstimatedDuration;
    case 1013: return &HistoryRecord::EffortExponent;
    case 1014: return &HistoryRecord::ScheduleExponent;
    case 1022: return &HistoryRecord::EffortCoefficient;
    case 1023: return &HistoryRecord::EffortBaseExponent;
    case 1024: return &HistoryRecord::EffortExponentFactor;
    case 1025: return &HistoryRecord::ScheduleCoefficient;
    case 1026: return &HistoryRecord::ScheduleBaseExponent;
    case 1027: return &HistoryRecord::ScheduleExponentFactor;
    case 1028: return &HistoryRecord::ScaleFactorSum;
    case 1029: return &HistoryRecord::AdaAdjustment;
    default: return nullptr;
  }
}

bool PlainReal(CommandContext& ctx) {
  float v = 0;
  if (!RealWord(ctx, v)) return false;
  // PlainRealField cannot be null here, because HistoryCodeHandler returns PlainReal only for
  // codes that have a field; the processor has checked that a current history exists.
  ctx.history->*PlainRealField(ctx.code) = v;
  return true;
}

bool Size(CommandContext& ctx) {
  float v = 0;
  // The value is read as a single and then widened, so the double field holds no more than single
  // precision.
  if (!RealWord(ctx, v)) return false;
  (ctx.code == 1011 ? ctx.history->ActualSize : ctx.history->EstimatedSize) = static_cast<double>(v);
  return true;
}

bool Name(CommandContext& ctx) {
  calibration::SetHistoryName(*ctx.history, ctx.words[2]);
  return true;
}

bool Identifier(CommandContext& ctx) {
  // The length is 4 even when the word is shorter.
  ctx.history->IdLength = 4;
  PadInto(ctx.history->Id, core::FixedChars4(ctx.words[2]));
  return true;
}

bool Hours(CommandContext& ctx) {
  int v = 0;
  // Error 3 names the range; Fail also marks the error as shown, so the processor does not add its
  // general error 17.
  if (!ctx.Index(2, 1, 999, v)) {
    ctx.Fail(3);
    return false;
  }
  ctx.history->HoursPerPM = static_cast<int16_t>(v);
  return true;
}

bool StretchOut(CommandContext& ctx) {
  int v = 0;
  if (!ctx.Index(2, 1, 999, v)) {
    ctx.Fail(28);
    return false;
  }
  // The line holds a percentage and the record a factor: 85 is stored as 0.85, and the range 1 to
  // 999 gives 0.01 to 9.99.
  ctx.history->StretchOut = static_cast<float>(v) / 100.0f;
  return true;
}

// SCED (1004) and RVOL (1005): above 0.000099 and below 9.99991.
bool Multiplier(CommandContext& ctx) {
  float v = 0;
  // The range test is negated as a whole, so a value that is not a number is refused as well. No
  // Fail is called, which leaves the general error 17 to the processor.
  if (!RealWord(ctx, v) || !(v > 0.000099f && v < 9.99991f)) return false;
  (ctx.code == 1004 ? ctx.history->Sced : ctx.history->Rvol) = v;
  return true;
}

bool MultiplierProduct(CommandContext& ctx) {
  float v = 0;
  if (!RealWord(ctx, v)) return false;
  // Both limits are exclusive: 999.99 passes, 0 and 1000 raise error 18.
  if (!(v > 0 && v < 999.995f)) {
    ctx.Fail(18);
    return false;
  }
  ctx.history->EffortMultiplierProduct = v;
  return true;
}

// Only the first character of the word counts, and its position in `letters` becomes the stored
// number. The order of the letters is therefore part of the data and must not change.
bool Letter(const CommandContext& ctx, const std::string& letters, int& choice) {
  const std::string& w = ctx.words[2];
  std::size_t p = w.empty() ? std::string::npos : letters.find(w[0]);
  if (p == std::string::npos) return false;
  choice = static_cast<int>(p);
  return true;
}

bool Kind(CommandContext& ctx) {
  int v = 0;
  // The positions give 0 for "s", 1 for "8", 2 for "2" and 3 for "y", the same numbers that code 8
  // stores in a model.
  if (!Letter(ctx, "s82y", v)) {
    ctx.Fail(4);
    return false;
  }
  ctx.history->ModelKind = static_cast<uint8_t>(v);
  return true;
}

bool ScaleRating(CommandContext& ctx) {
  int v = 0;
  if (!ctx.Index(2, 1, 6, v)) return false;
  // Codes 1016 to 1020 fill elements 0 to 4, so 1018 sets element 2.
  ctx.history->ScaleRatings[ctx.code - 1016] = static_cast<uint8_t>(v);
  return true;
}

// The offset k of -3..3 whose window k - 0.1 .. k + 0.1 holds the value.
bool ModpOffset(CommandContext& ctx) {
  float v = 0;
  if (!RealWord(ctx, v) || !(v >= -3.1f && v <= 3.1f)) return false;
  for (int k = -3; k <= 3; ++k)
    if (v > k - 0.1 && v < k + 0.1) {
      // The whole number is stored, not the value read: 1.95 becomes 2. The windows do not touch,
      // so 1.5 lies in none of them and is refused.
      ctx.history->ModpOffset = static_cast<float>(k);
      return true;
    }
  return false;
}

bool Mode(CommandContext& ctx) {
  int v = 0;
  if (!Letter(ctx, "ose", v)) return false;
  ctx.history->Mode = static_cast<uint8_t>(v);
  return true;
}

bool Description(CommandContext& ctx) {
  calibration::CopyTextToChars(ctx.words[2], ctx.history->Description);
  return true;
}

bool EffortInHours(CommandContext& ctx) {
  float v = 0;
  // The hours per person-month are the divisor, so they must be set (code 1002) before this line.
  // With 152 of them, 304 hours are stored as an effort of 2, in the same field that code 1006
  // writes; changing the hours later does not convert it again.
  if (!RealWord(ctx, v) || ctx.history->HoursPerPM <= 0) return false;
  ctx.history->ActualEffort = v / static_cast<float>(ctx.history->HoursPerPM);
  return true;
}

// The name a new history gets, and the user told when it is not the one asked.
std::string NewHistoryName(const std::string& wanted) {
  // The name is checked at its full stored width, padded with blanks or cut.
  std::string padded = wanted;
  padded.resize(calibration::kHistoryNameWidth, ' ');
  std::string reason;
  if (calibration::HistoryNameInUse(padded))
    reason = "A history named \"" + wanted + "\" already exists, so your new history ";
  else if (!IsValidName(padded))
    reason = "\"" + wanted + "\" isn't a legal name, so your new history ";
  // No reason means the wanted name is free and legal, and it is returned unpadded.
  if (reason.empty()) return wanted;
  std::string name = calibration::FirstFreeHistoryName();
  core::MsgDlg(reason + "was renamed to \"" + name + "\".", platform::DialogType::Confirmation, platform::mbOK);
  return name;
}

bool NewHistory(CommandContext& ctx) {
  std::string name = NewHistoryName(ctx.words[2]);
  // A new history takes over the kind of the current model, or 0 when there is no model.
  uint8_t kind = ctx.model != nullptr ? ctx.model->ModelKind : 0;
  if (!calibration::AppendNewHistory(kind)) return false;
  // The context still holds the history that was current before the line. It must be replaced
  // here, or the name and the modified mark would go to the old record.
  ctx.history = calibration::CurrentHistory();
  calibration::SetHistoryName(*ctx.history, name);
  core::hooks().ShowCalibrationPage();
  core::hooks().SelectCurrentHistoryRow();
  return true;
}

}  // namespace

// Every code from 1000 to 1033 has a handler; null for another code makes the processor raise
// error 2.
CodeHandler HistoryCodeHandler(int code) {
  if (PlainRealField(code) != nullptr) return PlainReal;
  if (code >= 1016 && code <= 1020) return ScaleRating;
  switch (code) {
    case 1000: return Name;
    case 1001: return Identifier;
    case 1002: return Hours;
    case 1003: return StretchOut;
    case 1004:
    case 1005: return Multiplier;
    case 1008: return MultiplierProduct;
    case 1011:
    case 1012: return Size;
    case 1015: return Kind;
    case 1021: return ModpOffset;
    case 1030: return Mode;
    case 1031: return Description;
    case 1032: return EffortInHours;
    case 1033: return NewHistory;
    default: return nullptr;
  }
}

}  // namespace modelfiles
