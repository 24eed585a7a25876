#pragma once
// The started main window with scripted file dialogs, plus helpers to run a
// menu item and to find the report bar's buttons.
#include <QAbstractButton>
#include <QAction>
#include <QStackedWidget>
#include <QToolButton>
#include <string>
#include <vector>

#include "core/Estimate.h"
#include "platform/FileDialogs.h"
#include "support/TempDir.h"
#include "ui/main/MainMenus.h"
#include "ui_gui/MainWindowFixture.h"

namespace menus_test {

class MenusTest : public ui_test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::InstallFileDialogs(&dialogs_);
  }
  void TearDown() override {
    platform::InstallFileDialogs(nullptr);
    ui::menuSeams() = ui::MainMenuSeams{};
    MainWindowTest::TearDown();
  }

  QAction* Item(const char* name) {
    QAction* item = ui::MenuItem(form(), name);
    EXPECT_NE(item, nullptr) << name;
    return item;
  }
  // Runs the menu item and the messages it posted; the lines it sent.
  std::vector<std::string> Run(const char* name) {
    LinesSent();
    Item(name)->trigger();
    Settle();
    return LinesSent();
  }
  QToolButton* Button(const char* name) {
    return Unique<QToolButton>(name);
  }
  // The button of that name, on that notebook page.
  QAbstractButton* PageButton(int page, const char* name) {
    auto* button = Unique<QAbstractButton>(name);
    EXPECT_TRUE(button == nullptr || form().Notebook()->widget(page)->isAncestorOf(button)) << name;
    return button;
  }
  // Runs a line as the program does, not counted among the lines sent.
  void Given(const std::string& line) {
    commands::DoCommand(line);
    Settle();
    LinesSent();
  }

  platform::ScriptedFileDialogs dialogs_;
  test_support::TempDir dir_{"pelmar_menus_"};
};

}  // namespace menus_test
