// The power function of the equations and the guarded division.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Power.h"

namespace {

// Each case runs through both Power and TryPower. State 0 means a usable result and 3 a failure,
// and a failure leaves 0 in the result.
TEST(Power, ResultsAndFailureStates) {
  struct Case {
    const char* name;
    float base, exponent;
    float expected;
    uint8_t state;
  } cases[] = {
      {"32 KDSI organic", 32.0f, 1.05f, 38.05462f, 0},
      {"square root", 2.0f, 0.5f, 1.4142135f, 0},
      {"exponent 0 gives 1", 7.5f, 0.0f, 1.0f, 0},
      {"0 to the 0 gives 1", 0.0f, 0.0f, 1.0f, 0},
      {"base 0 gives 0", 0.0f, 1.2f, 0.0f, 0},
      {"negative base fails", -1.0f, 2.0f, 0.0f, 3},
      {"negative base fails even with exponent 0", -1.0f, 0.0f, 0.0f, 3},
      {"beyond the single range fails", 1e30f, 10.0f, 0.0f, 3},
      {"infinite base fails", INFINITY, 1.0f, 0.0f, 3},
      {"NaN exponent fails", 2.0f, NAN, 0.0f, 3},
      {"tiny results underflow quietly", 1e-30f, 10.0f, 0.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Start values that no case expects, so a call that leaves an output untouched fails the
    // checks.
    float result = -1.0f;
    uint8_t state = 99;
    core::Power(result, state, c.base, c.exponent);
    EXPECT_EQ(state, c.state);
    // The tolerance is relative, about 0.000038 for 38.05462; an expected 0 must be met exactly.
    EXPECT_NEAR(result, c.expected, std::fabs(c.expected) * 1e-6f);
    bool ok = false;
    core::TryPower(result, ok, c.base, c.exponent);
    EXPECT_EQ(ok, c.state == 0);
  }
}

// 5 / 1e-31 would still fit a float at 5e31, yet 1e37 is expected: a tiny divisor alone triggers
// the large value, while an exact 0 gives 0.
TEST(SafeDivide, GuardsSmallAndZeroDivisors) {
  struct Case {
    float dividend, divisor, expected;
  } cases[] = {
      {5, 0, 0},
      {5, 1e-31f, 1e37f},
      {5, 2, 2.5f},
      {0, 4, 0},
      {3e38f, 1e-29f, 1e37f},  // overflow is reported as the large value, never infinity
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::SafeDivide(c.dividend, c.divisor), c.expected) << c.dividend << " / " << c.divisor;
  }
}

}  // namespace
