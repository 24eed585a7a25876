/*
 * Builds and runs the modal dialog that sets a size distribution, either for the component's SLOC
 * or for one cell of its sizing grid. Typing in a field or choosing a shape is sent as a command
 * line. The dialog reads the result from a working record kept by the commands module, which also
 * holds a callback that redraws the fields. Apply and OK check that record and write it to the
 * component, and Cancel puts back the values of the last successful write. Both the constructor
 * and the closing code work on the current component, so one must exist before the dialog is
 * created and must stay current while it is open.
 */
#include "ui/dialogs/DistributionDialogs.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <cmath>
#include <vector>

#include "commands/CommandQueue.h"
#include "commands/WorksheetCommands.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "platform/HelpRequests.h"
#include "platform/MessageBoxes.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/PostedCalls.h"
#include "ui/controls/ColorForm.h"
#include "ui/controls/InputProtocol.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainPelmarForm.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/FormPosition.h"
#include "ui/controls/FormFrame.h"

namespace ui {

using pages::Q;
using pages::S;

namespace {

constexpr int kHelpContext = 5001;
// A shape number from 0 to 4 is the index into the radio names and captions, the button id in the
// group, the row on screen and the number sent in commands, so these must keep one order.
constexpr int kShapeCount = 5;

// The twelve value fields in the order of the record's values: name, label,
// shape, parameter number.
struct ValueField {
  const char* name;
  const char* label;
  int shape, parameter;
};
constexpr ValueField kFields[12] = {
    {"Point", "Most Likely:", 0, 1},         {"Uniform_Min", "Minimum:", 1, 1},
    {"Uniform_Max", "Maximum:", 1, 2},       {"Tri_Min", "Minimum:", 2, 1},
    {"Tri_Likely", "Most Likely:", 2, 2},    {"Tri_Max", "Maximum:", 2, 3},
    {"Trap_Min", "Minimum:", 3, 1},          {"Trap_M1", "M1:", 3, 2},
    {"Trap_M2", "M2:", 3, 3},                {"Trap_Max", "Maximum:", 3, 4},
    {"Normal_Mean", "Mean:", 4, 1},          {"Normal_StdDev", "Standard Deviation:", 4, 2},
};
// Runs parallel to kFields and to fields_: one index serves all three. Index 5, for example, is
// the field Tri_Max, shape 2 with parameter 3, and reads triangularMax. A row moved in one table
// must move in the other.
constexpr double core::DistributionRecord::*kValues[12] = {
    &core::DistributionRecord::pointValue,       &core::DistributionRecord::uniformMin,
    &core::DistributionRecord::uniformMax,       &core::DistributionRecord::triangularMin,
    &core::DistributionRecord::triangularLikely, &core::DistributionRecord::triangularMax,
    &core::DistributionRecord::trapezoidMin,     &core::DistributionRecord::trapezoidLower,
    &core::DistributionRecord::trapezoidUpper,   &core::DistributionRecord::trapezoidMax,
    &core::DistributionRecord::normalMean,       &core::DistributionRecord::normalSd,
};
constexpr const char* kRadios[kShapeCount] = {"NoRadioButton", "UniformRadioButton", "TriangularRadioButton",
                                              "TrapezoidalRadioButton", "NormalRadioButton"};
constexpr const char* kShapeCaptions[kShapeCount] = {"Point Estimate", "Uniform Distribution",
                                                     "Triangular Distribution", "Trapezoidal Distribution",
                                                     "Normal Distribution"};

// Each row takes 95 pixels, of which the panel uses 88, leaving a gap of 7. Shape 2 starts at 24 +
// 2 * 95 = 214.
constexpr int kRowHeight = 95, kFirstRow = 24;
constexpr int kNaturalWidth = 767;
// The button row: OK, Cancel and Apply, each 80 x 26 and 8 apart, 9 below
// the shapes, 14 from the right edge and 6 from the bottom.
constexpr int kButtonWidth = 80, kButtonHeight = 26, kButtonSpacing = 8;
constexpr int kButtonGap = 9, kButtonRight = 14, kButtonBelow = 6;

// The dialog of each kind while it is open.
TDistributionForm*& OpenDialog(bool sizeCell) {
  // Returned by reference so that the constructor can fill the slot and the destructor empty it.
  // There is one slot for each kind, so the refresh functions further down reach just one dialog
  // of a kind.
  static TDistributionForm* open[2] = {nullptr, nullptr};
  return open[sizeCell ? 1 : 0];
}

commands::DistributionDialogState& StateOf(bool sizeCell) {
  return sizeCell ? commands::SizeDistributionDialog() : commands::SlocDistributionDialog();
}

// The outline of each shape over a 120 x 72 picture.
QPixmap ShapePicture(int shape) {
  // Shapes 1 to 3 are plain polygons standing on the base line at y = 64. Shape 4 falls to the
  // default case; shape 0 gets no picture in BuildControls.
  QPixmap picture(120, 72);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setPen(QPen(Qt::darkBlue, 2));
  p.drawLine(6, 64, 114, 64);
  QPolygonF outline;
  switch (shape) {
    case 1: outline << QPointF(20, 64) << QPointF(20, 20) << QPointF(100, 20) << QPointF(100, 64); break;
    case 2: outline << QPointF(14, 64) << QPointF(50, 10) << QPointF(106, 64); break;
    case 3: outline << QPointF(10, 64) << QPointF(40, 14) << QPointF(80, 14) << QPointF(110, 64); break;
    default:
      for (int x = 6; x <= 114; x += 2) {
        // The bell is centred on x = 60 with 18 pixels to one standard deviation. At x = 60 z is 0
        // and y is 64 - 54 = 10, the peak; at x = 6 z is -3 and y is about 63.4, almost on the
        // base line.
        const double z = (x - 60) / 18.0;
        outline << QPointF(x, 64 - 54 * std::exp(-z * z / 2));
      }
  }
  p.drawPolyline(outline);
  return picture;
}

std::string Caption(bool sizeCell, int proxy, int sizeClass, int reuse) {
  if (!sizeCell) return "Select SLOC Distribution";
  // The name arrays are read one place higher than the numbers the dialog holds, as the first
  // proxy is 0 here but 1 in the record. Without an estimate or a model the title stays general.
  const models::ModelRecord* m = core::curest != nullptr ? core::curest->model : nullptr;
  if (m == nullptr) return "Select Size Distribution";
  return "Select Size Distribution for " + core::TrimTrailing(core::FieldText(m->ReuseClassNames[reuse + 1])) +
         " " + core::TrimTrailing(core::FieldText(m->ComplexityNames[sizeClass + 1])) + " " +
         core::TrimTrailing(core::FieldText(m->ProxyNames[proxy + 1]));
}

}  // namespace

// ---- Creation ---------------------------------------------------------------

TDistributionForm::TDistributionForm(QWidget* owner, bool sizeCell, int proxy, int sizeClass, int reuse)
    : QDialog(owner), sizeCell_(sizeCell), proxy_(proxy), sizeClass_(sizeClass), reuse_(reuse) {
  setObjectName(sizeCell ? QStringLiteral("SizeDistributionForm") : QStringLiteral("SLOCDistributionForm"));
  SetFrameButtons(*this, FrameButtons::Maximise);
  cellText_ = std::to_string(proxy) + " " + std::to_string(sizeClass) + " " + std::to_string(reuse) + " ";
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  setFont(font);
  BuildControls();
  ColorForm(this);
  // The snapshot has to come before the next statement, because the SLOC dialog takes its
  // committed record from it.
  TakeSnapshot();
  committed_ = sizeCell_ ? core::curest->curcomponent->sizedriverdist[proxy + 1][sizeClass + 1][reuse + 1]
                         : saved_.slocdist;
  // The working record starts as a copy of the committed one. The callback holds this dialog's
  // pointer, so it may not outlive the dialog; the destructor clears the whole state for that
  // reason.
  StateOf(sizeCell_) = {true, committed_, [this] { ShowValues(); }};
  OpenDialog(sizeCell_) = this;
  CentreWhenFirstShown(*this, nullptr, Fit::IntoScreen);
}

TDistributionForm::~TDistributionForm() {
  StateOf(sizeCell_) = {};
  OpenDialog(sizeCell_) = nullptr;
}

// The group of shapes scrolls in the client area when the dialog is smaller
// than its natural size; the button row stays at the bottom, on the screen.
void TDistributionForm::BuildControls() {
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ClientArea"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // a click beside the fields leaves the field being edited as it is
  auto* client = new QWidget;
  scroll->setWidget(client);
  auto* group = new QGroupBox(sizeCell_ ? QStringLiteral("Select Size Distribution")
                                        : QStringLiteral("Select SLOC Distribution"), client);
  group->setObjectName(QStringLiteral("DistributionGroup"));
  group->setGeometry(8, 8, 751, kFirstRow + kShapeCount * kRowHeight + 4);
  // QRect::bottom() is top + height - 1, so one is added to cover the last pixel row. The group is
  // 24 + 5 * 95 + 4 = 503 high from y = 8, its bottom is 510 and the client is 511 high.
  client->resize(kNaturalWidth, group->geometry().bottom() + 1);
  shapes_ = new QButtonGroup(this);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (int shape = 0; shape < kShapeCount; ++shape) {
    const int top = kFirstRow + shape * kRowHeight;
    const QString caption = shape == 0 && !sizeCell_ ? QStringLiteral("Point estimate") : kShapeCaptions[shape];
    auto* radio = new QRadioButton(caption, group);
    radio->setObjectName(QString::fromLatin1(kRadios[shape]));
    radio->setGeometry(12, top + 34, 170, 20);
    // The shape number becomes the button id, which is what idClicked and checkedId() give back.
    shapes_->addButton(radio, shape);
    auto* panel = new QFrame(group);
    panel->setObjectName(QStringLiteral("Panel%1").arg(shape));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(190, top, 545, kRowHeight - 7);
    if (shape > 0) {
      auto* picture = new QLabel(panel);
      picture->setGeometry(8, 8, 120, 72);
      picture->setPixmap(ShapePicture(shape));
    }
    int column = 0;
    // The fields of a shape are placed from left to right in table order. The trapezoid has the
    // most, four, at x = 140, 240, 340 and 440; the last ends at 530, inside the panel's 545.
    for (int f = 0; f < 12; ++f) {
      if (kFields[f].shape != shape) continue;
      auto* label = new QLabel(QString::fromLatin1(kFields[f].label), panel);
      label->setGeometry(140 + column * 100, 14, 98, 16);
      auto* field = new TMyEdit(panel);
      field->setObjectName(QString::fromLatin1(kFields[f].name));
      field->setGeometry(140 + column * 100, 34, 90, 22);
      field->setFont(fixed);
      field->PelmarFormat = std::string("I");
      // The same widths, 5 and 8, are used by ShowRecord to format the values, so a shown number
      // and a typed one have the same room.
      field->setMaxLength(sizeCell_ ? 5 : 8);
      // Just the point field starts enabled. ShowValues later adds the fields of the checked shape
      // and leaves this one as it is; a click on a shape disables the fields of the others.
      field->setEnabled(f == 0);
      fields_[f] = field;
      ++column;
    }
  }
  connect(shapes_, &QButtonGroup::idClicked, this, [this](int shape) { ShapeClick(shape); });
  auto* row = new QWidget(this);
  row->setObjectName(QStringLiteral("ButtonRow"));
  auto* buttonLayout = new QHBoxLayout(row);
  buttonLayout->setContentsMargins(0, kButtonGap, kButtonRight, kButtonBelow);
  buttonLayout->setSpacing(kButtonSpacing);
  buttonLayout->addStretch();
  const char* buttons[3][2] = {{"OKButton", "OK"}, {"CancelButton", "Cancel"}, {"ApplyButton", "Apply"}};
  for (int b = 0; b < 3; ++b) {
    auto* button = new QPushButton(QString::fromLatin1(buttons[b][1]), row);
    button->setObjectName(QString::fromLatin1(buttons[b][0]));
    button->setFixedSize(kButtonWidth, kButtonHeight);
    // A click on a button must not take the focus, since ApplyWorking finds the field still being
    // edited through focusWidget() and commits it from there.
    button->setFocusPolicy(Qt::NoFocus);
    // Keeps Enter in a value field from pressing one of these buttons, which QDialog would
    // otherwise do with an auto-default button.
    button->setAutoDefault(false);
    buttonLayout->addWidget(button);
    controls_[buttons[b][0]] = button;
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(scroll, 1);
  layout->addWidget(row);
  // The natural size is the most it grows to; smaller, the shapes scroll.
  const QSize natural(kNaturalWidth, client->height() + kButtonGap + kButtonHeight + kButtonBelow);
  // The natural size is 767 by 511 + 9 + 26 + 6 = 552.
  setMaximumSize(natural);
  resize(natural);
  connect(static_cast<QPushButton*>(controls_["OKButton"]), &QPushButton::clicked, this, [this] {
    if (ApplyWorking(true)) accept();
  });
  connect(static_cast<QPushButton*>(controls_["CancelButton"]), &QPushButton::clicked, this, &QDialog::reject);
  connect(static_cast<QPushButton*>(controls_["ApplyButton"]), &QPushButton::clicked, this,
          [this] { ApplyWorking(false); });
  SetCommandWords();
}

// Each field's command word: the keyword, "n", the cell (Size dialog), the
// shape and the parameter, each followed by a blank.
void TDistributionForm::SetCommandWords() {
  // For cell 2 3 1 the field Tri_Max gets "WZSZDIST n 2 3 1 2 3 ", and in the SLOC dialog
  // "WZSLOCDIST n 2 3 ". The trailing blank separates the word from the value that follows it.
  const std::string head = sizeCell_ ? "WZSZDIST n " + cellText_ : "WZSLOCDIST n ";
  for (int f = 0; f < 12; ++f) {
    fields_[f]->PelmarCommand =
        head + std::to_string(kFields[f].shape) + " " + std::to_string(kFields[f].parameter) + " ";
  }
}

void TDistributionForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for instance when a minimised window is
  // restored. Going on would reset the working record and lose changes not yet applied.
  if (event->spontaneous()) return;
  setWindowTitle(Q(Caption(sizeCell_, proxy_, sizeClass_, reuse_)));
  StateOf(sizeCell_).working = committed_;
  rejected_ = accepted_ = false;
  ShowValues();
  // Must follow ShowValues, which has just filled the point field from the working record; this
  // replaces that text where the size comes from elsewhere.
  if (!sizeCell_) ShowDeliveredPoint();
  // No value field starts with the focus: the user's click into one begins its edit.
  QAbstractButton* shape = shapes_->checkedButton();
  (shape != nullptr ? shape : shapes_->button(0))->setFocus();
}

void TDistributionForm::keyPressEvent(QKeyEvent* event) {
  const auto help = [] { platform::ShowHelpContext(kHelpContext); };
  if (!DialogHelpOrPrintKey(*this, event, help)) QDialog::keyPressEvent(event);
}

// ---- Values and shapes --------------------------------------------------------

void TDistributionForm::CheckShape(int shape) {
  // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
  // while all are cleared. A shape outside 0 to 4, such as -1, leaves none checked. setChecked
  // does not emit clicked, so no shape command is sent from here.
  shapes_->setExclusive(false);
  for (QAbstractButton* b : shapes_->buttons()) b->setChecked(false);
  shapes_->setExclusive(true);
  if (shape >= 0 && shape < kShapeCount) shapes_->button(shape)->setChecked(true);
}

// Also the callback the command state holds, so it shows the working record rather than the
// component's. With no shape checked checkedId() is -1, which matches no field, and nothing more
// is enabled.
void TDistributionForm::ShowValues() {
  ShowRecord(StateOf(sizeCell_).working);
  EnableShapeFields(shapes_->checkedId(), false);
}

void TDistributionForm::ShowRecord(const core::DistributionRecord& d) {
  for (int f = 0; f < 12; ++f) fields_[f]->SetText(core::FormatSize(sizeCell_ ? 5 : 8, 0, d.*kValues[f]));
}

// Shows what the component holds, not the working record, for refreshes that start outside the
// dialog. The working record is left unchanged.
void TDistributionForm::ShowComponentValues() {
  const core::ComponentRecord& c = *core::curest->curcomponent;
  if (sizeCell_) {
    ShowRecord(c.sizedriverdist[proxy_ + 1][sizeClass_ + 1][reuse_ + 1]);
    return;
  }
  ShowRecord(c.slocdist);
  ShowDeliveredPoint();
}

// A point size that does not come from the component's own lines shows what
// it delivers: its function points, its adapted and new lines, or its
// subcomponents.
void TDistributionForm::ShowDeliveredPoint() {
  // Changes the text of the point field only; neither the working record nor the component is
  // touched. The test uses the component's stored shape, not the radio button checked at the
  // moment.
  const core::ComponentRecord& c = *core::curest->curcomponent;
  const bool sizedOtherwise = c.fpsizing != 0 || c.adapted != 0 || c.firstchild != nullptr;
  if (c.slocdist.shape == core::kShapePoint && sizedOtherwise) {
    fields_[0]->SetText(core::FormatSize(8, 1, core::ComponentDeliveredSize(&c)));
  }
}

void TDistributionForm::EnableShapeFields(int shape, bool disableOthers) {
  for (int f = 0; f < 12; ++f) {
    if (kFields[f].shape == shape) fields_[f]->setEnabled(true);
    else if (disableOthers) fields_[f]->setEnabled(false);
  }
}

// Commits the field being edited; then no field has the focus.
void TDistributionForm::ExitControl() {
  if (auto* field = qobject_cast<TMyEdit*>(focusWidget())) GetInputExit(field);
  if (QWidget* w = focusWidget()) w->clearFocus();
}

// The edited field is committed first, so its command goes out before the one that changes the
// shape and before the field may be disabled. Choosing the trapezoid for SLOC sends "WZSLOCDIST n
// 3 0 0"; value fields number their parameters from 1, so parameter 0 belongs to none of them.
void TDistributionForm::ShapeClick(int shape) {
  ExitControl();
  EnableShapeFields(shape, true);
  const std::string head = sizeCell_ ? "WZSZDIST n " + cellText_ + " " : "WZSLOCDIST n ";
  commands::DoCommand(head + std::to_string(shape) + " 0 0");
}

// ---- Apply, OK and closing -------------------------------------------------------

bool TDistributionForm::ApplyWorking(bool ok) {
  // Comes before the working record is copied, so that a value still being typed is part of what
  // is checked and written. A false result keeps the dialog open, as OK accepts only on true.
  ExitControl();
  const core::DistributionRecord working = StateOf(sizeCell_).working;
  if (!commands::DistributionOrderValid(working)) {
    core::MsgDlg(commands::DistributionRulesText(), platform::DialogType::Error, platform::mbOK);
    return false;
  }
  // Nothing changed since the last write, so OK may close without touching the component. The
  // order check above comes first and therefore applies to an unchanged record too.
  if (working == committed_) return true;
  if (!WriteToComponent()) return false;  // subcomponents kept: the dialog stays open
  // Stays set once one write in this dialog had a shape other than a point, even if a later one
  // goes back to a point. It is read in done().
  appliedNonPoint_ = appliedNonPoint_ || working.shape != core::kShapePoint;
  core::Hooks& h = core::hooks();
  h.FillInSize();
  h.FillInADSI();
  h.FillInNDSI();
  h.UpdateComponentButtons();
  if (sizeCell_) h.FillInSizingGrid();
  commands::DoCommand("GOTO .c");
  return true;
}

// Committed record and snapshot move forward only after a successful write. From then on Cancel
// goes back to this state and not to the one the dialog opened with.
bool TDistributionForm::WriteToComponent() {
  const core::DistributionRecord working = StateOf(sizeCell_).working;
  const bool written = sizeCell_ ? commands::ApplySizeDistribution(proxy_, sizeClass_, reuse_, working)
                                 : commands::ApplySLOCDistribution(working);
  if (!written) return false;
  committed_ = working;
  TakeSnapshot();
  return true;
}

void TDistributionForm::TakeSnapshot() {
  const core::ComponentRecord& c = *core::curest->curcomponent;
  // The values are given by position, so their order must match the members of the snapshot's
  // type.
  saved_ = {c.fpsizing, c.fpcount, c.dsi, c.slocdist, c.adapted, c.adsi, c.ndsi, c.sizedriversizing};
}

// Undoes what happened since the snapshot was last taken. The cell's own distribution is not in
// the snapshot; it comes back from committed_, which changes together with it.
void TDistributionForm::RestoreSnapshot() {
  core::ComponentRecord& c = *core::curest->curcomponent;
  c.fpsizing = saved_.fpsizing;
  c.fpcount = saved_.fpcount;
  c.dsi = saved_.dsi;
  c.slocdist = saved_.slocdist;
  c.adapted = saved_.adapted;
  c.adsi = saved_.adsi;
  c.ndsi = saved_.ndsi;
  c.sizedriversizing = saved_.sizedriversizing;
  if (sizeCell_) c.sizedriverdist[proxy_ + 1][sizeClass_ + 1][reuse_ + 1] = committed_;
}

// OK, Cancel and closing the window all end here. Only an accepted dialog can change the number of
// trials; a rejected one restores the component, provided that there still is one.
void TDistributionForm::done(int result) {
  if (result == QDialog::Accepted) {
    if (appliedNonPoint_ && core::MonteCarloTrials == core::TrialChoice::UsePointEstimates) SwitchToThousandTrials();
  } else if (core::curest != nullptr && core::curest->curcomponent != nullptr) {
    RestoreSnapshot();
  }
  if (MainPelmarForm != nullptr) {
    TMainPelmarForm* form = MainPelmarForm;
    // Posted instead of called, so that the main form handles it from the event loop and not in
    // the middle of this close.
    platform::PostMessageCall(form, um_EWActivateNone, [form] { EWActivateNone(*form); });
  }
  QDialog::done(result);
}

// Moves the trial setting off point estimates and ticks the matching menu item. The recalculation
// marks are set before AutoEstimate is called, so that it finds them.
void TDistributionForm::SwitchToThousandTrials() {
  core::MonteCarloTrials = core::TrialChoice::Trials1000;
  if (MainPelmarForm != nullptr) {
    if (QAction* item = MenuItem(*MainPelmarForm, "SetNumberofTrials1000")) item->setChecked(true);
  }
  if (core::curest != nullptr) core::curest->needscalc = 1;
  core::RecalcNeeded = true;
  core::hooks().AutoEstimate();
}

// ---- The opener -------------------------------------------------------------------

void FillInSLOCDistributionForm() {
  // Installed as a hook, so it can be called at times when there is nothing to refresh: during a
  // replay, with no SLOC dialog open or without an estimate.
  if (pages::Replaying() || OpenDialog(false) == nullptr || core::curest == nullptr) return;
  OpenDialog(false)->ShowComponentValues();
}

void FillInSizeDistributionForm() {
  if (pages::Replaying() || OpenDialog(true) == nullptr || core::curest == nullptr) return;
  OpenDialog(true)->ShowComponentValues();
}

void DistributionClick(TMainPelmarForm& form, const std::string& word) {
  if (core::curest == nullptr || core::curest->curcomponent == nullptr) return;
  // Ends the edit in the main form first, so that the component is read with that value already
  // entered.
  form.EWExitControl();
  const core::ComponentRecord& c = *core::curest->curcomponent;
  if (word == "DSI") {
    TDistributionForm dialog(&form, false);
    // The shape is checked before the dialog is shown, because showEvent enables fields and sets
    // the focus by the checked button.
    dialog.CheckShape(c.slocdist.shape);
    platform::RunModal(dialog);
    return;
  }
  int16_t cell[3] = {};
  if (word.size() < 20) return;
  for (int k = 0; k < 3; ++k) {
    // The cell numbers are single digits at offsets 11, 13 and 15 of the command word. Digits 2, 3
    // and 1 mean proxy 2, size class 3 and reuse 1, whose record is sizedriverdist[3][4][2]. The
    // length test above keeps substr within the word.
    if (!core::ParseShortInt(word.substr(11 + 2 * k, 1), cell[k])) return;
  }
  // The limits allow 8 proxies, 5 size classes and 6 reuse classes; a number beyond them would
  // index outside those ranges, so the click is ignored.
  if (cell[0] < 0 || cell[0] > 7 || cell[1] < 0 || cell[1] > 4 || cell[2] < 0 || cell[2] > 5) return;
  TDistributionForm dialog(&form, true, cell[0], cell[1], cell[2]);
  // While the component is not sized by size drivers, -1 opens the dialog with no shape checked.
  dialog.CheckShape(c.sizedriversizing != 0 ? c.sizedriverdist[cell[0] + 1][cell[1] + 1][cell[2] + 1].shape : -1);
  platform::RunModal(dialog);
}

void InstallDistributionMenu(TMainPelmarForm& form) {
  core::hooks().FillInSLOCDistributionForm = FillInSLOCDistributionForm;
  core::hooks().FillInSizeDistributionForm = FillInSizeDistributionForm;
  // One menu, owned by the form, serves all the fields. Its actions therefore find their field
  // through the application's focus widget.
  auto* menu = new QMenu(&form);
  menu->setObjectName(QStringLiteral("DistributionMenu"));
  QAction* select = menu->addAction(QStringLiteral("Select Distribution..."));
  select->setObjectName(QStringLiteral("DistributionClick"));
  menu->addSeparator();
  menu->addAction(QStringLiteral("Cut"), QKeySequence::Cut, [] {
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) e->cut();
  });
  menu->addAction(QStringLiteral("Copy"), QKeySequence::Copy, [] {
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) e->copy();
  });
  menu->addAction(QStringLiteral("Paste"), QKeySequence::Paste, [] {
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) e->paste();
  });
  QObject::connect(select, &QAction::triggered, &form, [&form] {
    if (auto* field = qobject_cast<TMyEdit*>(QApplication::focusWidget())) DistributionClick(form, field->PelmarCommand);
  });
  std::vector<TMyEdit*> fields{form.Field("CEDSI")};
  for (auto& row : form.SizingEdit) fields.insert(fields.end(), row.begin(), row.end());
  for (TMyEdit* field : fields) {
    if (field == nullptr) continue;
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(field, &QWidget::customContextMenuRequested, &form, [field, menu](const QPoint& at) {
      // The field must have the focus before the menu opens, or the actions would work on
      // whichever field had it before.
      field->setFocus(Qt::MouseFocusReason);
      menu->popup(field->mapToGlobal(at));
    });
  }
}

}  // namespace ui
