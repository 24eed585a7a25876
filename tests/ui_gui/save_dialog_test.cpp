// Save Estimate As through the program's own save dialog, a name typed into
// it as a user does: a name whose last part is too long for the file system
// is not refused silently, the program says "File name too long".
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>

#include "MainWindowFixture.h"
#include "core/Estimate.h"
#include "platform/FileDialogs.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/QtMessageBoxes.h"
#include "support/OtherScreens.h"
#include "support/SaveDialogGesture.h"
#include "support/TempDir.h"
#include "support/WholeBoxes.h"

namespace ui_test {
namespace {

class SaveDialog : public MainWindowTest {
 protected:
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    platform::InstallFileDialogs(nullptr);
    MainWindowTest::TearDown();
  }
  // Save Estimate As with the name typed into the dialog's name field and
  // its Save button clicked; whether the button could be clicked.
  bool SaveAs(const QString& name) {
    bool enabled = false;
    platform::InstallModalObserver([&](QDialog& dialog) { enabled = test_support::TypeNameAndSave(dialog, name); });
    LinesSent();
    ui::MenuItem(form(), "SaveEstimateAs")->trigger();
    Settle();
    return enabled;
  }
  bool Said(const std::string& text) {
    for (const platform::MessageRequest& r : boxes_.Shown())
      if (r.text.find(text) != std::string::npos) return true;
    return false;
  }
  test_support::TempDir dir_{"save_dialog_"};
};

TEST_F(SaveDialog, ANameTooLongForTheFileSystemIsSaidToBeSo) {
  Start();
  platform::QtFileDialogs dialogs(&form());
  platform::InstallFileDialogs(&dialogs);
  ui::MainDialogs().estimatesFolder = dir_.Path().string();
  const std::string before = core::curest->filename.str();
  struct Case {
    const char* what;
    QString name;
  };
  const Case cases[] = {{"300 letters", QString(300, QLatin1Char('n'))},
                        {"256 letters and the extension", QString(252, QLatin1Char('n')) + ".pmt"},
                        {"200 letters of 2 bytes", QString(200, QChar(0xE9))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.Clear();
    EXPECT_TRUE(SaveAs(c.name)) << "Save stays clickable";
    EXPECT_TRUE(Said("File name too long")) << "and the program says why it cannot save";
    EXPECT_TRUE(LinesSent().empty());
    EXPECT_EQ(core::curest->filename.str(), before);
  }
  // A name that fits is saved as before.
  boxes_.Clear();
  EXPECT_TRUE(SaveAs(QStringLiteral("R&D (phase 2), 50% don't.pmt")));
  const std::string path = (dir_.Path() / "R&D (phase 2), 50% don't.pmt").string();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"WRITE \"" + path + "\""});
  EXPECT_TRUE(std::filesystem::exists(path));
}

// The box that says so shows the whole path, in plain letters and in wide
// ones: each line the label draws fits its width, none cut at the edge, and
// the label lies inside the box, the box inside the screen.
TEST_F(SaveDialog, TheBoxShowsTheWholeLongName) {
  Start();
  platform::QtFileDialogs dialogs(&form());
  platform::InstallFileDialogs(&dialogs);
  platform::QtMessageBoxes realBoxes(platform::QtMessageBoxes::Offscreen::ShowBox);
  platform::InstallMessageBoxes(&realBoxes);
  ui::MainDialogs().estimatesFolder = dir_.Path().string();
  struct Case {
    const char* what;
    QString name;
  };
  const Case cases[] = {{"252 letters and the extension", QString(252, QLatin1Char('n')) + ".pmt"},
                        {"252 wide letters and the extension", QString(252, QLatin1Char('W')) + ".pmt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString text;
    std::vector<std::string> cut;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      poll.stop();
      text = test_support::BoxText(*box);
      cut = test_support::WhatTheBoxCuts(*box);
      box->close();
    });
    poll.start();
    SaveAs(c.name);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.endsWith(QString::fromStdString(dir_.Path().string()) + "/" + c.name)) << text.toStdString();
    EXPECT_EQ(cut, std::vector<std::string>{});
  }
  platform::InstallMessageBoxes(nullptr);
}

// The box again on a screen that gives it less room, and on a large one.
TEST(SaveDialogScreens, OnASmallAndALargeScreen) {
  test_support::ExpectPassingOnEachScreen("SaveDialog.TheBoxShowsTheWholeLongName");
}

}  // namespace
}  // namespace ui_test
