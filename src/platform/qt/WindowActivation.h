#pragma once
// The activation given back when a window closes. A window manager makes the
// window that a closed dialog, wizard, box or help window belonged to active
// again; without one nothing does, and the keyboard reaches no window:
// Alt+letter opens no menu, typing goes nowhere and a pop-up menu's command
// finds no focused control, until the user clicks a window. The application
// object of both programs installs one watch over every window: when the
// active window hides (accepted, cancelled, closed by its frame's button or
// hidden by the program), the window it belongs to is made active again, and
// with that the keyboard focus returns to the control that had it there.
// With a window manager that window is active already; nothing more happens.
class QWidget;

namespace platform {

// Installs the watch on the application, once.
void InstallActivationReturn();
// The window the user works in: the active window, else the one the
// activation is being given back to (a box raised as a dialog closes belongs
// there); none when there is neither.
QWidget* WorkingWindow();
// The window the user last clicked or typed in, while it is shown (a click
// into a window does not make it active without a window manager), else the
// window the user works in.
QWidget* TouchedWindow();
// The shown window that owns the window, through the owners' owners while
// one is hidden; none for a window of its own.
QWidget* OwnerOf(const QWidget& window);
// Shows the window in front with the keyboard (a program's main window at
// start, a window a command opens): a window manager gives it to the window a
// program shows, but without one the window system gives it to no window (Qt
// asks for it for a modal dialog alone), and the window would take no key
// until the user clicks into it.
void ShowWithTheKeyboard(QWidget& window);
// Ctrl+W and Ctrl+F4, the desktop's keys for closing a document window,
// close the window while it has the keyboard: a window with no button of its
// own to close it (a report) can be closed without a window manager's frame.
// Escape closes it too where `escapeToo` (a tool window, where no control
// takes Escape for itself).
void InstallCloseKeys(QWidget& window, bool escapeToo = false);

}  // namespace platform
