#pragma once
// The main window started on a model with the program's help window
// installed, as the program installs it at start; the help window goes with
// the test.
#include <QDialog>
#include <QTest>
#include <functional>
#include <memory>

#include "mainpages_gui/PagesFixture.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "ui/help/HelpWindow.h"

namespace help_test {

class HelpFixture : public pages_test::PagesTest {
 protected:
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    platform::InstallHelpViewer(nullptr);
    help_.reset();
    PagesTest::TearDown();
  }
  void StartWithHelp(const char* model) {
    StartWith(model);
    help_ = std::make_unique<ui::TRTFHelpForm>();
    ui::InstallHelpWindow(*help_);
    platform::ClearHelpRequests();
  }

  void Activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  }
  // Opens a dialog with the gesture; the steps run while it shows, in
  // front, then it is cancelled.
  void Modal(const std::function<void(QDialog&)>& steps, const std::function<void()>& open) {
    bool opened = false;
    platform::InstallModalObserver([&](QDialog& d) {
      opened = true;
      Activate(&d);
      steps(d);
      d.reject();
    });
    open();
    Settle();
    platform::InstallModalObserver(nullptr);
    EXPECT_TRUE(opened);
  }

  std::unique_ptr<ui::TRTFHelpForm> help_;
};

}  // namespace help_test
