// The controls the main window makes for itself: the 56 cost-driver rows, the
// Costs page's phase rows, the Filter page's grid, the Sizing page's grid and
// the Rates page's labour classes.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <sstream>

#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Enumerations.h"
#include "ui/main/MainPelmarForm.h"
#include "ui/controls/MySpinButton.h"
#include "ui/controls/Tags.h"

namespace ui {

namespace {

// These are notebook page indexes handed to Notebook()->widget(), and they agree with the full
// page list in MainFields.cpp, where kCosts is also 8. If the pages are reordered, both lists have
// to change together.
enum PageIndex { kDrivers = 0, kProxies = 5, kCosts = 8, kRates = 9, kFilter = 11 };

// The geometry is absolute and the height is always 16. Vertical centring is added here, so
// callers pass only the horizontal alignment. The parent widget owns the label.
QLabel* NewFixedLabel(QWidget* parent, int left, int top, int width, Qt::Alignment alignment) {
  auto* label = new QLabel(parent);
  label->setGeometry(left, top, width, 16);
  label->setAlignment(alignment | Qt::AlignVCenter);
  return label;
}

void SetBlue(QLabel* label) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, QColor(0, 0, 255));
  label->setPalette(p);
}

// With Qt::NoFocus a click toggles the box without taking the keyboard from the field being
// edited. The tag carries the row number.
QCheckBox* NewBox(QWidget* parent, const QString& caption, int left, int top, int width, bool checked, int tag) {
  auto* box = new QCheckBox(caption, parent);
  box->setGeometry(left, top, width, 17);
  box->setChecked(checked);
  box->setFocusPolicy(Qt::NoFocus);
  SetTag(box, tag);
  return box;
}

}  // namespace

// Runs last in BuildDesignedFields, and in turn calls the other grid builders. They make their
// fields with NewDynamicField, which copies the font of the EName field, so that field must exist
// before this runs.
void TMainPelmarForm::BuildDriverRows() {
  if (core::DebugEnabled) {
    std::ostringstream id;
    id << QThread::currentThreadId();
    core::DebugLog("Main ThreadID  = " + id.str());
  }
  driverPanel_ = new QWidget(Notebook()->widget(kDrivers));
  driverPanel_->setObjectName(QStringLiteral("CostDriverPanel"));
  driverPanel_->setGeometry(0, 34, 710, 240);
  // The slot number is both the array index and the tag of the button and spin control, so a
  // handler can get from the sender back to its row. The three controls start hidden, and nothing
  // here gives them a place.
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

void TMainPelmarForm::BuildCostRows() {
  QWidget* page = Notebook()->widget(kCosts);
  for (int phase = 0; phase < kCostPhases; ++phase) {
    // Rows are 28 pixels apart: phase 0 starts at 30, phase 1 at 58. The 16-pixel labels sit 4
    // lower than the 24-pixel field so that their centres line up.
    const int top = 30 + 28 * phase;
    NewFixedLabel(page, 54, top + 4, 150, Qt::AlignLeft);
    NewFixedLabel(page, 214, top + 4, 10, Qt::AlignLeft);
    TMyEdit* cost = NewDynamicField(page, core::PhaseCostKeyword(phase), "I", 6);
    cost->setGeometry(224, top, 56, 24);
    cost->setProperty("HelpContext", 5000);
    SetTag(cost, phase);
    CostEdit[phase] = cost;
    // Both boxes of a row carry the same tag, so the tag tells the phase but not which of the two
    // boxes it is. No member keeps them; they are reachable only as children of the page.
    NewBox(page, QStringLiteral("Inherit"), 309, top + 3, 90, true, phase);
    // The doubled ampersand shows as a single one, since Qt reads a lone ampersand in a caption as
    // a shortcut mark.
    NewBox(page, QStringLiteral("Use Rates Tab && Labor Distribution"), 414, top + 3, 230, false, phase);
  }
}

// Lays out eight labelled rows. The first seven get an effort and a schedule field in each of five
// columns, while the eighth has the single maintenance field.
void TMainPelmarForm::BuildFilterGrid() {
  QWidget* page = Notebook()->widget(kFilter);
  for (int phase = 0; phase < 8; ++phase) NewFixedLabel(page, 12, 78 + 26 * phase, 160, Qt::AlignLeft);
  // Columns count from 1, so column 1 starts at x = 160 and column 5 at 480. The 65-pixel heading
  // spans the two 32-pixel subheadings and the one-pixel gap between them.
  for (int k = 1; k <= 5; ++k) {
    QLabel* x = NewFixedLabel(page, 80 * k + 80, 25, 65, Qt::AlignHCenter);
    x->setText(QStringLiteral("x"));
    SetBlue(x);
    NewFixedLabel(page, 80 * k + 80, 50, 32, Qt::AlignHCenter)->setText(QStringLiteral("Eff"));
    NewFixedLabel(page, 80 * k + 113, 50, 32, Qt::AlignHCenter)->setText(QStringLiteral("Sch"));
  }
  MaintenanceFilterEdit = NewDynamicField(page, "EFILTER 107 1 ", "I", 3);
  MaintenanceFilterEdit->setGeometry(160, 78 + 26 * 7, 32, 24);
  MaintenanceFilterEdit->setProperty("HelpContext", 29000);
  // 107 continues the tags of the rows above it, which run from 100 to 106, as this field stands
  // in row 7, at top 260.
  SetTag(MaintenanceFilterEdit, 107);
  for (int phase = 0; phase < 7; ++phase) {
    for (int k = 1; k <= 5; ++k) {
      for (bool effort : {true, false}) {
        TMyEdit* field = NewDynamicField(page, "", "I", 3);
        field->setGeometry(80 * k + (effort ? 80 : 113), 78 + 26 * phase, 32, 24);
        field->setProperty("HelpContext", 29000);
        // The tag holds only the phase, so the five columns and both kinds of field in a row share
        // it. To tell them apart, look the field up in the two arrays, whose second index runs
        // from 1 to 5.
        SetTag(field, 100 + phase);
        (effort ? EffortFilterEdit : ScheduleFilterEdit)[phase][k] = field;
      }
    }
  }
}

namespace {

// The small triangle shown beside a cell that holds a distribution.
QPixmap TriangleImage() {
  QPixmap image(8, 8);
  // A new pixmap has undefined contents, so it is cleared first; otherwise the corners outside the
  // triangle could show stray pixels.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 128));
  painter.drawPolygon(QPolygon({QPoint(0, 7), QPoint(4, 0), QPoint(7, 7)}));
  return image;
}

QFrame* NewLine(QWidget* parent, const char* name, QFrame::Shape shape) {
  auto* line = new QFrame(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(shape);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

// The panel comes first because it is the parent of everything else in the grid. Row labels,
// column headings, cells and marks are all made hidden, and their real positions are not set here.
void TMainPelmarForm::BuildSizingGrid() {
  SizingGridControls& g = Sizing;
  g.panel = new QWidget(Notebook()->widget(kProxies));
  g.panel->setObjectName(QStringLiteral("Panel_for_Proxy"));
  g.panel->setGeometry(0, 0, 700, 265);
  // The frame is made before the other children, so Qt stacks them above it. Made later, it would
  // lie over the cells and catch their mouse clicks.
  g.frame = NewLine(g.panel, "Bevel_for_Proxy", QFrame::Box);
  g.frame->setGeometry(9, 4, 690, 260);
  g.headerLine = NewLine(g.panel, "Proxy_Bevel_1", QFrame::HLine);
  g.sizeLine = NewLine(g.panel, "Proxy_Bevel_2", QFrame::HLine);
  // Separators are numbered 1 to 9, in the array as well as in their object names; element 0 is
  // not set here.
  for (int k = 1; k <= 9; ++k) {
    g.separators[k] = NewLine(g.panel, "", QFrame::VLine);
    g.separators[k]->setObjectName(QStringLiteral("Proxy_Bevel_c%1").arg(k));
  }
  for (int m = 1; m <= kSizingCells; ++m) {
    for (auto& set : g.rowLabels) (set[m] = NewFixedLabel(g.panel, 0, 0, 170, Qt::AlignLeft))->hide();
    (g.columnHeaders[m] = NewFixedLabel(g.panel, 0, 0, 80, Qt::AlignHCenter))->hide();
  }
  g.selector = new QComboBox(g.panel);
  g.selector->setObjectName(QStringLiteral("ComboBox_3D"));
  g.selector->setGeometry(40, 0, 140, 21);
  g.selector->setToolTip(QStringLiteral("Select Reuse class (e.g. New, Modified, Deleted)"));
  g.selector->setStatusTip(g.selector->toolTip());
  // The three arrays are read in parallel: entries 0 and 2 are captions, and 1 and 3 are the empty
  // labels beside them for the values. A new entry needs its place in each array and in sizeLines.
  const std::array<const char*, 4> sizeNames{"ProxySizeLabel", "ProxyEDSI", "ProxySizeLabelAfter", "ProxyEDSIAfter"};
  const std::array<const char*, 4> sizeCaptions{"Size before REVL (Delivered Size):", "",
                                                "Size after REVL (Developed Size):", ""};
  const std::array<QRect, 4> sizePlaces{{{40, 242, 230, 16}, {273, 242, 150, 16}, {375, 242, 212, 16},
                                          {590, 242, 100, 16}}};
  for (std::size_t i = 0; i < sizeNames.size(); ++i) {
    g.sizeLines[i] = NewFixedLabel(g.panel, 0, 0, 0, Qt::AlignLeft);
    g.sizeLines[i]->setGeometry(sizePlaces[i]);
    g.sizeLines[i]->setObjectName(QString::fromLatin1(sizeNames[i]));
    g.sizeLines[i]->setText(QString::fromLatin1(sizeCaptions[i]));
  }
  BuildSizingCells();
}

// Fields are indexed from 0 but marks from 1, in step with the row and column labels: the mark of
// SizingEdit[2][3] is Sizing.markers[3][4].
void TMainPelmarForm::BuildSizingCells() {
  const QPixmap triangle = TriangleImage();
  for (int row = 0; row < kSizingCells; ++row) {
    for (int column = 0; column < kSizingCells; ++column) {
      TMyEdit* field = NewDynamicField(Sizing.panel, "", "I", 5);
      // A right click now emits customContextMenuRequested instead of opening the line edit's
      // standard menu, which leaves it free for the distribution the mark's tooltip speaks of.
      field->setContextMenuPolicy(Qt::CustomContextMenu);
      field->setAlignment(Qt::AlignRight);
      field->hide();
      SizingEdit[row][column] = field;
      auto* mark = new QLabel(Sizing.panel);
      mark->setObjectName(QStringLiteral("SizingDistributionMark"));
      mark->setPixmap(triangle);
      // This is only a starting position, the same for each mark, so a mark has to be moved to its
      // cell before it is shown.
      mark->setGeometry(100, 100, 8, 8);
      mark->setToolTip(QStringLiteral("Right-click on the field to edit the distribution."));
      mark->hide();
      Sizing.markers[row + 1][column + 1] = mark;
    }
  }
}

void TMainPelmarForm::BuildRateRows() {
  QWidget* page = Notebook()->widget(kRates);
  // The loop counts from 1 while commands and arrays count from 0: c = 1 gives "WSNAME 0 " and
  // "WSCOST 0 0 " at top 36. The 18-pixel step leaves one pixel between the 17-pixel fields.
  for (int c = 1; c <= kLaborClassRows; ++c) {
    const int top = 18 * c + 18;
    TMyEdit* name = NewDynamicField(page, "WSNAME " + std::to_string(c - 1) + " ", "T", 17);
    name->setGeometry(21, top, 140, 17);
    TMyEdit* rate = NewDynamicField(page, "WSCOST " + std::to_string(c - 1) + " 0 ", "I", 6);
    rate->setGeometry(163, top, 140, 17);
    for (TMyEdit* field : {name, rate}) {
      field->setFrame(false);
      field->setProperty("HelpContext", 24000);
    }
    name->setToolTip(QStringLiteral("You can name your own labor classes"));
    name->setStatusTip(name->toolTip());
    rate->setToolTip(QStringLiteral("Enter the cost per ") + QString::fromStdString(core::CostUnitName()));
    rate->setStatusTip(rate->toolTip());
    LaborNameEdit[c - 1] = name;
    LaborRateEdit[c - 1] = rate;
    // Each row is linked to the one above in both directions, names with names and rates with
    // rates. The first row has no neighbour above, hence the test.
    if (c > 1) {
      LaborNameEdit[c - 2]->PelmarBelow = name;
      name->PelmarAbove = LaborNameEdit[c - 2];
      LaborRateEdit[c - 2]->PelmarBelow = rate;
      rate->PelmarAbove = LaborRateEdit[c - 2];
    }
  }
  // Tab goes across before it goes down: name 0, rate 0, name 1, rate 1. The first pass names
  // LaborNameEdit[0] on both sides, which keeps LaborRateEdit from being read at -1.
  for (int c = 0; c < kLaborClassRows; ++c) {
    QWidget::setTabOrder(c == 0 ? static_cast<QWidget*>(LaborNameEdit[0]) : LaborRateEdit[c - 1], LaborNameEdit[c]);
    QWidget::setTabOrder(LaborNameEdit[c], LaborRateEdit[c]);
  }
}

}  // namespace ui
