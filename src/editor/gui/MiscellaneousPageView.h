#pragma once
// The "Miscellaneous" page's own controls: the currency fields and the
// process model, calculation mode and development mode buttons, each made
// once from the page's table.
#include <QObject>
#include <array>

class QGroupBox;
class QRadioButton;
class QWidget;

namespace ui {
class TMyEdit;
}

namespace editor::gui {

class MiscellaneousPageView final : public QObject {
  Q_OBJECT

 public:
  // The short name and description fields belong to the main window.
  MiscellaneousPageView(QWidget* page, ui::TMyEdit* shortName, ui::TMyEdit* comment);
  void Layout();
  void Show();

 private:
  enum Group { ProcessModel, CalcMode, DevMode };
  void BuildGroups(QWidget* page);
  void ButtonClick(int index);
  // Checks the button while it is disabled, so no click handler acts on it.
  void SetButtons(Group group, int selected, bool enabled);

  ui::TMyEdit* shortName_;
  ui::TMyEdit* comment_;
  ui::TMyEdit* currency_ = nullptr;
  ui::TMyEdit* currencyCode_ = nullptr;
  std::array<QGroupBox*, 3> groups_{};
  std::array<QRadioButton*, 8> buttons_{};
};

}  // namespace editor::gui
