#pragma once
// The "Labor Distribution" page on the screen: the twelve class headings in
// three tiers with the drawn arrows that lead from the tiers to their
// columns, the phase captions, the row totals and the frame's 96 cells.
#include <QObject>
#include <array>

#include "editor/LaborDistributionPage.h"
#include "editor/gui/PageCells.h"

class QImage;
class QLabel;
class QWidget;

namespace editor::gui {

// The arrow picture of width w and height h: the button face, and in the
// button text colour a two-column stem over the top h - 7 rows and a head
// pointing down in the bottom seven.
QImage DrawDownArrow(int w, int h, QColor face, QColor text);

class LaborDistributionPageView final : public QObject {
  Q_OBJECT

 public:
  LaborDistributionPageView(QWidget* page, CellAt cell);
  void Layout();
  void Show();

 private:
  void PaintArrows();

  CellAt cell_;
  std::array<QLabel*, kLaborClasses> headings_{};
  std::array<QLabel*, kPhaseRows> captions_{};
  std::array<QLabel*, kPhaseRows> totals_{};
  std::array<QLabel*, 3> arrows_{};
};

}  // namespace editor::gui
