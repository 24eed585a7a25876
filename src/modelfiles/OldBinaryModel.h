#pragma once
// Model files of the earlier version: one binary record of 22,360 bytes that
// begins with ".PELMAR 6.00". They are read (never written): the record's
// checksum is checked, every count, index and rating in it is checked against
// the bounds of the current model record, and it is converted field by field.
#include <array>
#include <cstdint>
#include <string>

#include "models/ModelRecord.h"

namespace modelfiles {

inline constexpr const char* kOldBinarySignature = ".PELMAR 6.00";
inline constexpr std::size_t kOldBinaryRecordSize = 22360;
using OldBinaryRecord = std::array<uint8_t, kOldBinaryRecordSize>;

// The 16-bit wrap-around sum of the little-endian words at offsets 260, 262,
// ..., 22336; a sound record holds it at offset 258.
uint16_t V6ModelChecksum(const OldBinaryRecord& old);
uint16_t V6StoredChecksum(const OldBinaryRecord& old);

// 0 when every count, index, rating, bound and real of the old record can be
// used in the current model record; else error 32, and `fault` (when given)
// names the first field that cannot, with its value and what it may hold.
int16_t CheckV6BinaryModel(const OldBinaryRecord& old, std::string* fault = nullptr);
// Fills the record from a checked old record: first the defaults of the fields
// the old record lacks, then the old record's fields.
void ConvertV6BinaryModel(const OldBinaryRecord& old, models::ModelRecord& record);

// The binary branch of DBLoad. Errors: 24 the file cannot be opened (`held`
// then says what held it, when another process did past the wait), 25 it is
// shorter than one record, 26 checksum, 32 a field out of bounds (`fault` then
// says which, as CheckV6BinaryModel does).
void ReadOldBinaryModel(const std::string& path, models::ModelRecord& record, int16_t& error, std::string& held,
                        std::string& fault);

}  // namespace modelfiles
