#pragma once
// The "Effort Filter" and "Schedule Filter" pages on the screen: the phase
// labels of the rows, the increment headings and the frame's cells.
#include <QObject>
#include <array>

#include "editor/FilterPage.h"
#include "editor/gui/PageCells.h"

class QLabel;
class QWidget;

namespace editor::gui {

class FilterPageView final : public QObject {
  Q_OBJECT

 public:
  FilterPageView(QWidget* page, FilterKind kind, CellAt cell);
  void Layout();
  void Fill();

 private:
  FilterKind kind_;
  CellAt cell_;
  std::array<QLabel*, kFilterPhaseSlots> rowLabels_{};
};

}  // namespace editor::gui
