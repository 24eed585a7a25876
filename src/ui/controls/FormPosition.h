#pragma once
// Where a form opens: centred on the screen, or on the window of its owner,
// and kept inside the screen's available area (a form larger than the area
// starts at its top left, so that its caption and menu stay reachable).
class QWidget;

namespace ui {

void CentreOnScreen(QWidget& form);
// On the owner's window; without an owner, on the screen.
void CentreOnOwner(QWidget& form, const QWidget* owner);

}  // namespace ui
