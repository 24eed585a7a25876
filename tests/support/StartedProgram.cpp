/*
 * Starts the program inside the test process and reads back what it did. Restart clears the state
 * that the modules keep outside the fixture, then initializes; SetUp goes through it before each
 * test, and TearDown clears that state again. Command lines go straight to the executor, and their
 * outcome is read from the echo record.
 */
#include "support/StartedProgram.h"

#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "commands/FileState.h"
#include "commands/ReportCommands.h"
#include "core/Clock.h"
#include "core/DebugLog.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "modelfiles/CountedWriter.h"
#include "models/Catalogue.h"
#include "models/ModelCommands.h"

namespace test_support {

void ResetProgramState() {
  core::ResetEstimateModule();
  core::ResetComponentModule();
  models::ResetModelCatalogue();
  models::ResetModelCommands();
  core::ResetHooks();
  core::ResetUiState();
  core::ResetMessages();
  core::ResetDebugLog();
  core::ResetStartup();
  core::ResetClock();
  commands::ResetCommandQueue();
  commands::ResetReportState();
  commands::ResetEstimateFileReader();
  modelfiles::ClearEstimateFileMode();
  commands::ReadingEstimateFile = false;
  commands::ImportingUSCFile = false;
  commands::EstimateFileType = 0;
  core::ClearLastErrorCode();
  core::MemoryStatus = 0;
  core::EstSkipFlag = false;
  core::SkipRememberModels = false;
  core::Exiting = false;
}

core::ComponentRecord* AppendChild(core::EstimateRecord* estimate, core::ComponentRecord* parent,
                                   const std::string& name) {
  core::ComponentRecord* c = core::NewComponent(estimate);
  if (c == nullptr) return nullptr;
  c->name = name;
  // One below the parent, so a child of a level 2 parent gets 3; the parent must not be null.
  c->level = static_cast<int16_t>(parent->level + 1);
  core::LinkAsLastChild(parent, c);
  return c;
}

std::string RunLine(const std::string& line) {
  // The count tells a fresh echo from an old one: without it, a silent line would return the code
  // of an earlier command.
  const long long before = commands::LastCommands().echoed;
  commands::RealDoCommand(line);
  const commands::CommandEcho& echo = commands::LastCommands();
  return echo.echoed == before ? "(no echo)" : echo.codes.back();
}

void StartedProgram::Restart() {
  ResetProgramState();
  // Set after the reset, which also resets the clock, and before initialization, so start-up
  // already reads the fixed time.
  if (options_.fixedClock) core::SetClock([] { return core::LocalTime{2024, 3, 5, 14, 7, 9, 0}; });
  core::InitializeProgram();
  if (options_.startupEstimate) {
    commands::RealDoCommand("");
    // Boxes raised up to here are dropped, so BoxTexts begins with the test's own.
    boxes_.Clear();
  }
}

void StartedProgram::SetUp() {
  // Installed ahead of Restart so that start-up's output is recorded too.
  if (options_.recordDebugOutput) platform::InstallDebugOutput(&debugOutput_);
  Restart();
}

void StartedProgram::TearDown() {
  // The recorder is a member of this fixture, so the pointer must not outlive it.
  if (options_.recordDebugOutput) platform::InstallDebugOutput(nullptr);
  ResetProgramState();
}

std::vector<std::string> StartedProgram::BoxTexts() const {
  std::vector<std::string> texts;
  for (const platform::MessageRequest& r : boxes_.Shown()) {
    texts.push_back(options_.trimBoxTexts ? core::TrimLeading(r.text) : r.text);
  }
  return texts;
}

std::vector<std::string> StartedProgram::LogLines() {
  std::vector<std::string> lines;
  for (const std::string& line : core::DebugLogBufferLines()) {
    // Colons inside a time have no blank after them: "14:07:09: Ready" is cut at index 8 and gives
    // "Ready".
    size_t stamp = line.find(": ");
    lines.push_back(stamp == std::string::npos ? line : line.substr(stamp + 2));
  }
  return lines;
}

}  // namespace test_support
