/*
 * Turns the current estimate into text lines: the commands that rebuild it when they run in order,
 * and the numbered lines that carry its results. EstimateScriptLines puts the estimate-wide
 * commands first, then each component in pre-order, so that a parent is there before "goto" names
 * it; values that are inherited or neutral mostly get no line. EstimateResultLines reads what the
 * last calculation left, so the estimate has to be calculated before it is called. Both work on
 * core::curest and its model, which must be set, and the append functions add to one shared list
 * whose order is the order of execution.
 */
#include "commands/EstimateScript.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "commands/EstimateFileFormat.h"
#include "core/Component.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/TextHelpers.h"

namespace commands {

namespace {

using core::ComponentRecord;
using core::DistributionRecord;
using core::EstimateRecord;
using Lines = std::vector<std::string>;

// The code also goes by the order of the kinds: 0 and 1 have a choice of development mode, 2
// (COCOMO II) and above have one.
constexpr int kCosysmo = 3;
constexpr int kAda = 1;
// Counted from 0. This slot is kept out of the ordinary driver lines, as its development setting
// is written once for the whole estimate.
constexpr int kScedSlot = 9;

// Follows both pointers unchecked: WriteEstimateFile returns before it gets here when there is no
// current estimate or no model.
const models::ModelRecord& Model() { return *core::curest->model; }
int Kind() { return Model().ModelKind; }

// ---- Number fields ----------------------------------------------------------

std::string I(int64_t v, int w) { return FormatIntMin(static_cast<int32_t>(v), static_cast<int16_t>(w)); }
std::string N(int64_t v, int w) { return core::FormatInt(v, w); }
// Takes the value first, where FormatReal takes it last.
std::string R(double v, int w, int d) { return core::FormatReal(w, d, v); }

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int64_t Rounded(double v) {
  double r = std::nearbyint(v);
  // The limit comes before the cast, because casting a double outside the range of int64_t is
  // undefined.
  return static_cast<int64_t>(std::clamp(r, -1e15, 1e15));
}

// A size for the result lines, with no check that it reads back: 1234.6 is 1235 for most kinds and
// 1234.6000 under COSYSMO with four decimals.
std::string S(double v, int w, int d) { return Kind() != kCosysmo ? N(Rounded(v), w) : R(v, w, d); }

// A real field that the command taking it reads back as the very value
// held: the stated decimals where they do, more where the value needs them.
std::string Exact(float v, int w, int d) {
  // The text is parsed as a single, like the value held, so the comparison can be exact: with two
  // decimals asked for, 1.15 keeps two, while 1.125 needs a third.
  return core::FormatRealReadingBack(w, d, v, [v](const std::string& text) {
    float back = 0;
    return core::ParseSingle(text, back) && back == v;
  });
}

// The same for a size, which COSYSMO takes with decimals and the other
// models as a whole number.
std::string ExactSize(double v, int w, int d) {
  // Here the decimals asked for play no part, and a fraction is rounded away without a read-back
  // check.
  if (Kind() != kCosysmo) return N(Rounded(v), w);
  return core::FormatRealReadingBack(w, d, v, [v](const std::string& text) {
    double back = 0;
    return core::ParseDouble(text, back) && back == v;
  });
}

// A field written straight after a word or a digit keeps a blank in front,
// or the two would read as one word.
std::string AfterWord(const std::string& field) { return !field.empty() && field.front() == ' ' ? field : " " + field; }

// SCED's schedule percentage, which the command divides by 100.
std::string ScedPercent(float factor) {
  // The check repeats the division in single precision, so the factor must come back bit for bit:
  // 1.25 is written as 125.000.
  return core::FormatRealReadingBack(7, 3, factor * 100.0, [factor](const std::string& text) {
    float percent = 0;
    return core::ParseSingle(text, percent) && percent / 100.0f == factor;
  });
}

// The field's size is passed along, so the characters need no terminator.
std::string Trimmed(const char* chars, size_t n) { return core::TrimTrailing(std::string_view(chars, n)); }

// No id line is written for an empty id or for one of four blanks.
bool IsBlankId(const core::BoundedText<4>& id) { return id.empty() || id == std::string_view("    "); }

// The stored length is capped at the size of the array, so a larger one cannot make the copy read
// past its end.
std::string DriverAbbrev(int slot) {
  const auto& abbrev = Model().DriverAbbrevFixed[slot];
  return std::string(abbrev.Chars.data(), std::min<size_t>(abbrev.Length, abbrev.Chars.size()));
}

// ---- Estimate lines ----------------------------------------------------------

void AppendModelLine(const EstimateRecord& e, Lines& out) {
  std::string file = Trimmed(e.modelfilename.chars.data(), e.modelfilename.size());
  // A leading colon means the model is picked by its short name; the rest of the file name is then
  // not written.
  if (!file.empty() && file[0] == ':') {
    out.push_back("dbselect " + QuotedWhole(Trimmed(Model().ShortName.data(), Model().ShortName.size())));
  } else {
    out.push_back("dbload " + QuotedWhole(file));
  }
}

// Ratings 0 to 3 belong to apm, 4 and 5 to mnapm. Each half is written either as its worksheet
// ratings or as its value, independently of the other half.
void AppendAdaLines(const EstimateRecord& e, Lines& out) {
  if (e.apmworksheet) {
    for (int k = 0; k <= 3; ++k) out.push_back("wsapm " + I(k, 2) + " " + I(e.apmrating[k], 3));
  } else {
    out.push_back("apm" + AfterWord(Exact(e.apm, 5, 2)));
  }
  if (e.mnapmworksheet) {
    for (int k = 4; k <= 5; ++k) out.push_back("wsapm " + I(k, 2) + " " + I(e.apmrating[k], 3));
  } else {
    out.push_back("mnapm" + AfterWord(Exact(e.mnapm, 5, 2)));
  }
}

// The scale-factor ratings: a COCOMO II estimate's always; another model's
// only those the user changed from the model's own, which the calculation does
// not use but the result lines carry. A COSYSMO estimate's TEAM line would set
// its TEAM cost driver, so that rating stays out.
void AppendScaleFactorLines(const EstimateRecord& e, Lines& out) {
  // The words, the ratings and the model's DefaultScaleRatings share one order, and the test for k
  // == 3 below relies on TEAM standing fourth.
  static const char* const kWords[] = {"prec ", "flex ", "resl ", "team ", "pmat "};
  const uint8_t ratings[] = {e.prec, e.flex, e.resl, e.team, e.pmat};
  for (size_t k = 0; k < std::size(ratings); ++k) {
    const bool own = Kind() == 2 || ratings[k] != Model().DefaultScaleRatings[k];
    if (own && !(Kind() == kCosysmo && k == 3)) out.push_back(kWords[k] + I(ratings[k], 1));
  }
}

void AppendModeLines(const EstimateRecord& e, Lines& out) {
  static const char* const kModes[] = {"Organic     ", "Semidetached", "Embedded    "};
  // A mode above 2 has no name in the table and writes no line.
  if (Kind() <= kAda && e.mode <= 2) out.push_back(std::string("mode ") + kModes[e.mode]);
  AppendScaleFactorLines(e, out);
}

// The arrays count classes and rate columns from 1, the commands from 0: class 1, column 1 is
// written as 0 and 0. With the model's own labor data one "wsname *" stands in for all names and
// rates.
void AppendLaborLines(const EstimateRecord& e, Lines& out) {
  if (e.modellabor) {
    out.push_back("wsname *");
    return;
  }
  for (int c = 1; c <= core::kLaborClasses; ++c) {
    out.push_back("wsname " + I(c - 1, 2) + " " + QuotedWhole(e.laborname[c].str()));
  }
  for (int c = 1; c <= core::kLaborClasses; ++c) {
    for (int k = 1; k <= core::kLaborRateColumns; ++k) {
      out.push_back("wscost " + I(c - 1, 2) + I(k - 1, 3) + I(e.laborrate[c][k], 7));
    }
  }
}

// Only the top component's setting is written, and nothing when it inherits. AppendDriverLines
// leaves this slot's development setting out for each component, so this is its one place in the
// script.
void AppendScedLine(const EstimateRecord& e, Lines& out) {
  const ComponentRecord* top = e.topcomponent;
  // Written also under a model without SCED in use, where the command takes
  // it all the same.
  if (top == nullptr || top->drivers->devinherit[kScedSlot]) return;
  if (top->drivers->devrated[kScedSlot]) {
    out.push_back("sced " + core::RatingLevelNameLower(top->drivers->devrating[kScedSlot], true));
  } else {
    // Without a rating the line carries two numbers, the value and the schedule percentage, so a
    // scedfactor of 0.75 adds 75.000.
    out.push_back("sced " + Exact(top->drivers->devvalue[kScedSlot], 7, 5) + " " + ScedPercent(e.scedfactor));
  }
}

void AppendPhasingLines(const EstimateRecord& e, Lines& out) {
  for (int i = 1; i <= core::kIncrementMax; ++i) {
    // Increment 1 gets no milestone or breakage line, and milestone 5 is left out. The others are
    // written with 100 added: milestone 3 of increment 2 gives "wsmilestone 2 103".
    if (i >= 2 && e.milestone[i] != 5) out.push_back("wsmilestone " + I(i, 1) + " " + I(e.milestone[i] + 100, 1));
    if (i >= 2 && e.breakage[i] != 0) out.push_back("wsbreakage " + I(i, 1) + I(e.breakage[i], 3));
    for (int r = 0; r <= 6; ++r) {
      if (e.delay[r][i] != 0) {
        out.push_back("wsdelay " + I(i, 1) + " " + I(r + 100, 3) + " " + Exact(e.delay[r][i], 7, 1));
      }
    }
  }
}

// A filter of 100 percent changes nothing and gets no line. The phase is written with 100 added,
// then the increment: 80 for phase 3 of increment 2 gives "efilter 103 2" and then 80.
void AppendFilterLines(const EstimateRecord& e, Lines& out) {
  if (!e.filterson) out.push_back("efilter -");
  if (!e.modelfilters) out.push_back("efilter e");
  for (int i = 1; i <= core::kIncrementMax; ++i) {
    for (int p = 0; p <= 6; ++p) {
      std::string where = I(p + 100, 3) + " " + I(i, 1) + " ";
      if (e.efilter[p][i] != 100) out.push_back("efilter " + where + N(e.efilter[p][i], 3));
      if (e.sfilter[p][i] != 100) out.push_back("sfilter " + where + N(e.sfilter[p][i], 3));
    }
  }
  // Row 7 lies outside the loop: it is written for effort only, and for increment 1 only.
  if (e.efilter[7][1] != 100) out.push_back("efilter " + I(107, 1) + " 1 " + N(e.efilter[7][1], 3));
}

void AppendScheduleLines(const EstimateRecord& e, Lines& out) {
  if (Kind() != kCosysmo) return;
  // Mode 1 writes the single value in slot 0; the higher modes write slots 1 to 5 as 101 to 105;
  // mode 0 writes nothing.
  if (e.schedmode == 1) {
    out.push_back("wsschedule t " + Exact(e.schedule[0], 4, 1));
  } else if (e.schedmode >= 2) {
    // Written before the phase values and even when none is above zero, so that the mode itself is
    // kept.
    out.push_back("wsschedule p");
    for (int k = 1; k <= 5; ++k) {
      if (e.schedule[k] > 0) out.push_back("wsschedule " + I(100 + k, 3) + " " + Exact(e.schedule[k], 4, 1));
    }
  }
}

// ---- Component lines ---------------------------------------------------------

void AppendDriverLines(const ComponentRecord& c, bool top, Lines& out) {
  const models::ModelRecord& m = Model();
  for (int d = 0; d < core::kDriverSlots; ++d) {
    if (!m.DriverEnabled[d]) continue;
    std::string abbrev = DriverAbbrev(d) + " ";
    // Inherited settings get no line, and AppendScedLine has already dealt with SCED.
    if (!c.drivers->devinherit[d] && d != kScedSlot) {
      out.push_back(abbrev + (c.drivers->devrated[d] ? core::RatingLevelNameLower(c.drivers->devrating[d], true)
                                            : Exact(c.drivers->devvalue[d], 6, 4)));
    }
    // Slots 7 to 9, SCED among them, have no maintenance setting, nor does slot 5 under the Ada
    // kind.
    bool maintenanceApplies = !(d >= 7 && d <= 9) && !(d == 5 && m.ModelKind == kAda);
    if (c.drivers->mninherit[d] || !maintenanceApplies) continue;
    if (!c.drivers->mnsameasdev[d]) {
      // A maintenance value stands in parentheses, which tells it from the development value on a
      // line with the same abbreviation.
      out.push_back(abbrev + (c.drivers->mnrated[d] ? core::RatingLevelNameLower(c.drivers->mnrating[d], false)
                                           : "(" + Exact(c.drivers->mnvalue[d], 6, 4) + ")"));
    } else if (!top) {
      // Below the top component this line is needed: without it, a maintenance setting equal to
      // development would look like an inherited one, which writes nothing.
      out.push_back(abbrev + "(=)");
    }
  }
}

// Setting 3 gives a and setting 8 gives f; the caller checks the range.
char SettingLetter(int setting) { return static_cast<char>('a' + (setting - 3)); }

// How one reuse command spells its settings. A firstLetter of 4 means the command has no letter a,
// so setting 3 writes nothing.
struct SettingWords {
  const char* word;
  bool hasSame;      // setting 1 writes "="
  int firstLetter;   // the settings that write a letter a..f (3 = a)
  int lastLetter;
};

// One reuse-setting line by the setting byte (its top bit ignored); settings
// without a line write nothing.
void AppendSettingLine(const SettingWords& words, int setting, const std::string& userValue, Lines& out) {
  // Without the mask a byte such as 0x83 would match no case; with it, it counts as setting 3.
  setting &= 0x7F;
  std::string word = words.word;
  if (setting == 1 && words.hasSame) {
    out.push_back(word + " =");
  } else if (setting == 2) {
    out.push_back(word + " " + userValue);
  } else if (setting >= words.firstLetter && setting <= words.lastLetter) {
    out.push_back(word + " " + SettingLetter(setting));
  }
}

void AppendReuseSettingLines(const ComponentRecord& c, Lines& out) {
  // The ranges differ by command: assessment runs from a to e, the two "understand" commands from
  // b to f, the two "unfamiliar" ones from a to f. Only the maintenance pair can say "=".
  AppendSettingLine({"assessment", false, 3, 7}, c.aasetting, N(c.aa, 4), out);
  AppendSettingLine({"swunderstand", false, 4, 8}, c.susetting, N(c.su, 4), out);
  AppendSettingLine({"mnunderstand", true, 4, 8}, c.mnsusetting, N(c.mnsu, 4), out);
  AppendSettingLine({"unfamiliar", false, 3, 8}, c.unfmsetting, Exact(c.unfm, 4, 2), out);
  AppendSettingLine({"mnunfamiliar", true, 3, 8}, c.mnunfmsetting, Exact(c.mnunfm, 4, 2), out);
}

// Writes one line per parameter, numbered from 1 in the order listed here, so that order is part
// of the file format. A triangular 10, 20, 30 gives three lines, numbered 1, 2 and 3. An unknown
// shape writes nothing.
void AppendDistributionLines(const std::string& prefix, const DistributionRecord& d, Lines& out) {
  std::vector<double> values;
  switch (d.shape) {
    case core::kShapePoint: values = {d.pointValue}; break;
    case core::kShapeUniform: values = {d.uniformMin, d.uniformMax}; break;
    case core::kShapeTriangular: values = {d.triangularMin, d.triangularLikely, d.triangularMax}; break;
    case core::kShapeTrapezoidal:
      values = {d.trapezoidMin, d.trapezoidLower, d.trapezoidUpper, d.trapezoidMax};
      break;
    case core::kShapeNormal: values = {d.normalMean, d.normalSd}; break;
    default: return;
  }
  for (size_t q = 0; q < values.size(); ++q) {
    out.push_back(prefix + std::to_string(d.shape) + " " + std::to_string(q + 1) + AfterWord(ExactSize(values[q], 12, 4)));
  }
}

// Only a point of zero counts as empty; a uniform distribution from 0 to 0 is still written.
bool IsEmptyDistribution(const DistributionRecord& d) { return d.shape == core::kShapePoint && d.pointValue == 0; }

void AppendSizeLines(const ComponentRecord& c, Lines& out) {
  for (int k = 0; k < 3; ++k) {
    if (!c.adaptinherit[k]) out.push_back(core::AdaptationName(k) + " " + I(c.adaptpercent[k], 1));
  }
  if (!c.cpiinherit) out.push_back("cpi " + I(c.cpi, 1));
  if (!IsEmptyDistribution(c.slocdist)) AppendDistributionLines("wsslocdist y  ", c.slocdist, out);
  // No decimals are asked for, yet under COSYSMO a size of 12.5 still gets the one it needs to
  // read back.
  if (c.adsi != 0) out.push_back("adsi " + ExactSize(c.adsi, 8, 0));
  if (c.ndsi != 0) out.push_back("ndsi " + ExactSize(c.ndsi, 8, 0));
}

void AppendCostLines(const ComponentRecord& c, Lines& out) {
  for (int p = 0; p < core::kPhaseSlots; ++p) {
    // Phases that are not enabled or that inherit their cost are passed over.
    if (!core::PhaseEnabled(p) || c.costinherit[p]) continue;
    if (c.labormix[p]) {
      // A labor mix puts the percentages of all classes on one line after the phase number plus
      // 200, so phase 3 is 203.
      std::string line = "wsdistrib " + N(p + 200, 4);
      for (int k = 1; k <= core::kLaborClasses; ++k) line += I(c.labormixpercent[p][k], 4);
      out.push_back(line);
    } else {
      out.push_back(core::PhaseCostKeyword(p) + " " + I(c.costperpm[p], 6));
    }
  }
}

void AppendFunctionPointLines(const ComponentRecord& c, Lines& out) {
  if (!c.pcafinherit) {
    if (c.pcaffromdi) {
      for (int s = 0; s <= 4; ++s) {
        for (int j = 0; j <= 2; ++j) {
          // Five rows of three make 15 cells, but the last one is not used, which leaves 14 lines.
          if (s == 4 && j == 2) continue;
          // The command takes the row s first, while the array is indexed by j first.
          out.push_back("wsca " + I(s, 2) + " " + I(j, 2) + " " + Exact(c.degreeofinfluence[j][s], 5, 2));
        }
      }
    } else {
      out.push_back("wspcaf " + Exact(c.pcaf, 5, 2));
    }
  }
  if (!c.langinherit) {
    // Languages are held from 1 and written from 0.
    out.push_back(c.bylanguage ? "wslang " + I(c.language - 1, 3) : "wsdsipfp " + I(c.dsiperfp, 5));
  }
  // With function point sizing on, each count is written, zeros too.
  if (!c.fpsizing) return;
  for (int t = 0; t < core::kFunctionTypes; ++t) {
    for (int k = 0; k < core::kFunctionComplexities; ++k) {
      out.push_back("wsfp " + I(t, 2) + " " + I(k, 2) + " " + I(c.fpcount[t][k], 5));
    }
  }
}

void AppendSizeDriverLines(const ComponentRecord& c, Lines& out) {
  const models::ModelRecord& m = Model();
  if (!c.sizedriversizing || m.ProxyCount <= 0) return;
  // The model's counts are capped at the array sizes, so the loops stay inside sizedriverdist.
  int drivers = std::min<int>(m.ProxyCount, core::kSizeDriverMax);
  int classes = std::min<int>(m.ComplexityCount, core::kComplexityClassMax);
  int reuse = std::min<int>(m.ReuseClassCount, core::kReuseClassMax);
  for (int d = 1; d <= drivers; ++d) {
    for (int k = 1; k <= classes; ++k) {
      for (int r = 1; r <= reuse; ++r) {
        const DistributionRecord& dist = c.sizedriverdist[d][k][r];
        // A cell is skipped only when its count is not positive and its shape is a point; any
        // other shape is written even with a count of zero.
        if (c.sizedrivercount[d][k][r] <= 0 && dist.shape == core::kShapePoint) continue;
        std::string prefix = "wsszdist y " + I(d - 1, 2) + " " + I(k - 1, 2) + " " + I(r - 1, 2) + " ";
        AppendDistributionLines(prefix, dist, out);
      }
    }
  }
}

void AppendComponentHead(const ComponentRecord& c, bool top, Lines& out) {
  // The top component is renamed rather than added with "subcomp".
  if (top || c.parent == nullptr) {
    out.push_back("rename " + QuotedWhole(c.name.str()));
  } else {
    // In pre-order the component written before may lie deeper in another branch, so the script
    // goes back to the parent before it adds a child.
    out.push_back("goto " + QuotedWhole(c.parent->name.str()));
    out.push_back("subcomp " + QuotedWhole(c.name.str()));
  }
  if (!IsBlankId(c.id)) out.push_back("id " + QuotedWhole(c.id.str()));
  if (!c.comment.empty()) out.push_back("comment " + QuotedWhole(c.comment.str()));
}

// A component with both settings of its own writes AMCF after PACT, so AMCF is the style its lines
// leave behind; AppendStyleAgain puts that right where needed.
void AppendInheritableLines(const ComponentRecord& c, Lines& out) {
  if (!c.brakinherit) out.push_back("brak " + I(c.brak, 1));
  if (!c.pactinherit) out.push_back("pact " + I(c.pact, 1));
  if (!c.amcfinherit) out.push_back("amcf " + I(c.amcf, 1));
}

// ---- Result lines ------------------------------------------------------------

std::string ResultLine(int code, const std::string& value) { return std::to_string(code) + " " + value; }

const char* KindLetter(int kind) {
  switch (kind) {
    case 0: return "s";
    case 1: return "8";
    case 2: return "2";
    default: return "y";
  }
}

// The estimate's development mode, which its history is calibrated in;
// COCOMO II and COSYSMO estimates have the one mode, semidetached.
const char* ModeLetter(const EstimateRecord& e, const models::ModelRecord& m) {
  if (m.ModelKind >= 2) return "s";
  switch (e.mode) {
    case 0: return "o";
    case 1: return "s";
    default: return "e";
  }
}

// The SCED multiplier of the top component, 1 when the model has no SCED.
float ScedMultiplier(const EstimateRecord& e) {
  // A multiplier of 1 leaves the product in EstimateResultLines unaffected.
  if (!Model().DriverEnabled[kScedSlot] || e.topcomponent == nullptr) return 1.0f;
  return core::DriverMultiplier(e.topcomponent, kScedSlot, true, 1);
}

// Adds up phases 1 to 6 at most; phase 0 stays out of the sum.
float TotalDuration(const models::ModelRecord& m) {
  float duration = 0;
  int last = std::min<int>(m.PhaseCount, 6);
  for (int p = 1; p <= last; ++p) duration += core::PhaseDuration(p);
  return duration;
}

// Zero unless the kind is 0 or 1 and the top component's slot 5 holds a rating; a typed value
// there has no offset.
float ModpOffset(const EstimateRecord& e) {
  const ComponentRecord* top = e.topcomponent;
  if (Kind() > kAda || top == nullptr || !top->drivers->devrated[5]) return 0;
  return RatingOffset(top->drivers->devrating[5]);
}

void AppendEquationLines(Lines& out) {
  const models::ModelRecord& m = Model();
  // Keeps the index within the three modes read from the equation table, whose row 0 goes with
  // effort and row 1 with schedule.
  int mode = std::clamp(core::DevelopmentMode(), 0, 2);
  out.push_back(ResultLine(1022, R(core::EffortCoefficient(), 9, 4)));
  out.push_back(ResultLine(1023, R(m.Equations[0][mode][1], 9, 5)));
  out.push_back(ResultLine(1024, R(m.Equations[0][mode][2], 9, 5)));
  out.push_back(ResultLine(1025, R(core::ScheduleCoefficient(), 9, 4)));
  out.push_back(ResultLine(1026, R(m.Equations[1][mode][1], 9, 5)));
  out.push_back(ResultLine(1027, R(m.Equations[1][mode][2], 9, 5)));
  out.push_back(ResultLine(1028, R(core::ScaleFactorSum(), 9, 5)));
  out.push_back(ResultLine(1029, R(core::AdaApm(), 9, 5)));
}

}  // namespace

std::string QuotedWhole(const std::string& text) { return "\"" + text + "\""; }

void AppendEstimateCommands(Lines& out) {
  const EstimateRecord& e = *core::curest;
  out.push_back("estcreate " + QuotedWhole(e.name.str()));
  // The model comes before the settings, since it decides how some commands are taken: TEAM, for
  // one, is a cost driver under COSYSMO.
  AppendModelLine(e, out);
  if (!IsBlankId(e.id)) out.push_back("estid " + QuotedWhole(e.id.str()));
  if (!e.comment.empty()) out.push_back("estcomment " + QuotedWhole(e.comment.str()));
  out.push_back(std::string("calcmodel ") + (e.calcmodel == 1 ? "detailed" : "intermediate"));
  if (Kind() == kAda) AppendAdaLines(e, out);
  AppendModeLines(e, out);
  AppendLaborLines(e, out);
  AppendScedLine(e, out);
  // Sets the maintenance style for the estimate; a component's own PACT or AMCF line further down
  // may change it again.
  out.push_back(e.useamcf == 1 ? "amcf *" : "pact *");
  out.push_back("wsstartpoint " + I(e.startpoint, 1));
  AppendPhasingLines(e, out);
  AppendFilterLines(e, out);
  AppendScheduleLines(e, out);
}

void AppendComponentCommands(const ComponentRecord* component, Lines& out) {
  if (component == nullptr) return;
  const ComponentRecord& c = *component;
  bool top = component == core::curest->topcomponent;
  // The head comes first because it makes this component the current one, which the lines after it
  // apply to.
  AppendComponentHead(c, top, out);
  AppendDriverLines(c, top, out);
  AppendInheritableLines(c, out);
  AppendReuseSettingLines(c, out);
  AppendSizeLines(c, out);
  AppendCostLines(c, out);
  AppendFunctionPointLines(c, out);
  AppendSizeDriverLines(c, out);
  // Only a component without children carries an increment line.
  if (c.firstchild == nullptr) out.push_back("increment " + I(c.increment, 1));
}

namespace {

// Looks only at the start of the line, blank included, so the estimate's own "amcf *" or "pact *"
// counts as well.
bool IsMaintenanceLine(const std::string& line, bool amcf) {
  return line.rfind(amcf ? "amcf " : "pact ", 0) == 0;
}

// Read as a command file, the last PACT or AMCF line sets the maintenance
// style: when a component's own line of the other style comes last, the top
// component's own setting of the estimate's style is given once more at the
// end, so that the lines rebuild the estimate in its style.
void AppendStyleAgain(Lines& out) {
  const EstimateRecord& e = *core::curest;
  if (e.topcomponent == nullptr) return;
  const bool amcf = e.useamcf == 1;
  // Searches from the end, as only the last line of either style decides.
  auto last = std::find_if(out.rbegin(), out.rend(), [](const std::string& line) {
    return IsMaintenanceLine(line, false) || IsMaintenanceLine(line, true);
  });
  // Nothing to add when the last such line already has the estimate's style.
  if (last == out.rend() || IsMaintenanceLine(*last, amcf)) return;
  const ComponentRecord& top = *e.topcomponent;
  const bool inherit = amcf ? top.amcfinherit != 0 : top.pactinherit != 0;
  // For an AMCF estimate whose last such line is "pact 5", this adds "amcf *" if the top component
  // inherits, or its own number if it does not.
  const std::string value = inherit ? "*" : I(amcf ? top.amcf : top.pact, 1);
  // The script ends on the last component written, so without this line the setting would land
  // there.
  out.push_back("goto " + QuotedWhole(top.name.str()));
  out.push_back((amcf ? "amcf " : "pact ") + value);
}

}  // namespace

Lines EstimateScriptLines() {
  Lines lines;
  AppendEstimateCommands(lines);
  // Fills PreOrderList, which is read from index 1 up to the count returned.
  int count = core::ListComponentsPreOrder();
  for (int i = 1; i <= count; ++i) AppendComponentCommands(core::PreOrderList[i], lines);
  // Has to run last, as it looks at the finished list and its line must be the final word on
  // style.
  AppendStyleAgain(lines);
  return lines;
}

Lines EstimateResultLines() {
  const EstimateRecord& e = *core::curest;
  const models::ModelRecord& m = Model();
  float sced = ScedMultiplier(e);
  float effort = core::PhaseRangeEffort(1, 5);
  // The product of the multipliers without SCED: an effort of 240 over a nominal 160 with SCED at
  // 1.25 gives 240 / 200 = 1.2. It is 1 where the divisor would be zero.
  float product = (e.nominalpdtop5 == 0 || sced == 0) ? 1.0f : effort / (e.nominalpdtop5 * sced);
  float duration = TotalDuration(m);
  double size = e.topcomponent != nullptr ? e.topcomponent->developedsize : 0;
  Lines out;
  out.push_back(ResultLine(1000, QuotedWhole(e.name.str())));
  // Written even when the id is blank, unlike the script's estid line.
  out.push_back(ResultLine(1001, QuotedWhole(e.id.str())));
  out.push_back(ResultLine(1002, N(m.HoursPerPM, 3)));
  out.push_back(ResultLine(1003, R(core::ScheduleConstraintFactor() * 100.0, 4, 0)));
  out.push_back(ResultLine(1004, R(sced, 8, 4)));
  // Both codes carry the same effort; the duration and the size are doubled in the same way below.
  for (int code : {1006, 1007}) out.push_back(ResultLine(code, R(effort, 12, 4)));
  out.push_back(ResultLine(1008, R(product, 8, 4)));
  for (int code : {1009, 1010}) out.push_back(ResultLine(code, R(duration, 12, 4)));
  for (int code : {1011, 1012}) out.push_back(ResultLine(code, S(size, 12, 4)));
  out.push_back(ResultLine(1013, R(core::EffortExponent(), 9, 4)));
  out.push_back(ResultLine(1014, R(core::ScheduleExponent(), 9, 4)));
  out.push_back(ResultLine(1015, KindLetter(m.ModelKind)));
  const uint8_t scaleRatings[] = {e.prec, e.flex, e.resl, e.team, e.pmat};
  // The position in the array fixes the code, from 1016 for PREC to 1020 for PMAT, so the order
  // must not change.
  for (int k = 0; k < 5; ++k) out.push_back(ResultLine(1016 + k, N(scaleRatings[k], 1)));
  out.push_back(ResultLine(1021, R(ModpOffset(e), 4, 0)));
  AppendEquationLines(out);
  out.push_back(ResultLine(1030, ModeLetter(e, m)));
  out.push_back(ResultLine(1031, QuotedWhole(e.comment.str())));
  return out;
}

}  // namespace commands
