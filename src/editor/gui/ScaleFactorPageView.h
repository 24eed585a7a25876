#pragma once
// The "Scale Factors" page on the screen: the rating headings, the five
// groups of default-rating buttons under the cells of their scale factor.
#include <QObject>
#include <array>

#include "editor/ScaleFactorPage.h"
#include "editor/gui/PageCells.h"

class QRadioButton;
class QWidget;

namespace editor::gui {

class ScaleFactorPageView final : public QObject {
  Q_OBJECT

 public:
  ScaleFactorPageView(QWidget* page, CellAt cell);
  void Layout();
  void Fill();

 private:
  CellAt cell_;
  std::array<std::array<QRadioButton*, kScaleFactorRatings>, kScaleFactorRows> buttons_{};
};

}  // namespace editor::gui
