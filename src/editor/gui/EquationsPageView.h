#pragma once
// The "Equations" page on the screen: its fixed controls (the three equation
// panels, the development-mode group, the how-to panel) and the frame's cells
// as the page's layout data places them.
#include <QObject>
#include <array>
#include <functional>

#include "editor/EquationsPage.h"

class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace ui {
class TMyEdit;
}

namespace editor::gui {

class EquationsPageView final : public QObject {
  Q_OBJECT

 public:
  using CellAt = std::function<ui::TMyEdit*(int row, int column)>;
  EquationsPageView(QWidget* page, CellAt cell);

  // LayoutEquationsPage: places and configures the cells and controls, then fills.
  void Layout();
  // FillEquationsPage: the shown mode's nine values into the cells.
  void Fill();
  QRadioButton* ModeButton(int mode) const { return modeButtons_[mode]; }

 private:
  void BuildPanels(QWidget* page);
  void BuildModeGroup(QWidget* page);
  void ModeButtonClick(int mode);
  void ApplyLabels(const EquationsLayout& layout);
  void ApplyCells(const EquationsLayout& layout);
  void SetCommands();

  CellAt cell_;
  std::array<QFrame*, 3> panels_{};
  std::array<std::array<QLabel*, 5>, 3> labels_{};  // name, "=", base, "+", scale factors
  QGroupBox* modeGroup_ = nullptr;
  std::array<QRadioButton*, 3> modeButtons_{};
  QFrame* howToPanel_ = nullptr;
  QLabel* howToLabel_ = nullptr;
  QFrame* sizeDivisorPanel_ = nullptr;
};

}  // namespace editor::gui
