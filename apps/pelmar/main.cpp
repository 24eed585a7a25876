// The estimation program's main routine: the application, the main window and
// the program's other windows in their order, the start-up that the main
// window runs, and the message loop until EXIT, QUIT or a fatal stop ends the
// program. A file named on the command line is run by the start-up.
#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandQueue.h"
#include "commands/gui/CommandForm.h"
#include "core/Startup.h"
#include "core/gui/WindowDebugForm.h"
#include "platform/Beep.h"
#include "platform/Registry.h"
#include "platform/qt/FontSubstitutes.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/QtRegistry.h"
#include "platform/qt/WindowActivation.h"
#include "ui/controls/ColorForm.h"
#include "ui/help/HelpWindow.h"
#include "ui/main/MainPelmarForm.h"
#include "ui/main/PelmarApplication.h"
#include "ui/help/SplashForm.h"
#include "ui/worksheets/Worksheets.h"

namespace {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  ui::TPelmarApplication app(argc, argv);  // takes the Qt options out of argv
  platform::InstallFontSubstitutes();
  platform::QtMessageBoxes messageBoxes;
  platform::InstallMessageBoxes(&messageBoxes);
  platform::QtRegistry registry("Marvolin");
  platform::InstallRegistry(&registry);
  platform::InstallBeepPlayer([] { QApplication::beep(); });
  core::SetProgramArguments(ProgramArguments(argc, argv));

  auto splash = std::make_unique<ui::TSplashForm>();
  splash->ShowNow();
  ui::TMainPelmarForm mainForm;
  platform::QtFileDialogs fileDialogs(&mainForm);
  platform::InstallFileDialogs(&fileDialogs);
  commands::TCommandForm commandForm;
  core::TWindowDebugForm debugForm;
  ui::TRTFHelpForm helpForm;
  ui::InstallHelpWindow(helpForm);
  mainForm.CommandWindow = &commandForm;
  ui::ColorForm(&commandForm);
  ui::ColorForm(&debugForm);
  commands::SetEventPump([] { QCoreApplication::processEvents(); });
  app.setQuitOnLastWindowClosed(false);
  splash.reset();
  ui::InstallWorksheets();
  mainForm.startUp();
  platform::ShowWithTheKeyboard(mainForm);
  return app.exec();
}
