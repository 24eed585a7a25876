#include "core/gui/HourglassCursor.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>

#include "core/Hooks.h"

namespace core {

void InstallHourglassCursor() {
  hooks().ShowHourglass = [](bool shown) {
    if (shown) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
  };
  hooks().PaintWhileWaiting = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
  hooks().HasWindows = true;
}

}  // namespace core
