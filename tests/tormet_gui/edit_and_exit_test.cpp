// Edits of the main window's cells becoming model commands, the command
// window that lists them, and the end of the program with its questions and
// its settings file.
#include <unistd.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "TormetWindowFixture.h"
#include "calibration/History.h"
#include "commands/gui/CommandForm.h"
#include "models/ModelRecord.h"
#include "support/FileBytes.h"

namespace tormetgui {
namespace {

// The tests follow an edit from the cell to the model record and the command window's lists, and
// follow the exit through its message boxes to the settings file. DebuggingCommandWindow() has to
// run before the edit whose command a test wants to see listed. Answers to message boxes are
// queued before the action that raises them, and the boxes shown are compared afterwards as a
// whole list. Where a test loops over cases, it calls TearDown() and SetUp() itself, so that each
// case begins with a new window and model.
class EditAndExit : public TormetWindowTest {
 protected:
  // The command window as the program makes it, with debugging switched on
  // by its check box, as a user does it.
  std::unique_ptr<commands::TCommandForm> DebuggingCommandWindow() {
    // The caller owns the window and has to keep it alive while it reads the lists.
    auto window = std::make_unique<commands::TCommandForm>();
    window->SetUpWithoutCommandLanguage();
    window->show();
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Settle();
    // The click goes to the left end of the check box, where the indicator is, at half its height.
    QTest::mouseClick(window->DebugCheckBox(), Qt::LeftButton, Qt::KeyboardModifiers(),
                      QPoint(4, window->DebugCheckBox()->height() / 2));
    EXPECT_TRUE(core::DebugEnabled);
    return window;
  }
  // The list must hold at least one row; with none, the index would be -1 and item() would give
  // null.
  static std::string LastListed(const QListWidget* list) {
    return list->item(list->count() - 1)->text().toStdString();
  }
};

using Settings = std::map<std::string, std::string>;

// Group and key are joined into one path, so two whole maps can be compared: an extra entry fails
// a test just as a missing or different one does.
Settings DefaultSettings() {
  const std::string key = "Software/Marvolin/Tormet for Halvermont/3.0/";
  return {
      {key + "Extensions/Report", ".rep"},       {key + "Extensions/Command", ".cmd"},
      {key + "Extensions/History", ".hst"},      {key + "Directories/Models", ""},
      {key + "Directories/Estimates", ""},       {key + "Directories/CSVs", ""},
      {key + "Directories/Commands", ""},        {key + "Directories/Histories", ""},
      {key + "Preferences/DisplayEffortInPersonHours", "Off"},
      {key + "Preferences/DisplayCostInPersonHours", "Off"},
      {key + "Preferences/StandardHints", "On"},
  };
}

TEST_F(EditAndExit, AnEditedCellSendsItsModelCommandWhenThePageChanges) {
  ASSERT_EQ(Start(), -1);
  auto commandWindow = DebuggingCommandWindow();
  TypeInto(form().Cell(1, 1), QStringLiteral("3.1"));
  // The page is changed without releasing the cell first, so the page change itself has to commit
  // the typed text.
  form().TabBar()->setCurrentIndex(1);
  Settle();
  EXPECT_FLOAT_EQ(modelfiles::CurrentModel()->Equations[0][1][0], 3.1f);
  // The numbers after 58 are the indices of Equations[0][1][0], and the text follows in quotes
  // just as it was typed.
  EXPECT_EQ(LastListed(commandWindow->CommandList()), "58 0 1 0  \"3.1\"");
  EXPECT_EQ(LastListed(commandWindow->CommandErrorList()), "OK");
  EXPECT_EQ(modelfiles::CurrentModel()->Modified, 1);
}

TEST_F(EditAndExit, EffortInPersonHoursShowsAndSendsThePersonHourForm) {
  ASSERT_EQ(Start(), -1);
  models::ModelRecord* model = modelfiles::CurrentModel();
  // Round figures for the conversion: 2.94 person-months at 152 hours each show as 446.88
  // person-hours. They are set before the menu item is triggered, as that fills the page.
  model->Equations[0][1][0] = 2.94f;
  model->HoursPerPM = 152;
  form().MenuItem("DisplayEffortinPersonHours1")->trigger();
  EXPECT_TRUE(form().MenuItem("DisplayEffortinPersonHours1")->isChecked());
  EXPECT_FALSE(form().MenuItem("DisplayEffortinPersonMonths1")->isChecked());
  EXPECT_EQ(form().Cell(1, 1)->text().trimmed().toStdString(), "446.8800");
  auto commandWindow = DebuggingCommandWindow();
  TypeInto(form().Cell(1, 1), QStringLiteral("456"));
  form().ReleaseActiveControl();
  // The person-hour form has its own command, 109 instead of 58, with the same three indices and
  // the hours as typed.
  EXPECT_EQ(LastListed(commandWindow->CommandList()), "109 0 1 0  \"456\"");
  // The model goes on storing person-months: 456 / 152 = 3.
  EXPECT_FLOAT_EQ(model->Equations[0][1][0], 3.0f);
  EXPECT_EQ(form().Cell(1, 1)->text().trimmed().toStdString(), "456.0000") << "the page is filled again";
}

TEST_F(EditAndExit, TheCommandWindowTakesNoCommandsAndIgnoresQueuedLines) {
  ASSERT_EQ(Start(), -1);
  auto commandWindow = DebuggingCommandWindow();
  EXPECT_FALSE(commandWindow->CommandLine()->isEnabled());
  EXPECT_EQ(commandWindow->CommandLine()->text().toStdString(), "Not available in Tormet");
  for (const char* name : {"DumpCOCOMOTables", "SaveBinary", "ReadBinary"}) {
    EXPECT_FALSE(commandWindow->findChild<QPushButton*>(name)->isVisible()) << name;
  }
  // The counter is read before the call, so an unchanged value afterwards shows that this line was
  // not run.
  const long long echoed = commands::LastCommands().echoed;
  commands::DoCommand("ESTIMATE \"Other\"");
  EXPECT_EQ(commands::LastCommands().echoed, echoed) << "the line ran no command";
  const std::vector<std::string> lines = debugOutput.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Tormet RealDoCommand(ESTIMATE \"Other\") -- ignored"), lines.end());
}

TEST_F(EditAndExit, ExitWritesExactlyTheElevenDefaults) {
  ASSERT_EQ(Start(), -1);
  EXPECT_TRUE(SettingsFileValues().empty()) << "nothing is written at start";
  EXPECT_TRUE(Exit());
  // Comparing the whole map proves both that each default is written and that nothing else is.
  EXPECT_EQ(SettingsFileValues(), DefaultSettings());
  EXPECT_TRUE(boxes.Shown().empty()) << "nothing modified, nothing asked";
}

TEST_F(EditAndExit, ExitAsksAboutTheHistoryThenTheModel) {
  const std::string q8 = " History modified but not saved -- OK to exit?";
  const std::string q13 = " Model modified but not saved -- OK to exit?";
  struct Case {
    const char* name;
    std::vector<int16_t> answers;
    std::vector<std::string> asked;
    bool ended;
  } cases[] = {
      {"Cancel on the model", {platform::mrOk, platform::mrCancel}, {q8, q13}, false},
      {"Cancel on the history", {platform::mrCancel}, {q8}, false},
      {"OK twice", {platform::mrOk, platform::mrOk}, {q8, q13}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework sets the fixture up once per test, so each case renews it by hand; otherwise
    // flags, queued answers or a settings file of one case would reach the next.
    TearDown();
    SetUp();
    ASSERT_EQ(Start(), -1);
    // Both flags are set in every case, so a question that is not asked was cut off by the Cancel
    // before it.
    calibration::CurrentHistory()->Modified = 1;
    modelfiles::CurrentModel()->Modified = 1;
    // The answers are used in the order queued: the first goes to the history question, the second
    // to the model question.
    for (int16_t answer : c.answers) boxes.Answer(answer);
    EXPECT_EQ(Exit(), c.ended);
    EXPECT_EQ(BoxTexts(), c.asked);
    // A cancelled exit must leave the settings unwritten, so an empty map is expected for it.
    EXPECT_EQ(SettingsFileValues(), c.ended ? DefaultSettings() : Settings{});
  }
}

TEST_F(EditAndExit, ClosingTheWindowCommitsTheCellThenAsks) {
  ASSERT_EQ(Start(), -1);
  // The text is typed but not committed. Closing has to commit it first, since that edit is what
  // marks the model as modified and brings up the question.
  TypeInto(form().Cell(2, 2), QStringLiteral("0.3"));
  boxes.Answer(platform::mrCancel);
  // The end of the program reaches the test as a ProgramEnded exception, which here would mean
  // that the Cancel did not hold.
  try {
    form().close();
  } catch (const ProgramEnded&) {
    FAIL() << "a modified model is asked about";
  }
  // The cell's row and column count from 1, the first and last index from 0: cell (2, 2) is
  // Equations[1][1][1], as cell (1, 1) is Equations[0][1][0].
  EXPECT_FLOAT_EQ(modelfiles::CurrentModel()->Equations[1][1][1], 0.3f);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{" Model modified but not saved -- OK to exit?"}));
  EXPECT_TRUE(form().isVisible()) << "the window closes only through the confirmed exit";
}

TEST_F(EditAndExit, AFailedStartGoesNoFurtherAndWritesNothing) {
  models::SimulateModelAllocationFailures(1);
  EXPECT_EQ(Start(), 1);
  // The simulated failure is switched off again straight after the start, so that it doesn't reach
  // later allocations.
  models::SimulateModelAllocationFailures(0);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Insufficient memory to run Tormet"}));
  EXPECT_TRUE(form().findChild<QLineEdit*>("CalDBName")->text().isEmpty()) << "no identity of a missing model";
  EXPECT_TRUE(SettingsFileValues().empty());
}

// Something other than a regular file in the settings file's place is
// neither opened nor written: told at start with what stands there, and at
// the exit that nothing was saved. (Named pipes: ui_gui's
// preferences_programs_test.cpp, with the program started as itself.)
TEST_F(EditAndExit, WhatIsNoFileInTheSettingsPlaceIsToldAndNeverWritten) {
  namespace fs = std::filesystem;
  // The path is taken once and used in every round, so the rounds rely on SetUp() giving the
  // registry the same file name again.
  const fs::path file = registry_->FileName();
  struct Case {
    const char* what;
    std::function<bool()> plant;
    std::string cause;
  } cases[] = {
      {"a link to /dev/null", [&] { return ::symlink("/dev/null", file.c_str()) == 0; },
       "Is a link to /dev/null, a character device"},
      {"a folder", [&] { return fs::create_directory(file); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The folder for the settings may not exist yet, and neither the link nor the directory could
    // be made without it.
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(c.plant());
    boxes.Clear();
    // The registry is made again after planting, so that it meets the planted object as a newly
    // started program would.
    registry_ = std::make_unique<platform::QtRegistry>("Marvolin", "Tormet for Halvermont");  // a new run
    platform::InstallRegistry(registry_.get());
    // Read before Start(), because this message comes from making and installing the registry, not
    // from opening the window.
    const std::vector<std::string> atStart = BoxTexts();
    ASSERT_EQ(Start(), -1);
    // A changed preference gives the exit a value that it would have to save.
    ChooseMenuItem("DisplayEffortinPersonHours1");
    EXPECT_TRUE(Exit());
    EXPECT_EQ(atStart, std::vector<std::string>{std::string(platform::kPreferencesNotRead) + "\n" + c.cause + ":\n" +
                                                file.string()});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{std::string(platform::kPreferencesNotSaved) + "\n" + c.cause +
                                                   ":\n" + file.string()});
    // The link is tested for first because is_directory would follow it to its target. That it
    // still points to /dev/null shows that it was not replaced by a regular file.
    if (fs::is_symlink(file)) {
      EXPECT_EQ(fs::read_symlink(file), fs::path("/dev/null"));
    } else {
      EXPECT_TRUE(fs::is_directory(file) && fs::is_empty(file));
    }
    // This removes the link itself, not its target, and frees the place for the next case.
    fs::remove(file);
  }
}

// A settings file whose text was damaged, at the exit: its bytes are kept
// whole beside it, and the file written anew holds the program's values and
// nothing else the damage left.
TEST_F(EditAndExit, ADamagedSettingsFileIsSetAsideAndWrittenAnewWithTheProgramsValuesAlone) {
  namespace fs = std::filesystem;
  const fs::path file = registry_->FileName();
  // Two settings that differ from the defaults are written first, so the test can tell values kept
  // from the damaged file from defaults filled in again.
  WriteSetting("Directories", "Histories", "/histories");
  WriteSetting("Preferences", "StandardHints", "Off");
  // The damage is appended after the good entries: a well-formed key the program doesn't use, a
  // line with control characters, and a section header without its closing bracket.
  const std::string damaged = test_support::ReadBytes(file.string()) +
                              "[Software]\nMarvolin\\Tormet for Halvermont\\3.0\\Preferences\\Garbage=1\n"
                              "\x01\x02 damaged\n[Software\nfoo=bar\n";
  test_support::WriteBytes(file.string(), damaged);
  boxes.Clear();
  registry_ = std::make_unique<platform::QtRegistry>("Marvolin", "Tormet for Halvermont");  // a new run
  platform::InstallRegistry(registry_.get());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{std::string(platform::kPreferencesDamaged) +
                                                 "\nFormat error in file:\n" + file.string()});
  ASSERT_EQ(Start(), -1);
  EXPECT_TRUE(Exit());

  std::vector<fs::path> setAside;
  for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path())) {
    // Only the beginning of the name is matched, as the part after the last hyphen is not fixed.
    if (entry.path().filename().string().rfind("Tormet for Halvermont.conf.damaged-", 0) == 0) {
      setAside.push_back(entry.path());
    }
  }
  ASSERT_EQ(setAside.size(), 1u);
  // The copy set aside has to match byte for byte, control characters and broken header included.
  EXPECT_EQ(test_support::ReadBytes(setAside[0].string()), damaged);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{std::string(platform::kPreferencesWrittenAnew) +
                                                 "\nFormat error in file:\n" + file.string() + "\n" +
                                                 platform::kDamagedFileKept + "\n" + setAside[0].string()});
  // The two readable settings survive the damage, so the expected map is the defaults with just
  // those replaced.
  Settings expected = DefaultSettings();
  const std::string key = "Software/Marvolin/Tormet for Halvermont/3.0/";
  expected[key + "Directories/Histories"] = "/histories";
  expected[key + "Preferences/StandardHints"] = "Off";
  EXPECT_EQ(SettingsFileValues(), expected);
  const std::string written = test_support::ReadBytes(file.string());
  // The raw text is searched as well as the parsed values. General is the section where QSettings
  // puts keys that have no group, so a stray key could turn up there.
  for (const char* junk : {"Garbage", "foo", "General"}) {
    EXPECT_EQ(written.find(junk), std::string::npos) << junk << " in\n" << written;
  }
}

}  // namespace
}  // namespace tormetgui
