#include "commands/CommandFile.h"

#include <deque>
#include <fstream>

#include "commands/CommandQueue.h"
#include "commands/Dispatcher.h"
#include "commands/FileState.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/NumberText.h"

namespace commands {

namespace {

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

// Every line of the file; CR LF, LF and a lone CR end a line.
bool LoadLines(const std::string& path, std::deque<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  char c = 0;
  bool open = false;
  while (in.get(c)) {
    if (c == '\r' || c == '\n') {
      if (c == '\r' && in.peek() == '\n') in.get(c);
      lines.push_back(line);
      line.clear();
      open = false;
    } else {
      line.push_back(c);
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return !in.bad();
}

// Runs the lines until one fails or "set auto on" has run, or a command (an
// EXIT that was cancelled) ended the reading.
void RunLines(std::deque<std::string>& lines) {
  bool autoOnRun = false;
  core::ClearLastErrorCode();
  while (!lines.empty() && core::LastError == -1 && !autoOnRun && ReadingEstimateFile) {
    std::string line = lines.front();
    autoOnRun = line == "set auto on";
    RealDoCommand(line);
    lines.pop_front();
  }
  if (lines.empty()) {
    Log("ReadMemoOfCommands() loop got EOF");
  } else if (core::LastError == -1) {
    Log("ReadMemoOfCommands() loop got footerfound");
  } else {
    Log("ReadMemoOfCommands() loop got error " + core::FormatInt(core::LastError, 3));
  }
}

void FinishReading() {
  ReadingEstimateFile = false;
  EstimateFileType = 0;
  if (core::curest != nullptr) core::curest->curcomponent = core::curest->topcomponent;
  core::hooks().FillInComponent();
  core::hooks().FillInEstimate();
  // An empty line runs only the bookkeeping after a command: the lists, the
  // tree and the totals catch up with what the file did. The error of a line
  // that stopped the run stays the outcome of the run.
  int16_t outcome = core::LastError;
  RealDoCommand(std::string());
  if (outcome != -1) core::SetLastErrorCode(outcome);
}

}  // namespace

void ReadCommandFile(const std::string& path) {
  Log("LoadEstimateIntoMemo(" + path + ") starting...");
  ReadingEstimateFile = true;
  EstimateFileType = 0;
  std::deque<std::string> lines;
  if (!LoadLines(path, lines)) {
    ReadingEstimateFile = false;
    core::CantOpenFileError(path);
    Log("...LoadEstimateIntoMemo() failed");
    return;
  }
  Log("...LoadEstimateIntoMemo() succeeded");
  try {
    core::hooks().SavePhasing();
    RunLines(lines);
  } catch (...) {
    FinishReading();
    throw;
  }
  FinishReading();
}

void ReadStartupEstimateFile(const std::string& path) {
  (void)path;
  CommandNotAvailable();
}

}  // namespace commands
