#include "ui/controls/TabStopGrid.h"

namespace ui {

namespace {

// Whether the cell comes after the other in the order Tab goes through.
bool After(const QModelIndex& cell, const QModelIndex& other) {
  return cell.row() > other.row() || (cell.row() == other.row() && cell.column() > other.column());
}

}  // namespace

// A move by Tab that would go round to the other end gives none, so the key
// goes on to the window, which moves the focus on.
QModelIndex TTabStopGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex from = currentIndex();
  const QModelIndex to = QTableWidget::moveCursor(action, modifiers);
  if (!from.isValid() || !to.isValid()) return to;
  if (action == MoveNext && !After(to, from)) return {};
  if (action == MovePrevious && !After(from, to)) return {};
  return to;
}

}  // namespace ui
