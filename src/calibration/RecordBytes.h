#pragma once
// Little-endian fields of the history records at byte offsets, read and
// written one by one (never by copying a structure's memory).
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace calibration {

inline void PutBytes(uint8_t* data, std::size_t at, uint64_t value, int count) {
  for (int k = 0; k < count; ++k) data[at + k] = static_cast<uint8_t>(value >> (8 * k));
}
inline uint64_t GetBytes(const uint8_t* data, std::size_t at, int count) {
  uint64_t v = 0;
  for (int k = 0; k < count; ++k) v |= static_cast<uint64_t>(data[at + k]) << (8 * k);
  return v;
}
inline void PutF32(uint8_t* data, std::size_t at, float v) { PutBytes(data, at, std::bit_cast<uint32_t>(v), 4); }
inline void PutF64(uint8_t* data, std::size_t at, double v) { PutBytes(data, at, std::bit_cast<uint64_t>(v), 8); }
inline float GetF32(const uint8_t* data, std::size_t at) {
  return std::bit_cast<float>(static_cast<uint32_t>(GetBytes(data, at, 4)));
}
inline double GetF64(const uint8_t* data, std::size_t at) { return std::bit_cast<double>(GetBytes(data, at, 8)); }
inline int16_t GetI16(const uint8_t* data, std::size_t at) { return static_cast<int16_t>(GetBytes(data, at, 2)); }
inline int32_t GetI32(const uint8_t* data, std::size_t at) { return static_cast<int32_t>(GetBytes(data, at, 4)); }

template <std::size_t N>
void PutChars(uint8_t* data, std::size_t at, const std::array<char, N>& chars) {
  std::copy(chars.begin(), chars.end(), data + at);
}
// Copies `count` bytes (at most N) into the start of the characters.
template <std::size_t N>
void GetChars(const uint8_t* data, std::size_t at, std::array<char, N>& chars, std::size_t count = N) {
  std::copy(data + at, data + at + std::min(count, N), chars.begin());
}

}  // namespace calibration
