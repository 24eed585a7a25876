#pragma once
// The graphs of the current estimate: the three graphs over time (staffing,
// cost profile, milestones) that share one frame, legend and month axis, and
// the two graphs of the Monte Carlo trials (probability bars and cumulative
// curve). Each page routine is of the common form and draws one page.
#include <array>
#include <cstdint>

#include "core/Estimate.h"
#include "reports/PageMachinery.h"

namespace reports {

// ---- Graphs over time -------------------------------------------------------

// What the frame of a graph over time computed for its page; the bar
// routines of the same page read it.
struct TimeGraphFrame {
  int16_t W = 0;    // page width
  bool light = false;  // the light scheme (W >= 1,000: printer pages)
  int16_t HB = 0;   // header bottom (-1 with headers off)
  int16_t CW = 0;   // character width ("M"; 11 is taken as 10)
  int16_t LH = 0;   // line height
  int16_t LM = 0;   // left margin
  int16_t RM = 0;   // right margin
  int16_t BW = 0;   // column width
  int16_t TOP = 0;  // plot top
  int16_t BH = 0;   // legend box height
  platform::Color background, plot, frame, grid;
  std::array<platform::Color, 7> phasePen{}, phaseBrush{};
};
extern TimeGraphFrame Frame;

// The button face of the window system: the page and header background of
// the graphs on screen.
inline constexpr platform::Color kButtonFace{212, 208, 200};

// The common first half of the graphs over time (code 83, 84 or 86): header,
// outer frame, plot frame, "Months" and the months axis, the legend. Leaves
// the frame state and the report text font.
void DrawTimeGraphFrame(platform::Canvas& canvas, const PageRequest& request, PageResult& result, int code);
// One legend entry: the phase name and its colour box at x on legend row
// `row` (22 or 23, in lines below the plot top).
void DrawPhaseLegendEntry(platform::Canvas& canvas, int phase, int x, int row);
// The tick step of the months axis from the current estimate's completion
// (0: no ticks).
int16_t MonthAxisStep();
// The tick step of a value axis (0: no ticks).
int16_t ValueAxisStep(float value);

void DrawStaffingGraph(platform::Canvas& canvas, const PageRequest& request, PageResult& result);     // 84
void DrawCostProfileGraph(platform::Canvas& canvas, const PageRequest& request, PageResult& result);  // 83
void DrawMilestoneGraph(platform::Canvas& canvas, const PageRequest& request, PageResult& result);    // 86

// Rounded half to even (truncated toward zero) to a 16-bit pixel value;
// RangeError outside the 16-bit range.
int16_t Round16(double value);
int16_t Trunc16(double value);

// A box as the graphs draw one: filled with the brush from (x1, y1) up to but
// not including (x2, y2), outlined in the pen colour on its edge pixels.
void DrawBox(platform::Canvas& canvas, int x1, int y1, int x2, int y2, platform::Color pen, platform::Color brush);

// ---- Graphs of the Monte Carlo trials ----------------------------------------

inline constexpr int kProbabilityBins = 75;
inline constexpr int kCurveBins = 4800;

// The trial values of one kind (0 effort, 1 cost, 2 duration, 3 size) of the
// current estimate, loaded for one page: a fixed table, no allocation.
struct TrialTable {
  int32_t count = 0;
  float maximum = 0;  // the largest value, 0 when none is positive
  std::array<float, core::NUMTRIALS + 1> values{};  // [1..count]
};
extern TrialTable TrialValues;

void LoadTrialValues(int choice);
// The tick step of the trial value axis (0: no ticks).
int32_t TrialAxisStep();
// Counts the loaded values into bins 1..75 by value / maximum; the fullest bin
// gives the fraction 1 and every other bin its count over that count.
void BinProbabilities(std::array<float, kProbabilityBins + 1>& bins);
// Counts the loaded values into bins 1..c (c at most 4,800) and makes the
// counts cumulative fractions of the trial count.
void BinCumulative(std::array<float, kCurveBins + 1>& bins, int c);

void DrawCumulativeProbabilityGraph(platform::Canvas& canvas, const PageRequest& request,
                                    PageResult& result);                                       // 82
void DrawProbabilityGraph(platform::Canvas& canvas, const PageRequest& request, PageResult& result);  // 85

}  // namespace reports
