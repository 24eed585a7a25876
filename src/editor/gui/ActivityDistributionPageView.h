#pragma once
// The "Activity Distribution" page on the screen: the mode, phase and rows
// groups, the size-class headings and the column totals, and the frame's
// cells and row labels as the page's layout places them.
#include <QObject>
#include <array>
#include <functional>

#include "editor/ActivityDistributionPage.h"
#include "editor/gui/PageCells.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace editor::gui {

class TMainPelmarForm;

using RowLabelAt = std::function<QLabel*(int n)>;

class ActivityDistributionPageView final : public QObject {
  Q_OBJECT

 public:
  ActivityDistributionPageView(QWidget* page, CellAt cell, RowLabelAt rowLabel);
  void Layout();
  void Fill();

 private:
  void BuildModeGroup(QWidget* page);
  void BuildPhaseGroup(QWidget* page);
  void BuildRowsGroup(QWidget* page);
  void BuildLabels(QWidget* page);
  void ShowCellsOf(const std::vector<CellSetup>& cells);
  void CheckShownButtons();

  CellAt cell_;
  RowLabelAt rowLabel_;
  QGroupBox* modeGroup_ = nullptr;
  QGroupBox* phaseGroup_ = nullptr;
  std::array<QRadioButton*, 3> modeButtons_{};
  std::array<QRadioButton*, models::kPhaseCount> phaseButtons_{};
  std::array<QRadioButton*, kActivityRowsPages> rowsButtons_{};
  std::array<QLabel*, kActivityColumns> sizeLabels_{};
  std::array<QLabel*, kActivityColumns> totals_{};
};

// Puts the page's view on its notebook page and gives the frame its layout,
// fill and leave-check routines.
void InstallActivityDistributionPage(TMainPelmarForm& form);

}  // namespace editor::gui
