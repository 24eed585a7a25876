// The Breakage page's grid: row r holds increment r + 1 (rows 1 to 19 are
// increments 2 to 20), column 1 its breakage percentage. Only digits can be
// typed; a cell is normalised and committed as WSBREAKAGE when it is left,
// when Enter is pressed and when the window commits its edits.
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "commands/CommandQueue.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "platform/Beep.h"
#include "platform/qt/KeyChords.h"
#include "ui/controls/TabStopGrid.h"
#include "ui/main/MainMenus.h"

namespace ui {

namespace {

constexpr int kBreakagePage = 7;

// The window's one breakage grid, made with its handlers.
QPointer<QTableWidget> grid_;

// Null until ConnectBreakageGrid has made the grid, and again once the grid is deleted, so callers
// test the result.
QTableWidget* Grid(TMainPelmarForm&) { return grid_; }

// The cell's text as the grid holds it: its digits, as a number without
// leading blanks.
std::string Normalised(const std::string& text) {
  int32_t value = 0;
  // A text that cannot be parsed counts as 0, while 07% keeps the digits 07 and comes out as 7.
  if (!core::ParseLongInt(core::KeepDigits(text), value)) value = 0;
  return core::TrimLeading(core::FormatInt(value, 2));
}

// Column 1 takes digits, Backspace, Tab and Enter; every other key beeps.
class DigitsOnly final : public QObject {
 public:
  explicit DigitsOnly(TMainPelmarForm& form) : QObject(&form), form_(form) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter commits the cell and goes no further, so the editor itself does not handle it.
      CommitBreakageGrid(form_);
      return true;
    }
    const QString text = key->text();
    // Keys without text, such as the arrows and Shift, pass. The bound of 128 keeps out digits of
    // other scripts, which isDigit() accepts as well.
    const bool allowed = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab || text.isEmpty() ||
                         (text.size() == 1 && text[0].isDigit() && text[0].unicode() < 128);
    if (allowed) return QObject::eventFilter(watched, event);
    platform::Beep();
    return true;
  }

 private:
  TMainPelmarForm& form_;
};

class DigitsDelegate final : public QStyledItemDelegate {
 public:
  DigitsDelegate(QObject* parent, DigitsOnly* filter) : QStyledItemDelegate(parent), filter_(filter) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor->installEventFilter(filter_);
    platform::TypeNoCommandChords(*editor);
    platform::TakeNoDrops(*editor);
    // createEditor is const, hence the mutable members. They let Flush find the open editor and
    // its own cell even after the current cell has changed.
    editor_ = editor;
    index_ = index;
    return editor;
  }
  // Writes an open editor's text into its cell.
  void Flush(QTableWidget* grid) const {
    if (editor_ && index_.isValid()) setModelData(editor_, grid->model(), index_);
  }

 private:
  DigitsOnly* filter_;
  mutable QPointer<QWidget> editor_;
  mutable QPersistentModelIndex index_;
};

void CommitCell(QTableWidget* grid, int row, int column) {
  core::EstimateRecord* e = core::curest;
  // Row and column are -1 when there was no current cell, for instance at the first cell change;
  // headings and the increment column are turned away too.
  if (e == nullptr || column != 1 || row < 1 || row >= grid->rowCount()) return;
  QTableWidgetItem* item = grid->item(row, 1);
  if (item == nullptr) item = new QTableWidgetItem;
  if (grid->item(row, 1) == nullptr) grid->setItem(row, 1, item);
  std::string text = Normalised(item->text().toStdString());
  item->setText(QString::fromStdString(text));
  // Leaving a cell unchanged issues no command. For row 4 the value compared is breakage[5]: with
  // 15 stored there, a typed 015 is normalised to 15 and ends here, while 20 goes on as the new
  // percentage of increment 5.
  if (text == core::TrimLeading(core::FormatInt(e->breakage[row + 1], 2))) return;
  commands::DoCommand("WSBREAKAGE " + core::FormatInt(row + 1, 2) + " " + text);
}

QTableWidget* MakeGrid(TMainPelmarForm& form) {
  QTableWidget* grid = new TTabStopGrid(20, 2, form.Notebook()->widget(kBreakagePage));
  grid->setObjectName(QStringLiteral("BreakageStringGrid"));
  grid->setGeometry(20, 8, 262, 254);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Increment")));
  grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Percent Breakage")));
  for (int row = 1; row < 20; ++row) grid->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
  for (int row = 0; row < 20; ++row) {
    for (int column = 0; column < 2; ++column) {
      QTableWidgetItem* item = grid->item(row, column);
      // Gives the cells of column 1 below the heading an item, so that their alignment can be set;
      // the grid owns the items.
      if (item == nullptr) grid->setItem(row, column, item = new QTableWidgetItem);
      if (row == 0 || column == 0) {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setTextAlignment(Qt::AlignCenter);
      } else {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
    }
  }
  return grid;
}

}  // namespace

QTableWidget* BreakageGrid(TMainPelmarForm& form) { return Grid(form); }

void PrepareBreakagePage(TMainPelmarForm& form) {
  QTableWidget* grid = Grid(form);
  if (grid == nullptr) return;
  grid->setColumnWidth(0, 100);
  grid->setColumnWidth(1, 140);
  // Runs the installed hook that fills the grid, each time the page is prepared.
  core::hooks().FillInBreakageGrid();
}

void CommitBreakageGrid(TMainPelmarForm& form) {
  QTableWidget* grid = Grid(form);
  if (grid == nullptr) return;
  // Typed text stands only in the editor until it is flushed, and CommitCell reads the item, so
  // this order matters. The dynamic_cast is needed because DigitsDelegate has no Q_OBJECT for
  // qobject_cast.
  if (auto* delegate = dynamic_cast<DigitsDelegate*>(grid->itemDelegate())) delegate->Flush(grid);
  CommitCell(grid, grid->currentRow(), grid->currentColumn());
}

void ConnectBreakageGrid(TMainPelmarForm& form) {
  QTableWidget* grid = grid_ = MakeGrid(form);
  auto* filter = new DigitsOnly(form);
  // setItemDelegate does not take ownership, so the grid is passed as the delegate's parent; the
  // filter belongs to the form.
  grid->setItemDelegate(new DigitsDelegate(grid, filter));
  QObject::connect(grid, &QTableWidget::currentCellChanged, &form,
                   [grid](int, int, int previousRow, int previousColumn) {
                     if (auto* delegate = dynamic_cast<DigitsDelegate*>(grid->itemDelegate())) delegate->Flush(grid);
                     // The cell being left is committed, not the one just entered, which is why
                     // the previous row and column are used.
                     CommitCell(grid, previousRow, previousColumn);
                   });
}

}  // namespace ui
