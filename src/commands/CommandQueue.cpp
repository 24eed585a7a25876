#include "commands/CommandQueue.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <thread>
#include <utility>

#include "commands/AutoEstimate.h"
#include "commands/Dispatcher.h"
#include "commands/FileState.h"
#include "commands/KeywordTable.h"
#include "commands/Tokenizer.h"
#include "commands/WorksheetCommands.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/InheritedSettings.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/ReplacingOutput.h"
#include "core/ProgramProfile.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "models/ModelRecord.h"

namespace commands {

namespace {

std::deque<std::string> queue;
bool queueCreated = false;
int runningCommands = 0;      // RealDoCommand calls in progress
unsigned relaySequence = 0;   // stands for the relay's id in the log lines
CommandEcho echo;
std::function<void()> echoListener;
std::function<void()> eventPump;

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

constexpr int kTxPhase = 6;
constexpr int kCOCOMOII = 2;
constexpr int kCOSYSMO = 3;

// The line of the queue run on the window thread: what the relay's message
// handler does in the command window.
void DoNow(unsigned tag) {
  Log("CommandForm.DoNow got um_DoNow from thread " + std::to_string(tag));
  Log("   CommandForm.DoNow will now DeQueueCommand()");
  DeQueueCommand();
  Log("CommandForm.DoNow done, thread " + std::to_string(tag));
}

void RelayExecute(unsigned tag) {
  try {
    DoNow(tag);
  } catch (const std::exception& e) {
    Log(std::string("Thread.Execute exception: ") + e.what());
  } catch (...) {
    Log("Thread.Execute exception: unknown");
  }
  Log("Thread.Execute complete");
}

void Echo(const std::string& text) {
  std::rotate(echo.commands.begin(), echo.commands.begin() + 1, echo.commands.end());
  std::rotate(echo.codes.begin(), echo.codes.begin() + 1, echo.codes.end());
  echo.commands.back() = text;
  echo.codes.back() = EchoCode(core::LastError);
  ++echo.echoed;
  if (echoListener) echoListener();
}

// A line with text: split it, match its command word, run the command and
// echo the line with its outcome. A line of blanks does none of this.
void ExecuteLine(const std::string& text, int length) {
  if (length == 0) return;
  std::string buffer = CommandBuffer;
  bool ok = TokenizeCommand(buffer);
  if (Argc == 0) return;
  if (!ok) {
    // A line refused for an argument of more than 255 characters fails as an
    // invalid command (error 2), but the user is told the cause: the length.
    if (ArgumentTooLong) modelfiles::ShowTextTooLong(2);
    else core::Error(2);
  } else {
    int index = 1;
    int secondCode = 0;
    int firstCode = 0;
    int result = ParseKeywordArg(index, kContextCommand, secondCode, firstCode);
    if (result < 0) core::Error(1);
    else if (result == 0) core::Error(2);
    else ExecuteCommand(firstCode);
  }
  Echo(text);
}

void RefreshAfterCommand() {
  if (ReadingEstimateFile) return;
  core::hooks().RefreshEstimateList();
  core::hooks().RefreshComponentList();
  core::hooks().RefreshComponentTree();
  AutoEstimate();
}

struct RunningScope {
  RunningScope() { ++runningCommands; }
  ~RunningScope() { --runningCommands; }
};

}  // namespace

std::string EchoCode(int lastError) {
  return lastError == -1 ? std::string("OK") : core::FormatInt(lastError, 3);
}

const CommandEcho& LastCommands() { return echo; }

void ClearCommandEcho() {
  echo = CommandEcho{};
  if (echoListener) echoListener();
}

void SetCommandEchoListener(std::function<void()> listener) { echoListener = std::move(listener); }

void EchoCommandLine(const std::string& text, int lastError) {
  const int16_t kept = core::LastError;
  core::LastError = static_cast<int16_t>(lastError);
  Echo(text);
  core::LastError = kept;
}

void SetEventPump(std::function<void()> pump) { eventPump = std::move(pump); }

void ResetCommandQueue() {
  core::KeepBreakageBetweenCommands(false);
  queue.clear();
  queueCreated = false;
  runningCommands = 0;
  relaySequence = 0;
  echo = CommandEcho{};
  echoListener = nullptr;
  eventPump = nullptr;
}

int QueuedCommandCount() { return static_cast<int>(queue.size()); }

void DoCommand(const std::string& text) {
  if (runningCommands > 0) {
    // Issued from inside a command: running it through the queue would run the
    // line in progress again, so it runs at once.
    RealDoCommand(text);
    return;
  }
  queueCreated = true;
  try {
    queue.push_back(text);
    Log("DoCommand() just added string # " + std::to_string(queue.size()) + " to the list...");
    Log("   DoCommand(): " + text);
  } catch (...) {
    Log("DoCommand(" + text + ") failed!");
  }
  DoCommandB();
}

void DoCommandB() {
  unsigned tag = (++relaySequence) & 0xFFFF;
  Log("DoCommandB() starting thread " + std::to_string(tag));
  Log("   DoCommandB() will wait for thread to complete");
  RelayExecute(tag);
  Log("   DoCommandB() done waiting for thread to complete");
  Log("   DoCommandB() freed thread");
  Log("   DoCommandB() done");
}

void DeQueueCommand() {
  if (!queueCreated) {
    Log("DeQueueCommand() failed! -- No List");
    return;
  }
  Log("DeQueueCommand() will execute the first command of " + std::to_string(queue.size()));
  if (queue.empty()) {
    Log("DeQueueCommand() failed! -- No Commands");
    return;
  }
  std::string line = queue.front();
  try {
    RealDoCommand(line);
  } catch (...) {
    queue.pop_front();
    Log("DeQueueCommand() failed!");
    return;
  }
  queue.pop_front();
}

void RealDoCommand(const std::string& text) {
  if (!core::Profile().commandLanguage) {
    Log(core::Profile().programName + " RealDoCommand(" + text + ") -- ignored");
    return;
  }
  RunningScope running;
  // A look at a named pipe serves the read of it that follows within the line.
  const core::PipeLooksKept looks;
  // What a line resolves of the inherited breakage serves the next lines,
  // typed or read alike: each component is resolved once, from its parent's.
  core::KeepBreakageBetweenCommands(true);
  core::EnsureEstimate();
  // The meaning of TEAM follows the current estimate's model, however the
  // estimate or its model was last changed; a file being read included.
  AdjustTeamKeyword();
  core::ClearLastErrorCode();
  core::NoteStartupPlaceholderChanges();
  int length = CommandStuffer(text);
  Log("RealDoCommand() calling CommandStuffer(" + text + ")");
  ExecuteLine(text, length);
  core::NoteStartupPlaceholderChanges();
  core::EnsureEstimate();
  AlignEstimateWithModel(core::curest);
  AdjustTeamKeyword();
  core::ListComponentsPreOrder();
  core::ListComponentsPostOrder();
  RefreshAfterCommand();
  Log("Leaving RealDoCommand(): LastError is " + std::to_string(core::LastError));
}

void AlignEstimateWithModel(core::EstimateRecord* estimate) {
  if (estimate == nullptr || estimate->model == nullptr) return;
  const models::ModelRecord& model = *estimate->model;
  if (model.ModelKind == kCOCOMOII || model.ModelKind == kCOSYSMO) {
    estimate->mode = 1;
    estimate->calcmodel = 0;
  }
  if (model.PdwStartPermitted == 0) {
    if (estimate->startpoint == 2) {
      // Delays that start point 3 rules out would make a saved estimate
      // unreadable.
      estimate->startpoint = 3;
      ClearDelaysRuledOutByStartPoint(*estimate);
    }
    for (int i = 2; i <= core::kIncrementMax; ++i) {
      if (estimate->milestone[i] == 2) estimate->milestone[i] = 1;
    }
  }
  bool transition = core::EstPhaseEnabled(estimate, kTxPhase);
  for (int i = 2; i <= core::kIncrementMax; ++i) {
    uint8_t& milestone = estimate->milestone[i];
    if (milestone > model.LastMilestone && (!transition || milestone < 8)) {
      milestone = model.LastMilestone;
    }
  }
}

void WaitForQueueToEmpty() {
  if (!queueCreated) {
    Log("WaitForQueueToEmpty() -- No List");
  } else {
    Log("WaitForQueueToEmpty() commands queued: " + std::to_string(queue.size()));
    try {
      // Inside a command the line in progress is still queued and cannot end
      // before this returns: waiting for it would never end.
      while (!queue.empty() && runningCommands == 0) {
        if (eventPump) eventPump();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    } catch (...) {
      Log("WaitForQueueToEmpty() failed!");
    }
  }
  Log("WaitForQueueToEmpty() is done -- the queue is empty");
}

}  // namespace commands
