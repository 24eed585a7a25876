#pragma once
// The "Sizes" page on the screen: its notes, the captions of the five size
// classes and the frame's five cells.
#include <QObject>

#include "editor/gui/PageCells.h"

class QWidget;

namespace editor::gui {

class SizeClassesPageView final : public QObject {
  Q_OBJECT

 public:
  SizeClassesPageView(QWidget* page, CellAt cell);
  void Layout();
  void Show();

 private:
  CellAt cell_;
};

}  // namespace editor::gui
