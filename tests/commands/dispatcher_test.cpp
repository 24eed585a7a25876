// The argument-count rules and code sets of the dispatcher, the handler
// routing, the name rule, and the HELP and SET commands.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/Dispatcher.h"
#include "core/UiState.h"
#include "commands/KeywordTable.h"
#include "commands/Tokenizer.h"
#include "core/Messages.h"
#include "platform/ScriptedMessageBoxes.h"

namespace {

using namespace commands;

// Runs a line the way the command executor does: argument 1 in the command
// context, then the dispatcher.
int RunLine(const std::string& line) {
  // The error code outlives a line, so it is cleared first; -1 at the end then means that this
  // line raised nothing.
  core::ClearLastErrorCode();
  std::string text = line;
  if (!TokenizeCommand(text)) {
    core::Error(2);
    return core::LastError;
  }
  int index = 1;
  int second = 0;
  int first = 0;
  // The sign of the result decides what follows: below zero the line ends with error 1, at zero
  // with error 2, the same as a line the tokenizer turns down, and above zero `first` goes to the
  // dispatcher as the action code.
  int result = ParseKeywordArg(index, kContextCommand, second, first);
  if (result < 0) core::Error(1);
  if (result == 0) core::Error(2);
  if (result > 0) ExecuteCommand(first);
  return core::LastError;
}

// Looks words up as a command line would, but fills Argv and Argc by hand instead of tokenizing.
// Words that share an action code fold into one entry, so the sets compare codes and not
// spellings. A word that matches no slot fails the test and is left out, and the rest are still
// looked up.
std::set<int> CodesOf(const std::string& words) {
  std::set<int> codes;
  std::istringstream in(words);
  std::string word;
  while (in >> word) {
    Argv[1] = word;
    Argc = 1;
    int index = 1;
    int slot = MatchKeyword(index, kContextCommand);
    EXPECT_GT(slot, 0) << word;
    if (slot > 0) codes.insert(KeywordTable[slot].actionCode);
  }
  return codes;
}

// Every command word once, with its action code.
std::vector<std::pair<std::string, int>> CommandWords() {
  std::vector<std::pair<std::string, int>> words;
  // Slots count from 1 up to and including kKeywordCount.
  for (int slot = 1; slot <= kKeywordCount; ++slot) {
    if (!InContext(KeywordTable[slot], kContextCommand)) continue;
    const auto& k = KeywordTable[slot].keyword;
    std::string text(k.begin(), k.end());
    // Cuts the blanks that fill up the keyword: for DSI the last non-blank is at index 2, so three
    // characters are kept.
    words.emplace_back(text.substr(0, text.find_last_not_of(' ') + 1),
                       KeywordTable[slot].actionCode);
  }
  return words;
}

// Runs since the last reset; a test sets it to 0 itself before each line it counts.
int handlerCalls = 0;
void CountingHandler() { ++handlerCalls; }

// The handler table and the keyword form are shared by the whole process, so each test saves every
// handler and puts it back, and starts with the team form off whatever the test before it chose.
class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildKeywordTable();
    SetTeamKeywordForm(false);
    for (int code = 0; code <= kHighestActionCode; ++code) saved_[code] = HandlerOf(code);
  }
  void TearDown() override {
    for (int code = 0; code <= kHighestActionCode; ++code) SetCommandHandler(code, saved_[code]);
  }
  void CountEveryHandler() {
    for (int code = 0; code <= kHighestActionCode; ++code) {
      // Codes without a handler stay without one, so a command word that lost its routing would
      // show up as zero calls.
      if (HandlerOf(code) != nullptr) SetCommandHandler(code, CountingHandler);
    }
  }
  CommandHandler saved_[kHighestActionCode + 1] = {};
  platform::ScriptedMessageBoxes boxes_;
  // Declared after boxes_, which it refers to, so it is destroyed first.
  platform::ScopedMessageBoxes scope_{boxes_};
};

TEST_F(DispatcherTest, EveryCommandWordIsRoutedToAHandler) {
  for (const auto& [word, code] : CommandWords()) EXPECT_NE(HandlerOf(code), nullptr) << word;
  SetTeamKeywordForm(true);
  EXPECT_NE(HandlerOf(acTEAMDRIVER), nullptr);
}

TEST_F(DispatcherTest, ArgumentCountRulesAndTheStructuralSet) {
  // Given alone, these words run no handler and raise no error.
  const std::set<int> helpAlone = CodesOf(
      "ACAP ADSI AEXP AMCF APM ARCH ASSESSMENT BRAK CALCMODEL CD00 CD01 CD02 CD03 CD04 CD05 "
      "CD06 CD07 CD08 CD09 CD90 CD91 CD92 CD93 CD94 CD95 CD99 CM COMPONENT COPY CPI CPLX CSTPH "
      "CTCOST CUTCOST DATA DBDELETE DBLOAD PARAMETER DBSELECT DDCOST DELETE DM DOCU DSI EDSI "
      "ESTCOPY ESTCREATE ESTDELETE ESTNAME ESTSELECT FLEX GOTO IM INCREMENT INST ITCOST LEXP "
      "ESTLOAD LOAD LSCV MIGR MNCOST MODE MODP MOVE MNAPM MNUNDERSTAND MNUNFAMILIAR RENAME NDSI "
      "PACT PCAP PDCOST PEXP PMAT PREC PROC PRINT P5COST READ RECU RELY RESL RQCOST RQMT RUSE "
      "SAVE SCED SECU SET SITE STOR SUBCOMPONENT SWUNDERSTAND TEAM TIME TOOL TRSK TURN TXCOST "
      "UNFAMILIAR USR1 USR2 USR3 USR4 USR5 USR6 USR7 USR8 VEXP VIRT VMVH VMVT WRITE WSBREAKAGE "
      "WSFP WSPROXY WSSIZE WSMILESTONE WSDELAY WSSTARTPOINT WSPCAF WSCA WSDSIPFP WSLANGUAGE "
      "WSNAME WSCOST WSCSTPH WSDISTRIB WSAPM");
  // With two arguments these are refused with error 12 before their handler runs.
  const std::set<int> singleArgument = CodesOf(
      "ADSI AMCF APM ASSESSMENT BRAK CALCMODEL CM COMPONENT COPY CPI CTCOST CUTCOST DBDELETE "
      "DBLOAD PARAMETER DBSELECT DDCOST DELETE DM DSI EDSI ESTCOPY ESTCREATE ESTDELETE ESTID "
      "ESTNAME ESTSELECT GOTO ID IM INCREMENT ITCOST ESTLOAD LOAD MNCOST MODE MOVE MNAPM "
      "MNUNDERSTAND MNUNFAMILIAR RENAME NDSI PACT PDCOST P5COST READ RQCOST SAVE SUBCOMPONENT "
      "SWUNDERSTAND TXCOST UNFAMILIAR WRITE WSPCAF WSDSIPFP WSLANGUAGE");
  // These ask for a recalculation even when the line is refused. COPY alone leaves the flag false;
  // "COPY a" makes one call and sets it; "COPY a b" gives error 12 and no call, yet sets it.
  const std::set<int> structural = CodesOf(
      "COMMENT COMPONENT COPY DBLOAD PARAMETER ESTCOMMENT ESTCOPY ESTDELETE ESTID ESTNAME "
      "ESTSELECT GOTO ID ESTLOAD LOAD MOVE RENAME SAVE SUBCOMPONENT WRITE");
  CountEveryHandler();
  for (const auto& [word, code] : CommandWords()) {
    for (const std::string& args : {std::string(), std::string(" a"), std::string(" a b")}) {
      handlerCalls = 0;
      core::RecalcNeeded = false;
      int error = RunLine(word + args);
      bool alone = args.empty();
      // " a" has 2 characters and " a b" has 4, so a size above 2 means two arguments.
      bool refused = !alone && args.size() > 2 && singleArgument.count(code) > 0;
      bool helpOnly = alone && helpAlone.count(code) > 0;
      EXPECT_EQ(error, refused ? 12 : -1) << word << args;
      EXPECT_EQ(handlerCalls, (refused || helpOnly) ? 0 : 1) << word << args;
      EXPECT_EQ(core::RecalcNeeded, !helpOnly && structural.count(code) > 0) << word << args;
    }
  }
}

TEST_F(DispatcherTest, CodesWithoutAHandlerAndCodesOutOfRangeDoNothing) {
  for (int code : {int{acAUTOMATIC}, int{acON}, int{acHIGH}, 78, 203, 255, -1}) {
    core::ClearLastErrorCode();
    // Argc counts the command word too, so 2 means one argument, and neither the rule for a word
    // alone nor the one for two arguments applies.
    Argc = 2;
    ExecuteCommand(code);
    EXPECT_EQ(core::LastError, -1) << code;
  }
}

TEST_F(DispatcherTest, HandlersStillToComeRefuseTheLine) {
  core::ClearLastErrorCode();
  CommandNotAvailable();
  EXPECT_EQ(core::LastError, 2);
}

TEST_F(DispatcherTest, HelpAndSet) {
  struct LineCase {
    std::string line;
    int error;
  };
  // Shortened words are accepted, as in "set a of", but "o" fits both on and off and gives 20, as
  // do a missing value and a surplus word. An unsuitable word after SET gives 19.
  const std::vector<LineCase> cases = {
      {"help", -1},           {"? acap", -1},           {"HELP acap", -1},
      {"help a b", -1},       {"help c", 10},           {"help foo", 11},
      {"help cds", -1},       {"help team", -1},        {"help alldbdelete", 11},
      {"help comparison", 11}, {"help estcompare", -1}, {"set", -1},
      {"set auto o", 20},     {"set automatic", 20},    {"set automatic on now", 20},
      {"set foo on", 19},     {"set on on", 19},        {"set a of", -1},
      {"set auto on", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(RunLine(c.line), c.error) << c.line;
  // The table ran "help team" with the form off; it must work with it on as well.
  SetTeamKeywordForm(true);
  EXPECT_EQ(RunLine("help team"), -1);
}

TEST_F(DispatcherTest, SetSwitchesAutomaticEstimation) {
  // Both start out false, so the first SET line must be what turns them true.
  core::AutoCalcOff();
  core::RecalcNeeded = false;
  RunLine("set auto on");
  EXPECT_TRUE(core::AutomaticEstimation);
  EXPECT_TRUE(core::RecalcNeeded);
  RunLine("SET AUTOMATIC OFF");
  EXPECT_FALSE(core::AutomaticEstimation);
  RunLine("set auto o");
  EXPECT_FALSE(core::AutomaticEstimation);  // a refused SET changes nothing
}

}  // namespace
