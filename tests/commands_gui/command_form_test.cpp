// The command window driven through its widgets, and the estimation program
// run as a whole on the offscreen platform.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/EveryWay.h"
#include "support/FieldKeyCases.h"
#include "support/FileBytes.h"
#include "support/TestPaths.h"
#include "commands/CommandQueue.h"
#include "commands/gui/CommandForm.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UiState.h"
#include "models/Catalogue.h"
#include "platform/ScriptedMessageBoxes.h"
#include "support/RunProgram.h"
#include "support/StartedProgram.h"
#include "support/TempDir.h"

namespace {

// Types commands into a real command form by key and mouse events, then checks the two lists that
// show each command beside its result code, plus the global state the commands change. The fixture
// starts the program's shared state before it makes the form and takes the two down in reverse
// order. Most checks read a list through Items, which copies the row texts from top to bottom so a
// whole list compares as one vector. The last test needs no fixture, because it runs the built
// program as a separate process and judges it by exit status and error output.
std::vector<std::string> Items(const QListWidget* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

class CommandFormTest : public test_support::StartedProgram {
 protected:
  CommandFormTest() : StartedProgram({.recordDebugOutput = false}) {}
  void SetUp() override {
    StartedProgram::SetUp();
    // Made here and not as a plain member, which would be built with the fixture object, before
    // StartedProgram::SetUp has run.
    owned_ = std::make_unique<commands::TCommandForm>();
  }
  void TearDown() override {
    // The form goes first, while the state that StartedProgram set up still exists.
    owned_.reset();
    StartedProgram::TearDown();
  }
  // Enters one command as a user would: focus, one key event for each character, then Return,
  // which runs it.
  void Type(const QString& text) {
    form().CommandLine()->setFocus();
    QTest::keyClicks(form().CommandLine(), text);
    QTest::keyClick(form().CommandLine(), Qt::Key_Return);
  }

  commands::TCommandForm& form() { return *owned_; }
  std::unique_ptr<commands::TCommandForm> owned_;
};

TEST_F(CommandFormTest, StartsWithTenEmptyLinesAndItsDesignedControls) {
  EXPECT_EQ(form().windowTitle(), QStringLiteral("Commands"));
  EXPECT_EQ(Items(form().CommandList()), std::vector<std::string>(10));
  EXPECT_EQ(Items(form().CommandErrorList()), std::vector<std::string>(10));
  EXPECT_EQ(form().maximumWidth(), 626);
  for (const char* hidden : {"SaveBinary", "ReadBinary"}) {
    auto* button = form().findChild<QPushButton*>(QString::fromLatin1(hidden));
    // Stops the test here when the button is missing, since the next check dereferences the
    // pointer.
    ASSERT_NE(button, nullptr) << hidden;
    // The form is not shown in this test, so isVisible() would be false for every child;
    // isHidden() is true only for a widget that is itself hidden.
    EXPECT_TRUE(button->isHidden()) << hidden;
  }
  EXPECT_EQ(form().DebugCheckBox()->text(), QStringLiteral("Show Debug Output Window"));
}

TEST_F(CommandFormTest, EnterRunsTheTypedCommandAndEchoesIt) {
  form().show();
  Type(QStringLiteral("help foo"));
  Type(QStringLiteral("set auto off"));
  EXPECT_FALSE(core::AutomaticEstimation);
  EXPECT_TRUE(form().CommandLine()->text().isEmpty());
  Type(QStringLiteral("   "));  // a blank line is not echoed
  std::vector<std::string> commandsShown = Items(form().CommandList());
  std::vector<std::string> codesShown = Items(form().CommandErrorList());
  // New rows enter at the bottom. The empty row above "help foo" is one of the starting ten, and
  // had the blank line been echoed, it would stand last here.
  EXPECT_EQ(std::vector<std::string>(commandsShown.end() - 3, commandsShown.end()),
            (std::vector<std::string>{"", "help foo", "set auto off"}));
  // Codes are padded to three columns, so 11 shows as " 11", while a success shows as "OK".
  EXPECT_EQ(std::vector<std::string>(codesShown.end() - 2, codesShown.end()),
            (std::vector<std::string>{" 11", "OK"}));
}

// A key held with Alt, Ctrl or Meta types nothing into the command line,
// which Enter would run as a command, nor does a file dropped on it.
TEST_F(CommandFormTest, TheCommandLineTypesNothingForAKeyHeldWithAltCtrlOrMetaNorForADrop) {
  form().show();
  form().CommandLine()->setFocus();
  QTest::keyClicks(form().CommandLine(), QStringLiteral("set auto "));
  test_support::ExpectOnlyAltGrTypes(form().CommandLine(), [this] { return form().CommandLine()->text(); });
  test_support::ExpectTheDropRefused(form().CommandLine(), [this] { return form().CommandLine()->text(); });
}

TEST_F(CommandFormTest, TheEchoGoesOnWhileTheWindowIsHidden) {
  form().show();
  QTest::mouseClick(form().CloseButton(), Qt::LeftButton);
  EXPECT_FALSE(form().isVisible());
  // Runs the command without the form's widgets, so the echo has to reach the hidden form from the
  // command code itself.
  commands::DoCommand("bogus");
  // Row 9 is the last of the ten, where the newest command lands.
  EXPECT_EQ(form().CommandList()->item(9)->text(), QStringLiteral("bogus"));
  EXPECT_EQ(form().CommandErrorList()->item(9)->text(), QStringLiteral("  2"));
}

TEST_F(CommandFormTest, TheDebugBoxSwitchesDebugging) {
  form().show();
  QTest::mouseClick(form().DebugCheckBox(), Qt::LeftButton);
  EXPECT_TRUE(core::DebugEnabled);
  std::vector<std::string> log = core::DebugLogBufferLines();
  // Calling back() on an empty vector is undefined, so an empty log ends the test first.
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("Help file is: "), std::string::npos);
  QTest::mouseClick(form().DebugCheckBox(), Qt::LeftButton);
  EXPECT_FALSE(core::DebugEnabled);
}

// A report typed to be printed twice to one of the program's own
// descriptors ("/dev/fd/N", a log the test holds open to add to) goes
// through the descriptor each time, after what the log held: the log is the
// file it was, holds both reports in order, and nothing else is made in its
// folder (no file named after the text of the system's link).
TEST_F(CommandFormTest, AReportTypedToADescriptorGoesThroughItEachTime) {
  namespace fs = std::filesystem;
  const test_support::TempDir folder("pelmar_typed_descriptor_");
  const std::string log = folder.File("log.txt"), first = folder.File("first.rep"), second = folder.File("second.rep");
  // Opened without O_APPEND: the position after "before;" (7 bytes in) belongs to this descriptor,
  // and a plain reopening of the path would start at 0 and overwrite that text.
  const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "before;", 7), 7);
  struct stat opened {};
  ::fstat(fd, &opened);
  const QString through = QStringLiteral("print details \"/dev/fd/%1\"").arg(fd);
  form().show();
  // Each report goes to the descriptor and then, with the estimate unchanged, to a plain file that
  // serves as the expected text. The size changes from 12000 to 15000 between the two pairs.
  for (const QString& line : {QStringLiteral("estcreate \"Alpha\""), QStringLiteral("dsi 12000"), through,
                              QStringLiteral("print details \"%1\"").arg(QString::fromStdString(first)),
                              QStringLiteral("dsi 15000"), through,
                              QStringLiteral("print details \"%1\"").arg(QString::fromStdString(second))}) {
    Type(line);
  }
  ::close(fd);
  // Seven commands were typed, so three of the ten starting rows remain empty above seven "OK"
  // rows.
  std::vector<std::string> codes(3, "");
  codes.resize(10, "OK");
  EXPECT_EQ(Items(form().CommandErrorList()), codes);
  using test_support::ReadBytes;
  // Were the two reports equal, the next check could not tell their order in the log.
  EXPECT_NE(ReadBytes(first), ReadBytes(second));
  // The clock text is taken out of both sides, because the two printings of a report may fall at
  // different times.
  EXPECT_EQ(test_support::WithoutClock(ReadBytes(log)),
            test_support::WithoutClock("before;" + ReadBytes(first) + ReadBytes(second)));
  struct stat now {};
  EXPECT_EQ(::stat(log.c_str(), &now), 0);
  // The same inode shows that the log was written into and not replaced by a new file under its
  // name.
  EXPECT_EQ(now.st_ino, opened.st_ino);
  // A set, because a directory iterator gives names in no fixed order.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path())) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"first.rep", "log.txt", "second.rep"}));
}

// The program itself, without a screen.
TEST(PelmarProgramTest, RunsACommandFileToItsExitAndRefusesTwoArguments) {
  namespace fs = std::filesystem;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const test_support::TempDir folder("pelmar_err_");
  std::string err = folder.File("stderr");
  std::string exitFile = std::string(PELMAR_TEST_DATA) + "/startup/exit.cmd";
  test_support::ProgramRun run = test_support::RunProgram(PELMAR_PROGRAM, {exitFile}, err);
  EXPECT_EQ(run.status, 0) << run.err;

  run = test_support::RunProgram(PELMAR_PROGRAM, {exitFile, exitFile}, err);
  // Two arguments are refused with status 1 and the usage text, even though the same file given
  // alone ran to status 0 above.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Usage: Halvermont [estimate-filename] --or-- Halvermont [commands-filename]"),
            std::string::npos)
      << run.err;
}

}  // namespace
