#pragma once
// What the pages of the systems-engineering Archive report share.
#include <string>
#include <vector>

#include "reports/PageMachinery.h"

namespace reports::archive {

// A position across the body: M + f x (W - 2M), rounded.
int X(double f);
// 1.5 times a gap.
inline int Half(int v) { return (3 * v) / 2; }
void Advance(int& y, int by);
// The model's currency ("$" when it has none) and "Cost (K" + its first
// character + ")".
std::string Currency();
std::string CostLabel();
// The development phases' codes joined by "+".
std::string DevelopmentPhases();
// A per-person-month value per person-hour; 0 without hours per person-month.
float PerHour(float perMonth);
// "Developed Size" or "Delivered Size" by the productivity preference.
std::string SizeLabel();

struct Line {
  std::string label, value;
};
// Each line's label at labelX and value right at valueX; y advances by L
// after each.
void Lines(platform::Canvas& canvas, int& y, int labelX, int valueX, const std::vector<Line>& lines);

// The driver, results, phase cost and labour boxes of a component's page;
// y ends at the lower of the left and right columns.
void DrawComponentPage(platform::Canvas& canvas, core::ComponentRecord* component, int& y);

}  // namespace reports::archive
