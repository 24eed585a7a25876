#pragma once
// What each command does to the inputs of the developed sizes, so that the
// kept total size of the current estimate (core/SizeTotal.h) stays right
// between commands without summing the whole tree again:
//  - Untouched: the command changes no size input (names, texts, cost
//    drivers, costs, estimate settings, navigation);
//  - OwnMeasure: the handler measures its own change (the commands with the
//    limit test, and creating a component);
//  - CurrentSubtree: the handler changes inputs of the current component and
//    its subtree only (the sizing worksheets, COPY); its subtree is measured
//    before and after;
//  - Unknown: every other command; afterwards the kept total is dropped.
#include "commands/Dispatcher.h"

namespace commands {

enum class SizeEffect { Untouched, OwnMeasure, CurrentSubtree, Unknown };

SizeEffect SizeEffectOf(int code);

// Runs the handler of an action code with the kept total size looked after
// as its effect says.
void RunKeepingSizeTotal(int code, CommandHandler handler);

}  // namespace commands
