// One command line from the queue to its handler and back: the error codes and
// the echo of the command window, the bookkeeping after every command, and
// the TEAM keyword following the current model.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/CommandQueue.h"
#include "commands/Dispatcher.h"
#include "commands/FileState.h"
#include "commands/KeywordTable.h"
#include "commands/ResultDump.h"
#include "commands/Tokenizer.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/UiState.h"
#include "models/Catalogue.h"
#include "support/TempDir.h"

namespace {

using namespace commands;
using commands_test::ScopedHandler;
using commands_test::StartedProgram;

class InterpreterTest : public StartedProgram {};

TEST_F(InterpreterTest, EachLineEchoesItsErrorCode) {
  struct LineCase {
    std::string line;
    std::string echo;  // empty: the line echoes nothing
  };
  // An echoed code is right-aligned in three columns, and "OK" stands for a LastError of -1. Two
  // limits are tried from both sides: help with 13 arguments (2 to 14) passes while a fourteenth
  // is refused with 2, and a word of 255 characters gets the same 11 as "help foo" while one of
  // 256 is refused with 2.
  const std::vector<LineCase> cases = {
      {"ac", "  1"},
      {"frobnicate", "  2"},
      {"zap", "  2"},
      {"\"\" acap", "  2"},
      {"help 2 3 4 5 6 7 8 9 10 11 12 13 14", "OK"},
      {"help 2 3 4 5 6 7 8 9 10 11 12 13 14 15", "  2"},
      {"help " + std::string(255, 'x'), " 11"},
      {"help " + std::string(256, 'x'), "  2"},
      {"set auto o", " 20"},
      {"set foo on", " 19"},
      {"help foo", " 11"},
      {"help c", " 10"},
      {"dsi 100 200", " 12"},
      {"acap", "OK"},
      {"?", "OK"},
      {"set auto on", "OK"},
      {"", ""},
      {" \t  ", ""},
  };
  for (const auto& c : cases) {
    // A blank line adds no entry to the echo, so without clearing, back() would still show the
    // case before it.
    ClearCommandEcho();
    RealDoCommand(c.line);
    EXPECT_EQ(LastCommands().codes.back(), c.echo) << c.line;
    EXPECT_EQ(LastCommands().commands.back(), c.echo.empty() ? "" : c.line) << c.line;
    EXPECT_EQ(core::LastError, c.echo == "OK" || c.echo.empty() ? -1 : std::stoi(c.echo)) << c.line;
  }
}

TEST_F(InterpreterTest, TheEchoKeepsTheLastTenCommandsNewestLast) {
  // Twelve lines are given, but the empty one leaves no entry. Eleven remain for ten places, so
  // the first "help" drops out and "bogus" becomes the oldest.
  const std::vector<std::string> lines = {"help", "bogus", "set auto on", "help foo", "ac", "?",
                                          "dsi 1 2", "help", "help c", "", "set x on", "help"};
  for (const std::string& line : lines) DoCommand(line);
  const CommandEcho& echo = LastCommands();
  std::vector<std::string> commandsShown(echo.commands.begin(), echo.commands.end());
  std::vector<std::string> codesShown(echo.codes.begin(), echo.codes.end());
  EXPECT_EQ(commandsShown, (std::vector<std::string>{"bogus", "set auto on", "help foo", "ac", "?",
                                                     "dsi 1 2", "help", "help c", "set x on", "help"}));
  EXPECT_EQ(codesShown, (std::vector<std::string>{"  2", "OK", " 11", "  1", "OK", " 12", "OK", " 10",
                                                  " 19", "OK"}));
  EXPECT_EQ(QueuedCommandCount(), 0);
}

TEST_F(InterpreterTest, EveryLineLeavesAnEstimateWithItsListsRebuilt) {
  for (const std::string& line : {std::string(), std::string("bogus"), std::string("help")}) {
    // Resetting first makes each line create its own estimate, so the blank and the failing line
    // must both do so without help from an earlier one.
    core::ResetEstimateModule();
    RealDoCommand(line);
    ASSERT_NE(core::curest, nullptr) << line;
    ASSERT_NE(core::curest->topcomponent, nullptr) << line;
    // Index 1 is the first place in both lists, and a null pointer follows the last entry. With
    // the top component as the only one, both orders start with it.
    EXPECT_EQ(core::PreOrderList[1], core::curest->topcomponent) << line;
    EXPECT_EQ(core::PostOrderList[1], core::curest->topcomponent) << line;
    EXPECT_EQ(core::PreOrderList[2], nullptr) << line;
  }
}

TEST_F(InterpreterTest, TheEstimateIsAlignedWithItsModelAfterEveryCommand) {
  struct AlignCase {
    const char* what;
    uint8_t kind, pdwPermitted, tx, lastMilestone;
    uint8_t mode, calcmodel, startpoint;
    std::vector<uint8_t> milestones;  // increments 2, 3, 4
    uint8_t expectMode, expectCalc, expectStart;
    std::vector<uint8_t> expectMilestones;
  };
  // With ModelKind 2 or 3, mode becomes 1 and calcmodel 0. With kind 0 and LastMilestone 6, a
  // milestone of 7 comes down to 6; an 8 stays when TaxPhaseEnabled is 1 but also becomes 6 when
  // it is 0. Where PdwStartPermitted is 0, startpoint 2 becomes 3 and a milestone of 2 becomes 1.
  const std::vector<AlignCase> cases = {
      {"COCOMO II", 2, 1, 0, 8, 2, 1, 0, {5, 5, 5}, 1, 0, 0, {5, 5, 5}},
      {"COSYSMO", 3, 1, 0, 8, 0, 1, 0, {5, 5, 5}, 1, 0, 0, {5, 5, 5}},
      {"COCOMO 81", 0, 1, 0, 8, 2, 1, 2, {2, 5, 5}, 2, 1, 2, {2, 5, 5}},
      {"no PDW start", 0, 0, 0, 8, 0, 0, 2, {2, 3, 2}, 0, 0, 3, {1, 3, 1}},
      {"TX on", 0, 1, 1, 6, 0, 0, 0, {7, 8, 5}, 0, 0, 0, {6, 8, 5}},
      {"TX off", 0, 1, 0, 6, 0, 0, 0, {7, 8, 6}, 0, 0, 0, {6, 6, 6}},
  };
  RealDoCommand("");
  for (const auto& c : cases) {
    // The settings go into a copy, so that the model the estimate came with stays unchanged for
    // later cases.
    auto model = std::make_unique<models::ModelRecord>(*core::curest->model);
    model->ModelKind = c.kind;
    model->PdwStartPermitted = c.pdwPermitted;
    model->TaxPhaseEnabled = c.tx;
    model->LastMilestone = c.lastMilestone;
    core::EstimateRecord* e = core::curest;
    models::ModelRecord* original = e->model;
    e->model = model.get();
    e->mode = c.mode;
    e->calcmodel = c.calcmodel;
    e->startpoint = c.startpoint;
    for (size_t i = 0; i < c.milestones.size(); ++i) e->milestone[i + 2] = c.milestones[i];
    RealDoCommand("help");
    EXPECT_EQ(e->mode, c.expectMode) << c.what;
    EXPECT_EQ(e->calcmodel, c.expectCalc) << c.what;
    EXPECT_EQ(e->startpoint, c.expectStart) << c.what;
    std::vector<uint8_t> milestones = {e->milestone[2], e->milestone[3], e->milestone[4]};
    EXPECT_EQ(milestones, c.expectMilestones) << c.what;
    // The copy dies at the end of this pass, so the estimate must point at its own model again
    // before that.
    e->model = original;
  }
}

TEST_F(InterpreterTest, WindowsRefreshAfterACommandUnlessAFileIsBeingRead) {
  std::vector<std::string> calls;
  core::hooks().RefreshEstimateList = [&] { calls.push_back("estimates"); };
  core::hooks().RefreshComponentList = [&] { calls.push_back("components"); };
  core::hooks().RefreshComponentTree = [&] { calls.push_back("tree"); };
  core::hooks().AutoEstimate = [&] { calls.push_back("totals"); };
  core::RecalcNeeded = true;
  // This line fails with an error, yet it has to refresh the windows in the order listed below and
  // clear RecalcNeeded.
  RealDoCommand("bogus");
  EXPECT_EQ(calls, (std::vector<std::string>{"estimates", "components", "tree", "totals"}));
  EXPECT_FALSE(core::RecalcNeeded);

  calls.clear();
  ReadingEstimateFile = true;
  RealDoCommand("set auto on");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(core::RecalcNeeded) << "the refresh waits for the end of the file";
}

TEST_F(InterpreterTest, AutomaticEstimationRecalculatesAfterACommand) {
  struct RecalcCase {
    const char* line;
    bool automatic;
    bool readingFile;
    bool stillNeedsCalculation;
  };
  // needscalc is cleared only when automatic estimation is on and no file is being read; either
  // condition alone leaves the mark, as the last two rows show.
  const std::vector<RecalcCase> cases = {
      {"help", true, false, false},
      {"bogus", true, false, false},  // a failed command still ends with a calculation
      {"help", false, false, true},
      {"help", true, true, true},
  };
  RealDoCommand("");
  for (const auto& c : cases) {
    core::AutomaticEstimation = c.automatic;
    ReadingEstimateFile = c.readingFile;
    core::curest->needscalc = 1;
    RealDoCommand(c.line);
    EXPECT_EQ(core::curest->needscalc != 0, c.stillNeedsCalculation) << c.line << c.automatic << c.readingFile;
  }
}

TEST_F(InterpreterTest, DoCommandRunsTheLineBeforeReturningAndLogsItsPath) {
  core::DebugEnabled = true;
  DoCommand("set auto off");
  EXPECT_FALSE(core::AutomaticEstimation);
  std::vector<std::string> log = LogLines();
  const std::vector<std::string> expected = {
      "DoCommand() just added string # 1 to the list...",
      "   DoCommand(): set auto off",
      "DoCommandB() starting thread 1",
      "   DoCommandB() will wait for thread to complete",
      "CommandForm.DoNow got um_DoNow from thread 1",
      "   CommandForm.DoNow will now DeQueueCommand()",
      "DeQueueCommand() will execute the first command of 1",
      "RealDoCommand() calling CommandStuffer(set auto off)",
      "Leaving RealDoCommand(): LastError is -1",
      "CommandForm.DoNow done, thread 1",
      "Thread.Execute complete",
      "   DoCommandB() done waiting for thread to complete",
      "   DoCommandB() freed thread",
      "   DoCommandB() done",
  };
  // The tokenizer logs its arguments in between; the path's own lines keep their order.
  size_t at = 0;
  // The index moves on only when the next expected line turns up, so other lines are skipped, but
  // a line out of order stops the match there. After the loop it points at the first line not
  // found.
  for (const std::string& line : log) {
    if (at < expected.size() && line == expected[at]) ++at;
  }
  EXPECT_EQ(at, expected.size()) << "missing from the log: " << (at < expected.size() ? expected[at] : "");
}

void ThrowingHandler() { throw std::runtime_error("handler failed"); }
void NestedHandler() { DoCommand("set auto off"); }

TEST_F(InterpreterTest, AFailingOrNestedCommandNeverBlocksTheQueue) {
  std::optional<ScopedHandler> route(std::in_place, acPROFILE, ThrowingHandler);
  core::DebugEnabled = true;
  // DoCommand catches the exception and logs the failure, leaving an empty queue; RealDoCommand
  // has no such net and passes it on.
  EXPECT_NO_THROW(DoCommand("profile"));
  EXPECT_EQ(QueuedCommandCount(), 0);
  std::vector<std::string> log = LogLines();
  EXPECT_NE(std::find(log.begin(), log.end(), "DeQueueCommand() failed!"), log.end());
  EXPECT_THROW(RealDoCommand("profile"), std::runtime_error) << "run directly, the caller sees it";

  route.reset();
  route.emplace(acPROFILE, NestedHandler);
  core::AutoCalcOn();
  DoCommand("profile");
  EXPECT_FALSE(core::AutomaticEstimation) << "the nested line ran";
  EXPECT_EQ(QueuedCommandCount(), 0);
  // The echo is written when a command finishes. The nested line ends inside the outer one, so it
  // takes place 8 and "profile" the newest place, 9.
  EXPECT_EQ(LastCommands().commands[8], "set auto off");
  EXPECT_EQ(LastCommands().commands[9], "profile");
}

TEST_F(InterpreterTest, DbDefaultsRecreatesAMissingDefaultModel) {
  RealDoCommand("");
  models::DeleteModelByName("COSYSMO 2.0");
  // Without this check the last one could pass on a model that was never deleted.
  ASSERT_EQ(models::GetDefaultCOSYSMODatabase(), nullptr);
  RealDoCommand("dbdefaults");
  EXPECT_EQ(core::LastError, -1);
  EXPECT_NE(models::GetDefaultCOSYSMODatabase(), nullptr);
}

void WaitingHandler() { WaitForQueueToEmpty(); }

TEST_F(InterpreterTest, WaitingForTheQueueFromInsideACommandReturns) {
  core::DebugEnabled = true;
  // Called outside a command, there is no list to wait for. Called from the handler below, the
  // running command still counts as queued (1), so waiting for zero there would never end and the
  // call has to return instead. Each of the two calls logs its own "is done" line.
  WaitForQueueToEmpty();
  ScopedHandler route(acPROFILE, WaitingHandler);
  DoCommand("profile");  // would wait for itself for ever
  EXPECT_EQ(QueuedCommandCount(), 0);
  std::vector<std::string> log = LogLines();
  EXPECT_EQ(std::count(log.begin(), log.end(), "WaitForQueueToEmpty() is done -- the queue is empty"), 2);
  EXPECT_NE(std::find(log.begin(), log.end(), "WaitForQueueToEmpty() -- No List"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "WaitForQueueToEmpty() commands queued: 1"), log.end());
}

TEST_F(InterpreterTest, TeamIsADriverUntilACocomoIIModelIsCurrent) {
  std::vector<int> ran;
  // The handlers are lambdas without captures, which can reach a static variable but not a local
  // one; the pointer is set on each run so that it refers to this run's vector.
  static std::vector<int>* record = nullptr;
  record = &ran;
  ScopedHandler driver(acTEAMDRIVER, [] { record->push_back(acTEAMDRIVER); });
  ScopedHandler scaleFactor(acTEAM, [] { record->push_back(acTEAM); });

  // Start-up: no estimate yet, so TEAM is the COSYSMO cost driver.
  ASSERT_EQ(core::curest, nullptr);
  // Running a line would create the estimate, so the keyword is put at Argv[1] by hand and matched
  // directly.
  Argv[1] = "team";
  Argc = 1;
  int index = 1;
  int slot = MatchKeyword(index, kContextDriver);
  ASSERT_GT(slot, 0);
  EXPECT_EQ(KeywordTable[slot].actionCode, acTEAMDRIVER);

  // The first line makes the first estimate, with the default COCOMO II
  // model, and TEAM follows it at once.
  RealDoCommand("team 3");
  RealDoCommand("dbselect \"COSYSMO 2.0\"");
  ASSERT_EQ(core::LastError, -1);
  RealDoCommand("team high");
  RealDoCommand("dbselect COCOMO_II.1997_Waterfall");
  RealDoCommand("team 3");
  EXPECT_EQ(ran, (std::vector<int>{acTEAM, acTEAMDRIVER, acTEAM}));
}

// TEAM follows the current estimate however it became current: by ESTSELECT,
// typed or in a file being read, and by ESTDELETE.
TEST_F(InterpreterTest, TeamFollowsTheEstimateThatIsCurrent) {
  // Sys gets the COSYSMO model and Two a COCOMO II one, so "team high" and "team low" rate the
  // driver of Sys while "team 2" sets the scale factor of Two. The later "low" replaces "high",
  // which leaves a rating of 2 in Sys.
  const std::vector<std::string> lines = {
      "estname Sys", "dbselect \"COSYSMO 2.0\"", "estcreate Two", "dbselect COCOMO_II.2000_Waterfall",
      "estselect Sys", "team high", "estselect Two", "team 2", "estselect Sys", "team low"};
  auto check = [] {
    core::EstimateRecord* sys = core::FindEstimate("Sys");
    core::EstimateRecord* two = core::FindEstimate("Two");
    ASSERT_NE(sys, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(sys->topcomponent->drivers->devrated[core::cdTEAM], 1);
    EXPECT_EQ(sys->topcomponent->drivers->devrating[core::cdTEAM], 2);  // low
    EXPECT_EQ(two->team, 2);
  };
  for (const std::string& line : lines) {
    RealDoCommand(line);
    ASSERT_EQ(core::LastError, -1) << line;
  }
  check();
  // Sys is current at this point; deleting it makes Two current, so the 4 lands in Two's scale
  // factor.
  RealDoCommand("estdelete Sys");
  RealDoCommand("team 4");
  EXPECT_EQ(core::FindEstimate("Two")->team, 4);

  // The restart drops both estimates, so check() can then pass only on what the file creates.
  Restart();
  const test_support::TempDir folder("team_lines_");
  std::string path = folder.File("team.cmd");
  {
    // The enclosing braces close the stream, and so flush it, before READ opens the file.
    std::ofstream file(path, std::ios::binary);
    for (const std::string& line : lines) file << line << "\r\n";
  }
  RealDoCommand("read \"" + path + "\"");
  ASSERT_EQ(core::LastError, -1);
  check();
  std::remove(path.c_str());
}

TEST_F(InterpreterTest, TheResultTablesGoToTheLogEvenWithDebuggingOff) {
  commands::DumpResultTables();  // no estimate yet: nothing to write
  EXPECT_TRUE(LogLines().empty());
  commands::RealDoCommand("");
  core::DebugEnabled = false;
  commands::DumpResultTables();
  std::vector<std::string> log = LogLines();
  ASSERT_FALSE(log.empty());
  // Being the first line of the log, it also shows that the blank command before the dump logged
  // nothing.
  EXPECT_EQ(log.front(), "curest^.nominalpdtop5 =          0.0");
  EXPECT_NE(std::find(log.begin(), log.end(), "Component Component1, Increment  1"), log.end());
  EXPECT_EQ(log.back(), "   c^.nominalmn     =          0.0");
}

}  // namespace
