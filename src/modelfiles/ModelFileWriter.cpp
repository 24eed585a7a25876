/*
 * Turns the current model record into the numbered command lines that ReadModelTextFile executes
 * when it loads a model. SaveModelFile opens the output, sets the file mode and calls
 * WriteModelFile, which writes the body and, for a whole model file, a header before it and a
 * trailer after it. Lines go through the counted writer, whose shared counters supply the
 * trailer's totals. The reader starts from a fresh built-in record, so several tables are compared
 * with FreshRecord to decide which lines may be left out or must be added. Later lines act on the
 * state left by earlier ones, so their order matters.
 */
#include "modelfiles/ModelFileWriter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/DebugLog.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/Utilities.h"
#include "models/BuiltinCocomo85.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"
#include "modelfiles/CountedWriter.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "modelfiles/TextHelpers.h"

namespace modelfiles {

namespace {

using models::ModelRecord;
constexpr std::size_t kHelpChunk = 235;

// The record every model file is read into, as it stands after the header:
// COCOMO_85 with the reuse tables of a version-8000 file.
const ModelRecord& FreshRecord() {
  // Built once, on the first call, and shared as a constant afterwards. It has to equal the state
  // a reader starts from: if the two drift apart, a value left out here because it matches would
  // come back as something else.
  static const ModelRecord fresh = [] {
    ModelRecord m{};
    models::BuildCOCOMO85Model(m);
    models::BuildCOSYSMOSizeDriversWithReuse(m);
    return m;
  }();
  return fresh;
}

// Cuts at kMaxModelLine, the same limit at which ReadModelLine stops keeping bytes. The reader
// counts only what it kept, so a longer line would make its character count and checksums disagree
// with the trailer.
void Line(const std::string& text) { WriteCountedLine(std::string(core::TextBytePrefix(text, kMaxModelLine))); }
// Begins a line without ending it; the next call of Line supplies the rest and the line end.
void Part(const std::string& text) { WriteCountedPart(text); }

std::string N(int64_t v, int w) { return IntField(v, w); }
std::string R(float v, int w, int d) { return RealField(v, w, d); }
std::string Q(const std::string& text) { return QuotedField(text); }
std::string Flag(int v) { return v != 0 ? "1" : "0"; }
std::string Code(int phase) { return N(core::RatingIndexToCode(phase), 3); }

template <std::size_t Width>
std::string Q(const std::array<char, Width>& field) {
  return Q(core::FieldText(field));
}

// Bounds the loops over fixed tables. The count lines themselves still carry the record's own
// value, so a count outside the range is written as it stands while the loops stay within the
// table.
int Clamp(int value, int lo, int hi) { return std::max(lo, std::min(value, hi)); }

void WriteHeader(const ModelRecord& m) {
  // Has to be the first line of the file: ReadModelTextFile accepts only 996 or 999 as the first
  // three characters and gives error 52 for anything else.
  if (m.ModelKind == models::kModelKindCOSYSMO) Line("996 Type:           COSYSMO model written by Tormet");
  else Line("999 Type:           COCOMO model written by Tormet");
  Line("0   Written:        " + core::LongDateText() + "    " + core::TimeText());
  Line("900 File Version:   8000");
  Line("901 SW Version:     3.03");
  Line("902 Build:          " + core::hooks().GetFileVersionText());
  Line("903 File:           " + Q(m.FileName));
  Line("905 Version:        Tormet for Halvermont 3.03");
}

// The currency as "4 c"; a currency that no word can carry (none, a blank or
// control character, a double quote) as an empty quoted word or by its code.
void WriteCurrency(const ModelRecord& m) {
  // Unsigned, so that bytes above 127 pass the test for more than 32 instead of counting as
  // negative. A dollar sign (36) is written as itself; a blank (32) and a double quote (34) go by
  // number on a 110 line.
  unsigned char c = static_cast<unsigned char>(m.Currency.Chars[0]);
  if (m.Currency.Length == 0) Line("4 \"\"");
  else if (c > 32 && c != '"') Line(std::string("4 ") + static_cast<char>(c));
  else Line("110 " + N(c, 3));
}

void WriteChoices(const ModelRecord& m) {
  // Each letter is picked by using the stored value as an index into a short string, and the tests
  // before it catch values above the last letter. Kind 2 gives "7 s", "8 2", "9 i" whatever the
  // other two fields hold; kind 0 with mode 2 and calculation model 1 gives "7 e", "8 s", "9 d".
  bool modern = m.ModelKind == 2 || m.ModelKind == 3;
  Part("7 ");
  Line(modern || m.DefaultMode > 2 ? "s" : std::string(1, "ose"[m.DefaultMode]));
  Part("8 ");
  Line(std::string(1, m.ModelKind > 3 ? 's' : "s82y"[m.ModelKind]));
  Part("9 ");
  Line(modern || m.DefaultCalcModel > 1 ? "i" : std::string(1, "id"[m.DefaultCalcModel]));
}

void WriteGeneral(const ModelRecord& m) {
  Line("92 " + Q(m.ShortName));
  Line("90 " + Q(m.LongName));
  Line("2 " + Q(m.Year));
  Line("3 " + Q(m.Description));
  WriteCurrency(m);
  Line("5 " + N(m.HoursPerPM, 3));
  Line("6 " + N(m.Pact, 3));
  WriteChoices(m);
  // The command numbers do not follow the array: 11 carries element 1, 12 carries element 0 and 13
  // carries element 2.
  Line("11 " + N(m.AdaptPercent[1], 3));
  Line("12 " + N(m.AdaptPercent[0], 3));
  Line("13 " + N(m.AdaptPercent[2], 3));
  Line("14 " + N(m.Cpi, 1));
}

void WriteMultipliers(const ModelRecord& m) {
  for (int d = 0; d < models::kDriverCount; ++d)
    for (int r = 0; r <= 6; ++r) Line("15 " + N(d, 2) + " " + N(r, 1) + " " + R(m.DevMultipliers[d][r], 6, 4));
  for (int d = 0; d < models::kDriverCount; ++d)
    for (int r = 0; r <= 6; ++r) Line("16 " + N(d, 2) + " " + N(r, 1) + " " + R(m.MaintMultipliers[d][r], 6, 4));
  // The file numbers the phases 0 to 4, while the table holds them in columns 1 to 5, hence p + 1.
  // Column 0 is not written.
  for (int d = 0; d < models::kDriverCount; ++d)
    for (int r = 0; r <= 6; ++r)
      for (int p = 0; p <= 4; ++p)
        Line("17 " + N(d, 2) + " " + N(r, 1) + " " + N(p, 1) + " " + R(m.PhaseMultipliers[d][r][p + 1], 6, 4));
}

// Gives a bound in thousands, so 50000 becomes 50. An asterisk in the result means that the number
// did not fit: a bound of 1,000,000,000 needs seven digits and is formatted again in the wider
// field.
std::string Thousands(float bound) {
  std::string text = FormatReal(6, 0, bound / 1000.0);
  return text.find('*') == std::string::npos ? text : FormatReal(12, 0, bound / 1000.0);
}

void WriteSizeClasses(const ModelRecord& m) {
  Line("19 999 1");
  for (int c = 0; c < models::kSizeClassCount; ++c) Line("19 " + N(c, 1) + " " + Thousands(m.SizeClassBounds[c]));
}

using ShareTable = models::Arr3<float, 3, 7, 5>;

// A share of 0 in a development phase is refused when it is read; the record
// a file is read into holds that 0 already where its line is left out.
bool LeaveOutZeroShare(const ShareTable& table, const ShareTable& fresh, int m, int phase, int c) {
  return phase >= 1 && phase <= 5 && table[m][phase][c] == 0 && fresh[m][phase][c] == 0;
}

// Covers only the phases that the model enables; the rest wait for WriteShareCarries, which runs
// after the phase count line. The code chooses the table on the reader's side: 20 for effort, 55
// for schedule.
void WritePhaseShares(const ModelRecord& model, const std::string& code, const ShareTable& table,
                      const ShareTable& fresh) {
  for (int m = 0; m < 3; ++m)
    for (int phase = 0; phase <= 6; ++phase) {
      if (!ModelPhaseEnabled(model, phase)) continue;
      for (int c = 0; c < 5; ++c)
        if (!LeaveOutZeroShare(table, fresh, m, phase, c))
          Line(code + " " + N(m, 1) + " " + Code(phase) + " " + N(c, 1) + " " + R(table[m][phase][c], 5, 2));
    }
}

// Whether a share of a phase the model leaves out goes into the file. The
// phase count line clears the development phases beyond the count, so there
// only a share other than 0 is carried (dropped phases leave no lines);
// elsewhere a share that differs from the record a file is read into.
bool CarryShare(const ModelRecord& model, int phase, float share, float fresh) {
  // With a phase count of 3, phases 4 and 5 are compared with 0, so a share of 12.5 is carried and
  // a 0 is not, whatever the fresh record holds. Phase 6 is compared with the fresh record
  // instead.
  if (phase > model.PhaseCount && phase <= 5) return share != 0;
  return share != fresh;
}

// Shares of phases the model leaves out have no lines of their own; those
// that CarryShare names are carried once the phase count is known.
void WriteShareCarries(const ModelRecord& model, const std::string& code, const ShareTable& table,
                       const ShareTable& fresh) {
  for (int m = 0; m < 3; ++m)
    for (int phase = 0; phase <= 6; ++phase) {
      // The opposite test to the one in WritePhaseShares, so no share is written by both.
      if (ModelPhaseEnabled(model, phase)) continue;
      for (int c = 0; c < 5; ++c)
        if (CarryShare(model, phase, table[m][phase][c], fresh[m][phase][c]))
          Line(code + " " + N(m, 1) + " " + Code(phase) + " " + N(c, 1) + " " + R(table[m][phase][c], 5, 2));
    }
}

// Unlike WritePhaseShares, this writes the phase as its plain index rather than through Code, and
// it does not ask whether the model enables the phase.
void WriteAdaShares(const std::string& code, const ShareTable& table, const ShareTable& fresh) {
  for (int m = 0; m < 3; ++m)
    for (int p = 0; p <= 4; ++p)
      for (int c = 0; c < 5; ++c)
        if (!LeaveOutZeroShare(table, fresh, m, p, c))
          Line(code + " " + N(m, 1) + " " + N(p, 1) + " " + N(c, 1) + " " + R(table[m][p][c], 5, 2));
}

void WriteLabor(const ModelRecord& m) {
  for (int k = 1; k <= 12; ++k) Line("23 " + N(k, 2) + " 1 " + N(m.LaborRates[k][1], 6));
  for (int k = 1; k <= 12; ++k) Line("24 " + N(k, 3) + " " + Q(m.LaborClassNames[k]));
  for (int k = 1; k <= 12; ++k)
    for (int phase = 0; phase < 8; ++phase) Line("25 " + N(k, 2) + " " + Code(phase) + " " + N(m.LaborMix[k][phase], 3));
  for (int phase = 0; phase < 8; ++phase) Line("27 " + Code(phase) + " " + N(m.CostPerPM[phase], 6));
  // Row 0 of LaborMix is no labor class: it is written as one flag for each phase. That is why the
  // class loops above start at 1.
  for (int phase = 0; phase < 8; ++phase) Line("26 " + Code(phase) + " " + Flag(m.LaborMix[0][phase]));
}

void WriteRatingRow(const std::string& code, const models::Arr1<float, 8>& row) {
  for (int r = 0; r <= 6; ++r) Line(code + " " + N(r, 1) + " " + R(row[r], 6, 4));
}

void WriteRatingPhases(const std::string& code, const models::Arr2<float, 8, 6>& table) {
  // As in the 17 lines, the phase number in the file is one less than the table's column: 0 to 3
  // stand for columns 1 to 4.
  for (int r = 0; r <= 6; ++r)
    for (int p = 0; p <= 3; ++p) Line(code + " " + N(r, 1) + " " + N(p, 1) + " " + R(table[r][p + 1], 6, 4));
}

void WriteAda(const ModelRecord& m) {
  const ModelRecord& fresh = FreshRecord();
  Line("28 " + R(m.ApmValue, 4, 2));
  Line("29 " + R(m.MnApmValue, 4, 2));
  WriteAdaShares("31", m.AdaPhaseEffortAtApm0, fresh.AdaPhaseEffortAtApm0);
  WriteRatingRow("33", m.AdaAcapDevAtApm0);
  WriteRatingRow("34", m.AdaAcapMaintAtApm0);
  WriteRatingPhases("35", m.AdaAcapPhaseAtApm0);
  WriteRatingRow("36", m.AdaPcapDevAtApm0);
  WriteRatingRow("37", m.AdaPcapMaintAtApm0);
  WriteRatingPhases("38", m.AdaPcapPhaseAtApm0);
  // Six numbered lines cover two arrays: 0 to 3 are ApmRatings[0] to [3], and 4 and 5 are
  // MnApmRatings[0] and [1].
  for (int i = 0; i <= 5; ++i) Line("39 " + N(i, 1) + " " + N(i < 4 ? m.ApmRatings[i] : m.MnApmRatings[i - 4], 1));
}

void WriteFunctionPoints(const ModelRecord& m) {
  Line("40 " + R(m.PcafValue, 4, 2));
  Line("41 " + N(m.DsiPerFp, 3));
  for (int t = 0; t < 5; ++t)
    for (int j = 0; j < 3; ++j) Line("42 " + N(t, 1) + " " + N(j, 1) + " " + N(m.FunctionPointWeights[t][j], 2));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 5; ++j) Line("43 " + N(i, 1) + " " + N(j, 1) + " " + R(m.DegreesOfInfluence[i][j], 4, 2));
  for (int k = 1; k <= 12; ++k) {
    const auto& name = m.LanguageNames[k];
    // Takes at most 14 characters, even where the record states a greater length.
    Line("44 " + N(k, 3) + " " + Q(std::string(name.Chars.data(), std::min<int>(name.Length, 14))));
  }
  for (int k = 1; k <= 12; ++k) Line("45 " + N(k, 2) + " " + N(m.LanguageDsiPerFp[k], 3));
}

void WriteDriverDefaults(const ModelRecord& m) {
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r <= 6; ++r) Line("46 " + N(c, 1) + " " + N(r, 1) + " " + R(m.ModpMaintBySize[c][r], 6, 4));
  for (int r = 0; r <= 6; ++r) Line("47 " + N(r, 1) + " " + R(m.ScedScheduleFactor[r], 6, 4));
  Line("48 " + N(m.DefaultLanguage, 2));
  for (int d = 0; d < models::kDriverCount; ++d) {
    // Both lines are written for each driver, and their order carries DriverDefaultRated: the
    // rating comes last when the flag is set, the value comes last when it is not. Nothing else in
    // this function records the flag, so the two must not be put into a fixed order.
    std::string rating = "49 " + N(d, 2) + " " + N(m.DriverDefaultRating[d], 1);
    std::string value = "50 " + N(d, 2) + " " + R(m.DriverDefaultValue[d], 6, 4);
    Line(m.DriverDefaultRated[d] != 0 ? value : rating);
    Line(m.DriverDefaultRated[d] != 0 ? rating : value);
  }
  Line("51 " + Flag(m.ApmWorksheetDefault));
  Line("52 " + Flag(m.MnApmWorksheetDefault));
  Line("53 " + Flag(m.PcafFromInfluence));
  Line("54 " + Flag(m.DsiPerFpByLanguage));
}

std::string AbbrevText(const models::ShortText<4>& a) {
  // Blanks are kept, so comparisons of two abbreviations include them. The 59 lines put this text
  // between quotes directly for the same reason: Q would drop the trailing blanks.
  return std::string(a.Chars.data(), std::min<int>(a.Length, 4));
}

// A driver that is enabled and still carries, in the record being read, an
// abbreviation that another driver takes: it is blanked first, so that the
// other driver's line is not refused as a duplicate.
bool NeedsBlankFirst(const ModelRecord& m, int slot) {
  // Suppose the fresh record has X in slot 3, and the model has Y in slot 3 and X in slot 7. Slot
  // 3 is then blanked first; otherwise a line giving X to slot 7 could meet the X still standing
  // in slot 3. A disabled driver, or one whose abbreviation is unchanged, needs no such line.
  const auto& fresh = FreshRecord().DriverAbbrev[slot];
  if (m.DriverEnabled[slot] == 0 || AbbrevText(fresh) == AbbrevText(m.DriverAbbrev[slot])) return false;
  for (int d = 0; d < models::kDriverCount; ++d)
    if (d != slot && AbbrevText(m.DriverAbbrev[d]) == AbbrevText(fresh)) return true;
  return false;
}

void WriteDrivers(const ModelRecord& m) {
  for (int e = 0; e < 3; ++e)
    for (int mode = 0; mode < 3; ++mode)
      for (int k = 0; k < 3; ++k)
        Line("58 " + N(e, 1) + " " + N(mode, 1) + " " + N(k, 1) + " " + R(m.Equations[e][mode][k], 9, 4));
  for (int d = 0; d < models::kDriverCount; ++d) Line("62 " + N(d, 2) + " " + Flag(m.DriverEnabled[d]));
  // All blanking lines go out before the first real abbreviation, because the clash may be with a
  // driver of a lower or a higher number.
  for (int d = 0; d < models::kDriverCount; ++d)
    if (NeedsBlankFirst(m, d)) Line("59 " + N(d, 2) + " \"    \"");
  for (int d = 0; d < models::kDriverCount; ++d) Line("59 " + N(d, 2) + " \"" + AbbrevText(m.DriverAbbrev[d]) + "\"");
  for (int d = 0; d < models::kDriverCount; ++d) Line("60 " + N(d, 2) + " " + Q(m.DriverLongName[d]));
  for (int d = 0; d < models::kDriverCount; ++d)
    Line("61 " + N(d, 2) + " " + N(m.DriverRow[d], 2) + " " + N(m.DriverColumn[d], 2));
  for (int i = 0; i < 5; ++i) Line("63 " + N(i, 1) + " " + N(m.DefaultScaleRatings[i], 1));
  for (int i = 0; i < 5; ++i)
    for (int r = 1; r <= 6; ++r) Line("64 " + N(i, 1) + " " + N(r, 1) + " " + R(m.ScaleFactorWeights[i][r], 6, 4));
}

void WriteReuseDefaults(const ModelRecord& m) {
  // Each value goes out before the setting that belongs to it, against the order of the numbers
  // (66 before 65, 68 before 67), so a reader that executes the lines in turn meets the setting
  // last. Keep the pairs in this order.
  Line("66 " + N(m.AaValue, 3));
  Line("65 " + N(m.AaSetting, 1));
  Line("68 " + N(m.SuValue, 3));
  Line("67 " + N(m.SuSetting, 1));
  Line("70 " + R(m.UnfmValue, 5, 2));
  Line("69 " + N(m.UnfmSetting, 1));
  Line("71 " + N(m.Brak, 3));
  Line("72 " + N(m.Amcf, 3));
  Line("74 " + N(m.MnSuValue, 3));
  Line("73 " + N(m.MnSuSetting, 1));
  Line("76 " + R(m.MnUnfmValue, 5, 2));
  Line("75 " + N(m.MnUnfmSetting, 1));
}

// Shared by the regular and the carried lines, so that both have the same form.
std::string ActivityLine(const ModelRecord& m, int mode, int phase, int a, int c) {
  return "79 " + N(mode, 1) + " " + Code(phase) + " " + N(a, 2) + " " + N(c, 1) + " " +
         R(m.ActivityDistribution[mode][phase][a][c], 8, 4);
}

// Shares of activities beyond the count and of phases the model leaves out
// have no lines of their own; where they differ from the record a file is
// read into, they are carried under a passing count of 36 activities.
void WriteActivityCarries(const ModelRecord& m, int count) {
  const auto& fresh = FreshRecord().ActivityDistribution;
  // Collected before anything is written, so that the passing count goes out only when there is
  // something to carry. With a count of 10, an enabled phase can carry activities from 11 up, and
  // a phase left out can carry any activity.
  std::vector<std::string> carries;
  for (int mode = 0; mode < 3; ++mode)
    for (int phase = 0; phase < 8; ++phase)
      for (int a = 1; a <= models::kActivityMax; ++a)
        for (int c = 0; c < 5; ++c) {
          bool covered = ModelPhaseEnabled(m, phase) && a <= count;
          if (!covered && m.ActivityDistribution[mode][phase][a][c] != fresh[mode][phase][a][c])
            carries.push_back(ActivityLine(m, mode, phase, a, c));
        }
  if (carries.empty()) return;
  Line("78 36");
  for (const std::string& line : carries) Line(line);
}

void WriteActivities(const ModelRecord& m) {
  for (int a = 1; a <= models::kActivityMax; ++a) Line("77 " + N(a, 2) + " " + Q(m.ActivityNames[a]));
  int count = Clamp(m.ActivityCount, 0, models::kActivityMax);
  WriteActivityCarries(m, count);
  // Has to come after the carried lines: it replaces the passing count of 36 with the model's own.
  Line("78 " + N(m.ActivityCount, 2));
  for (int mode = 0; mode < 3; ++mode)
    for (int phase = 0; phase < 8; ++phase) {
      if (!ModelPhaseEnabled(m, phase)) continue;
      for (int a = 1; a <= count; ++a)
        for (int c = 0; c < 5; ++c)
          Line(ActivityLine(m, mode, phase, a, c));
    }
}

// The default start point as the reader takes it after the "87" line: a
// record from an older file may hold one out of range or on a barred third
// milestone, which moves to the fourth as it does when the flag is cleared.
int DefaultStartPointRead(const ModelRecord& m) {
  // A stored 9 is written as 3 and a stored -1 as 0; a stored 2 becomes 3 when PdwStartPermitted
  // is 0.
  const int point = Clamp(m.DefaultStartPoint, 0, 3);
  return point == 2 && m.PdwStartPermitted == 0 ? 3 : point;
}

void WritePhases(const ModelRecord& m) {
  for (int phase = 0; phase < 8; ++phase) Line("80 " + Code(phase) + " " + Q(m.PhaseNames[phase]));
  for (int phase = 0; phase < 8; ++phase) Line("81 " + Code(phase) + " " + Q(m.PhaseAbbrev[phase]));
  for (int i = 0; i < 9; ++i) Line("82 " + N(i, 2) + " " + Q(m.MilestoneAbbrev[i]));
  Line("83 " + Q(m.ProcessModel));
  // Goes before the carried shares, because this line clears development phases beyond the count
  // and would wipe out shares given earlier.
  Line("84 " + N(m.PhaseCount, 2));
  WriteShareCarries(m, "20", m.PhaseEffortDistribution, FreshRecord().PhaseEffortDistribution);
  WriteShareCarries(m, "55", m.PhaseScheduleDistribution, FreshRecord().PhaseScheduleDistribution);
  // The milestone is written with 100 added, so 8 appears as 108.
  Line("85 " + N(m.LastMilestone + 100, 3));
  Line("86 " + Flag(m.TaxPhaseEnabled));
  Line("87 " + Flag(m.PdwStartPermitted));
  Line("88 " + Flag(m.TimeReportsEnabled));
  Line("89 " + N(DefaultStartPointRead(m), 2));
  for (int i = 0; i < 4; ++i) Line("91 " + N(i, 2) + " " + Q(m.StartPointNames[i]));
}

// Indices here start at 1, so the item whose number equals the count is still inside.
bool Beyond(int i, int count) { return i > count; }

void WriteSizeDrivers(const ModelRecord& m) {
  const ModelRecord& fresh = FreshRecord();
  int proxies = Clamp(m.ProxyCount, 0, models::kProxyMax);
  int classes = Clamp(m.ComplexityCount, 0, models::kComplexityMax);
  Line("93 " + Flag(m.ProxiesEnabled));
  Line("94 " + N(m.ProxyCount, 1));
  Line("95 " + N(m.ComplexityCount, 1));
  // Names and factors beyond the counts follow where they differ from the
  // record a file is read into.
  for (int i = 1; i <= models::kProxyMax; ++i)
    if (!Beyond(i, proxies) || m.ProxyNames[i] != fresh.ProxyNames[i]) Line("96 " + N(i, 1) + " " + Q(m.ProxyNames[i]));
  for (int i = 1; i <= models::kProxyMax; ++i)
    if (!Beyond(i, proxies) || m.ProxyAbbrev[i] != fresh.ProxyAbbrev[i]) Line("97 " + N(i, 1) + " " + Q(m.ProxyAbbrev[i]));
  for (int j = 1; j <= models::kComplexityMax; ++j)
    if (!Beyond(j, classes) || m.ComplexityNames[j] != fresh.ComplexityNames[j])
      Line("98 " + N(j, 1) + " " + Q(m.ComplexityNames[j]));
  // A factor is covered only when both its row and its column lie within the counts; outside them
  // it is written just where it differs. The two indices are parted only by the padding of the
  // second, two-wide field.
  for (int i = 1; i <= models::kProxyMax; ++i)
    for (int j = 1; j <= models::kComplexityMax; ++j)
      if ((!Beyond(i, proxies) && !Beyond(j, classes)) || m.ProxyRowFactor[i][j] != fresh.ProxyRowFactor[i][j])
        Line("99 " + N(i, 1) + N(j, 2) + " " + R(m.ProxyRowFactor[i][j], 8, 4));
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) Line("100 " + N(r, 1) + N(c, 2) + " " + Q(m.DriverGroupNames[r][c]));
}

void WritePages(const ModelRecord& m) {
  for (int i = 0; i < models::kVisiblePageCount; ++i) {
    Part("101 " + N(i, 2));
    Line(m.VisiblePages[i] != 0 ? " 1" : " 0");
  }
  // Showing the PROXIES page switches size drivers on; a model that shows it
  // with size drivers off says so once more.
  if (m.VisiblePages[5] != 0 && m.ProxiesEnabled == 0 && m.ModelKind != models::kModelKindCOSYSMO) Line("93 0");
  // The file names the increment first and the phase second, the reverse of the order in which the
  // arrays are indexed.
  for (int n = 1; n <= models::kIncrementMax; ++n)
    for (int phase = 0; phase < 8; ++phase)
      Line("102 " + N(n, 2) + " " + Code(phase) + " " + N(m.ModelEffortFilter[phase][n], 3));
  for (int n = 1; n <= models::kIncrementMax; ++n)
    for (int phase = 0; phase < 8; ++phase)
      Line("103 " + N(n, 2) + " " + Code(phase) + " " + N(m.ModelScheduleFilter[phase][n], 3));
  Line("104 " + N(m.SizeDivisor, 8));
  Line("105 " + Q(m.Signature));
}

// A help line in pieces of at most 235 characters. A piece never ends in a
// blank, which the quoting would drop; the blanks start the next piece.
std::vector<std::string> HelpChunks(const std::string& text) {
  // Take 300 characters with blanks at positions 233 and 234. The first piece would end at 235,
  // backs up over both blanks and ends at 233; the second starts with those blanks and runs to the
  // end. The last piece is not shortened, and an empty text gives no pieces.
  std::vector<std::string> chunks;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = std::min(pos + kHelpChunk, text.size());
    std::size_t cut = end;
    while (end < text.size() && cut > pos && static_cast<unsigned char>(text[cut - 1]) <= 32) --cut;
    // A full piece of nothing but blanks would back up to its own start and the loop would never
    // advance, so it is taken whole.
    if (cut == pos) cut = end;
    chunks.push_back(text.substr(pos, cut - pos));
    pos = cut;
  }
  return chunks;
}

void WriteHelpTexts(const ModelRecord& m) {
  if (m.ProxiesEnabled == 0 || m.ProxyCount < 1) return;
  int proxies = Clamp(m.ProxyCount, 0, models::kProxyMax);
  int classes = Clamp(m.ComplexityCount, 0, models::kComplexityMax);
  // Checked once for each proxy, so that a failed output does not go through all the remaining
  // texts. The failure is reported by SaveModelFile, when closing the output fails.
  for (int i = 1; i <= proxies && CountedWriteOk(); ++i)
    for (int j = 1; j <= classes; ++j) {
      const models::HelpTextList& list = m.HelpTextLists[i][j];
      if (!list.has_value()) continue;
      std::string cell = "106 " + N(i, 2) + N(j, 3);
      // Written for every cell that has a list, even an empty one; a cell without a list gets no
      // line at all.
      Line(cell + " 0 dummy");
      for (const std::string& text : *list) {
        std::vector<std::string> chunks = HelpChunks(text);
        // The first piece of a text is marked 1 and each further piece is marked +, which tells a
        // continuation from the start of a new help line.
        for (std::size_t k = 0; k < chunks.size(); ++k) Line(cell + (k == 0 ? " 1 " : " + ") + Q(chunks[k]));
      }
    }
}

std::string WeightLine(const ModelRecord& m, int i, int j, int k) {
  // The record holds weights as thousandths: 1250 is written as 1.250.
  return "115 " + N(i, 1) + " " + N(j, 1) + " " + N(k, 1) + " " + FormatReal(7, 3, m.SizeDriverWeights[i][j][k] / 1000.0);
}

// Weights beyond the counts that differ from the record a file is read into
// are carried under passing counts of 8, 5 and 6; the counts follow again.
void WriteWeightCarries(const ModelRecord& m, int proxies, int classes, int reuse) {
  const auto& fresh = FreshRecord().SizeDriverWeights;
  std::vector<std::string> carries;
  for (int i = 1; i <= models::kProxyMax; ++i)
    for (int j = 1; j <= models::kComplexityMax; ++j)
      for (int k = 1; k <= models::kReuseClassMax; ++k) {
        // With counts of 3, 3 and 4, the weight at 2, 3, 5 is not covered, because its reuse class
        // lies beyond 4; it is carried if it differs.
        bool covered = i <= proxies && j <= classes && k <= reuse;
        if (!covered && m.SizeDriverWeights[i][j][k] != fresh[i][j][k]) carries.push_back(WeightLine(m, i, j, k));
      }
  if (carries.empty()) return;
  Line("94 8");
  Line("95 5");
  Line("114 6");
  for (const std::string& line : carries) Line(line);
  // Puts back two of the three passing counts. The third is restored by the 114 line that
  // WriteReuseTables writes straight after this call, so the two must stay together.
  Line("94 " + N(m.ProxyCount, 1));
  Line("95 " + N(m.ComplexityCount, 1));
}

void WriteReuseTables(const ModelRecord& m) {
  Line("111 " + Flag(m.ReuseWeightsEnabled));
  if (m.ReuseWeightsEnabled == 0) return;
  const ModelRecord& fresh = FreshRecord();
  int proxies = Clamp(m.ProxyCount, 0, models::kProxyMax);
  int classes = Clamp(m.ComplexityCount, 0, models::kComplexityMax);
  int reuse = Clamp(m.ReuseClassCount, 0, models::kReuseClassMax);
  for (int k = 1; k <= models::kReuseClassMax; ++k)
    if (k <= reuse || m.ReuseClassNames[k] != fresh.ReuseClassNames[k])
      Line("112 " + N(k, 1) + " " + Q(m.ReuseClassNames[k]));
  for (int t = 1; t <= models::kSizeTableTitleMax; ++t) Line("113 " + N(t, 1) + " " + Q(m.SizeTableTitles[t]));
  WriteWeightCarries(m, proxies, classes, reuse);
  Line("114 " + N(m.ReuseClassCount, 1));
  for (int i = 1; i <= proxies; ++i)
    for (int j = 1; j <= classes; ++j)
      for (int k = 1; k <= reuse; ++k) Line(WeightLine(m, i, j, k));
}

// The order is part of the format. WritePages may repeat a 93 line that has to override the effect
// of showing a page, so it follows WriteSizeDrivers. WriteReuseTables needs the proxy and
// complexity counts already given there, and the shares of enabled phases go out before
// WritePhases gives the phase count and the carried ones.
void WriteBody(const ModelRecord& m) {
  const ModelRecord& fresh = FreshRecord();
  WriteGeneral(m);
  WriteMultipliers(m);
  WriteSizeClasses(m);
  WritePhaseShares(m, "20", m.PhaseEffortDistribution, fresh.PhaseEffortDistribution);
  WriteLabor(m);
  WriteAda(m);
  WriteFunctionPoints(m);
  WriteDriverDefaults(m);
  WritePhaseShares(m, "55", m.PhaseScheduleDistribution, fresh.PhaseScheduleDistribution);
  WriteAdaShares("56", m.AdaPhaseScheduleAtApm0, fresh.AdaPhaseScheduleAtApm0);
  WriteDrivers(m);
  WriteReuseDefaults(m);
  WriteActivities(m);
  WritePhases(m);
  WriteSizeDrivers(m);
  WritePages(m);
  WriteHelpTexts(m);
  WriteReuseTables(m);
}

std::string TrailerLine(const std::string& label, int64_t value) {
  std::string text = label;
  // Pads the label to 23 characters, so that each of these lines is 35 long with its 12-wide
  // number. The file size below relies on that length.
  text.resize(23, ' ');
  return text + N(value, 12);
}

void WriteTrailer() {
  // A copy taken before the first trailer line, so the totals describe only the header and body.
  LineCounters c = CurrentLineCounters();
  Line("916");
  // The 6 stands for the trailer's own lines, 916 and 910 to 914: 1000 counted lines are given as
  // 1006. CheckModelChecksums adds the same 6, so the two must change together.
  Line(TrailerLine("910 Lines:", c.lines + 6));
  Line(TrailerLine("911 Characters:", c.characters));
  // Allows two bytes of line end for each line. The 190 is the trailer itself: 3 + 2 for the 916
  // line and five times 35 + 2 for the others, 5 + 185. Adding or reshaping a trailer line changes
  // this number. CheckModelChecksums does not compare the size.
  Line(TrailerLine("912 File Size:", 2LL * c.lines + c.characters + 190));
  Line(TrailerLine("913 Checksum 1:", c.exclusiveOr));
  Line(TrailerLine("914 Checksum 2:", c.byteSum));
}

}  // namespace

std::string IntField(int64_t value, int width) {
  // An asterisk means that the value did not fit the width. The digits are then written in full,
  // so 1234 in a field of 3 gives 1234: the columns shift, but the value is kept.
  std::string text = FormatInt(value, width);
  return text.find('*') == std::string::npos ? text : std::to_string(value);
}

std::string RealField(float value, int width, int decimals) {
  // The test accepts a text only if parsing it gives exactly the same float, so that a value need
  // not change through saving and loading. The width and decimals are therefore a preference, not
  // a promise.
  return core::FormatRealReadingBack(width, decimals, value, [value](const std::string& text) {
    float back = 0;
    return ParseSingleExact(text, back) && back == value;
  });
}

std::string QuotedField(const std::string& text) {
  // Trailing blanks go first, then the text is cut to its limit. The replacements that follow are
  // one character for one, so they cannot lengthen it. An inner double quote would end the word
  // early and becomes a single one; a line break would end the line for ReadModelLine and becomes
  // a blank.
  std::string body(core::TextPrefix(core::TrimTrailing(text), kMaxQuotedText));
  for (char& c : body)
    if (c == '"') c = '\'';
    else if (c == '\r' || c == '\n') c = ' ';
  return "\"" + body + "\"";
}

void WriteModelFile() {
  ModelRecord* model = CurrentModel();
  // Done even when there is no current model, so that no counts of an earlier file remain.
  ResetLineCounters();
  if (model == nullptr) return;
  // Works on the current record itself and comes before the first line, so the driver lines are
  // written from its result.
  models::BlankDisabledDrivers(*model);
  if (IsEstimateFileMode()) WriteHeader(*model);
  WriteBody(*model);
  if (IsEstimateFileMode()) WriteTrailer();
}

bool SaveModelFile(const std::string& path, bool withTrailer, const std::string& debugLabel) {
  ModelRecord* model = CurrentModel();
  if (model == nullptr) return false;
  // Nothing in the record has been touched at this point, so a failed open needs no restoring.
  if (!OpenCountedOutput(path)) {
    core::OutputError(24, path);
    return false;
  }
  // A command file is no saved model: only a whole model file clears the flag.
  const uint8_t wasModified = model->Modified;
  // Kept with the old Modified flag so that a failed write can put both back, leaving the model
  // marked as unsaved if it was so before.
  const uint16_t oldChecksum = model->Checksum;
  if (withTrailer) {
    // Cleared before the checksum is taken, in the same order as in DBLoad, so that both compute
    // it with the same flag value.
    model->Modified = 0;
    model->Checksum = models::ModelChecksum(*model);
    if (core::DebugEnabled) core::DebugLog(debugLabel + " Checksum = " + FormatInt(model->Checksum, 10));
    SetEstimateFileMode();
  } else {
    // The mode is shared state that WriteModelFile reads, so it is set on both paths: a command
    // file must not inherit the header and trailer of an earlier save.
    ClearEstimateFileMode();
  }
  WriteModelFile();
  // Success is decided only here, after all the lines: the writing functions return no result of
  // their own. Error 29 tells of a failure at this stage, 24 of one while opening.
  if (!CloseCountedOutput()) {
    model->Modified = wasModified;
    model->Checksum = oldChecksum;
    core::OutputError(29, path);
    return false;
  }
  return true;
}

}  // namespace modelfiles
