#pragma once
// The "Sizing" page on the screen: the row and column counts with their
// up-down controls, the "Edit Help Message" button and the frame's cells.
#include <QObject>

#include "editor/SizingWorksheetPage.h"
#include "editor/gui/PageCells.h"

class QLabel;
class QWidget;

namespace ui {
class TMyUpDown;
}

namespace editor::gui {

class SizingWorksheetPageView final : public QObject {
  Q_OBJECT

 public:
  SizingWorksheetPageView(QWidget* page, CellAt cell);
  void Layout();
  void Fill();

 private:
  CellAt cell_;
  QLabel* rows_ = nullptr;
  QLabel* columns_ = nullptr;
  ui::TMyUpDown* rowsUpDown_ = nullptr;
  ui::TMyUpDown* columnsUpDown_ = nullptr;
};

}  // namespace editor::gui
