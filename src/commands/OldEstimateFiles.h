#pragma once
// Estimate files of the two older binary formats. Both are a run of fixed-size
// records: the estimate record, the component records with every parent before
// its children, and an end record that carries the checksum. They are only
// read: the program writes text estimate files, and an old version-6 file is
// moved aside to ".pv6" before a text file takes its name.
//
// Records are read field by field at their offsets, little-endian. Every
// index-like byte and every value with a range is checked against the range the
// commands accept, because the checksum covers only part of a record: a record
// holding anything else is a format error (32), never an index out of its table.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace core {
struct EstimateRecord;
struct ComponentRecord;
}  // namespace core

namespace commands {

enum class OldEstimateFormat : uint8_t {
  Crud,      // ".PELMAR crud": records of 28,944 bytes
  Version6,  // ".PELMAR 6.00": records of 2,276 bytes
};

inline constexpr std::string_view kCrudFileTag = ".PELMAR crud";
inline constexpr std::string_view kVersion6FileTag = ".PELMAR 6.00";
inline constexpr size_t kCrudRecordSize = 28944;
inline constexpr size_t kVersion6RecordSize = 2276;

size_t RecordSize(OldEstimateFormat format);
std::string_view FileTag(OldEstimateFormat format);

using BinaryRecord = std::vector<uint8_t>;

// The checksum region: 1,008 little-endian words at bytes 258..2273, added to
// the running sum modulo 65,536. The end record keeps the expected sum at 258.
inline constexpr size_t kChecksumOffset = 258;
inline constexpr size_t kChecksumWords = 1008;
uint16_t RecordChecksum(uint16_t sum, const BinaryRecord& record);

// The field mappings of one record into a zero-filled estimate or a new
// component. False (and the record half copied) when a field lies outside its
// range or a text could not be written back as a command; `fault` then names
// the first such field and says what it holds and what it may hold.
bool ConvertBinaryEstimateRecord(OldEstimateFormat format, const BinaryRecord& record, core::EstimateRecord& estimate,
                                 std::string& fault);
bool ConvertBinaryComponentRecord(OldEstimateFormat format, const BinaryRecord& record,
                                  core::ComponentRecord& component, std::string& fault);

// The next record of the file into `record` (sized to the format). End: no
// whole record is left; Failed: the stream reported an error (error 25 shown).
enum class RecordRead : uint8_t { Read, End, Failed };
RecordRead ReadBinaryRecord(std::istream& file, BinaryRecord& record);

// The readers of the two formats, for a stream positioned at the start of the
// file named `fileName`. On success the new estimate is current and last in
// the estimate list and true is answered (also after the warning 66 about its
// model). On any failure the numbered error has been shown (a refused question
// shows none), nothing the reader made is left behind and the estimate list is
// unchanged. A format error (32) is told in one box that names the file, the
// record and what is wrong with it (a field, its value and its range).
bool ReadBinaryEstimate(std::istream& file, const std::string& fileName);
bool LoadVersion6Estimate(std::istream& file, const std::string& fileName);
bool ReadOldEstimate(std::istream& file, OldEstimateFormat format, const std::string& fileName);

// LOAD of an older binary estimate file found at the path, told by its first
// 12 characters: opens it, reads it with the reader of its format and, on
// success, gives the new estimate the file name as the command named it. A
// version-6 file is announced with a message. False when nothing was loaded.
bool LoadOldEstimateFile(const std::string& path, std::string_view signature, const std::string& givenName);

// Before a text estimate file is written over an existing file: a version-6
// file is first renamed to the ".pv6" extension (through the hook). When that
// rename fails, error 29 is shown and false answered, so the old file is never
// overwritten. True for any other file, and for a name that does not exist.
bool MoveOldEstimateAside(const std::string& fileName);

}  // namespace commands
