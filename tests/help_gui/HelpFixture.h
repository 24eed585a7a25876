#pragma once
// The main window started on a model with the program's help window
// installed, as the program installs it at start; the help window goes with
// the test.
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

  std::unique_ptr<ui::TRTFHelpForm> help_;
};

}  // namespace help_test
