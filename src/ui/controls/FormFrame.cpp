/*
 * Builds the window flags afresh from the window type alone, so hints set earlier are dropped and
 * just the buttons asked for remain.
 */
#include "ui/controls/FormFrame.h"

#include <QWidget>

namespace ui {

void SetFrameButtons(QWidget& form, FrameButtons buttons) {
  Qt::WindowFlags flags = form.windowType();
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (buttons == FrameButtons::Minimise) flags |= Qt::WindowMinimizeButtonHint;
  if (buttons == FrameButtons::Maximise) flags |= Qt::WindowMaximizeButtonHint;
  form.setWindowFlags(flags);
}

}  // namespace ui
