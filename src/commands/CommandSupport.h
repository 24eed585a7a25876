#pragma once
// Small steps shared by the handlers that set the inputs of the current
// estimate: argument counts and the recalculation flags.
namespace commands {

// True when the line has at least `count` words after the command word;
// otherwise error 53 ("Not enough arguments.").
bool HasArguments(int count);
// True when the line has exactly `count` words after the command word;
// otherwise error 53 (too few) or 12 ("Too many arguments.").
bool HasExactArguments(int count);
// The current estimate must be recalculated and has unsaved changes.
void MarkInputChanged();

}  // namespace commands
