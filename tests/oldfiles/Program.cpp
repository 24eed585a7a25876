#include "Program.h"

#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "commands/FileState.h"
#include "commands/ReportCommands.h"
#include "core/Clock.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UiState.h"
#include "modelfiles/CountedWriter.h"
#include "models/Catalogue.h"

namespace oldfiles_test {

namespace {

void ResetProgramState() {
  core::ResetEstimateModule();
  models::ResetModelCatalogue();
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
  commands::EstimateFileType = 0;
  commands::ReadingEstimateFile = false;
  commands::ImportingUSCFile = false;
  core::EstSkipFlag = false;
  core::SkipRememberModels = false;
  core::Exiting = false;
}

}  // namespace

EstimateListState CurrentEstimateList() {
  EstimateListState state;
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) {
    state.estimates.emplace_back(e, e->name.str());
  }
  state.current = core::curest;
  return state;
}

void StartedProgram::SetUp() {
  ResetProgramState();
  platform::InstallDebugOutput(&debugOutput_);
  core::InitializeProgram();
}

void StartedProgram::TearDown() {
  platform::InstallDebugOutput(nullptr);
  ResetProgramState();
}

std::vector<std::string> StartedProgram::BoxTexts() const {
  std::vector<std::string> texts;
  for (const platform::MessageRequest& r : boxes_.Shown()) texts.push_back(r.text);
  return texts;
}

}  // namespace oldfiles_test
