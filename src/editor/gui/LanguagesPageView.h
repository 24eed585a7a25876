#pragma once
// The "LOC per FP" page on the screen: the headings over both halves, a
// radio button beside each language that makes it the default, the radio
// button of the entered default, and the frame's 25 cells.
#include <QObject>
#include <array>

#include "editor/gui/PageCells.h"

class QRadioButton;
class QWidget;

namespace editor::gui {

class LanguagesPageView final : public QObject {
  Q_OBJECT

 public:
  LanguagesPageView(QWidget* page, CellAt cell);
  void Layout();
  void Fill();

 private:
  CellAt cell_;
  std::array<QRadioButton*, 12> languageButtons_{};  // LOC_RB_1 .. LOC_RB_12
  QRadioButton* entered_ = nullptr;                  // FP_per_DSI
};

}  // namespace editor::gui
