#pragma once
// The Constrain Project dialog: the effort/schedule trade-off of the current
// estimate as a curve through the model's SCED ratings, with two sliders --
// effort and duration -- that move together along it. The point chosen
// becomes the estimate's SCED setting (an effort multiplier and a schedule
// acceleration percentage) through one SCED command line.
#include <QDialog>
#include <QImage>
#include <cstdint>
#include <map>
#include <string>

#include "core/ScheduleTradeoff.h"
#include "ui/dialogs/ConstrainProjectGeometry.h"

class QPainter;
class QScrollArea;

namespace ui {

class TTotalScheduleForm final : public QDialog {
  Q_OBJECT

 public:
  // editSCEDAllowed: whether its SCED... button may open the Cost Driver Editor.
  TTotalScheduleForm(QWidget* owner, bool editSCEDAllowed);

  // Builds the baseline and shows the estimate's own setting on the graph; a
  // failed nominal calculation closes the dialog once it runs.
  void FormCreate();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void Connect();
  template <class T = QWidget>
  T* C(const std::string& name) const;
  void SetText(const std::string& name, const std::string& text);
  std::string Text(const std::string& name) const;

  void ShowCurrentSettings();
  void ShowConstrainedResults();
  void DrawTradeOffGraph();
  void ComputeGraphValues();
  void PaintGraph();
  void PaintCurve(QPainter& painter) const;
  void PaintAxes(QPainter& painter) const;
  void PlaceTarget();
  // effort: the vertical slider, else the horizontal one.
  void SyncSlider(bool effort);
  void EnableGraph(bool enabled);
  void RefreshChoice();
  void Rebuild();
  void PostClose();

  void SliderChange(bool effort, int position);
  void ApplyClick();
  void OKClick();
  void EditSCEDClick();
  void IncludeRQClick(bool checked);
  void IncludeTXClick(bool checked);

  bool EditSCEDAllowed;
  int16_t naturalWidth_ = 0, naturalHeight_ = 0;
  std::map<std::string, QWidget*> controls_;
  QScrollArea* scroll_ = nullptr;
  QImage image_;
  tradeoff::ScedCurve curve_;
  CurveRange range_;
  GraphFrame frame_;
  bool usable_ = false;  // false when the model's SCED table gives no curve to move along
  float minimumEffort_ = 0, maximumEffort_ = 0, shortestDuration_ = 0, longestDuration_ = 0;
  int lastEffortPosition_ = -1, lastDurationPosition_ = -1;
};

// The SCED multiplier the estimate's top component has now (its rating's, or
// its own value); 0 when there is no estimate.
float CurrentScedMultiplier();
// Opens the dialog modally over the owner, for the current estimate.
void ShowConstrainProject(QWidget* owner, bool editSCEDAllowed);
// Makes the Tools menu's "Constrain Project..." open the dialog (where
// nothing else was installed).
void InstallConstrainProject();

}  // namespace ui
