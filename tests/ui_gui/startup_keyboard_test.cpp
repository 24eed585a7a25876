// The estimation program started as its main routine starts it, without a
// window manager: once the start-up is over the main window has the keyboard
// (Alt+F opens the File menu) however it started: with or without a file,
// after Escape in the Create Estimate Wizard shown at start, and after an
// error box shown before the main window. (The offscreen platform gives the
// keyboard to every window it shows, as a window manager would; the windows
// shown and closed before the main window must leave it there. The entry
// ui_gui_x11 runs these cases on a bare X server, where a main window only
// shown is left without the keyboard.)
#include <QDialog>
#include <QTest>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "MainWindowFixture.h"
#include "core/Startup.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/WindowActivation.h"
#include "support/TempDir.h"
#include "ui/help/SplashForm.h"
#include "ui_gui/WindowReturn.h"

namespace {

using window_return_test::AnsweredBoxes;
using window_return_test::HasTheKeyboardSoon;
using window_return_test::KeyboardWindow;
using window_return_test::LetItSettle;
using window_return_test::MenuOfAltKey;
using window_return_test::PressKey;

class StartupKeyboardTest : public ui_test::MainWindowTest {
 protected:
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    core::SetProgramArguments({});
    MainWindowTest::TearDown();
  }
  // The main routine's sequence: the splash window, the main window made,
  // the splash gone, the start-up, the main window shown.
  void StartAsTheProgram() {
    auto splash = std::make_unique<ui::TSplashForm>();
    splash->ShowNow();
    form_ = std::make_unique<ui::TMainPelmarForm>();
    form_->ScreenHeight = [] { return 1024; };
    splash.reset();
    form_->startUp();
    platform::ShowWithTheKeyboard(*form_);
    LetItSettle();
  }

  test_support::TempDir dir_{"pelmar_startup_keys_"};
};

TEST_F(StartupKeyboardTest, TheMainWindowHasTheKeyboardOnceStarted) {
  const std::string commands = dir_.File("start.cmd");
  std::ofstream(commands, std::ios::binary) << "estcreate \"Started\"\r\n";
  int wizards = 0;
  struct Case {
    const char* start;
    std::function<void()> prepare;
    bool box;  // a box shows before the main window
  };
  const Case cases[] = {
      {"without a file", [] {}, false},
      {"with a command file",
       [&] {
         core::SetProgramArguments({commands});
         platform::InstallModalObserver([](QDialog& d) { ADD_FAILURE() << d.windowTitle().toStdString(); });
       },
       false},
      {"with the wizard, left by Escape",
       [this, &wizards] {
         registry_.Write(ui_test::PreferencesKey(), "LoadEstimate", "*");
         platform::InstallModalObserver([&wizards](QDialog& wizard) {
           ++wizards;
           EXPECT_TRUE(HasTheKeyboardSoon(&wizard));
           EXPECT_TRUE(PressKey(Qt::Key_Escape));
           if (wizard.isVisible()) wizard.reject();
         });
       },
       false},
      {"with an error box before the main window",
       [this] { registry_.Write(ui_test::PreferencesKey(), "LoadEstimate", dir_.File("missing.pmt")); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    form_.reset();
    test_support::ResetProgramState();
    registry_.Write(ui_test::PreferencesKey(), "LoadEstimate", "/");
    c.prepare();
    {
      AnsweredBoxes boxes;
      StartAsTheProgram();
      EXPECT_EQ(!boxes.Texts().empty(), c.box);
    }
    ASSERT_NE(core::curest, nullptr);
    platform::InstallModalObserver(nullptr);
    core::SetProgramArguments({});
    LetItSettle();
    EXPECT_TRUE(HasTheKeyboardSoon(form_.get()));
    EXPECT_EQ(KeyboardWindow(), form_.get());
    EXPECT_EQ(MenuOfAltKey(Qt::Key_F), "File");
  }
  EXPECT_EQ(wizards, 1);
}

}  // namespace
