// The character charts: the Staffing Profile (average staff per time slice),
// the Cost Profile (cost per month per time slice) and the Milestone Chart
// (which phase each increment is in). Phases RQ to IT only.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "core/Estimate.h"
#include "core/NumberText.h"
#include "core/Results.h"
#include "core/TextHelpers.h"
#include "reports/text/ChartScales.h"
#include "reports/text/LegacyPages.h"
#include "reports/text/ReportLine.h"
#include "reports/text/TextReportSupport.h"
#include "reports/text/TextReports.h"

namespace reports::text {

namespace {

// File-wide state: ProfileLines reads it for each filled cell, and SetChartBarCharacter replaces
// it, so a change holds for the profiles written afterwards.
char barCharacter = '2';

// One row serves the month counts above the previous row's lastMonth up to its own. Either
// columnsPerMonth or monthsPerColumn is 0, except in the row for 6, where both are 0 and the
// columns are computed from the months.
struct ScaleRow {
  int lastMonth;
  int16_t columnsPerMonth;
  int16_t monthsPerColumn;
  int16_t tick;  // 0: 60 div months
  int16_t widthFactor;  // width = months * factor, or months div divisor when negative; 0: fixed
  int16_t fixedWidth;
};

// Rows must stay in ascending lastMonth, since ChooseTimeScale takes the first that fits. The last
// bound is the largest int16_t, so each month count finds a row.
constexpr ScaleRow kTimeScales[] = {
    {1, 40, 0, 40, 0, 40},  {6, 0, 0, 0, 0, 60},   {8, 8, 0, 8, 8, 0},     {11, 6, 0, 6, 6, 0},
    {17, 4, 0, 4, 4, 0},    {22, 3, 0, 3, 3, 0},   {34, 2, 0, 10, 2, 0},   {68, 1, 0, 5, 1, 0},
    {136, 0, 2, 10, -2, 0}, {204, 0, 3, 10, -3, 0}, {32767, 0, 4, 8, -4, 0},
};

// The column values of a profile: average staff, or thousands per month.
std::array<float, kChartWidthMax + 1> ProfileValues(const TimeScale& scale, bool cost) {
  // Columns count from 1, as on the chart; element 0 stays unused.
  std::array<float, kChartWidthMax + 1> values{};
  const float slice = scale.Slice();
  for (int k = 1; k <= scale.width; ++k) {
    float from = (k - 1) * slice;
    float to = k * slice;
    float sum = 0;
    for (int p : ShownPhases()) {
      sum += cost ? core::PhaseCostInWindow(p, from, to) : core::PhaseEffortInWindow(p, from, to);
    }
    // Dividing by the slice turns a window's total into a monthly rate: 6 staff-months in a
    // two-month column show as 3 staff.
    if (slice != 0) sum = cost ? sum / (slice * 1000) : sum / slice;
    values[static_cast<size_t>(k)] = sum;
  }
  return values;
}

// Each form is ten characters wide, to line up with the "|" of BuildTimeAxis; hence only one
// character of the currency. Row 7 can carry the title because it is no multiple of either label
// interval, 5 or 2, so no value is displaced.
std::string RowLabel(const ValueScale& v, int r, bool cost) {
  if (r == 7) return cost ? " K" + Currency().substr(0, 1) + "/Month|" : std::string(" Staffing|");
  if (r % v.labelInterval != 0) return "         |";
  float value = v.step > 0 ? v.step * r : static_cast<float>(r / v.rowsPerUnit);
  return core::Concat({" ", core::FormatReal(7, 0, value), " |"});
}

TimeScale ChartTimeScale() {
  TimeScale scale = ChooseTimeScale(core::CeilSmallInt(core::curest->completion));
  // Only the four-months-per-column row can exceed the limit: 300 months give 75 columns, cut to
  // 68. ProfileValues relies on this, as its array ends at kChartWidthMax.
  scale.width = std::min<int16_t>(scale.width, kChartWidthMax);
  return scale;
}

bool ProfileLines(ReportBody& body, bool cost) {
  TimeScale scale = ChartTimeScale();
  std::array<float, kChartWidthMax + 1> values = ProfileValues(scale, cost);
  // The range skips the unused element 0. It is never empty, because each row of the scale table
  // yields a width of at least 1.
  float maximum = *std::max_element(values.begin() + 1, values.begin() + 1 + scale.width);
  ValueScale v = ChooseValueScale(maximum);
  // Rows are printed from the top down, so a cell is filled when its column's bar reaches at least
  // that row.
  for (int r = 10; r >= 1; --r) {
    ReportLineAppend(RowLabel(v, r, cost));
    std::string bars;
    for (int k = 1; k <= scale.width; ++k) {
      bars += BarHeight(values[static_cast<size_t>(k)], v) >= r ? barCharacter : ' ';
    }
    WriteLineDrawing(bars);
    if (!body.EndLine()) return false;
  }
  return body.Line(BuildTimeAxis(scale.tick, scale.width)) &&
         body.Line(std::string(9, ' ') + BuildMonthLabels(scale)) && body.Line(std::string(34, ' ').append("Months"));
}

void WriteProfile(int code, bool cost) {
  ReportBody body(code);
  if (!body.Start() || !body.OpenPage() || !body.BlankLine() || !ProfileLines(body, cost)) return;
  body.Finish();
}

// The letter that marks each shown phase in the Milestone Chart: the first
// letter of its code in lower case (r, p, d, c, i for the waterfall's
// phases). Where two codes begin alike the earlier phase keeps the letter
// and the later takes the next letter of its own code that no phase has, or
// else the first free letter of the alphabet; the chart then carries a key.
struct PhaseMark {
  int phase;
  char letter;
};

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Works in two passes, so that a replacement letter can't take the first letter of a later phase.
// With codes DD, DE and EA, the first pass gives d to DD and e to EA; DE then finds both its
// letters taken and gets a. A blank letter means none is assigned yet.
std::vector<PhaseMark> PhaseMarks(bool& keyed) {
  std::vector<PhaseMark> marks;
  std::string taken;
  keyed = false;
  for (int p : ShownPhases()) {
    const std::string code = PA(p);
    const char first = code.empty() ? ' ' : Lower(code[0]);
    if (first != ' ' && taken.find(first) == std::string::npos) {
      taken += first;
      marks.push_back({p, first});
    } else {
      marks.push_back({p, ' '});
    }
  }
  for (PhaseMark& mark : marks) {
    if (mark.letter != ' ') continue;
    keyed = true;
    std::string candidates;
    for (char c : PA(mark.phase)) {
      if (std::isalnum(static_cast<unsigned char>(c))) candidates += Lower(c);
    }
    candidates += "abcdefghijklmnopqrstuvwxyz";
    for (char c : candidates) {
      if (taken.find(c) == std::string::npos) {
        mark.letter = c;
        taken += c;
        break;
      }
    }
  }
  return marks;
}

// The phase an increment is in at month t by its letter, or a blank. The
// earlier phase wins where two overlap.
char PhaseLetter(const std::vector<PhaseMark>& marks, int increment, float t) {
  const core::EstimateRecord* e = core::curest;
  for (const PhaseMark& mark : marks) {
    float start = e->phasestart[mark.phase][increment];
    float end = start + e->duration[mark.phase][increment];
    // Both bounds are strict, so a phase of zero duration never marks a column.
    if (t > start && t < end) return mark.letter;
  }
  return ' ';
}

bool MilestoneLines(ReportBody& body) {
  TimeScale scale = ChartTimeScale();
  if (!body.Line(std::string(34, ' ').append("Months")) || !body.Line("   Incr  " + BuildMonthLabels(scale)) ||
      !body.Line(BuildTimeAxis(scale.tick, scale.width))) {
    return false;
  }
  bool keyed = false;
  const std::vector<PhaseMark> marks = PhaseMarks(keyed);
  const float slice = scale.Slice();
  for (int i = 1; i <= core::curest->increments; ++i) {
    std::string line = core::FormatInt(i, 7) + "  |";
    // Samples the middle of each column: with two months per column, the months tested are 1, 3, 5
    // and so on.
    for (int k = 1; k <= scale.width; ++k) line += PhaseLetter(marks, i, (k - 0.5f) * slice);
    if (!body.Line(line)) return false;
  }
  if (!keyed) return true;
  std::string key = "   Phases:";
  for (const PhaseMark& mark : marks) key.append("  ").append(1, mark.letter).append(" = ").append(PA(mark.phase));
  return body.BlankLine() && body.Line(key);
}

}  // namespace

float TimeScale::Slice() const {
  // A scale left at its defaults gives 0, which ProfileValues checks before dividing.
  return columnsPerMonth >= 1 ? 1.0f / columnsPerMonth : static_cast<float>(monthsPerColumn);
}

TimeScale ChooseTimeScale(int16_t months) {
  const int m = std::max<int>(months, 0);
  for (const ScaleRow& row : kTimeScales) {
    if (m > row.lastMonth) continue;
    TimeScale scale;
    scale.monthsPerColumn = row.monthsPerColumn;
    if (row.lastMonth == 6) {
      // Here m is 2 to 6, since the row before takes 0 and 1. Each of these divides 60 exactly: 4
      // months get 15 columns each, with a tick at each month's end.
      scale.columnsPerMonth = scale.tick = static_cast<int16_t>(60 / m);
      scale.width = 60;
      return scale;
    }
    scale.columnsPerMonth = row.columnsPerMonth;
    scale.tick = row.tick;
    if (row.widthFactor == 0) {
      scale.width = row.fixedWidth;
    } else {
      // A positive factor multiplies and a negative one divides, rounding down: 30 months at
      // factor 2 give 60 columns, 100 months at -2 give 50.
      scale.width = static_cast<int16_t>(row.widthFactor > 0 ? m * row.widthFactor : m / -row.widthFactor);
    }
    return scale;
  }
  return {};
}

// Sets either rowsPerUnit or step, and leaves the other 0. The step is rounded up past a tenth of
// the maximum, so the ten rows hold the tallest bar: 37 gives step 4 and a top of 40, 250 gives
// step 30 and a top of 300.
ValueScale ChooseValueScale(float v) {
  ValueScale s;
  if (v <= 2) {
    s.rowsPerUnit = 5;
  } else if (v <= 5) {
    s.rowsPerUnit = 2;
    // With two rows to a unit, labelling every second row shows whole numbers, 1 to 5.
    s.labelInterval = 2;
  } else if (v <= 100) {
    s.step = std::trunc(v / 10) + 1;
  } else if (v <= 500) {
    s.step = (std::trunc(v / 50) + 1) * 5;
  } else if (v <= 1000) {
    s.step = (std::trunc(v / 100) + 1) * 10;
  } else if (v <= 5000) {
    s.step = (std::trunc(v / 500) + 1) * 50;
  } else {
    s.step = (std::trunc(v / 1000) + 1) * 100;
  }
  // This is the value of the tenth row, the full height that BarHeight divides by: 2 or 5 for the
  // small scales, otherwise ten steps.
  s.labelStep = s.rowsPerUnit > 0 ? static_cast<float>(10 / s.rowsPerUnit) : 10 * s.step;
  return s;
}

int BarHeight(float value, const ValueScale& scale) {
  if (scale.labelStep == 0) return 0;
  // On a scale with a top of 40, a value of 37 gives 9.25 and so fills 9 rows.
  float h = std::nearbyint(value / scale.labelStep * 10);
  return h > 100 ? 100 : static_cast<int>(h);
}

std::string BuildTimeAxis(int tick, int width) {
  std::string axis = "         |";
  for (int k = 1; k <= width; ++k) axis += (tick > 0 && k % tick == 0) ? '+' : '-';
  return axis;
}

std::string BuildMonthLabels(const TimeScale& scale) {
  std::string labels = " ";
  // Without this return a tick of 0 would keep the loop below from advancing.
  if (scale.tick <= 0) return labels;
  for (int e = scale.tick; e <= scale.width; e += scale.tick) {
    // The padding and the three-character month together fill one tick interval, which keeps each
    // label under its "+". A tick of 3 needs no padding.
    if (scale.tick > 3) labels += std::string(static_cast<size_t>(scale.tick - 3), ' ');
    // Converts a column to a month: column 10 is month 5 at two columns per month, but month 20 at
    // two months per column.
    int month = scale.columnsPerMonth > 0 ? e / scale.columnsPerMonth : scale.monthsPerColumn * e;
    labels += core::FormatInt(month, 3);
  }
  return labels;
}

void SetChartBarCharacter(char c) { barCharacter = c; }
char ChartBarCharacter() { return barCharacter; }

void WriteStaffingProfileTextReport() { WriteProfile(152, false); }

void WriteCostProfileTextReport() { WriteProfile(40, true); }

void WriteMilestoneChartTextReport() {
  ReportBody body(32);
  // A failed step returns before Finish, as in WriteProfile.
  if (!body.Start() || !body.OpenPage() || !MilestoneLines(body)) return;
  body.Finish();
}

}  // namespace reports::text
