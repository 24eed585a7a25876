#include "core/Sampling.h"

#include <cmath>
#include <string>

#include "core/DebugLog.h"

namespace core {

namespace {

uint32_t seed = 0;

// A rejection loop that has not accepted a value after this many tries can
// only be caught on a grid of single-precision values that holds no
// acceptable point; it ends with the draw's fallback value.
constexpr long kMaxTries = 1000000;

void DebugLine(const char* text) {
  if (DebugEnabled) DebugLog(text);
}

// A value outside the single-precision range is a floating-point fault.
bool FitsSingle(double x) {
  return std::isfinite(x) && std::fabs(x) <= 3.4028234663852886e38;
}

float NormalFallback(float mean) {
  DebugLine("Bad inputs to RandomNormal()");
  return mean < 0.0f ? 0.0f : mean;
}

float TriangularFallback(float likely) {
  DebugLine("Bad inputs to RandomTriangular()");
  return likely;
}

float TrapezoidalFallback(float min, float max) {
  DebugLine("Bad inputs to RandomTrapezoidal()");
  double mid = (static_cast<double>(min) + max) / 2.0;
  return FitsSingle(mid) ? static_cast<float>(mid) : min;
}

// Acceptance weight of x for a triangle with apex at likely.
double TriangleWeight(double x, double min, double likely, double max) {
  if (min == likely) return (max - x) / (max - likely);
  if (likely == max) return (x - min) / (likely - min);
  if (x < likely) return (x - min) / (likely - min);
  return (max - x) / (max - likely);
}

// Acceptance weight of x for a trapezoid; the flat top always accepts.
double TrapezoidWeight(double x, double min, double lower, double upper, double max) {
  if (x < lower) return min == lower ? 0.0 : (x - min) / (lower - min);
  if (x < upper) return 2.0;
  return upper == max ? 0.0 : (max - x) / (max - upper);
}

}  // namespace

double NextRandom() {
  seed = seed * 134775813u + 1u;
  return static_cast<double>(seed) / 4294967296.0;
}

uint32_t RandomSeed() { return seed; }

void SetRandomSeed(uint32_t value) { seed = value; }

void ResetRandomGenerator() { seed = 0; }

float RandomUniform(float min, float max) {
  double u = NextRandom();
  double x = min + u * (static_cast<double>(max) - min);
  if (!FitsSingle(x)) return min;
  return static_cast<float>(x);
}

float RandomNormal(float mean, float sd) {
  if (!(sd > 0.0f)) return mean;
  const double m = mean;
  const double s = sd;
  // Every candidate lies below mean + 4 sd; when that bound is not above 0 no
  // candidate can ever be non-negative.
  if (!FitsSingle(m + 4.0 * s) || !(m + 4.0 * s > 0.0)) return NormalFallback(mean);
  for (long tries = 0; tries < kMaxTries; ++tries) {
    double x = (NextRandom() - 0.5) * s * 8.0 + m;
    float xs = static_cast<float>(x);
    if (xs < 0.0f) continue;
    double d = xs - m;
    if (NextRandom() < std::exp(-(d * d) / (2.0 * s * s))) return xs;
  }
  return NormalFallback(mean);
}

float RandomTriangular(float min, float likely, float max) {
  if (!(max >= likely && likely >= min)) {
    DebugLine("Bad inputs to RandomTriangular()");
    return min;
  }
  if (min == likely && likely == max) return likely;
  if (!FitsSingle(static_cast<double>(max) - min)) return TriangularFallback(likely);
  for (long tries = 0; tries < kMaxTries; ++tries) {
    float x = RandomUniform(min, max);
    double g = TriangleWeight(x, min, likely, max);
    if (NextRandom() < g) return x;
  }
  return TriangularFallback(likely);
}

float RandomTrapezoidal(float min, float lower, float upper, float max) {
  if (!(max >= upper && upper >= lower && lower >= min)) {
    DebugLine("Bad inputs to RandomTrapezoidal()");
    return min;
  }
  if (min == lower && lower == upper && upper == max) return min;
  if (lower == upper) {
    if (min != lower && upper != max) return RandomTriangular(min, lower, max);
    if (min == lower) return RandomTriangular(lower, upper, max);
    return RandomTriangular(min, lower, upper);
  }
  if (min == lower && upper == max) return RandomUniform(lower, upper);
  if (!FitsSingle(static_cast<double>(max) - min)) return TrapezoidalFallback(min, max);
  for (long tries = 0; tries < kMaxTries; ++tries) {
    float x = RandomUniform(min, max);
    double g = TrapezoidWeight(x, min, lower, upper, max);
    if (NextRandom() < g) return x;
  }
  return TrapezoidalFallback(min, max);
}

double TrapezoidMean(double a, double b, double c, double d) {
  double q = 3.0 * (c + d - a - b);
  if (q < 0.00001) return a;
  return ((c + d) * (c + d) - c * d - ((a + b) * (a + b) - a * b)) / q;
}

}  // namespace core
