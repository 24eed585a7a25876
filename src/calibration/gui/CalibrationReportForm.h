#pragma once
// The calibration report's window "Tormet Calibration Report": how the
// equation just calibrated estimates each tagged history, its totals, the
// equation and statistics, and "Export to CSV". Each "Show Details" opens a
// new window, which takes the keyboard; Escape, Ctrl+W and Ctrl+F4 close it,
// and closing one frees it.
#include <QWidget>

#include "calibration/CalibrationReport.h"

class QTreeWidget;

namespace calibration::gui {

class TReportForm : public QWidget {
  Q_OBJECT

 public:
  TReportForm(CalibrationReportData report, QWidget* owner);

  const CalibrationReportData& Report() const { return report_; }
  // "Export to CSV": asks for the file (starting in the CSV folder of the
  // preferences, which then becomes the chosen file's folder) and writes it;
  // a file that cannot be created or written shows its error. False when
  // cancelled or failed.
  bool ExportClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* BuildPanel();
  void FillList();

  CalibrationReportData report_;
  QTreeWidget* list_ = nullptr;
};

// Builds the report of the calibration mode's result of the equation
// (0 effort, 1 schedule) and shows it in a new window owned by `owner`;
// none when the report could not be built.
TReportForm* OpenCalibrationReport(int equation, QWidget* owner);

}  // namespace calibration::gui
