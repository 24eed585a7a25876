#include "editor/gui/ActivitiesPageView.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include "editor/ActivitiesPage.h"
#include "editor/gui/CustomizePageViews.h"
#include "modelfiles/EditorServices.h"
#include "ui/controls/InputProtocol.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/MyUpDown.h"

namespace editor::gui {

ActivitiesPageView::ActivitiesPageView(QWidget* page, CellAt cell, std::function<void()> distributionRepaired)
    : QObject(page), cell_(std::move(cell)), distributionRepaired_(std::move(distributionRepaired)) {
  NewPageLabel(page, "ActivitiesNote1", QStringLiteral("You may define up to 36 Activities."), 16, 3);
  NewPageLabel(page, "ActivitiesNote2", QStringLiteral("You'll also have to edit the Activity Distribution."), 250,
               3);
  upDown_ = PageUpDown(page, "UpDown_Activities", 1, models::kActivityMax, 626, 1);
  upDown_->resize(upDown_->width(), 22);  // clear of the first row of names
  lastActivity_ = NewPageLabel(page, "LastActivity", QStringLiteral("36"), 652, 3);
  connect(upDown_, &ui::TMyUpDown::Click, this, [this](int position) { UpDownClick(position); });
}

// UpDown_ActivitiesClick. A name being typed into a cell is committed first,
// as leaving the cell would commit it: the cells are filled afresh from the
// model. A cell that stays enabled goes on taking what is typed.
void ActivitiesPageView::UpDownClick(int position) {
  if (position < 1 || position > models::kActivityMax) return;
  QPointer<ui::TMyEdit> editing = qobject_cast<ui::TMyEdit*>(QApplication::focusWidget());
  if (editing != nullptr && (!editing->State.Editing || !upDown_->window()->isAncestorOf(editing))) {
    editing = nullptr;
  }
  if (editing != nullptr) ui::GetInputExit(editing);
  const bool repaired = ChooseActivityCount(position);
  Show();
  if (editing != nullptr && editing->isEnabled() && QApplication::focusWidget() == editing) {
    ui::GetInputEnter(editing);
  }
  if (repaired) distributionRepaired_();
}

void ActivitiesPageView::Layout() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return;
  upDown_->SetPosition(m->ActivityCount);
  ApplyCellSetups(ActivitiesCells(), cell_);
  Show();
}

void ActivitiesPageView::Show() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return;
  lastActivity_->setText(QString::number(upDown_->Position()));
  lastActivity_->adjustSize();
  const std::vector<CellSetup> cells = ActivitiesCells();
  for (const CellSetup& s : cells) {
    ui::TMyEdit* c = cell_(s.row, s.column);
    c->PelmarAbove = cell_(s.above[0], s.above[1]);
    c->PelmarBelow = cell_(s.below[0], s.below[1]);
  }
  // A cell about to be disabled gives the focus to the first activity's.
  for (int i = m->ActivityCount + 1; i <= models::kActivityMax; ++i) {
    const auto [r, c] = ActivityCell(i);
    if (QApplication::focusWidget() != cell_(r, c)) continue;
    if (cell_(1, 1)->isEnabled() && cell_(1, 1)->isVisible()) cell_(1, 1)->setFocus(Qt::OtherFocusReason);
  }
  FillCells(cells, cell_, [](int r, int c) { return ActivityNameText((r - 1) * 12 + c); });
}

}  // namespace editor::gui
