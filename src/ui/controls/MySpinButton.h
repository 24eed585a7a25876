#pragma once
// Two small repeat buttons, up over down, overlapping by one pixel row.
#include <QWidget>

#include "ui/controls/MyTimerSpeedButton.h"

namespace ui {

class TMySpinButton : public QWidget {
  Q_OBJECT

 public:
  explicit TMySpinButton(QWidget* parent = nullptr);

  TMyTimerSpeedButton* UpButton() const { return up_; }
  TMyTimerSpeedButton* DownButton() const { return down_; }
  // An empty image leaves the glyph as it is.
  void SetUpGlyph(const QIcon& glyph);
  void SetDownGlyph(const QIcon& glyph);
  // The enabled button of the two is brought to the front, so its whole
  // border shows over the shared row.
  void SetUpEnabled(bool enabled);
  void SetDownEnabled(bool enabled);

 signals:
  void OnUpClick(TMySpinButton* sender);
  void OnDownClick(TMySpinButton* sender);

 private:
  void SetEnabled(TMyTimerSpeedButton* button, TMyTimerSpeedButton* other, bool enabled);

  TMyTimerSpeedButton* up_;
  TMyTimerSpeedButton* down_;
};

}  // namespace ui
