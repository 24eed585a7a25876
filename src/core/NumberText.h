#pragma once
// Fixed-width number formatting and the strict number parsers. Every number the
// system shows, prints or writes passes through a formatter; every number it
// reads passes through a parser.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace core {

// 10^0 .. 10^12 in single precision (10^11 and 10^12 are held as
// 99,999,997,952 and 999,999,995,904). FormatReal compares against these values.
inline constexpr float PowersOfTen[13] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f,  1e5f,  1e6f,
                                          1e7f, 1e8f, 1e9f, 1e10f, 1e11f, 1e12f};

// Parsers: true when the text is accepted; the value is set only then.
// 1..12 characters: an optional sign, then digits; a blank ends the number.
bool ParseLongInt(std::string_view text, int32_t& value);
// As ParseLongInt, accepted only within -32,768 .. 32,767.
bool ParseShortInt(std::string_view text, int16_t& value);
// 1..12 characters: an optional sign or a leading ".", digits, at most one
// "."; after the point a blank ends the number.
bool ParseSingle(std::string_view text, float& value);
bool ParseDouble(std::string_view text, double& value);

// Right-aligned in exactly the width (at most 12), rounded half away from
// zero; the width in asterisks when the value does not fit.
std::string FormatReal(int width, int decimals, double value);
// A number field that reads back: FormatReal(width, decimals, value) when
// `readsBack` takes that text (leading blanks cut) to the very value that is
// held; otherwise the fewest more decimals that do, then fewer, right-aligned
// in the width or wider where the digits need it. When no form reads back,
// the stated form, or the first one without asterisks when it shows them.
std::string FormatRealReadingBack(int width, int decimals, double value,
                                  const std::function<bool(const std::string&)>& readsBack);
// FormatReal with "," between groups of three integer digits; the separators
// widen the text. Asterisks stay as they are.
std::string FormatRealGrouped(int width, int decimals, float value);
// Decimal digits right-aligned in exactly the width; the width in asterisks
// when the value has more digits. A negative value gets a leading "-".
std::string FormatInt(int64_t value, int width);
// FormatInt with "," between groups of three digits counted from the right.
std::string FormatIntGrouped(int64_t value, int width);

// The smallest 16-bit integer not below the value (held to the 16-bit range).
int16_t CeilSmallInt(float value);
uint8_t LowByte(uint16_t value);
uint8_t HighByte(uint16_t value);

}  // namespace core
