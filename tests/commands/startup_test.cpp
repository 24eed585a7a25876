// Program start-up, the command line, the fatal stop and EXIT.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/CommandQueue.h"
#include "commands/FileState.h"
#include "commands/KeywordTable.h"
#include "commands/Tokenizer.h"
#include "core/Estimate.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UiState.h"
#include "models/Catalogue.h"

namespace {

namespace fs = std::filesystem;
using commands_test::ResetProgramState;
using commands_test::StartedProgram;

std::vector<std::string> CatalogueNames() {
  std::vector<std::string> names;
  for (models::ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) {
    std::string name(m->ShortName.begin(), m->ShortName.end());
    names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
  return names;
}

TEST_F(StartedProgram, TheCatalogueHoldsTheBuiltInModelsInOrder) {
  std::vector<std::string> names = CatalogueNames();
  // The pre-release model's name goes on with the spreadsheet tool it follows.
  for (std::string& name : names) {
    if (name.rfind("COSYSMO 2005 Pre-release (", 0) == 0) name = "COSYSMO 2005 Pre-release";
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                                  "COSYSMO 2.0",
                                  "COSYSMO 2005 Initial Calibration -- with Reuse",
                                  "COSYSMO 2005 Initial Calibration",
                                  "COSYSMO 2005 Initial Calibration -- 632 Phases",
                                  "COSYSMO 2005 Pre-release",
                                  "COCOMO_II.2000_Waterfall",
                                  "COCOMO_II.2000_MBASE",
                                  "Early_Design.2000_Waterfall",
                                  "Early_Design.2000_MBASE",
                                  "COCOMO_II.1997_Waterfall",
                                  "COCOMO_II.1997_MBASE",
                                  "Early_Design.1997_Waterfall",
                                  "Early_Design.1997_MBASE",
                                  "REVIC_9.2",
                                  "APM_88",
                                  "ADA_87",
                                  "COCOMO_87",
                                  "COCOMO_85",
                              }));
  ASSERT_NE(models::GetDefaultCOCOMODatabase(), nullptr);
  ASSERT_NE(models::GetDefaultCOSYSMODatabase(), nullptr);
  EXPECT_TRUE(models::SameModelName(
      std::string(models::GetDefaultCOCOMODatabase()->ShortName.begin(),
                  models::GetDefaultCOCOMODatabase()->ShortName.end()),
      "COCOMO_II.2000_Waterfall"));
  EXPECT_EQ(core::CommandFileExtension, ".cmd");
  EXPECT_FALSE(core::CommandLineFileGiven());
  EXPECT_EQ(commands::Argc, 0);
}

// Files for the command-line cases, in a folder of their own.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pelmar_startup_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    ResetProgramState();
  }
  void TearDown() override {
    ResetProgramState();
    fs::remove_all(dir_);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  void Start(std::vector<std::string> arguments) {
    core::SetProgramArguments(std::move(arguments));
    core::InitializeProgram();
  }

  fs::path dir_;
  platform::ScriptedMessageBoxes boxes_;
  platform::ScopedMessageBoxes scope_{boxes_};
};

TEST_F(CommandLineTest, AMissingFileIsReportedAndStartUpGoesOn) {
  std::string missing = (dir_ / "nowhere.cmd").string();
  Start({missing});
  EXPECT_TRUE(core::CommandLineFileGiven());
  EXPECT_EQ(core::LastError, 24);
  EXPECT_EQ(commands::Argc, 2);
  EXPECT_EQ(commands::Argv[2], missing);
  EXPECT_NE(models::GetDefaultCOCOMODatabase(), nullptr) << "start-up finished";
}

TEST_F(CommandLineTest, ACommandFileRunsAfterStartUpUntilItsFirstFailure) {
  struct FileCase {
    std::string name;
    std::string text;
    bool automaticAfter;
    int lastError;
    bool runs = true;
  };
  const std::vector<FileCase> cases = {
      {"plain.cmd", "set auto off\r\nhelp\r\n", false, -1},
      {"lf.CMD", "set auto off\nhelp", false, -1},
      {"stops.cmd", "set auto off\nbogus\nset auto on\n", false, 2},
      {"footer.cmd", "set auto on\nset auto off\n", true, -1},
      {"notes.txt", "set auto off\n", true, -1, false},  // not a command file: ignored
  };
  for (const auto& c : cases) {
    ResetProgramState();
    Start({Write(c.name, c.text)});
    core::ClearLastErrorCode();
    core::RunCommandLineFile();
    EXPECT_EQ(core::AutomaticEstimation, c.automaticAfter) << c.name;
    EXPECT_EQ(core::LastError, c.lastError) << c.name;
    EXPECT_FALSE(commands::ReadingEstimateFile) << c.name;
    EXPECT_EQ(core::curest != nullptr, c.runs) << c.name;
  }
}

TEST_F(CommandLineTest, TheCommandFilesExitEndsTheProgramWithStatusZero) {
  std::string path = Write("exit.cmd", "set auto off\nexit\nset auto on\n");
  EXPECT_EXIT(
      {
        Start({path});
        core::RunCommandLineFile();
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(CommandLineTest, ACancelledExitStopsReadingTheFile) {
  std::string path = Write("cancel.cmd", "profile\nexit\nset auto off\n");
  commands_test::ScopedHandler modify(commands::acPROFILE, [] { core::curest->modified = 1; });
  Start({path});
  boxes_.Answer(platform::mrCancel);
  core::RunCommandLineFile();
  EXPECT_EQ(boxes_.LastText(), " Estimate modified but not saved -- OK to exit?");
  EXPECT_TRUE(core::AutomaticEstimation) << "the line after EXIT did not run";
  EXPECT_FALSE(commands::ReadingEstimateFile);
}

TEST_F(CommandLineTest, TwoArgumentsShowTheUsageAndEnd) {
  platform::InstallMessageBoxes(nullptr);  // the message goes to stderr
  EXPECT_EXIT(Start({"a.cmd", "b.cmd"}), ::testing::ExitedWithCode(1),
              "Usage: Halvermont \\[estimate-filename\\] --or-- Halvermont \\[commands-filename\\]");
}

TEST_F(CommandLineTest, FatalStopsShowTheirMessageAndSavePreferencesOnlyWhenRead) {
  struct StopCase {
    int code;
    bool preferencesRead;
    int status;
    std::string message;
  };
  const std::vector<StopCase> cases = {
      {0, false, 0, ""},
      {0, true, 7, ""},  // 7: the preferences were written
      {1, false, 1, "Usage: Halvermont"},
      {2, true, 7, "Memory Allocation Error\\."},
      {3, false, 1, "Insufficient memory to run Halvermont"},
      {4, false, 1, "Missing database Halvermont"},
  };
  platform::InstallMessageBoxes(nullptr);
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          if (c.preferencesRead) Start({});
          core::hooks().WritePreferences = [](const std::string&) { std::_Exit(7); };
          core::FatalStop(c.code);
        },
        ::testing::ExitedWithCode(c.status), c.message)
        << c.code;
  }
}

TEST_F(CommandLineTest, ExitAsksAboutUnsavedEstimatesUnlessSkipped) {
  Start({});
  commands::RealDoCommand("");
  core::curest->modified = 1;
  boxes_.Answer(platform::mrCancel);
  commands::ReadingEstimateFile = true;
  commands::RealDoCommand("exit");
  EXPECT_EQ(boxes_.LastText(), " Estimate modified but not saved -- OK to exit?");
  EXPECT_FALSE(commands::ReadingEstimateFile) << "reading a file stops";
  EXPECT_FALSE(core::Exiting);

  EXPECT_EXIT(
      {
        core::EstSkipFlag = true;
        commands::RealDoCommand("quit");
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        boxes_.Answer(platform::mrOk);
        commands::RealDoCommand("exit");
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
