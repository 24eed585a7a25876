#include "export/gui/ExportServices.h"

#include <QApplication>
#include <QMetaObject>

#include "export/LiveUpdate.h"

namespace exports::gui {

namespace {

// The hourglass while a live update runs, restored also when it throws.
struct HourglassCursor {
  HourglassCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~HourglassCursor() { QApplication::restoreOverrideCursor(); }
  HourglassCursor(const HourglassCursor&) = delete;
  HourglassCursor& operator=(const HourglassCursor&) = delete;
};

}  // namespace

void InstallExportServices() {
  InstallExportHooks();
  InstallCallPoster([](PostedCall call) {
    QMetaObject::invokeMethod(
        qApp,
        [call = std::move(call)] {
          HourglassCursor hourglass;
          call();
        },
        Qt::QueuedConnection);
  });
}

}  // namespace exports::gui
