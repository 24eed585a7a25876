#pragma once
// The "Milestone Hints" and "Tabs" pages on the screen.
#include <QObject>
#include <array>
#include <vector>

#include "editor/MilestoneTabsPage.h"
#include "editor/gui/PageCells.h"

class QCheckBox;
class QLabel;
class QWidget;

namespace editor::gui {

// The four hint cells with the start points' labels and the check box that
// permits the third start point.
class MilestoneHintsPageView final : public QObject {
  Q_OBJECT

 public:
  MilestoneHintsPageView(QWidget* page, CellAt cell);
  void Layout();
  void Fill();

 private:
  CellAt cell_;
  QLabel* note_ = nullptr;
  std::array<QLabel*, kStartPoints> labels_{};
  QCheckBox* permitThird_ = nullptr;
};

// The two panels of tab check boxes, of which the model's kind shows one.
class TabsPageView final : public QObject {
  Q_OBJECT

 public:
  explicit TabsPageView(QWidget* page);
  void Layout();
  void Fill() {}

 private:
  QLabel* title_ = nullptr;
  QWidget* cocomo_ = nullptr;
  QWidget* cosysmo_ = nullptr;
  std::vector<std::pair<QCheckBox*, const TabBox*>> boxes_;
};

}  // namespace editor::gui
