#pragma once
// The export dialog "Select Export Options" that a report window opens with
// its Export... button: one report to the estimate's workbook (one shot or
// live), all reports to the workbook, the report as a CSV file, as a legacy
// text file, or its page as a bitmap.
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <functional>

#include "core/Estimate.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace exports::gui {

// The save dialog: (parent, caption, folder, default file name, filter) ->
// the chosen path, empty when cancelled. The folder is the export's folder,
// or the working folder while none has been chosen. Tests replace it.
using SaveFileChooser =
    std::function<QString(QWidget*, const QString&, const QString&, const QString&, const QString&)>;
SaveFileChooser& SaveFileDialog();

class TExportForm : public QDialog {
  Q_OBJECT

 public:
  // pageImage gives the report window's current page, 632 pixels wide and as
  // tall as the page's drawn part.
  TExportForm(QWidget* parent, core::EstimateRecord* estimate, int reportCode, QWidget* reportWindow,
              std::function<QImage()> pageImage);

  // Sets the choices for the report (before the dialog is shown).
  void FormShow();

  QPushButton* ExportButton;
  QPushButton* Cancel;
  QPushButton* HelpButton;
  QGroupBox* GroupBox1;
  QRadioButton* Excel;
  QGroupBox* UpdateGroupBox;
  QRadioButton* OneShot;
  QRadioButton* LiveUpdate;
  QRadioButton* ExcelAll;
  QRadioButton* CSV;
  QRadioButton* Text;
  QRadioButton* BMP;

 private:
  void BuildControls();
  void ChoiceClicked();
  void ExportButtonClick();
  bool ExportCsv();
  bool ExportLegacyText();
  bool ExportBitmap();
  QString ChooseFile(const QString& caption, std::string& folder, const QString& extension, const QString& filter);

  core::EstimateRecord* Estimate;
  int ReportCode;
  QPointer<QWidget> ReportWindow;
  std::function<QImage()> PageImage;
};

}  // namespace exports::gui
