/*
 * Turns one binary record, read as raw bytes at fixed offsets, into the current model record.
 * ReadOldBinaryModel loads the bytes, compares the checksum, runs the checks and converts only
 * when they find no fault, so an error leaves the caller's model as it was. The checks share one
 * fault object and run in a fixed order, since later ones use lengths and counts that earlier ones
 * have bounded. The conversion checks nothing itself: it sets defaults, then copies the fields
 * group by group. Phases are renumbered on the way, because the old layout has no phase 5.
 */
#include "modelfiles/OldBinaryModel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "core/FieldFaults.h"
#include "core/PadCopy.h"
#include "core/UserFileStream.h"

namespace modelfiles {

namespace {

using models::ModelRecord;

// The current phase of each of the seven old phases (the old record had no
// phase 5), and of the six phases of the old distribution tables.
constexpr int kOldPhase[7] = {0, 1, 2, 3, 4, 6, 7};
// The old record holds driver slots 0 to 43 and activities 1 to 12. The offsets below are worked
// out from these two numbers, so they must not follow the current maxima.
constexpr int kOldDriverCount = 44;
constexpr int kOldActivityCount = 12;

// A view of the record by byte offset. It keeps a reference, so the record must outlive it, and it
// does not test offsets: each caller has to stay within the record. Numbers are put together byte
// by byte, low byte first, so neither the byte order nor the alignment rules of the host matter.
struct Old {
  const OldBinaryRecord& b;

  uint8_t U8(std::size_t at) const { return b[at]; }
  // Both bytes widen to int before the shift, and the cast brings the sign back: FF FF gives 65535
  // and then -1.
  int16_t I16(std::size_t at) const { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }
  uint32_t U32(std::size_t at) const {
    // Each byte becomes unsigned 32-bit before its shift; as a plain int, a top byte of 128 or
    // more would be shifted into the sign bit.
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
  }
  int32_t I32(std::size_t at) const { return static_cast<int32_t>(U32(at)); }
  float F32(std::size_t at) const { return std::bit_cast<float>(U32(at)); }
  // A text of the old record: at most 255 bytes; the rest of a wider field is blank.
  template <std::size_t N>
  void Chars(std::size_t at, std::array<char, N>& field) const {
    // The text at 260 ends where the next one begins, at 515, so reading more than 255 bytes would
    // bring in the neighbouring field.
    const std::size_t n = std::min<std::size_t>(N, 255);
    for (std::size_t k = 0; k < n; ++k) field[k] = static_cast<char>(b[at + k]);
    std::fill(field.begin() + n, field.end(), ' ');
  }
};

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Numbers above 4 move up by one to make room for phase 5: 5 becomes 6 and 6 becomes 7. Other
// values give back `current`, which the checks pass as 0 so that such a count fails their lower
// limit.
int ConvertedPhaseCount(int old, int current) {
  if (InRange(old, 0, 4)) return old;
  if (old == 5 || old == 6) return old + 1;
  return current;
}

// The old milestone 7 is the current 8, because slot 7 now belongs to phase 5.
// ConvertPhasesAndMilestones moves the abbreviations in the same way.
int ConvertedLastMilestone(int old, int current) {
  if (InRange(old, 0, 6)) return old;
  return old == 7 ? 8 : current;
}

using core::FieldName;

// The checks of an old record: the first field that the current record
// cannot take, named with its value and what it may hold.
struct Checks {
  // The view is borrowed from CheckV6BinaryModel, while the fault is held here and carried from
  // check to check; the longer loops ask it for ok() so that they stop at the first fault.
  const Old& o;
  core::FirstFieldFault fault;

  void Int(const FieldName& field, int value, int lo, int hi) {
    fault.Range(InRange(value, lo, hi), field, value, lo, hi);
  }
  // The limits are narrowed to single before the comparison, so a value stored as the single
  // nearest to a limit such as 9.99991 passes even if it was rounded upward. A NaN fails both
  // comparisons and is refused.
  void Real(const FieldName& field, float value, double lo, double hi) {
    fault.Range(value >= static_cast<float>(lo) && value <= static_cast<float>(hi), field, value, lo, hi,
                core::kSingleDigits);
  }
};

// Byte ranges of the old record that hold singles, and their names ("%": the
// single's number in its range, from `first`).
struct Reals {
  // `from` is the first byte and `to` the one after the last, with four bytes to a value: 2072 to
  // 2092 is five size class bounds.
  std::size_t from, to;
  const char* name;
  int first = 1;
};
// A range must match the table that it covers: 9028 to 14660 is 5632 bytes, or 44 drivers x 8
// ratings x 4 phases of four bytes each.
constexpr Reals kReals[] = {
    {1552, 1712, "scale factor weight %"},
    {1724, 1728, "APM"},
    {1732, 1736, "the maintenance APM"},
    {1828, 2004, "the default value of cost driver slot %", 0},
    {2016, 2020, "UNFM"},
    {2028, 2032, "the maintenance UNFM"},
    {2072, 2092, "the bound of size class %"},
    {2884, 2888, "PCAF"},
    {2888, 2948, "degree of influence %"},
    {3160, 8200, "activity distribution value %"},
    {8200, 8560, "phase effort distribution value %"},
    {8560, 8668, "equation coefficient %"},
    {8668, 9028, "phase schedule distribution value %"},
    {9028, 14660, "phase multiplier %"},
    {14660, 16068, "maintenance multiplier %"},
    {16068, 17476, "development multiplier %"},
    {17476, 17836, "Ada phase effort distribution value %"},
    {17836, 18196, "Ada phase schedule distribution value %"},
    {18196, 18580, "Ada ACAP and PCAP multiplier %"},
    {18580, 18740, "MODP maintenance multiplier %"},
    {18740, 18772, "SCED schedule factor %"},
};

void RealsFinite(Checks& c) {
  for (const Reals& r : kReals)
    for (std::size_t at = r.from; at < r.to && c.fault.ok(); at += 4) {
      const float value = c.o.F32(at);
      // The number in the message counts singles from the start of the range: offset 2080 gives 1
      // + (2080 - 2072) / 4 = 3, the third size class.
      c.fault.Check(std::isfinite(value), {r.name, r.first + static_cast<int>((at - r.from) / 4)},
                    [&] { return " is " + core::ShownNumber(value) + "; it must be a number"; });
    }
}

// Ascending, and still ascending in the whole thousands that a model file
// carries them in.
void BoundsAscending(Checks& c) {
  float below = 0;
  double thousandsBelow = 0;
  for (int k = 0; k < 5 && c.fault.ok(); ++k) {
    const float bound = c.o.F32(2072 + 4 * k);
    const FieldName field{"the bound of size class %", k + 1};
    const std::string shown = core::ShownNumber(bound, core::kSingleDigits);
    // From 500 up the rounding below gives at least 1, and under 32767500 at most 32767, the
    // largest signed 16-bit number.
    c.fault.Check(bound >= 500 && bound < 32767500, field,
                  [&] { return " is " + shown + "; it must be at least 500 and below 32767500"; });
    // Written as a negation so that a NaN, which the test above refuses, does not count as out of
    // order as well.
    c.fault.Check(!(bound <= below), field, [&] { return " is " + shown + "; it must be above the bound before it"; });
    // Halves round up, so 1600 and 2400 both become 2 thousand: they ascend as they stand, yet the
    // next test refuses them.
    const double thousands = std::floor(bound / 1000.0 + 0.5);
    c.fault.Check(thousands > thousandsBelow, field, [&] {
      return " is " + shown + "; in whole thousands it must be above the bound before it";
    });
    below = bound;
    thousandsBelow = thousands;
  }
}

// An abbreviation takes five bytes, its length and four characters. The limit of 4 on the length
// must hold before AbbreviationsUnique runs, because that builds strings of this length from the
// record.
void DriversInRange(Checks& c) {
  const Old& o = c.o;
  for (int d = 0; d < kOldDriverCount && c.fault.ok(); ++d) {
    c.Int({"the default rating of cost driver slot %", d}, o.U8(1782 + d), 0, 6);
    c.Int({"the default rated flag of cost driver slot %", d}, o.U8(1738 + d), 0, 1);
    c.Int({"the enabled flag of cost driver slot %", d}, o.U8(19212 + d), 0, 1);
    c.Int({"the row of cost driver slot %", d}, o.I16(19256 + 2 * d), 1, 10);
    c.Int({"the column of cost driver slot %", d}, o.I16(19344 + 2 * d), 1, 3);
    c.Int({"the length of the fixed abbreviation of cost driver slot %", d}, o.U8(18772 + 5 * d), 0, 4);
    c.Int({"the length of the abbreviation of cost driver slot %", d}, o.U8(18992 + 5 * d), 0, 4);
  }
}

void RatingsInRange(Checks& c) {
  for (int i = 0; i < 5; ++i) c.Int({"the default rating of scale factor %", i + 1}, c.o.U8(1547 + i), 1, 6);
  // The six ratings lie together here, but ConvertDefaults deals them out as four in ApmRatings
  // and two, from 1719, in MnApmRatings.
  for (int i = 0; i < 6; ++i) c.Int({"APM worksheet rating %", i + 1}, c.o.U8(1715 + i), 0, 5);
}

void SettingsInRange(Checks& c) {
  const Old& o = c.o;
  c.Int({"the default development mode"}, o.U8(1544), 0, 2);
  c.Int({"the default calculation model"}, o.U8(1545), 0, 1);
  c.Int({"the model kind"}, o.U8(1546), 0, 3);
  c.Int({"the hours per person-month"}, o.I16(1736), 1, 999);
  c.Int({"the default language"}, o.U8(2952), 1, 12);
  c.Int({"the default start point"}, o.U8(21818), 0, 3);
  // Start point 2 depends on a second field: it is accepted only when the permission byte at 21817
  // is not 0.
  c.fault.Check(o.U8(21818) != 2 || o.U8(21817) != 0, {"the default start point"},
                [] { return std::string(" is 2, a start that the model does not permit"); });
  // The record has one byte for the symbol, at 1713, so a greater length would have no characters
  // behind it.
  c.Int({"the length of the currency symbol"}, o.U8(1712), 0, 1);
}

// A language entry is 15 bytes, a length and 14 characters, so the limit of 14 keeps the string
// built in ConvertFunctionPoints inside its entry. Both converters get 0 as `current`: a last
// milestone of 9 comes back as 0 and fails, while 7 comes back as 8 and passes.
void LayoutInRange(Checks& c) {
  const Old& o = c.o;
  for (int k = 0; k < 12; ++k) c.Int({"the length of the name of language %", k + 1}, o.U8(2978 + 15 * k), 0, 14);
  // The old counts 2 to 4 and milestones 4 to 7 are the current ones that fit.
  c.fault.Range(InRange(ConvertedPhaseCount(o.U8(21814), 0), 2, 5), {"the number of phases"}, o.U8(21814), 2, 4);
  c.fault.Range(InRange(ConvertedLastMilestone(o.U8(21815), 0), 4, 8), {"the last milestone"}, o.U8(21815), 4, 7);
  c.Int({"the number of activities"}, o.I16(22120), 1, kOldActivityCount);
}

// Values that a model file carries only within the ranges that its lines
// accept: an old record that holds others is refused, so that every model
// it gives can be saved and read again.
enum class Kind { U8, I16, I32, F32 };
// Describes `count` values of one kind, `stride` bytes apart, with both limits included. The
// stride may be longer than the value: the labour rates advance by 40 bytes to visit the first of
// the ten rates of each class.
struct Values {
  std::size_t at;
  int count;
  int stride;
  Kind kind;
  double lo, hi;
  const char* name;  // "%": the value's number, from `first`
  int first = 1;
};

constexpr double kMul = 9.99991;
// The offsets must agree with those that the Convert functions read. The labour mix starts at 2776
// + 7 = 2783 to pass over row 0, and its 12 rows of 7 end at 2867, where the function-point
// weights begin.
constexpr Values kValueRanges[] = {
    {2004, 1, 2, Kind::I16, 0, 999, "BRAK"},
    {2008, 1, 2, Kind::I16, 0, 999, "AA"},
    {2012, 1, 2, Kind::I16, 0, 999, "SU"},
    {2022, 1, 2, Kind::I16, 0, 999, "the maintenance SU"},
    {2032, 1, 2, Kind::I16, 0, 999, "PACT"},
    {2034, 1, 2, Kind::I16, 0, 999, "AMCF"},
    {2036, 3, 2, Kind::I16, 0, 999, "adaptation percentage %"},
    {2950, 1, 2, Kind::I16, 0, 999, "the DSI per function point"},
    {2954, 12, 2, Kind::I16, 0, 999, "the DSI per function point of language %"},
    {2006, 1, 1, Kind::U8, 2, 7, "the AA setting"},
    {2014, 1, 1, Kind::U8, 2, 8, "the UNFM setting"},
    {2024, 1, 1, Kind::U8, 1, 8, "the maintenance UNFM setting"},
    {2042, 1, 1, Kind::U8, 0, 5, "CPI"},
    {2867, 15, 1, Kind::U8, 1, 25, "function-point weight %"},
    {2783, 12 * 7, 1, Kind::U8, 0, 100, "labour mix value %"},  // rows 1..12
    {2044, 7, 4, Kind::I32, 0, 999999, "cost per person-month %"},
    {2296, 12, 40, Kind::I32, 0, 999999, "the labour rate of class %"},  // column 1
    {1724, 1, 4, Kind::F32, 0, 0.3001, "APM"},
    {1732, 1, 4, Kind::F32, 0, 0.3001, "the maintenance APM"},
    {1828, 44, 4, Kind::F32, 0, kMul, "the default value of cost driver slot %", 0},
    {2016, 1, 4, Kind::F32, 0, 1, "UNFM"},
    {2028, 1, 4, Kind::F32, 0, 1, "the maintenance UNFM"},
    {2884, 1, 4, Kind::F32, 0, 9.99, "PCAF"},
    {2888, 15, 4, Kind::F32, 0, 5, "degree of influence %"},
    {3160, 1260, 4, Kind::F32, 0, 100.0001, "activity distribution value %"},
    {8560, 27, 4, Kind::F32, 0, 999.99991, "equation coefficient %"},
    {9028, 1408, 4, Kind::F32, 0, kMul, "phase multiplier %"},
    {14660, 352, 4, Kind::F32, 0, kMul, "maintenance multiplier %"},
    {16068, 352, 4, Kind::F32, 0, kMul, "development multiplier %"},
    {18196, 96, 4, Kind::F32, 0, kMul, "Ada ACAP and PCAP multiplier %"},
    {18580, 40, 4, Kind::F32, 0, kMul, "MODP maintenance multiplier %"},
};

// A double holds each of these kinds exactly, so CheckValues can narrow a single back without
// changing it.
double ValueAt(const Old& o, std::size_t at, Kind kind) {
  switch (kind) {
    case Kind::U8: return o.U8(at);
    case Kind::I16: return o.I16(at);
    case Kind::I32: return o.I32(at);
    case Kind::F32: return o.F32(at);
  }
  return 0;
}

void CheckValues(Checks& c, const Values& r) {
  for (int k = 0; k < r.count && c.fault.ok(); ++k) {
    const double v = ValueAt(c.o, r.at + static_cast<std::size_t>(k * r.stride), r.kind);
    const FieldName field{r.name, r.first + k};
    if (r.kind == Kind::F32) {
      c.Real(field, static_cast<float>(v), r.lo, r.hi);
    } else {
      c.fault.Range(v >= r.lo && v <= r.hi, field, v, r.lo, r.hi);
    }
  }
}

void ValuesInRange(Checks& c) {
  for (const Values& r : kValueRanges) CheckValues(c, r);
  // Both settings leave out 3 in the middle of their range, which one low and high limit in the
  // table cannot express.
  const int su = c.o.U8(2010), mnSu = c.o.U8(2020);
  c.fault.Check(su == 2 || InRange(su, 4, 8), {"the SU setting"},
                [&] { return " is " + std::to_string(su) + "; it must be 2 or lie between 4 and 8"; });
  c.fault.Check(InRange(mnSu, 1, 2) || InRange(mnSu, 4, 8), {"the maintenance SU setting"}, [&] {
    return " is " + std::to_string(mnSu) + "; it must lie between 1 and 2 or between 4 and 8";
  });
  // Of the eight weights stored per factor, ratings 1 to 6 are limited here; slots 0 and 7 only
  // have to be finite. Factor 2, rating 3 is read at 1552 + 4 x (8 + 3) = 1596.
  for (int i = 0; i < 5; ++i)
    for (int r = 1; r <= 6; ++r)
      c.Real({"the weight of scale factor %, rating %", i + 1, r}, c.o.F32(1552 + 4 * (8 * i + r)), 0, kMul);
  for (int r = 0; r <= 6; ++r) c.Real({"SCED schedule factor %", r + 1}, c.o.F32(18740 + 4 * r), 0.000099, kMul);
}

// A share is 0, or 0.0009 to 100.0001; 0 only where a model file takes it.
bool ShareOk(float v, bool zeroAllowed) {
  return (v == 0 && zeroAllowed) || (v >= 0.0009f && v <= static_cast<float>(100.0001));
}

// Relies on the phase count, so LayoutInRange must have passed before this runs.
void SharesInRange(Checks& c) {
  struct Table {
    std::size_t at;
    const char* name;
  };
  constexpr Table kTables[] = {{8200, "phase effort distribution value %"},
                               {8668, "phase schedule distribution value %"},
                               {17476, "Ada phase effort distribution value %"},
                               {17836, "Ada phase schedule distribution value %"}};
  const int phases = ConvertedPhaseCount(c.o.U8(21814), 0);
  for (const Table& table : kTables) {
    const bool ada = table.at >= 17476;
    for (int mode = 0; mode < 3; ++mode)
      for (int p = 0; p < 6; ++p)
        for (int k = 0; k < 5 && !(ada && p == 5) && c.fault.ok(); ++k) {
          // Values lie by mode, then phase, then class: mode 1, phase 2, class 3 is cell (6 + 2) x
          // 5 + 3 = 43, at byte 8372 of the first table, and is reported as value 44.
          const int cell = (6 * mode + p) * 5 + k;
          const float v = c.o.F32(table.at + 4 * static_cast<std::size_t>(cell));
          // Phase 0 may be 0 in each table. The tables without Ada also take 0 in old phase 5 and
          // beyond the model's phase count: with 3 phases, phase 4 may be 0 but phases 1 to 3 may
          // not. The Ada tables do not depend on the count.
          const bool zeroAllowed = ada ? (p == 0 || p == 5) : (p == 0 || p == 5 || p > phases);
          c.fault.Check(ShareOk(v, zeroAllowed), {table.name, cell + 1}, [&] {
            return " is " + core::ShownNumber(v, core::kSingleDigits) + "; it must " +
                   (zeroAllowed ? "be 0 or " : "") + "lie between 0.0009 and 100.0001";
          });
        }
  }
}

// Enabled drivers have abbreviations of their own (four blanks excepted).
void AbbreviationsUnique(Checks& c) {
  const Old& o = c.o;
  auto text = [&](int d) {
    return std::string(reinterpret_cast<const char*>(&o.b[18992 + 5 * d + 1]), o.U8(18992 + 5 * d));
  };
  for (int d = 0; d < kOldDriverCount; ++d)
    for (int e = d + 1; e < kOldDriverCount && c.fault.ok(); ++e) {
      // The length takes part in the comparison: AB with length 2 differs from AB padded to length
      // 4. Two enabled drivers with length 0 are equal and refused, as only four blanks are
      // exempt.
      const bool same = o.U8(19212 + d) != 0 && o.U8(19212 + e) != 0 && text(d) != "    " && text(d) == text(e);
      c.fault.Check(!same, {"the abbreviations of cost driver slots % and %", d, e},
                    [&] { return " are both \"" + text(d) + "\"; enabled drivers have abbreviations of their own"; });
    }
}

// Names go into each slot up to the maxima although the counts are 1, so unused slots hold padded
// text too. The filters are set from increment 1; index 0 is not touched.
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
  // The cast undoes the sign that I16 gives to sums from 32768 up. The old record's sum is kept,
  // not worked out again for the converted model.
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
  // Driver slots above 43 are not written here or in the other driver loops; they keep what the
  // model held on entry.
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
  // Old phases 5 and 6 land in 6 and 7, so the cost at 2064 goes to CostPerPM[6]. The loop never
  // reaches slot 5, which is why it is cleared separately.
  for (int p = 0; p < 7; ++p) m.CostPerPM[kOldPhase[p]] = o.I32(2044 + 4 * p);
  m.CostPerPM[5] = 0;
  for (int c = 0; c < 5; ++c) m.SizeClassBounds[c] = o.F32(2072 + 4 * c);
  for (int k = 1; k <= 12; ++k) o.Chars(2092 + 17 * (k - 1), m.LaborClassNames[k]);
  // Classes and columns count from 1 in the model but from 0 in the offsets: class 2, column 3 is
  // at 2296 + 4 x (10 + 2) = 2344. The checks limit column 1 alone; the others are copied as they
  // are.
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
    // The length byte marks the end of the text, and LayoutInRange has limited it to 14. The model
    // stores the full width as length and pads the text, so the old length is not carried over.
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
  // The table is cleared first because the copy below skips phase 5 and the activities above 12,
  // which would otherwise keep earlier contents.
  for (int mode = 0; mode < 3; ++mode)
    for (int p = 0; p < 8; ++p)
      for (int a = 1; a <= models::kActivityMax; ++a)
        for (int c = 0; c < 5; ++c) m.ActivityDistribution[mode][p][a][c] = 0;
  // The order in the record is mode, phase, activity, class: mode 1, old phase 2, activity 3,
  // class 4 is single ((7 + 2) x 12 + 2) x 5 + 4 = 554, at byte 3160 + 2216 = 5376.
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
      // Four phases are stored per rating, starting with phase 1: driver 2, rating 3, phase 1 is
      // at 9028 + 4 x (19 x 4) = 9332. Phase 0 has no place in the old table and is not written.
      for (int p = 1; p <= 4; ++p) m.PhaseMultipliers[d][r][p] = o.F32(9028 + 4 * ((8 * d + r) * 4 + p - 1));
      m.PhaseMultipliers[d][r][5] = 0;
      m.MaintMultipliers[d][r] = o.F32(14660 + 4 * (8 * d + r));
      m.DevMultipliers[d][r] = o.F32(16068 + 4 * (8 * d + r));
    }
}

void ConvertAdaTables(const Old& o, ModelRecord& m) {
  for (int r = 0; r < 8; ++r) {
    // Two blocks of 8 ratings x 4 phases take 128 bytes each, so the second starts at 18196 + 128
    // = 18324. The four blocks after them, with one value per rating, take 32 bytes each.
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

// Copies the four characters whatever the length says, so bytes past the length come along too.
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
  // The first seven milestones keep their places. The eighth, at 22134 + 3 x 7 = 22155, goes to
  // slot 8, in step with ConvertedLastMilestone.
  for (int i = 0; i < 7; ++i) o.Chars(22134 + 3 * i, m.MilestoneAbbrev[i]);
  core::PadCopy("p5M", m.MilestoneAbbrev[7]);
  o.Chars(22155, m.MilestoneAbbrev[8]);
  for (int i = 0; i < 4; ++i) o.Chars(22158 + 50 * i, m.StartPointNames[i]);
}

}  // namespace

// The cast after each addition keeps the sum within 16 bits: 65535 + 2 becomes 1. Summing starts
// at 260, so the stored sum at 258 does not count itself.
uint16_t V6ModelChecksum(const OldBinaryRecord& old) {
  uint16_t sum = 0;
  for (std::size_t at = 260; at <= 22336; at += 2) sum = static_cast<uint16_t>(sum + (old[at] | (old[at + 1] << 8)));
  return sum;
}

uint16_t V6StoredChecksum(const OldBinaryRecord& old) { return static_cast<uint16_t>(old[258] | (old[259] << 8)); }

int16_t CheckV6BinaryModel(const OldBinaryRecord& old, std::string* fault) {
  Old o{old};
  Checks checks{o, {}};
  // The order matters: DriversInRange bounds the lengths that AbbreviationsUnique uses,
  // LayoutInRange settles the phase count for SharesInRange, and RealsFinite comes before
  // ValuesInRange so that an infinity there is reported as not being a number.
  for (void (*check)(Checks&) : {SettingsInRange, RatingsInRange, DriversInRange, LayoutInRange, BoundsAscending,
                                 RealsFinite, ValuesInRange, SharesInRange, AbbreviationsUnique}) {
    if (checks.fault.ok()) check(checks);
  }
  if (fault != nullptr) *fault = checks.fault.Text();
  return checks.fault.ok() ? 0 : 32;
}

// Expects a record that CheckV6BinaryModel has passed, since lengths are used without another
// look. The model is not cleared first: fields that neither the defaults nor the copies set keep
// their values.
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

void ReadOldBinaryModel(const std::string& path, ModelRecord& record, int16_t& error, std::string& held,
                        std::string& fault) {
  // The record is taken from the heap without exceptions, so a failed allocation shows as null and
  // is reported as error 37.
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
  // Only a short read is refused; in a longer file, the bytes after the first record are not
  // looked at.
  if (in.gcount() != static_cast<std::streamsize>(old->size())) {
    error = 25;
    return;
  }
  // Comes before the field checks, so a damaged record is reported as a checksum error and not
  // through some field that happens to be out of range.
  if (V6ModelChecksum(*old) != V6StoredChecksum(*old)) {
    error = 26;
    return;
  }
  // Sets the error to 0 on success. The earlier returns do not touch `fault`, so it then still
  // holds what the caller passed in.
  error = CheckV6BinaryModel(*old, &fault);
  if (error == 0) ConvertV6BinaryModel(*old, record);
}

}  // namespace modelfiles
