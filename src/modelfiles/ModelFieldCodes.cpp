// Model command codes 1 to 57: names, general settings, multipliers, size
// classes, distributions, labour, Ada and function-point tables, defaults.
#include <cmath>

#include "models/Catalogue.h"
#include "modelfiles/CommandContext.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "modelfiles/TextHelpers.h"

namespace modelfiles {

namespace {

using models::ModelRecord;

constexpr double kMaxMultiplier = 9.99991;
// The limits lie just outside 0.001 and 100, so both of these values pass despite rounding.
constexpr double kMinShare = 0.0009;
constexpr double kMaxShare = 100.0001;

// The first character of word 2 among `letters`; its position, or -1.
int LetterChoice(const CommandContext& ctx, const std::string& letters) {
  const std::string& w = ctx.words[2];
  if (w.empty()) return -1;
  std::size_t p = letters.find(w[0]);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

bool NameIsFree(const CommandContext& ctx, const std::string& name) {
  ModelRecord* other = models::FindModelByName(name);
  // A model may be given the name it already has, since finding the record itself is no conflict.
  return other == nullptr || other == ctx.model || DuplicateModelNamesAllowed();
}

bool Code1(CommandContext& ctx) { return SetModelShortName(ctx, true); }

bool Code2(CommandContext& ctx) {
  // The text starts right after the one-digit code and its blank, so `2 1998` gives 1998; at most
  // four characters are kept.
  PadInto(ctx.model->Year, core::TextPrefix(StripQuotes(ctx.Column(3)), 4));
  return true;
}

// The description runs to the end of the line, so that every description the
// writer puts on one line comes back whole.
bool Code3(CommandContext& ctx) {
  std::string text = StripQuotes(ctx.Column(3, kMaxModelLine));
  // A description that is too long is refused as a whole, and the old one stays.
  if (!FitsQuotedField(text)) {
    ctx.TextTooLong();
    return false;
  }
  PadInto(ctx.model->Description, text);
  return true;
}

bool Code4(CommandContext& ctx) {
  const std::string& w = ctx.words[2];
  // An empty word clears the currency sign; otherwise one character is kept.
  ctx.model->Currency.Length = w.empty() ? 0 : 1;
  ctx.model->Currency.Chars[0] = w.empty() ? '\0' : w[0];
  return true;
}

// The last argument is the number of the error that a refused value raises, here the one about
// hours; codes that leave it out get the processor's general error 9.
bool Code5(CommandContext& ctx) { return SetShort(ctx, ctx.model->HoursPerPM, 1, 999, 3); }
bool Code6(CommandContext& ctx) { return SetShort(ctx, ctx.model->Pact, 0, 999, 16); }

// Stores the position of the letter, so the order of each letter list below fixes the stored
// numbers: for code 7, "o" is 0, "s" is 1 and "e" is 2.
bool SetChoice(CommandContext& ctx, uint8_t& field, const std::string& letters, int error) {
  int choice = LetterChoice(ctx, letters);
  if (choice < 0) {
    ctx.Fail(error);
    return false;
  }
  field = static_cast<uint8_t>(choice);
  return true;
}

bool Code7(CommandContext& ctx) { return SetChoice(ctx, ctx.model->DefaultMode, "ose", 14); }
bool Code8(CommandContext& ctx) { return SetChoice(ctx, ctx.model->ModelKind, "s82y", 4); }
bool Code9(CommandContext& ctx) { return SetChoice(ctx, ctx.model->DefaultCalcModel, "id", 68); }
// Changes no field, but since it returns true the processor still marks the model as modified.
bool Code10(CommandContext&) { return true; }
// Codes 11 and 12 are crossed over on the array: 11 sets element 1 and 12 sets element 0.
bool Code11(CommandContext& ctx) { return SetShort(ctx, ctx.model->AdaptPercent[1], 0, 999, 16); }
bool Code12(CommandContext& ctx) { return SetShort(ctx, ctx.model->AdaptPercent[0], 0, 999, 16); }
bool Code13(CommandContext& ctx) { return SetShort(ctx, ctx.model->AdaptPercent[2], 0, 999, 16); }
bool Code14(CommandContext& ctx) { return SetShort(ctx, ctx.model->Cpi, 0, 5, 15); }

// Words 2 and 3: a driver slot and a rating.
bool DriverRating(const CommandContext& ctx, int& d, int& r) {
  return ctx.Index(2, 0, models::kDriverCount - 1, d) && ctx.Index(3, 0, 6, r);
}

bool Code15(CommandContext& ctx) {
  int d = 0, r = 0;
  float v = 0;
  if (!DriverRating(ctx, d, r) || !ctx.RealIn(4, 0, kMaxMultiplier, v)) return false;
  ctx.model->DevMultipliers[d][r] = v;
  // For kinds 2 and 3 the value is also copied to the detailed phases. A line of code 17 for the
  // same driver and rating must therefore follow this one, or its phase value is overwritten; the
  // kind itself (code 8) must be set before.
  if (ctx.model->ModelKind == 2 || ctx.model->ModelKind == 3)
    for (int p = 1; p <= models::kDetailedPhaseMax; ++p) ctx.model->PhaseMultipliers[d][r][p] = v;
  return true;
}

bool Code16(CommandContext& ctx) {
  int d = 0, r = 0;
  float v = 0;
  if (!DriverRating(ctx, d, r) || !ctx.RealIn(4, 0, kMaxMultiplier, v)) return false;
  ctx.model->MaintMultipliers[d][r] = v;
  return true;
}

bool Code17(CommandContext& ctx) {
  int d = 0, r = 0, p = 0;
  float v = 0;
  if (!DriverRating(ctx, d, r) || !ctx.Index(4, 0, 4, p) || !ctx.RealIn(5, 0, kMaxMultiplier, v)) return false;
  // Phase 0 to 4 of the line is stored in columns 1 to 5, so 2 goes to column 3.
  ctx.model->PhaseMultipliers[d][r][p + 1] = v;
  return true;
}

bool Code19(CommandContext& ctx) {
  auto& bounds = ctx.model->SizeClassBounds;
  int16_t cls = 0, size = 0;
  if (!ctx.Short(2, cls)) return false;
  std::string sizeWord = ctx.words[3];
  // Class 999 clears all bounds and then sets class 0 from a size of 1, which gives 1000. The size
  // on the line is ignored, though the word must be there for the word count. A bound of 0 means
  // not set.
  if (cls == 999) {
    bounds.fill(0);
    cls = 0;
    sizeWord.assign(1, '1');
  }
  if (cls < 0 || cls > 4 || !ParseShortInt(sizeWord, size) || size <= 0) return false;
  // Sizes are given in thousands; a single holds every such product exactly, so the comparisons
  // below are not blurred by rounding.
  float value = static_cast<float>(size) * 1000.0f;
  bool aboveLower = cls == 0 || value > bounds[cls - 1];
  // An upper neighbour that is not set sets no limit, which lets the bounds be filled from class 0
  // upwards. With class 0 at 2000, a size of 8 for class 1 is stored as 8000, while 2 raises error
  // 7 because an equal bound is not enough.
  bool belowUpper = cls == 4 || bounds[cls + 1] <= 0 || value < bounds[cls + 1];
  if (!aboveLower || !belowUpper) {
    ctx.Fail(7);
    return false;
  }
  bounds[cls] = value;
  return true;
}

// A distribution share: a small positive percentage, or 0 where allowed.
bool Share(const CommandContext& ctx, int k, bool zeroAllowed, float& value) {
  float v = 0;
  if (!ctx.Single(k, v)) return false;
  bool positive = v >= static_cast<float>(kMinShare) && v <= static_cast<float>(kMaxShare);
  // Exactly 0 passes only where the caller allows it; negative values and those between 0 and
  // 0.0009 are refused in either case.
  if (!(positive || (v == 0 && zeroAllowed))) return false;
  value = v;
  return true;
}

// Codes 20 and 55: mode, phase code (no maintenance), size class, share. A
// share of 0 is taken for RQ and TX and for any phase the model leaves out.
bool PhaseShare(CommandContext& ctx, models::Arr3<float, 3, 7, 5>& table) {
  int m = 0, phase = 0, c = 0;
  float v = 0;
  // Leaving out maintenance keeps the phase within 0 to 6, the rows of the table.
  if (!ctx.Index(2, 0, 2, m) || !ctx.PhaseNoMaint(3, phase) || !ctx.Index(4, 0, 4, c)) return false;
  // Depends on the phases the model uses at this moment, so lines that turn phases on or off have
  // to come before the shares.
  bool zeroAllowed = phase == 0 || phase == 6 || !ModelPhaseEnabled(*ctx.model, phase);
  if (!Share(ctx, 5, zeroAllowed, v)) return false;
  table[m][phase][c] = v;
  return true;
}

// Codes 31 and 56: mode, phase index 0..4, size class, share.
bool AdaPhaseShare(CommandContext& ctx, models::Arr3<float, 3, 7, 5>& table) {
  int m = 0, p = 0, c = 0;
  float v = 0;
  // Word 3 is a plain index here, not a phase code, and only index 0 may have a share of 0.
  if (!ctx.Index(2, 0, 2, m) || !ctx.Index(3, 0, 4, p) || !ctx.Index(4, 0, 4, c)) return false;
  if (!Share(ctx, 5, p == 0, v)) return false;
  table[m][p][c] = v;
  return true;
}

bool Code20(CommandContext& ctx) { return PhaseShare(ctx, ctx.model->PhaseEffortDistribution); }
bool Code55(CommandContext& ctx) { return PhaseShare(ctx, ctx.model->PhaseScheduleDistribution); }
bool Code31(CommandContext& ctx) { return AdaPhaseShare(ctx, ctx.model->AdaPhaseEffortAtApm0); }
bool Code56(CommandContext& ctx) { return AdaPhaseShare(ctx, ctx.model->AdaPhaseScheduleAtApm0); }

bool Code23(CommandContext& ctx) {
  int k = 0, column = 0;
  int32_t v = 0;
  // The column word must be 1. Rates go up to 999999, more than a short integer holds, so they are
  // read as long integers.
  if (!ctx.Index(2, 1, 12, k) || !ctx.Index(3, 1, 1, column) || !ctx.Long(4, v) || v < 0 || v > 999999) return false;
  ctx.model->LaborRates[k][1] = v;
  return true;
}

bool Code24(CommandContext& ctx) {
  int k = 0;
  if (!ctx.Index(2, 1, 12, k)) return false;
  // The name is taken from column 8 of the line, not from the words, so blanks inside it survive.
  // `24 3` and `24 12` are both padded to seven characters before the name.
  PadInto(ctx.model->LaborClassNames[k], StripQuotes(ctx.Column(8)));
  return true;
}

bool Code25(CommandContext& ctx) {
  int k = 0, phase = 0, v = 0;
  // Labour classes are rows 1 to 12 of the mix, and maintenance (code 200) is allowed as phase 7.
  if (!ctx.Index(2, 1, 12, k) || !ctx.Phase(3, phase) || !ctx.Index(4, 0, 100, v)) return false;
  ctx.model->LaborMix[k][phase] = static_cast<uint8_t>(v);
  return true;
}

bool Code26(CommandContext& ctx) {
  int phase = 0, v = 0;
  if (!ctx.Phase(2, phase) || !ctx.Index(3, 0, 1, v)) return false;
  // Row 0 of the mix holds a 0 or 1 for each phase instead of a percentage; code 25 cannot reach
  // it because its classes start at 1.
  ctx.model->LaborMix[0][phase] = static_cast<uint8_t>(v);
  return true;
}

bool Code27(CommandContext& ctx) {
  int phase = 0;
  int32_t v = 0;
  if (!ctx.Phase(2, phase) || !ctx.Long(3, v) || v < 0 || v > 999999) return false;
  ctx.model->CostPerPM[phase] = v;
  return true;
}

bool Code28(CommandContext& ctx) {
  float v = 0;
  if (!ctx.RealIn(2, 0, 0.3001, v)) {
    ctx.Fail(55);
    return false;
  }
  // A value given directly replaces the worksheet: the flag goes off and the ratings are cleared.
  // Code 39 turns the flag on again, so the later of the two lines decides.
  ctx.model->ApmValue = v;
  ctx.model->ApmWorksheetDefault = 0;
  ctx.model->ApmRatings.fill(0);
  return true;
}

bool Code29(CommandContext& ctx) {
  float v = 0;
  if (!ctx.RealIn(2, 0, 0.3001, v)) {
    ctx.Fail(55);
    return false;
  }
  // Works like code 28, on the separate Mn fields, and leaves the others alone.
  ctx.model->MnApmValue = v;
  ctx.model->MnApmWorksheetDefault = 0;
  ctx.model->MnApmRatings.fill(0);
  return true;
}

// Codes 33, 34, 36, 37: rating and multiplier.
bool RatingMultiplier(CommandContext& ctx, models::Arr1<float, 8>& table) {
  int r = 0;
  float v = 0;
  if (!ctx.Index(2, 0, 6, r) || !ctx.RealIn(3, 0, kMaxMultiplier, v)) return false;
  table[r] = v;
  return true;
}

// Codes 35 and 38: rating, phase column 0..3 and multiplier.
bool RatingPhaseMultiplier(CommandContext& ctx, models::Arr2<float, 8, 6>& table) {
  int r = 0, p = 0;
  float v = 0;
  if (!ctx.Index(2, 0, 6, r) || !ctx.Index(3, 0, 3, p) || !ctx.RealIn(4, 0, kMaxMultiplier, v)) return false;
  // Column 0 to 3 of the line is stored in columns 1 to 4; column 0 of the table is not written
  // here.
  table[r][p + 1] = v;
  return true;
}

bool Code33(CommandContext& ctx) { return RatingMultiplier(ctx, ctx.model->AdaAcapDevAtApm0); }
bool Code34(CommandContext& ctx) { return RatingMultiplier(ctx, ctx.model->AdaAcapMaintAtApm0); }
bool Code35(CommandContext& ctx) { return RatingPhaseMultiplier(ctx, ctx.model->AdaAcapPhaseAtApm0); }
bool Code36(CommandContext& ctx) { return RatingMultiplier(ctx, ctx.model->AdaPcapDevAtApm0); }
bool Code37(CommandContext& ctx) { return RatingMultiplier(ctx, ctx.model->AdaPcapMaintAtApm0); }
bool Code38(CommandContext& ctx) { return RatingPhaseMultiplier(ctx, ctx.model->AdaPcapPhaseAtApm0); }

bool Code39(CommandContext& ctx) {
  int i = 0, v = 0;
  if (!ctx.Index(2, 0, 5, i) || !ctx.Index(3, 0, 5, v)) return false;
  // One index covers two arrays: 0 to 3 are elements of ApmRatings, 4 and 5 are elements 0 and 1
  // of MnApmRatings. Only the flag of the array that was changed is turned on.
  if (i < 4) {
    ctx.model->ApmRatings[i] = static_cast<uint8_t>(v);
    ctx.model->ApmWorksheetDefault = 1;
  } else {
    ctx.model->MnApmRatings[i - 4] = static_cast<uint8_t>(v);
    ctx.model->MnApmWorksheetDefault = 1;
  }
  return true;
}

bool Code40(CommandContext& ctx) {
  float v = 0;
  if (!ctx.RealIn(2, 0, 9.99, v)) return false;
  ctx.model->PcafValue = v;
  // Turns off the derivation from the degrees of influence, which any accepted line of code 43
  // turns on again.
  ctx.model->PcafFromInfluence = 0;
  return true;
}

bool Code41(CommandContext& ctx) {
  // The flag changes only after the number was accepted, so a refused line leaves both fields as
  // they were.
  if (!SetShort(ctx, ctx.model->DsiPerFp, 0, 999)) return false;
  ctx.model->DsiPerFpByLanguage = 0;
  return true;
}

bool Code42(CommandContext& ctx) {
  int t = 0, j = 0, v = 0;
  // A weight of 0 is refused, unlike most numbers in these codes.
  if (!ctx.Index(2, 0, 4, t) || !ctx.Index(3, 0, 2, j) || !ctx.Index(4, 1, 25, v)) return false;
  ctx.model->FunctionPointWeights[t][j] = static_cast<uint8_t>(v);
  return true;
}

bool Code43(CommandContext& ctx) {
  int i = 0, j = 0;
  float v = 0;
  if (!ctx.Index(2, 0, 2, i) || !ctx.Index(3, 0, 4, j) || !ctx.RealIn(4, 0, 5, v)) return false;
  ctx.model->DegreesOfInfluence[i][j] = v;
  // Entering a degree of influence makes the degrees the source of the factor, in place of a value
  // set by code 40.
  ctx.model->PcafFromInfluence = 1;
  return true;
}

bool Code44(CommandContext& ctx) {
  int k = 0;
  if (!ctx.Index(2, 1, 12, k)) return false;
  // Trailing blanks are cut before the quotes, so that a closing quote is the last character when
  // they are stripped; the width limit then applies to the bare name.
  const std::string name(core::TextPrefix(StripQuotes(TrimTrailing(ctx.Column(8))), models::kLanguageNameWidth));
  auto& field = ctx.model->LanguageNames[k];
  // The length is always the full width, and shorter names are padded.
  field.Length = models::kLanguageNameWidth;
  PadInto(field.Chars, name);
  return true;
}

bool Code45(CommandContext& ctx) {
  int k = 0, v = 0;
  if (!ctx.Index(2, 1, 12, k) || !ctx.Index(3, 0, 999, v)) return false;
  ctx.model->LanguageDsiPerFp[k] = static_cast<int16_t>(v);
  return true;
}

bool Code46(CommandContext& ctx) {
  int c = 0, r = 0;
  float v = 0;
  if (!ctx.Index(2, 0, 4, c) || !ctx.Index(3, 0, 6, r) || !ctx.RealIn(4, 0, kMaxMultiplier, v)) return false;
  // The size class is the first index and the rating the second, in the order of the words.
  ctx.model->ModpMaintBySize[c][r] = v;
  return true;
}

bool Code47(CommandContext& ctx) {
  int r = 0;
  float v = 0;
  // The lower limit is above 0, so a factor of 0 is refused here although other multipliers allow
  // it.
  if (!ctx.Index(2, 0, 6, r) || !ctx.RealIn(3, 0.000099, kMaxMultiplier, v)) return false;
  ctx.model->ScedScheduleFactor[r] = v;
  return true;
}

bool Code48(CommandContext& ctx) {
  if (!SetShort(ctx, ctx.model->DefaultLanguage, 1, 12)) return false;
  // Choosing a default language switches to the table by language; code 41 switches back to the
  // single number.
  ctx.model->DsiPerFpByLanguage = 1;
  return true;
}

bool Code49(CommandContext& ctx) {
  int d = 0, v = 0;
  if (!ctx.Index(2, 0, models::kDriverCount - 1, d) || !ctx.Index(3, 0, 6, v)) return false;
  ctx.model->DriverDefaultRating[d] = static_cast<uint8_t>(v);
  // The flag tells whether the default is a rating (1) or a value (0). Code 50 sets the other
  // state, and each leaves the other's field untouched, so the later line decides.
  ctx.model->DriverDefaultRated[d] = 1;
  return true;
}

bool Code50(CommandContext& ctx) {
  int d = 0;
  float v = 0;
  if (!ctx.Index(2, 0, models::kDriverCount - 1, d) || !ctx.RealIn(3, 0, kMaxMultiplier, v)) return false;
  ctx.model->DriverDefaultValue[d] = v;
  ctx.model->DriverDefaultRated[d] = 0;
  return true;
}

// Codes 51 to 54 change the flags alone. Codes 28, 29, 39, 40, 41, 43 and 48 change them as a side
// effect, so a flag line must follow those lines to keep its effect.
bool Code51(CommandContext& ctx) { return SetShort(ctx, ctx.model->ApmWorksheetDefault, 0, 1); }
bool Code52(CommandContext& ctx) { return SetShort(ctx, ctx.model->MnApmWorksheetDefault, 0, 1); }
bool Code53(CommandContext& ctx) { return SetShort(ctx, ctx.model->PcafFromInfluence, 0, 1); }
bool Code54(CommandContext& ctx) { return SetShort(ctx, ctx.model->DsiPerFpByLanguage, 0, 1); }

// The older form of an activity share: phase index 0..5 and activity 0..35.
bool Code57(CommandContext& ctx) {
  int m = 0, p = 0, a = 0, c = 0;
  float v = 0;
  if (!ctx.Index(2, 0, 2, m) || !ctx.Index(3, 0, 5, p) || !ctx.Index(4, 0, 35, a) || !ctx.Index(5, 0, 4, c) ||
      !ctx.RealIn(6, 0, kMaxShare, v))
    return false;
  // An activity beyond the model's count is dropped, yet the line is accepted. With a count of 8,
  // activity 8 goes to element 9, while activity 9 is read and ignored.
  if (a <= ctx.model->ActivityCount) ctx.model->ActivityDistribution[m][p][a + 1][c] = v;
  return true;
}

}  // namespace

bool SetModelShortName(CommandContext& ctx, bool alsoLongName) {
  const std::string& name = ctx.words[2];
  // Returns without an error of its own, so the processor shows the general error 9.
  if (!FitsQuotedField(name)) return false;
  if (!models::IsUsableModelName(name)) {
    ctx.NameRefused();
    return false;
  }
  if (!NameIsFree(ctx, name)) {
    ctx.Fail(5);
    return false;
  }
  // Nothing is written before all three checks have passed, so a refused name leaves both the
  // short and the long name unchanged.
  PadInto(ctx.model->ShortName, name);
  if (alsoLongName) PadInto(ctx.model->LongName, name);
  return true;
}

CodeHandler ModelFieldCodeHandler(int code) {
  // The position in the table is the code, so the null entries for 0, 18, 21, 22, 30 and 32 must
  // stay in place. A new handler also needs its word count in the command processor's
  // RequiredWordCount.
  static const CodeHandler kHandlers[58] = {
      nullptr, Code1,  Code2,   Code3,  Code4,  Code5,  Code6,   Code7,   Code8,  Code9,  Code10, Code11,
      Code12,  Code13, Code14,  Code15, Code16, Code17, nullptr, Code19,  Code20, nullptr, nullptr, Code23,
      Code24,  Code25, Code26,  Code27, Code28, Code29, nullptr, Code31,  nullptr, Code33, Code34, Code35,
      Code36,  Code37, Code38,  Code39, Code40, Code41, Code42,  Code43,  Code44, Code45, Code46, Code47,
      Code48,  Code49, Code50,  Code51, Code52, Code53, Code54,  Code55,  Code56, Code57};
  return code >= 0 && code <= 57 ? kHandlers[code] : nullptr;
}

}  // namespace modelfiles
