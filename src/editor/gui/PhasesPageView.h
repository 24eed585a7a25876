#pragma once
// The "Phases" page on the screen: the group of the number of development
// phases, the taxation box and the column headings, and the frame's cells as
// the page's data places them.
#include <QObject>
#include <array>

#include "editor/gui/PageCells.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace editor::gui {

class PhasesPageView final : public QObject {
  Q_OBJECT

 public:
  PhasesPageView(QWidget* page, CellAt cell, std::function<void()> distributionsRepaired);
  void Layout();
  void Fill();

 private:
  void BuildControls(QWidget* page);
  void PhaseCountClick(int count);
  void TaxClick(bool included);

  CellAt cell_;
  std::function<void()> distributionsRepaired_;
  std::array<QRadioButton*, 4> countButtons_{};  // two .. five phases
  QCheckBox* tax_ = nullptr;
  QLabel* milestonesLabel_ = nullptr;
};

}  // namespace editor::gui
