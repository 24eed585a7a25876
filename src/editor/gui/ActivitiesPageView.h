#pragma once
// The "Activities" page on the screen: the up-down of the number of
// activities with the label that shows it, the two notes, and the frame's
// cells in three columns of twelve names.
#include <QObject>
#include <functional>

#include "editor/gui/PageCells.h"

class QLabel;
class QWidget;

namespace ui {
class TMyUpDown;
}

namespace editor::gui {

class ActivitiesPageView final : public QObject {
  Q_OBJECT

 public:
  // `distributionRepaired` tells the user (once the current event is over)
  // that the activity distribution was changed.
  ActivitiesPageView(QWidget* page, CellAt cell, std::function<void()> distributionRepaired);
  void Layout();
  void Show();

 private:
  void UpDownClick(int position);

  CellAt cell_;
  std::function<void()> distributionRepaired_;
  ui::TMyUpDown* upDown_ = nullptr;
  QLabel* lastActivity_ = nullptr;
};

}  // namespace editor::gui
