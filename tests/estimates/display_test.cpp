// Numbers and names shown for the current estimate: sizes, efforts, the
// amount parser, mode, calculation-model, phase, activity and model names.
#include <gtest/gtest.h>

#include <string>

#include "Fixture.h"
#include "core/EstimateDisplay.h"
#include "core/UiState.h"

using namespace core;
using estimates_test::EstimatesTest;
using estimates_test::PutText;

namespace {

class DisplayTest : public EstimatesTest {
 protected:
  // An estimate is started only while est_ is null, so a test that resets the estimate module has
  // to clear est_ as well. Kinds 0, 1 and 2 all use the cocomo_ record, whose ModelKind is
  // overwritten, so the kind stays changed until the next call or SetUp.
  void UseModel(int kind) {
    if (est_ == nullptr) StartEstimate();
    est_->model = kind == 3 ? cosysmo_ : cocomo_;
    est_->model->ModelKind = static_cast<uint8_t>(kind);
  }
};

TEST_F(DisplayTest, SizesAreWholeLinesUnderCocomoModels) {
  struct Case {
    int kind;  // -1: no current estimate
    double value;
    int width;
    std::string plain;    // FormatSize(width, 1, value)
    std::string grouped;  // FormatSizeGrouped(9, value)
  };
  // Kinds 0 and 2 show whole lines with ties going to the even number: 2.5 gives 2 and 3.5 gives
  // 4. Kind 3 and no estimate keep one decimal. A number too wide for its field becomes asterisks.
  // Grouping commas come on top of the width: 1234567 takes two blanks to fill 9 places, and its
  // two commas make the text 11 long.
  const Case cases[] = {
      {2, 2.5, 3, "  2", "        2"},
      {0, 3.5, 3, "  4", "        4"},
      {2, 1234567.4, 7, "1234567", "  1,234,567"},
      {2, 1234567.4, 6, "******", "  1,234,567"},
      {3, 2.5, 5, "  2.5", "      2.5"},
      {3, 1234.56, 8, "  1234.6", "   1,234.6"},
      {-1, 12.25, 6, "  12.3", "     12.3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " value " + std::to_string(c.value));
    ResetEstimateModule();
    est_ = nullptr;
    if (c.kind >= 0) UseModel(c.kind);
    EXPECT_EQ(FormatSize(c.width, 1, c.value), c.plain);
    EXPECT_EQ(FormatSizeGrouped(9, c.value), c.grouped);
  }
}

TEST_F(DisplayTest, EffortsFollowTheDisplaySettings) {
  struct Case {
    bool estimate;
    bool hours;
    bool extra;
    std::string expected;
  };
  // Two decimals are asked for in each case. Months show them, hours show none, and extra
  // precision adds one to either: 12.345 for months and 1876.4 for hours.
  const Case cases[] = {
      {true, false, false, "   12.35"},  {true, true, false, "    1876"},  // 12.345 x 152 hours
      {true, false, true, "  12.345"},  {true, true, true, "  1876.4"},
      {false, false, false, "    0.00"}, {false, true, true, "     0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.estimate ? "" : "no estimate, ") + (c.hours ? "hours" : "months") +
                 (c.extra ? ", extra precision" : ""));
    ResetEstimateModule();
    est_ = nullptr;
    if (c.estimate) UseModel(2);
    EffortInPersonHoursChecked = c.hours;
    EffortExtraPrecisionChecked = c.extra;
    EXPECT_EQ(FormatEffort(8, 2, 12.345f), c.expected);
  }
}

TEST_F(DisplayTest, GroupedEffortsUseTheirEstimatesModel) {
  UseModel(2);
  EXPECT_EQ(FormatEffortGrouped(10, 1, 1234.5f), "    1,234.5");
  EstimateRecord* other = NewEstimate(3);
  ASSERT_NE(other, nullptr);
  // The two models now differ in hours, so 10 months are 1,600 hours for the other estimate and
  // 1,520 for the current one.
  cosysmo_->HoursPerPM = 160;
  EffortInPersonHoursChecked = true;
  EXPECT_EQ(FormatEstimateEffort(other, 8, 2, 10.0f), "    1,600");
  EXPECT_EQ(FormatEffortGrouped(8, 2, 10.0f), "    1,520") << "the current estimate's 152 hours";
  EXPECT_EQ(FormatEstimateEffort(nullptr, 8, 2, 10.0f), "       0");
  // The estimate was never linked into the list, so the test deletes it.
  delete other;
}

TEST_F(DisplayTest, AmountsAreWholeUnderCocomoModels) {
  struct Case {
    int kind;  // -1: no current estimate
    const char* text;
    bool ok;
    double value;
  };
  // Leading blanks and tabs are skipped and reading stops at the next blank, so "12 x" gives 12
  // and "1 2" gives 1. A fraction is refused for kind 2 but read for kind 3 and without an
  // estimate.
  const Case cases[] = {
      {2, "12.5", false, 0}, {2, "   125", true, 125}, {0, "\t-7", true, -7},
      {2, "12 x", true, 12}, {3, "12.5", true, 12.5}, {3, "  .5", true, 0.5},
      {-1, "12.5", true, 12.5}, {2, "", false, 0},   {2, "1 2", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("kind ") + std::to_string(c.kind) + " \"" + c.text + "\"");
    ResetEstimateModule();
    est_ = nullptr;
    if (c.kind >= 0) UseModel(c.kind);
    double value = -1;
    EXPECT_EQ(ParseAmount(c.text, value), c.ok);
    // After a refusal the value is left unchecked, so callers should go by the result alone.
    if (c.ok) { EXPECT_EQ(value, c.value); }
  }
}

TEST_F(DisplayTest, ModeNamesAndCalculationModelTags) {
  struct Case {
    int kind;
    uint8_t mode;
    const char* right;
    const char* left;
    const char* plain;
  };
  // Only kinds 0 and 1 have mode names; kinds 2 and 3 give n/a whatever the mode. The padded forms
  // are 12 wide, the length of Semidetached, but mode 3 has no name and gives an empty text
  // without padding.
  const Case cases[] = {
      {0, 0, "     Organic", "Organic     ", "Organic"},
      {1, 1, "Semidetached", "Semidetached", "Semidetached"},
      {0, 2, "    Embedded", "Embedded    ", "Embedded"},
      {2, 1, "         n/a", "n/a         ", "n/a"},
      {3, 0, "         n/a", "n/a         ", "n/a"},
      {0, 3, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " mode " + std::to_string(c.mode));
    UseModel(c.kind);
    est_->mode = c.mode;
    EXPECT_EQ(ModeNameRight(est_), c.right);
    EXPECT_EQ(ModeNameLeft(est_), c.left);
    EXPECT_EQ(ModeName(est_), c.plain);
  }
  EXPECT_EQ(ModeName(nullptr), "");

  struct Tag {
    int kind;
    int calcModel;
    const char* tag;
  };
  // INT needs kind 0 or 1 together with calculation model 0. Other pairs give four blanks to keep
  // columns in line, except calculation model 2, which gives an empty text.
  const Tag tags[] = {{0, 0, "INT "}, {1, 0, "INT "}, {0, 1, "    "}, {2, 0, "    "}, {3, 0, "    "}, {0, 2, ""}};
  for (const Tag& t : tags) {
    UseModel(t.kind);
    EXPECT_EQ(CalcModelTag(t.calcModel), t.tag) << "kind " << t.kind << " calc " << t.calcModel;
  }
}

TEST_F(DisplayTest, PhaseAndActivityNamesAreTrimmed) {
  UseModel(2);
  PutText(cocomo_->PhaseNames[2], "Detailed Design");
  cocomo_->PhaseAbbrev[2] = {'D', 'D'};
  cocomo_->PhaseAbbrev[5] = {'X', ' '};
  PutText(cocomo_->ActivityNames[36], "Requirements Analysis");
  EXPECT_EQ(PhaseName(2), "Detailed Design");
  EXPECT_EQ(ModelPhaseAbbrev(2), "DD");
  EXPECT_EQ(ModelPhaseAbbrev(5), "X");
  EXPECT_EQ(PhaseName(8), "");
  EXPECT_EQ(ActivityName(36), "Requirements Analysis");
  struct Padded {
    int width;
    std::string expected;
  };
  // The name has 21 characters: width 10 cuts it, width 25 adds four blanks, and width 100 is held
  // to 80, which is 21 and 59 blanks.
  const Padded padded[] = {
      {10, "Requiremen"},
      {25, "Requirements Analysis    "},
      {100, "Requirements Analysis" + std::string(59, ' ')},
  };
  for (const Padded& p : padded) EXPECT_EQ(ActivityNamePadded(36, p.width), p.expected) << p.width;
  EXPECT_EQ(ActivityName(0), "");
  EXPECT_EQ(ActivityName(37), "");
}

TEST_F(DisplayTest, ModelNamesFollowTheirPreferences) {
  // The blank after \xAE also ends the escape; a hex digit there would be read as part of it.
  PutText(cocomo_->LongName, "COCOMO\xAE Test");
  struct Case {
    bool inReport;
    bool inWindow;
    const char* report;
    const char* window;
  };
  // A true setting gives the LongName text and a false one the ShortName from MakeModel,
  // separately for report and window.
  const Case cases[] = {
      {true, true, "COCOMO\xAE Test", "COCOMO\xAE Test"},
      {false, true, "COCOMO test model", "COCOMO\xAE Test"},
      {true, false, "COCOMO\xAE Test", "COCOMO test model"},
  };
  for (const Case& c : cases) {
    ShortNameInReport = c.inReport;
    ShortNameInWindow = c.inWindow;
    EXPECT_EQ(ModelNameForReport(cocomo_), c.report);
    EXPECT_EQ(ModelNameForWindow(cocomo_), c.window);
  }
  EXPECT_EQ(ModelNameForReport(nullptr), "");
}

TEST_F(DisplayTest, ModelFamilyName) {
  EXPECT_EQ(ModelFamilyName(), "COCOMO") << "no estimate";
  UseModel(3);
  EXPECT_EQ(ModelFamilyName(), "COSYSMO");
  UseModel(0);
  EXPECT_EQ(ModelFamilyName(), "COCOMO");
}

}  // namespace
