// The calibration page's grid and the Rosetta Stone translation between
// COCOMO 81 / Ada histories and COCOMO II histories.
#include "CalibrationTestSupport.h"
#include "calibration/CalibrationPage.h"
#include "core/DisplayNames.h"

namespace calibration_test {
namespace {

// Built from the display name of model kind 2, so the expected text follows a change of that name.
const std::string kToCocomoII =
    "Used the Rosetta Stone to translate one or more histories to the " + core::ModelTypeLongName(2) + ".";

class Page : public CalibrationTest {
 protected:
  void SetUp() override {
    CalibrationTest::SetUp();
    calibration::SetCalibrationMode(1);
  }
  void UseCocomoII() {
    UseModel(models::BuildCOCOMO87Model, {models::BuildCOCOMOII1997Model, models::BuildCOCOMOII2000Model});
  }
  // Counts the boxes with exactly this text, which can show that a message came once and not once
  // per history.
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& box : boxes_.Shown()) n += box.text == text ? 1 : 0;
    return n;
  }
};

TEST_F(Page, OrganicCocomo81HistoriesUnderCocomoII) {
  HistoryRecord& a = Add({"A", 32000, 100, 14});
  HistoryRecord& b = Add({"B", 8000, 30, 9});
  // Added histories start as modified; the flags are cleared so that the checks below can tell
  // whether the translation sets them.
  a.Modified = b.Modified = 0;
  // The model changes after the histories were added, so they are still of the COCOMO 81 kind when
  // the page is filled, and filling it translates them.
  UseCocomoII();
  calibration::CalibrationPageData page = calibration::FillCalibrationPage();
  // Two histories were translated, but the user is told once.
  EXPECT_EQ(Count(kToCocomoII), 1);
  EXPECT_EQ(a.ModelKind, 2);
  EXPECT_EQ(a.ScaleRatings, (std::array<uint8_t, 5>{6, 6, 6, 6, 2}));
  EXPECT_EQ(a.Modified, 0);  // translated, not edited
  EXPECT_EQ(b.Modified, 0);
  EXPECT_EQ(page.headerLine2[3], "Expnt");
  EXPECT_EQ(page.rows[0][3], core::FormatReal(6, 4, calibration::HistoryEffortExponent(a, *model_)));
  EXPECT_TRUE(page.tagAllEnabled);
  EXPECT_FALSE(page.modeTagItemsVisible);
  // Shown again, nothing is left to translate.
  boxes_.Clear();
  calibration::FillCalibrationPage();
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(Page, ModesAndProcessOffsetsFromScaleFactors) {
  struct Case {
    std::array<uint8_t, 5> ratings;
    uint8_t mode;
    float offset;
  };
  // The first four ratings sum to 12, 20, 18, 21 and 24 and lead to modes 2, 1, 1, 0 and 0, so 20
  // and 21 lie on either side of a change of mode. The fifth gives the offset: 1 becomes -1, 2
  // becomes 0, and 3, 5 and 6 all become 1.
  const std::vector<Case> cases = {
      {{3, 3, 3, 3, 1}, 2, -1}, {{5, 5, 5, 5, 2}, 1, 0}, {{6, 4, 4, 4, 3}, 1, 1},
      {{6, 5, 5, 5, 5}, 0, 1},  {{6, 6, 6, 6, 6}, 0, 1},
  };
  for (const Case& c : cases) {
    calibration::ResetHistories();
    UseCocomoII();
    HistoryRecord& h = Add({"H", 1000, 5, 3});
    h.ScaleRatings = c.ratings;
    h.ModpOffset = 3;  // a stale offset must not survive
    // Rebuilds the current model in place after the history was added, which turns a COCOMO II
    // history into one that needs translating back.
    models::BuildCOCOMO85Model(*model_);
    calibration::FillCalibrationPage();
    EXPECT_EQ(h.ModelKind, 0);
    EXPECT_EQ(h.Mode, c.mode) << int(c.ratings[0]);
    EXPECT_EQ(h.ModpOffset, c.offset) << int(c.ratings[4]);
  }
}

TEST_F(Page, GridOfACocomo81Model) {
  modelfiles::SetEffortInPersonHours(true);
  HistoryRecord& h = Add({"Alpha", 12345, 10, 12, 1.25f, 1.0f, 2});
  h.HoursPerPM = 160;
  h.IdLength = 2;
  // All four bytes are filled but IdLength is 2, so the grid must show "AB" without the blanks.
  std::copy_n("AB  ", 4, h.Id.begin());
  calibration::CalibrationPageData page = calibration::FillCalibrationPage();
  ASSERT_EQ(page.rows.size(), 1u);
  const calibration::CalibrationGridRow& row = page.rows[0];
  EXPECT_EQ(page.headerLine1[3], "Expn/");
  EXPECT_EQ(page.headerLine1[6], "Actual");
  EXPECT_EQ(page.headerLine2[6], "Effort (PH)");
  EXPECT_EQ(row[0], "Yes");
  EXPECT_EQ(row[1].substr(0, 6), "*Alpha");
  // One character for the modified marker and 255 for the padded name.
  EXPECT_EQ(row[1].size(), 256u);
  EXPECT_EQ(row[2], "AB");
  EXPECT_EQ(row[3], "Embd");
  EXPECT_EQ(row[4], " 1.2500");
  EXPECT_EQ(row[5], "    12,345");
  // Shown in person-hours: 10 person-months of 160 hours are 1,600.
  EXPECT_EQ(row[6], "      1,600.0");
  EXPECT_EQ(row[7], "        12.00");
  // Under COCOMO 81 histories are tagged by mode, so the two settings are the reverse of those
  // under COCOMO II.
  EXPECT_FALSE(page.tagAllEnabled);
  EXPECT_TRUE(page.modeTagItemsVisible);
  EXPECT_EQ(page.constantItemCaptions[1], "Calibrate Effort Equation Constant -- COCOMO II Style");
}

TEST_F(Page, AnEmptyListGetsItsFirstHistory) {
  calibration::CalibrationPageData page = calibration::FillCalibrationPage();
  ASSERT_EQ(page.rows.size(), 1u);
  // The leading blank stands where a modified history has its star.
  EXPECT_EQ(page.rows[0][1].substr(0, 9), " History1");
}

}  // namespace
}  // namespace calibration_test

namespace calibration_test {
namespace {

TEST_F(Page, TheHistoryOfAGridRowOnlyWhileItsNameCellNamesIt) {
  AddAll({{"A", 1000, 5, 3}, {"B", 2000, 9, 4}});
  calibration::CalibrationPageData page = calibration::FillCalibrationPage();
  const HistoryRecord* b = calibration::Histories()[1];
  struct Case {
    int row;
    std::string cell;
    const HistoryRecord* expected;
  };
  // Grid rows count from 1, so row 2 belongs to page.rows[1], and row 0 has no history. " B"
  // matches although the cell was filled with a star, so the marker is not part of the comparison.
  // Checking the name as well as the row keeps a grid filled earlier from leading to the wrong
  // history.
  const Case cases[] = {
      {2, page.rows[1][1], b},   // as filled, with its modified marker
      {2, " B", b},              // trailing blanks do not count
      {1, page.rows[1][1], nullptr},  // another history's row
      {3, page.rows[1][1], nullptr},  // past the list
      {0, page.rows[0][1], nullptr},
      {2, "", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(calibration::HistoryAtGridRow(c.row, c.cell), c.expected) << c.row << c.cell;
}

}  // namespace
}  // namespace calibration_test
