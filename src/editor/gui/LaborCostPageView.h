#pragma once
// The two labor cost pages on the screen. "Labor Names && Costs": the
// captions that name the cost unit and the frame's 24 cells. "Cost per PM":
// the phase names and codes, one check box per phase ("Use this cost as the
// default cost", ticked while the phase's own cost is used) and the frame's
// eight cells.
#include <QObject>
#include <array>

#include "editor/LaborDistributionPage.h"
#include "editor/gui/PageCells.h"

class QCheckBox;
class QLabel;
class QWidget;

namespace editor::gui {

class LaborNamesPageView final : public QObject {
  Q_OBJECT

 public:
  LaborNamesPageView(QWidget* page, CellAt cell);
  void Layout();
  void Show();

 private:
  CellAt cell_;
  std::array<QLabel*, 3> unitLabels_{};  // PX_Label1 .. PX_Label3
};

class CostPerPMPageView final : public QObject {
  Q_OBJECT

 public:
  CostPerPMPageView(QWidget* page, CellAt cell);
  void Layout();
  void Show();

 private:
  CellAt cell_;
  std::array<QLabel*, kPhaseRows> names_{};
  std::array<QLabel*, kPhaseRows> codes_{};
  std::array<QCheckBox*, kPhaseRows> boxes_{};
};

}  // namespace editor::gui
