/*
 * Shows one calibration report in a window of its own and exports it as comma-separated values.
 * OpenCalibrationReport builds the data first and creates a form only if there is a report. The
 * form keeps that data in report_, which the panel, the list and the export all read, so the file
 * is written from the same data as the screen. Nothing refills an open form; a later calibration
 * needs a new one.
 */
#include "calibration/gui/CalibrationReportForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "editor/Preferences.h"
#include "platform/FileDialogs.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/WindowActivation.h"
#include "platform/qt/WindowPrint.h"
#include "ui/controls/FormPosition.h"

namespace calibration::gui {

namespace {

QString Text(const std::string& text) { return platform::TextToQString(text); }

// The source texts double their ampersands, as in "A && B". A label without a buddy shows them as
// written, so they are reduced to "A & B" here.
QString SourceText(const std::string& text) { return Text(text).replace(QStringLiteral("&&"), QStringLiteral("&")); }

// A pair takes two grid columns, the caption's and the next one. Pairs at 0 and 2 therefore fill
// columns 0 to 3 and leave column 4 to the buttons.
void AddPair(QGridLayout* grid, int row, int column, const char* caption, const QString& value, const char* name) {
  grid->addWidget(new QLabel(QString::fromLatin1(caption)), row, column, Qt::AlignRight);
  auto* label = new QLabel(value);
  label->setObjectName(QString::fromLatin1(name));
  grid->addWidget(label, row, column + 1);
}

}  // namespace

TReportForm::TReportForm(CalibrationReportData report, QWidget* owner)
    : QWidget(owner, Qt::Window), report_(std::move(report)) {
  setObjectName(QStringLiteral("CalibrationReportForm"));
  setProperty("HelpContext", 4);  // what F1 in the report asks for
  // The form frees itself when closed, so a pointer returned by OpenCalibrationReport must not be
  // used after that. Being a child of its owner, it is also deleted together with the owner.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Tormet Calibration Report"));
  platform::InstallPrintShortcut(*this);
  platform::InstallCloseKeys(*this);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  setFont(font);
  resize(721, 439);
  list_ = new QTreeWidget;
  list_->setObjectName(QStringLiteral("TheList"));
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setPixelSize(11);
  list_->setFont(fixed);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  // BuildPanel can already read report_, which is set in the initialiser list before this body
  // runs.
  layout->addWidget(BuildPanel());
  FillList();
  ui::CentreWhenFirstShown(*this, nullptr, ui::Fit::IntoScreen);
}

// Escape closes the report, as its Close button does.
void TReportForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // With WA_DeleteOnClose the deletion waits for the event loop, so the object still exists for
    // the rest of this handler. A plain QWidget, unlike a QDialog, does not close on Escape by
    // itself.
    close();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

QWidget* TReportForm::BuildPanel() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("Panel1"));
  // With a fixed height here, the list above takes all the height gained when the window is
  // enlarged.
  panel->setFixedHeight(140);
  auto* grid = new QGridLayout(panel);
  const ResultsTexts& t = report_.panel;
  auto* exponent = new QLabel(Text(t.exponentLabel));
  exponent->setObjectName(QStringLiteral("ExponentLabel"));
  exponent->setAlignment(Qt::AlignRight);
  auto* equation = new QLabel(Text(t.equation));
  equation->setObjectName(QStringLiteral("Equation"));
  QFont bold = equation->font();
  bold.setBold(true);
  equation->setFont(bold);
  grid->addWidget(exponent, 0, 0, 1, 4);
  grid->addWidget(equation, 1, 0, 1, 4);
  AddPair(grid, 2, 0, "Histories Used:", Text(t.used), "Used");
  AddPair(grid, 3, 0, "Standard Error:", Text(t.standardError), "Stat2");
  AddPair(grid, 4, 0, "r-squared:", Text(t.rSquared), "Stat1");
  AddPair(grid, 2, 2, "Constant from:", SourceText(t.constantSource), "ConstantSource");
  AddPair(grid, 3, 2, "Exponent from:", SourceText(t.exponentSource), "ExponentSource");
  // The pair can simply be left out, where the results window hides it, because this form's data
  // do not change after construction.
  if (t.modeVisible) AddPair(grid, 4, 2, "Mode:", Text(t.calibrationMode), "Cal_Mode");
  auto* exportButton = new QPushButton(QStringLiteral("Export to CSV"));
  exportButton->setObjectName(QStringLiteral("Export"));
  exportButton->setToolTip(QStringLiteral("Export the report to a Comma Separated Values file for Excel"));
  connect(exportButton, &QPushButton::clicked, this, [this] { ExportClick(); });
  grid->addWidget(exportButton, 3, 4, Qt::AlignRight);
  auto* closeButton = new QPushButton(QStringLiteral("Close"));
  closeButton->setObjectName(QStringLiteral("CloseButton"));
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  grid->addWidget(closeButton, 4, 4, Qt::AlignRight);
  // Spare width goes to the second value column, which keeps the buttons at the right edge.
  grid->setColumnStretch(3, 1);
  return panel;
}

void TReportForm::FillList() {
  QStringList headings;
  for (const std::string& h : report_.headings) headings << Text(h);
  list_->setColumnCount(kReportColumns);
  list_->setHeaderLabels(headings);
  for (const ReportRow& row : report_.rows) {
    // Constructing the item with the list as parent both appends it, in report order, and gives
    // the list ownership.
    auto* item = new QTreeWidgetItem(list_);
    for (int c = 0; c < kReportColumns; ++c) {
      item->setText(c, Text(row[static_cast<std::size_t>(c)]));
      item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  // Has to follow the rows, because the widths are measured from the contents present at the time
  // of the call.
  for (int c = 0; c < kReportColumns; ++c) {
    list_->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    list_->resizeColumnToContents(c);
  }
}

// Returns false when no file was chosen as well as when the writing reports failure, so a caller
// cannot tell the two apart.
bool TReportForm::ExportClick() {
  // A reference, so the assignment below changes the stored setting itself and the next export
  // starts in the folder chosen now.
  std::string& folder = editor::Dialogs().csvFolder;
  platform::FileDialogRequest request;
  request.save = true;
  request.title = "Export to CSV";
  request.filter = "Comma Separated Values (*.csv)|*.csv";
  request.defaultExtension = "csv";
  request.initialDirectory = folder;
  std::string path = platform::ChooseFile(request);
  if (path.empty()) return false;
  // Stored before the file is written, so the folder is remembered even if the writing fails. A
  // choice of "C:\data\run1.csv" keeps "C:\data".
  folder = std::filesystem::path(path).parent_path().string();
  return WriteCalibrationCsv(report_, path);
}

// Returns null, and opens nothing, when there is no report for the equation. The data are moved
// into the form, so the local copy is not used afterwards.
TReportForm* OpenCalibrationReport(int equation, QWidget* owner) {
  std::optional<CalibrationReportData> report = BuildCalibrationReport(equation);
  if (!report) return nullptr;
  auto* form = new TReportForm(std::move(*report), owner);
  platform::ShowWithTheKeyboard(*form);
  return form;
}

}  // namespace calibration::gui
