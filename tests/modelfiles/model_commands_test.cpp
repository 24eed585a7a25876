// The model commands DBLOAD, DBSELECT, DBDELETE, ALLDBDELETE, DBDEFAULTS and
// DBSKIP on the catalogue of built-in models and one estimate.
#include "ModelFileTestSupport.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Globals.h"
#include "core/UiState.h"
#include "models/Catalogue.h"
#include "models/ModelCommands.h"

namespace modelfile_test {
namespace {

// The starting model of the reuse tests. Its five reuse classes stand in another order than the
// six of COSYSMO 2.0, so a switch between the two has to move sizes by class name and not by
// position.
constexpr const char* kWithReuse = "COSYSMO 2005 Initial Calibration -- with Reuse";

// The commands work on global state: the model catalogue, the default model of each family, the
// current estimate and the last error code. Each test starts from the built-in catalogue and one
// estimate on COCOMO_II.2000_Waterfall, runs commands, and then checks that state and the message
// boxes.
class ModelCommands : public ModelFileTest {
 protected:
  void SetUp() override {
    ModelFileTest::SetUp();
    core::ResetEstimateModule();
    core::ResetComponentModule();
    core::ResetUiState();
    models::ResetModelCommands();
    core::SkipRememberModels = false;
    // The order matters: the defaults are chosen from the built-in models, and the estimate
    // created afterwards starts out with a default model.
    ASSERT_TRUE(models::BuildBuiltInModels());
    ASSERT_TRUE(models::ChooseStartupDefaults());
    core::EnsureEstimate();
    estimate_ = core::curest;
    ASSERT_NE(estimate_, nullptr);
    // Installed after the estimate exists, so fillIns_ counts the calls that the commands of a
    // test cause and none from the set-up.
    core::hooks().FillInEstimate = [this] { ++fillIns_; };
  }
  void TearDown() override {
    core::ResetEstimateModule();
    core::ResetComponentModule();
    models::ResetModelCommands();
    ModelFileTest::TearDown();
  }
  // Null gives "(none)", so a missing model shows up as a failed comparison and not as a crash.
  std::string Name(const ModelRecord* m) const { return m == nullptr ? "(none)" : Trimmed(m->ShortName); }
  // Counts 10, 20, 30, ... in reuse classes 1, 2, 3, ... of cell [1][1].
  void SizeTopByDrivers() {
    core::ComponentRecord* top = estimate_->topcomponent;
    top->sizedriversizing = 1;
    for (int k = 1; k <= 6; ++k) {
      // Count and distribution get the same value, so a test can see whether both move together
      // when the classes are rearranged.
      top->sizedrivercount[1][1][k] = 10.0 * k;
      top->sizedriverdist[1][1][k].shape = core::kShapePoint;
      top->sizedriverdist[1][1][k].pointValue = 10.0 * k;
    }
    // A marker far from cell [1][1]. It lies beyond the counts of the new model, and a conversion
    // must leave it alone.
    top->sizedrivercount[5][4][1] = 7;
  }
  // Writes a renamed copy of a catalogue model to a file in the test directory and returns its
  // path. The name must be in the catalogue, since the result of the search is dereferenced
  // unchecked.
  std::string SaveModel(const std::string& name, const std::string& file) {
    ModelRecord copy = *models::FindModelByName(name);
    // The copy must not keep the link into the catalogue's list. The "Loaded " prefix below lets a
    // test tell the model read from the file from the built-in one.
    copy.Next = nullptr;
    core::PadCopy("Loaded " + name, copy.ShortName);
    std::string path = dir_.File(file);
    EXPECT_TRUE(Write(copy, path));
    return path;
  }

  core::EstimateRecord* estimate_ = nullptr;
  int fillIns_ = 0;
};

TEST_F(ModelCommands, SelectChecksTheNameThenSwitchesTheEstimate) {
  // No model carries a name with a control character or a double quote, or
  // an empty one (blanks at its end do not count); any other name is looked
  // for. The box says the whole rule, which each name refused breaks.
  const std::string rule =
      " Invalid model name.  A model's name holds 1 to 255\n characters, not counting blanks at its end, none\n of "
      "them a double quote or a control character.";
  // The names of blanks and the empty name are refused alike, since blanks at the end do not count
  // and nothing else is left.
  for (const char* invalid : {"tab\there", "say \"hi\"", "  ", " ", ""}) {
    boxes_.Clear();
    models::DbSelectCommand(invalid);
    EXPECT_EQ(core::LastErrorCode(), 64) << invalid;
    EXPECT_EQ(boxes_.LastText(), rule) << "the rule, not the bare error";
  }
  // These names pass the rule and are merely absent, so they give 65 and not 64.
  for (const char* missing : {"No such model", "9lives", "{odd}", "Bob's"}) {
    models::DbSelectCommand(missing);
    EXPECT_EQ(core::LastErrorCode(), 65) << missing;
  }
  // None of the refused names has moved the estimate from its starting model.
  EXPECT_EQ(Name(estimate_->model), "COCOMO_II.2000_Waterfall");

  core::ClearLastErrorCode();
  // Cleared by hand, so the flags found set below can only come from the command.
  estimate_->modified = estimate_->needscalc = 0;
  core::RecalcNeeded = false;
  // The search ignores case. The estimate's file name field keeps the name as typed, behind a
  // colon, while the model keeps its own spelling.
  models::DbSelectCommand("cocomo_85");
  EXPECT_EQ(core::LastErrorCode(), -1);
  EXPECT_EQ(Name(estimate_->model), "COCOMO_85");
  EXPECT_EQ(estimate_->modelfilename.str(), core::FieldText(core::PadText255(":cocomo_85")));
  EXPECT_EQ(estimate_->modified, 1);
  EXPECT_EQ(estimate_->needscalc, 1);
  EXPECT_TRUE(core::RecalcNeeded);
  EXPECT_EQ(Name(models::GetDefaultCOCOMODatabase()), "COCOMO_85");
  EXPECT_EQ(fillIns_, 1);
}

TEST_F(ModelCommands, SelectCarriesSizesToReuseClassesOfTheSameName) {
  models::DbSelectCommand(kWithReuse);
  SizeTopByDrivers();
  boxes_.Clear();
  models::DbSelectCommand("COSYSMO 2.0");
  // Old classes New, Managed, Adopted, Modified, Deleted; new classes New,
  // Designed for Reuse, Modified, Deleted, Adopted, Managed.
  const auto& count = estimate_->topcomponent->sizedrivercount;
  // The sizes follow the names: Managed moves from class 2 to 6, Adopted from 3 to 5, Modified
  // from 4 to 3 and Deleted from 5 to 4. Designed for Reuse has no old counterpart and gets 0 with
  // the default distribution. The 60 in class 6 belonged to none of the five old classes and is
  // dropped.
  EXPECT_EQ(count[1][1][1], 10);
  EXPECT_EQ(count[1][1][2], 0);
  EXPECT_EQ(count[1][1][3], 40);
  EXPECT_EQ(count[1][1][4], 50);
  EXPECT_EQ(count[1][1][5], 30);
  EXPECT_EQ(count[1][1][6], 20);
  EXPECT_EQ(estimate_->topcomponent->sizedriverdist[1][1][6].pointValue, 20);
  EXPECT_EQ(estimate_->topcomponent->sizedriverdist[1][1][2], core::DefaultDistribution);
  EXPECT_EQ(count[5][4][1], 7) << "cells beyond the new counts stay";
  EXPECT_EQ(boxes_.LastText(),
            "The old model's reuse was based on\n        New\n        Managed\n        Adopted\n        Modified\n"
            "        Deleted\nThe new model's reuse is based on\n        New\n        Designed for Reuse\n"
            "        Modified\n        Deleted\n        Adopted\n        Managed\n"
            "We've converted the corresponding sizes, but you should check the results.");
  // The same model again: every class matches itself.
  boxes_.Clear();
  models::DbSelectCommand("COSYSMO 2.0");
  // One box appears even when nothing has to move.
  EXPECT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(count[1][1][3], 40);
}

TEST_F(ModelCommands, WhileAFileIsReadSelectTakesTheModelsCalculationModelAndConvertsNothing) {
  models::DbSelectCommand(kWithReuse);
  SizeTopByDrivers();
  // Set to a value other than the one expected at the end, so the 0 must come from the chosen
  // model.
  estimate_->calcmodel = 1;
  // Set only after the first selection and the sizes are in place, so it affects the second
  // selection alone. With it on, class 2 keeps its 20 although its name changes, and no box
  // appears.
  models::ReadingEstimateFile = true;
  boxes_.Clear();
  models::DbSelectCommand("COSYSMO 2.0");
  EXPECT_TRUE(boxes_.Shown().empty());
  EXPECT_EQ(estimate_->topcomponent->sizedrivercount[1][1][2], 20);
  EXPECT_EQ(estimate_->calcmodel, 0);
}

TEST_F(ModelCommands, DeleteRefusesModelsInUse) {
  // The literal is split because a hex escape takes every hex digit that follows: "\x01d" would be
  // the single character 0x1D.
  models::DbDeleteCommand("od\x01" "d");
  EXPECT_EQ(core::LastErrorCode(), 64);
  models::DbDeleteCommand("Nothing");
  EXPECT_EQ(core::LastErrorCode(), 65);
  boxes_.Clear();
  models::DbDeleteCommand("COCOMO_II.2000_Waterfall");
  EXPECT_EQ(core::LastErrorCode(), 63);
  EXPECT_EQ(boxes_.LastText(), " Can't delete the model because it is in use\n by an estimate.  Check the \"Names\" report.");
  // Drops the 63 of the refused deletion, so the -1 below speaks for the next command.
  core::ClearLastErrorCode();
  models::DbDeleteCommand("COSYSMO 2.0");
  EXPECT_EQ(core::LastErrorCode(), -1);
  EXPECT_EQ(models::FindModelByName("COSYSMO 2.0"), nullptr);
  // The deleted model was also the default of its family. The getter only reports that there is
  // none now, while the Ensure call brings the model back.
  EXPECT_EQ(models::GetDefaultCOSYSMODatabase(), nullptr);
  EXPECT_EQ(Name(models::EnsureDefaultCOSYSMODatabase()), "COSYSMO 2.0");
}

TEST_F(ModelCommands, DeletingEveryUnusedModelKeepsTheOneInUseAndDefaultsComeBack) {
  models::DeleteUnusedModels();
  EXPECT_EQ(CatalogueSize(), 1);
  EXPECT_EQ(Name(models::ModelList), "COCOMO_II.2000_Waterfall");
  EXPECT_EQ(models::GetDefaultCOSYSMODatabase(), nullptr);
  models::DbDefaultsCommand();
  EXPECT_EQ(Name(models::GetDefaultCOSYSMODatabase()), "COSYSMO 2.0");
  // The model in use, which was kept, and the COSYSMO default that was just restored. The other
  // built-in models stay deleted.
  EXPECT_EQ(CatalogueSize(), 2);
}

TEST_F(ModelCommands, SkipSuppressesTheQuestionAtExit) {
  // SetUp turned the flag off, so finding it on proves the command's effect.
  models::DbSkipCommand();
  EXPECT_TRUE(core::SkipRememberModels);
}

TEST_F(ModelCommands, LoadPutsTheModelToUseInItsFamily) {
  std::string path = SaveModel("COCOMO_85", "c85.mdl");
  models::DbLoadCommand(path);
  EXPECT_EQ(core::LastErrorCode(), -1);
  EXPECT_EQ(Name(estimate_->model), "Loaded COCOMO_85");
  EXPECT_EQ(Name(models::GetDefaultCOCOMODatabase()), "Loaded COCOMO_85");
  // For a model read from a file, the estimate takes the model's file name, not the colon form
  // that a selection stores.
  EXPECT_EQ(estimate_->modelfilename.str(), core::FieldText(estimate_->model->FileName));
  EXPECT_EQ(estimate_->needscalc, 1);
  EXPECT_EQ(fillIns_, 1);
}

TEST_F(ModelCommands, LoadOfTheOtherFamilyOnlyMakesItTheDefault) {
  std::string path = SaveModel("COSYSMO 2.0", "cosysmo.mdl");
  boxes_.Clear();
  models::DbLoadCommand(path);
  // A model of the other family becomes its family's default, but the estimate keeps its own model
  // and the box says why.
  EXPECT_EQ(Name(estimate_->model), "COCOMO_II.2000_Waterfall");
  EXPECT_EQ(Name(models::GetDefaultCOSYSMODatabase()), "Loaded COSYSMO 2.0");
  EXPECT_EQ(boxes_.LastText(),
            "The model has been loaded.  But, the current estimate is not using it -- \n"
            "because the estimate is based on COCOMO and the model is for COSYSMO.");
}

TEST_F(ModelCommands, LoadingACosysmoModelCarriesTheSizesToItsReuseClasses) {
  models::DbSelectCommand(kWithReuse);
  SizeTopByDrivers();
  std::string path = SaveModel("COSYSMO 2.0", "cosysmo.mdl");
  models::DbLoadCommand(path);
  EXPECT_EQ(Name(estimate_->model), "Loaded COSYSMO 2.0");
  // Loading converts as selecting does: the 20 of Managed moves from class 2 to class 6, and class
  // 2, now Designed for Reuse, is emptied.
  EXPECT_EQ(estimate_->topcomponent->sizedrivercount[1][1][6], 20);
  EXPECT_EQ(estimate_->topcomponent->sizedrivercount[1][1][2], 0);
}

TEST_F(ModelCommands, AFailedLoadChangesNothing) {
  int models = CatalogueSize();
  models::DbLoadCommand(dir_.File("missing"));
  EXPECT_EQ(core::LastErrorCode(), 24);
  std::string path = SaveModel("COCOMO_85", "c85.mdl");
  std::string bytes = ReadBytes(path);
  // Changes one digit of the saved text, so the content no longer agrees with its checksum. The
  // pattern has to occur in the file, because the result of find is used as an index unchecked.
  bytes[bytes.find("5 152")] = '6';
  WriteBytes(path, bytes);
  models::DbLoadCommand(path);
  EXPECT_EQ(core::LastErrorCode(), 26);
  // Covers both failures, the missing file and the altered one: neither adds a model to the
  // catalogue.
  EXPECT_EQ(CatalogueSize(), models);
  EXPECT_EQ(Name(estimate_->model), "COCOMO_II.2000_Waterfall");
}

TEST_F(ModelCommands, AMissingModelOfAnEstimateFileCanBeReplacedByTheDefault) {
  models::ReadingEstimateFile = true;
  models::EstimateFileType = 997;
  // Answers are used up in the order in which the boxes appear, so they must be queued before the
  // command and in this sequence.
  boxes_.Answer(platform::mrOk);  // the file-not-found box
  boxes_.Answer(platform::mrOk);  // question 8
  models::DbLoadCommand(dir_.File("gone.mdl"));
  // Once the question is answered with OK, the missing file no longer counts as an error, and the
  // default model takes its place.
  EXPECT_EQ(core::LastErrorCode(), -1);
  EXPECT_EQ(Name(estimate_->model), "COSYSMO 2.0");
  ASSERT_EQ(boxes_.Shown().size(), 3u);
  EXPECT_EQ(boxes_.Shown()[1].text, " Can't load model required by estimate.  OK to continue with LOAD?");
  EXPECT_EQ(boxes_.Shown()[2].text,
            " Assigned default model to new estimate.\n It may use different equations && CDs.  Beware!");

  boxes_.Clear();
  boxes_.Answer(platform::mrOk);
  // Cancelling the question keeps error 24, and the third box, which announces the default model,
  // does not appear.
  boxes_.Answer(platform::mrCancel);
  models::DbLoadCommand(dir_.File("gone.mdl"));
  EXPECT_EQ(core::LastErrorCode(), 24);
  EXPECT_EQ(boxes_.Shown().size(), 2u);
}

}  // namespace
}  // namespace modelfile_test
