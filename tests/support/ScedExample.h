#pragma once
// The SCED table of the COCOMO II example: Very Low .. Very High defined at
// S = 0.75 0.85 1.00 1.30 1.60 with EM = 1.43 1.14 1.00 1.00 1.00; Extra Low
// and Extra High hold 0 in both tables.
#include "core/ScheduleTradeoff.h"

namespace test_support {

inline tradeoff::ScedCurve ExampleScedCurve() {
  tradeoff::ScedCurve c;
  c.s = {0.0f, 0.75f, 0.85f, 1.00f, 1.30f, 1.60f, 0.0f, 0.0f};
  c.em = {0.0f, 1.43f, 1.14f, 1.00f, 1.00f, 1.00f, 0.0f, 0.0f};
  return c;
}

}  // namespace test_support
