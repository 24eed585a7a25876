/*
 * Shows how many rows and columns the sizing worksheet has, lets the user step both counts, and
 * fills the cells with their texts. Layout brings the up-downs to the current counts, sets up the
 * cells and calls Fill; a step stores the new count and calls Fill alone, which rereads the data
 * for the count labels and the cells.
 */
#include "editor/gui/SizingWorksheetPageView.h"

#include <QLabel>
#include <QPushButton>

#include "core/NumberText.h"
#include "editor/EditorHooks.h"
#include "editor/gui/CustomizePageViews.h"
#include "platform/qt/Cp1252.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/MyUpDown.h"

namespace editor::gui {

SizingWorksheetPageView::SizingWorksheetPageView(QWidget* page, CellAt cell) : QObject(page), cell_(std::move(cell)) {
  PageLabel(page, "Rows_Caption", QStringLiteral("Rows:"), 10, 8);
  rows_ = PageLabel(page, "Rows_Label", QString(), 60, 8);
  rowsUpDown_ = PageUpDown(page, "Rows_UpDown", 1, kSizingRowMax, 76, 2);
  PageLabel(page, "Cols_Caption", QStringLiteral("Columns:"), 120, 8);
  columns_ = PageLabel(page, "Cols_Label", QString(), 186, 8);
  columnsUpDown_ = PageUpDown(page, "Cols_UpDown", 1, kSizingColumnMax, 202, 2);
  auto* help = new QPushButton(QStringLiteral("Edit Help Message"), page);
  help->setObjectName(QStringLiteral("AddHelpButton"));
  help->setGeometry(520, 2, 150, 28);
  // Rows_UpDownClick, Cols_UpDownClick, AddHelpButtonClick.
  connect(rowsUpDown_, &ui::TMyUpDown::Click, this, [this](int rows) {
    SetSizingRowCount(rows);
    Fill();
  });
  connect(columnsUpDown_, &ui::TMyUpDown::Click, this, [this](int columns) {
    SetSizingColumnCount(columns);
    Fill();
  });
  // The hook is looked up at the click, not when the page is built, so one installed later is
  // still found.
  connect(help, &QPushButton::clicked, this, [] { editorHooks().EditHelpMessages(); });
}

void SizingWorksheetPageView::Layout() {
  // Fill does not touch the positions, so a change of the counts from elsewhere needs Layout to
  // reach the up-downs.
  rowsUpDown_->SetPosition(SizingRowCount());
  columnsUpDown_->SetPosition(SizingColumnCount());
  ApplyCellSetups(SizingCells(), cell_);
  Fill();
}

void SizingWorksheetPageView::Fill() {
  rows_->setText(QString::fromStdString(core::FormatInt(SizingRowCount(), 1)));
  columns_->setText(QString::fromStdString(core::FormatInt(SizingColumnCount(), 1)));
  FillPageCells(SizingCells(), cell_, SizingCellText);
}

}  // namespace editor::gui
