// Program start-up, the command line, the fatal stop and EXIT.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "commands/ReportCommands.h"
#include "commands/FileState.h"
#include "commands/KeywordTable.h"
#include "commands/Tokenizer.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UiState.h"
#include "models/Catalogue.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using commands_test::ResetProgramState;
using commands_test::StartedProgram;

// Follows the Next links from ModelList, so the names come out in the catalogue's own order. The
// trailing blanks that pad ShortName are cut off; for a name of blanks alone, npos + 1 is 0 and
// the result is empty.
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
    // With position 0, rfind can match only at the start of the name, so this is a test for the
    // prefix. What follows the prefix is dropped before the comparison.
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
  // These are ASSERTs because the lines below read through the pointer.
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
  // The state is reset before each test as well as after it, because start-up works on globals
  // that an earlier test in the same process may have left changed.
  void SetUp() override {
    dir_ = test_support::NewTestFolder("pelmar_startup_");
    ResetProgramState();
  }
  void TearDown() override {
    ResetProgramState();
    fs::remove_all(dir_);
  }
  // The stream is a temporary that closes at the end of its statement, so the whole text is on
  // disk before the path is handed back. Binary mode keeps the line endings that a case spells
  // out.
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The arguments have to be in place before InitializeProgram, which acts on them. This is only
  // the first half of a start: the lines of a command file or a text estimate file run later, when
  // the test calls RunCommandLineFile.
  void Start(std::vector<std::string> arguments) {
    core::SetProgramArguments(std::move(arguments));
    core::InitializeProgram();
  }

  fs::path dir_;
  platform::ScriptedMessageBoxes boxes_;
  // Declared after boxes_ so that it is destroyed first, while the boxes it refers to still exist.
  platform::ScopedMessageBoxes scope_{boxes_};
};

// The failed open must not end start-up: error 24 is recorded, and the default model is still
// there afterwards.
TEST_F(CommandLineTest, AMissingFileIsReportedAndStartUpGoesOn) {
  std::string missing = (dir_ / "nowhere.cmd").string();
  Start({missing});
  EXPECT_TRUE(core::CommandLineFileGiven());
  EXPECT_EQ(core::LastError, 24);
  // The attempt leaves a command of two arguments behind. Argv counts from 1, so the path is in
  // slot 2.
  EXPECT_EQ(commands::Argc, 2);
  EXPECT_EQ(commands::Argv[2], missing);
  EXPECT_NE(models::GetDefaultCOCOMODatabase(), nullptr) << "start-up finished";
}

TEST_F(CommandLineTest, ACommandFileRunsAfterStartUpUntilItsFirstFailure) {
  struct FileCase {
    std::string name;
    std::string text;
    // The switch is on after start-up, so false here shows that a line of the file turned it off.
    bool automaticAfter;
    int lastError;
    // Also tells whether there is a current estimate afterwards. Start alone makes none, so a file
    // that is ignored leaves curest null.
    bool runs = true;
  };
  // In stops.cmd the first line turns the switch off, "bogus" fails with code 2, and the line that
  // would turn it on again is never reached, so the switch ends off.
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
    // Drops any code that start-up left, so that LastError below speaks of the file's run alone;
    // -1 stands for no error.
    core::ClearLastErrorCode();
    core::RunCommandLineFile();
    EXPECT_EQ(core::AutomaticEstimation, c.automaticAfter) << c.name;
    EXPECT_EQ(core::LastError, c.lastError) << c.name;
    EXPECT_FALSE(commands::ReadingEstimateFile) << c.name;
    EXPECT_EQ(core::curest != nullptr, c.runs) << c.name;
  }
}

// The comparison and the list of names that a file named at start prints
// show the estimates the file made, not the start-up placeholder
// "Estimate1" as an empty column; a placeholder that the file changed, or one
// that a file read after start-up finds, stays.
TEST_F(CommandLineTest, ReportsOfTheStartupFileShowItsOwnEstimates) {
  // Each case runs the same two estimates and prints both reports; what differs is whether the
  // placeholder is touched first and which way the file is read.
  struct PlaceholderCase {
    const char* what;
    std::vector<std::string> lines;
    bool namedAtStart;
    // Covers the text of both reports and whether the estimate itself still exists after the run.
    bool placeholderShown;
  };
  const std::vector<std::string> two = {"estcreate Alpha", "dsi 1000", "estcreate Beta", "dsi 2000"};
  // Takes its argument by value and appends to that copy, so `two` stays as it is for the other
  // cases.
  auto with = [&](std::vector<std::string> first) {
    first.insert(first.end(), two.begin(), two.end());
    return first;
  };
  const std::vector<PlaceholderCase> cases = {
      {"a command file named at start", two, true, false},
      {"a file that first changes the placeholder", with({"dsi 500"}), true, true},
      {"the same file read after start-up", two, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramState();
    std::string lines;
    for (const std::string& line : c.lines) lines += line + "\r\n";
    const std::string compared = (dir_ / "compared.rep").string();
    const std::string names = (dir_ / "names.rep").string();
    // The print commands go last, because the reports can show only the estimates made before
    // them.
    lines += "print comparison \"" + compared + "\"\r\nprint names \"" + names + "\"\r\n";
    const std::string file = Write("start.cmd", lines);
    Start(c.namedAtStart ? std::vector<std::string>{file} : std::vector<std::string>{});
    commands::RealDoCommand("goto .c");  // the main window's first command makes the placeholder
    // The placeholder must exist before the file runs; otherwise its absence from the reports
    // would prove nothing.
    ASSERT_NE(core::ournonameestimate, nullptr);
    if (c.namedAtStart) {
      core::RunCommandLineFile();
    } else {
      commands::RealDoCommand("read \"" + file + "\"");
    }
    ASSERT_EQ(core::LastError, -1);
    for (const std::string& report : {compared, names}) {
      std::ifstream in(report, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // Looking for Beta first rules out a missing or empty report, which would otherwise pass as
      // one that leaves Estimate1 out.
      EXPECT_NE(text.find("Beta"), std::string::npos) << report;
      EXPECT_EQ(text.find("Estimate1") != std::string::npos, c.placeholderShown) << report;
    }
    EXPECT_EQ(core::FindEstimate("Estimate1") != nullptr, c.placeholderShown);
  }
}

// A text estimate file named on the command line is loaded during start-up
// and read once the windows exist, as the estimate SAVE wrote.
TEST_F(CommandLineTest, AnEstimateFileWrittenBySaveIsLoadedAtStart) {
  // One estimate of each model kind. SAVE writes a different kind number for each, 998 or 997, and
  // the case checks it before the file is loaded again.
  struct SavedCase {
    std::string file;
    // The first line must be "estname " and the name: the check further down takes the name from
    // character 8 on, so "estname Plan" gives "Plan".
    std::vector<std::string> lines;
    std::string kind;  // the file's first three characters
    std::string model;
    std::string component;  // a component below the top
  };
  const std::vector<SavedCase> cases = {
      {"plan.pmt", {"estname Plan", "rename Top", "subcomponent Kid", "dsi 1000"}, "998", "COCOMO_II.2000_Waterfall",
       "Kid"},
      {"sys.pms", {"estname Sys", "dbselect \"COSYSMO 2.0\"", "rename Top", "subcomponent Part"}, "997",
       "COSYSMO 2.0", "Part"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = (dir_ / c.file).string();
    ResetProgramState();
    Start({});
    // An empty line is enough to act as the first command, which makes the start-up estimate that
    // the case's lines then change.
    commands::RealDoCommand("");
    for (const std::string& line : c.lines) commands::RealDoCommand(line);
    commands::RealDoCommand("save \"" + path + "\"");
    ASSERT_EQ(core::LastError, -1);
    std::ifstream saved(path, std::ios::binary);
    std::string kind(3, ' ');
    saved.read(kind.data(), 3);
    ASSERT_EQ(kind, c.kind);

    // Clears the estimate just built, so whatever is found after the second start can only have
    // come from the saved file.
    ResetProgramState();
    Start({path});
    EXPECT_TRUE(core::CommandLineFileGiven());
    // A text estimate file is taken in two stages. Start loads it and leaves ReadingEstimateFile
    // set with no current estimate; RunCommandLineFile then reads the loaded lines, makes the
    // estimate and clears the flag.
    EXPECT_TRUE(commands::ReadingEstimateFile) << "loaded, waiting for the windows";
    EXPECT_EQ(core::curest, nullptr);
    core::RunCommandLineFile();
    EXPECT_EQ(core::LastError, -1);
    EXPECT_FALSE(commands::ReadingEstimateFile);
    ASSERT_NE(core::curest, nullptr);
    // Dropping the eight characters of "estname " leaves the name the estimate was given.
    EXPECT_EQ(core::curest->name.str(), c.lines.front().substr(8));
    EXPECT_TRUE(models::SameModelName(std::string(core::curest->model->ShortName.begin(),
                                                  core::curest->model->ShortName.end()),
                                      c.model));
    EXPECT_EQ(core::curest->topcomponent->name.str(), "Top");
    core::ComponentRecord* below = core::FindComponent(c.component);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->parent, core::curest->topcomponent);
    // An estimate fresh from its file counts as unmodified, although reading it ran lines that
    // build it up. If it were marked modified, EXIT would ask about it at once.
    EXPECT_EQ(core::curest->modified, 0);
    EXPECT_EQ(core::curest->filename.str(), path);
  }
}

// Files of the older kinds that LOAD takes go to it during start-up; a model
// file of the same signature, and any other file, are left alone.
TEST_F(CommandLineTest, OlderFilesGoToLoadAtOnce) {
  // The three cases separate a file that LOAD takes and then refuses with a message from files
  // that start-up passes over in silence.
  struct OlderCase {
    std::string file;
    std::string bytes;
    bool message;  // LOAD says the file is not one of ours
  };
  // The signature ".PELMAR 6.00" is 12 characters long, so taking 12 from the padding makes
  // model.db exactly 22344 bytes.
  const std::vector<OlderCase> cases = {
      {"seven.est", ".PELMAR 7.00 and more", true},
      {"model.db", ".PELMAR 6.00" + std::string(22344 - 12, '\0'), false},
      {"notes.txt", "nothing of ours", false},
  };
  for (const auto& c : cases) {
    ResetProgramState();
    boxes_.Clear();
    const std::string path = Write(c.file, c.bytes);
    Start({path});
    EXPECT_TRUE(core::CommandLineFileGiven()) << c.file;
    EXPECT_FALSE(commands::ReadingEstimateFile) << c.file;
    // The message is already there after Start, before RunCommandLineFile is called: these files
    // don't wait for the windows as text estimate files do.
    if (c.message) {
      EXPECT_EQ(boxes_.LastText(), "The file is not a Halvermont 3.0 file:\n" + path) << c.file;
    } else {
      EXPECT_TRUE(boxes_.Shown().empty()) << c.file;
    }
    // Nothing was left waiting, so this call has no lines to run and makes no estimate.
    core::RunCommandLineFile();
    EXPECT_EQ(core::curest, nullptr) << c.file;
  }
}

// Several settings are first given other values, so the checks show that InitializeDefaults puts
// them back and not merely that they started out right.
TEST_F(CommandLineTest, StartUpSetsTheLegacyPrintSettings) {
  Start({});
  commands::ReportState.fileName = "report.rep";
  commands::ReportState.printerModel = commands::pmPostScript;
  commands::ReportState.linesPerPage = 66;
  commands::ReportState.printerControl = {"a", "b", "c"};
  commands::ReportPrinting = true;
  core::InitializeDefaults();
  EXPECT_FALSE(commands::ReportPrinting);
  EXPECT_EQ(commands::ReportState.fileName, "");
  EXPECT_FALSE(commands::ReportState.appendMode);
  EXPECT_FALSE(commands::ReportState.destinationGiven);
  EXPECT_EQ(commands::ReportState.printerModel, 4);
  EXPECT_EQ(commands::ReportState.destinationKind, 5);
  EXPECT_EQ(commands::ReportState.linesPerPage, 50);
  EXPECT_EQ(commands::ReportState.printerControl, (std::array<std::string, 3>{"", "\f", "\f"}));
}

// EXPECT_EXIT runs its statement in a child process, so EXIT can really end the program without
// ending the test run.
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
  // PROFILE is given a handler that only marks the current estimate as modified, so that the EXIT
  // on the next line has something to ask about.
  commands_test::ScopedHandler modify(commands::acPROFILE, [] { core::curest->modified = 1; });
  Start({path});
  // The answer is set before the file runs, because the question comes up in the middle of
  // RunCommandLineFile.
  boxes_.Answer(platform::mrCancel);
  core::RunCommandLineFile();
  EXPECT_EQ(boxes_.LastText(), " Estimate modified but not saved -- OK to exit?");
  // Automatic estimation is still on, so "set auto off" was never reached: a cancelled EXIT keeps
  // the program going but gives up the rest of the file.
  EXPECT_TRUE(core::AutomaticEstimation) << "the line after EXIT did not run";
  EXPECT_FALSE(commands::ReadingEstimateFile);
}

TEST_F(CommandLineTest, TwoArgumentsShowTheUsageAndEnd) {
  // EXPECT_EXIT compares its pattern with what the child writes to stderr, so a scripted box would
  // hide the usage text from it. The brackets in the pattern are escaped because it is a regular
  // expression.
  platform::InstallMessageBoxes(nullptr);  // the message goes to stderr
  EXPECT_EXIT(Start({"a.cmd", "b.cmd"}), ::testing::ExitedWithCode(1),
              "Usage: Halvermont \\[estimate-filename\\] --or-- Halvermont \\[commands-filename\\]");
}

TEST_F(CommandLineTest, FatalStopsShowTheirMessageAndSavePreferencesOnlyWhenRead) {
  // Each case gives a stop code, whether start-up got as far as the preferences, and the exit
  // status and message that should follow.
  struct StopCase {
    int code;
    bool preferencesRead;
    int status;
    std::string message;
  };
  // Status 7 comes from the test's own hook, not from FatalStop. Code 0 shows the difference: it
  // ends with 0 when the preferences were never read, and with 7 when they were, because the hook
  // is called before the program can exit.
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
  // Set by hand, as if the command came from a file, to show that a cancelled EXIT clears the flag
  // even though the program goes on.
  commands::ReadingEstimateFile = true;
  commands::RealDoCommand("exit");
  EXPECT_EQ(boxes_.LastText(), " Estimate modified but not saved -- OK to exit?");
  EXPECT_FALSE(commands::ReadingEstimateFile) << "reading a file stops";
  EXPECT_FALSE(core::Exiting);

  // The estimate is still modified and no answer is set; the skip flag alone lets QUIT end without
  // asking. It is set in the child, so the EXIT tried next still has its question to ask.
  EXPECT_EXIT(
      {
        core::EstSkipFlag = true;
        commands::RealDoCommand("quit");
      },
      ::testing::ExitedWithCode(0), "");
  // The same question as at first, answered with OK this time, ends the program with status 0.
  EXPECT_EXIT(
      {
        boxes_.Answer(platform::mrOk);
        commands::RealDoCommand("exit");
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
