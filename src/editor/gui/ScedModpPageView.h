#pragma once
// The "SCED Acceleration" and "MODP Maintenance" pages on the screen: the
// notes, the rating and size-class labels and the frame's cells.
#include <QObject>

#include "editor/ScedModpPage.h"
#include "editor/gui/PageCells.h"

class QWidget;

namespace editor::gui {

class ScedPageView final : public QObject {
  Q_OBJECT

 public:
  ScedPageView(QWidget* page, CellAt cell);
  void Layout();
  void Fill();

 private:
  CellAt cell_;
};

class ModpPageView final : public QObject {
  Q_OBJECT

 public:
  ModpPageView(QWidget* page, CellAt cell);
  void Layout();
  void Fill();

 private:
  CellAt cell_;
};

}  // namespace editor::gui
