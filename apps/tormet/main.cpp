// The model editor's main routine: its program profile installed once, the
// application, the main window and the program's other windows in their
// order, the start-up that the main window runs, and the message loop until
// the confirmed exit or a fatal stop ends the program. It takes no arguments.
#include <QCoreApplication>
#include <memory>

#include "commands/CommandQueue.h"
#include "commands/gui/CommandForm.h"
#include "core/gui/WindowDebugForm.h"
#include "editor/TormetProfile.h"
#include "editor/gui/MainForm.h"
#include "editor/gui/SplashForm.h"
#include "platform/Beep.h"
#include "platform/Registry.h"
#include "platform/qt/FontSubstitutes.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/QtRegistry.h"
#include "platform/qt/WindowActivation.h"
#include "platform/qt/WindowPrint.h"
#include "ui/controls/ColorForm.h"
#include "ui/main/PelmarApplication.h"

int main(int argc, char** argv) {
  editor::InstallTormetProfile();
  ui::TPelmarApplication app(argc, argv);
  QCoreApplication::setApplicationVersion(QStringLiteral("3.03"));
  platform::InstallFontSubstitutes();
  platform::QtMessageBoxes messageBoxes;
  platform::InstallMessageBoxes(&messageBoxes);
  platform::QtRegistry registry("Marvolin", "Tormet for Halvermont");
  platform::InstallRegistry(&registry);
  platform::InstallBeepPlayer([] { QApplication::beep(); });

  auto splash = std::make_unique<editor::gui::TSplashForm>();
  splash->ShowNow();
  editor::gui::TMainPelmarForm mainForm;
  platform::QtFileDialogs fileDialogs(&mainForm);
  platform::InstallFileDialogs(&fileDialogs);
  commands::TCommandForm commandForm;
  commandForm.SetUpWithoutCommandLanguage();
  platform::InstallPrintShortcut(commandForm);
  core::TWindowDebugForm debugForm;
  mainForm.CommandWindow = &commandForm;
  ui::ColorForm(&commandForm);
  ui::ColorForm(&debugForm);
  app.setQuitOnLastWindowClosed(false);
  mainForm.startUp();
  splash.reset();
  platform::ShowWithTheKeyboard(mainForm);
  return app.exec();
}
