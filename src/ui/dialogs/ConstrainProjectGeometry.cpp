/*
 * Turns the SCED curve's schedule fractions and effort multipliers into pixels, slider positions
 * and texts, with no widgets or stored state. ScanCurve gives the extremes of the curve, and the
 * graph and slider functions scale a value between those extremes. The slider functions work in
 * pairs: a maximum is computed from the range first, then the same maximum is passed in to turn
 * values into positions and back. The divisions need a range that spans more than one point.
 */
#include "ui/dialogs/ConstrainProjectGeometry.h"

#include <algorithm>
#include <cmath>

#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/TextHelpers.h"

namespace ui {

namespace {

constexpr int kNominal = 3;
constexpr int kOutside = 6;  // how far the target may stand outside the frame

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Nearest(float value) { return static_cast<int>(std::nearbyint(value)); }

// The share of the way from `from` to `to`, times the steps.
int Steps(float value, float from, float to, int steps) { return Nearest((value - from) / (to - from) * steps); }

}  // namespace

// A 400 by 300 image gives right 389, bottom 279, width 347 and height 270; both edges count as
// part of the frame.
GraphFrame GraphFrameFor(int imageWidth, int imageHeight) {
  GraphFrame f;
  f.right = static_cast<int16_t>(imageWidth - 11);
  f.bottom = static_cast<int16_t>(imageHeight - 21);
  f.width = static_cast<int16_t>(f.right - f.left + 1);
  f.height = static_cast<int16_t>(f.bottom - f.top + 1);
  return f;
}

bool RatingDefined(const tradeoff::ScedCurve& curve, int rating) {
  return curve.em[rating] >= models::kUndefinedMultiplier;
}

CurveRange ScanCurve(const tradeoff::ScedCurve& curve) {
  CurveRange r;
  for (int rating = 0; rating < models::kRatingCount; ++rating) {
    // An undefined rating would drag the minimum down to its placeholder. With no rating defined,
    // the range keeps its starting values, where the minimum exceeds the maximum.
    if (!RatingDefined(curve, rating)) continue;
    r.emmin = std::min(r.emmin, curve.em[rating]);
    r.emmax = std::max(r.emmax, curve.em[rating]);
    r.fmin = std::min(r.fmin, curve.s[rating]);
    r.fmax = std::max(r.fmax, curve.s[rating]);
  }
  return r;
}

QPoint GraphPoint(const GraphFrame& frame, const CurveRange& range, float f, float em) {
  // Pixel rows grow downwards, so the effort range is passed from largest to smallest, which puts
  // the largest multiplier at the top.
  return {frame.left + Steps(f, range.fmin, range.fmax, frame.width - 1),
          frame.top + Steps(em, range.emmax, range.emmin, frame.height - 1)};
}

QPoint TargetCentre(const GraphFrame& frame, const CurveRange& range, float f, float em) {
  QPoint p = GraphPoint(frame, range, f, em);
  if (p.x() > frame.right) p.setX(frame.right + kOutside);
  if (p.y() > frame.bottom) p.setY(frame.bottom + kOutside);
  if (p.x() < frame.left) p.setX(frame.left - kOutside);
  if (p.y() < frame.top) p.setY(frame.top - kOutside);
  return p;
}

QPoint RatingLabelAt(const GraphFrame& frame, QPoint point, int rating, int textWidth) {
  int x = point.x() < frame.right / 2 ? point.x() + 10 : point.x() - 10;
  // Nominal is centred on its point, whichever half it lies in; the right edge is checked
  // afterwards so that it holds for this case too.
  if (rating == kNominal) x = point.x() - 5;
  if (x + textWidth > frame.right - 5) x = frame.right - 5 - textWidth;
  return {x, std::max(point.y() - 25, frame.top + 10)};
}

// Rounding to whole hundredths first makes the steps even: a range of 0.75 to 1.60 gives 85, so
// 171 positions and 170 steps.
int DurationSliderMaximum(const CurveRange& range) { return Nearest((range.fmax - range.fmin) * 100.0f) * 2 + 1; }

int EffortSliderMaximum(const CurveRange& range) { return Nearest((range.emmax - range.emmin) * 100.0f) * 10 + 1; }

int DurationSliderPosition(const CurveRange& range, int maximum, float f) {
  return Steps(f, range.fmin, range.fmax, maximum - 1) + 1;
}

int EffortSliderPosition(const CurveRange& range, int maximum, float em) {
  return Steps(em, range.emmax, range.emmin, maximum - 1) + 1;
}

float ScheduleAtPosition(const CurveRange& range, int maximum, int position) {
  // Position 1 gives fmin and the maximum gives fmax, the reverse of DurationSliderPosition up to
  // rounding.
  return range.fmin + (range.fmax - range.fmin) * static_cast<float>(position - 1) / static_cast<float>(maximum - 1);
}

float MultiplierAtPosition(const CurveRange& range, int maximum, int position) {
  return range.emmax -
         (range.emmax - range.emmin) * static_cast<float>(position - 1) / static_cast<float>(maximum - 1);
}

std::string EffortAxisText(float effort, float maximumEffort, bool personHours, float multiplier) {
  std::string text;
  if (personHours) {
    text = core::FormatEffort(6, 0, effort);
  } else if (maximumEffort < 1000.0f) {
    text = core::FormatReal(5, 1, effort);
  } else if (maximumEffort < 100000.0f) {
    text = core::TrimLeading(core::FormatRealGrouped(11, 0, effort));
  } else {
    text = core::TrimLeading(core::FormatReal(6, 0, effort));
  }
  if (!text.empty() && text.front() == '*') text = core::FormatRealGrouped(3, 0, multiplier * 100.0f) + " %";
  return text;
}

std::string DurationAxisText(float months) { return core::TrimLeading(core::FormatRealGrouped(10, 1, months)); }

std::string ScedLine(float em, float scheduleFactor) {
  return "SCED " + core::FormatReal(7, 5, em) + " " + core::FormatReal(7, 3, scheduleFactor * 100.0f);
}

std::string PhaseRangeText(int first, int last) {
  std::string text = core::ModelPhaseAbbrev(first);
  for (int p = first + 1; p <= last; ++p) {
    if (core::PhaseEnabled(p)) text.append("+").append(core::ModelPhaseAbbrev(p));
  }
  return text;
}

}  // namespace ui
