// The description of a size distribution that the hints show.
#include <gtest/gtest.h>

#include "core/EstimateDisplay.h"

namespace {

// Fills just the fields that belong to the shape and ignores the other arguments. A shape without
// a case, such as 5, keeps its number and gets the first value as its point value.
core::DistributionRecord Shaped(uint8_t shape, double a, double b, double c = 0, double d = 0) {
  core::DistributionRecord r;
  r.shape = shape;
  switch (shape) {
    case core::kShapeUniform: r.uniformMin = a, r.uniformMax = b; break;
    case core::kShapeTriangular: r.triangularMin = a, r.triangularLikely = b, r.triangularMax = c; break;
    case core::kShapeTrapezoidal:
      r.trapezoidMin = a, r.trapezoidLower = b, r.trapezoidUpper = c, r.trapezoidMax = d;
      break;
    case core::kShapeNormal: r.normalMean = a, r.normalSd = b; break;
    default: r.pointValue = a;
  }
  return r;
}

TEST(DistributionText, EachShapeAndItsLimits) {
  // Values are rounded to whole numbers, so 12.5 shows as 13. The nine digits of 123456789 don't
  // fit and become eight asterisks. A point value or an unknown shape gives no text; the others
  // end in a full stop and two blanks, ready for more text to follow.
  const std::pair<core::DistributionRecord, std::string> cases[] = {
      {Shaped(core::kShapeUniform, 100, 200), "Uniform(100,200).  "},
      {Shaped(core::kShapeTriangular, 1000, 2000, 3000), "Triangular(1000,2000,3000).  "},
      {Shaped(core::kShapeTrapezoidal, 1, 2, 3, 4), "Trapezoidal(1,2,3,4).  "},
      {Shaped(core::kShapeNormal, 500, 12.5), "Normal(500,13).  "},  // half away from zero
      {Shaped(core::kShapeUniform, 0, 123456789), "Uniform(0,********).  "},
      {Shaped(core::kShapePoint, 700, 0), ""},
      {Shaped(5, 700, 0), ""},
  };
  for (const auto& [record, text] : cases) EXPECT_EQ(core::DistributionText(record), text);
}

}  // namespace
