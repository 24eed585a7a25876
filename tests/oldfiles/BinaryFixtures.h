#pragma once
// A small generator of older binary estimate files for the tests. It knows the
// two record layouts only from their byte tables: every field is put at its
// offset, little-endian, and the end record gets the word sum of the checksum
// region, computed here on its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace oldfiles_test {

enum class Kind { Crud, Version6 };

size_t RecordBytes(Kind kind);

// One fixed-size record, all bytes zero until set.
class Record {
 public:
  explicit Record(size_t size) : bytes(size, 0) {}

  Record& Text(size_t at, size_t width, std::string_view text);  // blank-padded
  Record& U8(size_t at, uint8_t value);
  Record& Fill(size_t at, size_t count, uint8_t value);
  Record& I16(size_t at, int16_t value);
  Record& I32(size_t at, int32_t value);
  Record& F32(size_t at, float value);
  Record& F64(size_t at, double value);

  std::vector<uint8_t> bytes;
};

// Offsets of the component fields that the tests set, by format.
struct ComponentAt {
  size_t name, id, level, increment, comment;
  size_t drivers;
  size_t devinherit, devrated, devrating, devvalue, mninherit, mnsameasdev, mnrating;
  size_t brakinherit, brak, aasetting, pactinherit, amcfinherit, adaptinherit, cpiinherit, cpi;
  size_t pcafinherit, pcaf, influence, langinherit, language, fpcount, dsi;
  size_t costinherit, costperpm, labormix, labormixpercent;
  size_t phasesStored;  // 8 in the older format, 7 in version 6
};
const ComponentAt& ComponentLayoutOf(Kind kind);

// A valid estimate record: the tag, the texts, settings at their defaults
// (milestones 5, filters 100, schedule factor 1.0).
Record EstimateRecord(Kind kind, std::string_view name, std::string_view modelFile = ":cocomo_II.2000_Waterfall");

// A valid component record: every setting inherited, ratings nominal,
// language 1, increment 1. The parent name is "+" for the top component.
Record ComponentRecord(Kind kind, std::string_view parent, std::string_view name, int16_t level);

// The word sum of bytes 258..2273 of the records.
uint16_t WordSum(const std::vector<Record>& records);
// An end record holding the sum.
Record EndRecord(Kind kind, uint16_t sum);
// The records, followed by an end record with their sum (plus sumDelta).
std::string FileBytes(Kind kind, const std::vector<Record>& records, int sumDelta = 0);
// The records without an end record.
std::string RecordsWithoutEnd(const std::vector<Record>& records);

}  // namespace oldfiles_test
