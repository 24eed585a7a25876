#pragma once
// The "Effort Multipliers" page on the screen: the driver list, the title of
// the driver shown, the rating and column labels around the cells.
#include <QObject>
#include <array>

#include "editor/EffortMultiplierPage.h"
#include "editor/gui/PageCells.h"

class QLabel;
class QListWidget;
class QWidget;

namespace editor::gui {

class EffortMultiplierPageView final : public QObject {
  Q_OBJECT

 public:
  EffortMultiplierPageView(QWidget* page, CellAt cell);
  void Layout();
  void Fill();

 private:
  void DriverClick();

  CellAt cell_;
  QListWidget* list_ = nullptr;
  QLabel* title_ = nullptr;
  std::array<QLabel*, kEffortMultiplierRatings> ratingLabels_{};
  std::array<QLabel*, kEffortMultiplierColumns> columnLabels_{};
};

}  // namespace editor::gui
