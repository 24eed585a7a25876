#pragma once
// The calibration engine: fits the current model's effort equation
// (A x EAF x size^E) or schedule equation (C x effort^F) to the tagged
// histories by one of six methods and computes the fit statistics. All
// arithmetic is single precision, every running sum rounded after each step.
//
// Methods: 1 effort constant and exponent (log-log regression), 2 effort
// constant in real space, 3 effort constant in log space, 4 schedule constant
// and exponent, 5 schedule constant in real space, 6 schedule constant in log
// space. Each writes only the result of the calibration mode and its equation.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace calibration {

struct CalibrationResult {
  uint8_t ExponentSource = 0;   // 0 the model's exponent; 1 or 4 fitted by that method
  uint8_t MethodCode = 0;       // 0 none yet; 1..6
  float Exponent = 0;
  float Constant = 0;
  std::string ExponentSourceText;  // the model's name for methods 2, 3, 5, 6
  std::string ConstantSourceText;  // shown while no method has run
  int16_t HistoriesUsed = 0;
  float RSquared = 0;
  float StandardError = 0;
  float Sse = 0;                // sum of squared errors in real space
  float MeanRelativeError = 0;  // a fraction
  float LogSse = 0;             // sum of squared differences of the logarithms
  std::array<float, 5> Pred{};  // PRED(.10), (.15), (.20), (.25), (.30) in percent
};

// The text both sources show before any calibration: "---" and nine blanks.
std::string NoSourceText();

// The result of a mode (0..2) and equation (0 effort, 1 schedule).
CalibrationResult& CalibrationResultAt(int mode, int equation);
// Every result back to its state at start; the results window shows the
// effort equation again.
void ResetCalibrationResults();

// A calibration that met data it cannot compute with: a zero divisor, the
// logarithm of a value not above 0, a result that is not finite. The command
// that ran the method reports it.
class BadCalibrationData : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Each shows error 21 when no history is tagged and warning 20 when tagged
// histories were skipped, and throws BadCalibrationData. Nothing happens
// without a current model.
void CalibrateEffortConstantAndExponent();   // 1
void CalibrateEffortConstantReal();          // 2
void CalibrateEffortConstantLog();           // 3
void CalibrateScheduleConstantAndExponent(); // 4
void CalibrateScheduleConstantReal();        // 5
void CalibrateScheduleConstantLog();         // 6
// Runs method 1..6; false for another number.
bool RunCalibrationMethod(int method);
// The equation a method fits: 0 effort for 1..3, 1 schedule for 4..6.
inline int EquationOfMethod(int method) { return method >= 4 ? 1 : 0; }

// The statistics of the calibration mode's effort or schedule result, from its
// constant and exponent. Called by the methods as their last step.
void EffortFitStatistics();
void ScheduleFitStatistics();

}  // namespace calibration
