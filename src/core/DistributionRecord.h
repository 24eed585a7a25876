#pragma once
// The distribution of an uncertain size input: a point value or one of four
// shapes with their parameters. Every component carries one for its size in
// source lines and one per size-driver cell. Each shape keeps its own set of
// parameters, so switching the shape does not lose the others.
//
// The record is 104 bytes in the older binary estimate files (shape byte, seven
// bytes of padding, then the twelve doubles below in this order); readers and
// writers handle it field by field.
#include <cstdint>

namespace core {

enum DistributionShape : uint8_t {
  kShapePoint = 0,
  kShapeUniform = 1,
  kShapeTriangular = 2,
  kShapeTrapezoidal = 3,
  kShapeNormal = 4,
};

struct DistributionRecord {
  uint8_t shape = kShapePoint;
  double pointValue = 0;          // shape 0
  double uniformMin = 0;          // shape 1
  double uniformMax = 0;
  double triangularMin = 0;       // shape 2
  double triangularLikely = 0;
  double triangularMax = 0;
  double trapezoidMin = 0;        // shape 3
  double trapezoidLower = 0;      // lower most likely
  double trapezoidUpper = 0;      // upper most likely
  double trapezoidMax = 0;
  double normalMean = 0;          // shape 4
  double normalSd = 0;

  bool operator==(const DistributionRecord&) const = default;
};

}  // namespace core
