// The field mappings of the older binary estimate records: where each field
// lies in a record of either format, how it is converted, and the range it must
// lie in. The ranges are those the commands accept, so that whatever is read
// can be calculated and written back as commands that read again.
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "commands/Dispatcher.h"
#include "commands/OldEstimateFiles.h"
#include "core/Component.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/FieldFaults.h"
#include "core/TextHelpers.h"

namespace commands {

namespace {

// The range checks compare a single widened to double, so limits such as this one sit slightly
// past the round number. The single nearest to 9.9999 may lie a little above it, and the extra
// 0.00001 lets it pass.
constexpr double kMaxMultiplier = 9.99991;  // typed effort multipliers
// The single nearest to 0.0001 is about 0.0000999999975, so a limit of exactly 0.0001 would refuse
// a multiplier stored as 0.0001.
constexpr double kMinMultiplier = 0.000099;
constexpr double kMaxSize = 99999999;  // sizes in source lines
constexpr double kMaxSizeDriverCount = 99999;
constexpr int kMaxPercent = 999;  // BRAK, PACT, AMCF, CM/DM/IM, AA, SU
constexpr int kMaxCostPerPM = 999999;
constexpr int kRatingMax = 6;       // cost-driver ratings XL..XH
constexpr int kScaleRatingMax = 7;  // scale-factor weight index
constexpr int kSettingKindMax = 9;

using core::FieldName;
using core::kSingleDigits;

// An index as a field's name shows it.
int Number(size_t index) { return static_cast<int>(index); }

// Reads the fields of one record, little-endian, and remembers the first field
// found outside its range, and why.
class FieldReader {
 public:
  // The reader keeps a reference and copies nothing, so the record must outlive it.
  explicit FieldReader(const BinaryRecord& record) : record_(record) {}

  // at() throws std::out_of_range past the end, so the record must have the full size of its
  // format. The last field of a version-6 estimate, at 2272, takes bytes up to 2275, the final
  // byte of 2,276.
  uint8_t Byte(size_t at) const { return record_.at(at); }
  // The low byte comes first: bytes 34 12 (hex) give 0x1234.
  uint16_t Word(size_t at) const { return static_cast<uint16_t>(Byte(at) | (Byte(at + 1) << 8)); }
  // The high word is widened before the shift, because a uint16_t would be promoted to a signed
  // int and a word of 0x8000 or more would be shifted into its sign bit.
  uint32_t Long(size_t at) const { return Word(at) | (static_cast<uint32_t>(Word(at + 2)) << 16); }
  // Here the cast is essential too: shifting a 32-bit value by 32 is undefined.
  uint64_t Quad(size_t at) const { return Long(at) | (static_cast<uint64_t>(Long(at + 4)) << 32); }

  uint8_t Flag(FieldName field, size_t at) { return ByteIn(field, at, 0, 1); }
  // A value outside its range is recorded as a fault but still returned and stored. Conversion
  // runs on to the end of the record, and ok() decides afterwards whether the result may be used.
  uint8_t ByteIn(FieldName field, size_t at, int low, int high) {
    const uint8_t value = Byte(at);
    CheckRange(value >= low && value <= high, field, value, low, high);
    return value;
  }
  // A reuse setting: its kind is read with the top bit cleared.
  uint8_t SettingKind(FieldName field, size_t at) {
    // The mask applies to the check and the fault text, not to the result. A stored 0x83 passes as
    // kind 3 and is returned as 0x83, with its top bit; 0x0A is refused because 10 exceeds 9.
    const uint8_t value = Byte(at);
    CheckRange((value & 0x7F) <= kSettingKindMax, field, value & 0x7F, 0, kSettingKindMax);
    return value;
  }
  int16_t Int16In(FieldName field, size_t at, int low, int high) {
    // The word is taken as signed, so 0xFFFF is checked and reported as -1, not as 65535.
    const auto value = static_cast<int16_t>(Word(at));
    CheckRange(value >= low && value <= high, field, value, low, high);
    return value;
  }
  int32_t Int32In(FieldName field, size_t at, int32_t low, int32_t high) {
    const auto value = static_cast<int32_t>(Long(at));
    CheckRange(value >= low && value <= high, field, value, low, high);
    return value;
  }
  float SingleIn(FieldName field, size_t at, double low, double high) {
    // The four bytes are reinterpreted, not converted: 00 00 80 3F makes 0x3F800000, which is 1.0.
    const float value = std::bit_cast<float>(Long(at));
    CheckRange(std::isfinite(value) && value >= low && value <= high, field, value, low, high, kSingleDigits);
    // NaN and infinity are replaced by zero, while a finite value outside the range is returned as
    // read. The fault was recorded before this, so the replacement does not make the record
    // acceptable.
    return std::isfinite(value) ? value : 0.0f;
  }
  // For results that have no range: a negative or very large number passes, and NaN or infinity is
  // a fault.
  float AnySingle(FieldName field, size_t at) {
    const float value = std::bit_cast<float>(Long(at));
    fault_.Check(std::isfinite(value), field,
                 [&] { return " is " + core::ShownNumber(value) + "; it must be a number"; });
    return std::isfinite(value) ? value : 0.0f;
  }
  double DoubleIn(FieldName field, size_t at, double low, double high) {
    const double value = std::bit_cast<double>(Quad(at));
    CheckRange(std::isfinite(value) && value >= low && value <= high, field, value, low, high);
    return std::isfinite(value) ? value : 0.0;
  }

  // A blank-padded text without its trailing blanks and control characters.
  std::string Text(size_t at, size_t width) const {
    // The field has no length or terminator, so its full width is copied before trimming. A zero
    // byte in the middle stays in the string, where PlainText then refuses it as a control
    // character.
    std::string raw(width, ' ');
    for (size_t i = 0; i < width; ++i) raw[i] = static_cast<char>(Byte(at + i));
    return core::TrimTrailing(raw);
  }
  // A name of an estimate or component: it must be one the commands accept.
  std::string Name(FieldName field, size_t at, size_t width) {
    std::string text = Text(at, width);
    fault_.Check(core::IsValidName(text), field, [&] { return " \"" + text + "\" is not a name the commands take"; });
    return text;
  }
  // Any other text: it is written back between double quotes on a line of its
  // own, so it may hold neither a double quote nor a control character.
  std::string PlainText(FieldName field, size_t at, size_t width) {
    std::string text = Text(at, width);
    bool plain = true;
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // letters would count as control characters.
    for (char c : text) plain = plain && c != '"' && static_cast<unsigned char>(c) >= 32;
    fault_.Check(plain, field, [] { return std::string(" holds a double quote or a control character"); });
    return text;
  }
  std::string Id(FieldName field, size_t at) {
    // A blank ID becomes four spaces instead of an empty string, while a partly filled one stays
    // trimmed: "AB" followed by two blanks gives "AB".
    std::string id = PlainText(field, at, 4);
    return id.empty() ? std::string("    ") : id;
  }

  // Integers reach this check as double, which holds a 32-bit value exactly. The digit count
  // affects how the numbers are shown, not the comparison.
  void CheckRange(bool good, const FieldName& field, double value, double low, double high, int digits = 10) {
    fault_.Range(good, field, value, low, high, digits);
  }
  bool ok() const { return fault_.ok(); }
  const std::string& Fault() const { return fault_.Text(); }

 private:
  const BinaryRecord& record_;
  // Keeps the first fault across the whole conversion, so the order in which fields are read
  // decides which one the user is told about.
  core::FirstFieldFault fault_;
};

// The last step of both conversions. The caller's fault text is overwritten on success as well as
// on failure, so nothing put there earlier survives.
bool Finish(const FieldReader& fields, const char* what, std::string& fault) {
  fault = fields.Fault();
  if (!fields.ok()) core::DebugLog(std::string("Older estimate file: ") + what + " field out of range: " + fault);
  return fields.ok();
}

// ---- Estimate record --------------------------------------------------------

void ConvertEstimateTexts(FieldReader& f, core::EstimateRecord& e) {
  // The four texts lie end to end: 260 + 255 = 515, + 4 = 519, + 255 = 774, + 255 = 1029, where
  // the settings begin. A wrong width here would read into the next field.
  e.name = f.Name({"the estimate name"}, 260, 255);
  e.id = f.Id({"the estimate ID"}, 515);
  e.comment = f.PlainText({"the estimate comment"}, 519, 255);
  e.modelfilename = f.PlainText({"the model file name"}, 774, 255);
}

void ConvertEstimateSettings(FieldReader& f, core::EstimateRecord& e) {
  e.mode = f.ByteIn({"the development mode"}, 1029, 0, 2);
  e.calcmodel = f.ByteIn({"the calculation model"}, 1030, 0, 1);
  // The five factors are separate members, so a table of pointers lets one loop fill them.
  // Members, names and record bytes must keep the same order: k = 2 is RESL, read from byte 1034.
  uint8_t* const scale[] = {&e.prec, &e.flex, &e.resl, &e.team, &e.pmat};
  const char* const names[] = {"PREC", "FLEX", "RESL", "TEAM", "PMAT"};
  for (size_t k = 0; k < 5; ++k) *scale[k] = f.ByteIn({names[k]}, 1032 + k, 0, kScaleRatingMax);
  e.apmworksheet = f.Flag({"the APM worksheet switch"}, 1037);
  // The number of ratings read is the size of the array in the estimate. The bytes from 1038 up to
  // APM at 1044 leave room for six.
  for (size_t k = 0; k < e.apmrating.size(); ++k) {
    e.apmrating[k] = f.ByteIn({"APM rating %", Number(k + 1)}, 1038 + k, 0, 5);
  }
  // The single nearest to 0.3 is about 0.30000001, which a limit of exactly 0.3 would refuse.
  e.apm = f.SingleIn({"APM"}, 1044, 0, 0.3001);
  e.mnapmworksheet = f.Flag({"the maintenance APM worksheet switch"}, 1048);
  e.modellabor = f.Flag({"the model labour rates switch"}, 1049);
  e.mnapm = f.SingleIn({"MNAPM"}, 1052, 0, 0.3001);
  e.scedfactor = f.SingleIn({"the SCED factor"}, 1056, 0, 9.9901);
  e.useamcf = f.Flag({"the AMCF switch"}, 1060);
}

void ConvertEstimateLabor(FieldReader& f, core::EstimateRecord& e) {
  // Classes count from 1 in memory and from 0 in the record, hence k - 1: class 1 is at 1061 and
  // class 2 at 1078.
  for (size_t k = 1; k <= core::kLaborClasses; ++k) {
    e.laborname[k] = f.PlainText({"the name of labour class %", Number(k)}, 1061 + (k - 1) * 17, 17);
  }
  for (size_t k = 1; k <= core::kLaborClasses; ++k) {
    for (size_t col = 1; col <= core::kLaborRateColumns; ++col) {
      // The rates are stored class by class, with the columns of one class side by side, so class
      // 2, column 1 follows directly after the last column of class 1.
      const size_t cell = (k - 1) * core::kLaborRateColumns + (col - 1);
      const FieldName field{"the labour rate of class %, column %", Number(k), Number(col)};
      e.laborrate[k][col] = f.Int32In(field, 1268 + cell * 4, 0, kMaxCostPerPM);
    }
  }
}

// A version-6 milestone: 0 to 6 as stored, 7 is the later milestone 8, any
// other value 0.
uint8_t Version6Milestone(uint8_t stored) {
  // A stored 7 becomes 8, and a stored 8 or 9 becomes 0. The caller reads the byte unchecked, so
  // an odd version-6 milestone is mapped and does not cause a format error.
  if (stored <= 6) return stored;
  return stored == 7 ? 8 : 0;
}

void ConvertEstimatePhasing(FieldReader& f, OldEstimateFormat format, core::EstimateRecord& e) {
  e.startpoint = f.ByteIn({"the start point"}, 1748, 0, 3);
  // The record holds no breakage or milestone for increment 1, so the loop starts at 2 and entry 1
  // is left as it was. Increment 2 is read from 1749 and 1768, increment 5 from 1752 and 1771.
  for (size_t i = 2; i <= core::kIncrementMax; ++i) {
    e.breakage[i] = f.ByteIn({"the breakage of increment %", Number(i)}, 1749 + i - 2, 0, 99);
    if (format == OldEstimateFormat::Crud) {
      e.milestone[i] = f.ByteIn({"the milestone of increment %", Number(i)}, 1768 + i - 2, 0, 8);
    } else {
      e.milestone[i] = Version6Milestone(f.Byte(1768 + i - 2));
    }
  }
}

// The row is the one in the estimate and serves the fault text; the caller works out the offset,
// because version 6 stores its rows under other numbers.
float Delay(FieldReader& f, size_t row, size_t increment, size_t at) {
  const FieldName field{"the delay of phase row %, increment %", Number(row), Number(increment)};
  return f.SingleIn(field, at, -9.901, 99.901);
}

void ConvertCrudEstimateTail(FieldReader& f, core::EstimateRecord& e) {
  // A row takes 20 singles, or 80 bytes, so row 1, increment 1 is at 1868. The filter switch at
  // 2348 comes 560 bytes after the first delay, which is room for seven rows.
  for (size_t row = 0; row < core::kResultRows; ++row) {
    for (size_t i = 1; i <= core::kIncrementMax; ++i) e.delay[row][i] = Delay(f, row, i, 1788 + (row * 20 + i - 1) * 4);
  }
  e.filterson = f.Flag({"the filter switch"}, 2348);
  e.modelfilters = f.Flag({"the model filters switch"}, 2349);
  for (size_t p = 0; p < models::kPhaseCount; ++p) {
    for (size_t i = 1; i <= core::kIncrementMax; ++i) {
      // Both filter tables share this cell number. Phase 1, increment 3 is cell 22, so its effort
      // filter is at 2394 and its schedule filter at 2714.
      const size_t cell = p * 20 + i - 1;
      e.efilter[p][i] = f.Int16In({"the effort filter of phase %, increment %", Number(p), Number(i)},
                                  2350 + cell * 2, 0, 999);
      e.sfilter[p][i] = f.Int16In({"the schedule filter of phase %, increment %", Number(p), Number(i)},
                                  2670 + cell * 2, 0, 999);
    }
  }
  e.schedmode = f.ByteIn({"the schedule mode"}, 2990, 0, 2);
  for (size_t k = 0; k < e.schedule.size(); ++k) {
    e.schedule[k] = f.SingleIn({"schedule value %", Number(k + 1)}, 2992 + k * 4, 0, 999.901);
  }
  e.nominalpdtop5 = f.AnySingle({"the nominal effort result"}, 3016);
  e.nosced = f.AnySingle({"the effort result without SCED"}, 3020);
}

// Version 6 kept six delay rows: the five development phases and the
// transition phase; it had no fifth development phase and no own filters.
void ConvertVersion6EstimateTail(FieldReader& f, core::EstimateRecord& e) {
  // Maps a stored row to its row in the estimate: stored row 5 goes to row 6. Offsets use the
  // stored number, and the target and the fault text use the mapped one. Stored row 5 starts at
  // 2188 and ends at 2268, where the results begin.
  constexpr size_t kRowOf[6] = {0, 1, 2, 3, 4, 6};
  for (size_t stored = 0; stored < 6; ++stored) {
    for (size_t i = 1; i <= core::kIncrementMax; ++i) {
      e.delay[kRowOf[stored]][i] = Delay(f, kRowOf[stored], i, 1788 + (stored * 20 + i - 1) * 4);
    }
  }
  // Row 5 has no counterpart in the record, so it is filled here and not by the loop above.
  for (size_t i = 1; i <= core::kIncrementMax; ++i) e.delay[5][i] = 0;
  e.nominalpdtop5 = f.AnySingle({"the nominal effort result"}, 2268);
  e.nosced = f.AnySingle({"the effort result without SCED"}, 2272);
  // Nothing is read for the filters: both switches are set on and the cells of increments 1 and up
  // get the fixed value 100.
  e.filterson = 1;
  e.modelfilters = 1;
  for (size_t p = 0; p < models::kPhaseCount; ++p) {
    for (size_t i = 1; i <= core::kIncrementMax; ++i) {
      e.efilter[p][i] = 100;
      e.sfilter[p][i] = 100;
    }
  }
}

// ---- Component record -------------------------------------------------------

// Offsets of the fields that both formats hold, in the same order.
struct ComponentLayout {
  size_t name, id, level, increment, comment;
  // A count, not an offset: how many driver slots the record holds. It is also the length of the
  // flag, rating and value arrays on the next line.
  size_t drivers;
  size_t devinherit, devrated, devrating, devvalue, mninherit, mnsameasdev, mnrated, mnrating, mnvalue;
  size_t brakinherit, brak, aasetting, aa, susetting, su, unfmsetting, unfm, mnsusetting, mnsu, mnunfmsetting, mnunfm;
  size_t pactinherit, pact, amcfinherit, amcf, adaptinherit, adaptpercent;
  // The members ending in "block" are starts of adjoining bytes that hold several fields: four
  // bytes at cpiblock, two at langblock and two at languageblock.
  size_t cpiblock, pcaf, influence, langblock, dsiperfp, languageblock, fpcount, adapted;
};

// clang-format off
constexpr ComponentLayout kCrudLayout = {
    .name = 264, .id = 519, .level = 524, .increment = 526, .comment = 528, .drivers = 56, .devinherit = 783,
    .devrated = 839, .devrating = 895, .devvalue = 952, .mninherit = 1176, .mnsameasdev = 1232, .mnrated = 1288,
    .mnrating = 1344, .mnvalue = 1400, .brakinherit = 1624, .brak = 1626, .aasetting = 1628, .aa = 1630,
    .susetting = 1632, .su = 1634, .unfmsetting = 1640, .unfm = 1644, .mnsusetting = 1636, .mnsu = 1638,
    .mnunfmsetting = 1648, .mnunfm = 1652, .pactinherit = 1656, .pact = 1658, .amcfinherit = 1660, .amcf = 1662,
    .adaptinherit = 1664, .adaptpercent = 1668, .cpiblock = 1674, .pcaf = 1680, .influence = 1684,
    .langblock = 1744, .dsiperfp = 1746, .languageblock = 1748, .fpcount = 1750, .adapted = 1780};

// These offsets can't be derived from the other layout by a fixed shift: name differs by 4 and
// devvalue by 40. UNFM also comes before the maintenance SU here (1452 and 1460), but after it
// there (1640 and 1636).
constexpr ComponentLayout kVersion6Layout = {
    .name = 260, .id = 515, .level = 520, .increment = 522, .comment = 524, .drivers = 44, .devinherit = 779,
    .devrated = 823, .devrating = 867, .devvalue = 912, .mninherit = 1088, .mnsameasdev = 1132, .mnrated = 1176,
    .mnrating = 1220, .mnvalue = 1264, .brakinherit = 1440, .brak = 1442, .aasetting = 1444, .aa = 1446,
    .susetting = 1448, .su = 1450, .unfmsetting = 1452, .unfm = 1456, .mnsusetting = 1460, .mnsu = 1462,
    .mnunfmsetting = 1464, .mnunfm = 1468, .pactinherit = 1472, .pact = 1474, .amcfinherit = 1476, .amcf = 1478,
    .adaptinherit = 1480, .adaptpercent = 1484, .cpiblock = 1490, .pcaf = 1496, .influence = 1500,
    .langblock = 1560, .dsiperfp = 1562, .languageblock = 1564, .fpcount = 1566, .adapted = 1596};
// clang-format on

void ConvertComponentTexts(FieldReader& f, const ComponentLayout& at, core::ComponentRecord& c) {
  c.name = f.Name({"the component name"}, at.name, 255);
  c.id = f.Id({"the component ID"}, at.id);
  c.level = static_cast<int16_t>(f.Word(at.level));  // checked against the tree when linked
  core::SetIncrement(&c, f.Int16In({"the increment"}, at.increment, 1, core::kIncrementMax));
  c.comment = f.PlainText({"the component comment"}, at.comment, 255);
}

// A typed multiplier must be one the driver commands accept; one that is not
// in use (inherited or rated) may still hold anything up to the maximum.
float Multiplier(FieldReader& f, FieldName field, size_t at, bool inUse) {
  // The wide range is checked first, then the minimum if the value is in use. A stored 0 passes
  // for an inherited driver, but for a typed one it is a fault that shows the narrower range. A
  // value of 12 is refused either way.
  const float value = f.SingleIn(field, at, 0, kMaxMultiplier);
  f.CheckRange(!inUse || value >= kMinMultiplier, field, value, kMinMultiplier, kMaxMultiplier, kSingleDigits);
  return value;
}

void ConvertDriver(FieldReader& f, const ComponentLayout& at, size_t d, core::ComponentRecord& c) {
  core::DriverSettings& s = c.drivers.Edit();
  // Fault texts give the slot as the zero-based index, unlike the percentages and size-driver
  // cells, which are numbered from 1.
  const int slot = Number(d);
  s.devinherit[d] = f.Flag({"the development inherit flag of cost driver slot %", slot}, at.devinherit + d);
  s.devrated[d] = f.Flag({"the development rated flag of cost driver slot %", slot}, at.devrated + d);
  s.devrating[d] = f.ByteIn({"the development rating of cost driver slot %", slot}, at.devrating + d, 0, kRatingMax);
  // The two flags must be read before this line, since they decide whether the multiplier is in
  // use. Flags and ratings take one byte a slot and multipliers four: in the crud layout slot 3
  // has its inherit flag at 786 and its multiplier at 964.
  s.devvalue[d] = Multiplier(f, {"the development multiplier of cost driver slot %", slot}, at.devvalue + d * 4,
                             s.devinherit[d] == 0 && s.devrated[d] == 0);
  s.mninherit[d] = f.Flag({"the maintenance inherit flag of cost driver slot %", slot}, at.mninherit + d);
  s.mnsameasdev[d] = f.Flag({"the maintenance-as-development flag of cost driver slot %", slot}, at.mnsameasdev + d);
  s.mnrated[d] = f.Flag({"the maintenance rated flag of cost driver slot %", slot}, at.mnrated + d);
  s.mnrating[d] = f.ByteIn({"the maintenance rating of cost driver slot %", slot}, at.mnrating + d, 0, kRatingMax);
  // The maintenance multiplier counts as typed when it is neither inherited, nor the same as
  // development, nor rated.
  const bool ownValue = s.mninherit[d] == 0 && s.mnsameasdev[d] == 0 && s.mnrated[d] == 0;
  s.mnvalue[d] =
      Multiplier(f, {"the maintenance multiplier of cost driver slot %", slot}, at.mnvalue + d * 4, ownValue);
}

void ConvertReuseSettings(FieldReader& f, const ComponentLayout& at, core::ComponentRecord& c) {
  c.brakinherit = f.Flag({"the BRAK inherit flag"}, at.brakinherit);
  c.brak = f.Int16In({"BRAK"}, at.brak, 0, kMaxPercent);
  // Kind and value are checked separately, so a value outside its range is a fault whatever the
  // kind says.
  c.aasetting = f.SettingKind({"the kind of the AA setting"}, at.aasetting);
  c.aa = f.Int16In({"AA"}, at.aa, 0, kMaxPercent);
  c.susetting = f.SettingKind({"the kind of the SU setting"}, at.susetting);
  c.su = f.Int16In({"SU"}, at.su, 0, kMaxPercent);
  c.unfmsetting = f.SettingKind({"the kind of the UNFM setting"}, at.unfmsetting);
  c.unfm = f.SingleIn({"UNFM"}, at.unfm, 0, 1.001);
  c.mnsusetting = f.SettingKind({"the kind of the maintenance SU setting"}, at.mnsusetting);
  c.mnsu = f.Int16In({"the maintenance SU"}, at.mnsu, 0, kMaxPercent);
  c.mnunfmsetting = f.SettingKind({"the kind of the maintenance UNFM setting"}, at.mnunfmsetting);
  c.mnunfm = f.SingleIn({"the maintenance UNFM"}, at.mnunfm, 0, 1.001);
}

void ConvertMaintenanceAndAdaptation(FieldReader& f, const ComponentLayout& at, core::ComponentRecord& c) {
  c.pactinherit = f.Flag({"the PACT inherit flag"}, at.pactinherit);
  c.pact = f.Int16In({"PACT"}, at.pact, 0, kMaxPercent);
  c.amcfinherit = f.Flag({"the AMCF inherit flag"}, at.amcfinherit);
  c.amcf = f.Int16In({"AMCF"}, at.amcf, 0, kMaxPercent);
  const char* const adapted[] = {"CM", "DM", "IM"};
  // Flags are one byte apart and percentages two. For IM (k = 2) in the crud layout the flag is at
  // 1666 and the percentage at 1672, which ends where cpiblock begins, at 1674.
  for (size_t k = 0; k < 3; ++k) {
    c.adaptinherit[k] = f.Flag({"the inherit flag of the adaptation percentage %", Number(k + 1)},
                               at.adaptinherit + k);
    c.adaptpercent[k] = f.Int16In({adapted[k]}, at.adaptpercent + k * 2, 0, kMaxPercent);
  }
  c.cpiinherit = f.Flag({"the CPI inherit flag"}, at.cpiblock);
  c.cpi = f.ByteIn({"CPI"}, at.cpiblock + 1, 0, 5);
  c.pcafinherit = f.Flag({"the PCAF inherit flag"}, at.cpiblock + 2);
  c.pcaffromdi = f.Flag({"the PCAF-from-influence flag"}, at.cpiblock + 3);
}

void ConvertFunctionPoints(FieldReader& f, const ComponentLayout& at, core::ComponentRecord& c) {
  // This limit needs no slack: the single nearest to 9.99 is about 9.9899998, just below it.
  c.pcaf = f.SingleIn({"PCAF"}, at.pcaf, 0, 9.99);
  // Fifteen singles stored row by row. Row 1, column 2 is shown as number 8 and in the crud layout
  // lies at 1684 + 7 * 4 = 1712.
  for (size_t row = 0; row < 3; ++row) {
    for (size_t col = 0; col < 5; ++col) {
      const FieldName field{"the degree of influence %", Number(row * 5 + col + 1)};
      c.degreeofinfluence[row][col] = f.SingleIn(field, at.influence + (row * 5 + col) * 4, 0, 5);
    }
  }
  c.langinherit = f.Flag({"the language inherit flag"}, at.langblock);
  c.bylanguage = f.Flag({"the by-language flag"}, at.langblock + 1);
  c.dsiperfp = f.Int16In({"the DSI per function point"}, at.dsiperfp, 0, 999);
  // The lowest language is 1, so a zero byte here is a format error even when the component is not
  // sized by language.
  c.language = f.ByteIn({"the language"}, at.languageblock, 1, models::kLanguageMax);
  c.fpsizing = f.Flag({"the function-point sizing flag"}, at.languageblock + 1);
  for (size_t t = 0; t < core::kFunctionTypes; ++t) {
    for (size_t k = 0; k < core::kFunctionComplexities; ++k) {
      const FieldName field{"the function-point count of type %, complexity %", Number(t), Number(k)};
      // The literal 3 is the number of complexities stored for one type and has to match the inner
      // loop. Type 1, complexity 2 is the sixth count, at 1760 in the crud layout.
      c.fpcount[t][k] = f.Int16In(field, at.fpcount + (t * 3 + k) * 2, 0, 999);
    }
  }
  c.adapted = f.Flag({"the adapted-code flag"}, at.adapted);
}

void ConvertCommonComponentFields(FieldReader& f, const ComponentLayout& at, core::ComponentRecord& c) {
  // The steps read from fixed offsets and do not depend on one another. Their order decides which
  // fault is reported when a record has several: a bad driver is named before a bad BRAK.
  ConvertComponentTexts(f, at, c);
  // Covers 56 slots in a crud record and 44 in a version-6 one; slots from 44 up then keep what
  // the new component already held.
  for (size_t d = 0; d < at.drivers; ++d) ConvertDriver(f, at, d, c);
  ConvertReuseSettings(f, at, c);
  ConvertMaintenanceAndAdaptation(f, at, c);
  ConvertFunctionPoints(f, at, c);
}

// The SLOC distribution of an old component is a point at its typed size.
void SetSizes(core::ComponentRecord& c, double adsi, double ndsi, double dsi) {
  c.adsi = adsi;
  c.ndsi = ndsi;
  c.dsi = dsi;
  // The point must follow dsi: a component of 1,500 lines gets a point distribution at 1,500.
  c.slocdist.shape = core::kShapePoint;
  c.slocdist.pointValue = dsi;
}

// A distribution record of 104 bytes: its shape, seven bytes of padding, then
// the twelve parameters in the record's order.
core::DistributionRecord ReadDistribution(FieldReader& f, int cell, size_t at) {
  core::DistributionRecord d;
  // The check accepts the values from kShapePoint to kShapeNormal, so these two must remain the
  // lowest and highest shape.
  d.shape = f.ByteIn({"the shape of size-driver distribution %", cell}, at, core::kShapePoint, core::kShapeNormal);
  // The order of this table is the order in the record, so it must not follow a reordering of the
  // struct members.
  double* const fields[] = {&d.pointValue,       &d.uniformMin,    &d.uniformMax,   &d.triangularMin,
                            &d.triangularLikely, &d.triangularMax, &d.trapezoidMin, &d.trapezoidLower,
                            &d.trapezoidUpper,   &d.trapezoidMax,  &d.normalMean,   &d.normalSd};
  // The twelve parameters are checked whatever the shape, so a bad one that the shape does not use
  // still refuses the record. The last starts at byte 96 and ends at 104.
  for (size_t k = 0; k < 12; ++k) {
    const FieldName field{"parameter % of size-driver distribution %", Number(k + 1), cell};
    *fields[k] = f.DoubleIn(field, at + 8 + k * 8, 0, kMaxSizeDriverCount);
  }
  return d;
}

void ConvertCrudSizeDrivers(FieldReader& f, core::ComponentRecord& c) {
  c.sizedriversizing = f.Flag({"the size-driver sizing flag"}, 1912);
  // Runs on through the three nested loops, with the reuse class changing fastest, and addresses
  // both tables. Cell 10 is shown as number 11, with its count at 2000 and its distribution at
  // 4880. The counts from 1920 to 3840 leave room for 240 cells, whose distributions end at 28800,
  // where the costs begin.
  size_t cell = 0;
  for (size_t driver = 1; driver <= core::kSizeDriverMax; ++driver) {
    for (size_t cls = 1; cls <= core::kComplexityClassMax; ++cls) {
      for (size_t reuse = 1; reuse <= core::kReuseClassMax; ++reuse, ++cell) {
        const int number = Number(cell + 1);
        c.sizedrivercount[driver][cls][reuse] =
            f.DoubleIn({"size-driver count %", number}, 1920 + cell * 8, 0, kMaxSizeDriverCount);
        c.sizedriverdist[driver][cls][reuse] = ReadDistribution(f, number, 3840 + cell * 104);
      }
    }
  }
}

void ConvertCrudCosts(FieldReader& f, core::ComponentRecord& c) {
  for (size_t p = 0; p < core::kPhaseSlots; ++p) {
    const int phase = Number(p);
    c.costinherit[p] = f.Flag({"the cost inherit flag of phase %", phase}, 28800 + p);
    c.costperpm[p] = f.Int32In({"the cost per person-month of phase %", phase}, 28808 + p * 4, 0, kMaxCostPerPM);
    c.labormix[p] = f.Flag({"the labour mix flag of phase %", phase}, 28840 + p);
    for (size_t k = 1; k <= core::kLaborClasses; ++k) {
      const FieldName field{"the labour mix of phase %, class %", phase, Number(k)};
      // The percentages are stored class by class with the phases side by side, the reverse of the
      // index order in memory.
      c.labormixpercent[p][k] = f.ByteIn(field, 28848 + (k - 1) * core::kPhaseSlots + p, 0, 100);
    }
  }
}

void ConvertCrudComponentTail(FieldReader& f, core::ComponentRecord& c) {
  // Reading ADSI and NDSI into locals first fixes the order of the checks. As arguments of one
  // call they could be evaluated in any order, and the fault named first would depend on the
  // compiler.
  const double adsi = f.DoubleIn({"ADSI"}, 1784, 0, kMaxSize);
  const double ndsi = f.DoubleIn({"NDSI"}, 1792, 0, kMaxSize);
  SetSizes(c, adsi, ndsi, f.DoubleIn({"DSI"}, 1800, 0, kMaxSize));
  ConvertCrudSizeDrivers(f, c);
  ConvertCrudCosts(f, c);
}

// Version 6 costed seven phases, the current phases 0 to 4, 6 and 7; the
// fifth development phase inherits its cost and has no labour mix.
void ConvertVersion6ComponentTail(FieldReader& f, core::ComponentRecord& c) {
  // Version 6 stores sizes as 32-bit integers, not doubles. The limit of 99,999,999 fits in an
  // int32_t, so the cast loses nothing.
  const double adsi = f.Int32In({"ADSI"}, 1600, 0, static_cast<int32_t>(kMaxSize));
  const double ndsi = f.Int32In({"NDSI"}, 1604, 0, static_cast<int32_t>(kMaxSize));
  SetSizes(c, adsi, ndsi, f.Int32In({"DSI"}, 1608, 0, static_cast<int32_t>(kMaxSize)));
  constexpr size_t kPhaseOf[7] = {0, 1, 2, 3, 4, 6, 7};
  for (size_t stored = 0; stored < 7; ++stored) {
    // Offsets below use the stored number, while targets and fault texts use this phase. With
    // stored = 5 the phase is 6, and its share for class 2 is read from 1655 + 7 + 5 = 1667.
    const size_t p = kPhaseOf[stored];
    const int phase = Number(p);
    c.costinherit[p] = f.Flag({"the cost inherit flag of phase %", phase}, 1612 + stored);
    c.costperpm[p] = f.Int32In({"the cost per person-month of phase %", phase}, 1620 + stored * 4, 0, kMaxCostPerPM);
    c.labormix[p] = f.Flag({"the labour mix flag of phase %", phase}, 1648 + stored);
    for (size_t k = 1; k <= core::kLaborClasses; ++k) {
      const FieldName field{"the labour mix of phase %, class %", phase, Number(k)};
      c.labormixpercent[p][k] = f.ByteIn(field, 1655 + (k - 1) * 7 + stored, 0, 100);
    }
  }
  // The loop skips phase 5, so its four cost fields are set here and do not depend on what the
  // component held before.
  c.costinherit[5] = 1;
  c.costperpm[5] = 0;
  c.labormix[5] = 0;
  for (size_t k = 1; k <= core::kLaborClasses; ++k) c.labormixpercent[5][k] = 0;
}

}  // namespace

// Whatever is not Crud counts as version 6, here and in the other format choices, so a new format
// needs a branch in each of them.
size_t RecordSize(OldEstimateFormat format) {
  return format == OldEstimateFormat::Crud ? kCrudRecordSize : kVersion6RecordSize;
}

std::string_view FileTag(OldEstimateFormat format) {
  return format == OldEstimateFormat::Crud ? kCrudFileTag : kVersion6FileTag;
}

// To sum several records, pass the result for one as the starting sum for the next. The reader
// serves here for its little-endian words; nothing is range-checked.
uint16_t RecordChecksum(uint16_t sum, const BinaryRecord& record) {
  const FieldReader fields(record);
  // The cast keeps the sum modulo 65,536: 65,530 plus a word of 10 gives 4. The last word starts
  // at 258 + 2 * 1007 = 2272, so it fits in the smaller record as well.
  for (size_t k = 0; k < kChecksumWords; ++k) sum = static_cast<uint16_t>(sum + fields.Word(kChecksumOffset + 2 * k));
  return sum;
}

bool ConvertBinaryEstimateRecord(OldEstimateFormat format, const BinaryRecord& record, core::EstimateRecord& estimate,
                                 std::string& fault) {
  // One reader serves the whole conversion, so the first fault from any step is still known at the
  // end. The estimate must arrive zero-filled because some entries, such as the breakage of
  // increment 1, are not written.
  FieldReader fields(record);
  ConvertEstimateTexts(fields, estimate);
  ConvertEstimateSettings(fields, estimate);
  ConvertEstimateLabor(fields, estimate);
  ConvertEstimatePhasing(fields, format, estimate);
  if (format == OldEstimateFormat::Crud) {
    ConvertCrudEstimateTail(fields, estimate);
  } else {
    ConvertVersion6EstimateTail(fields, estimate);
  }
  return Finish(fields, "estimate", fault);
}

bool ConvertBinaryComponentRecord(OldEstimateFormat format, const BinaryRecord& record,
                                  core::ComponentRecord& component, std::string& fault) {
  FieldReader fields(record);
  // The layout and the tail must belong to the same format. The common fields go first, so a fault
  // among them is reported ahead of one in the sizes or costs.
  if (format == OldEstimateFormat::Crud) {
    ConvertCommonComponentFields(fields, kCrudLayout, component);
    ConvertCrudComponentTail(fields, component);
  } else {
    ConvertCommonComponentFields(fields, kVersion6Layout, component);
    ConvertVersion6ComponentTail(fields, component);
  }
  return Finish(fields, "component", fault);
}

}  // namespace commands
