#include "ui/controls/FormPosition.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ui {

namespace {

QRect AvailableArea(const QWidget& form, const QWidget* owner) {
  QScreen* screen = owner != nullptr ? owner->screen() : form.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The window's own area (without the frame, which the window system adds
// around it once shown) is what is centred.
void CentreOn(QWidget& form, const QPoint& centre, const QRect& area) {
  const QSize size = form.size();
  int left = centre.x() - size.width() / 2;
  int top = centre.y() - size.height() / 2;
  if (area.isValid()) {
    left = std::max(area.left(), std::min(left, area.right() + 1 - size.width()));
    top = std::max(area.top(), std::min(top, area.bottom() + 1 - size.height()));
  }
  form.setGeometry(QRect(QPoint(left, top), size));
}

}  // namespace

void CentreOnScreen(QWidget& form) {
  const QRect area = AvailableArea(form, nullptr);
  CentreOn(form, area.center(), area);
}

void CentreOnOwner(QWidget& form, const QWidget* owner) {
  if (owner == nullptr) {
    CentreOnScreen(form);
    return;
  }
  const QWidget* window = owner->window();
  CentreOn(form, window->geometry().center(), AvailableArea(form, window));
}

}  // namespace ui
