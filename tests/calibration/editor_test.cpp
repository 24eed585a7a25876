// The history editor's own changes mark the history modified.
#include "CalibrationTestSupport.h"
#include "calibration/HistoryEditor.h"
#include "calibration/HistoryFile.h"
#include "core/Messages.h"
#include "support/WideText.h"

namespace calibration_test {
namespace {

class Editor : public CalibrationTest {
 protected:
  void SetUp() override {
    CalibrationTest::SetUp();
    ASSERT_TRUE(calibration::EnsureHistoryList(0));
    h_ = calibration::CurrentHistory();
    ASSERT_EQ(h_->Modified, 0);
  }
  HistoryRecord* h_ = nullptr;
};

TEST_F(Editor, ButtonsMarkTheHistoryModified) {
  calibration::SetCurrentHistoryMode(2);
  EXPECT_EQ(h_->Mode, 2);
  EXPECT_EQ(calibration::CalibrationMode(), 2);
  EXPECT_EQ(h_->Modified, 1);
  h_->Modified = 0;
  calibration::SetCurrentHistoryScaleRating(4, 6);
  EXPECT_EQ(h_->ScaleRatings[4], 6);
  EXPECT_EQ(h_->Modified, 1);
  // A modified history is no longer dropped silently.
  ASSERT_TRUE(calibration::AppendNewHistory(0));
  EXPECT_EQ(calibration::Histories().size(), 2u);
}

TEST_F(Editor, DescriptionKeepsFortyLinesOf150) {
  std::vector<std::string> memo(45, "line");
  memo[0] = std::string(200, 'x');
  calibration::SaveHistoryDescription(memo);
  EXPECT_EQ(h_->Modified, 1);
  std::vector<std::string> back = calibration::LoadHistoryDescription();
  ASSERT_EQ(back.size(), 40u);
  EXPECT_EQ(back[0], std::string(150, 'x'));
  EXPECT_EQ(back[39], "line");
  // Saving what is there changes nothing and marks nothing.
  h_->Modified = 0;
  calibration::SaveHistoryDescription(back);
  EXPECT_EQ(h_->Modified, 0);
}

// A memo line keeps its first 150 characters of any width, whole, and so
// does the history file it is saved in; a description of wide characters
// holds as many whole lines as the record's 6,000 bytes take.
TEST_F(Editor, DescriptionLinesKeep150CharactersOfEveryWidth) {
  const std::string path = dir_.File("wide.hst");
  for (int bytes = 1; bytes <= 4; ++bytes) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes a character");
    const std::string line = test_support::WideText(bytes, 150);
    calibration::SaveHistoryDescription({test_support::WideText(bytes, 160), "next", "", "  after a blank line"});
    const std::vector<std::string> expected = {line, "next", "", "  after a blank line"};
    std::vector<std::string> back = calibration::LoadHistoryDescription();
    ASSERT_EQ(back.size(), 40u);
    EXPECT_EQ(std::vector<std::string>(back.begin(), back.begin() + 4), expected);
    EXPECT_EQ(back[4], "");
    ASSERT_TRUE(calibration::SaveHistoryAs(path));
    calibration::ResetHistories();
    calibration::ReadHistoryFile(path);
    ASSERT_EQ(core::LastErrorCode(), -1);
    back = calibration::LoadHistoryDescription();
    EXPECT_EQ(std::vector<std::string>(back.begin(), back.begin() + 4), expected);
  }
  // Forty lines of 150 four-byte characters: nine whole lines and the tenth
  // cut on a whole character fill the 6,000 bytes, each line ended.
  calibration::SaveHistoryDescription(std::vector<std::string>(40, test_support::WideText(4, 150)));
  const std::vector<std::string> back = calibration::LoadHistoryDescription();
  for (int k = 0; k < 9; ++k) EXPECT_EQ(back[k], test_support::WideText(4, 150)) << k;
  EXPECT_EQ(back[9], test_support::WideText(4, (6000 - 9 * 601 - 1) / 4));
  EXPECT_EQ(back[10], "");
}

}  // namespace
}  // namespace calibration_test
