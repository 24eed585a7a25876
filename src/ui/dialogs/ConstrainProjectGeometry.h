#pragma once
// The arithmetic of the Constrain Project dialog, without widgets: the graph's
// frame on its image, the ranges of the model's SCED curve, where a choice of
// schedule fraction and effort multiplier stands on the graph, the two
// sliders' steps, the texts of the axes and the SCED line the dialog sends.
#include <QPoint>
#include <string>

#include "core/ScheduleTradeoff.h"

namespace ui {

// The rectangle the curve is drawn in, inside the image.
struct GraphFrame {
  int16_t left = 43, top = 10, right = 0, bottom = 0, width = 0, height = 0;
};
GraphFrame GraphFrameFor(int imageWidth, int imageHeight);

// The extremes of the defined ratings of the SCED curve.
struct CurveRange {
  float fmin = 1000.0f, fmax = -1.0f;
  float emmin = 10.99991f, emmax = -1.0f;
};
bool RatingDefined(const tradeoff::ScedCurve& curve, int rating);
CurveRange ScanCurve(const tradeoff::ScedCurve& curve);

// The pixel of schedule fraction f and effort multiplier em on the graph
// (the range must span both ways).
QPoint GraphPoint(const GraphFrame& frame, const CurveRange& range, float f, float em);
// The same, held to 6 pixels outside the frame: the target circle's centre.
QPoint TargetCentre(const GraphFrame& frame, const CurveRange& range, float f, float em);
// Where a rating's label starts: above its point, kept inside the frame.
QPoint RatingLabelAt(const GraphFrame& frame, QPoint point, int rating, int textWidth);

// Duration steps of 0.005 of the schedule fraction, effort steps of 0.001 of
// the multiplier; positions from 1.
int DurationSliderMaximum(const CurveRange& range);
int EffortSliderMaximum(const CurveRange& range);
int DurationSliderPosition(const CurveRange& range, int maximum, float f);
int EffortSliderPosition(const CurveRange& range, int maximum, float em);
float ScheduleAtPosition(const CurveRange& range, int maximum, int position);
float MultiplierAtPosition(const CurveRange& range, int maximum, int position);

// An effort at the end of the effort axis, judged by the largest effort; a
// text that does not fit gives the multiplier as a percentage instead.
std::string EffortAxisText(float effort, float maximumEffort, bool personHours, float multiplier);
// A duration at the end of the schedule axis, leading blanks removed.
std::string DurationAxisText(float months);

// "SCED m.mmmmm ppp.ppp": the multiplier and the schedule percentage.
std::string ScedLine(float em, float scheduleFactor);
// "RQ+PD+DD+CT+IT": the used phases from first to last (the first always).
std::string PhaseRangeText(int first, int last);

}  // namespace ui
