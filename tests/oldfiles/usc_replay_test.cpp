// USC COCOMO II projects imported through the real commands: the estimate,
// its tree and its values, the model selected as DBSELECT selects it (also
// from a COSYSMO estimate), and a refused value that leaves no estimate behind.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Program.h"
#include "UscFixtures.h"
#include "commands/CommandQueue.h"
#include "commands/UscImport.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "models/Catalogue.h"
#include "support/TempDir.h"

namespace {

using namespace oldfiles_test;
namespace fs = std::filesystem;

class UscReplayTest : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    commands::RealDoCommand("");  // the start-up estimate
    path_ = (test_support::NewTestFolder("pelmar_usc_replay_") / "project.est").string();
  }
  void TearDown() override {
    fs::remove_all(fs::path(path_).parent_path());
    StartedProgram::TearDown();
  }
  bool Import(const UscProjectSpec& project) {
    std::ofstream(path_, std::ios::binary) << UscFileText(project);
    boxes_.Clear();
    return commands::ImportUSCFile(path_);
  }
  std::string path_;
};

UscModuleSpec Module(const std::string& name, const std::string& linesOfCode) {
  UscModuleSpec m;
  m.name = name;
  m.linesOfCode = linesOfCode;
  return m;
}

TEST_F(UscReplayTest, ThreeModulesBuildATreeBelowATopNamedAfterTheEstimate) {
  UscProjectSpec project;
  project.modules = {Module("Alpha", "1000"), Module("Beta", "2000"), Module("Gamma", "3000")};
  project.modules[0].laborRate = "7000";
  project.modules[1].volatility = "15";
  project.modules[1].postArchitecture = "4 2 2 2 2 2 2 2 2 2 2 2 2 2 2 0 2 2 2";  // RELY very high, SCED very low
  ASSERT_TRUE(Import(project)) << ::testing::PrintToString(BoxTexts());
  EXPECT_EQ(core::LastErrorCode(), -1);
  const core::EstimateRecord& e = *core::curest;
  EXPECT_EQ(e.name.str(), "Imported");
  EXPECT_EQ(Trimmed(e.model->ShortName), "COCOMO_II.2000_Waterfall");
  EXPECT_EQ(Trimmed(e.modelfilename.view()), Trimmed(e.model->FileName));
  const core::ComponentRecord* top = e.topcomponent;
  EXPECT_EQ(top->name.str(), "Imported");
  EXPECT_EQ(e.curcomponent, top) << "the import ends at the top component";
  ASSERT_EQ(ChildNames(top), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  const core::ComponentRecord* alpha = top->firstchild;
  const core::ComponentRecord* beta = alpha->nextsibling;
  EXPECT_EQ(alpha->dsi, 1000);
  EXPECT_EQ(beta->dsi, 2000);
  EXPECT_EQ(beta->nextsibling->dsi, 3000);
  EXPECT_EQ(alpha->costinherit[0], 0);
  EXPECT_EQ(alpha->costperpm[0], 7000);
  EXPECT_EQ(alpha->costinherit[5], 1) << "P5 gets no cost";
  EXPECT_EQ(beta->brakinherit, 0);
  EXPECT_EQ(beta->brak, 15);
  EXPECT_EQ(beta->drivers->devrating[7], 5) << "RELY very high";
  EXPECT_EQ(top->drivers->devinherit[9], 0) << "SCED from the first module";
  EXPECT_EQ(top->drivers->devrating[9], 3) << "nominal, not the second module's very low";
  EXPECT_EQ(e.prec, 4);
  EXPECT_EQ(e.flex, 3);
  EXPECT_EQ(e.resl, 5);
  EXPECT_EQ(e.team, 2);
  EXPECT_EQ(e.pmat, 6);
}

TEST_F(UscReplayTest, OneModuleGivesOnlyTheTopComponentNamedAfterIt) {
  UscProjectSpec project;
  project.header = kHeader2003;
  project.modules = {Module("Payroll", "4500")};
  ASSERT_TRUE(Import(project)) << ::testing::PrintToString(BoxTexts());
  const core::EstimateRecord& e = *core::curest;
  EXPECT_EQ(e.name.str(), "Imported");
  EXPECT_EQ(e.comment.str(), "A project from the USC tool");
  EXPECT_EQ(e.topcomponent->name.str(), "Payroll");
  EXPECT_EQ(e.topcomponent->firstchild, nullptr);
  EXPECT_EQ(e.topcomponent->dsi, 4500);
}

// A COSYSMO estimate is current: the import's estimate starts as a COSYSMO
// estimate too, and must take the COCOMO II model as DBSELECT gives it, with
// the TEAM keyword then meaning the scale factor.
TEST_F(UscReplayTest, TheModelIsSelectedAsDbselectDoesAlsoFromACosysmoEstimate) {
  core::EstimateRecord* cosysmo = core::NewEstimate(3);
  ASSERT_NE(cosysmo, nullptr);
  cosysmo->name = "Systems";
  core::EstimateList->next = cosysmo;
  core::curest = cosysmo;
  core::NewFirstComponent();
  UscProjectSpec project;
  project.model = "0";
  ASSERT_TRUE(Import(project)) << ::testing::PrintToString(BoxTexts());
  const core::EstimateRecord& e = *core::curest;
  EXPECT_EQ(e.name.str(), "Imported");
  EXPECT_EQ(Trimmed(e.model->ShortName), "Early_Design.2000_Waterfall");
  EXPECT_EQ(Trimmed(e.modelfilename.view()), Trimmed(e.model->FileName));
  EXPECT_EQ(e.team, 2);
  EXPECT_EQ(models::GetDefaultCOCOMODatabase(), e.model);
}

// The file is well formed: the user is told of the value refused (error 17,
// in its own box) and that the estimate the import made was removed.
TEST_F(UscReplayTest, ARefusedValueLeavesTheEstimatesAsTheyWere) {
  const EstimateListState before = CurrentEstimateList();
  UscProjectSpec project;
  project.modules = {Module("Alpha", "1000"), Module("Beta", "2000")};
  project.modules[1].laborRate = "1000000";  // RQCOST takes at most 999,999
  ASSERT_FALSE(Import(project));
  EXPECT_EQ(core::LastErrorCode(), 17);
  EXPECT_EQ(CurrentEstimateList(), before);
  ASSERT_EQ(BoxTexts().size(), 2u) << ::testing::PrintToString(BoxTexts());
  EXPECT_EQ(BoxTexts()[0], core::ErrorMessageText(17));
  EXPECT_EQ(BoxTexts()[1], "The import of " + path_ +
                               " stopped at a value of the file that was refused: the labor rate 1000000 of module 2 "
                               "\"Beta\".\r"
                           "The estimate \"Imported\" that the import made has been removed.");
}

// A project without a name goes into the current estimate, which keeps what
// the import set before the refusal; the box says so.
TEST_F(UscReplayTest, ARefusedValueOfAProjectWithoutANameNamesTheEstimateThatKeepsTheRest) {
  UscProjectSpec project;
  project.name = "";
  project.modules = {Module("Alpha", "1000")};
  project.modules[0].laborRate = "1000000";
  ASSERT_FALSE(Import(project));
  EXPECT_EQ(core::LastErrorCode(), 17);
  EXPECT_EQ(boxes_.LastText(), "The import of " + path_ +
                                   " stopped at a value of the file that was refused: the labor rate 1000000 of "
                                   "module 1 \"Alpha\".\r"
                                   "What the import set before it stays in the estimate \"" +
                                   core::curest->name.str() + "\".");
}

}  // namespace
