/*
 * Helpers that send command lines to the program and inspect or change the global current
 * estimate, core::curest, which SetUp requires to exist with a top component.
 */
#include "Scenario.h"

#include "commands/KeywordTable.h"
#include "models/Catalogue.h"

namespace cmdset_test {

void Scenario::SetUp() {
  StartedProgram::SetUp();
  ASSERT_EQ(Run("set auto off"), "OK");
  // What the main window does when it shows the estimate's model: TEAM takes
  // the form of the model's kind.
  commands::AdjustTeamKeyword();
  ASSERT_NE(core::curest, nullptr);
  ASSERT_NE(Top(), nullptr);
}

std::string Scenario::Run(const std::string& line) { return test_support::RunLine(line); }

// A wrong echo skips the remaining lines but returns only from this function; the calling test
// body goes on.
void Scenario::RunAll(const std::vector<std::pair<std::string, std::string>>& linesAndEchoes) {
  for (const auto& [line, echo] : linesAndEchoes) {
    ASSERT_EQ(Run(line), echo) << line;
  }
}

// With both flags zeroed first, a following Marked() reflects this line rather than earlier ones.
std::string Scenario::RunWithFlagsCleared(const std::string& line) {
  core::curest->needscalc = 0;
  core::curest->modified = 0;
  return Run(line);
}

// If the flags disagree the test fails but continues, and needscalc alone decides the answer.
bool Scenario::Marked() {
  EXPECT_EQ(core::curest->needscalc, core::curest->modified) << "needscalc and modified go together";
  return core::curest->needscalc != 0;
}

// An unknown name fails before the estimate is touched. For ModelKind 2 useamcf becomes 1,
// otherwise 0.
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
  core::ComponentRecord* c = test_support::AppendChild(core::curest, parent, name);
  EXPECT_NE(c, nullptr);
  return c;
}

void Scenario::MakeCurrent(core::ComponentRecord* component) { core::curest->curcomponent = component; }

}  // namespace cmdset_test
