#pragma once
// A grid whose Tab goes through its cells and, after the last, on to the
// window's next control (Shift+Tab before the first to the one before), so
// that the keyboard can leave it: a plain grid takes Tab round its cells for
// ever, and the controls after it (a notebook's tab row) are never reached.
#include <QTableWidget>

namespace ui {

class TTabStopGrid : public QTableWidget {
 public:
  TTabStopGrid(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {}

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};

}  // namespace ui
