#pragma once
// Where a form opens: centred on the screen, or on the window of its owner,
// then kept inside the screen's available area with its frame: a form larger
// than the area starts at the area's top left, so that its title bar and menu
// stay on the screen and can be reached.
class QDialog;
class QWidget;

namespace ui {

void CentreOnScreen(QWidget& form);
// On the owner's window; without an owner, on the screen.
void CentreOnOwner(QWidget& form, const QWidget* owner);
// What becomes of a form larger than the screen's available area: it keeps
// its size, or (a form whose contents follow its size) it is made as small as
// the area with its frame, never below its minimum size, so that its buttons
// and scroll bars stay on the screen.
enum class Fit { KeepSize, IntoScreen };

// Centred (on the owner's window, or on the screen without one) when it is
// first shown, at the size it has then (made to fit as asked); afterwards it
// opens where it was left.
void CentreWhenFirstShown(QWidget& form, const QWidget* owner = nullptr, Fit fit = Fit::KeepSize);

// For a dialog that the program does not lay out itself (the printer and page
// set-up dialogs of the window system's library), whose layout holds its
// contents above a row of buttons: centred on the owner when first shown;
// where it is larger than the screen's available area, its contents scroll
// so that it fits with its buttons on the screen; and whenever it grows (a
// part of it shown by one of its buttons), it is moved back inside the area.
void KeepOnScreen(QDialog& dialog, const QWidget* owner);

}  // namespace ui
