/*
 * Runs a calibration for the user and turns its stored result into display texts. CalibrateCommand
 * runs the method and, only on success, sets shownEquation, which CopyEquationToCurrentModel later
 * reads to pick the result to copy. CalibrationResultsTexts and DisplayedConstant work on the
 * equation passed in and convert units only for display; the stored constant stays as fitted.
 * Results are looked up by the current calibration mode, so changing the mode changes what is
 * shown and copied.
 */
#include "calibration/CalibrationCommands.h"

#include "calibration/Calibration.h"
#include "calibration/History.h"
#include "calibration/HistoryValues.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Power.h"
#include "core/TextHelpers.h"
#include "models/Catalogue.h"
#include "modelfiles/EditorServices.h"

namespace calibration {

namespace {

int shownEquation = kEffortEquation;

bool IsCosysmo(const models::ModelRecord& m) { return m.ModelKind == models::kModelKindCOSYSMO; }

// The methods of each equation, counted 1 (constant and exponent), 2 (real
// space) and 3 (log space); any other code shows the stored text.
std::string ConstantSourceText(const CalibrationResult& r, bool effort, bool cosysmo) {
  // Schedule methods 4..6 become 1..3, so method 5 gives 2. With no method run the code is 0 or
  // -3, and the stored text is shown.
  int code = r.MethodCode - (effort ? 0 : 3);
  if (code < 1 || code > 3) return core::TrimTrailing(r.ConstantSourceText);
  if (code == 1) return effort ? "Constant && Exponent Calibration" : "Constant && ExponentCalibration";
  if (!cosysmo) return code == 2 ? "Constant Calibration -- COCOMO 81 Style" : "Constant Calibration -- COCOMO II Style";
  std::string start = effort ? "Constant Calibration -- Minimized error in " : "Constant Calibration -- Minimize error in ";
  return start + (code == 2 ? "real" : "log") + " space";
}

std::string ExponentSourceText(const CalibrationResult& r, bool effort) {
  if (r.ExponentSource == (effort ? 1 : 4)) return "Constant && Exponent Calibration";
  return core::TrimTrailing(r.ExponentSourceText);
}

std::string RSquaredText(float r) {
  // The minus sign is set outside the four-character field: -0.25 is formatted as 0.25 and then
  // gets its sign.
  if (r < 0) return core::Concat({"-", core::TrimLeading(core::FormatReal(4, 2, -r))});
  return core::TrimLeading(core::FormatReal(4, 2, r));
}

void FillStatistics(const CalibrationResult& r, ResultsTexts& t) {
  t.used = core::TrimLeading(core::FormatIntGrouped(r.HistoriesUsed, 6));
  t.rSquared = RSquaredText(r.RSquared);
  t.standardError = core::TrimLeading(core::FormatRealGrouped(11, 0, r.StandardError));
  t.sse = core::TrimLeading(core::FormatRealGrouped(10, 0, r.Sse));
  t.meanRelativeError = core::TrimLeading(core::FormatRealGrouped(11, 2, r.MeanRelativeError));
  t.logSse = core::TrimLeading(core::FormatRealGrouped(11, 5, r.LogSse));
  for (int k = 0; k < 5; ++k) t.pred[k] = core::TrimLeading(core::FormatRealGrouped(3, 0, r.Pred[k]));
}

}  // namespace

int ShownEquation() { return shownEquation; }
void SetShownEquation(int equation) { shownEquation = equation == kScheduleEquation ? 1 : 0; }

bool CalibrateCommand(int method) {
  try {
    // A number outside 1..6 returns false here without a message.
    if (!RunCalibrationMethod(method)) return false;
  } catch (const BadCalibrationData&) {
    std::string what = EquationOfMethod(method) == kEffortEquation ? "Effort" : "Duration";
    core::MsgDlg("Bad data.  Do all the data points have the same Actual " + what + "?",
                 platform::DialogType::Error, platform::mbOK);
    return false;
  }
  // Reached only when nothing was thrown, so a failed run leaves the shown equation as it was.
  SetShownEquation(EquationOfMethod(method));
  return true;
}

float DisplayedConstant(int equation) {
  const models::ModelRecord* model = modelfiles::CurrentModel();
  const CalibrationResult& r = CalibrationResultAt(CalibrationMode(), equation);
  if (model == nullptr || !modelfiles::EffortInPersonHours()) return r.Constant;
  float hours = static_cast<float>(model->HoursPerPM);
  if (equation == kEffortEquation) return r.Constant * hours;
  // Effort in hours is larger by the factor hours, so the constant must shrink by hours^exponent
  // to give the same schedule. With a constant of 3, 144 hours and an exponent of 0.5 the shown
  // value is 3 / 12 = 0.25.
  float power = 0;
  bool ok = false;
  core::TryPower(power, ok, hours, r.Exponent);
  return ok && power > 0 ? r.Constant / power : 0;
}

ResultsTexts CalibrationResultsTexts(int equation) {
  ResultsTexts t;
  const models::ModelRecord* model = modelfiles::CurrentModel();
  // Without a model the texts stay empty and modeVisible keeps its default of true.
  if (model == nullptr) return t;
  const CalibrationResult& r = CalibrationResultAt(CalibrationMode(), equation);
  bool effort = equation == kEffortEquation;
  bool cosysmo = IsCosysmo(*model);
  std::string k = core::FormatReal(9, 4, DisplayedConstant(equation));
  t.equation = effort ? "Effort = EAF * " + k + " * (Size)" : "Schedule = " + k + " * (Effort)";
  t.exponentLabel = core::FormatReal(8, 4, r.Exponent);
  if (!cosysmo) {
    float coefficient = model->Equations[equation][CalibrationMode()][2];
    t.exponentLabel += " + " + core::FormatReal(4, 2, coefficient) + " * SFs / 100";
  }
  t.modeVisible = !cosysmo;
  t.calibrationMode = UsesScaleFactors(model->ModelKind) ? "n/a" : ModeName(CalibrationMode());
  t.constantSource = ConstantSourceText(r, effort, cosysmo);
  t.exponentSource = ExponentSourceText(r, effort);
  FillStatistics(r, t);
  return t;
}

void CopyEquationToCurrentModel() {
  models::ModelRecord* model = modelfiles::CurrentModel();
  if (model == nullptr) return;
  const CalibrationResult& r = CalibrationResultAt(CalibrationMode(), shownEquation);
  bool allModes = UsesScaleFactors(model->ModelKind);
  for (int mode = 0; mode < models::kModeCount; ++mode) {
    if (!allModes && mode != CalibrationMode()) continue;
    auto& slot = model->Equations[shownEquation][mode];
    // The limit keeps the 0 of a result that was never fitted from overwriting the model. Constant
    // and exponent are tested apart, so one can be copied without the other, and the stored
    // constant is used, not the one converted for display.
    if (r.Constant > 0.00001f) {
      slot[0] = r.Constant;
      model->Modified = 1;
    }
    if (r.Exponent > 0.00001f) {
      slot[1] = r.Exponent;
      model->Modified = 1;
    }
  }
}

}  // namespace calibration
