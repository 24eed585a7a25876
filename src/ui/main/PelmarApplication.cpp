/*
 * Runs Qt's event delivery inside a try block, so that an exception from an event handler ends as
 * a report. The catch clauses pass its text to ReportApplicationException, which calls the handler
 * kept in exceptionHandler or writes to the debug output. ShowApplicationException can serve as
 * the body of such a handler once it is given a window.
 */
#include "ui/main/PelmarApplication.h"

#include <QPalette>
#include <QWidget>
#include <exception>
#include <utility>

#include "core/DebugLog.h"
#include "core/Messages.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBoxes.h"
#include "platform/qt/WindowActivation.h"
#include "ui/help/HelpKeys.h"

namespace ui {

namespace {
std::function<void(const std::string&)> exceptionHandler;
}  // namespace

TPelmarApplication::TPelmarApplication(int& argc, char** argv) : QApplication(argc, argv) {
  platform::InstallActivationReturn();
}

bool TPelmarApplication::notify(QObject* receiver, QEvent* event) {
  try {
    if (IsHelpKey(event)) {
      // The lambda calls the base class's notify, so the key does not come back through the
      // help-key test above.
      return DeliverHelpKey(receiver, event, [this, receiver, event] { return QApplication::notify(receiver, event); });
    }
    NoteUserGesture(receiver, event);
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ReportApplicationException(e.what());
  } catch (...) {
    ReportApplicationException("Unknown exception");
  }
  // Reached only after an exception: the event counts as not handled.
  return false;
}

void SetApplicationExceptionHandler(std::function<void(const std::string&)> handler) {
  exceptionHandler = std::move(handler);
}

void ReportApplicationException(const std::string& message) {
  if (exceptionHandler) exceptionHandler(message);
  else platform::SystemDebugOutput().Write("AppException(" + message + ")");
}

void ShowApplicationException(QWidget& window, const std::string& message) {
  if (core::DebugEnabled) core::DebugLog("AppException(" + message + ")");
  // A handler called from notify's catch clause is already outside notify's try block, so a
  // failing message box has to be caught here.
  try {
    core::MsgDlg(message, platform::DialogType::Error, platform::mbOK);
  } catch (...) {
    QPalette yellow = window.palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    window.setPalette(yellow);
  }
}

}  // namespace ui
