/*
 * Shows the histories in a grid and runs commands on them from a pop-up menu and its shortcut
 * keys. ShowCalibrationPage fetches one CalibrationPageData and takes the menu state, the headings
 * and the rows from it, then selects the current history's row again. The menu is built once from
 * a static table whose entries hold plain functions; RunMenuCommand calls them and looks after the
 * keyboard focus. The table widget counts rows from 0, while SelectRow and HistoryAtGridRow count
 * from 1, so each step between the two shifts by one.
 */
#include "calibration/gui/CalibrationPageWidget.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "calibration/CalibrationPage.h"
#include "calibration/History.h"
#include "calibration/gui/CalibrationWindows.h"
#include "core/DebugLog.h"
#include "platform/qt/Cp1252.h"
#include "ui/controls/TabStopGrid.h"

namespace calibration::gui {

namespace {

// The windows on screen that can take the keyboard.
QWidgetList ShownWindows() {
  QWidgetList shown;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // A menu or tool tip that appears or vanishes during a command must not count as a window the
    // command opened, or the grid would not get its focus back.
    if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) shown.append(w);
  }
  return shown;
}

// Serves both as the height given to the rows and as the divisor that tells how many fit, so the
// two cannot drift apart.
constexpr int kRowHeight = 19;
constexpr int kHeaderHeight = 35;
// In pixels, 672 in total. The 177 of column 1, the name, is repeated in ShowCalibrationPage,
// which narrows that column to make room for the scroll bar.
constexpr int kWidths[kCalibrationGridColumns] = {30, 177, 38, 52, 60, 85, 115, 115};

// BuildMenu recognises a separator by its null run. The name becomes the action's object name, so
// it must match the names used in ApplyMenuState and kConstantItems. In a caption "&&" shows as
// one ampersand, since a single one would mark a shortcut letter.
struct MenuItem {
  const char* name;  // empty: a separator
  const char* caption;
  void (*run)();
  const char* keys = "";
  const char* hint = "";
};

// The items of HistoryPopupMenu; the captions of the constant-only calibrate
// items are set by each filling.
const MenuItem kMenuItems[] = {
    {"CreateHistory1", "Create History", CreateHistory1Click, "Ctrl+H"},
    {"DeleteHistory1", "Delete History", DeleteHistory1Click, "Ctrl+D"},
    {"DeleteAllUntaggedHistories1", "Delete All Untagged Histories", DeleteAllUntaggedHistories1Click,
     "Ctrl+Alt+D"},
    {"", "", nullptr},
    {"TagHistory1", "Tag/UnTag History", TagHistory1Click, "Ctrl+T"},
    {"TagAll", "Tag all Histories", TagAllClick, "Ctrl+A"},
    {"UnTagall", "UnTag all Histories", UnTagallClick, "Ctrl+U"},
    {"TagOrganic", "Tag all Organic Histories && Set Calibration Mode", TagOrganicClick},
    {"TagSemidetached", "Tag all Semidetached Histories && Set Calibration Mode", TagSemidetachedClick},
    {"TagEmbedded", "Tag all Embedded Histories && Set Calibration Mode", TagEmbeddedClick},
    {"", "", nullptr},
    {"CalibrateEffortEquationConstant1", "Calibrate Effort Equation Constant -- COCOMO 81 Style",
     [] { CalibrateClick(2); }, "", "Minimizes error in real space"},
    {"CalibrateEffortEquationConstantCOCOMOIIStyle1", "Calibrate Effort Equation Constant -- COCOMO II Style",
     [] { CalibrateClick(3); }, "Ctrl+C", "Minimizes error in log space"},
    {"CalibrateEffortEquationConstantExponent1", "Calibrate Effort Equation Constant && Exponent",
     [] { CalibrateClick(1); }, "Ctrl+X"},
    {"", "", nullptr},
    {"CalibrateScheduleEquationConstant1", "Calibrate Schedule Equation Constant -- COCOMO 81 Style",
     [] { CalibrateClick(5); }},
    {"CalibrateScheduleEquationConstantCOCOMOIIStyle1", "Calibrate Schedule Equation Constant -- COCOMO II Style",
     [] { CalibrateClick(6); }, "Ctrl+Alt+C"},
    {"CalibrateScheduleEquationConstantExponent1", "Calibrate Schedule Equation Constant && Exponent",
     [] { CalibrateClick(4); }, "Ctrl+Alt+X"},
};

// The constant-only items in the order of CalibrationPageData's captions.
const char* const kConstantItems[4] = {"CalibrateEffortEquationConstant1",
                                       "CalibrateEffortEquationConstantCOCOMOIIStyle1",
                                       "CalibrateScheduleEquationConstant1",
                                       "CalibrateScheduleEquationConstantCOCOMOIIStyle1"};

QString Text(const std::string& text) { return platform::TextToQString(text); }

// Cells draw their text 2 pixels in from the edge and clip it, as a string
// grid does: the style's wider item margins would cut "1.0997" in a column of
// 52 pixels to "1.…".
class GridCellDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Paints in two passes: the style draws the background and the selection from an option whose
  // text has been emptied, then the text is drawn by hand with narrow margins.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // Copied before the option's text is cleared; otherwise there would be nothing left to draw in
    // the second pass.
    const QString text = cell.text;
    cell.text.clear();
    const QStyle* style = cell.widget != nullptr ? cell.widget->style() : nullptr;
    if (style != nullptr) style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    // The view uses the same painter for other cells, so the clip, font and pen set here have to
    // be undone by the restore below.
    painter->save();
    painter->setClipRect(cell.rect);
    painter->setFont(cell.font);
    const bool selected = (cell.state & QStyle::State_Selected) != 0;
    painter->setPen(cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Two pixels come off each side, so a cell 52 wide leaves 48 for the text.
    painter->drawText(cell.rect.adjusted(2, 0, -2, 0), static_cast<int>(cell.displayAlignment), text);
    painter->restore();
  }
};

void Log(const char* text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

}  // namespace

QAction* FindMenuAction(QMenu* menu, const char* name) {
  // The search works because QMenu::addAction makes each action a child of the menu.
  return menu == nullptr ? nullptr : menu->findChild<QAction*>(QString::fromLatin1(name));
}

TCalibrationPage::TCalibrationPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("D_calib"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The two notes stand clear of the tab bar and of the window's edges.
  auto* notes = new QVBoxLayout;
  notes->setContentsMargins(4, 2, 4, 0);
  notes->addWidget(new QLabel(QStringLiteral("Double click on a history to edit it.")));
  notes->addWidget(new QLabel(QStringLiteral("Right click to pop up the Calibration Menu.")));
  layout->addLayout(notes);
  // Starts without rows; they arrive with ShowCalibrationPage.
  grid_ = new ui::TTabStopGrid(0, kCalibrationGridColumns, this);
  grid_->setObjectName(QStringLiteral("CGrid"));
  grid_->setToolTip(QStringLiteral("Right click to pop up a menu that lets you enter data to describe your "
                                   "completed projects, and use them to calibrate a new equation"));
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setPixelSize(13);
  grid_->setFont(fixed);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid_->horizontalHeader()->setFixedHeight(kHeaderHeight);
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The column widths are those of the texts themselves: no padding, no elision.
  grid_->setItemDelegate(new GridCellDelegate(grid_));
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  for (int c = 0; c < kCalibrationGridColumns; ++c) grid_->setColumnWidth(c, kWidths[c]);
  layout->addWidget(grid_, 1);
  BuildMenu();
  // A double click delivers its first click as well, so GridClick runs before GridDblClick.
  connect(grid_, &QTableWidget::cellClicked, this, [this] { GridClick(); });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { GridDblClick(); });
  connect(grid_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { menu_->popup(grid_->viewport()->mapToGlobal(at)); });
}

void TCalibrationPage::BuildMenu() {
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("HistoryPopupMenu"));
  // Qt menus keep tool tips hidden by default, and the hints from the table would not appear.
  menu_->setToolTipsVisible(true);
  for (const MenuItem& item : kMenuItems) {
    if (item.run == nullptr) {
      menu_->addSeparator();
      continue;
    }
    QAction* action = menu_->addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    // Goes through RunMenuCommand, not straight to the function, so that menu clicks and shortcut
    // keys get the same focus handling.
    connect(action, &QAction::triggered, this, [this, run = item.run] { RunMenuCommand(run); });
    if (*item.keys != '\0') {
      // The keys work while the page has the focus, as well as in the menu.
      action->setShortcut(QKeySequence(QString::fromLatin1(item.keys)));
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      // A shortcut's context is judged from the widgets that hold the action. Adding it to the
      // page makes the keys work in the grid, while Ctrl+C or Ctrl+A typed in a field outside the
      // page is left alone.
      addAction(action);
    }
    if (*item.hint != '\0') {
      action->setToolTip(QString::fromLatin1(item.hint));
      action->setStatusTip(QString::fromLatin1(item.hint));
    }
  }
}

// A command releases the active control, so that an edit in progress
// commits; the grid the command came from then takes the focus back, so that
// the next key typed goes to the grid and not into another field. A window
// the command opened (Calibration Results) keeps the keyboard: the focus
// would take it back to the main window.
void TCalibrationPage::RunMenuCommand(void (*run)()) {
  // Must be read before the command runs, as the command may move the focus.
  const bool fromGrid = grid_->window()->focusWidget() == grid_;
  const QWidgetList before = ShownWindows();
  run();
  if (!fromGrid || !grid_->isVisible()) return;
  for (QWidget* window : ShownWindows()) {
    // With only the main window shown before and Calibration Results shown as well after, the new
    // window ends the function here. Had the results been open already, they would be in the
    // earlier list and the grid would take the focus.
    if (!before.contains(window)) return;
  }
  grid_->setFocus(Qt::OtherFocusReason);
}

void TCalibrationPage::ApplyMenuState(const CalibrationPageData& page) {
  // The result of FindMenuAction is used without a null check here and below, so each of these
  // names must exist in kMenuItems.
  FindMenuAction(menu_, "TagAll")->setEnabled(page.tagAllEnabled);
  for (const char* name : {"TagOrganic", "TagSemidetached", "TagEmbedded"})
    FindMenuAction(menu_, name)->setVisible(page.modeTagItemsVisible);
  for (int k = 0; k < 4; ++k) FindMenuAction(menu_, kConstantItems[k])->setText(Text(page.constantItemCaptions[k]));
}

void TCalibrationPage::ShowCalibrationPage() {
  const CalibrationPageData page = FillCalibrationPage();
  ApplyMenuState(page);
  QStringList headings;
  for (int c = 0; c < kCalibrationGridColumns; ++c)
    headings << Text(page.headerLine1[c]) + QLatin1Char('\n') + Text(page.headerLine2[c]);
  grid_->setHorizontalHeaderLabels(headings);
  const int rows = static_cast<int>(page.rows.size());
  // Fewer rows than before drops the surplus ones. The remaining cells get new items below, and
  // the table deletes those they replace.
  grid_->setRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kCalibrationGridColumns; ++c)
      grid_->setItem(r, c, new QTableWidgetItem(Text(page.rows[r][c])));
  // Whole rows that fit: a viewport 380 pixels high holds 380 / 19 = 20. With 21 histories a
  // scroll bar is needed, and if it is 17 wide the name column shrinks to 176 - 17 = 159.
  int shown = grid_->viewport()->height() / kRowHeight;
  int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  grid_->setColumnWidth(1, rows > shown ? 176 - bar : 177);
  // Comes last, since a row can be selected only once it exists.
  SelectCurrentRow();
}

void TCalibrationPage::SelectRow(int row) {
  if (row < 1 || row > grid_->rowCount()) {
    grid_->clearSelection();
    return;
  }
  grid_->selectRow(row - 1);
  // The highlight alone is not enough: SelectedHistory goes by the current row, so the current
  // cell is moved along with it.
  grid_->setCurrentCell(row - 1, 1);
}

void TCalibrationPage::SelectCurrentRow() {
  const auto& list = Histories();
  // The grid keeps its rows until the next fill while the list may have grown or shrunk, so only
  // rows present in both are compared.
  const int rows = std::min(grid_->rowCount(), static_cast<int>(list.size()));
  for (int r = 0; r < rows; ++r)
    if (list[static_cast<std::size_t>(r)] == CurrentHistory()) SelectRow(r + 1);
}

HistoryRecord* TCalibrationPage::SelectedHistory() const {
  // The row is -1 when no cell is current, which leads to a null result, as does a name cell
  // without an item. The name is passed along with the row number because the number alone could
  // point to another history once the list has changed.
  int row = grid_->currentRow();
  QTableWidgetItem* name = row < 0 ? nullptr : grid_->item(row, 1);
  if (name == nullptr) return nullptr;
  return HistoryAtGridRow(row + 1, platform::QStringToText(name->text()));
}

void TCalibrationPage::GridClick() {
  Log("Grid Click");
  FillHistoryEditForm();
}

void TCalibrationPage::GridDblClick() {
  Log("Grid Double Click");
  // Filled before it is shown, so that the editor does not come up with the values of the history
  // edited before.
  FillHistoryEditForm();
  ShowHistoryEditor();
}

}  // namespace calibration::gui
