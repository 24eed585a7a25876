/*
 * Gives each test a program in its starting state by resetting the global state of the modules
 * before start-up and again after the test, and hands out the debug log without its stamps.
 */
#include "Fixture.h"

#include "commands/CommandQueue.h"
#include "commands/FileState.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UiState.h"
#include "models/Catalogue.h"
#include "models/ModelCommands.h"

namespace commands_test {

void ResetProgramState() {
  core::ResetEstimateModule();
  models::ResetModelCatalogue();
  models::ResetModelCommands();
  core::ResetHooks();
  core::ResetUiState();
  core::ResetMessages();
  core::ResetDebugLog();
  core::ResetStartup();
  commands::ResetCommandQueue();
  commands::ImportingUSCFile = false;
  core::EstSkipFlag = false;
  core::SkipRememberModels = false;
  core::Exiting = false;
}

void StartedProgram::SetUp() {
  ResetProgramState();
  // Installed after the reset and before start-up, so that output written during InitializeProgram
  // reaches it.
  platform::InstallDebugOutput(&debugOutput_);
  core::InitializeProgram();
}

void StartedProgram::TearDown() {
  // The output object is a member of the fixture, so the global pointer must be dropped before the
  // fixture is destroyed.
  platform::InstallDebugOutput(nullptr);
  ResetProgramState();
}

std::vector<std::string> StartedProgram::LogLines() {
  std::vector<std::string> lines;
  for (const std::string& line : core::DebugLogBufferLines()) {
    // Only the first ": " ends the stamp; later ones stay in the text.
    size_t stamp = line.find(": ");
    lines.push_back(stamp == std::string::npos ? line : line.substr(stamp + 2));
  }
  return lines;
}

}  // namespace commands_test
