/*
 * Lets one shared observer act on a dialog from inside its blocking exec().
 */
#include "platform/qt/ModalRunner.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace platform {

namespace {
std::function<void(QDialog&)> observer;
}  // namespace

int RunModal(QDialog& dialog) {
  if (observer) {
    QPointer<QDialog> guard(&dialog);
    // Queued before exec(), which blocks; the timer fires once the dialog's event loop runs.
    QTimer::singleShot(0, &dialog, [guard] {
      if (guard && observer) observer(*guard);
    });
  }
  return dialog.exec();
}

void InstallModalObserver(std::function<void(QDialog&)> newObserver) { observer = std::move(newObserver); }

}  // namespace platform
