#pragma once
// The building blocks of the pages that write out the estimating equations
// (the Equations report and the systems-engineering Archive report).
#include <string>

#include "reports/PageMachinery.h"

namespace reports {

// Where the texts of an equation row start.
struct EquationColumns {
  int label = 0, equation = 0, equals = 0, description = 0;
};
struct Equation {
  std::string label, text, exponent, note, description;
};
// The exponent above the end of the equation and the note at the
// description; one line lower the label, the equation, "=" and the
// description. y advances by L.
void DrawEquationRow(platform::Canvas& canvas, const EquationColumns& c, int& y, const Equation& row);
// A rule from M to W - M at y + 1.5G + L; y advances by 3G + L.
void DrawSeparator(platform::Canvas& canvas, int& y);
// A rectangle's outline from (left, top) to (right, bottom) in the pen colour.
void DrawBox(platform::Canvas& canvas, int left, int top, int right, int bottom);
// "EAF = " and the top component's development (maintenance) EAF; a single
// blank when it is under 0.000099, while the estimate needs recalculation
// and without a top component.
std::string DevelopmentEafText();
std::string MaintenanceEafText();
// "Size)" or "Size / " + the model's size divisor + ")".
std::string SizeTerm();
// The SCED factor (1 without a top component), "  *  " + the factor when it
// is not 1, and the note that goes with it.
float ScedFactor();
std::string ScedFactorText();
std::string ScedNote();
// The schedule coefficient for effort in person-hours: the coefficient over
// the hours per person-month raised to the schedule exponent; 0 when that
// power cannot be computed or is not above 0.
float PerHourScheduleCoefficient();
// FormatReal with leading blanks removed.
std::string Trimmed(int width, int decimals, double value);

}  // namespace reports
