// Importing the result lines of an estimate file written by SAVE as a new
// history.
#include "CalibrationTestSupport.h"
#include "calibration/EstimateImport.h"
#include "calibration/HistoryEditor.h"
#include "support/StartedProgram.h"
#include "support/WideText.h"

namespace calibration_test {
namespace {

// Runs against the started program, because the files to import are written by its own SAVE
// command. Calibration mode is 1 and the current model a COCOMO II one, with the default history
// in the list.
class EstimateImport : public test_support::StartedProgram {
 protected:
  EstimateImport() : test_support::StartedProgram({.fixedClock = true, .startupEstimate = true}) {}
  void SetUp() override {
    test_support::StartedProgram::SetUp();
    calibration::ResetHistories();
    calibration::SetCalibrationMode(1);
    model_ = models::FindModelByName("COCOMO_II.2000_Waterfall");
    // Fatal, since the lines below read through the pointer; a failure in SetUp also keeps the
    // test body from running.
    ASSERT_NE(model_, nullptr);
    modelfiles::SetCurrentModel(model_);
    ASSERT_TRUE(calibration::EnsureHistoryList(model_->ModelKind));
  }
  void TearDown() override {
    // model_ is only borrowed from the model lookup. The current model is unset and the histories
    // are dropped before the base class takes the program down.
    modelfiles::SetCurrentModel(nullptr);
    calibration::ResetHistories();
    test_support::StartedProgram::TearDown();
  }
  // The start-up estimate with a size, saved by the estimation program.
  std::string Saved() {
    // Each call writes the same file again, so a test can change the estimate by command lines
    // first and then save it. RunLine gives "OK" for an accepted line.
    std::string path = dir_.File("est.pmt");
    EXPECT_EQ(test_support::RunLine("ndsi 20000"), "OK");
    EXPECT_EQ(test_support::RunLine("save \"" + path + "\""), "OK");
    return path;
  }
  // Clears the boxes and the error code first, so both describe this import alone; -1 means that
  // no error was set.
  int ImportFile(const std::string& path) {
    boxes_.Clear();
    core::ClearLastErrorCode();
    calibration::ImportEstimateFile(path);
    return core::LastErrorCode();
  }

  models::ModelRecord* model_ = nullptr;
  TempDir dir_;
};

TEST_F(EstimateImport, ASavedEstimateBecomesOneTaggedHistory) {
  std::string path = Saved();
  EXPECT_EQ(ImportFile(path), -1);
  // The untouched default history made way for the imported one.
  ASSERT_EQ(calibration::Histories().size(), 1u);
  const HistoryRecord& h = *calibration::CurrentHistory();
  EXPECT_EQ(Trimmed(h.Name), "Estimate1");
  EXPECT_EQ(h.Tagged, 1);
  EXPECT_EQ(h.ModelKind, 2);
  EXPECT_EQ(h.ActualSize, 20000.0);
  EXPECT_GT(h.ActualEffort, 0);
  // Only the first words are compared, as the rest of the message varies.
  EXPECT_EQ(boxes_.LastText().substr(0, 8), "Loaded: ");
}

// The estimate's ID and comment of wide characters reach the history with as
// many whole characters as its fields hold.
TEST_F(EstimateImport, WideTextsReachTheHistoryAsWholeCharacters) {
  // Four characters of 3 bytes make 12 bytes, but the ID field holds 4. One whole character fits,
  // and the byte left over is a blank, not the first part of the next character.
  EXPECT_EQ(test_support::RunLine("estid \"" + test_support::WideText(3, 4) + "\""), "OK");
  EXPECT_EQ(ImportFile(Saved()), -1);
  EXPECT_EQ(std::string(calibration::CurrentHistory()->Id.data(), 4), test_support::WideText(3, 1) + " ");
}

// A comment of the longest length, 255 characters of 1 to 4 bytes, becomes
// the description whole: its first line holds 150 characters of any width,
// the next line the rest.
TEST_F(EstimateImport, TheLongestCommentOfEveryWidthBecomesTheWholeDescription) {
  for (int bytes = 1; bytes <= 4; ++bytes) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes a character");
    // The list is started anew for each width, so every import meets the same untouched default
    // history.
    calibration::ResetHistories();
    ASSERT_TRUE(calibration::EnsureHistoryList(model_->ModelKind));
    const std::string comment = test_support::WideText(bytes, 255);
    ASSERT_EQ(test_support::RunLine("estcomment \"" + comment + "\""), "OK");
    ASSERT_EQ(ImportFile(Saved()), -1);
    const std::vector<std::string> lines = calibration::LoadHistoryDescription();
    // The limit counts characters, not bytes: 150 characters of 4 bytes take 600 bytes and still
    // form one line, with 105 characters left for the next.
    EXPECT_EQ(lines[0], test_support::WideText(bytes, 150));
    std::string whole;
    // Joining the lines must give the comment back exactly, so nothing is lost or added at the
    // break.
    for (const std::string& line : lines) whole += line;
    EXPECT_EQ(whole, comment);
  }
}

TEST_F(EstimateImport, ARefusedLineLeavesNoHistory) {
  std::string bytes = ReadBytes(Saved());
  // The line break before the number makes sure that 1002 is found at the start of a line and not
  // inside some value.
  std::size_t at = bytes.find("\r\n1002 ");
  ASSERT_NE(at, std::string::npos);
  // at + 2 skips that line break, and the length runs up to the next one, so just this line is
  // exchanged and its neighbours stay as saved.
  bytes.replace(at + 2, bytes.find("\r\n", at + 2) - at - 2, "1002 0");
  std::string path = dir_.File("bad.pmt");
  WriteBytes(path, bytes);
  EXPECT_EQ(ImportFile(path), 3);
  // The lines before the refused one had already been applied, so the history made for them must
  // be gone again.
  for (const HistoryRecord* h : calibration::Histories()) EXPECT_NE(Trimmed(h->Name), "Estimate1");
  // The half-made history went without question 1.
  for (const auto& box : boxes_.Shown()) EXPECT_NE(box.type, platform::DialogType::Confirmation) << box.text;
}

TEST_F(EstimateImport, FilesThatAreNotEstimatesOfTheFamily) {
  struct Case {
    std::string bytes;
    int error;
    std::string message;
  };
  // Only the first file ends in an error code; the others are turned down by a message with the
  // code left at -1. The last text is just the beginning of its message.
  const std::vector<Case> cases = {
      {"set auto off\r\n", 32, ""},
      {".PELMAR 6.00", -1, "Tormet no longer supports V6 estimate files."},
      {"997 Type:\r\n", -1, "The estimate file didn't match the current database.\nNo history has been created."},
      {"998 Type:\r\nestcreate \"X\"\r\n", -1, "No history information found in: "},
  };
  for (const Case& c : cases) {
    std::string path = dir_.File("other.pmt");
    WriteBytes(path, c.bytes);
    std::size_t before = calibration::Histories().size();
    EXPECT_EQ(ImportFile(path), c.error) << c.bytes;
    // An empty message means that the case makes no claim about the boxes.
    if (!c.message.empty()) {
      EXPECT_EQ(boxes_.LastText().substr(0, c.message.size()), c.message) << c.bytes;
    }
    // The count may fall but must not grow, so a refused file leaves no extra history behind.
    EXPECT_LE(calibration::Histories().size(), before) << c.bytes;
  }
  EXPECT_EQ(ImportFile(dir_.File("missing.pmt")), 24);
}

TEST_F(EstimateImport, AnEmbeddedEstimateUnderCocomo81IsImportedUntagged) {
  std::string bytes = ReadBytes(Saved());
  std::size_t at = bytes.find("\r\n1030 ");
  ASSERT_NE(at, std::string::npos);
  // Sets the development mode in the saved file to embedded, which the history records as mode 2.
  bytes.replace(at + 2, bytes.find("\r\n", at + 2) - at - 2, "1030 e");
  std::string path = dir_.File("embedded.pmt");
  WriteBytes(path, bytes);
  modelfiles::SetCurrentModel(models::FindModelByName("COCOMO_85"));
  // Histories are tagged on import when their mode is the calibration mode; 2 is not 0, so this
  // one stays untagged.
  calibration::SetCalibrationMode(0);
  EXPECT_EQ(ImportFile(path), -1);
  EXPECT_EQ(calibration::CurrentHistory()->Mode, 2);
  EXPECT_EQ(calibration::CurrentHistory()->Tagged, 0);
}

// An estimate of each development mode, saved by the estimation program,
// becomes a history of that mode: a history records the mode of its project,
// not the model's default mode.
TEST_F(EstimateImport, AnEstimateOfEachModeBecomesAHistoryOfThatMode) {
  struct Case {
    const char* model;
    const char* mode;
    int history;
  };
  const Case cases[] = {{"COCOMO_87", "organic", 0},  {"COCOMO_87", "semidetached", 1}, {"COCOMO_87", "embedded", 2},
                        {"APM_88", "organic", 0},     {"APM_88", "semidetached", 1},    {"APM_88", "embedded", 2},
                        {"REVIC_9.2", "embedded", 2}};
  // One current model serves all cases although the estimates come from other models: what must
  // agree is the family, not the model itself.
  modelfiles::SetCurrentModel(models::FindModelByName("COCOMO_85"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + ", " + c.mode);
    const std::string path = dir_.File(std::string(c.model) + "_" + c.mode + ".pmt");
    // The order counts: the model is selected before its mode is set, and the file is saved once
    // mode and size are in place.
    for (const std::string& line : {std::string("dbselect ") + c.model, std::string("mode ") + c.mode,
                                    std::string("ndsi 20000"), "save \"" + path + "\""}) {
      // Stops at a refused line, as the import below would otherwise run on a file that does not
      // have the mode of the case.
      ASSERT_EQ(test_support::RunLine(line), "OK") << line;
    }
    EXPECT_EQ(ImportFile(path), -1);
    // Histories of earlier cases are not cleared in between; the import makes its own history
    // current, so that is the one to look at.
    EXPECT_EQ(calibration::CurrentHistory()->Mode, c.history);
  }
}

}  // namespace
}  // namespace calibration_test
