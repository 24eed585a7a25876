#pragma once
// The window "Calibration Results": the fitted equation of the effort or the
// schedule equation, where its constant and exponent come from, the
// histories used and the fit statistics, with "Copy Equation to Current
// Model" and "Show Details". Shown modeless; Ctrl+P prints it. Its texts
// are computed by CalibrationResultsTexts.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace calibration::gui {

class TCalResultsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCalResultsForm(QWidget* parent = nullptr);

  // Fills the window from the calibration mode's result of the shown equation.
  void ShowCalibrationResults();
  // Selects the radio button of the equation (0 effort, 1 schedule), which
  // makes it the shown one and refills the window.
  void SelectEquation(int equation);

 private:
  QLabel* AddRow(QWidget* panel, int row, const char* caption, const char* name);
  QWidget* BuildEquationPanel();
  QWidget* BuildModePanel();
  QWidget* BuildStatsPanel();
  QWidget* BuildPredPanel();
  void CopyEquation();

  QRadioButton* effortRadio_ = nullptr;
  QRadioButton* scheduleRadio_ = nullptr;
  QLabel* exponentLabel_ = nullptr;
  QLabel* equation_ = nullptr;
  QLabel* modeCaption_ = nullptr;
  QLabel* calMode_ = nullptr;
  QLabel* used_ = nullptr;
  QLabel* constantSource_ = nullptr;
  QLabel* exponentSource_ = nullptr;
  QLabel* stats_[5] = {};
  QLabel* preds_[5] = {};
};

}  // namespace calibration::gui
