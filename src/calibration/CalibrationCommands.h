#pragma once
// The calibration commands of the histories grid and what the results window
// shows, computed as texts: the fitted equation, where its constant and
// exponent come from, the histories used and the fit statistics.
#include <array>
#include <string>

namespace calibration {

// Which equation the results window shows: 0 effort, 1 schedule.
int ShownEquation();
void SetShownEquation(int equation);

// Runs calibration method 1..6 and makes its equation the shown one. Data the
// method cannot compute with gives the error box "Bad data.  Do all the data
// points have the same Actual Effort?" (Duration for the schedule methods)
// and false: the results window is then not shown.
bool CalibrateCommand(int method);

// The texts of the results window (and of the calibration report's panel) for
// the calibration mode's result of an equation.
struct ResultsTexts {
  std::string equation;        // "Effort = EAF * " K " * (Size)"
  std::string exponentLabel;   // the exponent, with the scale-factor term for COCOMO models
  bool modeVisible = true;     // false for COSYSMO models
  std::string calibrationMode; // "Organic" ... or "n/a"
  std::string used;
  std::string constantSource;
  std::string exponentSource;
  std::string rSquared;        // Stat1
  std::string standardError;   // Stat2
  std::string sse;             // Stat3
  std::string meanRelativeError;  // Stat4
  std::string logSse;          // Stat5
  std::array<std::string, 5> pred;
};
ResultsTexts CalibrationResultsTexts(int equation);

// The constant as shown: the effort constant in person-hours x the model's
// hours per person-month; the schedule constant in person-hours divided by
// (hours per person-month)^exponent (0 when that power fails).
float DisplayedConstant(int equation);

// "Copy Equation to Current Model": the shown equation's constant and
// exponent, each when above 0.00001, into the model's equation table for the
// calibration mode (every mode for COCOMO II and COSYSMO models); the model
// is then marked modified.
void CopyEquationToCurrentModel();

}  // namespace calibration
