#pragma once
// The scales of the character charts: the time scale (columns per month or
// months per column, width, tick interval), the value scale (rows per unit or
// step, label interval, label step), the axis line and the month labels.
#include <cstdint>
#include <string>

namespace reports::text {

inline constexpr int kChartWidthMax = 68;

struct TimeScale {
  int16_t columnsPerMonth = 0;
  int16_t monthsPerColumn = 0;
  int16_t width = 0;
  int16_t tick = 0;
  // The months one column covers.
  float Slice() const;
};

struct ValueScale {
  int16_t rowsPerUnit = 0;
  float step = 0;
  int16_t labelInterval = 5;
  float labelStep = 0;
};

// By the number of months; the width is not yet held to kChartWidthMax.
TimeScale ChooseTimeScale(int16_t months);
ValueScale ChooseValueScale(float maximum);
// The rows a column of that value fills: value / label step x 10, rounded
// to the nearest, halves to even.
int BarHeight(float value, const ValueScale& scale);
// "         |" and one character per column: "+" at every tick, else "-".
std::string BuildTimeAxis(int tick, int width);
// A blank, then each tick's month right-aligned in three columns, ending under
// the tick's "+" when nine characters precede the text.
std::string BuildMonthLabels(const TimeScale& scale);

// The bar character of the charts (a line-drawing code letter).
void SetChartBarCharacter(char c);
char ChartBarCharacter();

}  // namespace reports::text
