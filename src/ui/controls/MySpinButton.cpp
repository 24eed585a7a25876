/*
 * Builds the pair of arrow buttons and passes their clicks on as OnUpClick and OnDownClick,
 * repeats of a held button included, since those are emitted as the same clicked signal. Glyphs
 * and enabling can change at any time afterwards.
 */
#include "ui/controls/MySpinButton.h"

namespace ui {

TMySpinButton::TMySpinButton(QWidget* parent)
    : QWidget(parent), up_(new TMyTimerSpeedButton(this)), down_(new TMyTimerSpeedButton(this)) {
  up_->setObjectName(QStringLiteral("UpButton"));
  down_->setObjectName(QStringLiteral("DownButton"));
  up_->setGeometry(0, 0, 19, 10);
  // Rows 0 to 9 are the upper button's and rows 9 to 18 the lower's, so 19 rows hold both.
  down_->setGeometry(0, 9, 19, 10);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (TMyTimerSpeedButton* b : {up_, down_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(7, 4));
  }
  resize(19, 19);
  connect(up_, &QToolButton::clicked, this, [this] { emit OnUpClick(this); });
  connect(down_, &QToolButton::clicked, this, [this] { emit OnDownClick(this); });
}

void TMySpinButton::SetUpGlyph(const QIcon& glyph) {
  if (!glyph.isNull()) up_->setIcon(glyph);
}

void TMySpinButton::SetDownGlyph(const QIcon& glyph) {
  if (!glyph.isNull()) down_->setIcon(glyph);
}

void TMySpinButton::SetUpEnabled(bool enabled) { SetEnabled(up_, down_, enabled); }

void TMySpinButton::SetDownEnabled(bool enabled) { SetEnabled(down_, up_, enabled); }

void TMySpinButton::SetEnabled(TMyTimerSpeedButton* button, TMyTimerSpeedButton* other, bool enabled) {
  button->setEnabled(enabled);
  // With both enabled the stacking stays as it was.
  if (enabled && !other->isEnabled()) button->raise();
}

}  // namespace ui
