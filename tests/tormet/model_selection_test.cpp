// The rows of the "Select Model" dialog and what closing it applies, as data:
// which models are listed and in what order, the texts of a row, and the
// reset of the histories when the family changes.
#include <algorithm>

#include "TormetFixture.h"
#include "core/DisplayNames.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "editor/ModelFileCommands.h"
#include "editor/ModelSelection.h"
#include "models/BuiltinModels.h"

namespace tormettest {
namespace {

// Checks the rows built by ModelListRows and the outcome of ApplyModelChoice, which takes the
// chosen model first and the model being left second. Each test starts with cocomo as the current
// model and a history list of its kind. Row tests read the list afresh after changing a record;
// choice tests then look at the state the choice touches: the current model, the histories and the
// message boxes shown. ThreeHistories depends on the one history that EnsureHistoryList has
// already put in the list.
class ModelSelection : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    modelfiles::SetCurrentModel(cocomo);
    ASSERT_TRUE(calibration::EnsureHistoryList(cocomo->ModelKind));
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& row : editor::ModelListRows()) names.push_back(row.texts[0]);
    return names;
  }
  static bool Listed(const std::string& name) {
    const auto names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // Three histories, the last one modified when asked.
  static void ThreeHistories(bool modified) {
    // One history is already there, so two more make 1 + 2 = 3. On an empty list the same loop
    // would leave two, and the size checks of the callers would fail.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(calibration::CreateHistory(2));
    // Every flag is cleared first, so that the last history alone decides whether the list counts
    // as modified.
    for (auto* h : calibration::Histories()) h->Modified = 0;
    calibration::Histories().back()->Modified = modified ? 1 : 0;
  }
};

// Names are compared in full: COCOMO_II.1997_Waterfall must be absent while
// COCOMO_II.2000_Waterfall is present. The shown names also keep the test from passing on an empty
// list.
TEST_F(ModelSelection, TheProgramsOwnModelsAreNotListed) {
  for (const char* hidden : {"APM_88", "ADA_87", "COCOMO_II.1997_Waterfall", "Early_Design.1997_Waterfall",
                             "COSYSMO 2005 Pre-release (ala SE Cost Workbook)"}) {
    EXPECT_FALSE(Listed(hidden)) << hidden;
  }
  for (const char* shown : {"COCOMO_85", "COCOMO_II.2000_Waterfall", "COSYSMO 2.0"}) EXPECT_TRUE(Listed(shown)) << shown;
}

// The COCOMO family first, then COSYSMO, each in catalogue order (the newest
// first), whatever order they were added in.
TEST_F(ModelSelection, CocomoModelsComeBeforeCosysmoModels) {
  ASSERT_TRUE(editor::CopyModel());  // Model1, a COCOMO II model, at the head
  const std::vector<editor::ModelListRow> rows = editor::ModelListRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().texts[0], "Model1");
  const auto firstCosysmo = std::find_if(rows.begin(), rows.end(), [](const auto& r) {
    return r.model->ModelKind == models::kModelKindCOSYSMO;
  });
  // Without a COSYSMO row the range below would be empty, and all_of is true for an empty range.
  ASSERT_NE(firstCosysmo, rows.end());
  EXPECT_TRUE(std::all_of(firstCosysmo, rows.end(),
                          [](const auto& r) { return r.model->ModelKind == models::kModelKindCOSYSMO; }));
}

TEST_F(ModelSelection, ARowShowsTheModelsTexts) {
  // The record is changed before the rows are built, because texts are made at that moment: text 1
  // follows Modified, text 6 the file name.
  cocomo->Modified = 1;
  cocomo->FileName = core::PadText255("/models/mine.mdl");
  const auto rows = editor::ModelListRows();
  // The row is found by its record and not by its name, so a copy with a similar name cannot be
  // taken for it.
  const auto row = std::find_if(rows.begin(), rows.end(), [this](const auto& r) { return r.model == cocomo; });
  ASSERT_NE(row, rows.end());
  EXPECT_EQ(row->texts[0], "COCOMO_II.2000_Waterfall");
  EXPECT_EQ(row->texts[1], "Yes");
  EXPECT_EQ(row->texts[4], core::ModelTypeShortName(cocomo->ModelKind));
  EXPECT_EQ(row->texts[6], "/models/mine.mdl");
  const auto builtIn = std::find_if(rows.begin(), rows.end(), [this](const auto& r) { return r.model == cosysmo; });
  ASSERT_NE(builtIn, rows.end());
  EXPECT_EQ(builtIn->texts[1], "");
  EXPECT_EQ(builtIn->texts[6], "Built in");
}

TEST_F(ModelSelection, AChangeOfFamilyAsksWhenAHistoryIsModifiedAndLeavesOneHistory1) {
  struct Case {
    bool modified;
    int16_t answer;
    bool asks;
    bool switched;
  } cases[] = {{true, platform::mrCancel, true, false}, {true, platform::mrOk, true, true},
               {false, platform::mrCancel, false, true}};
  for (const Case& c : cases) {
    // A case that switches leaves a single COSYSMO history behind, so each case rebuilds its own
    // three: reset, ensure the first one, add two.
    calibration::ResetHistories();
    ASSERT_TRUE(calibration::EnsureHistoryList(cocomo->ModelKind));
    ThreeHistories(c.modified);
    modelfiles::SetCurrentModel(cocomo);
    // The boxes of the previous case are dropped, so that the count below belongs to this choice
    // alone.
    boxes.Clear();
    boxes.Answer(c.answer);
    // In the third case Cancel is queued but no box appears, since no history is modified; the
    // switch goes through and the answer is not used.
    EXPECT_EQ(editor::ApplyModelChoice(cosysmo, cocomo), c.switched);
    EXPECT_EQ(boxes.Shown().size(), c.asks ? 1u : 0u);
    if (c.asks) {
      EXPECT_EQ(boxes.LastText(), "To switch models, we have to delete all of the current histories.\nIs that OK?");
    }
    EXPECT_EQ(modelfiles::CurrentModel(), c.switched ? cosysmo : cocomo);
    const auto& list = calibration::Histories();
    // Cancel must leave all three histories in place. The check is fatal because list[0] is read
    // next.
    ASSERT_EQ(list.size(), c.switched ? 1u : 3u);
    if (c.switched) {
      // The name is kept as a padded field, so the trailing filler is cut before comparing.
      EXPECT_EQ(core::TrimTrailing(core::FieldText(list[0]->Name)), "History1");
      EXPECT_EQ(list[0]->ModelKind, models::kModelKindCOSYSMO);
      EXPECT_EQ(list[0]->Modified, 0);
      EXPECT_EQ(calibration::CurrentHistory(), list[0]);
    }
  }
}

// The last history is modified, yet nothing is asked: the question depends on a change of family,
// and both models here belong to COCOMO.
TEST_F(ModelSelection, WithinTheFamilyTheHistoriesStay) {
  ThreeHistories(true);
  models::ModelRecord* other = models::FindModelByName("COCOMO_85");
  EXPECT_TRUE(editor::ApplyModelChoice(other, cocomo));
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(modelfiles::CurrentModel(), other);
  EXPECT_EQ(calibration::Histories().size(), 3u);
}

}  // namespace
}  // namespace tormettest
