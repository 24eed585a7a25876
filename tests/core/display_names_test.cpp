/*
 * Pins the fixed texts that the core returns for rating levels, model kinds, phases, cost drivers,
 * units and the product. The lookups take an index and are compared with tables written out here,
 * blanks included, because several forms are padded to a fixed width. An index outside the range
 * gives an empty string rather than an error. The unit names are the exception: they depend on
 * global display settings, so those tests run on the core fixture.
 */
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/DisplayNames.h"

namespace {

// The row index is the level. Long names are right-aligned to 10 characters and lower-case ones to
// 8, which cuts "very low" to " very lo". With false as second argument both functions give the
// same parenthesised form.
TEST(RatingLevelNames, GiveEveryFormOfEveryLevel) {
  struct Row {
    const char* longName;
    const char* lowerName;
    const char* shortName;
    const char* abbrev;
  } rows[] = {
      {" Extra Low", "extra lo", "(xl)", "XL"}, {"  Very Low", " very lo", "(vl)", "VL"},
      {"       Low", "     low", "(lo)", "L"},  {"   Nominal", " nominal", "(no)", "N"},
      {"      High", "    high", "(hi)", "H"},  {" Very High", " very hi", "(vh)", "VH"},
      {"Extra High", "extra hi", "(xh)", "XH"},
  };
  for (int level = 0; level < 7; ++level) {
    const Row& r = rows[level];
    EXPECT_EQ(core::RatingLevelName(level, true), r.longName) << level;
    EXPECT_EQ(core::RatingLevelNameLower(level, true), r.lowerName) << level;
    EXPECT_EQ(core::RatingLevelName(level, false), r.shortName) << level;
    EXPECT_EQ(core::RatingLevelNameLower(level, false), r.shortName) << level;
    EXPECT_EQ(core::RatingLevelAbbrev(level), r.abbrev) << level;
  }
}

TEST(RatingLevelNames, IgnoreTheTopBitAndRefuseOtherLevels) {
  // The top bit is dropped before the lookup: 131 is 0x83 and reads as level 3, 0x86 as level 6.
  // 127 has no top bit to drop and stays out of range.
  EXPECT_EQ(core::RatingLevelName(131, true), "   Nominal");
  EXPECT_EQ(core::RatingLevelAbbrev(0x86), "XH");
  EXPECT_EQ(core::RatingLevelName(7, true), "");
  EXPECT_EQ(core::RatingLevelNameLower(7, false), "");
  EXPECT_EQ(core::RatingLevelAbbrev(127), "");
}

TEST(ModelTypeNames, GiveEveryFormOfEveryKind) {
  // The wide form fills 13 characters and the plain name 9, with blanks where the text is shorter.
  // The byte AE is the registered sign in the Windows code page, a single byte and not UTF-8.
  struct Row {
    const char* wide;
    const char* name;
    const char* shortName;
    const char* longName;
  } rows[] = {
      {"    COCOMO 81", "COCOMO 81", "COCOMO 81", "COCOMO\xAE 81 Model"},
      {"    1988 Ada ", " 1988 Ada", "Ada Process", "1988 Ada Process Model"},
      {"    COCOMO II", "COCOMO II", "COCOMO II", "COCOMO\xAE II Model"},
      {"    COSYSMO  ", "  COSYSMO", "COSYSMO", "COSYSMO Model"},
  };
  for (int kind = 0; kind < 4; ++kind) {
    EXPECT_EQ(core::ModelTypeNameWide(kind), rows[kind].wide);
    EXPECT_EQ(core::ModelTypeName(kind), rows[kind].name);
    EXPECT_EQ(core::ModelTypeShortName(kind), rows[kind].shortName);
    EXPECT_EQ(core::ModelTypeLongName(kind), rows[kind].longName);
  }
  EXPECT_EQ(core::ModelTypeName(4), "");
  EXPECT_EQ(core::ModelTypeLongName(-1), "");
}

TEST(FixedNames, PhasesCalcModelsDriversAndWorksheet) {
  const char* phases[] = {"RQ", "PD", "DD", "CT", "IT", "P5", "TX", "MN"};
  for (int phase = 0; phase < 8; ++phase) {
    EXPECT_EQ(core::FixedPhaseAbbrev(phase), phases[phase]);
    // Phases ignore the top bit as well, so 0x82 gives the same "DD" as 2.
    EXPECT_EQ(core::FixedPhaseAbbrev(phase | 0x80), phases[phase]);
    EXPECT_EQ(core::PhaseCostKeyword(phase), std::string(phases[phase]) + "COST");
  }
  EXPECT_EQ(core::FixedPhaseAbbrev(8), "");
  EXPECT_EQ(core::CalcModelName(0), "Intermediate");
  EXPECT_EQ(core::CalcModelName(1), "Detailed");
  EXPECT_EQ(core::CalcModelName(2), "");
  EXPECT_EQ(core::AdaptationName(0), "CM");
  EXPECT_EQ(core::AdaptationName(2), "IM");

  // Slots picked mostly where one group of keywords ends and the next begins, such as 18 and 19 or
  // 42 and 43. 55 is the last valid slot, and 56 gives an empty string.
  struct Slot {
    int slot;
    const char* keyword;
  } slots[] = {{0, "ACAP"}, {9, "SCED"}, {18, "VMVT"}, {19, "CD00"}, {29, "CD90"}, {35, "USR1"},
               {42, "USR8"}, {43, "TEAM"}, {44, "PEXP"}, {49, "RQMT"}, {54, "DOCU"}, {55, "CD99"}};
  for (const Slot& s : slots) EXPECT_EQ(core::CostDriverKeyword(s.slot), s.keyword) << s.slot;
  EXPECT_EQ(core::CostDriverKeyword(56), "");
}

// The first argument picks the item and the second the rating, each from 0 to 5. Valid pairs are
// padded to 21 characters, the length of "Frequent, Noncritical"; an index of 6 gives an empty
// string without padding.
TEST(ApmRatingText, IsBlankPaddedTo21Characters) {
  EXPECT_EQ(core::ApmRatingText(3, 2), "Frequent, Noncritical");
  EXPECT_EQ(core::ApmRatingText(1, 5), "None                 ");
  EXPECT_EQ(core::ApmRatingText(0, 0), "Several Successes    ");
  EXPECT_EQ(core::ApmRatingText(5, 5), "No conformance       ");
  EXPECT_EQ(core::ApmRatingText(6, 0), "");
  EXPECT_EQ(core::ApmRatingText(0, 6), "");
  for (int item = 0; item < 6; ++item) {
    for (int rating = 0; rating < 6; ++rating) EXPECT_EQ(core::ApmRatingText(item, rating).size(), 21u);
  }
}

using Units = CoreFixture;

TEST_F(Units, FollowTheDisplaySettings) {
  // Starts as true so that the false below proves the function writes the flag in the month case
  // too.
  bool used = true;
  EXPECT_EQ(core::EffortUnitAbbrev(&used), "PM");
  EXPECT_FALSE(used);
  EXPECT_EQ(core::EffortUnitName(), "Person-Months");
  EXPECT_EQ(core::EffortUnitWord(), "Months");
  EXPECT_EQ(core::CostUnitAbbrev(), "PM");
  EXPECT_EQ(core::CostUnitName(), "Person-Month");

  // The effort setting leaves the cost unit alone: cost stays per person-month until its own
  // setting is switched on below.
  core::EffortInPersonHoursChecked = true;
  EXPECT_EQ(core::EffortUnitAbbrev(&used), "PH");
  EXPECT_TRUE(used);
  EXPECT_EQ(core::EffortUnitName(), "Person-Hours");
  EXPECT_EQ(core::EffortUnitWord(), "Hours");
  EXPECT_EQ(core::CostUnitName(&used), "Person-Month");
  EXPECT_FALSE(used);

  core::CostPerPersonHourChecked = true;
  EXPECT_EQ(core::CostUnitAbbrev(&used), "PH");
  EXPECT_TRUE(used);
  EXPECT_EQ(core::CostUnitName(), "Person-Hour");
}

TEST(ProductNames, AreTheFixedTexts) {
  EXPECT_EQ(core::ProductName(), "Halvermont");
  EXPECT_EQ(core::ProductNameColumn(), "Halvermont ");
  // Ten letters and one trailing blank.
  EXPECT_EQ(core::ProductNameColumn().size(), 11u);
  EXPECT_EQ(core::RegistryProductName(), "Halvermont");
  EXPECT_EQ(core::ProductNameAndVersion(), "Halvermont 3.0");
  EXPECT_EQ(core::ProductTitle(), "Halvermont 3.0");
  EXPECT_EQ(core::HelpFileBaseName(), "Halvermont");
  EXPECT_EQ(core::ApplicationTitle(), "Halvermont");
  EXPECT_EQ(core::SpreadsheetVersionNumber(), "30000");
  // One byte; a source or editor that turns the sign into UTF-8 would make it two and break the
  // comparison.
  EXPECT_EQ(core::TrademarkSign(), std::string(1, '\xAE'));
  EXPECT_EQ(core::EstimateFileExtension(), ".pmt");
  EXPECT_EQ(core::ModelFileExtension(), ".mdl");
}

}  // namespace
