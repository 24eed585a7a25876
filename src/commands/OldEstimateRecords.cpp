// The field mappings of the older binary estimate records: where each field
// lies in a record of either format, how it is converted, and the range it must
// lie in. The ranges are those the commands accept, so that whatever is read
// can be calculated and written back as commands that read again.
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "commands/Dispatcher.h"
#include "commands/OldEstimateFiles.h"
#include "core/Component.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/TextHelpers.h"

namespace commands {

namespace {

constexpr double kAnyReal = std::numeric_limits<double>::max();
constexpr double kMaxMultiplier = 9.99991;  // typed effort multipliers
constexpr double kMinMultiplier = 0.000099;
constexpr double kMaxSize = 99999999;  // sizes in source lines
constexpr double kMaxSizeDriverCount = 99999;
constexpr int kMaxPercent = 999;  // BRAK, PACT, AMCF, CM/DM/IM, AA, SU
constexpr int kMaxCostPerPM = 999999;
constexpr int kRatingMax = 6;       // cost-driver ratings XL..XH
constexpr int kScaleRatingMax = 7;  // scale-factor weight index
constexpr int kSettingKindMax = 9;

// Reads the fields of one record, little-endian, and remembers the first field
// found outside its range.
class FieldReader {
 public:
  explicit FieldReader(const BinaryRecord& record) : record_(record) {}

  uint8_t Byte(size_t at) const { return record_.at(at); }
  uint16_t Word(size_t at) const { return static_cast<uint16_t>(Byte(at) | (Byte(at + 1) << 8)); }
  uint32_t Long(size_t at) const { return Word(at) | (static_cast<uint32_t>(Word(at + 2)) << 16); }
  uint64_t Quad(size_t at) const { return Long(at) | (static_cast<uint64_t>(Long(at + 4)) << 32); }

  uint8_t Flag(size_t at) { return ByteIn(at, 0, 1); }
  uint8_t ByteIn(size_t at, int low, int high) {
    const uint8_t value = Byte(at);
    Check(value >= low && value <= high, at);
    return value;
  }
  // A reuse setting: its kind is read with the top bit cleared.
  uint8_t SettingKind(size_t at) {
    const uint8_t value = Byte(at);
    Check((value & 0x7F) <= kSettingKindMax, at);
    return value;
  }
  int16_t Int16In(size_t at, int low, int high) {
    const auto value = static_cast<int16_t>(Word(at));
    Check(value >= low && value <= high, at);
    return value;
  }
  int32_t Int32In(size_t at, int32_t low, int32_t high) {
    const auto value = static_cast<int32_t>(Long(at));
    Check(value >= low && value <= high, at);
    return value;
  }
  float SingleIn(size_t at, double low, double high) {
    const float value = std::bit_cast<float>(Long(at));
    Check(std::isfinite(value) && value >= low && value <= high, at);
    return std::isfinite(value) ? value : 0.0f;
  }
  float AnySingle(size_t at) { return SingleIn(at, -kAnyReal, kAnyReal); }
  double DoubleIn(size_t at, double low, double high) {
    const double value = std::bit_cast<double>(Quad(at));
    Check(std::isfinite(value) && value >= low && value <= high, at);
    return std::isfinite(value) ? value : 0.0;
  }

  // A blank-padded text without its trailing blanks and control characters.
  std::string Text(size_t at, size_t width) const {
    std::string raw(width, ' ');
    for (size_t i = 0; i < width; ++i) raw[i] = static_cast<char>(Byte(at + i));
    return core::TrimTrailing(raw);
  }
  // A name of an estimate or component: it must be one the commands accept.
  std::string Name(size_t at, size_t width) {
    std::string text = Text(at, width);
    Check(core::IsValidName(text), at);
    return text;
  }
  // Any other text: it is written back between double quotes on a line of its
  // own, so it may hold neither a double quote nor a control character.
  std::string PlainText(size_t at, size_t width) {
    std::string text = Text(at, width);
    bool plain = true;
    for (char c : text) plain = plain && c != '"' && static_cast<unsigned char>(c) >= 32;
    Check(plain, at);
    return text;
  }
  std::string Id(size_t at) {
    std::string id = PlainText(at, 4);
    return id.empty() ? std::string("    ") : id;
  }

  void Check(bool good, size_t at) {
    if (!good && ok_) {
      ok_ = false;
      badOffset_ = at;
    }
  }
  bool ok() const { return ok_; }
  size_t BadOffset() const { return badOffset_; }

 private:
  const BinaryRecord& record_;
  bool ok_ = true;
  size_t badOffset_ = 0;
};

bool Finish(const FieldReader& fields, const char* what) {
  if (!fields.ok()) {
    core::DebugLog(std::string("Older estimate file: ") + what + " field at byte " +
                   std::to_string(fields.BadOffset()) + " is out of range");
  }
  return fields.ok();
}

// ---- Estimate record --------------------------------------------------------

void ConvertEstimateTexts(FieldReader& f, core::EstimateRecord& e) {
  e.name = f.Name(260, 255);
  e.id = f.Id(515);
  e.comment = f.PlainText(519, 255);
  e.modelfilename = f.PlainText(774, 255);
}

void ConvertEstimateSettings(FieldReader& f, core::EstimateRecord& e) {
  e.mode = f.ByteIn(1029, 0, 2);
  e.calcmodel = f.ByteIn(1030, 0, 1);
  uint8_t* const scale[] = {&e.prec, &e.flex, &e.resl, &e.team, &e.pmat};
  for (size_t k = 0; k < 5; ++k) *scale[k] = f.ByteIn(1032 + k, 0, kScaleRatingMax);
  e.apmworksheet = f.Flag(1037);
  for (size_t k = 0; k < e.apmrating.size(); ++k) e.apmrating[k] = f.ByteIn(1038 + k, 0, 5);
  e.apm = f.SingleIn(1044, 0, 0.3001);
  e.mnapmworksheet = f.Flag(1048);
  e.modellabor = f.Flag(1049);
  e.mnapm = f.SingleIn(1052, 0, 0.3001);
  e.scedfactor = f.SingleIn(1056, 0, 9.9901);
  e.useamcf = f.Flag(1060);
}

void ConvertEstimateLabor(FieldReader& f, core::EstimateRecord& e) {
  for (size_t k = 1; k <= core::kLaborClasses; ++k) e.laborname[k] = f.PlainText(1061 + (k - 1) * 17, 17);
  for (size_t k = 1; k <= core::kLaborClasses; ++k) {
    for (size_t col = 1; col <= core::kLaborRateColumns; ++col) {
      const size_t cell = (k - 1) * core::kLaborRateColumns + (col - 1);
      e.laborrate[k][col] = f.Int32In(1268 + cell * 4, 0, kMaxCostPerPM);
    }
  }
}

// A version-6 milestone: 0 to 6 as stored, 7 is the later milestone 8, any
// other value 0.
uint8_t Version6Milestone(uint8_t stored) {
  if (stored <= 6) return stored;
  return stored == 7 ? 8 : 0;
}

void ConvertEstimatePhasing(FieldReader& f, OldEstimateFormat format, core::EstimateRecord& e) {
  e.startpoint = f.ByteIn(1748, 0, 3);
  for (size_t i = 2; i <= core::kIncrementMax; ++i) {
    e.breakage[i] = f.ByteIn(1749 + i - 2, 0, 99);
    if (format == OldEstimateFormat::Crud) {
      e.milestone[i] = f.ByteIn(1768 + i - 2, 0, 8);
    } else {
      e.milestone[i] = Version6Milestone(f.Byte(1768 + i - 2));
    }
  }
}

float Delay(FieldReader& f, size_t at) { return f.SingleIn(at, -9.901, 99.901); }

void ConvertCrudEstimateTail(FieldReader& f, core::EstimateRecord& e) {
  for (size_t row = 0; row < core::kResultRows; ++row) {
    for (size_t i = 1; i <= core::kIncrementMax; ++i) e.delay[row][i] = Delay(f, 1788 + (row * 20 + i - 1) * 4);
  }
  e.filterson = f.Flag(2348);
  e.modelfilters = f.Flag(2349);
  for (size_t p = 0; p < models::kPhaseCount; ++p) {
    for (size_t i = 1; i <= core::kIncrementMax; ++i) {
      const size_t cell = p * 20 + i - 1;
      e.efilter[p][i] = f.Int16In(2350 + cell * 2, 0, 999);
      e.sfilter[p][i] = f.Int16In(2670 + cell * 2, 0, 999);
    }
  }
  e.schedmode = f.ByteIn(2990, 0, 2);
  for (size_t k = 0; k < e.schedule.size(); ++k) e.schedule[k] = f.SingleIn(2992 + k * 4, 0, 999.901);
  e.nominalpdtop5 = f.AnySingle(3016);
  e.nosced = f.AnySingle(3020);
}

// Version 6 kept six delay rows: the five development phases and the
// transition phase; it had no fifth development phase and no own filters.
void ConvertVersion6EstimateTail(FieldReader& f, core::EstimateRecord& e) {
  constexpr size_t kRowOf[6] = {0, 1, 2, 3, 4, 6};
  for (size_t stored = 0; stored < 6; ++stored) {
    for (size_t i = 1; i <= core::kIncrementMax; ++i) {
      e.delay[kRowOf[stored]][i] = Delay(f, 1788 + (stored * 20 + i - 1) * 4);
    }
  }
  for (size_t i = 1; i <= core::kIncrementMax; ++i) e.delay[5][i] = 0;
  e.nominalpdtop5 = f.AnySingle(2268);
  e.nosced = f.AnySingle(2272);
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
  size_t drivers;
  size_t devinherit, devrated, devrating, devvalue, mninherit, mnsameasdev, mnrated, mnrating, mnvalue;
  size_t brakinherit, brak, aasetting, aa, susetting, su, unfmsetting, unfm, mnsusetting, mnsu, mnunfmsetting, mnunfm;
  size_t pactinherit, pact, amcfinherit, amcf, adaptinherit, adaptpercent;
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
  c.name = f.Name(at.name, 255);
  c.id = f.Id(at.id);
  c.level = static_cast<int16_t>(f.Word(at.level));  // checked against the tree when linked
  core::SetIncrement(&c, f.Int16In(at.increment, 1, core::kIncrementMax));
  c.comment = f.PlainText(at.comment, 255);
}

// A typed multiplier must be one the driver commands accept; one that is not
// in use (inherited or rated) may still hold anything up to the maximum.
float Multiplier(FieldReader& f, size_t at, bool inUse) {
  const float value = f.SingleIn(at, 0, kMaxMultiplier);
  f.Check(!inUse || value >= kMinMultiplier, at);
  return value;
}

void ConvertDriver(FieldReader& f, const ComponentLayout& at, size_t d, core::ComponentRecord& c) {
  core::DriverSettings& s = c.drivers.Edit();
  s.devinherit[d] = f.Flag(at.devinherit + d);
  s.devrated[d] = f.Flag(at.devrated + d);
  s.devrating[d] = f.ByteIn(at.devrating + d, 0, kRatingMax);
  s.devvalue[d] = Multiplier(f, at.devvalue + d * 4, s.devinherit[d] == 0 && s.devrated[d] == 0);
  s.mninherit[d] = f.Flag(at.mninherit + d);
  s.mnsameasdev[d] = f.Flag(at.mnsameasdev + d);
  s.mnrated[d] = f.Flag(at.mnrated + d);
  s.mnrating[d] = f.ByteIn(at.mnrating + d, 0, kRatingMax);
  const bool ownValue = s.mninherit[d] == 0 && s.mnsameasdev[d] == 0 && s.mnrated[d] == 0;
  s.mnvalue[d] = Multiplier(f, at.mnvalue + d * 4, ownValue);
}

void ConvertReuseSettings(FieldReader& f, const ComponentLayout& at, core::ComponentRecord& c) {
  c.brakinherit = f.Flag(at.brakinherit);
  c.brak = f.Int16In(at.brak, 0, kMaxPercent);
  c.aasetting = f.SettingKind(at.aasetting);
  c.aa = f.Int16In(at.aa, 0, kMaxPercent);
  c.susetting = f.SettingKind(at.susetting);
  c.su = f.Int16In(at.su, 0, kMaxPercent);
  c.unfmsetting = f.SettingKind(at.unfmsetting);
  c.unfm = f.SingleIn(at.unfm, 0, 1.001);
  c.mnsusetting = f.SettingKind(at.mnsusetting);
  c.mnsu = f.Int16In(at.mnsu, 0, kMaxPercent);
  c.mnunfmsetting = f.SettingKind(at.mnunfmsetting);
  c.mnunfm = f.SingleIn(at.mnunfm, 0, 1.001);
}

void ConvertMaintenanceAndAdaptation(FieldReader& f, const ComponentLayout& at, core::ComponentRecord& c) {
  c.pactinherit = f.Flag(at.pactinherit);
  c.pact = f.Int16In(at.pact, 0, kMaxPercent);
  c.amcfinherit = f.Flag(at.amcfinherit);
  c.amcf = f.Int16In(at.amcf, 0, kMaxPercent);
  for (size_t k = 0; k < 3; ++k) {
    c.adaptinherit[k] = f.Flag(at.adaptinherit + k);
    c.adaptpercent[k] = f.Int16In(at.adaptpercent + k * 2, 0, kMaxPercent);
  }
  c.cpiinherit = f.Flag(at.cpiblock);
  c.cpi = f.ByteIn(at.cpiblock + 1, 0, 5);
  c.pcafinherit = f.Flag(at.cpiblock + 2);
  c.pcaffromdi = f.Flag(at.cpiblock + 3);
}

void ConvertFunctionPoints(FieldReader& f, const ComponentLayout& at, core::ComponentRecord& c) {
  c.pcaf = f.SingleIn(at.pcaf, 0, 9.99);
  for (size_t row = 0; row < 3; ++row) {
    for (size_t col = 0; col < 5; ++col) {
      c.degreeofinfluence[row][col] = f.SingleIn(at.influence + (row * 5 + col) * 4, 0, 5);
    }
  }
  c.langinherit = f.Flag(at.langblock);
  c.bylanguage = f.Flag(at.langblock + 1);
  c.dsiperfp = f.Int16In(at.dsiperfp, 0, 999);
  c.language = f.ByteIn(at.languageblock, 1, models::kLanguageMax);
  c.fpsizing = f.Flag(at.languageblock + 1);
  for (size_t t = 0; t < core::kFunctionTypes; ++t) {
    for (size_t k = 0; k < core::kFunctionComplexities; ++k) {
      c.fpcount[t][k] = f.Int16In(at.fpcount + (t * 3 + k) * 2, 0, 999);
    }
  }
  c.adapted = f.Flag(at.adapted);
}

void ConvertCommonComponentFields(FieldReader& f, const ComponentLayout& at, core::ComponentRecord& c) {
  ConvertComponentTexts(f, at, c);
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
  c.slocdist.shape = core::kShapePoint;
  c.slocdist.pointValue = dsi;
}

// A distribution record of 104 bytes: its shape, seven bytes of padding, then
// the twelve parameters in the record's order.
core::DistributionRecord ReadDistribution(FieldReader& f, size_t at) {
  core::DistributionRecord d;
  d.shape = f.ByteIn(at, core::kShapePoint, core::kShapeNormal);
  double* const fields[] = {&d.pointValue,       &d.uniformMin,    &d.uniformMax,   &d.triangularMin,
                            &d.triangularLikely, &d.triangularMax, &d.trapezoidMin, &d.trapezoidLower,
                            &d.trapezoidUpper,   &d.trapezoidMax,  &d.normalMean,   &d.normalSd};
  for (size_t k = 0; k < 12; ++k) *fields[k] = f.DoubleIn(at + 8 + k * 8, 0, kMaxSizeDriverCount);
  return d;
}

void ConvertCrudSizeDrivers(FieldReader& f, core::ComponentRecord& c) {
  c.sizedriversizing = f.Flag(1912);
  size_t cell = 0;
  for (size_t driver = 1; driver <= core::kSizeDriverMax; ++driver) {
    for (size_t cls = 1; cls <= core::kComplexityClassMax; ++cls) {
      for (size_t reuse = 1; reuse <= core::kReuseClassMax; ++reuse, ++cell) {
        c.sizedrivercount[driver][cls][reuse] = f.DoubleIn(1920 + cell * 8, 0, kMaxSizeDriverCount);
        c.sizedriverdist[driver][cls][reuse] = ReadDistribution(f, 3840 + cell * 104);
      }
    }
  }
}

void ConvertCrudCosts(FieldReader& f, core::ComponentRecord& c) {
  for (size_t p = 0; p < core::kPhaseSlots; ++p) {
    c.costinherit[p] = f.Flag(28800 + p);
    c.costperpm[p] = f.Int32In(28808 + p * 4, 0, kMaxCostPerPM);
    c.labormix[p] = f.Flag(28840 + p);
    for (size_t k = 1; k <= core::kLaborClasses; ++k) {
      c.labormixpercent[p][k] = f.ByteIn(28848 + (k - 1) * core::kPhaseSlots + p, 0, 100);
    }
  }
}

void ConvertCrudComponentTail(FieldReader& f, core::ComponentRecord& c) {
  const double adsi = f.DoubleIn(1784, 0, kMaxSize);
  const double ndsi = f.DoubleIn(1792, 0, kMaxSize);
  SetSizes(c, adsi, ndsi, f.DoubleIn(1800, 0, kMaxSize));
  ConvertCrudSizeDrivers(f, c);
  ConvertCrudCosts(f, c);
}

// Version 6 costed seven phases, the current phases 0 to 4, 6 and 7; the
// fifth development phase inherits its cost and has no labour mix.
void ConvertVersion6ComponentTail(FieldReader& f, core::ComponentRecord& c) {
  const double adsi = f.Int32In(1600, 0, static_cast<int32_t>(kMaxSize));
  const double ndsi = f.Int32In(1604, 0, static_cast<int32_t>(kMaxSize));
  SetSizes(c, adsi, ndsi, f.Int32In(1608, 0, static_cast<int32_t>(kMaxSize)));
  constexpr size_t kPhaseOf[7] = {0, 1, 2, 3, 4, 6, 7};
  for (size_t stored = 0; stored < 7; ++stored) {
    const size_t p = kPhaseOf[stored];
    c.costinherit[p] = f.Flag(1612 + stored);
    c.costperpm[p] = f.Int32In(1620 + stored * 4, 0, kMaxCostPerPM);
    c.labormix[p] = f.Flag(1648 + stored);
    for (size_t k = 1; k <= core::kLaborClasses; ++k) {
      c.labormixpercent[p][k] = f.ByteIn(1655 + (k - 1) * 7 + stored, 0, 100);
    }
  }
  c.costinherit[5] = 1;
  c.costperpm[5] = 0;
  c.labormix[5] = 0;
  for (size_t k = 1; k <= core::kLaborClasses; ++k) c.labormixpercent[5][k] = 0;
}

}  // namespace

size_t RecordSize(OldEstimateFormat format) {
  return format == OldEstimateFormat::Crud ? kCrudRecordSize : kVersion6RecordSize;
}

std::string_view FileTag(OldEstimateFormat format) {
  return format == OldEstimateFormat::Crud ? kCrudFileTag : kVersion6FileTag;
}

uint16_t RecordChecksum(uint16_t sum, const BinaryRecord& record) {
  const FieldReader fields(record);
  for (size_t k = 0; k < kChecksumWords; ++k) sum = static_cast<uint16_t>(sum + fields.Word(kChecksumOffset + 2 * k));
  return sum;
}

bool ConvertBinaryEstimateRecord(OldEstimateFormat format, const BinaryRecord& record, core::EstimateRecord& estimate) {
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
  return Finish(fields, "estimate");
}

bool ConvertBinaryComponentRecord(OldEstimateFormat format, const BinaryRecord& record,
                                  core::ComponentRecord& component) {
  FieldReader fields(record);
  if (format == OldEstimateFormat::Crud) {
    ConvertCommonComponentFields(fields, kCrudLayout, component);
    ConvertCrudComponentTail(fields, component);
  } else {
    ConvertCommonComponentFields(fields, kVersion6Layout, component);
    ConvertVersion6ComponentTail(fields, component);
  }
  return Finish(fields, "component");
}

}  // namespace commands
