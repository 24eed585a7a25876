#pragma once
// The "Effort Distribution" and "Schedule Distribution" pages on the screen:
// the mode group, the size-class headings, the phase labels, the column
// totals and the message, and the frame's cells as the page's layout places
// them.
#include <QObject>
#include <array>

#include "editor/DistributionPages.h"
#include "editor/gui/PageCells.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace editor::gui {

class DistributionPageView final : public QObject {
  Q_OBJECT

 public:
  DistributionPageView(QWidget* page, PhaseDistribution kind, CellAt cell);
  void Layout();
  void Fill();
  QRadioButton* ModeButton(int mode) const { return modeButtons_[mode]; }

 private:
  void BuildModeGroup(QWidget* page);
  void BuildLabels(QWidget* page);
  void ModeButtonClick(int mode);

  PhaseDistribution kind_;
  CellAt cell_;
  QGroupBox* modeGroup_ = nullptr;
  std::array<QRadioButton*, 3> modeButtons_{};
  std::array<QLabel*, kDistributionColumns> sizeLabels_{};
  std::array<QLabel*, kDistributionColumns> totals_{};
  std::array<QLabel*, kDistributionRows> rowLabels_{};
  QLabel* message_ = nullptr;
};

}  // namespace editor::gui
