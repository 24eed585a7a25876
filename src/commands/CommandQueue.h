#pragma once
// The path of one command line: DoCommand queues it and has it run before it
// returns; RealDoCommand runs a line at once and then does the bookkeeping
// that follows every command (an estimate always exists, it agrees with its
// model, the component lists are rebuilt, the windows refreshed and, while
// automatic estimation is on, the estimate recalculated). Commands run one at a
// time, in order, on the window thread; callers read core::LastError afterwards.
#include <array>
#include <functional>
#include <string>

namespace core {
struct EstimateRecord;
}

namespace commands {

// Queue the line and run it before returning. A line issued while another
// command is running runs at once, after the lines before it.
void DoCommand(const std::string& text);
// Run the line just queued and wait for it.
void DoCommandB();
// Execute line 0 of the queue and remove it, also when it raised.
void DeQueueCommand();
// Execute one line now, bypassing the queue. Exceptions of a handler reach the caller.
void RealDoCommand(const std::string& text);
// Return once the queue is empty, letting the windows run meanwhile. Called
// while a command runs (from a window event during one of its message boxes),
// it returns at once.
void WaitForQueueToEmpty();
// Lines waiting in the queue.
int QueuedCommandCount();

// After every command: the estimate's mode and calculation model, start point
// and increment milestones as its model permits.
void AlignEstimateWithModel(core::EstimateRecord* estimate);

// The echo of the command window: the last ten lines and, for each, "OK" or
// its error code right-aligned in three characters, the newest last.
inline constexpr int kEchoLines = 10;
struct CommandEcho {
  std::array<std::string, kEchoLines> commands;
  std::array<std::string, kEchoLines> codes;
  long long echoed = 0;  // lines echoed since the lists were last cleared
};
const CommandEcho& LastCommands();
// Ten empty items in both lists (the command window starts so).
void ClearCommandEcho();
// "OK" for -1, else the code in three columns.
std::string EchoCode(int lastError);
// Echoes a line that ran elsewhere (the model editor's model commands) with
// its outcome.
void EchoCommandLine(const std::string& text, int lastError);
// Called after a line has been echoed (the command window shows the lists and
// empties its edit line); none by default.
void SetCommandEchoListener(std::function<void()> listener);

// Lets the windows handle their pending events (WaitForQueueToEmpty calls it
// between its polls); none by default.
void SetEventPump(std::function<void()> pump);

// Back to the state at program start: no queue, empty echo, no listener.
void ResetCommandQueue();

}  // namespace commands
