#include "export/gui/ExportServices.h"

#include <QApplication>
#include <QMetaObject>

#include "export/LiveUpdate.h"

namespace exports::gui {

void InstallExportServices() {
  InstallExportHooks();
  InstallCallPoster([](PostedCall call) {
    QMetaObject::invokeMethod(
        qApp,
        [call = std::move(call)] {
          QApplication::setOverrideCursor(Qt::WaitCursor);
          call();
          QApplication::restoreOverrideCursor();
        },
        Qt::QueuedConnection);
  });
}

}  // namespace exports::gui
