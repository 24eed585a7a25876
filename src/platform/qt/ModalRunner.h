#pragma once
// Every modal dialog of the windows runs through RunModal, so that a test can
// reach the dialog before exec() returns: the installed observer is called
// once the dialog is on screen and may answer it (accept, reject, type).
#include <functional>

class QDialog;

namespace platform {

// exec() of the dialog; the observer, when one is installed, runs from the
// dialog's own event loop.
int RunModal(QDialog& dialog);
void InstallModalObserver(std::function<void(QDialog&)> observer);

}  // namespace platform
