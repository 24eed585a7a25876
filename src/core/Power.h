#pragma once
// The power function of the effort and schedule equations, with its failure
// state, and the guarded division that the result accessors share.
#include <cstdint>

namespace core {

// base ^ exponent, stored in single precision. state 0 on success; 3 for a
// negative base or a result that is not a finite single-precision value
// (result 0 then). An exponent of 0 gives 1, a base of 0 gives 0.
void Power(float& result, uint8_t& state, float base, float exponent);
// The same with a success flag.
void TryPower(float& result, bool& ok, float base, float exponent);

// dividend / divisor in single precision: 0 when the divisor is 0, 1e37 when
// it is below 1e-30.
float SafeDivide(float dividend, float divisor);

// Stores a value computed in double into a single-precision result. false
// when the value is not finite or lies outside the single-precision range, so
// that the caller can report the numbered state instead of storing it.
bool StoreSingle(float& target, double value);

}  // namespace core
