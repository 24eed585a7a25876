// The Labor Distribution Worksheet: for each phase the model uses, the
// percentage of its effort done by each of the twelve labour classes. A
// column that totals 100 makes the phase's cost follow the class rates. The
// worksheet writes the component's labour mix itself and then asks the main
// window to refresh.
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "commands/CommandQueue.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "platform/Beep.h"
#include "platform/qt/KeyChords.h"
#include "platform/qt/ModalRunner.h"
#include "ui/main/MainPageControls.h"
#include "ui/worksheets/WorksheetDialog.h"
#include "ui/worksheets/WorksheetRules.h"
#include "ui/worksheets/Worksheets.h"

namespace ui {

namespace {

using worksheets::kLaborRows;
using pages::Q;
using pages::S;

constexpr int kColumnWidth = 32, kGridLine = 1, kRowHeight = 20, kNamesWidth = 125;
constexpr int kWidth = 395, kOuterLeft = 8, kOuterWidth = 379, kGridTop = 64;

// Digits and the control keys (backspace, tab, Enter) pass; any other
// character beeps and is dropped. True when the key is dropped.
bool DropLaborKey(const QKeyEvent& key) {
  // Keys without text, such as the arrows, and combinations with Ctrl are let through, so moving
  // about the grid still works.
  const QString text = key.text();
  if (text.isEmpty() || key.modifiers().testFlag(Qt::ControlModifier)) return false;
  const QChar c = text.at(0);
  if (c.isDigit() || c.unicode() < 0x20) return false;
  platform::Beep();
  return true;
}

// Installed on the cell editor and on the grid itself, since typing on a cell opens an editor and
// that first key must be checked too. Returning true keeps the key from the watched widget.
class LaborKeys final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    return DropLaborKey(*static_cast<QKeyEvent*>(event));
  }
};

// Each cell is edited in a field of three digits.
class LaborDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* editor = new QLineEdit(parent);
    editor->setMaxLength(3);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The filter is a child of the editor and is deleted with it.
    editor->installEventFilter(new LaborKeys(editor));
    platform::TypeNoCommandChords(*editor);
    platform::TakeNoDrops(*editor);
    // Remembered for Commit; the member is mutable because createEditor is const.
    editor_ = editor;
    return editor;
  }
  // The cell being edited takes its text now.
  void Commit() {
    // A closed editor may exist a moment longer, hidden and waiting for deletion, so visibility is
    // tested besides the pointer.
    if (!editor_ || !editor_->isVisible()) return;
    QLineEdit* editor = editor_;
    // The text has to reach the cell before the editor is closed, since closing alone does not
    // store it.
    emit commitData(editor);
    emit closeEditor(editor);
  }

 private:
  mutable QPointer<QLineEdit> editor_;
};

// Makes a grid for display: no headers, scroll bars, selection, focus or editing. BuildGrids turns
// editing and focus back on for the percentages.
QTableWidget* MakeGrid(QWidget* parent, const char* name, int columns, int rows, int rowHeight) {
  auto* grid = new QTableWidget(rows, columns, parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setMinimumSectionSize(8);
  grid->verticalHeader()->setMinimumSectionSize(8);
  grid->horizontalHeader()->setDefaultSectionSize(kColumnWidth + kGridLine);  // a Qt section holds its grid line
  grid->verticalHeader()->setDefaultSectionSize(rowHeight);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setFrameShape(QFrame::NoFrame);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setFocusPolicy(Qt::NoFocus);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The table takes ownership. With an item in every cell, the other methods can use item(r,
      // c) without a null test.
      grid->setItem(r, c, item);
    }
  }
  return grid;
}

class TLaborDistributionWorksheet final : public TWorksheetDialog {
 public:
  explicit TLaborDistributionWorksheet(QWidget* owner)
      : TWorksheetDialog(owner, "LaborDistributionForm", "Labor Distribution Worksheet", kWidth, 31100) {
    // The phases are collected first because the design and the grids take their widths from the
    // count. Position k in phases_ is column k of the grid, and the value there is the phase
    // number.
    for (int p = 0; p < core::kPhaseCount; ++p) {
      if (core::PhaseEnabled(p)) phases_.push_back(p);
    }
    BuildForm(Design(), "OKButton");
    BuildGrids();
    // Changes stay in the grid until Apply, so Cancel has nothing to restore; columns applied
    // earlier stay applied.
    connect(Control<QPushButton>("CancelButton"), &QPushButton::clicked, this, &QDialog::reject);
    connect(Control<QPushButton>("ApplyButton"), &QPushButton::clicked, this, [this] { Apply(); });
    // OK closes only when the columns could be applied.
    disconnect(Control<QPushButton>("OKButton"), &QPushButton::clicked, this, &QDialog::accept);
    connect(Control<QPushButton>("OKButton"), &QPushButton::clicked, this, [this] {
      if (Apply()) accept();
    });
  }

 protected:
  void Shown() override;

 private:
  int Count() const { return static_cast<int>(phases_.size()); }
  int GridWidth() const { return Count() * (kColumnWidth + kGridLine); }
  // Four phases give 4 x 32 + 125 + 4 = 257: the phase columns, the column of names and one grid
  // line per phase.
  int TitlesWidth() const { return Count() * kColumnWidth + kNamesWidth + Count() * kGridLine; }
  FormDesign Design() const;
  void BuildHeadings(QWidget* surface, int left);
  void BuildGrids();
  void RecalcTotals();
  void Normalize(int row, int column);
  bool Apply();

  std::vector<int> phases_;
  QTableWidget* grid_ = nullptr;
  QTableWidget* names_ = nullptr;
  QTableWidget* titles_ = nullptr;
  QTableWidget* totals_ = nullptr;
  LaborDelegate* delegate_ = nullptr;
  // The cell last made current, so that Apply can normalize it although the user has not left it;
  // -1 means none.
  int selectedRow_ = -1, selectedColumn_ = -1;
};

FormDesign TLaborDistributionWorksheet::Design() const {
  const int inner = TitlesWidth() + 1;
  // Centres the inner frame in the outer one. With four phases inner is 258, and the left edge is
  // 8 + 121 / 2 = 68 in whole numbers.
  const int innerLeft = kOuterLeft + (kOuterWidth - inner) / 2;
  const int gridHeight = kLaborRows * kRowHeight;
  FormDesign d{
      {ControlKind::Bevel, "OuterBevel", "", {kOuterLeft, 8, kOuterWidth, 354}},
      {ControlKind::Label, "Label1", "Component Name:", {16, 18, 96, 16}},
      {ControlKind::Label, "CName", "", {114, 18, 264, 16}},
      {ControlKind::Bevel, "InnerBevel", "", {innerLeft, kGridTop - 22, inner, gridHeight + 2 * kRowHeight + 4}},
      {ControlKind::Button, "OKButton", "OK", {kWidth - 257, 372, 75, 25}},
      {ControlKind::Button, "CancelButton", "Cancel", {kWidth - 174, 372, 75, 25}},
      {ControlKind::Button, "ApplyButton", "Apply", {kWidth - 91, 372, 75, 25}},
  };
  return d;
}

// The row of titles and the column of class names around the grid.
void TLaborDistributionWorksheet::BuildHeadings(QWidget* surface, int left) {
  // One column more than there are phases: column 0 heads the class names, so column k belongs to
  // phases_[k - 1].
  titles_ = MakeGrid(surface, "LaborTitlesGrid", Count() + 1, 1, kRowHeight);
  titles_->setColumnWidth(0, kNamesWidth);
  titles_->setGeometry(left, kGridTop - 21, TitlesWidth(), kRowHeight);
  titles_->item(0, 0)->setText(QStringLiteral("Labor Class"));
  for (int k = 0; k <= Count(); ++k) {
    if (k > 0) titles_->item(0, k)->setText(Q(core::ModelPhaseAbbrev(phases_[static_cast<size_t>(k - 1)])));
    titles_->item(0, k)->setTextAlignment(Qt::AlignCenter);
  }
  // The extra row labels the totals, which are a separate grid placed right under the percentages.
  // The class names are filled in by Shown.
  names_ = MakeGrid(surface, "LaborNamesGrid", 1, kLaborRows + 1, kRowHeight);
  names_->setShowGrid(false);
  names_->setColumnWidth(0, kNamesWidth);
  names_->setGeometry(left, kGridTop, kNamesWidth, (kLaborRows + 1) * kRowHeight);
  names_->item(kLaborRows, 0)->setText(QStringLiteral("Total %"));
  for (int r = 0; r <= kLaborRows; ++r) names_->item(r, 0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  pages::SetHint(names_, "You can define your own Labor Classes on the Labor Cost tab of the main window.");
}

void TLaborDistributionWorksheet::BuildGrids() {
  // The grids are placed by the frames that BuildForm has made, so this must run after it.
  QWidget* surface = Control("OuterBevel")->parentWidget();
  const int left = Control("InnerBevel")->x() + 1;
  BuildHeadings(surface, left);
  grid_ = MakeGrid(surface, "LaborGrid", Count(), kLaborRows, kRowHeight);
  grid_->setGeometry(left + kNamesWidth, kGridTop, GridWidth(), kLaborRows * kRowHeight);
  grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  grid_->setFocusPolicy(Qt::StrongFocus);
  grid_->installEventFilter(new LaborKeys(grid_));
  delegate_ = new LaborDelegate(grid_);
  grid_->setItemDelegate(delegate_);
  pages::SetHint(grid_, "Use this grid to describe what Labor Class does the work in each Phase.");
  totals_ = MakeGrid(surface, "LaborTotalsGrid", Count(), 1, kRowHeight);
  totals_->setGeometry(grid_->x(), kGridTop + kLaborRows * kRowHeight, GridWidth(), kRowHeight);
  pages::SetHint(totals_, "Each column must total either 0% or 100%.");
  // RecalcTotals writes to another grid, so it does not set off this signal again.
  connect(grid_, &QTableWidget::itemChanged, this, [this] { RecalcTotals(); });
  // A click on a cell edits it, also on the cell that is current already.
  connect(grid_, &QTableWidget::clicked, grid_, qOverload<const QModelIndex&>(&QAbstractItemView::edit));
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column, int prevRow, int prevColumn) {
    // The cell being left is normalized before the totals are redone, and the new cell is then
    // remembered for Apply.
    Normalize(prevRow, prevColumn);
    RecalcTotals();
    selectedRow_ = row;
    selectedColumn_ = column;
  });
}

void TLaborDistributionWorksheet::Shown() {
  const core::ComponentRecord& c = *core::curest->curcomponent;
  Control<QLabel>("CName")->setText(Q(c.name.str()));
  // Without the blocker the setText calls below would recompute the totals while the columns are
  // half filled. They are computed once at the end instead.
  const QSignalBlocker blocker(grid_);
  for (int r = 0; r < kLaborRows; ++r) names_->item(r, 0)->setText(Q(core::LaborClassName(r + 1)));
  for (int k = 0; k < Count(); ++k) {
    const auto& percents = c.labormixpercent[static_cast<size_t>(phases_[static_cast<size_t>(k)])];
    for (int r = 0; r < kLaborRows; ++r) {
      // Labour classes count from 1 in the component and rows from 0, so row 0 shows class 1.
      grid_->item(r, k)->setText(Q(core::FormatInt(percents[static_cast<size_t>(r + 1)], 3)));
    }
  }
  RecalcTotals();
  selectedRow_ = selectedColumn_ = -1;
}

void TLaborDistributionWorksheet::RecalcTotals() {
  for (int k = 0; k < Count(); ++k) {
    std::array<std::string, kLaborRows> column;
    // The totals come from the cell texts, so they follow what is shown and not what the component
    // holds.
    for (int r = 0; r < kLaborRows; ++r) column[static_cast<size_t>(r)] = S(grid_->item(r, k)->text());
    totals_->item(0, k)->setText(Q(worksheets::LaborTotalText(column)));
  }
}

void TLaborDistributionWorksheet::Normalize(int row, int column) {
  // Row and column are -1 when there was no current cell, as on the first move into the grid; such
  // calls do nothing.
  if (row < 0 || column < 0 || row >= kLaborRows || column >= Count()) return;
  QTableWidgetItem* item = grid_->item(row, column);
  item->setText(Q(worksheets::LaborCellText(S(item->text()))));
}

bool TLaborDistributionWorksheet::Apply() {
  // The order matters: the open editor is committed to its cell, the cell is normalized, and the
  // texts are read after that. Otherwise digits still in the editor would be missing from the
  // columns.
  delegate_->Commit();
  Normalize(selectedRow_, selectedColumn_);
  RecalcTotals();
  std::vector<worksheets::LaborColumn> columns;
  for (int k = 0; k < Count(); ++k) {
    // The phase number travels with the texts, because column position and phase number differ
    // once the model leaves out an earlier phase.
    worksheets::LaborColumn column{phases_[static_cast<size_t>(k)], {}};
    for (int r = 0; r < kLaborRows; ++r) column.cells[static_cast<size_t>(r)] = S(grid_->item(r, k)->text());
    columns.push_back(column);
  }
  core::EstimateRecord& e = *core::curest;
  const worksheets::LaborOutcome out =
      worksheets::ApplyLaborDistribution(*e.curcomponent, columns, e.needscalc, e.modified);
  if (!out.ok) {
    core::MsgDlg("Each column must either total 0 or 100.", platform::DialogType::Custom, platform::mbOK);
    // False keeps the dialog open when OK was pressed, so the user can correct the column.
    return false;
  }
  // refreshLines may be 0, and then no command is sent. The cost of the phases named in the
  // outcome is refreshed after the commands.
  for (int line = 0; line < out.refreshLines; ++line) commands::DoCommand("goto .c");
  for (int phase : out.refreshPhases) core::hooks().FillInPhaseCost(phase);
  return true;
}

}  // namespace

void OpenLaborDistributionWorksheet(QWidget* owner) {
  // Shown and Apply use the estimate and its component without a check, so the dialog is not built
  // unless both and the model exist.
  if (core::curest == nullptr || core::curest->curcomponent == nullptr || core::curest->model == nullptr) return;
  TLaborDistributionWorksheet dialog(owner);
  platform::RunModal(dialog);
}

}  // namespace ui
