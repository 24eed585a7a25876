/*
 * Runs HELP and SET by matching each argument against the keyword table in the context its
 * position allows. The first argument that does not fit raises an error and ends the command
 * before any setting changes.
 */
#include "commands/HelpSetCommands.h"

#include "commands/Dispatcher.h"
#include "commands/KeywordTable.h"
#include "commands/Tokenizer.h"
#include "core/Messages.h"
#include "core/UiState.h"

namespace commands {

namespace {

constexpr int kGeneralHelpTopic = 68;

}  // namespace

void HelpCommand() {
  // Argc counts the command word, so 2 means exactly one topic; a bare HELP or extra words give
  // the general topic.
  if (Argc != 2) {
    ShowHelpTopic(kGeneralHelpTopic);
    return;
  }
  int index = 2;
  int secondCode = 0;
  int firstCode = 0;
  int result = ParseKeywordArg(index, kContextHelpTopic, secondCode, firstCode);
  if (result < 0) {
    core::Error(10);
    ShowHelpTopic(kGeneralHelpTopic);
  } else if (result == 0) {
    core::Error(11);
  } else {
    ShowHelpTopic(HelpTopicOf(firstCode));
  }
}

void SetCommand() {
  int index = 2;
  // The switch is checked before the argument count, so an unknown switch gives error 19 even when
  // the count is wrong too.
  if (MatchKeyword(index, kContextSwitch) <= 0) {
    core::Error(19);
    return;
  }
  if (Argc != 3) {
    core::Error(20);
    return;
  }
  index = 3;
  int slot = MatchKeyword(index, kContextOnOff);
  if (slot <= 0) {
    core::Error(20);
    return;
  }
  if (KeywordTable[slot].actionCode == acON) {
    core::AutoCalcOn();
    core::RecalcNeeded = true;
  } else {
    core::AutoCalcOff();
  }
}

}  // namespace commands
