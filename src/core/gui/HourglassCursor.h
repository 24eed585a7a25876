#pragma once
// The core's waits in the windows (core::Hooks::ShowHourglass and
// PaintWhileWaiting) and the mark that the program has windows (core::Hooks::
// HasWindows): both programs install them when their main window starts.
// While the core waits the hourglass is shown; the main window is shown if it
// is not yet (a wait during the start-up) and every window is painted. The
// windows take no input meanwhile: what is typed or clicked is dropped, and a
// window closed meanwhile (by the window manager's close button) is closed
// once the wait is over and no box stands in front of it, so that the box
// that tells how the wait ended comes first.
#include <functional>

class QWidget;

namespace core {

// `showForWait` runs as a wait begins, to put the main window on the screen
// with what it must show; by default the main window is shown if it is not.
void InstallHourglassCursor(QWidget& mainWindow, std::function<void()> showForWait = nullptr);

// Paints every window now, the input that comes meanwhile dropped and a
// close kept as during a wait (a window shown just before a box).
void PaintWindowsNow();

}  // namespace core
