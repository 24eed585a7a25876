#pragma once
// The Cost Driver Editor: sets one cost driver of the current component -- its
// development rating (inherited, a rating or an effort multiplier), its
// maintenance rating and, for SCED, the schedule acceleration. It shows the
// multiplier the model gives each rating, greys the ratings the model does
// not define, and on OK sends one command line built from what changed; it
// never writes the component itself.
#include <QDialog>
#include <map>
#include <string>

class QAbstractButton;
class QButtonGroup;
class QLabel;

namespace ui {

class TMyEdit;

class TCDEditDialog final : public QDialog {
  Q_OBJECT

 public:
  // constrainEnabled: whether its "Constrain Project" button may open that dialog.
  TCDEditDialog(QWidget* owner, int slot, bool constrainEnabled);

  void LoadCostDriverDialog();
  // The line OK sends; empty when nothing changed.
  std::string ChangedLine() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void BuildControls();
  void Connect();
  template <class T = QWidget>
  T* C(const std::string& name) const;
  QAbstractButton* Checked(const QButtonGroup* group) const;
  void ClearGroup(QButtonGroup* group);
  void ShowRatingMultipliers(bool maintenance);
  void ShowDevelopmentSetting();
  void ShowMaintenanceSetting();
  void ShowAcceleration();
  void Arrange();
  void PlaceForModel(bool cosysmo);
  void SetAccelerationLabels(bool enabled);
  void RadioButtonClick(int rating);
  void MultiplierButtonClick();
  void MNRadioButtonClick();
  void MNMultiplierButtonClick();
  void Accelerate(int step);
  std::string DevelopmentPart() const;
  std::string MaintenancePart() const;
  void OKButtonClick();
  void TotalScheduleClick();

  int slot_;
  bool constrainEnabled_;
  std::map<std::string, QWidget*> controls_;
  QButtonGroup* dev_ = nullptr;
  QButtonGroup* mn_ = nullptr;
  std::string initialDevChoice_, initialMaintChoice_;
  std::string initialMultiplier_, initialMaintMultiplier_, initialAcceleration_;
};

// True when the text reads as a number from 0.000099 to 9.99991.
bool MultiplierTextValid(const std::string& text);
// The help topic of a driver slot.
int CostDriverHelpContext(int slot);
void ShowCostDriverHelp(int slot);
// Opens the editor modally for the slot of the current component.
void ShowCostDriverEditor(QWidget* owner, int slot, bool constrainEnabled);
// Where the editor was last closed (program start: nowhere).
void ResetCostDriverEditorPosition();
// Makes the main window's driver buttons open the editor and their right
// click the driver's help (where nothing else was installed).
void InstallCostDriverEditor();

}  // namespace ui
