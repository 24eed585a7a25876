#pragma once
// The application object of the programs: an exception that leaves an event
// handler goes to the installed exception handler (the main window shows its
// message) and the program goes on; F1 in a menu, and F1 that no window
// took, asks for help (ui/help/HelpKeys.h); a window that closes gives the
// activation back to the window it belongs to (platform/qt/WindowActivation.h).
#include <QApplication>
#include <functional>
#include <string>

namespace ui {

class TPelmarApplication final : public QApplication {
 public:
  TPelmarApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// What an exception's message is given to; none writes it to the debug output.
void SetApplicationExceptionHandler(std::function<void(const std::string& message)> handler);
// Runs the handler as an exception from an event handler would.
void ReportApplicationException(const std::string& message);
// A main window's exception handler: logs the message and shows it; when even
// the box fails, the window turns yellow. The program goes on.
void ShowApplicationException(QWidget& window, const std::string& message);

}  // namespace ui
