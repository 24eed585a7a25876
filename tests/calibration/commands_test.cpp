// The calibration commands, the results window's texts, copying the fitted
// equation into the model, and the tag commands.
#include "CalibrationTestSupport.h"
#include "calibration/CalibrationCommands.h"
#include "calibration/HistoryTags.h"

namespace calibration_test {
namespace {

using calibration::CalibrationResultAt;

// Checks what the user gets from the calibration commands: the texts of the results window, error
// boxes, the model after a fitted equation is copied into it, and the tags on the histories. The
// results sit in slots picked by calibration mode and equation, 0 for effort and 1 for schedule.
// Some tests fill a slot by running a command on histories, others write the slot directly, so
// that texts and copying are checked without a fit. SetUp starts each test in mode 0 with the
// effort equation shown.
class Commands : public CalibrationTest {
 protected:
  void SetUp() override {
    CalibrationTest::SetUp();
    calibration::SetCalibrationMode(0);
    calibration::SetShownEquation(0);
  }
  void UseCocomoII() {
    // UseModel rebuilds the COCOMO 85 base, then runs these builders in order on the same record,
    // so each starts from what the one before left.
    UseModel(models::BuildCOCOMO87Model, {models::BuildCOCOMOII1997Model, models::BuildCOCOMOII2000Model});
  }
};

TEST_F(Commands, BeforeAnyCalibrationTheSourcesShowDashes) {
  calibration::ResultsTexts t = calibration::CalibrationResultsTexts(0);
  EXPECT_EQ(t.constantSource, "---");
  EXPECT_EQ(t.exponentSource, "---");
  EXPECT_EQ(t.used, "0");
}

TEST_F(Commands, ResultsTextsOfTheReferenceFixture) {
  AddAll(ReferenceProjects());
  ASSERT_TRUE(calibration::CalibrateCommand(2));
  EXPECT_EQ(calibration::ShownEquation(), 0);
  calibration::ResultsTexts t = calibration::CalibrationResultsTexts(0);
  // The texts round the fit: a constant of 3.09918 shows as 3.0992, an r squared of 0.9827 as 0.98
  // and a standard error of 29.319 as 29.
  EXPECT_EQ(t.equation, "Effort = EAF *    3.0992 * (Size)");
  EXPECT_EQ(t.exponentLabel, "  1.0500 + 0.00 * SFs / 100");
  EXPECT_EQ(t.calibrationMode, "Organic");
  EXPECT_EQ(t.used, "3");
  EXPECT_EQ(t.constantSource, "Constant Calibration -- COCOMO 81 Style");
  EXPECT_EQ(t.exponentSource, "COCOMO_85");
  EXPECT_EQ(t.rSquared, "0.98");
  EXPECT_EQ(t.standardError, "29");

  // Method 4 fits the schedule, so the command also switches the shown equation. H4 has no size
  // but does have effort and duration, so four histories count here against three above.
  ASSERT_TRUE(calibration::CalibrateCommand(4));
  EXPECT_EQ(calibration::ShownEquation(), 1);
  t = calibration::CalibrationResultsTexts(1);
  EXPECT_EQ(t.equation, "Schedule =    2.9879 * (Effort)");
  EXPECT_EQ(t.constantSource, "Constant && ExponentCalibration");
  EXPECT_EQ(t.exponentSource, "Constant && Exponent Calibration");
  EXPECT_EQ(t.used, "4");
}

TEST_F(Commands, PersonHoursShowTheConstantPerHour) {
  modelfiles::SetEffortInPersonHours(true);
  CalibrationResultAt(0, 0).Constant = 2.94f;
  // 2.94 person-months times 152 hours a month is 446.88.
  EXPECT_EQ(calibration::CalibrationResultsTexts(0).equation, "Effort = EAF *  446.8800 * (Size)");
  CalibrationResultAt(0, 1).Constant = 2.5f;
  CalibrationResultAt(0, 1).Exponent = 0.5f;
  // Here effort is the input: (hours / 152) ^ 0.5 moves 152 ^ 0.5 into the constant, so 2.5
  // becomes about 0.2028.
  EXPECT_NEAR(calibration::DisplayedConstant(1), 2.5 / std::sqrt(152.0), 1e-5);
}

TEST_F(Commands, BadDataIsReportedByEquation) {
  struct Case {
    int method;
    std::string text;
  };
  AddAll({{"A", 10000, 50, 12}, {"B", 20000, 50, 12}, {"C", 40000, 50, 12}});
  const std::vector<Case> cases = {
      {2, "Bad data.  Do all the data points have the same Actual Effort?"},
      {5, "Bad data.  Do all the data points have the same Actual Duration?"},
  };
  for (const Case& c : cases) {
    boxes_.Clear();
    // The command turns the bad data into an error box and a false return; RunCalibrationMethod
    // called directly throws instead.
    EXPECT_FALSE(calibration::CalibrateCommand(c.method));
    EXPECT_EQ(boxes_.LastText(), c.text);
    EXPECT_EQ(boxes_.Shown().back().type, platform::DialogType::Error);
  }
}

TEST_F(Commands, CopyEquationUnderCocomo81WritesTheCalibrationModeOnly) {
  // A copy by value, so the writes below leave it alone.
  auto before = model_->Equations;
  CalibrationResultAt(0, 0).Constant = 2.94f;
  CalibrationResultAt(0, 0).Exponent = 1.1f;
  calibration::CopyEquationToCurrentModel();
  EXPECT_EQ(model_->Equations[0][0][0], 2.94f);
  EXPECT_EQ(model_->Equations[0][0][1], 1.1f);
  EXPECT_EQ(model_->Equations[0][1], before[0][1]);
  EXPECT_EQ(model_->Equations[1], before[1]);
  EXPECT_EQ(model_->Modified, 1);
}

TEST_F(Commands, CopyEquationUnderCocomoIIWritesEveryMode) {
  UseCocomoII();
  calibration::SetCalibrationMode(1);
  // Cleared after the builders, so a mark seen later can only come from the copying.
  model_->Modified = 0;
  CalibrationResultAt(1, 0).Constant = 0;  // nothing fitted: nothing copied
  auto before = model_->Equations;
  calibration::CopyEquationToCurrentModel();
  EXPECT_EQ(model_->Equations, before);
  EXPECT_EQ(model_->Modified, 0);
  CalibrationResultAt(1, 0).Constant = 3.1f;
  calibration::CopyEquationToCurrentModel();
  for (int mode = 0; mode < 3; ++mode) EXPECT_EQ(model_->Equations[0][mode][0], 3.1f) << mode;
  EXPECT_EQ(model_->Equations[0][0][2], before[0][0][2]);  // the coefficient stays
}

TEST_F(Commands, TagCommands) {
  HistoryRecord& organic = Add({"O", 1000, 5, 3, 1, 1, 0, false});
  HistoryRecord& embedded = Add({"E", 1000, 5, 3, 1, 1, 2, false});
  // Add leaves the newest history current, so this acts on the embedded one.
  calibration::TagHistoryCommand();
  EXPECT_EQ(embedded.Tagged, 0);
  EXPECT_EQ(boxes_.LastText(),
            "Can't tag this history, because it is Embedded, but the current calibration mode is Organic.");
  // Tagging by mode also moves the calibration mode, which is why the next TagHistoryCommand is
  // not refused and takes the tag off again.
  calibration::TagModeHistories(2);
  EXPECT_EQ(calibration::CalibrationMode(), 2);
  EXPECT_EQ(organic.Tagged, 0);
  EXPECT_EQ(embedded.Tagged, 1);
  calibration::TagHistoryCommand();
  EXPECT_EQ(embedded.Tagged, 0);
  calibration::TagAllHistories();
  EXPECT_EQ(organic.Tagged + embedded.Tagged, 2);
  calibration::UntagOtherModes();  // calibration mode 1: neither is Semidetached
  EXPECT_EQ(organic.Tagged + embedded.Tagged, 0);
  calibration::TagModeHistories(0);
  calibration::UnTagAllHistories();
  EXPECT_EQ(calibration::CalibrationMode(), 1);
  EXPECT_EQ(organic.Tagged, 0);
}

TEST_F(Commands, UnderCocomoIIAnyHistoryIsTagged) {
  UseCocomoII();
  calibration::SetCalibrationMode(1);
  HistoryRecord& embedded = Add({"E", 1000, 5, 3, 1, 1, 2, false});
  // A mode 2 history under calibration mode 1 would be refused with COCOMO 81; here the modes are
  // not compared, neither in tagging nor in untagging.
  calibration::TagHistoryCommand();
  EXPECT_EQ(embedded.Tagged, 1);
  calibration::UntagOtherModes();
  EXPECT_EQ(embedded.Tagged, 1);
}

}  // namespace
}  // namespace calibration_test
