// A model saved by the model editor as a whole model file is read by the
// estimation program's loader without a checksum error, and a 100,000 SLOC
// estimate on it calculates as it does on the model it was saved from.
#include "TormetFixture.h"
#include "core/Calculate.h"
#include "core/Results.h"
#include "editor/ModelFileCommands.h"
#include "modelfiles/ModelFileReader.h"
#include "support/TempDir.h"

namespace tormettest {
namespace {

struct Figures {
  float nominal;
  float development;
  float completion;
};

class SavedModelEstimate : public TormetModelsTest {
 protected:
  // The estimate on the model, calculated by the estimation program.
  static Figures Calculate(models::ModelRecord* model) {
    core::EnsureEstimate();
    core::curest->model = model;
    core::ComponentRecord* top = core::curest->topcomponent;
    top->slocdist = core::DistributionRecord{};
    top->slocdist.pointValue = 100000;
    top->dsi = 100000;
    bool failed = true;
    core::CalculateEstimate(failed);
    EXPECT_FALSE(failed);
    return {core::curest->nominalpdtop5, static_cast<float>(core::PhaseRangeEffort(1, 5)), core::curest->completion};
  }
  test_support::TempDir dir{"saved_model_"};
};

TEST_F(SavedModelEstimate, TheSavedModelLoadsAndCalculatesAsTheBuiltIn) {
  for (const char* name : {"COCOMO_II.2000_Waterfall", "COCOMO_85"}) {
    SCOPED_TRACE(name);
    models::ModelRecord& builtIn = Edit(name);
    const std::string path = dir.File(std::string(name) + ".mdl");
    ASSERT_TRUE(editor::SaveModelAs(path));
    // From here on the estimation program reads and calculates.
    core::ResetProgramProfile();
    core::BuildMessageTables();
    core::ResetMessages();
    const models::LoadResult loaded = modelfiles::DBLoad(path);
    ASSERT_EQ(loaded.error, 0) << core::LastErrorCode();
    ASSERT_NE(loaded.model, nullptr);
    const Figures expected = Calculate(&builtIn);
    const Figures actual = Calculate(loaded.model);
    EXPECT_GT(expected.development, 0);
    EXPECT_EQ(actual.nominal, expected.nominal);
    EXPECT_EQ(actual.development, expected.development);
    EXPECT_EQ(actual.completion, expected.completion);
    editor::InstallTormetProfile();
    core::BuildMessageTables();
  }
}

}  // namespace
}  // namespace tormettest
