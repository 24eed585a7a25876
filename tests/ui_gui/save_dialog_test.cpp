// Save Estimate As through the program's own save dialog, a name typed into
// it as a user does: a name whose last part is too long for the file system
// is not refused silently, the program says "File name too long".
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MainWindowFixture.h"
#include "core/Estimate.h"
#include "core/safewrite/OwnDescriptors.h"
#include "platform/FileDialogs.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/QtMessageBoxes.h"
#include "support/FieldKeyCases.h"
#include "support/FileBytes.h"
#include "support/OtherScreens.h"
#include "support/QtOwnDialogs.h"
#include "support/RefusedOutputs.h"
#include "support/SaveDialogGesture.h"
#include "support/ScopedVariable.h"
#include "support/TempDir.h"
#include "support/WholeBoxes.h"
#include "support/WriteRows.h"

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

// The name boxes of Open Estimate and Save Estimate As, like every field,
// type nothing for a key held with Alt, Ctrl or Meta (Ctrl+Alt included),
// and AltGr types; the name saved is the name typed.
TEST_F(SaveDialog, TheNameBoxTypesNothingForAKeyHeldWithAltCtrlOrMeta) {
  Start();
  platform::QtFileDialogs dialogs(&form());
  platform::InstallFileDialogs(&dialogs);
  ui::MainDialogs().estimatesFolder = dir_.Path().string();
  for (const char* item : {"OpenEstimate", "SaveEstimateAs"}) {
    SCOPED_TRACE(item);
    bool typed = false;
    platform::InstallModalObserver([&](QDialog& d) {
      auto* name = test_support::NameBoxWithTheKeyboard(d);
      ASSERT_NE(name, nullptr);
      test_support::TypeCharacters(name, QStringLiteral("plan"));
      test_support::ExpectOnlyAltGrTypes(name, [name] { return name->text(); });
      typed = name->text() == QStringLiteral("plan@");
      if (std::string_view(item) == "OpenEstimate") d.reject();
      else QTest::keyClick(name, Qt::Key_Return);
    });
    LinesSent();
    ui::MenuItem(form(), item)->trigger();
    Settle();
    platform::InstallModalObserver(nullptr);
    EXPECT_TRUE(typed);
  }
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"WRITE \"" + (dir_.Path() / "plan@.pmt").string() + "\""});
}

// Save Estimate As and Save Commands As over a file that is there ask once,
// with the program's own question (WRITE asks it), never Qt's too; the file
// is written when the user says so.
TEST_F(SaveDialog, SavingOverAFileThatIsThereAsksOnce) {
  Start();
  platform::QtFileDialogs dialogs(&form());
  platform::InstallFileDialogs(&dialogs);
  ui::MainDialogs().estimatesFolder = dir_.Path().string();
  ui::MainDialogs().commandsFolder = dir_.Path().string();
  const struct {
    const char* item;
    const char* name;
  } cases[] = {{"SaveEstimateAs", "plan.pmt"}, {"SaveCommandsAs", "plan.cmd"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    const std::string path = dir_.File(c.name);
    std::ofstream(path) << "the old file\r\n";
    test_support::QtOwnDialogs qtOwn(QMessageBox::Yes);
    boxes_.Clear();
    boxes_.Answer(platform::mrOk);
    platform::InstallModalObserver([&](QDialog& d) { test_support::TypeNameAndSave(d, QString(c.name)); });
    LinesSent();
    ui::MenuItem(form(), c.item)->trigger();
    Settle();
    platform::InstallModalObserver(nullptr);
    EXPECT_EQ(qtOwn.Shown(), QStringList{});
    std::vector<std::string> asked;
    for (const platform::MessageRequest& box : boxes_.Shown()) asked.push_back(box.text);
    EXPECT_EQ(asked, std::vector<std::string>{" OK to overwrite " + path + "?"});
    EXPECT_EQ(LinesSent(), std::vector<std::string>{"WRITE \"" + path + "\""});
    std::ifstream written(path, std::ios::binary);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(written), {}), "the old file\r\n");
  }
}

// A file its writer would refuse -- a named pipe, another user's link in a
// folder as /tmp -- is never asked about: neither with the program's own
// question (Save Estimate As: WRITE asks it) nor with Qt's (a save dialog
// that asks itself, as Export CSV's and Tormet's Save Model As do). The name
// goes to the command, whose writer says why the file is not written, and
// what the link points at keeps its bytes.
TEST_F(SaveDialog, AFileItsWriterWouldRefuseIsNeverAskedAbout) {
  Start();
  platform::QtFileDialogs dialogs(&form());
  platform::InstallFileDialogs(&dialogs);
  ui::MainDialogs().estimatesFolder = dir_.Path().string();
  test_support::RefusedOutputs planted;
  ASSERT_TRUE(test_support::PlantRefusedOutputs(dir_.Path().string(), ".pmt", planted));
  const struct {
    const char* what;
    std::string path;
    const char* why;
  } cases[] = {{"a named pipe", planted.pipe, planted.kPipeRefused},
               {"another user's link", planted.link, planted.kLinkRefused}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.path.empty()) continue;  // no link where it could not be planted
    const std::string& path = c.path;
    const std::string name = std::filesystem::path(path).filename().string();
    core::curest->filename = "";  // each case an estimate not saved yet: the dialog proposes no file of the folder
    test_support::QtOwnDialogs qtOwn(QMessageBox::Yes);
    boxes_.Clear();
    boxes_.Answer(platform::mrOk);
    platform::InstallModalObserver([&](QDialog& d) { test_support::TypeNameAndSave(d, QString::fromStdString(name)); });
    LinesSent();
    ui::MenuItem(form(), "SaveEstimateAs")->trigger();
    Settle();
    std::vector<std::string> told;
    for (const platform::MessageRequest& box : boxes_.Shown()) told.push_back(box.text);
    EXPECT_EQ(told, std::vector<std::string>{"Can't open file.  " + std::string(c.why) + ":\r" + path});
    EXPECT_EQ(LinesSent(), std::vector<std::string>{"WRITE \"" + path + "\""});
    const QString chosen = platform::ChooseSaveFileName(&form(), QStringLiteral("Export"),
                                                        QString::fromStdString(dir_.File("export.csv")), QString());
    platform::InstallModalObserver(nullptr);
    EXPECT_EQ(chosen.toStdString(), path);
    EXPECT_EQ(qtOwn.Shown(), QStringList{});
  }
  std::ifstream kept(planted.linked, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), planted.kLinkedBytes);
}

// The folder of the program's own descriptors (/dev/fd) and a number typed
// as the name. A save dialog that asks itself (Export CSV's, Tormet's Save
// Model As) asks nothing of a descriptor open on a file (a log the test
// holds open to add to), which is written through and replaces nothing: the
// name goes to the writer as it is. Save Estimate As gives the name its
// ending (".pmt"), which names no open descriptor: WRITE says so, alone, and
// nothing is written or made.
TEST_F(SaveDialog, ADescriptorOfTheProgramsIsNeverAskedAbout) {
  Start();
  platform::QtFileDialogs dialogs(&form());
  platform::InstallFileDialogs(&dialogs);
  ui::MainDialogs().estimatesFolder = "/dev/fd";
  const std::string log = dir_.File("log.txt");
  std::ofstream(log) << "before;";
  const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::string path = "/dev/fd/" + std::to_string(fd);
  test_support::QtOwnDialogs qtOwn(QMessageBox::Yes);
  boxes_.Clear();
  boxes_.Answer(platform::mrOk);
  platform::InstallModalObserver([&](QDialog& d) { test_support::TypeNameAndSave(d, QString::number(fd)); });
  const QString chosen =
      platform::ChooseSaveFileName(&form(), QStringLiteral("Export"), QStringLiteral("/dev/fd/export.csv"), QString());
  LinesSent();
  ui::MenuItem(form(), "SaveEstimateAs")->trigger();
  Settle();
  platform::InstallModalObserver(nullptr);
  ::close(fd);
  EXPECT_EQ(chosen.toStdString(), path);
  EXPECT_EQ(qtOwn.Shown(), QStringList{});
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"WRITE \"" + path + ".pmt\""});
  std::vector<std::string> told;
  for (const platform::MessageRequest& box : boxes_.Shown()) told.push_back(box.text);
  EXPECT_EQ(told, std::vector<std::string>{"Can't open file.  " + std::string(core::safewrite::kOwnDescriptorNotOpen) +
                                           ":\r" + path + ".pmt"});
  EXPECT_EQ(test_support::ReadBytes(log), "before;");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1);
}

// A file chosen in Save Estimate As by the writer (no root), over a sample
// of the generated rows (tests/support/WriteRows.h): a team's file of mode
// 0220 that a member of its group may write but neither read nor have
// replaced, another user's file whose read and write come from different
// entries of its access control list, a file of each special bit, a folder
// or file append-only or immutable, a new name. Qt asks nothing; WRITE asks
// "OK to overwrite?" only about a file that is there and that its writer
// then writes, as the system lets the user (asked as that user); otherwise
// it says why first and alone, and the file keeps its bytes.
TEST_F(SaveDialog, AFileIsAskedAboutOnlyWhereItIsWritten) {
  using namespace test_support::write_rows;
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make files of other users and to choose as them";
  Start();
  platform::QtFileDialogs dialogs(&form());
  platform::InstallFileDialogs(&dialogs);
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
  const std::string state = dir_.File("state");
  ASSERT_EQ(::mkdir(state.c_str(), 0700), 0);
  ASSERT_EQ(::chown(state.c_str(), kWriter, kWriter), 0);
  const FlagsClearedAtEnd cleared(dir_.Path().string());
  const std::vector<Row> rows = SampledWritersRows(FlagsKept(dir_.Path().string()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(Describe(row));
    const std::string folder = dir_.File("row" + std::to_string(i)), path = folder + "/team.pmt";
    ASSERT_TRUE(MakeRowFile(row, folder, path, "the old file\r\n"));
    ui::MainDialogs().estimatesFolder = folder;
    core::curest->filename = "";
    test_support::QtOwnDialogs qtOwn(QMessageBox::Yes);
    boxes_.Clear();
    boxes_.Answer(platform::mrOk);
    LinesSent();
    std::string may;
    {
      const ThisThreadAs user(kWriter);
      ASSERT_TRUE(user.Changed());
      const test_support::ScopedVariable stateHome("XDG_STATE_HOME", state);
      may = WhatTheSystemLets(row, path);
      platform::InstallModalObserver([&](QDialog& d) { test_support::TypeNameAndSave(d, QStringLiteral("team.pmt")); });
      ui::MenuItem(form(), "SaveEstimateAs")->trigger();
      Settle();
      platform::InstallModalObserver(nullptr);
    }
    const std::string expected = Expected(row, may);
    const bool written = !expected.starts_with("refused");
    std::vector<std::string> told;
    for (const platform::MessageRequest& box : boxes_.Shown()) told.push_back(box.text);
    EXPECT_EQ(LinesSent(), std::vector<std::string>{"WRITE \"" + path + "\""});
    EXPECT_EQ(qtOwn.Shown(), QStringList{});
    if (!written) {
      EXPECT_EQ(told, std::vector<std::string>{"Can't open file.  " + expected.substr(std::strlen("refused: ")) + ":\r" + path}) << may;
    } else if (row.newName) {
      EXPECT_EQ(told, std::vector<std::string>{}) << may;
    } else {
      ASSERT_EQ(told.size(), 1u) << may;
      EXPECT_NE(told[0].find("OK to overwrite " + path + "?"), std::string::npos) << told[0];
    }
    EXPECT_EQ(Look(path).bytes == (row.newName ? "" : "the old file\r\n"), !written);
  }
}

// Open Estimate's "All files" lists every file, also one whose name has no
// dot, and says so in the words the user reads; the estimates' own filter
// lists the estimates.
TEST_F(SaveDialog, OpenEstimateListsEveryFileUnderAllFiles) {
  Start();
  platform::QtFileDialogs dialogs(&form());
  platform::InstallFileDialogs(&dialogs);
  ui::MainDialogs().estimatesFolder = dir_.Path().string();
  for (const char* name : {"plan.pmt", "notes", "b.cmd"}) std::ofstream(dir_.File(name)) << "x";
  QStringList labels;
  std::vector<QStringList> listed;  // under the first filter, then under the last
  platform::InstallModalObserver([&](QDialog& d) {
    auto* types = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* model = d.findChild<QFileSystemModel*>();
    ASSERT_NE(types, nullptr);
    ASSERT_NE(model, nullptr);
    for (int i = 0; i < types->count(); ++i) labels << types->itemText(i);
    const QModelIndex root = model->index(QString::fromStdString(dir_.Path().string()));
    const auto choosable = [&](int expected) {
      QStringList names;
      (void)QTest::qWaitFor(
          [&] {
            names.clear();
            for (int row = 0; row < model->rowCount(root); ++row) {
              const QModelIndex item = model->index(row, 0, root);
              if (model->flags(item) & Qt::ItemIsEnabled) names << item.data().toString();
            }
            return names.size() == expected;
          },
          5000);
      names.sort();
      return names;
    };
    listed.push_back(choosable(1));
    types->setFocus();
    QTest::keyClick(types, Qt::Key_End);
    listed.push_back(choosable(3));
    d.reject();
  });
  ui::MenuItem(form(), "OpenEstimate")->trigger();
  Settle();
  platform::InstallModalObserver(nullptr);
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[1], QStringLiteral("All files (*)"));
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], QStringList{"plan.pmt"});
  EXPECT_EQ(listed[1], (QStringList{"b.cmd", "notes", "plan.pmt"}));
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

// A folder the dialogs remember that was deleted since: Open Estimate opens
// the nearest folder that still exists with an empty name box, never the
// deleted folder's name typed into it; Save Estimate As proposes the
// estimate's own file name there.
TEST_F(SaveDialog, ADeletedFolderOpensItsNearestParentWithoutItsNameTyped) {
  Start();
  platform::QtFileDialogs dialogs(&form());
  platform::InstallFileDialogs(&dialogs);
  const std::string top = dir_.Path().string();
  std::filesystem::create_directories(top + "/kept");
  struct Case {
    const char* what;
    const char* item;
    std::string folder;  // the folder the dialog remembers
    std::string opens;   // the folder it opens
    QString name;        // its name box
  };
  const Case cases[] = {
      {"a folder that is there", "OpenEstimate", top + "/kept", top + "/kept", QString()},
      {"a deleted folder", "OpenEstimate", top + "/gone", top, QString()},
      {"a deleted folder in a deleted folder", "OpenEstimate", top + "/gone/deeper", top, QString()},
      {"a deleted folder, saving", "SaveEstimateAs", top + "/gone", top, QStringLiteral("Estimate1.pmt")},
      {"a folder that is there, saving", "SaveEstimateAs", top + "/kept", top + "/kept",
       QStringLiteral("Estimate1.pmt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::MainDialogs().estimatesFolder = c.folder;
    QString opened;
    QString typed = QStringLiteral("(no name box)");
    platform::InstallModalObserver([&](QDialog& d) {
      auto& dialog = static_cast<QFileDialog&>(d);
      opened = dialog.directory().absolutePath();
      if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) typed = name->text();
      dialog.reject();
    });
    ui::MenuItem(form(), c.item)->trigger();
    Settle();
    platform::InstallModalObserver(nullptr);
    EXPECT_EQ(opened, QString::fromStdString(c.opens));
    EXPECT_EQ(typed, c.name);
  }
}

// Permissions hold for the tests as for a user: root's tests take another
// user's identity while the dialog opens (the folder checks go by it), and
// give theirs back after.
class AsAnotherUser {
 public:
  AsAnotherUser() : root_(::geteuid() == 0) {
    if (root_) {
      EXPECT_EQ(::seteuid(65534), 0);
    }
  }
  ~AsAnotherUser() {
    if (root_) {
      EXPECT_EQ(::seteuid(0), 0);
    }
  }
  AsAnotherUser(const AsAnotherUser&) = delete;
  AsAnotherUser& operator=(const AsAnotherUser&) = delete;

 private:
  bool root_;
};

// A remembered folder the user can no longer list or reach -- it or a
// parent taken away from the user -- gives way to the nearest folder above
// it that the user can list, never an unreadable folder shown empty.
TEST_F(SaveDialog, AFolderUnderAnUnreadableParentOpensTheNearestReadableOne) {
  Start();
  platform::QtFileDialogs dialogs(&form());
  platform::InstallFileDialogs(&dialogs);
  namespace fs = std::filesystem;
  const std::string top = dir_.Path().string();
  for (const char* folder : {"/locked/inside", "/passable/inside", "/unlisted"}) fs::create_directories(top + folder);
  fs::permissions(top, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  for (const char* folder : {"/locked/inside", "/passable/inside"}) fs::permissions(top + folder, fs::perms::all);
  fs::permissions(top + "/locked", fs::perms::none);
  fs::permissions(top + "/passable", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(top + "/unlisted", fs::perms::none);
  const std::pair<std::string, std::string> cases[] = {
      {top + "/locked/inside", top},                        // under a parent the user may not enter
      {top + "/locked", top},                               // the unreadable folder itself
      {top + "/unlisted", top},
      {top + "/passable/inside", top + "/passable/inside"},  // a parent entered, not listed: the folder is fine
  };
  for (const auto& [remembered, opens] : cases) {
    SCOPED_TRACE(remembered);
    ui::MainDialogs().estimatesFolder = remembered;
    QString opened;
    platform::InstallModalObserver([&](QDialog& d) {
      opened = static_cast<QFileDialog&>(d).directory().absolutePath();
      d.reject();
    });
    {
      AsAnotherUser user;
      ui::MenuItem(form(), "OpenEstimate")->trigger();
      Settle();
    }
    platform::InstallModalObserver(nullptr);
    EXPECT_EQ(opened.toStdString(), opens);
  }
  for (const char* folder : {"/locked", "/passable", "/unlisted"}) fs::permissions(top + folder, fs::perms::owner_all);
}

// The box again on a screen that gives it less room, and on a large one.
TEST(SaveDialogScreens, OnASmallAndALargeScreen) {
  test_support::ExpectPassingOnEachScreen("SaveDialog.TheBoxShowsTheWholeLongName");
}

}  // namespace
}  // namespace ui_test
