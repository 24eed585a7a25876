/*
 * Catches exceptions at event delivery, since Qt does not support them passing through its event
 * loop, and hands their text to one program-wide handler. Until a handler is set, the text goes to
 * the debug output.
 */
#include "ui/PelmarApplication.h"

#include <exception>
#include <utility>

#include "platform/DebugOutput.h"

namespace ui {

namespace {
std::function<void(const std::string&)> exceptionHandler;
}  // namespace

TPelmarApplication::TPelmarApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TPelmarApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ReportApplicationException(e.what());
  } catch (...) {
    ReportApplicationException("Unknown exception");
  }
  // After an exception the event counts as not handled.
  return false;
}

void SetApplicationExceptionHandler(std::function<void(const std::string&)> handler) {
  exceptionHandler = std::move(handler);
}

void ReportApplicationException(const std::string& message) {
  if (exceptionHandler) exceptionHandler(message);
  else platform::SystemDebugOutput().Write("AppException(" + message + ")");
}

}  // namespace ui
