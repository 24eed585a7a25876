// The random generator and the draws of the Monte Carlo trials.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Sampling.h"

namespace {

using core::NextRandom;
using core::ResetRandomGenerator;

// The seed advances before the value is formed, so the first draw after a reset is 1 / 2^32 and
// not 0. RandomSeed then reports the seed behind the draw just made.
TEST(RandomGenerator, FollowsTheLinearCongruentialSequenceFromSeedZero) {
  ResetRandomGenerator();
  // seed(n+1) = seed(n) * 134775813 + 1 mod 2^32, value = seed / 2^32, worked by hand.
  const uint32_t seeds[] = {1u, 134775814u, 3698175007u};
  for (uint32_t s : seeds) {
    EXPECT_DOUBLE_EQ(NextRandom(), s / 4294967296.0);
    EXPECT_EQ(core::RandomSeed(), s);
  }
}

TEST(RandomGenerator, ValuesStayInsideTheUnitInterval) {
  ResetRandomGenerator();
  for (int i = 0; i < 100000; ++i) {
    double u = NextRandom();
    ASSERT_GE(u, 0.0);
    // The bound is strict: the largest seed, 2^32 - 1, gives a double just below 1, but a float
    // would round it up to 1.
    ASSERT_LT(u, 1.0);
  }
}

struct Range {
  float lo, hi;
  double mean;
};

// Draws n values from a fresh generator, so each case sees the same random stream and its mean
// repeats from run to run. The mean field holds the running sum until the division at the end, so
// n must be above 0.
Range Sample(int n, float (*draw)(const std::vector<float>&), const std::vector<float>& args) {
  ResetRandomGenerator();
  // The bounds start crossed and far outside the values in use, so the first draw replaces both.
  Range r{1e30f, -1e30f, 0.0};
  for (int i = 0; i < n; ++i) {
    float x = draw(args);
    r.lo = std::min(r.lo, x);
    r.hi = std::max(r.hi, x);
    r.mean += x;
  }
  r.mean /= n;
  return r;
}

// These adapters give draws with two, three or four parameters one signature, so a table can hold
// them. They index the vector unchecked: each case must supply as many values as its adapter
// reads.
float Uniform(const std::vector<float>& a) { return core::RandomUniform(a[0], a[1]); }
float Triangular(const std::vector<float>& a) { return core::RandomTriangular(a[0], a[1], a[2]); }
float Trapezoidal(const std::vector<float>& a) {
  return core::RandomTrapezoidal(a[0], a[1], a[2], a[3]);
}
float Normal(const std::vector<float>& a) { return core::RandomNormal(a[0], a[1]); }

struct ShapeCase {
  const char* name;
  float (*draw)(const std::vector<float>&);
  std::vector<float> args;
  float lo, hi;        // every draw lies in [lo, hi]
  double mean;         // the distribution's mean
  double tolerance;    // allowed distance of the mean of 20,000 draws
};

// A triangle's mean is the average of its three points, (0 + 30 + 90) / 3 = 40. For normal 1000 /
// 600 the upper bound is 1000 + 4 * 600 = 3400, and cutting off the negative side lifts the mean
// from 1000 to about 1062.6.
TEST(RandomDraws, StayInsideTheirSupportAndCentreOnTheMean) {
  const ShapeCase cases[] = {
      {"uniform", Uniform, {1000, 3000}, 1000, 3000, 2000, 15},
      {"triangle", Triangular, {0, 30, 90}, 0, 90, 40, 0.6},
      {"triangle, min = likely (falling side only)", Triangular, {0, 0, 90}, 0, 90, 30, 0.6},
      {"triangle, likely = max (rising side only)", Triangular, {0, 90, 90}, 0, 90, 60, 0.6},
      {"trapezoid 10 10 20 20 is uniform", Trapezoidal, {10, 10, 20, 20}, 10, 20, 15, 0.1},
      {"trapezoid 0 10 20 30", Trapezoidal, {0, 10, 20, 30}, 0, 30, 15, 0.2},
      {"trapezoid with a flat top at the start", Trapezoidal, {0, 0, 10, 30}, 0, 30,
       core::TrapezoidMean(0, 0, 10, 30), 0.25},
      {"normal 1000 / 600 never negative, within four sd", Normal, {1000, 600}, 0, 3400, 1062.6, 20},
      {"normal 5000 / 100", Normal, {5000, 100}, 4600, 5400, 5000, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Range r = Sample(20000, c.draw, c.args);
    EXPECT_GE(r.lo, c.lo);
    EXPECT_LE(r.hi, c.hi);
    EXPECT_NEAR(r.mean, c.mean, c.tolerance);
  }
}

// With the apex at 0, about 5/9 of the draws fall below 30 and 1/9 at 60 or above, near 5556
// against 1111. The factor 3 sits well below that ratio of 5; the apex at 90 mirrors it.
TEST(RandomDraws, TriangleSidesFollowTheApex) {
  // Falling side only: more draws in the lower third than in the upper third;
  // rising side only: the other way round.
  struct Case {
    float likely;
    bool lowerHeavier;
  } cases[] = {{0, true}, {90, false}};
  for (const auto& c : cases) {
    ResetRandomGenerator();
    int low = 0, high = 0;
    for (int i = 0; i < 10000; ++i) {
      float x = core::RandomTriangular(0, c.likely, 90);
      if (x < 30) ++low;
      if (x >= 60) ++high;
    }
    EXPECT_EQ(low > 3 * high, c.lowerHeavier) << low << " " << high;
    EXPECT_EQ(high > 3 * low, !c.lowerHeavier) << low << " " << high;
  }
}

// Compares the draws one by one, not their statistics, so a trapezoid with lower equal to upper
// must use up random numbers just as the triangle does.
TEST(RandomDraws, TrapezoidWithOnePeakDrawsExactlyAsTheTriangle) {
  struct Case {
    float min, lower, upper, max;
    float tmin, tlikely, tmax;
  } cases[] = {
      {0, 10, 10, 30, 0, 10, 30},
      {10, 10, 10, 30, 10, 10, 30},
      {0, 30, 30, 30, 0, 30, 30},
  };
  for (const auto& c : cases) {
    ResetRandomGenerator();
    std::vector<float> a, b;
    for (int i = 0; i < 200; ++i) a.push_back(core::RandomTrapezoidal(c.min, c.lower, c.upper, c.max));
    // Back to the same start, or the second series would continue the stream and differ.
    ResetRandomGenerator();
    for (int i = 0; i < 200; ++i) b.push_back(core::RandomTriangular(c.tmin, c.tlikely, c.tmax));
    EXPECT_EQ(a, b);
  }
}

// The out-of-order rows break the order in the middle: the triangle's likely value 1 lies below
// its min 5, and the trapezoid's lower corner 9 lies above its upper corner 8.
TEST(RandomDraws, DegenerateAndBadInputsGiveTheirFixedValues) {
  struct Case {
    const char* name;
    float (*draw)(const std::vector<float>&);
    std::vector<float> args;
    float expected;
  } cases[] = {
      {"triangle out of order gives min", Triangular, {5, 1, 9}, 5},
      {"triangle with equal points", Triangular, {7, 7, 7}, 7},
      {"trapezoid out of order gives min", Trapezoidal, {5, 9, 8, 10}, 5},
      {"trapezoid with equal points", Trapezoidal, {4, 4, 4, 4}, 4},
      {"normal with sd 0 gives the mean", Normal, {123, 0}, 123},
      {"normal with negative sd gives the mean", Normal, {123, -4}, 123},
      // No candidate of mean +- 4 sd can be non-negative: the draw ends with 0
      // instead of looping for ever.
      {"normal that can never be non-negative", Normal, {-5000, 100}, 0},
      {"normal that can never be non-negative, bound exactly 0", Normal, {-400, 100}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetRandomGenerator();
    EXPECT_EQ(c.draw(c.args), c.expected);
  }
}

// The highest candidate is -350 + 4 * 100 = 50, so only the sliver from 0 to 50 is allowed.
TEST(RandomDraws, NormalJustAbleToReachZeroStillDrawsNonNegativeValues) {
  ResetRandomGenerator();
  for (int i = 0; i < 50; ++i) {
    float x = core::RandomNormal(-350, 100);
    EXPECT_GE(x, 0.0f);
    EXPECT_LE(x, 50.0f);
  }
}

// The draw test above takes one of its expected means from TrapezoidMean, so these rows also
// support that case. With four equal points the centroid would be 0 / 0, hence the fixed result.
TEST(TrapezoidMean, MatchesHandWorkedValues) {
  struct Case {
    double a, b, c, d, mean;
  } cases[] = {
      {0, 10, 20, 30, 15},
      {10, 10, 20, 20, 15},
      {0, 0, 0, 30, 10},    // a triangle falling from 0: (0 + 0 + 30) / 3
      {0, 30, 30, 30, 20},  // a triangle rising to 30
      {5, 5, 5, 5, 5},      // no width: the minimum
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(core::TrapezoidMean(c.a, c.b, c.c, c.d), c.mean, 1e-9)
        << c.a << " " << c.b << " " << c.c << " " << c.d;
  }
}

}  // namespace
