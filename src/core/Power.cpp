/*
 * Computes powers and quotients in wider precision and narrows them through one range check, so an
 * overflow becomes a failure state or a cap instead of an infinity.
 */
#include "core/Power.h"

#include <cmath>
#include <limits>

namespace core {

bool StoreSingle(float& target, double value) {
  // A false return leaves target as it was. 1e39 is refused, since a float ends near 3.4e38.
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
  // Tested before the zero base, so 0 to the power 0 gives 1.
  if (exponent == 0.0f) {
    result = 1.0f;
    return;
  }
  if (base == 0.0f) return;
  if (!std::isfinite(base) || !std::isfinite(exponent)) {
    state = 3;
    return;
  }
  // exp(exponent * log(base)) needs the positive, finite base that the checks above ensure.
  long double value = std::exp(static_cast<long double>(exponent) *
                               std::log(static_cast<long double>(base)));
  if (!StoreSingle(result, static_cast<double>(value))) {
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
