// Shared routines that ask the program profile which model decides: the
// edited model in the model editor, the current estimate's model in the
// estimation program.
#include "core/EstimateDisplay.h"
#include "models/BuiltinModels.h"
#include "TormetFixture.h"

namespace tormettest {
namespace {

using SharedVariants = TormetModelsTest;

// A COCOMO model shows whole numbers with halves going to the even neighbour, so 2.5 gives 2 and
// 3.5 gives 4; a COSYSMO model keeps the decimal asked for.
TEST_F(SharedVariants, SizesAreFormattedByTheEditedModelWithoutAnEstimate) {
  struct Case {
    bool cosysmoModel;
    double value;
    const char* text;
    const char* grouped;
  } cases[] = {
      {false, 2.5, "    2", "      2"},
      {false, 3.5, "    4", "      4"},
      {false, 12345.6, "12346", "  12,346"},
      {true, 2.5, "  2.5", "    2.5"},
  };
  // There must be no estimate here, so that the edited model alone can decide the format.
  ASSERT_EQ(core::curest, nullptr);
  for (const Case& c : cases) {
    modelfiles::SetCurrentModel(c.cosysmoModel ? cosysmo : cocomo);
    EXPECT_EQ(core::FormatSize(5, 1, c.value), c.text) << c.value;
    EXPECT_EQ(core::FormatSizeGrouped(7, c.value), c.grouped) << c.value;
  }
  modelfiles::SetCurrentModel(nullptr);
  EXPECT_EQ(core::FormatSize(5, 1, 2.5), "  2.5") << "no model: decimals";
  modelfiles::SetCurrentModel(cocomo);
  // The COCOMO model is still the edited one, yet the decimals come back: under this profile the
  // edited model is not asked, and there is no estimate.
  core::InstallProgramProfile(core::PelmarProfile());
  EXPECT_EQ(core::FormatSize(5, 1, 2.5), "  2.5") << "the estimation program asks its estimate";
}

// The answer depends on the edited model: phases 0 and 7 take part for COCOMO but not for COSYSMO,
// and with no model the one asked about is off.
TEST_F(SharedVariants, PhasesTakePartByTheEditedModel) {
  EXPECT_FALSE(editor::ModelPhaseEnabled(1)) << "no model";
  modelfiles::SetCurrentModel(cocomo);
  EXPECT_TRUE(editor::ModelPhaseEnabled(0));
  EXPECT_TRUE(editor::ModelPhaseEnabled(4));
  EXPECT_FALSE(editor::ModelPhaseEnabled(5)) << "the Waterfall scheme has four development phases";
  EXPECT_TRUE(editor::ModelPhaseEnabled(7));
  modelfiles::SetCurrentModel(cosysmo);
  EXPECT_FALSE(editor::ModelPhaseEnabled(0));
  EXPECT_FALSE(editor::ModelPhaseEnabled(7));
}

}  // namespace
}  // namespace tormettest
