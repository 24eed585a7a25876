#pragma once
// The "Reuse" and "Reuse Weights" pages on the screen.
#include <QObject>
#include <array>

#include "editor/ReusePage.h"
#include "editor/SizingWorksheetPage.h"
#include "editor/gui/PageCells.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;

namespace ui {
class TMyUpDown;
}

namespace editor::gui {

// "Reuse": the switch, the class count with its up-down, and the cells of
// the class names and the dimension names.
class ReusePageView final : public QObject {
  Q_OBJECT

 public:
  ReusePageView(QWidget* page, CellAt cell);
  void Layout();
  void Fill();

 private:
  CellAt cell_;
  QCheckBox* enabled_ = nullptr;
  QLabel* classes_ = nullptr;
  ui::TMyUpDown* classesUpDown_ = nullptr;
};

// "Reuse Weights": the class chosen in the list, the worksheet's headings
// and a weight cell per worksheet cell.
class ReuseWeightsPageView final : public QObject {
  Q_OBJECT

 public:
  ReuseWeightsPageView(QWidget* page, CellAt cell);
  void Layout();
  void Fill();

 private:
  CellAt cell_;
  QComboBox* classes_ = nullptr;
  std::array<QLabel*, kSizingColumnMax> columnHeadings_{};
  std::array<QLabel*, kSizingRowMax> rowHeadings_{};
};

}  // namespace editor::gui
