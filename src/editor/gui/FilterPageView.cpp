/*
 * Shows one phase filter, effort or schedule, as a grid of phase rows by numbered increments.
 * Layout sets up the cells and the visibility of the row labels, then Fill writes labels and
 * cells; the kind given at construction selects the page logic's data.
 */
#include "editor/gui/FilterPageView.h"

#include <QLabel>

#include "editor/gui/CustomizePageViews.h"
#include "editor/gui/MainForm.h"
#include "platform/qt/Cp1252.h"
#include "ui/controls/MyEdit.h"

namespace editor::gui {

FilterPageView::FilterPageView(QWidget* page, FilterKind kind, CellAt cell)
    : QObject(page), kind_(kind), cell_(std::move(cell)) {
  const char* prefix = kind == FilterKind::Effort ? "EF_" : "SF_";
  PageLabel(page, std::string(prefix).append("Increment_Label").c_str(), QStringLiteral("Increment"), 300, 22);
  for (int c = 1; c <= kFilterIncrements; ++c) {
    const std::string name = std::string(prefix) + "Col" + std::to_string(c) + "_Label";
    // Headings are 33 pixels apart, so number 1 stands at 35 and number 2 at 68, 20 pixels above
    // the first row.
    PageLabel(page, name.c_str(), QString::number(c), 27 + 33 * (c - 1) + 8, 153 - kPageTop - 20);
  }
  for (int slot = 0; slot < kFilterPhaseSlots; ++slot) {
    rowLabels_[slot] = PageLabel(page, FilterRowLabelName(kind, slot).c_str(), QString(), 4,
                                 153 + 33 * slot - kPageTop + 4);
  }
}

void FilterPageView::Layout() {
  ApplyCellSetups(FilterCells(kind_), cell_);
  for (int slot = 0; slot < kFilterPhaseSlots; ++slot) rowLabels_[slot]->setVisible(FilterRowLabelVisible(kind_, slot));
  Fill();
}

void FilterPageView::Fill() {
  for (int slot = 0; slot < kFilterPhaseSlots; ++slot) {
    rowLabels_[slot]->setText(platform::TextToQString(FilterRowLabelText(slot)));
    rowLabels_[slot]->adjustSize();
  }
  // Slots count from 0 and cell rows from 1, so the label of slot 0 belongs to row 1.
  for (int row = 1; row <= kFilterPhaseSlots; ++row) {
    for (int c = 1; c <= kFilterIncrements; ++c) cell_(row, c)->SetText(FilterCellText(kind_, row, c));
  }
}

}  // namespace editor::gui
