#pragma once
// The estimation program started into its main window, with every seam a
// test needs: message boxes scripted and recorded, the debug output recorded,
// the registry in memory, beeps counted, a fixed screen height; and the lines
// the command executor ran, read from its echo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandQueue.h"
#include "platform/Beep.h"
#include "platform/DebugOutput.h"
#include "platform/Registry.h"
#include "platform/ScriptedMessageBoxes.h"
#include "support/StartedProgram.h"
#include "support/Typing.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPreferences.h"
#include "ui/main/MainPelmarForm.h"
#include "ui/main/PelmarApplication.h"

namespace ui_test {

using test_support::TypeCharacters;

inline std::string PreferencesKey() { return ui::ProgramKey() + "\\Preferences"; }

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ResetProgramState();
    platform::InstallDebugOutput(&debugOutput_);
    platform::InstallRegistry(&registry_);
    platform::ResetBeepCount();
    registry_.Write(PreferencesKey(), "LoadEstimate", "/");
  }
  void TearDown() override {
    form_.reset();
    ui::menuSeams() = ui::MainMenuSeams{};
    ui::SetApplicationExceptionHandler(nullptr);
    platform::InstallRegistry(nullptr);
    platform::InstallDebugOutput(nullptr);
    test_support::ResetProgramState();
  }

  // Makes the window and runs its start-up on a screen of that height.
  ui::TMainPelmarForm& Start(int screenHeight = 1024) {
    form_ = std::make_unique<ui::TMainPelmarForm>();
    form_->ScreenHeight = [screenHeight] { return screenHeight; };
    form_->ShowStartupWizard = [this] { ++wizards_; };
    form_->startUp();
    form_->show();
    QApplication::setActiveWindow(form_.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    platform::ResetBeepCount();
    mark_ = commands::LastCommands().echoed;
    return *form_;
  }

  // The lines run since the start (or the last call), oldest first.
  std::vector<std::string> LinesSent() {
    const commands::CommandEcho& echo = commands::LastCommands();
    long long count = std::min<long long>(echo.echoed - mark_, commands::kEchoLines);
    mark_ = echo.echoed;
    return std::vector<std::string>(echo.commands.end() - count, echo.commands.end());
  }

  void Settle() { QCoreApplication::processEvents(); }

  ui::TMainPelmarForm& form() { return *form_; }

  // The window's widget of that name, which must be the only object of that
  // name in the window: a control made twice is found here, not hidden.
  template <class T = QWidget>
  T* Unique(const QString& name) {
    const QList<QObject*> named = form_->findChildren<QObject*>(name);
    EXPECT_EQ(named.size(), 1) << "objects named " << name.toStdString();
    T* found = form_->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  template <class T = QWidget>
  T* Unique(const char* name) {
    return Unique<T>(QString::fromLatin1(name));
  }

  platform::ScriptedMessageBoxes boxes_;
  platform::ScopedMessageBoxes scope_{boxes_};
  platform::RecordingDebugOutput debugOutput_;
  platform::MemoryRegistry registry_;
  std::unique_ptr<ui::TMainPelmarForm> form_;
  long long mark_ = 0;
  int wizards_ = 0;
};

}  // namespace ui_test
