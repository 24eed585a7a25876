#include "modelfiles/OldBinaryModel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "core/PadCopy.h"
#include "core/UserFileStream.h"

namespace modelfiles {

namespace {

using models::ModelRecord;

// The current phase of each of the seven old phases (the old record had no
// phase 5), and of the six phases of the old distribution tables.
constexpr int kOldPhase[7] = {0, 1, 2, 3, 4, 6, 7};
constexpr int kOldDriverCount = 44;
constexpr int kOldActivityCount = 12;

struct Old {
  const OldBinaryRecord& b;

  uint8_t U8(std::size_t at) const { return b[at]; }
  int16_t I16(std::size_t at) const { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }
  uint32_t U32(std::size_t at) const {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
  }
  int32_t I32(std::size_t at) const { return static_cast<int32_t>(U32(at)); }
  float F32(std::size_t at) const { return std::bit_cast<float>(U32(at)); }
  // A text of the old record: at most 255 bytes; the rest of a wider field is blank.
  template <std::size_t N>
  void Chars(std::size_t at, std::array<char, N>& field) const {
    const std::size_t n = std::min<std::size_t>(N, 255);
    for (std::size_t k = 0; k < n; ++k) field[k] = static_cast<char>(b[at + k]);
    std::fill(field.begin() + n, field.end(), ' ');
  }
};

// Byte ranges of the old record that hold singles.
constexpr std::pair<std::size_t, std::size_t> kRealRanges[] = {
    {1552, 1712}, {1724, 1728}, {1732, 1736}, {1828, 2004}, {2016, 2020}, {2028, 2032},
    {2072, 2092}, {2884, 2948}, {3160, 8200}, {8200, 18772}};

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

int ConvertedPhaseCount(int old, int current) {
  if (InRange(old, 0, 4)) return old;
  if (old == 5 || old == 6) return old + 1;
  return current;
}

int ConvertedLastMilestone(int old, int current) {
  if (InRange(old, 0, 6)) return old;
  return old == 7 ? 8 : current;
}

bool RealsFinite(const Old& o) {
  for (auto [from, to] : kRealRanges)
    for (std::size_t at = from; at < to; at += 4)
      if (!std::isfinite(o.F32(at))) return false;
  return true;
}

// Ascending, and still ascending in the whole thousands that a model file
// carries them in.
bool BoundsAscending(const Old& o) {
  float below = 0;
  double thousandsBelow = 0;
  for (int c = 0; c < 5; ++c) {
    float bound = o.F32(2072 + 4 * c);
    if (!(bound >= 500 && bound < 32767500 && bound > below)) return false;
    double thousands = std::floor(bound / 1000.0 + 0.5);
    if (thousands <= thousandsBelow) return false;
    below = bound;
    thousandsBelow = thousands;
  }
  return true;
}

bool DriversInRange(const Old& o) {
  for (int d = 0; d < kOldDriverCount; ++d) {
    if (!InRange(o.U8(1782 + d), 0, 6) || !InRange(o.U8(1738 + d), 0, 1) || !InRange(o.U8(19212 + d), 0, 1) ||
        !InRange(o.I16(19256 + 2 * d), 1, 10) || !InRange(o.I16(19344 + 2 * d), 1, 3) ||
        o.U8(18772 + 5 * d) > 4 || o.U8(18992 + 5 * d) > 4)
      return false;
  }
  return true;
}

bool RatingsInRange(const Old& o) {
  for (int i = 0; i < 5; ++i)
    if (!InRange(o.U8(1547 + i), 1, 6)) return false;
  for (int i = 0; i < 6; ++i)
    if (!InRange(o.U8(1715 + i), 0, 5)) return false;
  return true;
}

bool SettingsInRange(const Old& o) {
  return InRange(o.U8(1544), 0, 2) && InRange(o.U8(1545), 0, 1) && InRange(o.U8(1546), 0, 3) &&
         InRange(o.I16(1736), 1, 999) && InRange(o.U8(2952), 1, 12) && InRange(o.U8(21818), 0, 3) &&
         (o.U8(21818) != 2 || o.U8(21817) != 0) && o.U8(1712) <= 1;
}

bool LayoutInRange(const Old& o) {
  for (int k = 0; k < 12; ++k)
    if (o.U8(2978 + 15 * k) > 14) return false;
  return InRange(ConvertedPhaseCount(o.U8(21814), 0), 2, 5) && InRange(ConvertedLastMilestone(o.U8(21815), 0), 4, 8) &&
         InRange(o.I16(22120), 1, kOldActivityCount);
}

// Values that a model file carries only within the ranges that its lines
// accept: an old record that holds others is refused, so that every model
// it gives can be saved and read again.
enum class Kind { U8, I16, I32, F32 };
struct Values {
  std::size_t at;
  int count;
  int stride;
  Kind kind;
  double lo, hi;
};

constexpr double kMul = 9.99991;
constexpr Values kValueRanges[] = {
    {2004, 1, 2, Kind::I16, 0, 999},      // BRAK
    {2008, 1, 2, Kind::I16, 0, 999},      // AA value
    {2012, 1, 2, Kind::I16, 0, 999},      // SU value
    {2022, 1, 2, Kind::I16, 0, 999},      // maintenance SU value
    {2032, 5, 2, Kind::I16, 0, 999},      // PACT, AMCF, adaptation percentages
    {2950, 1, 2, Kind::I16, 0, 999},      // DSI per FP
    {2954, 12, 2, Kind::I16, 0, 999},     // DSI per FP of the languages
    {2006, 1, 1, Kind::U8, 2, 7},         // AA setting
    {2014, 1, 1, Kind::U8, 2, 8},         // UNFM setting
    {2024, 1, 1, Kind::U8, 1, 8},         // maintenance UNFM setting
    {2042, 1, 1, Kind::U8, 0, 5},         // CPI
    {2867, 15, 1, Kind::U8, 1, 25},       // function-point weights
    {2783, 12 * 7, 1, Kind::U8, 0, 100},  // labour mix, rows 1..12
    {2044, 7, 4, Kind::I32, 0, 999999},   // cost per person-month
    {2296, 12, 40, Kind::I32, 0, 999999}, // labour rates, column 1
    {1724, 1, 4, Kind::F32, 0, 0.3001},   // APM
    {1732, 1, 4, Kind::F32, 0, 0.3001},   // MNAPM
    {1828, 44, 4, Kind::F32, 0, kMul},    // driver default values
    {2016, 1, 4, Kind::F32, 0, 1},        // UNFM value
    {2028, 1, 4, Kind::F32, 0, 1},        // maintenance UNFM value
    {2884, 1, 4, Kind::F32, 0, 9.99},     // PCAF
    {2888, 15, 4, Kind::F32, 0, 5},       // degrees of influence
    {3160, 1260, 4, Kind::F32, 0, 100.0001},  // activity distribution
    {8560, 27, 4, Kind::F32, 0, 999.99991},   // equations
    {9028, 1408, 4, Kind::F32, 0, kMul},      // detailed multipliers
    {14660, 704, 4, Kind::F32, 0, kMul},      // maintenance and intermediate multipliers
    {18196, 96, 4, Kind::F32, 0, kMul},       // Ada multipliers
    {18580, 40, 4, Kind::F32, 0, kMul},       // MODP maintenance multipliers
};

double ValueAt(const Old& o, std::size_t at, Kind kind) {
  switch (kind) {
    case Kind::U8: return o.U8(at);
    case Kind::I16: return o.I16(at);
    case Kind::I32: return o.I32(at);
    case Kind::F32: return o.F32(at);
  }
  return 0;
}

bool InValues(double v, const Values& r) {
  if (r.kind != Kind::F32) return v >= r.lo && v <= r.hi;
  float f = static_cast<float>(v);
  return f >= static_cast<float>(r.lo) && f <= static_cast<float>(r.hi);
}

bool ValuesInRange(const Old& o) {
  for (const Values& r : kValueRanges)
    for (int k = 0; k < r.count; ++k)
      if (!InValues(ValueAt(o, r.at + static_cast<std::size_t>(k * r.stride), r.kind), r)) return false;
  int su = o.U8(2010), mnSu = o.U8(2020);
  if (!(su == 2 || InRange(su, 4, 8)) || !(InRange(mnSu, 1, 2) || InRange(mnSu, 4, 8))) return false;
  for (int i = 0; i < 5; ++i)
    for (int r = 1; r <= 6; ++r)
      if (!InValues(o.F32(1552 + 4 * (8 * i + r)), {0, 1, 4, Kind::F32, 0, kMul})) return false;
  for (int r = 0; r <= 6; ++r)
    if (!InValues(o.F32(18740 + 4 * r), {0, 1, 4, Kind::F32, 0.000099, kMul})) return false;
  return true;
}

// A share is 0, or 0.0009 to 100.0001; 0 only where a model file takes it.
bool ShareOk(float v, bool zeroAllowed) {
  return (v == 0 && zeroAllowed) || (v >= 0.0009f && v <= static_cast<float>(100.0001));
}

bool SharesInRange(const Old& o) {
  int phases = ConvertedPhaseCount(o.U8(21814), 0);
  for (std::size_t table : {8200u, 8668u, 17476u, 17836u}) {
    bool ada = table >= 17476;
    for (int mode = 0; mode < 3; ++mode)
      for (int p = 0; p < 6; ++p)
        for (int c = 0; c < 5 && !(ada && p == 5); ++c) {
          float v = o.F32(table + 4 * ((6 * mode + p) * 5 + c));
          bool zeroAllowed = ada ? (p == 0 || p == 5) : (p == 0 || p == 5 || p > phases);
          if (!ShareOk(v, zeroAllowed)) return false;
        }
  }
  return true;
}

// Enabled drivers have abbreviations of their own (four blanks excepted).
bool AbbreviationsUnique(const Old& o) {
  auto text = [&](int d) { return std::string(reinterpret_cast<const char*>(&o.b[18992 + 5 * d + 1]), o.U8(18992 + 5 * d)); };
  for (int d = 0; d < kOldDriverCount; ++d)
    for (int e = d + 1; e < kOldDriverCount; ++e)
      if (o.U8(19212 + d) != 0 && o.U8(19212 + e) != 0 && text(d) != "    " && text(d) == text(e)) return false;
  return true;
}

void SetOldDefaults(ModelRecord& m) {
  m.SizeDivisor = 1000;
  m.ProxiesEnabled = 0;
  m.ProxyCount = m.ComplexityCount = m.ReuseClassCount = 1;
  for (int i = 1; i <= models::kProxyMax; ++i) {
    core::PadCopy("proxy name", m.ProxyNames[i]);
    core::PadCopy("abbrv", m.ProxyAbbrev[i]);
    for (int j = 1; j <= models::kComplexityMax; ++j) m.ProxyRowFactor[i][j] = 0;
  }
  for (int j = 1; j <= models::kComplexityMax; ++j) core::PadCopy("class", m.ComplexityNames[j]);
  for (int k = 1; k <= models::kReuseClassMax; ++k) core::PadCopy("reuse flavor", m.ReuseClassNames[k]);
  for (int i = 0; i < models::kVisiblePageCount; ++i) m.VisiblePages[i] = (i == 5 || i == 12) ? 0 : 1;
  const char* groups[2][3] = {{"Personnel", "Platform", "Product"}, {"Project", "", "User Defined"}};
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) core::PadCopy(groups[r - 1][c - 1], m.DriverGroupNames[r][c]);
  for (int p = 0; p < models::kPhaseCount; ++p)
    for (int n = 1; n <= models::kIncrementMax; ++n) m.ModelEffortFilter[p][n] = m.ModelScheduleFilter[p][n] = 100;
  m.Modified = 0;
}

void ConvertIdentity(const Old& o, ModelRecord& m) {
  o.Chars(0, m.Signature);
  m.Checksum = static_cast<uint16_t>(o.I16(258));
  o.Chars(260, m.ShortName);
  o.Chars(515, m.LongName);
  o.Chars(770, m.ProcessModel);
  o.Chars(1025, m.Year);
  o.Chars(1029, m.Description);
  o.Chars(1284, m.FileName);
  m.AutoLoaded = o.U8(1539);
  m.DefaultMode = o.U8(1544);
  m.DefaultCalcModel = o.U8(1545);
  m.ModelKind = o.U8(1546);
  for (int i = 0; i < 5; ++i) m.DefaultScaleRatings[i] = o.U8(1547 + i);
  for (int i = 0; i < 5; ++i)
    for (int r = 0; r < 8; ++r) m.ScaleFactorWeights[i][r] = o.F32(1552 + 4 * (8 * i + r));
  m.Currency.Length = o.U8(1712);
  m.Currency.Chars[0] = static_cast<char>(o.U8(1713));
}

void ConvertDefaults(const Old& o, ModelRecord& m) {
  m.ApmWorksheetDefault = o.U8(1714);
  for (int i = 0; i < 4; ++i) m.ApmRatings[i] = o.U8(1715 + i);
  for (int i = 0; i < 2; ++i) m.MnApmRatings[i] = o.U8(1719 + i);
  m.ApmValue = o.F32(1724);
  m.MnApmWorksheetDefault = o.U8(1728);
  m.MnApmValue = o.F32(1732);
  m.HoursPerPM = o.I16(1736);
  for (int d = 0; d < kOldDriverCount; ++d) {
    m.DriverDefaultRated[d] = o.U8(1738 + d);
    m.DriverDefaultRating[d] = o.U8(1782 + d);
    m.DriverDefaultValue[d] = o.F32(1828 + 4 * d);
  }
  m.Brak = o.I16(2004);
  m.AaSetting = o.U8(2006);
  m.AaValue = o.I16(2008);
  m.SuSetting = o.U8(2010);
  m.SuValue = o.I16(2012);
  m.UnfmSetting = o.U8(2014);
  m.UnfmValue = o.F32(2016);
  m.MnSuSetting = o.U8(2020);
  m.MnSuValue = o.I16(2022);
  m.MnUnfmSetting = o.U8(2024);
  m.MnUnfmValue = o.F32(2028);
  m.Pact = o.I16(2032);
  m.Amcf = o.I16(2034);
  for (int k = 0; k < 3; ++k) m.AdaptPercent[k] = o.I16(2036 + 2 * k);
  m.Cpi = o.U8(2042);
}

void ConvertCostsAndLabor(const Old& o, ModelRecord& m) {
  for (int p = 0; p < 7; ++p) m.CostPerPM[kOldPhase[p]] = o.I32(2044 + 4 * p);
  m.CostPerPM[5] = 0;
  for (int c = 0; c < 5; ++c) m.SizeClassBounds[c] = o.F32(2072 + 4 * c);
  for (int k = 1; k <= 12; ++k) o.Chars(2092 + 17 * (k - 1), m.LaborClassNames[k]);
  for (int k = 1; k <= 12; ++k)
    for (int col = 1; col <= 10; ++col) m.LaborRates[k][col] = o.I32(2296 + 4 * (10 * (k - 1) + col - 1));
  for (int row = 0; row < 13; ++row) {
    for (int p = 0; p < 7; ++p) m.LaborMix[row][kOldPhase[p]] = o.U8(2776 + 7 * row + p);
    m.LaborMix[row][5] = 0;
  }
}

void ConvertFunctionPoints(const Old& o, ModelRecord& m) {
  for (int t = 0; t < 5; ++t)
    for (int j = 0; j < 3; ++j) m.FunctionPointWeights[t][j] = o.U8(2867 + 3 * t + j);
  m.PcafFromInfluence = o.U8(2882);
  m.PcafValue = o.F32(2884);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 5; ++j) m.DegreesOfInfluence[i][j] = o.F32(2888 + 4 * (5 * i + j));
  m.DsiPerFpByLanguage = o.U8(2948);
  m.DsiPerFp = o.I16(2950);
  m.DefaultLanguage = o.U8(2952);
  for (int k = 1; k <= 12; ++k) {
    m.LanguageDsiPerFp[k] = o.I16(2954 + 2 * (k - 1));
    std::size_t at = 2978 + 15 * (k - 1);
    std::string name(reinterpret_cast<const char*>(&o.b[at + 1]), o.U8(at));
    m.LanguageNames[k].Length = models::kLanguageNameWidth;
    core::PadCopy(name, m.LanguageNames[k].Chars);
  }
}

using DistTable = models::Arr3<float, 3, 7, 5>;

// A [mode][old phase 0..5][class] table; phase 5 becomes 0.
void ConvertDistribution(const Old& o, std::size_t at, DistTable& table) {
  for (int mode = 0; mode < 3; ++mode)
    for (int p = 0; p < 6; ++p)
      for (int c = 0; c < 5; ++c) table[mode][kOldPhase[p]][c] = o.F32(at + 4 * ((6 * mode + p) * 5 + c));
  for (int mode = 0; mode < 3; ++mode)
    for (int c = 0; c < 5; ++c) table[mode][5][c] = 0;
}

void ConvertDistributions(const Old& o, ModelRecord& m) {
  for (int mode = 0; mode < 3; ++mode)
    for (int p = 0; p < 8; ++p)
      for (int a = 1; a <= models::kActivityMax; ++a)
        for (int c = 0; c < 5; ++c) m.ActivityDistribution[mode][p][a][c] = 0;
  for (int mode = 0; mode < 3; ++mode)
    for (int p = 0; p < 7; ++p)
      for (int a = 1; a <= kOldActivityCount; ++a)
        for (int c = 0; c < 5; ++c)
          m.ActivityDistribution[mode][kOldPhase[p]][a][c] =
              o.F32(3160 + 4 * (((7 * mode + p) * kOldActivityCount + a - 1) * 5 + c));
  ConvertDistribution(o, 8200, m.PhaseEffortDistribution);
  for (int e = 0; e < 3; ++e)
    for (int mode = 0; mode < 3; ++mode)
      for (int k = 0; k < 3; ++k) m.Equations[e][mode][k] = o.F32(8560 + 4 * ((3 * e + mode) * 3 + k));
  ConvertDistribution(o, 8668, m.PhaseScheduleDistribution);
  ConvertDistribution(o, 17476, m.AdaPhaseEffortAtApm0);
  ConvertDistribution(o, 17836, m.AdaPhaseScheduleAtApm0);
}

void ConvertMultipliers(const Old& o, ModelRecord& m) {
  for (int d = 0; d < kOldDriverCount; ++d)
    for (int r = 0; r < 8; ++r) {
      for (int p = 1; p <= 4; ++p) m.PhaseMultipliers[d][r][p] = o.F32(9028 + 4 * ((8 * d + r) * 4 + p - 1));
      m.PhaseMultipliers[d][r][5] = 0;
      m.MaintMultipliers[d][r] = o.F32(14660 + 4 * (8 * d + r));
      m.DevMultipliers[d][r] = o.F32(16068 + 4 * (8 * d + r));
    }
}

void ConvertAdaTables(const Old& o, ModelRecord& m) {
  for (int r = 0; r < 8; ++r) {
    for (int p = 1; p <= 4; ++p) {
      m.AdaAcapPhaseAtApm0[r][p] = o.F32(18196 + 4 * (4 * r + p - 1));
      m.AdaPcapPhaseAtApm0[r][p] = o.F32(18324 + 4 * (4 * r + p - 1));
    }
    m.AdaAcapPhaseAtApm0[r][5] = m.AdaPcapPhaseAtApm0[r][5] = 0;
    m.AdaAcapMaintAtApm0[r] = o.F32(18452 + 4 * r);
    m.AdaPcapMaintAtApm0[r] = o.F32(18484 + 4 * r);
    m.AdaAcapDevAtApm0[r] = o.F32(18516 + 4 * r);
    m.AdaPcapDevAtApm0[r] = o.F32(18548 + 4 * r);
    m.ScedScheduleFactor[r] = o.F32(18740 + 4 * r);
  }
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 8; ++r) m.ModpMaintBySize[c][r] = o.F32(18580 + 4 * (8 * c + r));
}

void ConvertAbbrev(const Old& o, std::size_t at, models::ShortText<4>& field) {
  field.Length = o.U8(at);
  for (int k = 0; k < 4; ++k) field.Chars[k] = static_cast<char>(o.U8(at + 1 + k));
}

void ConvertDrivers(const Old& o, ModelRecord& m) {
  for (int d = 0; d < kOldDriverCount; ++d) {
    ConvertAbbrev(o, 18772 + 5 * d, m.DriverAbbrevFixed[d]);
    ConvertAbbrev(o, 18992 + 5 * d, m.DriverAbbrev[d]);
    m.DriverEnabled[d] = o.U8(19212 + d);
    m.DriverRow[d] = o.I16(19256 + 2 * d);
    m.DriverColumn[d] = o.I16(19344 + 2 * d);
    o.Chars(19432 + 50 * d, m.DriverLongName[d]);
  }
}

void ConvertPhasesAndMilestones(const Old& o, ModelRecord& m) {
  for (int p = 0; p < 7; ++p) {
    o.Chars(21632 + 24 * p, m.PhaseNames[kOldPhase[p]]);
    o.Chars(21800 + 2 * p, m.PhaseAbbrev[kOldPhase[p]]);
  }
  core::PadCopy("Unused Phase 5", m.PhaseNames[5]);
  core::PadCopy("P5", m.PhaseAbbrev[5]);
  m.PhaseCount = static_cast<uint8_t>(ConvertedPhaseCount(o.U8(21814), m.PhaseCount));
  m.LastMilestone = static_cast<uint8_t>(ConvertedLastMilestone(o.U8(21815), m.LastMilestone));
  m.TaxPhaseEnabled = o.U8(21816);
  m.PdwStartPermitted = o.U8(21817);
  m.DefaultStartPoint = o.U8(21818);
  m.TimeReportsEnabled = o.U8(21819);
  for (int a = 1; a <= models::kActivityMax; ++a) {
    if (a <= kOldActivityCount) o.Chars(21820 + 25 * (a - 1), m.ActivityNames[a]);
    else core::PadCopy("unused activity", m.ActivityNames[a]);
  }
  m.ActivityCount = o.I16(22120);
  for (int i = 0; i < 4; ++i) o.Chars(22122 + 3 * i, m.StartPointAbbrev[i]);
  for (int i = 0; i < 7; ++i) o.Chars(22134 + 3 * i, m.MilestoneAbbrev[i]);
  core::PadCopy("p5M", m.MilestoneAbbrev[7]);
  o.Chars(22155, m.MilestoneAbbrev[8]);
  for (int i = 0; i < 4; ++i) o.Chars(22158 + 50 * i, m.StartPointNames[i]);
}

}  // namespace

uint16_t V6ModelChecksum(const OldBinaryRecord& old) {
  uint16_t sum = 0;
  for (std::size_t at = 260; at <= 22336; at += 2) sum = static_cast<uint16_t>(sum + (old[at] | (old[at + 1] << 8)));
  return sum;
}

uint16_t V6StoredChecksum(const OldBinaryRecord& old) { return static_cast<uint16_t>(old[258] | (old[259] << 8)); }

int16_t CheckV6BinaryModel(const OldBinaryRecord& old) {
  Old o{old};
  bool ok = SettingsInRange(o) && RatingsInRange(o) && DriversInRange(o) && LayoutInRange(o) &&
            BoundsAscending(o) && RealsFinite(o) && ValuesInRange(o) && SharesInRange(o) && AbbreviationsUnique(o);
  return ok ? 0 : 32;
}

void ConvertV6BinaryModel(const OldBinaryRecord& old, ModelRecord& m) {
  Old o{old};
  SetOldDefaults(m);
  ConvertIdentity(o, m);
  ConvertDefaults(o, m);
  ConvertCostsAndLabor(o, m);
  ConvertFunctionPoints(o, m);
  ConvertDistributions(o, m);
  ConvertMultipliers(o, m);
  ConvertAdaTables(o, m);
  ConvertDrivers(o, m);
  ConvertPhasesAndMilestones(o, m);
}

void ReadOldBinaryModel(const std::string& path, ModelRecord& record, int16_t& error, std::string& held) {
  std::unique_ptr<OldBinaryRecord> old(new (std::nothrow) OldBinaryRecord{});
  if (!old) {
    error = 37;
    return;
  }
  core::UserFileStream in(path);
  if (!in) {
    error = 24;
    if (in.held()) held = in.failure();
    return;
  }
  in.read(reinterpret_cast<char*>(old->data()), static_cast<std::streamsize>(old->size()));
  if (in.gcount() != static_cast<std::streamsize>(old->size())) {
    error = 25;
    return;
  }
  if (V6ModelChecksum(*old) != V6StoredChecksum(*old)) {
    error = 26;
    return;
  }
  error = CheckV6BinaryModel(*old);
  if (error == 0) ConvertV6BinaryModel(*old, record);
}

}  // namespace modelfiles
