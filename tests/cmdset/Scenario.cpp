#include "Scenario.h"

#include "commands/CommandQueue.h"
#include "commands/FileState.h"
#include "commands/KeywordTable.h"
#include "core/DebugLog.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UiState.h"
#include "models/Catalogue.h"

namespace cmdset_test {

namespace {

void ResetProgramState() {
  core::ResetEstimateModule();
  core::ResetComponentModule();
  models::ResetModelCatalogue();
  core::ResetHooks();
  core::ResetUiState();
  core::ResetMessages();
  core::ResetDebugLog();
  core::ResetStartup();
  commands::ResetCommandQueue();
  commands::ReadingEstimateFile = false;
  commands::ImportingUSCFile = false;
  core::EstSkipFlag = false;
  core::SkipRememberModels = false;
  core::Exiting = false;
}

}  // namespace

void Scenario::SetUp() {
  ResetProgramState();
  core::InitializeProgram();
  ASSERT_EQ(Run("set auto off"), "OK");
  // What the main window does when it shows the estimate's model: TEAM takes
  // the form of the model's kind.
  commands::AdjustTeamKeyword();
  ASSERT_NE(core::curest, nullptr);
  ASSERT_NE(Top(), nullptr);
}

void Scenario::TearDown() { ResetProgramState(); }

std::string Scenario::Run(const std::string& line) {
  commands::ClearCommandEcho();
  commands::RealDoCommand(line);
  return commands::LastCommands().codes.back();
}

void Scenario::RunAll(const std::vector<std::pair<std::string, std::string>>& linesAndEchoes) {
  for (const auto& [line, echo] : linesAndEchoes) {
    ASSERT_EQ(Run(line), echo) << line;
  }
}

std::string Scenario::RunWithFlagsCleared(const std::string& line) {
  core::curest->needscalc = 0;
  core::curest->modified = 0;
  return Run(line);
}

bool Scenario::Marked() {
  EXPECT_EQ(core::curest->needscalc, core::curest->modified) << "needscalc and modified go together";
  return core::curest->needscalc != 0;
}

void Scenario::UseModel(std::string_view shortName) {
  models::ModelRecord* model = models::FindModelByName(shortName);
  ASSERT_NE(model, nullptr) << shortName;
  core::curest->model = model;
  core::curest->modelfilename = std::string_view(model->FileName.data(), model->FileName.size());
  core::curest->useamcf = model->ModelKind == 2 ? 1 : 0;
  core::CopyModelSettings(core::curest);
  commands::AdjustTeamKeyword();
}

core::ComponentRecord* Scenario::AddChild(core::ComponentRecord* parent, const std::string& name) {
  core::ComponentRecord* c = core::NewComponent(core::curest);
  EXPECT_NE(c, nullptr);
  if (c == nullptr) return nullptr;
  c->name = name;
  c->parent = parent;
  c->level = static_cast<int16_t>(parent->level + 1);
  if (parent->firstchild == nullptr) {
    parent->firstchild = c;
  } else {
    core::ComponentRecord* last = parent->firstchild;
    while (last->nextsibling != nullptr) last = last->nextsibling;
    last->nextsibling = c;
    c->prevsibling = last;
  }
  return c;
}

void Scenario::MakeCurrent(core::ComponentRecord* component) { core::curest->curcomponent = component; }

}  // namespace cmdset_test
