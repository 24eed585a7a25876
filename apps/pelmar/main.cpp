// The estimation program's main routine: the application, the windows that
// exist in this build, program start-up, the file named on the command line,
// and the message loop until EXIT, QUIT or a fatal stop ends the program.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTimer>
#include <string>
#include <vector>

#include "commands/CommandQueue.h"
#include "commands/gui/CommandForm.h"
#include "core/DisplayNames.h"
#include "core/Startup.h"
#include "core/gui/WindowDebugForm.h"
#include "platform/qt/QtMessageBoxes.h"

namespace {

// Until the main window exists the command window is the program's window:
// hiding or closing it (other than by minimising) ends the program as EXIT
// does, and it comes back when the user cancels.
class EndWithWindow final : public QObject {
 public:
  explicit EndWithWindow(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous()) {
      QTimer::singleShot(0, window_, [w = window_] {
        if (w->isVisible()) return;
        core::QuitProgram();
        w->show();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
};

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // takes the Qt options out of argv
  app.setApplicationDisplayName(QStringLiteral("Picked at Run Time"));
  app.setProperty("helpFile", QStringLiteral("Picked at Run Time.HLP"));
  platform::QtMessageBoxes messageBoxes;
  platform::InstallMessageBoxes(&messageBoxes);

  core::SetProgramArguments(ProgramArguments(argc, argv));
  core::InitializeProgram();
  app.setApplicationDisplayName(QString::fromStdString(core::ApplicationTitle()));
  app.setProperty("helpFile", QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QString::fromStdString(core::HelpFileBaseName() + ".chm")));

  commands::TCommandForm commandForm;
  core::TWindowDebugForm debugForm;
  commands::SetEventPump([] { QCoreApplication::processEvents(); });
  app.setQuitOnLastWindowClosed(false);
  commandForm.show();
  new EndWithWindow(&commandForm);

  QTimer::singleShot(0, &app, [] { core::RunCommandLineFile(); });
  return app.exec();
}
