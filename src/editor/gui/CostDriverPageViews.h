#pragma once
// The "Cost Drivers" and "Default Cost Drivers" pages on the screen: the
// driver lists, the 30 screen locations and the remove button, the default
// setting buttons, and the frame's cells as the pages' layouts place them.
#include <QObject>
#include <array>

#include "editor/CostDriverPages.h"
#include "editor/gui/PageCells.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QToolButton;
class QWidget;

namespace editor::gui {

class TMainPelmarForm;

class CostDriverPageView final : public QObject {
  Q_OBJECT

 public:
  CostDriverPageView(QWidget* page, CellAt cell);
  void Layout();
  void Fill();

 private:
  void BuildLocations(QWidget* page);
  void ListClick();
  void LocationClick(int row, int column);

  CellAt cell_;
  QListWidget* list_ = nullptr;
  QToolButton* remove_ = nullptr;
  QGroupBox* locationGroup_ = nullptr;
  std::array<std::array<QRadioButton*, kScreenColumns>, kScreenRows> locations_{};
};

class DefaultCostDriverPageView final : public QObject {
  Q_OBJECT

 public:
  DefaultCostDriverPageView(QWidget* page, CellAt cell);
  void Layout();
  void Fill();

 private:
  void BuildSettings(QWidget* page);
  void ListClick();

  CellAt cell_;
  QListWidget* list_ = nullptr;
  QLabel* name_ = nullptr;
  // Extra Low .. Extra High, then "Set Multiplier:".
  std::array<QRadioButton*, kDefaultRatingButtons + 1> settings_{};
};

// Puts both views on their notebook pages and gives the frame their layout
// and fill routines.
void InstallCostDriverPages(TMainPelmarForm& form);

}  // namespace editor::gui
