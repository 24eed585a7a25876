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
//
// The watch also keeps, for each window, the control that last had the
// keyboard there. The programs let go of the focused control when a command
// starts (the field being edited commits), so a window made active again
// would find no focused control, and the window system would hand the
// keyboard to its first control, the model's or the estimate's name with its
// text selected, where the next key typed replaces it. Instead, whenever a
// window of the program's own (dialog, wizard, box, report, results, help or
// list window) closes, the window the keyboard goes back to has it at that
// kept control (or at the one the user or the program focused there since);
// where that control has gone, is hidden or disabled, at the control its
// page gives first; else at the window itself, which takes no key. A window
// made active again with no focused control otherwise (its program let go
// of it after the keyboard came back) has the keyboard itself. A control
// disabled or hidden while it has the keyboard gives it to the control its
// page gives first too, not to the next one round to the window's first,
// where the window system would move it.
#include <functional>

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
// The control that last had the keyboard in the window, kept while the
// program lets go of it; none when no control of the window had it.
QWidget* KeptControl(const QWidget& window);
// The control that the window's current page gives first (none: no such
// control), asked where the kept control cannot take the keyboard back.
void SetFirstControl(QWidget& window, std::function<QWidget*()> first);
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
