/*
 * Builds estimate files byte by byte for the reader tests, without using the reader's own code. A
 * Record starts as zeros, and its setters write a value at an offset and return the record, so
 * that calls can be chained. EstimateRecord and ComponentRecord use them to make valid records,
 * which a test may then change. FileBytes comes last: it sums the records as they are at that
 * moment and appends the end record, so later changes to a record do not reach the file.
 */
#include "BinaryFixtures.h"

#include <bit>

namespace oldfiles_test {

size_t RecordBytes(Kind kind) { return kind == Kind::Crud ? 28944 : 2276; }

// A longer text is cut at the width and a shorter one filled with blanks. Like the other setters
// it writes through at(), so an offset past the record throws std::out_of_range instead of
// spoiling memory.
Record& Record::Text(size_t at, size_t width, std::string_view text) {
  for (size_t i = 0; i < width; ++i) bytes.at(at + i) = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
  return *this;
}

Record& Record::U8(size_t at, uint8_t value) {
  bytes.at(at) = value;
  return *this;
}

Record& Record::Fill(size_t at, size_t count, uint8_t value) {
  for (size_t i = 0; i < count; ++i) bytes.at(at + i) = value;
  return *this;
}

// The value goes through an unsigned type so that the shift brings in zeros: -1 is stored as FF
// FF, and 300 as 2C 01.
Record& Record::I16(size_t at, int16_t value) {
  const auto v = static_cast<uint16_t>(value);
  bytes.at(at) = static_cast<uint8_t>(v & 0xFF);
  bytes.at(at + 1) = static_cast<uint8_t>(v >> 8);
  return *this;
}

Record& Record::I32(size_t at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
  return *this;
}

Record& Record::F32(size_t at, float value) { return I32(at, std::bit_cast<int32_t>(value)); }

Record& Record::F64(size_t at, double value) {
  const auto v = std::bit_cast<uint64_t>(value);
  for (size_t i = 0; i < 8; ++i) bytes.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
  return *this;
}

// Arrays with an entry per cost driver have 56 slots in the older format and 44 in version 6,
// which shifts what follows them: devrated is at 783 + 56 = 839 in one and 779 + 44 = 823 in the
// other.
const ComponentAt& ComponentLayoutOf(Kind kind) {
  // clang-format off
  static const ComponentAt crud = {
      .name = 264, .id = 519, .level = 524, .increment = 526, .comment = 528, .drivers = 56, .devinherit = 783,
      .devrated = 839, .devrating = 895, .devvalue = 952, .mninherit = 1176, .mnsameasdev = 1232, .mnrating = 1344,
      .brakinherit = 1624, .brak = 1626, .aasetting = 1628, .pactinherit = 1656, .amcfinherit = 1660,
      .adaptinherit = 1664, .cpiinherit = 1674, .cpi = 1675, .pcafinherit = 1676, .pcaf = 1680, .influence = 1684,
      .langinherit = 1744, .language = 1748, .fpcount = 1750, .dsi = 1800, .costinherit = 28800, .costperpm = 28808,
      .labormix = 28840, .labormixpercent = 28848, .phasesStored = 8};
  static const ComponentAt version6 = {
      .name = 260, .id = 515, .level = 520, .increment = 522, .comment = 524, .drivers = 44, .devinherit = 779,
      .devrated = 823, .devrating = 867, .devvalue = 912, .mninherit = 1088, .mnsameasdev = 1132, .mnrating = 1220,
      .brakinherit = 1440, .brak = 1442, .aasetting = 1444, .pactinherit = 1472, .amcfinherit = 1476,
      .adaptinherit = 1480, .cpiinherit = 1490, .cpi = 1491, .pcafinherit = 1492, .pcaf = 1496, .influence = 1500,
      .langinherit = 1560, .language = 1564, .fpcount = 1566, .dsi = 1608, .costinherit = 1612, .costperpm = 1620,
      .labormix = 1648, .labormixpercent = 1655, .phasesStored = 7};
  // clang-format on
  return kind == Kind::Crud ? crud : version6;
}

Record EstimateRecord(Kind kind, std::string_view name, std::string_view modelFile) {
  Record r(RecordBytes(kind));
  r.Text(0, 12, kind == Kind::Crud ? ".PELMAR crud" : ".PELMAR 6.00");
  r.Text(260, 255, name).Text(515, 4, "").Text(519, 255, "").Text(774, 255, modelFile);
  r.Fill(1032, 5, 3);   // scale factors nominal
  r.U8(1049, 1);        // the model's labour classes
  r.F32(1056, 1.0f);    // schedule factor
  r.Fill(1768, 19, 5);  // milestones of increments 2..20
  if (kind == Kind::Crud) {
    r.U8(2348, 1).U8(2349, 1);  // filters on, the model's
    // Eight phases of twenty increments make 160 words, so the effort filters at 2350 take 320
    // bytes and end where the schedule filters begin, at 2670.
    for (size_t k = 0; k < 160; ++k) r.I16(2350 + 2 * k, 100).I16(2670 + 2 * k, 100);
  }
  return r;
}

Record ComponentRecord(Kind kind, std::string_view parent, std::string_view name, int16_t level) {
  const ComponentAt& at = ComponentLayoutOf(kind);
  Record r(RecordBytes(kind));
  r.Text(0, 255, parent).Text(at.name, 255, name).Text(at.id, 4, "").Text(at.comment, 255, "");
  r.I16(at.level, level).I16(at.increment, 1);
  r.Fill(at.devinherit, at.drivers, 1).Fill(at.devrating, at.drivers, 3);
  r.Fill(at.mninherit, at.drivers, 1).Fill(at.mnrating, at.drivers, 3);
  r.U8(at.brakinherit, 1).U8(at.pactinherit, 1).U8(at.amcfinherit, 1).Fill(at.adaptinherit, 3, 1);
  r.U8(at.cpiinherit, 1).U8(at.pcafinherit, 1).F32(at.pcaf, 1.0f);
  for (size_t k = 0; k < 15; ++k) r.F32(at.influence + 4 * k, 2.5f);
  r.U8(at.langinherit, 1).U8(at.language, 1);
  // Costs are inherited in as many phases as the format stores, 8 or 7; one flag more would run
  // into the bytes after the array.
  r.Fill(at.costinherit, at.phasesStored, 1);
  return r;
}

// Each record adds 1008 little-endian words. The 32-bit sum may wrap without harm, because 65536
// divides 2^32 and the remainder stays the same. Bytes from 2274 on are not summed, so most of an
// older-format record has no influence on the result.
uint16_t WordSum(const std::vector<Record>& records) {
  uint32_t sum = 0;
  for (const Record& r : records) {
    for (size_t at = 258; at < 2274; at += 2) sum += r.bytes[at] + 256u * r.bytes[at + 1];
  }
  return static_cast<uint16_t>(sum % 65536);
}

// The cast keeps the bits: a sum of 40000 passes as -25536 and is stored as the same two bytes.
Record EndRecord(Kind kind, uint16_t sum) {
  Record r(RecordBytes(kind));
  r.U8(0, '.').I16(258, static_cast<int16_t>(sum));
  return r;
}

std::string RecordsWithoutEnd(const std::vector<Record>& records) {
  std::string file;
  for (const Record& r : records) file.append(r.bytes.begin(), r.bytes.end());
  return file;
}

std::string FileBytes(Kind kind, const std::vector<Record>& records, int sumDelta) {
  std::string file = RecordsWithoutEnd(records);
  // The delta is added before narrowing, so a sum of 65535 with a delta of 1 wraps to 0 and still
  // differs from the right one.
  const Record end = EndRecord(kind, static_cast<uint16_t>(WordSum(records) + sumDelta));
  file.append(end.bytes.begin(), end.bytes.end());
  return file;
}

}  // namespace oldfiles_test
