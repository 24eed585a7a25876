/*
 * Routes one parsed command line to the function registered for its action code. ExecuteCommand
 * applies the argument-count rules first, from fixed sets of codes, and then looks the handler up
 * in a table built on first use from the rows here and two lists supplied by other modules. Argv
 * and Argc must be filled before the call, with the command word counted in Argc, because both the
 * count rules and the handlers read them. HandlerOf and SetCommandHandler work on the same table,
 * so a rerouted code takes effect at the next command.
 */
#include "commands/Dispatcher.h"

#include <array>
#include <bitset>
#include <initializer_list>

#include "commands/ComponentCommands.h"
#include "commands/EstimateCommands.h"
#include "commands/HelpSetCommands.h"
#include "commands/InputCommandHandlers.h"
#include "commands/KeywordTable.h"
#include "commands/ReportFileHandlers.h"
#include "commands/SizeEffects.h"
#include "commands/Tokenizer.h"
#include "commands/WorksheetCommands.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UiState.h"
#include "models/ModelCommands.h"

namespace commands {

namespace {

using CodeSet = std::bitset<kHighestActionCode + 1>;

// The model name of a DBSELECT or DBDELETE line: its argument, or, where a
// tab stands between its quotes (which the words of a line turn into a
// blank), the quoted text as the line holds it, for the name check to refuse.
std::string ModelNameAsTyped() {
  // Only the first quoted stretch of the line is looked at. With a tab between A and B inside the
  // quotes, the raw text comes back with its tab; without one, Argv[2] is used even though the
  // name was quoted.
  const std::size_t open = CommandBuffer.find('"');
  if (open == std::string::npos) return Argv[2];
  const std::size_t close = CommandBuffer.find('"', open + 1);
  // Without a closing quote the name runs to the end of the line, since substr takes npos as no
  // limit.
  const std::string quoted =
      CommandBuffer.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  return quoted.find('\t') == std::string::npos ? Argv[2] : quoted;
}

// A code above kHighestActionCode makes bitset::set throw std::out_of_range, so a new code in a
// list may need that constant raised first.
CodeSet MakeSet(std::initializer_list<int> codes) {
  CodeSet set;
  for (int code : codes) set.set(static_cast<size_t>(code));
  return set;
}

// Both ends belong to the range: Range(13, 29) sets 17 bits.
CodeSet Range(int first, int last) {
  CodeSet set;
  for (int code = first; code <= last; ++code) set.set(static_cast<size_t>(code));
  return set;
}

// Built on the first call and shared afterwards. The codes 13 to 29 and 165 to 172 come from the
// two ranges, so they are missing from the list but still in the set.
const CodeSet& HelpAloneSet() {
  static const CodeSet set =
      MakeSet({0,   2,   3,   5,   6,   7,   9,   11,  12,  34,  38,  39,  42,  43,  44,  45,
               46,  48,  49,  50,  52,  53,  55,  56,  58,  66,  67,  68,  71,  72,  80,  81,
               90,  91,  94,  95,  96,  97,  99,  101, 102, 103, 104, 105, 106, 107, 108, 109,
               111, 116, 117, 118, 119, 121, 122, 123, 124, 125, 127, 128, 130, 134, 137, 138,
               139, 141, 142, 144, 146, 148, 153, 154, 156, 157, 158, 159, 160, 161, 162, 163,
               164, 174, 175, 178, 179, 180, 182, 183, 184, 185, 186, 187, 190, 191, 192, 193,
               194, 195, 196, 197, 198, 202}) |
      Range(13, 29) | Range(165, 172);
  return set;
}

// Limits only the upper count. Code 69 is here but not in HelpAloneSet, so given alone it goes on
// to the handler lookup instead of showing help.
const CodeSet& SingleArgumentSet() {
  static const CodeSet set =
      MakeSet({2,  5,  6,  9,   11,  12,  34,  38,  39,  42,  45,  48,  49,  50,  52,  53,  55,  58,
               66, 67, 68, 69,  71,  72,  81,  89,  90,  91,  95,  97,  102, 103, 105, 106, 107, 108,
               109, 111, 116, 118, 125, 127, 137, 141, 154, 156, 163, 164, 180, 191, 193, 194});
  return set;
}

// WRITE stands with SAVE: both give the estimate its new file name, which the
// report windows show.
const CodeSet& StructuralSet() {
  static const CodeSet set =
      MakeSet({36, 38, 39, 49, 65, 66, 68, 69, 71, 72, 81, 89, 97, 105, 109, 141, 154, 180});
  return set;
}

// The bounds are tested first because bitset::test throws for a position outside the set; a
// negative or too large code is simply in no set.
bool InSet(const CodeSet& set, int code) {
  return code >= 0 && code <= kHighestActionCode && set.test(static_cast<size_t>(code));
}

// The initializer_list only refers to its codes and does not own them, so rows must stay local to
// the function that builds the table and not be returned or kept.
struct HandlerRow {
  std::initializer_list<int> codes;
  CommandHandler handler;
};

// Every action code that has a handler.
std::array<CommandHandler, kHighestActionCode + 1> BuildHandlerTable() {
  // The lambdas adapt functions that need an argument or a hook to the plain CommandHandler type.
  // They capture nothing, which the conversion to a function pointer requires, and read the line
  // when the command runs, not while the table is built.
  const HandlerRow rows[] = {
      // Components
      {{acCOMMENT}, CommentCommand},
      {{acCOMPONENT}, ComponentCommand},
      {{acCOPY}, CopyCommand},
      {{acDELETE}, DeleteCommand},
      {{acGOTO}, GotoCommand},
      {{acID}, IdCommand},
      {{acMOVE}, MoveCommand},
      {{acRENAME}, RenameCommand},
      {{acSUBCOMPONENT}, SubcomponentCommand},
      // Estimates
      {{acESTCOMMENT}, EstCommentCommand},
      {{acESTCOPY}, EstCopyCommand},
      {{acESTCREATE}, EstCreateCommand},
      {{acESTDELETE}, EstDeleteCommand},
      {{acESTID}, EstIdCommand},
      {{acESTNAME}, EstNameCommand},
      {{acESTSELECT}, EstSelectCommand},
      {{acESTSKIP}, EstSkipCommand},
      // Worksheets
      {{acAPM}, ApmCommand},
      {{acMNAPM}, MnApmCommand},
      {{acWSAPM}, WsApmCommand},
      {{acWSBREAKAGE}, WsBreakageCommand},
      {{acWSCA}, WsCaCommand},
      {{acWSCOST}, WsCostCommand},
      {{acWSCSTPH}, WsCstPhCommand},
      {{acWSDELAY}, WsDelayCommand},
      {{acWSDISTRIB}, WsDistribCommand},
      {{acWSDSIPFP}, WsDsiPfpCommand},
      {{acWSFP}, WsFpCommand},
      {{acWSLANGUAGE}, WsLanguageCommand},
      {{acWSMILESTONE}, WsMilestoneCommand},
      {{acWSNAME}, WsNameCommand},
      {{acWSPCAF}, WsPcafCommand},
      {{acWSPROXY}, WsProxyCommand},
      {{acWSSCHEDULE}, WsScheduleCommand},
      {{acWSSIZE}, WsSizeCommand},
      {{acWSSLOCDIST}, WsSlocDistCommand},
      {{acWSSTARTPOINT}, WsStartPointCommand},
      {{acWSSZDIST}, WsSzDistCommand},
      // The main window's distribution dialogs and PROFILE
      {{acWZSLOCDIST}, WzSlocDistCommand},
      {{acWZSZDIST}, WzSzDistCommand},
      {{acPROFILE}, [] { core::hooks().ProfileCommand(); }},
      // Models (the named ones take exactly one argument, by the rules above)
      {{acALLDBDELETE}, models::DeleteUnusedModels},
      {{acDBDEFAULTS}, models::DbDefaultsCommand},
      {{acDBDELETE}, [] { models::DbDeleteCommand(ModelNameAsTyped()); }},
      {{acDBLOAD}, [] { models::DbLoadCommand(Argv[2]); }},
      {{acDBSELECT}, [] { models::DbSelectCommand(ModelNameAsTyped()); }},
      {{acDBSKIP}, models::DbSkipCommand},
      {{acEXIT}, core::QuitProgram},
      {{acHELP}, HelpCommand},
      {{acSET}, SetCommand},
  };
  // The empty braces set every slot to null, which is how a code without a handler is recognized
  // later.
  std::array<CommandHandler, kHighestActionCode + 1> table{};
  for (const HandlerRow& row : rows) {
    // Indexing here is unchecked, so codes must lie within 0 to kHighestActionCode. The three
    // sources are written in turn, and a code named by more than one keeps the handler written
    // last.
    for (int code : row.codes) table[static_cast<size_t>(code)] = row.handler;
  }
  // Cost drivers and SCED, estimate settings, sizes and component parameters.
  for (const HandlerEntry& entry : InputCommandHandlers()) table[static_cast<size_t>(entry.code)] = entry.handler;
  // Reports, comparison, export; estimate files.
  for (const HandlerEntry& entry : ReportAndFileCommandHandlers()) {
    table[static_cast<size_t>(entry.code)] = entry.handler;
  }
  return table;
}

// Returned by mutable reference so that SetCommandHandler can change the one shared table.
// Building it on first use also keeps it independent of the order in which static objects are
// initialized.
std::array<CommandHandler, kHighestActionCode + 1>& HandlerTable() {
  static auto table = BuildHandlerTable();
  return table;
}

}  // namespace

bool InHelpAloneSet(int code) { return InSet(HelpAloneSet(), code); }
bool InSingleArgumentSet(int code) { return InSet(SingleArgumentSet(), code); }
bool InStructuralSet(int code) { return InSet(StructuralSet(), code); }

// Null means either a code out of range or one with no handler; callers must test before calling.
CommandHandler HandlerOf(int code) {
  if (code < 0 || code > kHighestActionCode) return nullptr;
  return HandlerTable()[static_cast<size_t>(code)];
}

// Pass the returned handler back in to undo a temporary rerouting. A null answer can also mean
// that the code was out of range and nothing was stored.
CommandHandler SetCommandHandler(int code, CommandHandler handler) {
  if (code < 0 || code > kHighestActionCode) return nullptr;
  CommandHandler previous = HandlerTable()[static_cast<size_t>(code)];
  HandlerTable()[static_cast<size_t>(code)] = handler;
  return previous;
}

void CommandNotAvailable() { core::Error(2); }

void ExecuteCommand(int code) {
  // Argc is 1 when the command word stands alone. Returning here skips the handler and the refresh
  // request below, so asking for help changes nothing.
  if (Argc == 1 && InHelpAloneSet(code)) {
    ShowHelpTopic(HelpTopicOf(code));
    return;
  }
  // Argc above 2 means at least two arguments, because the command word counts as one.
  if (Argc > 2 && InSingleArgumentSet(code)) {
    core::Error(12);
  } else if (CommandHandler handler = HandlerOf(code)) {
    RunKeepingSizeTotal(code, handler);
  }
  // Handlers return no result, so the request does not depend on success. It is also made after
  // error 12: code 38 with two arguments is refused, yet still sets the flag.
  if (InStructuralSet(code)) core::RecalcNeeded = true;
}

int HelpTopicOf(int code) {
  (void)code;
  return 1;
}

void ShowHelpTopic(int topic) { core::hooks().ShowHelpTopic(topic); }

}  // namespace commands
