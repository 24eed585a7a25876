// The history editor's own changes mark the history modified.
#include "CalibrationTestSupport.h"
#include "calibration/HistoryEditor.h"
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

// A memo line keeps its first 150 characters, as many of them whole as the
// line's 150 bytes hold.
TEST_F(Editor, DescriptionLinesKeepWholeCharacters) {
  for (int bytes = 1; bytes <= 4; ++bytes) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes a character");
    calibration::SaveHistoryDescription({test_support::WideText(bytes, 160), "next"});
    const std::vector<std::string> back = calibration::LoadHistoryDescription();
    EXPECT_EQ(back[0], test_support::WideText(bytes, 150 / static_cast<size_t>(bytes)));
    EXPECT_EQ(back[1], "next");
  }
}

}  // namespace
}  // namespace calibration_test
