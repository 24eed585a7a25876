#pragma once
// Running one command: the argument-count rules that hold for whole groups of
// commands, the handler of its action code, and the display-refresh request
// after commands that change the structure of the estimates.
#include <string>

namespace commands {

// A command handler reads its arguments from Argv slot 2 on and reports its own
// errors through core::Error.
using CommandHandler = void (*)();

// Runs the command whose arguments are in Argv/Argc. Codes without a handler,
// and codes above the highest action code, do nothing.
void ExecuteCommand(int code);

// The handler routed to an action code, or none.
CommandHandler HandlerOf(int code);

// Routes an action code to another handler (none: the code does nothing) and
// answers the handler it had. Codes outside 0..202 are left alone.
CommandHandler SetCommandHandler(int code, CommandHandler handler);

// Stand-in for the handlers that the rest of the command language brings: it
// refuses the line with error 2 ("Not a valid command.") so that nothing
// pretends to work before its handler exists.
void CommandNotAvailable();

// The three fixed sets of action codes.
bool InHelpAloneSet(int code);        // given alone, the word only shows help
bool InSingleArgumentSet(int code);   // three or more words: error 12
bool InStructuralSet(int code);       // afterwards the displays are refreshed

// The help of the help-alone rule: every code's topic is 1; the topic is shown
// through the help hook (which does nothing in this program).
int HelpTopicOf(int code);
void ShowHelpTopic(int topic);

}  // namespace commands
