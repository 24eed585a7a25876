// The controls the main window makes for itself: the 56 cost-driver rows, the
// Costs page's phase rows, the Filter page's grid, the Sizing page's grid and
// the Rates page's labour classes.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <sstream>

#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Enumerations.h"
#include "ui/MainPelmarForm.h"
#include "ui/MySpinButton.h"
#include "ui/Tags.h"

namespace ui {

namespace {

// These values index the pages of Notebook(), so they must follow the order in which its pages
// stand.
enum PageIndex { kDrivers = 0, kProxies = 5, kCosts = 8, kRates = 9, kFilter = 11 };

// The height is fixed at 16 and the text is centred vertically, so callers pass a horizontal
// alignment alone. The parent owns the label, which lets callers drop the pointer.
QLabel* NewFixedLabel(QWidget* parent, int left, int top, int width, Qt::Alignment alignment) {
  auto* label = new QLabel(parent);
  label->setGeometry(left, top, width, 16);
  label->setAlignment(alignment | Qt::AlignVCenter);
  return label;
}

// Works on a copy of the label's own palette, so other labels keep their colour. This exact blue
// is one of the accents that ColorForm leaves alone.
void SetBlue(QLabel* label) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, QColor(0, 0, 255));
  label->setPalette(p);
}

// The state is set before the caller gets the box, so no handler of the caller sees that first
// change. Without a focus policy the box is skipped by Tab and does not take the focus from a
// field when clicked.
QCheckBox* NewBox(QWidget* parent, const QString& caption, int left, int top, int width, bool checked, int tag) {
  auto* box = new QCheckBox(caption, parent);
  box->setGeometry(left, top, width, 17);
  box->setChecked(checked);
  box->setFocusPolicy(Qt::NoFocus);
  SetTag(box, tag);
  return box;
}

}  // namespace

// Starts the building of all the dynamic controls. The notebook must already hold its pages, up to
// index 11. A second call would make a second set of controls and overwrite the pointers to the
// first.
void TMainPelmarForm::BuildDriverRows() {
  if (core::DebugEnabled) {
    std::ostringstream id;
    id << QThread::currentThreadId();
    core::DebugLog("Main ThreadID  = " + id.str());
  }
  driverPanel_ = new QWidget(Notebook()->widget(kDrivers));
  driverPanel_->setObjectName(QStringLiteral("CostDriverPanel"));
  driverPanel_->setGeometry(0, 34, 710, 240);
  // The rows are made hidden and unplaced. The slot number is both the array index and the tag of
  // the button and the spin button, so a handler can get from either one to its row.
  for (int slot = 0; slot < kDriverSlots; ++slot) {
    QLabel* rating = NewFixedLabel(driverPanel_, 0, 0, 65, Qt::AlignRight);
    SetBlue(rating);
    rating->hide();
    auto* button = new QPushButton(driverPanel_);
    button->resize(56, 20);
    SetTag(button, slot);
    button->hide();
    auto* spin = new TMySpinButton(driverPanel_);
    SetTag(spin, slot);
    spin->hide();
    DriverRatingLabel[slot] = rating;
    DriverButton[slot] = button;
    DriverSpinButton[slot] = spin;
  }
  BuildCostRows();
  BuildFilterGrid();
  BuildSizingGrid();
  BuildRateRows();
}

// Rows are 28 apart, so phase 2 starts at 30 + 56 = 86. The offsets centre the lower controls on
// the 24 high field: (24 - 16) / 2 = 4 for labels, and 3 for the 17 high boxes.
void TMainPelmarForm::BuildCostRows() {
  QWidget* page = Notebook()->widget(kCosts);
  for (int phase = 0; phase < kCostPhases; ++phase) {
    const int top = 30 + 28 * phase;
    NewFixedLabel(page, 54, top + 4, 150, Qt::AlignLeft);
    NewFixedLabel(page, 214, top + 4, 10, Qt::AlignLeft);
    TMyEdit* cost = NewDynamicField(page, core::PhaseCostKeyword(phase), "I", 6);
    cost->setGeometry(224, top, 56, 24);
    cost->setProperty("HelpContext", 5000);
    SetTag(cost, phase);
    CostEdit[phase] = cost;
    // Both boxes carry the phase as tag, so the tag gives the row but does not tell the two apart.
    // The doubled ampersand in the second caption shows as one; a single one would mark a shortcut
    // key.
    NewBox(page, QStringLiteral("Inherit"), 309, top + 3, 90, true, phase);
    NewBox(page, QStringLiteral("Use Rates Tab && Labor Distribution"), 414, top + 3, 230, false, phase);
  }
}

// Eight row labels stand 26 apart. The first seven rows get five pairs of fields, and the eighth,
// at 78 + 182 = 260, gets one maintenance field.
void TMainPelmarForm::BuildFilterGrid() {
  QWidget* page = Notebook()->widget(kFilter);
  for (int phase = 0; phase < 8; ++phase) NewFixedLabel(page, 12, 78 + 26 * phase, 160, Qt::AlignLeft);
  for (int k = 1; k <= 5; ++k) {
    // The heading spans its pair of columns: 32 + 1 + 32 = 65. For k = 1 the pair starts at 160
    // and 193, for k = 5 at 480 and 513.
    QLabel* x = NewFixedLabel(page, 80 * k + 80, 25, 65, Qt::AlignHCenter);
    x->setText(QStringLiteral("x"));
    SetBlue(x);
    NewFixedLabel(page, 80 * k + 80, 50, 32, Qt::AlignHCenter)->setText(QStringLiteral("Eff"));
    NewFixedLabel(page, 80 * k + 113, 50, 32, Qt::AlignHCenter)->setText(QStringLiteral("Sch"));
  }
  MaintenanceFilterEdit = NewDynamicField(page, "EFILTER 107 1 ", "I", 3);
  MaintenanceFilterEdit->setGeometry(160, 78 + 26 * 7, 32, 24);
  MaintenanceFilterEdit->setProperty("HelpContext", 29000);
  // Continues the row tags of the grid below, 100 + 7 for the eighth row.
  SetTag(MaintenanceFilterEdit, 107);
  for (int phase = 0; phase < 7; ++phase) {
    // Columns count from 1, so the second dimension of both arrays must reach index 5, and index 0
    // is not filled here.
    for (int k = 1; k <= 5; ++k) {
      for (bool effort : {true, false}) {
        TMyEdit* field = NewDynamicField(page, "", "I", 3);
        field->setGeometry(80 * k + (effort ? 80 : 113), 78 + 26 * phase, 32, 24);
        field->setProperty("HelpContext", 29000);
        // The ten fields of a row share this tag: it gives the phase, but neither the column nor
        // effort or schedule.
        SetTag(field, 100 + phase);
        (effort ? EffortFilterEdit : ScheduleFilterEdit)[phase][k] = field;
      }
    }
  }
}

void TMainPelmarForm::BuildSizingGrid() {
  proxyPanel_ = new QWidget(Notebook()->widget(kProxies));
  proxyPanel_->setObjectName(QStringLiteral("ProxyPanel"));
  proxyPanel_->setGeometry(0, 30, 710, 240);
  // The labels of the three sets differ here just by creation order and, for the third set, by
  // alignment.
  for (int set = 0; set < 3; ++set) {
    for (int m = 1; m <= kSizingCells; ++m) {
      NewFixedLabel(proxyPanel_, 0, 0, 80, set < 2 ? Qt::AlignLeft : Qt::AlignHCenter)->hide();
    }
  }
  for (int row = 0; row < kSizingCells; ++row) {
    for (int column = 0; column < kSizingCells; ++column) {
      TMyEdit* field = NewDynamicField(proxyPanel_, "", "I", 0);
      // Qt then emits a signal on a right-click instead of opening the edit's standard menu, which
      // leaves the click free for the distribution.
      field->setContextMenuPolicy(Qt::CustomContextMenu);
      field->hide();
      SizingEdit[row][column] = field;
    }
  }
  // There is one mark for each cell of the grid. They share one object name, so a search by name
  // must ask for the whole list.
  for (int i = 0; i < kSizingCells * kSizingCells; ++i) {
    auto* mark = new QLabel(proxyPanel_);
    mark->setObjectName(QStringLiteral("SizingDistributionMark"));
    mark->setToolTip(QStringLiteral("Right-click on the field to edit the distribution."));
    mark->move(100, 100);
    mark->hide();
  }
}

void TMainPelmarForm::BuildRateRows() {
  QWidget* page = Notebook()->widget(kRates);
  // c counts from 1 for the layout, while keywords and arrays count from 0: c = 1 gives top 36,
  // "WSNAME 0 " and index 0.
  for (int c = 1; c <= kLaborClassRows; ++c) {
    const int top = 18 * c + 18;
    TMyEdit* name = NewDynamicField(page, "WSNAME " + std::to_string(c - 1) + " ", "T", 17);
    name->setGeometry(21, top, 140, 17);
    TMyEdit* rate = NewDynamicField(page, "WSCOST " + std::to_string(c - 1) + " 0 ", "I", 6);
    rate->setGeometry(163, top, 140, 17);
    for (TMyEdit* field : {name, rate}) {
      // Without frames, fields 17 high at a pitch of 18 stand one pixel apart, like the cells of a
      // table.
      field->setFrame(false);
      field->setProperty("HelpContext", 24000);
    }
    name->setToolTip(QStringLiteral("You can name your own labor classes"));
    name->setStatusTip(name->toolTip());
    // The unit name is read once, when the row is built.
    rate->setToolTip(QStringLiteral("Enter the cost per ") + QString::fromStdString(core::CostUnitName()));
    rate->setStatusTip(rate->toolTip());
    LaborNameEdit[c - 1] = name;
    LaborRateEdit[c - 1] = rate;
    // Links each field both ways with the one above it in its own column. The top row gets no
    // upper neighbour here and the bottom row no lower one.
    if (c > 1) {
      LaborNameEdit[c - 2]->PelmarBelow = name;
      name->PelmarAbove = LaborNameEdit[c - 2];
      LaborRateEdit[c - 2]->PelmarBelow = rate;
      rate->PelmarAbove = LaborRateEdit[c - 2];
    }
  }
  // Tab runs across and then down: name 0, rate 0, name 1, rate 1. Qt needs these pairs in chain
  // order. For c = 0 no rate comes before, so the first name stands in for it.
  for (int c = 0; c < kLaborClassRows; ++c) {
    QWidget::setTabOrder(c == 0 ? static_cast<QWidget*>(LaborNameEdit[0]) : LaborRateEdit[c - 1], LaborNameEdit[c]);
    QWidget::setTabOrder(LaborNameEdit[c], LaborRateEdit[c]);
  }
}

}  // namespace ui
