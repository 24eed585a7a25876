// Edits of the main window's cells becoming model commands, the command
// window that lists them, and the end of the program with its questions and
// its settings file.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>

#include "TormetWindowFixture.h"
#include "calibration/History.h"
#include "commands/gui/CommandForm.h"
#include "models/ModelRecord.h"

namespace tormetgui {
namespace {

class EditAndExit : public TormetWindowTest {
 protected:
  // The command window as the program makes it, with debugging switched on
  // by its check box, as a user does it.
  std::unique_ptr<commands::TCommandForm> DebuggingCommandWindow() {
    auto window = std::make_unique<commands::TCommandForm>();
    window->SetUpWithoutCommandLanguage();
    window->show();
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Settle();
    QTest::mouseClick(window->DebugCheckBox(), Qt::LeftButton, Qt::KeyboardModifiers(),
                      QPoint(4, window->DebugCheckBox()->height() / 2));
    EXPECT_TRUE(core::DebugEnabled);
    return window;
  }
  static std::string LastListed(const QListWidget* list) {
    return list->item(list->count() - 1)->text().toStdString();
  }
};

using Settings = std::map<std::string, std::string>;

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
  form().TabBar()->setCurrentIndex(1);
  Settle();
  EXPECT_FLOAT_EQ(modelfiles::CurrentModel()->Equations[0][1][0], 3.1f);
  EXPECT_EQ(LastListed(commandWindow->CommandList()), "58 0 1 0  \"3.1\"");
  EXPECT_EQ(LastListed(commandWindow->CommandErrorList()), "OK");
  EXPECT_EQ(modelfiles::CurrentModel()->Modified, 1);
}

TEST_F(EditAndExit, EffortInPersonHoursShowsAndSendsThePersonHourForm) {
  ASSERT_EQ(Start(), -1);
  models::ModelRecord* model = modelfiles::CurrentModel();
  model->Equations[0][1][0] = 2.94f;
  model->HoursPerPM = 152;
  form().MenuItem("DisplayEffortinPersonHours1")->trigger();
  EXPECT_TRUE(form().MenuItem("DisplayEffortinPersonHours1")->isChecked());
  EXPECT_FALSE(form().MenuItem("DisplayEffortinPersonMonths1")->isChecked());
  EXPECT_EQ(form().Cell(1, 1)->text().trimmed().toStdString(), "446.8800");
  auto commandWindow = DebuggingCommandWindow();
  TypeInto(form().Cell(1, 1), QStringLiteral("456"));
  form().ReleaseActiveControl();
  EXPECT_EQ(LastListed(commandWindow->CommandList()), "109 0 1 0  \"456\"");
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
    TearDown();
    SetUp();
    ASSERT_EQ(Start(), -1);
    calibration::CurrentHistory()->Modified = 1;
    modelfiles::CurrentModel()->Modified = 1;
    for (int16_t answer : c.answers) boxes.Answer(answer);
    EXPECT_EQ(Exit(), c.ended);
    EXPECT_EQ(BoxTexts(), c.asked);
    EXPECT_EQ(SettingsFileValues(), c.ended ? DefaultSettings() : Settings{});
  }
}

TEST_F(EditAndExit, ClosingTheWindowCommitsTheCellThenAsks) {
  ASSERT_EQ(Start(), -1);
  TypeInto(form().Cell(2, 2), QStringLiteral("0.3"));
  boxes.Answer(platform::mrCancel);
  try {
    form().close();
  } catch (const ProgramEnded&) {
    FAIL() << "a modified model is asked about";
  }
  EXPECT_FLOAT_EQ(modelfiles::CurrentModel()->Equations[1][1][1], 0.3f);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{" Model modified but not saved -- OK to exit?"}));
  EXPECT_TRUE(form().isVisible()) << "the window closes only through the confirmed exit";
}

TEST_F(EditAndExit, AFailedStartGoesNoFurtherAndWritesNothing) {
  models::SimulateModelAllocationFailures(1);
  EXPECT_EQ(Start(), 1);
  models::SimulateModelAllocationFailures(0);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Insufficient memory to run Tormet"}));
  EXPECT_TRUE(form().findChild<QLineEdit*>("CalDBName")->text().isEmpty()) << "no identity of a missing model";
  EXPECT_TRUE(SettingsFileValues().empty());
}

}  // namespace
}  // namespace tormetgui
