/*
 * Converts model records to and from their packed byte image, sums the image's checksum, and
 * allocates and frees records. One chain of Visit templates pairs each field with its offset, and
 * ImageWriter and ImageReader are interchangeable IO objects passed through that chain, so both
 * directions share a single layout. Visits must run in ascending offset order, because both IO
 * classes assert that a position never moves back. The checksum is computed from the image rather
 * than the struct, so a record is always serialised before it is summed.
 */
#include "models/ModelRecord.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <new>
#include <type_traits>

#include "core/Globals.h"

namespace models {
namespace {

// Writes little-endian values into the image. Positions only move forward:
// every field names its offset, and an offset behind the end of the previous
// field would mean two fields overlap.
class ImageWriter {
 public:
  // Zeroing the whole image first gives the gaps that At skips a fixed content. Modified ends at
  // 518 and Marker starts at 521, for instance, so bytes 518 to 520 stay zero.
  explicit ImageWriter(ModelImage& image) : image_(image) { image_.fill(0); }
  void At(std::size_t offset) {
    assert(offset >= pos_);
    pos_ = offset;
  }
  std::size_t Position() const { return pos_; }
  void Value(const uint8_t& v) { Bytes(v, 1); }
  void Value(const char& v) { Bytes(static_cast<uint8_t>(v), 1); }
  void Value(const int16_t& v) { Bytes(static_cast<uint16_t>(v), 2); }
  void Value(const uint16_t& v) { Bytes(v, 2); }
  void Value(const int32_t& v) { Bytes(static_cast<uint32_t>(v), 4); }
  // The bit pattern is copied rather than converted, so a float comes back from the image exactly
  // as it went in.
  void Value(const float& v) { Bytes(std::bit_cast<uint32_t>(v), 4); }
  void Reference() { pos_ += 4; }  // references stay zero in the image

 private:
  void Bytes(uint32_t v, int n) {
    assert(pos_ + n <= kModelRecordSize);
    // Lowest byte first, whatever the host's byte order: the 16-bit value 0x1234 is stored as
    // 0x34, 0x12.
    for (int i = 0; i < n; ++i) image_[pos_++] = static_cast<uint8_t>(v >> (8 * i));
  }
  ModelImage& image_;
  std::size_t pos_ = 0;
};

// Mirrors ImageWriter's interface, but its Value overloads take non-const references and fill
// them. That match lets the same Visit templates compile for either direction, so a value type
// added to one class is needed in the other too.
class ImageReader {
 public:
  explicit ImageReader(const ModelImage& image) : image_(image) {}
  void At(std::size_t offset) {
    assert(offset >= pos_);
    pos_ = offset;
  }
  std::size_t Position() const { return pos_; }
  void Value(uint8_t& v) { v = static_cast<uint8_t>(Bytes(1)); }
  void Value(char& v) { v = static_cast<char>(Bytes(1)); }
  void Value(int16_t& v) { v = static_cast<int16_t>(Bytes(2)); }
  void Value(uint16_t& v) { v = static_cast<uint16_t>(Bytes(2)); }
  void Value(int32_t& v) { v = static_cast<int32_t>(Bytes(4)); }
  void Value(float& v) { v = std::bit_cast<float>(Bytes(4)); }
  void Reference() { pos_ += 4; }

 private:
  uint32_t Bytes(int n) {
    assert(pos_ + n <= kModelRecordSize);
    uint32_t v = 0;
    // The cast comes before the shift because a byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(image_[pos_++]) << (8 * i);
    return v;
  }
  const ModelImage& image_;
  std::size_t pos_ = 0;
};

// Every element of a value, arrays first index outermost.
template <class IO, class T>
void Put(IO& io, T& v) {
  // Ends the recursion for single values; arrays and ShortText go to the more specialised
  // overloads below. The array overloads also reach the ShortText ones declared after them,
  // because the IO argument brings this namespace into the lookup at instantiation.
  io.Value(v);
}
template <class IO, class T, std::size_t N>
void Put(IO& io, std::array<T, N>& a) {
  for (auto& e : a) Put(io, e);
}
template <class IO, class T, std::size_t N>
void Put(IO& io, const std::array<T, N>& a) {
  for (const auto& e : a) Put(io, e);
}
template <class IO, std::size_t N>
void Put(IO& io, ShortText<N>& t) {
  io.Value(t.Length);
  Put(io, t.Chars);
}
template <class IO, std::size_t N>
void Put(IO& io, const ShortText<N>& t) {
  io.Value(t.Length);
  Put(io, t.Chars);
}

// The elements 1..N-1 of an array whose slot 0 is not part of the image.
template <class IO, class A>
void PutFrom1(IO& io, A& a) {
  // Slot 0 is skipped in both directions, so reading leaves whatever the record already held
  // there.
  for (std::size_t i = 1; i < a.size(); ++i) Put(io, a[i]);
}

template <class IO, class A>
void Field(IO& io, std::size_t offset, A& field) {
  io.At(offset);
  Put(io, field);
}
// A text wider in memory than its place in the image: the image holds its
// first 255 bytes; read back, the rest of the field is blank.
template <class IO, class A>
void TextField(IO& io, std::size_t offset, A& field) {
  io.At(offset);
  // A text that needs more than these bytes is cut when written, so it does not survive a write
  // followed by a read.
  for (std::size_t i = 0; i < core::kText255ImageBytes; ++i) io.Value(field[i]);
  // Compiled only for reading, where the field is not const. It overwrites the tail so that no
  // remains of an earlier text follow the bytes just read.
  if constexpr (!std::is_const_v<A>) std::fill(field.begin() + core::kText255ImageBytes, field.end(), ' ');
}
template <class IO, class A>
void FieldFrom1(IO& io, std::size_t offset, A& field) {
  io.At(offset);
  PutFrom1(io, field);
}

// Identity, general settings and defaults: offsets 0 .. 3254.
template <class IO, class R>
void VisitHead(IO& io, R& r) {
  Field(io, 0, r.Signature);
  Field(io, 255, r.FileName);
  io.At(512);
  // Only moves past the four bytes; the record's Next is neither written nor read here.
  io.Reference();  // Next
  Field(io, 516, r.AutoLoaded);
  Field(io, 517, r.Modified);
  Field(io, 521, r.Marker);
  Field(io, 526, r.Checksum);
  TextField(io, 528, r.ShortName);
  TextField(io, 783, r.LongName);
  TextField(io, 1038, r.ProcessModel);
  Field(io, 1293, r.Year);
  TextField(io, 1297, r.Description);
  Field(io, 1552, r.DefaultMode);
  Field(io, 1553, r.DefaultCalcModel);
  Field(io, 1554, r.ModelKind);
  Field(io, 1555, r.DefaultScaleRatings);
  Field(io, 1560, r.ScaleFactorWeights);
  Field(io, 1720, r.Currency);
  Field(io, 1722, r.ApmWorksheetDefault);
  Field(io, 1723, r.ApmRatings);
  Field(io, 1727, r.MnApmRatings);
  Field(io, 1732, r.ApmValue);
  Field(io, 1736, r.MnApmWorksheetDefault);
  Field(io, 1740, r.MnApmValue);
  Field(io, 1744, r.HoursPerPM);
  Field(io, 1746, r.DriverDefaultRated);
  Field(io, 1802, r.DriverDefaultRating);
  Field(io, 1860, r.DriverDefaultValue);
}

template <class IO, class R>
void VisitReuseAndSizing(IO& io, R& r) {
  Field(io, 2084, r.Brak);
  Field(io, 2086, r.AaSetting);
  Field(io, 2088, r.AaValue);
  Field(io, 2090, r.SuSetting);
  Field(io, 2092, r.SuValue);
  Field(io, 2094, r.UnfmSetting);
  Field(io, 2096, r.UnfmValue);
  Field(io, 2100, r.MnSuSetting);
  Field(io, 2102, r.MnSuValue);
  Field(io, 2104, r.MnUnfmSetting);
  Field(io, 2108, r.MnUnfmValue);
  Field(io, 2112, r.Pact);
  Field(io, 2114, r.Amcf);
  Field(io, 2116, r.AdaptPercent);
  Field(io, 2122, r.Cpi);
  Field(io, 2124, r.CostPerPM);
  Field(io, 2156, r.SizeClassBounds);
  FieldFrom1(io, 2176, r.LaborClassNames);
  io.At(2380);
  // Both indices start at 1, giving 12 x 10 rates of 4 bytes. That is 480 bytes, which ends
  // exactly at LaborMix: 2380 + 480 = 2860.
  for (int c = 1; c <= kLaborClassMax; ++c) PutFrom1(io, r.LaborRates[c]);
  Field(io, 2860, r.LaborMix);
  Field(io, 2964, r.FunctionPointWeights);
  Field(io, 2979, r.PcafFromInfluence);
  Field(io, 2980, r.PcafValue);
  Field(io, 2984, r.DegreesOfInfluence);
  Field(io, 3044, r.DsiPerFpByLanguage);
  Field(io, 3046, r.DsiPerFp);
  Field(io, 3048, r.DefaultLanguage);
  FieldFrom1(io, 3050, r.LanguageDsiPerFp);
  FieldFrom1(io, 3074, r.LanguageNames);
}

// Filters, distributions, equations and multiplier tables: 3254 .. 36148.
template <class IO, class R>
void VisitTables(IO& io, R& r) {
  io.At(3254);
  for (int p = 0; p < kPhaseCount; ++p) PutFrom1(io, r.ModelEffortFilter[p]);
  io.At(3574);
  for (int p = 0; p < kPhaseCount; ++p) PutFrom1(io, r.ModelScheduleFilter[p]);
  io.At(3896);
  // 3 modes x 8 phases x 36 activities x 5 size classes x 4 bytes make 17,280 bytes, so the table
  // ends at 21176, where the next field starts. A changed array bound would shift this end and
  // either trip the assert in At or leave a gap.
  for (int m = 0; m < kModeCount; ++m)
    for (int p = 0; p < kPhaseCount; ++p) PutFrom1(io, r.ActivityDistribution[m][p]);
  Field(io, 21176, r.PhaseEffortDistribution);
  Field(io, 21596, r.Equations);
  Field(io, 21704, r.PhaseScheduleDistribution);
  io.At(22124);
  for (int d = 0; d < kDriverCount; ++d)
    for (int g = 0; g < kRatingCount; ++g) PutFrom1(io, r.PhaseMultipliers[d][g]);
  Field(io, 31084, r.MaintMultipliers);
  Field(io, 32876, r.DevMultipliers);
  Field(io, 34668, r.AdaPhaseEffortAtApm0);
  Field(io, 35088, r.AdaPhaseScheduleAtApm0);
  io.At(35508);
  for (int g = 0; g < kRatingCount; ++g) PutFrom1(io, r.AdaAcapPhaseAtApm0[g]);
  io.At(35668);
  for (int g = 0; g < kRatingCount; ++g) PutFrom1(io, r.AdaPcapPhaseAtApm0[g]);
  Field(io, 35828, r.AdaAcapMaintAtApm0);
  Field(io, 35860, r.AdaPcapMaintAtApm0);
  Field(io, 35892, r.AdaAcapDevAtApm0);
  Field(io, 35924, r.AdaPcapDevAtApm0);
  Field(io, 35956, r.ModpMaintBySize);
  Field(io, 36116, r.ScedScheduleFactor);
}

// Driver names, phases, activities and milestones: 36148 .. 41148.
template <class IO, class R>
void VisitNames(IO& io, R& r) {
  Field(io, 36148, r.DriverAbbrevFixed);
  Field(io, 36428, r.DriverAbbrev);
  Field(io, 36708, r.DriverEnabled);
  Field(io, 36764, r.DriverRow);
  Field(io, 36876, r.DriverColumn);
  Field(io, 36988, r.DriverLongName);
  Field(io, 39788, r.PhaseNames);
  Field(io, 39980, r.PhaseAbbrev);
  Field(io, 39996, r.PhaseCount);
  Field(io, 39997, r.LastMilestone);
  Field(io, 39998, r.TaxPhaseEnabled);
  Field(io, 39999, r.PdwStartPermitted);
  Field(io, 40000, r.DefaultStartPoint);
  Field(io, 40001, r.TimeReportsEnabled);
  FieldFrom1(io, 40002, r.ActivityNames);
  Field(io, 40902, r.ActivityCount);
  Field(io, 40904, r.StartPointAbbrev);
  Field(io, 40916, r.MilestoneAbbrev);
  Field(io, 40943, r.StartPointNames);
  Field(io, 41144, r.SizeDivisor);
}

// Size drivers: 41148 .. the end.
template <class IO, class R>
void VisitSizeDrivers(IO& io, R& r) {
  Field(io, 41148, r.ProxiesEnabled);
  Field(io, 41150, r.ProxyCount);
  Field(io, 41152, r.ComplexityCount);
  Field(io, 41154, r.ReuseClassCount);
  FieldFrom1(io, 41156, r.SizeTableTitles);
  FieldFrom1(io, 41216, r.ProxyNames);
  FieldFrom1(io, 41616, r.ProxyAbbrev);
  FieldFrom1(io, 41656, r.ComplexityNames);
  FieldFrom1(io, 41731, r.ReuseClassNames);
  io.At(41840);
  for (int p = 1; p <= kProxyMax; ++p) PutFrom1(io, r.ProxyRowFactor[p]);
  io.At(42000);
  // Steps over 40 slots of 4 bytes, from 42000 to 42160. The lists themselves have no place in the
  // image.
  for (int i = 0; i < kProxyMax * kComplexityMax; ++i) io.Reference();  // HelpTextLists
  Field(io, 42160, r.VisiblePages);
  io.At(42174);
  for (int row = 1; row <= kGroupRowMax; ++row) PutFrom1(io, r.DriverGroupNames[row]);
  Field(io, 42318, r.ReuseWeightsEnabled);
  io.At(42320);
  // The last 8 x 5 x 6 weights take 960 bytes and bring the position to 43280, the end that
  // VisitRecord checks.
  for (int p = 1; p <= kProxyMax; ++p)
    for (int c = 1; c <= kComplexityMax; ++c) PutFrom1(io, r.SizeDriverWeights[p][c]);
}

// R is deduced as const for writing and non-const for reading. The five groups must keep this
// order, since each one starts where or after the previous one ends.
template <class IO, class R>
void VisitRecord(IO& io, R& r) {
  VisitHead(io, r);
  VisitReuseAndSizing(io, r);
  VisitTables(io, r);
  VisitNames(io, r);
  VisitSizeDrivers(io, r);
  assert(io.Position() == kModelRecordSize);
}

// Failures still to be simulated; AllocModelRecord counts it down by one per call.
int pendingAllocationFailures = 0;

}  // namespace

// The Checksum field goes out as the record holds it. It is not recomputed here, so a caller that
// wants a current sum has to store ModelChecksum's result first.
void WriteModelImage(const ModelRecord& record, ModelImage& image) {
  ImageWriter writer(image);
  VisitRecord(writer, record);
}

ModelImage ModelImageOf(const ModelRecord& record) {
  // Left uninitialised on purpose of the next call: the ImageWriter constructor fills every byte.
  ModelImage image;
  WriteModelImage(record, image);
  return image;
}

void ReadModelImage(const ModelImage& image, ModelRecord& record) {
  ImageReader reader(image);
  VisitRecord(reader, record);
  // The reader skips the reference slots, so without these two steps a reused record would keep
  // its old link and help texts.
  record.Next = nullptr;
  for (auto& row : record.HelpTextLists) row.fill(std::nullopt);
}

// Bytes before 524 do not count, so a change of FileName, AutoLoaded or Modified leaves the sum as
// it was. The same holds for everything from 29854 on, a boundary that lies inside
// PhaseMultipliers.
uint16_t ImageChecksum(const ModelImage& image) {
  uint16_t sum = 0;
  for (std::size_t at = kChecksumFirstByte; at < kChecksumEndByte; at += 2) {
    // Leaving the word out lets the sum be stored in the very image it describes without changing
    // the result.
    if (at == kOffsetChecksum) continue;  // the checksum word counts as zero
    // The cast back to 16 bits does the wrapping: 0xFFFF + 0x0002 becomes 0x0001.
    sum = static_cast<uint16_t>(sum + (image[at] | (image[at + 1] << 8)));
  }
  return sum;
}

// Only returns the sum; the record's own Checksum field stays untouched.
uint16_t ModelChecksum(const ModelRecord& record) {
  return ImageChecksum(ModelImageOf(record));
}

ModelRecord* AllocModelRecord() {
  ModelRecord* record = nullptr;
  if (pendingAllocationFailures > 0) {
    --pendingAllocationFailures;
  } else {
    // The nothrow form yields null instead of throwing, so a real shortage and a simulated one
    // take the same path to MemoryStatus.
    record = new (std::nothrow) ModelRecord();
  }
  core::MemoryStatus = record ? 0 : -1;
  return record;
}

// A null record is accepted, as delete ignores it. Only the caller's own reference is cleared, so
// a record that is still linked in the catalogue must be unlinked before it is freed.
void FreeModelRecord(ModelRecord*& record) {
  delete record;  // the help-text lists go with it
  record = nullptr;
}

void SimulateModelAllocationFailures(int count) {
  // Replaces what was left of an earlier count instead of adding to it; a negative count acts as
  // 0.
  pendingAllocationFailures = count > 0 ? count : 0;
}

}  // namespace models
