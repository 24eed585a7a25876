/*
 * Lets the user pick an export format for a report and runs that export. The constructor builds
 * the controls, and FormShow then enables the formats the report supports and preselects one. The
 * Export button hands over to a workbook, CSV, text or bitmap routine; the last three first ask
 * for a file through ChooseFile, which remembers a folder for each format. The routines answer
 * true when the dialog may close, which includes a cancelled file choice, and false after an
 * error, which keeps it open.
 */
#include "export/gui/ExportForm.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/DebugLog.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/UiState.h"
#include "export/csv/CsvExport.h"
#include "export/ExportOptions.h"
#include "export/FileReplace.h"
#include "export/WorkbookExport.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/QtFileDialogs.h"
#include "ui/controls/FormPosition.h"
#include "ui/controls/FormFrame.h"

namespace exports::gui {

namespace {

// Used by both the window property and the Help button, so that the two name the same topic.
constexpr int kHelpContext = 31000;

// The parent widget owns the button, and the geometry is relative to that parent, not to the
// dialog.
QRadioButton* Radio(QWidget* parent, const char* name, const char* caption, const char* hint, QRect geometry) {
  auto* button = new QRadioButton(caption, parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setGeometry(geometry);
  return button;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int x) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(x, 261, 70, 25);
  return button;
}

// Paths stay in the file system's own encoding (UTF-8), never Windows-1252.
std::string FolderOf(const QString& path) { return QFileInfo(path).absolutePath().toStdString(); }

// Names the workbook written, as a print to a PDF file names its file.
void TellWorkbookWritten(const core::EstimateRecord* estimate) {
  // The path is made absolute and cleaned first, so the message names the full location even if
  // WorkbookPath gives a relative one. The message text is converted to Windows-1252, unlike paths
  // passed to the exports.
  const QString path = QDir::cleanPath(QFileInfo(QString::fromStdString(WorkbookPath(estimate))).absoluteFilePath());
  core::MsgDlg(platform::ToCp1252("The export went into the workbook\r" + QDir::toNativeSeparators(path)),
               platform::DialogType::Information, platform::mbOK);
}

}  // namespace

// Returns a reference to one shared chooser, so assigning to the result replaces the file dialog
// for later exports. The platform's dialog is set up on the first call.
SaveFileChooser& SaveFileDialog() {
  static SaveFileChooser chooser = [](QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& name, const QString& filter) {
    return platform::ChooseSaveFileName(parent, caption, folder + "/" + name, filter);
  };
  return chooser;
}

// Estimate may be null; the methods here test it before reading through it. PageImage is merely
// stored and is called when a bitmap is saved.
TExportForm::TExportForm(QWidget* parent, core::EstimateRecord* estimate, int reportCode, QWidget* reportWindow,
                         std::function<QImage()> pageImage)
    : QDialog(parent), Estimate(estimate), ReportCode(reportCode), ReportWindow(reportWindow),
      PageImage(std::move(pageImage)) {
  setObjectName("ExportForm");
  setWindowTitle("Select Export Options");
  ui::SetFrameButtons(*this, ui::FrameButtons::SystemMenuOnly);
  setProperty("HelpContext", kHelpContext);
  QFont font("Arial");
  // Set in pixels, like the fixed control positions it has to fit.
  font.setPixelSize(13);
  setFont(font);
  BuildControls();
  // Needs BuildControls to have run, as the height follows the Export button: it ends at 286, and
  // a margin of 10 makes the dialog 296 high.
  setFixedSize(279, ExportButton->geometry().bottom() + 1 + 10);
  ui::CentreWhenFirstShown(*this);
}

void TExportForm::BuildControls() {
  GroupBox1 = new QGroupBox("Export Options", this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(8, 8, 262, 241);
  Excel = Radio(GroupBox1, "Excel", "Export to Excel", "Export the report to an Excel spreadsheet", {32, 24, 113, 17});
  // The policy buttons have their own parent box because radio buttons exclude each other among
  // siblings; as children of GroupBox1 they would compete with the formats.
  UpdateGroupBox = new QGroupBox("Update Policy", GroupBox1);
  UpdateGroupBox->setObjectName("UpdateGroupBox");
  UpdateGroupBox->setGeometry(64, 48, 161, 76);
  OneShot = Radio(UpdateGroupBox, "OneShot", "One Shot",
                  "Export a snapshot, rather than continously updating the Excel spreadsheet", {16, 24, 113, 17});
  LiveUpdate = Radio(UpdateGroupBox, "LiveUpdate", "Live Update", "Live Update may be slow", {16, 48, 113, 17});
  ExcelAll = Radio(GroupBox1, "ExcelAll", "Export All Reports to Excel",
                   "Export all of the reports to an Excel workbook (one report per page)", {32, 137, 209, 17});
  CSV = Radio(GroupBox1, "CSV", "Comma Separated Values (CSV)",
              "CSV files can be imported by spreadsheets and databases", {32, 161, 209, 17});
  Text = Radio(GroupBox1, "Text", "Legacy Text Format", "Only applies to Waterfall projects", {32, 185, 169, 17});
  BMP = Radio(GroupBox1, "BMP", "Save as Graphic",
              "Copy the current page of the report to a file as a graphic image (bitmap).", {32, 209, 169, 17});
  auto* choices = new QButtonGroup(this);
  for (QRadioButton* b : {Excel, ExcelAll, CSV, Text, BMP}) {
    choices->addButton(b);
    // toggled also fires when code sets a button, and for the button being switched off as well,
    // so ChoiceClicked can run twice for one change. It just recomputes a state, so that does no
    // harm.
    connect(b, &QRadioButton::toggled, this, [this] { ChoiceClicked(); });
  }
  // Comes after the connections and after UpdateGroupBox exists, because it already triggers
  // ChoiceClicked.
  Excel->setChecked(true);
  OneShot->setChecked(true);
  // QRect's bottom is the last pixel inside, hence the + 1: 248 + 1 + 12 puts the buttons at 261.
  const int top = GroupBox1->geometry().bottom() + 1 + 12;
  ExportButton = Button(this, "ExportButton", "Export", 15);
  Cancel = Button(this, "Cancel", "Cancel", 105);
  HelpButton = Button(this, "HelpButton", "Help", 195);
  for (QPushButton* b : {ExportButton, Cancel, HelpButton}) b->move(b->x(), top);
  ExportButton->setDefault(true);
  connect(ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, [] { core::hooks().ShowHelpTopic(kHelpContext); });
}

// Must run after construction and before the user chooses, since it replaces the constructor's
// defaults with what this report and model allow.
void TExportForm::FormShow() {
  const bool waterfall = Estimate != nullptr && Estimate->model != nullptr && Estimate->model->TimeReportsEnabled != 0;
  const ExportChoices choices = InitialExportChoices(ReportCode, waterfall);
  Excel->setEnabled(choices.workbook);
  ExcelAll->setEnabled(choices.allReports);
  CSV->setEnabled(choices.csv);
  Text->setEnabled(choices.legacyText);
  BMP->setEnabled(choices.bitmap);
  (choices.selected == ExportChoice::Bitmap ? BMP : Excel)->setChecked(true);
  // Comes last because selecting a button above can run ChoiceClicked, which looks at the Excel
  // button alone and does not know updatePolicy.
  UpdateGroupBox->setEnabled(choices.updatePolicy && Excel->isChecked());
}

// The update policy matters just to the single-report workbook export, so its box follows that
// button.
void TExportForm::ChoiceClicked() { UpdateGroupBox->setEnabled(Excel->isEnabled() && Excel->isChecked()); }

void TExportForm::ExportButtonClick() {
  if (core::DebugEnabled) core::DebugLog("Export clicked");
  bool done = true;
  if (Excel->isChecked()) {
    // Live Update is passed as a flag; One Shot is simply its absence.
    done = ExportReport(Estimate, ReportCode, LiveUpdate->isChecked());
  } else if (Text->isChecked()) {
    done = ExportLegacyText();
  } else if (CSV->isChecked()) {
    done = ExportCsv();
  } else if (BMP->isChecked()) {
    done = ExportBitmap();
  } else {
    // Reached when none of the other four is checked, which in this exclusive group leaves
    // ExcelAll.
    done = ExportAllReports(Estimate);
  }
  // A failed export has shown its numbered error; the dialog stays open so
  // that another file or choice can be tried.
  if (done && (Excel->isChecked() || ExcelAll->isChecked())) TellWorkbookWritten(Estimate);
  // Also closes the dialog after a cancelled file choice, since the export routines answer true
  // for it.
  if (done) accept();
}

// folder is read as the starting place and written back, so the caller must pass the stored
// setting itself and not a copy. An empty result means that the user cancelled.
QString TExportForm::ChooseFile(const QString& caption, std::string& folder, const QString& extension,
                                const QString& filter) {
  // A missing estimate gives an empty name, and DefaultExportFileName builds the suggestion from
  // that and the report code.
  const std::string name =
      DefaultExportFileName(Estimate != nullptr ? Estimate->name.str() : std::string(), ReportCode,
                            platform::QStringToText(extension));
  // No folder chosen yet: the working folder, as the other file dialogs.
  const QString start = folder.empty() ? QDir::currentPath() : QString::fromStdString(folder);
  const QString path = SaveFileDialog()(this, caption, start, platform::TextToQString(name), filter);
  // Choosing /work/out/r.csv stores /work/out; cancelling keeps the old folder. It is stored
  // before the export is tried, so it stays even if the writing fails.
  if (!path.isEmpty()) folder = FolderOf(path);
  return path;
}

bool TExportForm::ExportCsv() {
  const QString path =
      ChooseFile("Save CSV Report", Folders().csvs, ".csv", "Comma Separated Values (*.csv);;All files (*)");
  // An empty path ends the test before anything is written. The exports:: prefix is needed because
  // the plain name would find this member function, which takes no arguments.
  return path.isEmpty() || exports::ExportCsv(Estimate, ReportCode, path.toStdString());
}

bool TExportForm::ExportLegacyText() {
  // The extension is a setting, so the filter and the suggested name are both built from it.
  const QString extension = platform::TextToQString(core::ReportFileExtension);
  const QString filter = "ASCII Reports (*" + extension + ");;All files (*)";
  const QString path = ChooseFile("Save Text Report", Folders().reports, extension, filter);
  return path.isEmpty() || exports::ExportLegacyText(ReportCode, path.toStdString());
}

bool TExportForm::ExportBitmap() {
  const QString path = ChooseFile("Save Report Page", Folders().bmps, ".bmp", "Bitmap (*.bmp);;All files (*)");
  if (path.isEmpty()) return true;
  // An unset std::function throws when called, so a dialog without a page source gets a null image
  // and takes the error path below.
  const QImage image = PageImage ? PageImage() : QImage();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The picture is encoded into memory first, so a null image or a failed encoding is known before
  // the chosen file is touched.
  const bool drawn = !image.isNull() && image.save(&buffer, "BMP");
  // Without a picture the outcome is set to NotWritten directly, so drawing and writing failures
  // share one error report.
  const FileWrite outcome =
      drawn ? WriteFileBytes(path.toStdString(), bytes.toStdString()) : FileWrite::NotWritten;
  if (outcome != FileWrite::Written) {
    core::OutputError(FileWriteError(outcome), path.toStdString());
    return false;
  }
  return true;
}

}  // namespace exports::gui
