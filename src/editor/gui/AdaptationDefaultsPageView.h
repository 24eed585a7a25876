#pragma once
// The "Adaptation" and "Maintenance" pages on the screen: the radio-button
// groups of the settings, the labels of the plain values and the frame's
// cells.
#include <QObject>
#include <utility>
#include <vector>

#include "editor/AdaptationDefaultsPage.h"
#include "editor/gui/PageCells.h"

class QRadioButton;
class QWidget;

namespace editor::gui {

class AdaptationDefaultsPageView final : public QObject {
  Q_OBJECT

 public:
  AdaptationDefaultsPageView(QWidget* page, DefaultsPage kind, CellAt cell);
  void Layout();
  void Fill();

 private:
  void BuildGroup(QWidget* page, const DefaultsGroupEntry& entry, int left);

  DefaultsPage kind_;
  CellAt cell_;
  // Each button with its group and the setting it stands for.
  struct Button {
    QRadioButton* button;
    DefaultsGroup group;
    int setting;
  };
  std::vector<Button> buttons_;
};

}  // namespace editor::gui
