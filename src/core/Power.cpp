#include "core/Power.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace core {

namespace {

// The passes of a calculation raise the same sizes and efforts to the same
// exponents again and again (the nominal and the real sweep, whole project
// and single increment alike); the last results are kept per thread, keyed by
// the exact bits of base and exponent, so the answer is the computed one.
struct PowerMemo {
  struct Entry {
    uint64_t key = 0;
    float result = 0.0f;
    bool ok = false;
    bool used = false;
  };
  std::array<Entry, 16> entries{};
};

thread_local PowerMemo memo;

uint64_t MemoKey(float base, float exponent) {
  return (uint64_t{std::bit_cast<uint32_t>(base)} << 32) | std::bit_cast<uint32_t>(exponent);
}

// base ^ exponent for a finite positive base and a finite non-zero exponent.
bool RaisePositive(float& result, float base, float exponent) {
  const long double value = std::exp(static_cast<long double>(exponent) * std::log(static_cast<long double>(base)));
  return StoreSingle(result, static_cast<double>(value));
}

}  // namespace

bool StoreSingle(float& target, double value) {
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    return false;
  }
  target = static_cast<float>(value);
  return true;
}

void Power(float& result, uint8_t& state, float base, float exponent) {
  result = 0.0f;
  state = 0;
  if (std::isnan(base) || std::isnan(exponent) || base < 0.0f) {
    state = 3;
    return;
  }
  if (exponent == 0.0f) {
    result = 1.0f;
    return;
  }
  if (base == 0.0f) return;
  if (!std::isfinite(base) || !std::isfinite(exponent)) {
    state = 3;
    return;
  }
  const uint64_t key = MemoKey(base, exponent);
  PowerMemo::Entry& entry = memo.entries[(key ^ (key >> 29) ^ (key >> 41)) % memo.entries.size()];
  if (!entry.used || entry.key != key) {
    entry.ok = RaisePositive(entry.result, base, exponent);
    entry.key = key;
    entry.used = true;
  }
  if (entry.ok) {
    result = entry.result;
  } else {
    result = 0.0f;
    state = 3;
  }
}

void TryPower(float& result, bool& ok, float base, float exponent) {
  uint8_t state = 0;
  Power(result, state, base, exponent);
  ok = state == 0;
}

float SafeDivide(float dividend, float divisor) {
  if (divisor == 0.0f) return 0.0f;
  if (divisor < 1e-30f) return 1e37f;
  float quotient = 0.0f;
  if (!StoreSingle(quotient, static_cast<double>(dividend) / divisor)) return 1e37f;
  return quotient;
}

}  // namespace core
