/*
 * Builds the window once in the constructor; after that only its texts, indent and visible rows
 * change. A click on a radio button goes through SelectEquation, which sets the shown equation and
 * then has ShowCalibrationResults read it back and refill the labels. The Build functions create
 * the labels and store them in members, so they must have run before the first fill. No statistic
 * is calculated here: the texts arrive ready-made, and copying the equation or opening the details
 * is passed on to other functions.
 */
#include "calibration/gui/CalResultsForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "calibration/CalibrationCommands.h"
#include "calibration/gui/CalibrationReportForm.h"
#include "editor/EditorHooks.h"
#include "editor/PageFrame.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/WindowPrint.h"
#include "ui/controls/FormPosition.h"

namespace calibration::gui {

namespace {

constexpr int kClientWidth = 441;
// Where the exponent starts inside its panel.
constexpr int kExponentLeft = 230;
// Used when the mode row is hidden. Both offsets are pixels and have to stay well inside
// kClientWidth, or the exponent would be pushed out of its panel.
constexpr int kCosysmoExponentLeft = 260;

QString Text(const std::string& text) { return platform::TextToQString(text); }

QLabel* NamedLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// The panel has no parent yet. It gets one when its layout is added to the form's layout, and from
// then on the form deletes it.
QWidget* Panel(const char* name) {
  auto* panel = new QGroupBox;
  panel->setObjectName(QString::fromLatin1(name));
  return panel;
}

}  // namespace

TCalResultsForm::TCalResultsForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CalResultsForm"));
  setWindowTitle(QStringLiteral("Calibration Results"));
  setProperty("HelpContext", 3);  // what F1 in the results asks for: what each statistic means
  setModal(false);
  platform::InstallPrintShortcut(*this);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  setFont(font);
  auto* equationBox = new QGroupBox(QStringLiteral("Equation"));
  // Both buttons end up as children of this one group box, which is what makes Qt uncheck one when
  // the other is checked.
  auto* radios = new QHBoxLayout(equationBox);
  effortRadio_ = new QRadioButton(QStringLiteral("Effort Equation"));
  effortRadio_->setObjectName(QStringLiteral("EffortRadioButton"));
  scheduleRadio_ = new QRadioButton(QStringLiteral("Schedule Equation"));
  scheduleRadio_->setObjectName(QStringLiteral("ScheduleRadioButton"));
  radios->addWidget(effortRadio_);
  radios->addWidget(scheduleRadio_);
  // clicked is emitted for the user's action but not for setChecked, so SelectEquation can check a
  // button without calling itself again.
  connect(effortRadio_, &QRadioButton::clicked, this, [this] { SelectEquation(0); });
  connect(scheduleRadio_, &QRadioButton::clicked, this, [this] { SelectEquation(1); });
  auto* report = new QPushButton(QStringLiteral("Show Details"));
  report->setObjectName(QStringLiteral("ReportButton"));
  auto* close = new QPushButton(QStringLiteral("Close"));
  close->setObjectName(QStringLiteral("CloseButton"));
  // The report belongs to the results it details: closing it gives the
  // keyboard back here.
  connect(report, &QPushButton::clicked, this, [this] { OpenCalibrationReport(ShownEquation(), this); });
  // Closing only hides the dialog, since the constructor does not set WA_DeleteOnClose; the labels
  // remain valid and can be filled again.
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(report);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(equationBox);
  layout->addWidget(BuildEquationPanel());
  layout->addWidget(BuildModePanel());
  auto* statistics = new QHBoxLayout;
  statistics->addWidget(BuildStatsPanel(), 3);
  statistics->addWidget(BuildPredPanel(), 1);
  layout->addLayout(statistics);
  layout->addLayout(buttons);
  setFixedWidth(kClientWidth);
  // Push buttons in a dialog are auto-default, so Enter could press one of them, even the one that
  // replaces the model's equation. The loop must follow the layout calls above, because
  // findChildren sees only buttons that already belong to the form.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  // This emits no clicked signal, so the labels stay empty until SelectEquation or
  // ShowCalibrationResults is called.
  effortRadio_->setChecked(true);
  ui::CentreWhenFirstShown(*this);
}

// The panel must already have a QGridLayout, as the cast is not checked. The caption goes into
// column 0 and the returned value label into column 1.
QLabel* TCalResultsForm::AddRow(QWidget* panel, int row, const char* caption, const char* name) {
  auto* grid = static_cast<QGridLayout*>(panel->layout());
  auto* captionLabel = new QLabel(QString::fromLatin1(caption), panel);
  grid->addWidget(captionLabel, row, 0, Qt::AlignRight);
  QLabel* value = NamedLabel(panel, name);
  grid->addWidget(value, row, 1);
  return value;
}

QWidget* TCalResultsForm::BuildEquationPanel() {
  QWidget* panel = Panel("Panel1");
  auto* layout = new QVBoxLayout(panel);
  exponentLabel_ = NamedLabel(panel, "ExponentLabel");
  QFont small = exponentLabel_->font();
  small.setPixelSize(11);
  exponentLabel_->setFont(small);
  // The indent set at each fill counts from the left edge only while the label is aligned left.
  exponentLabel_->setAlignment(Qt::AlignLeft);
  equation_ = NamedLabel(panel, "Equation");
  QFont big = equation_->font();
  big.setPixelSize(16);
  big.setBold(true);
  equation_->setFont(big);
  auto* copy = new QPushButton(QStringLiteral("Copy Equation to Current Model"), panel);
  copy->setObjectName(QStringLiteral("Button1"));
  copy->setToolTip(QStringLiteral("Replace the model's equation with the one displayed here"));
  connect(copy, &QPushButton::clicked, this, &TCalResultsForm::CopyEquation);
  layout->addWidget(exponentLabel_);
  layout->addWidget(equation_);
  layout->addWidget(copy, 0, Qt::AlignHCenter);
  return panel;
}

QWidget* TCalResultsForm::BuildModePanel() {
  QWidget* panel = Panel("Panel_for_Mode");
  new QGridLayout(panel);
  used_ = AddRow(panel, 0, "Histories Used:", "Used");
  calMode_ = AddRow(panel, 1, "Mode:", "Cal_Mode");
  // AddRow returns just the value label, so the caption is taken from its cell, row 1 and column
  // 0. It is needed because caption and value must be hidden together when there is no mode.
  modeCaption_ = static_cast<QLabel*>(static_cast<QGridLayout*>(panel->layout())->itemAtPosition(1, 0)->widget());
  modeCaption_->setObjectName(QStringLiteral("ModeLabel"));
  constantSource_ = AddRow(panel, 2, "Constant from:", "ConstantSource");
  exponentSource_ = AddRow(panel, 3, "Exponent from:", "ExponentSource");
  static_cast<QGridLayout*>(panel->layout())->setColumnStretch(1, 1);
  return panel;
}

QWidget* TCalResultsForm::BuildStatsPanel() {
  QWidget* panel = Panel("Panel_for_Stats");
  new QGridLayout(panel);
  static const char* const kCaptions[] = {"r-squared:", "Standard Error:", "Sum( (actual - estimate)**2 ):",
                                          "Sum( (ln(act) - ln(est))**2 ):", "Mean Random Error:"};
  // Names pair with captions by index, and Stat5 stands before Stat4. ShowCalibrationResults lists
  // its values in this same row order, so a row moved here must be moved there too.
  static const char* const kNames[] = {"Stat1", "Stat2", "Stat3", "Stat5", "Stat4"};
  for (int k = 0; k < 5; ++k) {
    stats_[k] = AddRow(panel, k, kCaptions[k], kNames[k]);
    stats_[k]->setAlignment(Qt::AlignRight);
  }
  return panel;
}

QWidget* TCalResultsForm::BuildPredPanel() {
  QWidget* panel = Panel("Panel_for_Preds");
  new QGridLayout(panel);
  static const char* const kCaptions[] = {"PRED(.10):", "PRED(.15):", "PRED(.20):", "PRED(.25):", "PRED(.30):"};
  static const char* const kNames[] = {"Pred10", "Pred15", "Pred20", "Pred25", "Pred30"};
  // Row k later shows t.pred[k], so the captions have to keep the order of that array.
  for (int k = 0; k < 5; ++k) {
    preds_[k] = AddRow(panel, k, kCaptions[k], kNames[k]);
    preds_[k]->setAlignment(Qt::AlignRight);
  }
  return panel;
}

void TCalResultsForm::SelectEquation(int equation) {
  (equation == 1 ? scheduleRadio_ : effortRadio_)->setChecked(true);
  // Must come before the refill, which asks ShownEquation which texts to fetch; the other way
  // round the window would show the previous equation.
  SetShownEquation(equation);
  ShowCalibrationResults();
}

void TCalResultsForm::ShowCalibrationResults() {
  const ResultsTexts t = CalibrationResultsTexts(ShownEquation());
  equation_->setText(Text(t.equation));
  exponentLabel_->setText(Text(t.exponentLabel));
  // Above the end of the equation, like a superscript.
  exponentLabel_->setIndent(t.modeVisible ? kExponentLeft : kCosysmoExponentLeft);
  modeCaption_->setVisible(t.modeVisible);
  calMode_->setVisible(t.modeVisible);
  calMode_->setText(Text(t.calibrationMode));
  used_->setText(Text(t.used));
  // "&&" in the source texts is a literal ampersand.
  constantSource_->setText(Text(t.constantSource).replace(QStringLiteral("&&"), QStringLiteral("&")));
  exponentSource_->setText(Text(t.exponentSource).replace(QStringLiteral("&&"), QStringLiteral("&")));
  // In row order, not in the order of the label names: logSse goes to row 3 (Stat5) and
  // meanRelativeError to row 4 (Stat4).
  const std::string* stats[] = {&t.rSquared, &t.standardError, &t.sse, &t.logSse, &t.meanRelativeError};
  for (int k = 0; k < 5; ++k) stats_[k]->setText(Text(*stats[k]));
  for (int k = 0; k < 5; ++k) preds_[k]->setText(Text(t.pred[k]) + QStringLiteral(" %"));
  // The mode row may have come or gone, so the height is worked out again. The width stays at
  // kClientWidth.
  adjustSize();
}

// The model is changed first, and the calls that refresh the editor follow, so that they work from
// the new equation.
void TCalResultsForm::CopyEquation() {
  CopyEquationToCurrentModel();
  editor::editorHooks().ShowModelIdentity();
  editor::FillInTopPage(false);
  editor::editorHooks().FillHistoryEditForm();
}

}  // namespace calibration::gui
