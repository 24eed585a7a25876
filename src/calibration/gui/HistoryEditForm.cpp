/*
 * Builds the history editor's four sheets and moves values between their widgets and the current
 * history. Widgets are registered by name in named_ as they are built, and the filling code finds
 * them there, so a name must agree in both places. Before a read or write the history of the
 * grid's selected row is made current, then a HistoryEditorView supplies the texts, labels and
 * button states. Edit fields carry a command number and commit through the input protocol, while
 * the tag box, radio buttons and memo write through the handlers here. Which sheets show depends
 * on the kind of the current model.
 */
#include "calibration/gui/HistoryEditForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>
#include <vector>

#include "calibration/CalibrationPage.h"
#include "calibration/History.h"
#include "calibration/HistoryEditor.h"
#include "calibration/gui/CalibrationWindows.h"
#include "editor/PageFrame.h"
#include "modelfiles/EditorServices.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/KeyChords.h"
#include "platform/qt/WindowPrint.h"
#include "ui/controls/FormPosition.h"
#include "ui/controls/InputProtocol.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/NotebookKeys.h"
#include "ui/controls/FormFrame.h"

namespace calibration::gui {

namespace {

constexpr int kClientWidth = 580;
// An index into sheets_, not a tab position: the tabs shift when the COSYSMO sheet moves to the
// front.
constexpr int kDescriptionPage = 2;
// The position here is the factor number used for factors_, for the view's ratings and scaleValues
// and for SetCurrentHistoryScaleRating. The texts also form object names such as "PREC_VL" and
// "PREC_Label", so a change of order or spelling reaches all of these.
const char* const kFactors[5] = {"PREC", "FLEX", "RESL", "TEAM", "PMAT"};
const char* const kRatingSuffixes[6] = {"_VL", "_LO", "_NO", "_HI", "_VH", "_XH"};
const char* const kRatingNames[6] = {"Very Low", "Low", "Nominal", "High", "Very High", "Extra High"};
// The position is the mode number and the button id: 0 Organic, 1 Semidetached, 2 Embedded.
const char* const kModeButtons[3] = {"OrganicRadioButton", "SemidetachedRadioButton", "EmbeddedRadioButton"};
const char* const kModeCaptions[3] = {"Organic", "Semidetached", "Embedded"};

QString Text(const std::string& text) { return platform::TextToQString(text); }

QLabel* Caption(const char* text) { return new QLabel(QString::fromLatin1(text)); }

// Links each field with its neighbour in both directions: for {name, id}, name gets id below it
// and id gets name above it. The outer ends are not linked, and a list of one field changes
// nothing.
void Chain(const std::vector<ui::TMyEdit*>& fields) {
  for (std::size_t k = 1; k < fields.size(); ++k) {
    fields[k - 1]->PelmarBelow = fields[k];
    fields[k]->PelmarAbove = fields[k - 1];
  }
}

// Selects the button of `id` in the group without a click; -1 or 0 selects none.
void SelectSilently(QButtonGroup* group, int id) {
  // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
  // buttons are set. setChecked does not raise idClicked, so the click handlers, which write to
  // the history, stay out of it. In the mode group id 0 is Organic, so there only -1 clears the
  // choice; rating ids start at 1, so 0 clears those.
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == id);
  group->setExclusive(true);
}

void EnableGroup(QButtonGroup* group, bool on) {
  for (QAbstractButton* button : group->buttons()) button->setEnabled(on);
}

// The rating names left of the scale-factor boxes. Each name sits level with
// its row of radio buttons wherever the style places the buttons inside their
// group box: the names follow the buttons of the first box as they move.
class RatingNames final : public QWidget {
 public:
  // The labels stand in no layout, so the widest name must be set as the minimum width or the
  // surrounding row would give this widget no room for them.
  RatingNames() {
    int width = 0;
    for (int k = 0; k < 6; ++k) {
      labels_[k] = new QLabel(QString::fromLatin1(kRatingNames[k]), this);
      width = std::max(width, labels_[k]->sizeHint().width());
    }
    setMinimumWidth(width);
  }
  // The group's buttons of ids 1 to 6 (Very Low to Extra High), in their box.
  void Follow(QButtonGroup* group) {
    // Array place k holds the button of id k + 1, so labels_[0], "Very Low", follows id 1. The
    // group must already hold all six buttons, as each one is used without a test.
    for (int k = 0; k < 6; ++k) {
      buttons_[k] = group->button(k + 1);
      buttons_[k]->installEventFilter(this);
    }
    // The box is watched too: when it moves, the buttons keep their position inside it and get no
    // move event of their own.
    buttons_[0]->parentWidget()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only looks on: the event still goes to the button or box that it was meant for.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) Align();
    return QWidget::eventFilter(watched, event);
  }
  void resizeEvent(QResizeEvent*) override { Align(); }
  void moveEvent(QMoveEvent*) override { Align(); }

 private:
  void Align() {
    for (int k = 0; k < 6; ++k) {
      // A resize or move can arrive before Follow has supplied the buttons; there is nothing to
      // align to yet.
      if (buttons_[k] == nullptr) return;
      // Labels and buttons have different parents, so the button's centre is taken through window
      // coordinates into this widget's own. With a centre at y 100 and a label 15 high, the
      // label's top is 100 - 7 = 93, which puts its middle row on the centre.
      const QPoint centre = buttons_[k]->mapTo(window(), buttons_[k]->rect().center());
      const int height = labels_[k]->sizeHint().height();
      labels_[k]->setGeometry(0, mapFrom(window(), centre).y() - (height - 1) / 2, width(), height);
    }
  }

  std::array<QLabel*, 6> labels_{};
  std::array<QAbstractButton*, 6> buttons_{};
};

}  // namespace

THistoryEditForm::THistoryEditForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("HistoryEditForm"));
  setProperty("HelpContext", 700000);
  setWindowTitle(QStringLiteral("Edit History"));
  ui::SetFrameButtons(*this, ui::FrameButtons::Minimise);
  platform::InstallPrintShortcut(*this);
  setModal(false);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  setFont(font);
  pages_ = new QTabWidget;
  pages_->setObjectName(QStringLiteral("EditPageControl"));
  pages_->setProperty("HelpContext", 700000);
  // The order fixes what an index into sheets_ means: 0 effort, 1 mode and scale factors, 2
  // description, 3 the COSYSMO effort sheet. The builders also fill named_, modes_, factors_ and
  // memo_, which the filling code uses without further set-up.
  sheets_ = {BuildEffortPage(), BuildModePage(), BuildDescriptionPage(), BuildCosysmoPage()};
  static const char* const kTitles[4] = {"Actual Effort, Duration, Size", "Actual Mode && Scale Factors",
                                         "Description", "Actual Effort, Duration, Size"};
  for (int k = 0; k < 4; ++k) {
    sheets_[k]->setObjectName(QStringLiteral("TabSheet%1").arg(k + 1));
    pages_->addTab(sheets_[k], QString::fromLatin1(kTitles[k]));
  }
  // Sheets 0 and 3 bear the same title and are never meant to show together; ArrangePages swaps
  // them by model kind.
  pages_->setTabVisible(3, false);
  ui::InstallNotebookKeys(*pages_->tabBar());
  // Set before the signal is connected, since PageChanged reads it as the sheet being left.
  // Connecting after the tabs are added also keeps the signal of the first added tab from reaching
  // PageChanged.
  shownSheet_ = sheets_[0];
  connect(pages_, &QTabWidget::currentChanged, this, &THistoryEditForm::PageChanged);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildTop());
  layout->addWidget(pages_, 1);
  // The window ends 12 pixels below the page control.
  QMargins margins = layout->contentsMargins();
  margins.setBottom(12);
  layout->setContentsMargins(margins);
  // Enter belongs to the edit fields: no button is pressed by it.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  setFixedWidth(kClientWidth);
  SetCalibrationMode(1);
  ui::CentreWhenFirstShown(*this);
}

// Makes an edit field that commits under the given command number with the given picture, and
// registers it by name. A name used twice would leave only the later widget reachable through
// named_.
ui::TMyEdit* THistoryEditForm::NewField(QWidget* parent, const char* name, const char* command, const char* picture,
                                        int length) {
  auto* field = new ui::TMyEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->PelmarCommand = command;
  field->PelmarFormat = picture;
  field->SetMaxCharacters(length);
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setPixelSize(13);
  field->setFont(fixed);
  // Room for the longest value (names scroll within their field).
  int chars = std::min(length, 12) + 2;
  // Sized for the digits plus two: a length of 3 gives 5 zeros, and the history name's 200 is cut
  // to 12 and gives 14.
  field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0'))));
  named_[name] = field;
  return field;
}

// Makes a label for a derived text, registered by name so that SetValue can fill it later.
QLabel* THistoryEditForm::NewValue(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  named_[name] = label;
  return label;
}

// Searches without adding an entry. Gives null for an unknown name and also for one that belongs
// to a label.
ui::TMyEdit* THistoryEditForm::Field(const char* name) const {
  auto at = named_.find(name);
  return at == named_.end() ? nullptr : qobject_cast<ui::TMyEdit*>(at->second);
}

QWidget* THistoryEditForm::BuildTop() {
  auto* top = new QWidget;
  auto* grid = new QGridLayout(top);
  ui::TMyEdit* name = NewField(top, "HistoryName", "1000", "N", 200);
  ui::TMyEdit* id = NewField(top, "HistoryID", "1001", "T", 4);
  Chain({name, id});
  tag_ = new QCheckBox(QStringLiteral("Tag History"), top);
  tag_->setObjectName(QStringLiteral("TagCheckBox"));
  tag_->setToolTip(QStringLiteral("Check the box to include this history in the next calibration"));
  // Uses clicked rather than toggled, so that ShowTexts can set the box without starting
  // TagClicked.
  connect(tag_, &QCheckBox::clicked, this, &THistoryEditForm::TagClicked);
  auto* close = new QPushButton(QStringLiteral("Close"), top);
  close->setObjectName(QStringLiteral("CloseButton"));
  connect(close, &QPushButton::clicked, this, &THistoryEditForm::CloseClicked);
  auto* create = new QPushButton(QStringLiteral("Create New History"), top);
  create->setObjectName(QStringLiteral("CreateHistoryButton"));
  create->setToolTip(QStringLiteral("Create a new (empty) History"));
  connect(create, &QPushButton::clicked, this, &THistoryEditForm::CreateHistoryClicked);
  grid->addWidget(Caption("History Name:"), 0, 0);
  grid->addWidget(name, 0, 1, 1, 3);
  grid->addWidget(close, 0, 4);
  grid->addWidget(Caption("ID:"), 1, 0);
  grid->addWidget(id, 1, 1);
  grid->addWidget(tag_, 1, 2);
  grid->addWidget(create, 1, 4);
  grid->setColumnStretch(3, 1);
  return top;
}

QWidget* THistoryEditForm::BuildEffortPage() {
  auto* sheet = new QWidget;
  auto* grid = new QGridLayout(sheet);
  struct Row {
    const char* caption;
    const char* field;  // an input field, or a value label when command is empty
    const char* command;
    const char* picture;
    int length;
  };
  static const Row kRows[] = {
      {"Actual Effort:", "ActualEffort", "1006", "XXXXXXXX.X", 10},
      {"Product of COCOMO Effort Multipliers (excluding SCED):", "Product", "1008", "XXX.XXXX", 8},
      {"SCED -- Required Schedule Effort Multiplier:", "SCED", "1004", "X.XXXX", 6},
      {"EAF = Effort Adjustment Factor (product of previous 2 lines) =", "EAF", "", "", 0},
      {"Hours per Person-Month:", "HPM", "1002", "I", 3},
      {"Normalized Effort (effort if HPM had been 152) =", "NormalizedEffort", "", "", 0},
      {"Actual Duration:", "ActualDuration", "1009", "XXX.X", 5},
      {"SCED Schedule Stretchout or Acceleration from Nominal (e.g. 75):", "Stretchout", "1003", "I", 3},
      {"Normalized Duration (duration if SCED had been Nominal) =", "NormalizedDuration", "", "", 0},
      {"Actual Size:", "ActualDSI", "1011", "I", 8},
  };
  int r = 0;
  for (const Row& row : kRows) {
    grid->addWidget(Caption(row.caption), r, 0);
    // An empty command marks a derived value, which gets a label instead of a field and cannot be
    // edited.
    if (*row.command != '\0') grid->addWidget(NewField(sheet, row.field, row.command, row.picture, row.length), r, 1);
    else grid->addWidget(NewValue(sheet, row.field), r, 1, Qt::AlignRight);
    ++r;
  }
  grid->addWidget(Caption("Include the development phases only -- PD + DD + CT + IT or EL + CN."), r++, 0, 1, 2);
  grid->addWidget(Caption("Exclude RQ, IN, TR, DT."), r++, 0, 1, 2);
  grid->setRowStretch(r, 1);
  // Carried with the history, not shown.
  for (auto [name, command, picture, length] :
       {std::tuple{"RVOL", "1005", "X.XXXX", 7}, std::tuple{"PelmarEffort", "1007", "XXXXXXXX.X", 10},
        std::tuple{"PelmarDuration", "1010", "XXX.X", 5}, std::tuple{"PelmarDSI", "1012", "I", 8}})
    NewField(sheet, name, command, picture, length)->hide();
  // The chain differs from the order on screen: it runs through effort, duration and size first,
  // then the multipliers, the stretchout and the hours.
  Chain({Field("ActualEffort"), Field("ActualDuration"), Field("ActualDSI"), Field("Product"), Field("SCED"),
         Field("Stretchout"), Field("HPM")});
  return sheet;
}

QWidget* THistoryEditForm::BuildScaleFactorBox(int factor) {
  auto* box = new QGroupBox(QString::fromLatin1(kFactors[factor]));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(2, 4, 2, 4);
  factors_[factor] = new QButtonGroup(box);
  for (int k = 0; k < 6; ++k) {
    auto* button = new QRadioButton(box);
    button->setObjectName(QString::fromLatin1(kFactors[factor]) + QString::fromLatin1(kRatingSuffixes[k]));
    button->setToolTip(QString::fromLatin1(kRatingNames[k]));
    // Ids run from 1 to 6 and are the ratings themselves, which leaves 0 free to mean that no
    // rating is selected.
    factors_[factor]->addButton(button, k + 1);
    column->addWidget(button, 0, Qt::AlignHCenter);
  }
  QLabel* value = NewValue(box, (std::string(kFactors[factor]) + "_Label").c_str());
  // Keeps the box as wide as a value of the form 00.0000 needs, even while the label is still
  // empty.
  value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("00.0000")));
  value->setAlignment(Qt::AlignHCenter);
  column->addWidget(value);
  // One handler serves all five groups; the captured factor tells it which one was clicked.
  // idClicked comes from a user's click, not from SelectSilently.
  connect(factors_[factor], &QButtonGroup::idClicked, this,
          [this, factor](int rating) { ScaleFactorClicked(factor, rating); });
  return box;
}

QWidget* THistoryEditForm::BuildModePage() {
  auto* sheet = new QWidget;
  auto* layout = new QGridLayout(sheet);
  // Narrow margins: the two equation boxes stand side by side.
  layout->setContentsMargins(4, 4, 4, 4);
  auto* modeBox = new QGroupBox(QStringLiteral("COCOMO 81 Mode"));
  auto* modeColumn = new QVBoxLayout(modeBox);
  modes_ = new QButtonGroup(modeBox);
  for (int m = 0; m < 3; ++m) {
    auto* button = new QRadioButton(QString::fromLatin1(kModeCaptions[m]), modeBox);
    button->setObjectName(QString::fromLatin1(kModeButtons[m]));
    // The ids 0 to 2 are the mode numbers that ModeClicked stores and that the view gives back as
    // selectedMode.
    modes_->addButton(button, m);
    modeColumn->addWidget(button);
  }
  connect(modes_, &QButtonGroup::idClicked, this, &THistoryEditForm::ModeClicked);
  auto* factorBox = new QGroupBox(QStringLiteral("COCOMO II Scale Factors"));
  auto* factorRow = new QHBoxLayout(factorBox);
  factorRow->setSpacing(3);
  auto* names = new RatingNames;
  factorRow->addWidget(names);
  for (int f = 0; f < 5; ++f) factorRow->addWidget(BuildScaleFactorBox(f));
  // Must follow the loop above, which creates the group and its buttons. The first box can stand
  // for all five because they are built alike in one row.
  names->Follow(factors_[0]);
  layout->addWidget(modeBox, 0, 0);
  layout->addWidget(factorBox, 0, 1, 2, 1);
  auto* equations = new QHBoxLayout;  // side by side, below the factors
  for (int e = 0; e < 2; ++e) equations->addWidget(BuildEquationBox(e));
  layout->addLayout(equations, 2, 0, 1, 2);
  return sheet;
}

// The scale-factor sum, base and exponent of the effort (0) or schedule (1)
// equation.
QWidget* THistoryEditForm::BuildEquationBox(int equation) {
  // The first entry is the box title; the others are names in named_, which ShowTexts uses to fill
  // the labels.
  static const char* const kNames[2][5] = {{"Effort Equation", "SSF_E_Label", "ESum", "EBase", "EExponentTotal"},
                                           {"Schedule Equation", "SSF_S_Label", "SSum", "SBase", "SExponentTotal"}};
  const char* const* names = kNames[equation];
  auto* box = new QGroupBox(QString::fromLatin1(names[0]));
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setVerticalSpacing(2);
  grid->addWidget(NewValue(box, names[1]), 0, 0);
  grid->addWidget(NewValue(box, names[2]), 0, 1, Qt::AlignRight);
  grid->addWidget(Caption("Exponent Base:"), 1, 0);
  grid->addWidget(NewValue(box, names[3]), 1, 1, Qt::AlignRight);
  grid->addWidget(Caption("Exponent:"), 2, 0);
  grid->addWidget(NewValue(box, names[4]), 2, 1, Qt::AlignRight);
  return box;
}

QWidget* THistoryEditForm::BuildDescriptionPage() {
  auto* sheet = new QWidget;
  auto* layout = new QVBoxLayout(sheet);
  QLabel* label = NewValue(sheet, "DescriptionLabel");
  label->setWordWrap(true);
  memo_ = new QPlainTextEdit(sheet);
  memo_->setObjectName(QStringLiteral("Memo"));
  platform::TypeNoCommandChords(*memo_);
  platform::TakeNoDrops(*memo_);
  memo_->setToolTip(QStringLiteral("Enter a description (up to 40 lines)."));
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without wrapping, a row on screen is one line of the stored description.
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Lets eventFilter save the description when the memo loses the focus.
  memo_->installEventFilter(this);
  layout->addWidget(label);
  layout->addWidget(memo_, 1);
  return sheet;
}

// Builds the shorter sheet for COSYSMO models. Its fields end in B to keep their names apart from
// those of the first effort sheet, but they carry the same command numbers, such as 1008 for the
// multipliers and 1002 for the hours, so both sheets edit the same values. Only the size picture
// differs, here with a decimal place.
QWidget* THistoryEditForm::BuildCosysmoPage() {
  auto* sheet = new QWidget;
  auto* grid = new QGridLayout(sheet);
  QLabel* header = NewValue(sheet, "Header_Label");
  header->setText(QStringLiteral("Enter the data to describe a completed project"));
  grid->addWidget(header, 0, 0, 1, 3);
  auto* bevel = new QFrame(sheet);
  bevel->setObjectName(QStringLiteral("PX_Bevel"));
  bevel->setFrameShape(QFrame::HLine);
  grid->addWidget(bevel, 1, 0, 1, 3);
  struct Row {
    const char* caption;
    const char* field;
    const char* command;
    const char* picture;
    int length;
    const char* explanation;
  };
  static const Row kRows[] = {
      {"Actual Size:", "ActualDSIB", "1011", "XXXXXXXX.X", 10, "Number of Developed Requirements"},
      {"EAF:", "ProductB", "1008", "XXX.XXXX", 8, "Product of the COSYSMO Effort Multipliers"},
      {"Actual Effort:", "ActualEffortB", "1006", "XXXXXXXX.X", 10, nullptr},
      {"Actual Duration:", "ActualDurationB", "1009", "XXX.X", 5, "Calendar Months (only needed to calibrate Schedule)"},
  };
  int r = 2;
  for (const Row& row : kRows) {
    grid->addWidget(Caption(row.caption), r, 0);
    grid->addWidget(NewField(sheet, row.field, row.command, row.picture, row.length), r, 1);
    // The effort row has no fixed explanation, so it gets a label that ShowTexts fills from the
    // view.
    QLabel* explanation = row.explanation ? Caption(row.explanation) : NewValue(sheet, "Effort_Label");
    explanation->setWordWrap(true);
    grid->addWidget(explanation, r, 2);
    ++r;
  }
  auto* lower = new QFrame(sheet);
  lower->setObjectName(QStringLiteral("PXB_Bevel"));
  lower->setFrameShape(QFrame::HLine);
  // Registered by hand because it is made by neither NewField nor NewValue; ShowCosysmoLayout
  // finds it by this name.
  named_["PXB_Bevel"] = lower;
  grid->addWidget(lower, r++, 0, 1, 3);
  QLabel* hpmCaption = NewValue(sheet, "HPMB_Caption");
  hpmCaption->setText(QStringLiteral("Hours per Person-Month (HPM):"));
  grid->addWidget(hpmCaption, r, 0);
  grid->addWidget(NewField(sheet, "HPMB", "1002", "I", 3), r++, 1);
  QLabel* normalizedCaption = NewValue(sheet, "NormalizedEffortB_Caption");
  normalizedCaption->setText(QStringLiteral("Normalized Effort (effort if HPM had been 152) ="));
  grid->addWidget(normalizedCaption, r, 0);
  grid->addWidget(NewValue(sheet, "NormalizedEffortB"), r++, 1, Qt::AlignRight);
  grid->setRowStretch(r, 1);
  grid->setColumnStretch(2, 1);
  Chain({Field("ActualEffortB"), Field("ActualDurationB"), Field("ActualDSIB"), Field("ProductB"), Field("HPMB")});
  return sheet;
}

// Puts the COSYSMO sheet first for such a model and last for others, and shows only the fitting
// sheets. With COSYSMO the tab order is sheets 3, 0, 1, 2, of which 3 and 2 are visible; otherwise
// it is 0, 1, 2, 3 with the last one hidden.
void THistoryEditForm::ArrangePages(bool cosysmo) {
  int wanted = cosysmo ? 0 : 3;
  bool moved = pages_->indexOf(sheets_[3]) != wanted;
  if (moved) {
    // Removing and inserting a tab can change the current page. The blocker keeps PageChanged from
    // running halfway through the move and saving the description. removeTab does not delete the
    // sheet, so the pointer in sheets_ stays valid.
    QSignalBlocker quiet(pages_);
    pages_->removeTab(pages_->indexOf(sheets_[3]));
    pages_->insertTab(wanted, sheets_[3], QStringLiteral("Actual Effort, Duration, Size"));
  }
  for (int k = 0; k < 4; ++k) {
    bool visible = cosysmo ? k >= 2 : k < 3;
    // Positions are looked up by sheet because they may just have changed.
    pages_->setTabVisible(pages_->indexOf(sheets_[k]), visible);
  }
  if (moved) pages_->setCurrentIndex(0);
  // Read back from the control, since a page change during the blocked move did not reach
  // PageChanged.
  shownSheet_ = pages_->currentWidget();
}

// The sheets are arranged before they are filled. ShowHistoryValues does not touch the radio
// buttons, so they are set here from a fresh view, and this happens even when there is no current
// history.
void THistoryEditForm::FillHistoryEditForm() {
  const models::ModelRecord* model = modelfiles::CurrentModel();
  ArrangePages(model != nullptr && model->ModelKind == 3);
  ShowHistoryValues();
  MakeRowHistoryCurrent();
  ShowButtons(ShowHistoryEditorView());
}

// When the grid offers no history, the current one stays as it is. False means that there is none
// at all, and callers must then not use CurrentHistory().
bool THistoryEditForm::MakeRowHistoryCurrent() {
  if (HistoryRecord* h = rowHistory()) SetCurrentHistory(h);
  return CurrentHistory() != nullptr;
}

void THistoryEditForm::ShowHistoryValues() {
  if (!MakeRowHistoryCurrent()) return;
  const HistoryEditorView v = ShowHistoryEditorView();
  ShowTexts(v);
  ShowCosysmoLayout(v.personHours);
  std::vector<std::string> lines = LoadHistoryDescription();
  QStringList text;
  // Empty lines at the end are dropped after this loop: "a", "", "b", "" shows as three lines,
  // with the gap in the middle kept.
  for (const std::string& line : lines) text << Text(line);
  while (!text.isEmpty() && text.back().isEmpty()) text.removeLast();
  // Replaces the whole memo, so typed text lasts only if SaveHistoryDescription ran before; the
  // focus, page and close handlers call it.
  memo_->setPlainText(text.join(QLatin1Char('\n')));
}

void THistoryEditForm::SetField(const char* name, const std::string& text) {
  ui::TMyEdit* field = Field(name);
  // A field being edited is left alone, or a refill would wipe out what the user is typing.
  if (field != nullptr && !field->State.Editing) field->SetText(text);
}

void THistoryEditForm::SetValue(const char* name, const std::string& text) {
  // A name that is unknown or belongs to an edit field gives null here and is skipped.
  if (auto* label = qobject_cast<QLabel*>(named_[name])) label->setText(Text(text));
}

void THistoryEditForm::ShowTexts(const HistoryEditorView& v) {
  // Replaces the command given when the field was built, because the number under which the effort
  // commits comes from the view. Both effort fields change together, as they show the same value.
  Field("ActualEffort")->PelmarCommand = v.effortCommand;
  Field("ActualEffortB")->PelmarCommand = v.effortCommand;
  Field("ActualEffortB")->setToolTip(Text(v.effortHint));
  tag_->setChecked(v.tagged);
  // The two effort sheets are filled in one pass whichever is visible, so one view value can serve
  // two fields, such as hpm for HPM and HPMB. The pointers refer into v and are used only during
  // this call.
  const std::pair<const char*, const std::string*> fields[] = {
      {"HistoryName", &v.name},       {"HistoryID", &v.id},
      {"ActualEffort", &v.actualEffort}, {"ActualDuration", &v.actualDuration},
      {"ActualDSI", &v.actualSize},   {"Product", &v.product},
      {"SCED", &v.sced},              {"Stretchout", &v.stretchOut},
      {"HPM", &v.hpm},                {"RVOL", &v.rvol},
      {"PelmarEffort", &v.pelmarEffort}, {"PelmarDuration", &v.pelmarDuration},
      {"PelmarDSI", &v.pelmarSize},   {"ActualEffortB", &v.actualEffort},
      {"ActualDurationB", &v.actualDuration}, {"ActualDSIB", &v.actualSizeB},
      {"ProductB", &v.product},       {"HPMB", &v.hpm}};
  for (const auto& [name, text] : fields) SetField(name, *text);
  const std::pair<const char*, const std::string*> values[] = {
      {"EAF", &v.eaf},           {"NormalizedEffort", &v.normalizedEffort},
      {"NormalizedEffortB", &v.normalizedEffort}, {"NormalizedDuration", &v.normalizedDuration},
      {"ESum", &v.effortScaleTerm}, {"EBase", &v.effortBase},
      {"EExponentTotal", &v.effortExponent}, {"SSum", &v.scheduleScaleTerm},
      {"SBase", &v.scheduleBase}, {"SExponentTotal", &v.scheduleExponent},
      {"SSF_E_Label", &v.effortSumLabel}, {"SSF_S_Label", &v.scheduleSumLabel},
      {"Effort_Label", &v.effortLabel}, {"DescriptionLabel", &v.descriptionLabel}};
  for (const auto& [name, text] : values) SetValue(name, *text);
  for (int k = 0; k < 5; ++k) SetValue((std::string(kFactors[k]) + "_Label").c_str(), v.scaleValues[k]);
}

// With person-hours the COSYSMO page asks for the hours alone: the header
// shows and the HPM and normalised-effort rows go.
void THistoryEditForm::ShowCosysmoLayout(bool personHours) {
  // These lookups are used without a test, so BuildCosysmoPage must have registered each name
  // listed here.
  named_["Header_Label"]->setVisible(personHours);
  for (const char* name : {"HPMB_Caption", "HPMB", "NormalizedEffortB_Caption", "NormalizedEffortB", "PXB_Bevel"})
    named_[name]->setVisible(!personHours);
}

void THistoryEditForm::ShowButtons(const HistoryEditorView& v) {
  // A disabled group shows no choice. The mode group needs -1 for that, since 0 would select
  // Organic, while the factor groups can use 0.
  SelectSilently(modes_, v.modesEnabled ? v.selectedMode : -1);
  EnableGroup(modes_, v.modesEnabled);
  for (int k = 0; k < 5; ++k) {
    SelectSilently(factors_[k], v.scaleFactorsEnabled ? v.ratings[k] : 0);
    EnableGroup(factors_[k], v.scaleFactorsEnabled);
  }
}

// Writes the memo's lines to the current history. The page is refilled only when the save changed
// the Modified mark, so leaving the memo of a history that is already marked costs no refill.
void THistoryEditForm::SaveHistoryDescription() {
  if (!MakeRowHistoryCurrent()) return;
  uint8_t wasModified = CurrentHistory()->Modified;
  std::vector<std::string> lines;
  // An empty memo still gives one empty line, not an empty list.
  for (const QString& line : memo_->toPlainText().split(QLatin1Char('\n'))) {
    lines.push_back(platform::QStringToText(line));
  }
  // The qualifier is needed: without it the name would mean this method, which hides the free
  // function.
  calibration::SaveHistoryDescription(lines);
  if (CurrentHistory()->Modified != wasModified) ShowCalibrationPage();
}

void THistoryEditForm::TagClicked(bool on) {
  if (!MakeRowHistoryCurrent()) return;
  // Stored directly in the record; the two refills then bring the editor and the grid into line
  // with it.
  CurrentHistory()->Tagged = on ? 1 : 0;
  FillHistoryEditForm();
  ShowCalibrationPage();
}

// The value texts are read again because the history has changed. The radio buttons need no
// refill, as the click has already set them.
void THistoryEditForm::ModeClicked(int mode) {
  if (!MakeRowHistoryCurrent()) return;
  SetCurrentHistoryMode(static_cast<uint8_t>(mode));
  editor::FillInTopPage(false);
  ShowHistoryValues();
  ShowCalibrationPage();
}

void THistoryEditForm::ScaleFactorClicked(int factor, int rating) {
  if (!MakeRowHistoryCurrent()) return;
  // The rating is the button id, 1 for Very Low to 6 for Extra High.
  SetCurrentHistoryScaleRating(factor, static_cast<uint8_t>(rating));
  editor::FillInTopPage(false);
  ShowHistoryValues();
  ShowCalibrationPage();
}

void THistoryEditForm::PageChanged(int index) {
  // The signal names only the new page, so shownSheet_ tells which one is being left. Leaving the
  // description saves it before anything can reload the memo.
  if (shownSheet_ == sheets_[kDescriptionPage]) SaveHistoryDescription();
  shownSheet_ = pages_->widget(index);
  // Chosen by sheet, not by tab index, so it holds in both tab orders; the two effort sheets share
  // 700000.
  int context = shownSheet_ == sheets_[1] ? 700200 : (shownSheet_ == sheets_[kDescriptionPage] ? 700300 : 700000);
  pages_->setProperty("HelpContext", context);
}

void THistoryEditForm::CreateHistoryClicked() {
  const models::ModelRecord* model = modelfiles::CurrentModel();
  CreateNewHistory(model != nullptr ? model->ModelKind : 0);
  FillHistoryEditForm();
}

void THistoryEditForm::CloseClicked() {
  // Saves explicitly, so that closing with this button does not depend on the memo losing the
  // focus first.
  SaveHistoryDescription();
  close();
}

bool THistoryEditForm::eventFilter(QObject* watched, QEvent* event) {
  // Only the memo is watched here. The event is passed on, so the memo still handles its own loss
  // of focus.
  if (watched == memo_ && event->type() == QEvent::FocusOut) SaveHistoryDescription();
  return QDialog::eventFilter(watched, event);
}

void THistoryEditForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The history may have changed while the form was hidden, so the values are read anew each time
  // it is shown.
  ShowHistoryValues();
}

// Becoming the active window the values are shown again and the field that
// has the focus is entered; losing it commits that field's edit. Both run
// once the activation change is over.
void THistoryEditForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  // Taken now and captured, so the queued call acts on this change even if the window's state has
  // moved on by then.
  bool active = isActiveWindow();
  if (active) ShowHistoryValues();
  QMetaObject::invokeMethod(
      this,
      [this, active] {
        auto* field = qobject_cast<ui::TMyEdit*>(focusWidget());
        // Skips a field that is already in the wanted state: when activated, one already in edit
        // is not entered twice; when deactivated, one not in edit has nothing to commit. A focus
        // on another kind of widget, such as the memo, gives null and is skipped too.
        if (field == nullptr || field->State.Editing == active) return;
        if (active) ui::GetInputEnter(field);
        else ui::GetInputExit(field);
      },
      Qt::QueuedConnection);
}

}  // namespace calibration::gui
