// The MBASE phase set and the four MBASE models: each differs from its
// waterfall source only in identity, phases, activities, milestones and
// distributions.
#include "BuiltinTestSupport.h"

namespace builtin_test {
namespace {

using namespace models;

// One MBASE model to test. source lists the builders that produce its waterfall record, and build
// turns a copy of that record into the MBASE one. The remaining strings are the expected identity
// fields, written without the blank padding that Trimmed removes.
struct MbaseCase {
  std::string_view name;
  std::vector<Builder> source;
  Builder build;
  std::string_view longName, year, fileName;
};

// The hex escape in the long names ends at the space after it. A hex digit placed directly behind
// it would be read as part of the escape.
const MbaseCase kCases[] = {
    {"COCOMO_II.1997_MBASE", kPost1997, BuildCOCOMOII1997MBASEModel, "COCOMO\xAE II 1997", "1997",
     ":cocomo_II.1997_MBASE"},
    {"Early_Design.1997_MBASE",
     {BuildCOCOMO87Model, BuildCOCOMOII1997Model, BuildEarlyDesign1997Model},
     BuildEarlyDesign1997MBASEModel, "Early Design 1997", "1997", ":early_design.1997_MBASE"},
    {"COCOMO_II.2000_MBASE", kPost2000, BuildCOCOMOII2000MBASEModel, "COCOMO\xAE II 2000", "2000",
     ":cocomo_II.2000_MBASE"},
    {"Early_Design.2000_MBASE",
     {BuildCOCOMO87Model, BuildCOCOMOII1997Model, BuildCOCOMOII2000Model,
      BuildEarlyDesign2000Model},
     BuildEarlyDesign2000MBASEModel, "Early Design 2000", "2000", ":early_design.2000_MBASE"},
};

// Activities 1..12 by phase 0..7.
const char* const kActivityRows[8] = {
    "14 10 38 19 8 8 3 0 0 0 0 0",  "12 8 18 36 13 10 3 0 0 0 0 0", "10 5 8 16 34 24 3 0 0 0 0 0",
    "0 0 0 0 0 0 0 0 0 0 0 0",      "0 0 0 0 0 0 0 0 0 0 0 0",      "0 0 0 0 0 0 0 0 0 0 0 0",
    "14 5 4 4 19 24 30 0 0 0 0 0",  "11 6 12 17 24 22 8 0 0 0 0 0"};

TEST(Mbase, IdentityAndPhaseSettings) {
  for (const MbaseCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto source = Chain(c.source);
    // Build on a copy, because the untouched source is still needed below to show that Description
    // was carried over.
    ModelRecord m = *source;
    c.build(m);
    EXPECT_EQ(Trimmed(m.ShortName), c.name);
    EXPECT_EQ(Trimmed(m.LongName), c.longName);
    EXPECT_EQ(Trimmed(m.ProcessModel), "MBASE");
    // Exactly four characters are taken from the array, so the check does not rely on a
    // terminator.
    EXPECT_EQ(std::string(m.Year.data(), 4), c.year);
    EXPECT_EQ(Trimmed(m.FileName), c.fileName);
    EXPECT_EQ(m.Description, source->Description);
    // Two development phases and the transition flag together make phases 0, 1, 2, 6 and 7 the
    // ones taking part. That is why rows 3 to 5 of kActivityRows are all zero.
    EXPECT_EQ(m.PhaseCount, 2);
    // In the milestone list checked by the next test, entry 4 is IOC, the last one before the
    // placeholders XX1 to XX3.
    EXPECT_EQ(m.LastMilestone, 4);
    EXPECT_EQ(m.TaxPhaseEnabled, 1);
    EXPECT_EQ(m.PdwStartPermitted, 0);
    EXPECT_EQ(m.DefaultStartPoint, 3);
    EXPECT_EQ(m.TimeReportsEnabled, 0);
  }
}

// Calls ApplyMBASEPhases directly on a waterfall record, so the phase set is tested apart from the
// four model builders that the other tests run.
TEST(Mbase, PhasesActivitiesAndMilestonesAreNamed) {
  auto m = Chain(kPost2000);
  ApplyMBASEPhases(*m);
  const std::string_view phases[8] = {"Inception",      "Elaboration",    "Construction",
                                      "Unused Phase 1", "Unused Phase 2", "Unused Phase 3",
                                      "Transition",     "Maintenance"};
  const std::string_view codes[8] = {"IN", "EL", "CN", "X1", "X2", "X3", "TR", "MN"};
  for (int p = 0; p < 8; ++p) {
    EXPECT_EQ(Trimmed(m->PhaseNames[p]), phases[p]);
    EXPECT_EQ(std::string(m->PhaseAbbrev[p].data(), 2), codes[p]);
  }
  const std::string_view activities[12] = {
      "Management",     "Environment / CM", "Requirements",    "Design",
      "Implementation", "Assessment",       "Deployment",      "Activity Eight",
      "Activity Nine",  "Activity Ten",     "Activity Eleven", "Activity Twelve"};
  // Activities are numbered from 1 but the expected list starts at 0, hence a - 1.
  for (int a = 1; a <= 12; ++a) EXPECT_EQ(Trimmed(m->ActivityNames[a]), activities[a - 1]);
  for (int a = 13; a <= 36; ++a) EXPECT_EQ(Trimmed(m->ActivityNames[a]), "unused activity");
  // Only the first seven activities are in use, although twelve have names of their own. Shares
  // must therefore be zero from activity 8 on, as in kActivityRows, where row 0 adds up as 14 + 10
  // + 38 + 19 + 8 + 8 + 3 = 100.
  EXPECT_EQ(m->ActivityCount, 7);
  const std::string_view milestones[9] = {"IRR", "LCO", "LCW", "LCA", "IOC",
                                          "XX1", "XX2", "XX3", "PRR"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(std::string(m->MilestoneAbbrev[i].data(), 3), milestones[i]);
  const std::string_view startNames[4] = {"Inception Readiness Review",
                                          "Life Cycle Objectives Review", "Life Cycle Walkthrough",
                                          "Life Cycle Architecture Review"};
  for (int i = 0; i < 4; ++i) {
    // Start points share their codes with the first four milestones, so the same expected list
    // serves both. Changing one of those codes means changing both tables in the record.
    EXPECT_EQ(std::string(m->StartPointAbbrev[i].data(), 3), milestones[i]);
    EXPECT_EQ(Trimmed(m->StartPointNames[i]), startNames[i]);
  }
}

// The same values in every mode and size class, whatever the source held in
// the semidetached and embedded modes.
TEST(Mbase, DistributionsHoldThePublishedSharesInEveryModeAndSizeClass) {
  auto m = Chain(kPost1997);
  ApplyMBASEPhases(*m);
  // Only phases 1 and 2 make up the 100 percent: 24 + 76 for effort and 37.5 + 62.5 for schedule.
  // Phases 0 and 6 come on top, which gives totals of 118 and 125.
  const auto effort = Numbers("6 24 76 0 0 0 12");
  const auto schedule = Numbers("12.5 37.5 62.5 0 0 0 12.5");
  for (int mode = 0; mode < 3; ++mode) {
    for (int size = 0; size < 5; ++size) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " size class " << size);
      // The two lists hold seven values, for phases 0 to 6, so this loop must stop before
      // maintenance. The activity loop below does include phase 7.
      for (int phase = 0; phase < 7; ++phase) {
        // Exact comparison works here because whole numbers and halves such as 12.5 have an exact
        // float representation.
        EXPECT_EQ(m->PhaseEffortDistribution[mode][phase][size], effort[phase]) << phase;
        EXPECT_EQ(m->PhaseScheduleDistribution[mode][phase][size], schedule[phase]) << phase;
      }
      for (int phase = 0; phase < 8; ++phase) {
        const auto row = Numbers(kActivityRows[phase]);
        for (int a = 1; a <= 12; ++a) {
          // The zero rows matter as well: shares left over from the waterfall source in phases 3
          // to 5 would fail here.
          EXPECT_EQ(m->ActivityDistribution[mode][phase][a][size], row[a - 1])
              << "phase " << phase << " activity " << a;
        }
      }
    }
  }
}

// The organic block, activities beyond twelve included, is copied whole into
// the other two modes.
TEST(Mbase, OrganicBlockIsCopiedWholeIntoTheOtherModes) {
  auto m = Chain(kPost2000);
  // Activity 13 lies outside the twelve that kActivityRows covers, so this marker survives in the
  // organic block and shows whether the copy reaches that far. The 9 in mode 1 must give way to
  // it.
  m->ActivityDistribution[0][1][13][2] = 5.0f;
  m->ActivityDistribution[1][1][13][2] = 9.0f;
  // Set in the embedded mode only. The organic block holds 0 at this place, so a whole copy has to
  // wipe the 7 out.
  m->ActivityDistribution[2][7][36][4] = 7.0f;
  ApplyMBASEPhases(*m);
  EXPECT_EQ(m->ActivityDistribution[1][1][13][2], 5.0f);
  EXPECT_EQ(m->ActivityDistribution[2][1][13][2], 5.0f);
  EXPECT_EQ(m->ActivityDistribution[2][7][36][4], 0.0f);
}

// Works by exclusion: expected starts as the waterfall source and takes over from built just the
// fields that are allowed to differ. A builder that changes some other field makes the two records
// differ, and the test fails until that field is added to the list.
TEST(Mbase, NothingButThePhaseSetDiffersFromTheWaterfallSource) {
  for (const MbaseCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto source = Chain(c.source);
    ModelRecord built = *source;
    c.build(built);
    ModelRecord expected = *source;
    CopyIdentity(expected, built);
    // Because these fields come from built itself, a wrong value in them goes unnoticed here.
    // Their values are checked by the tests above.
    expected.PhaseCount = built.PhaseCount;
    expected.LastMilestone = built.LastMilestone;
    expected.TaxPhaseEnabled = built.TaxPhaseEnabled;
    expected.PdwStartPermitted = built.PdwStartPermitted;
    expected.DefaultStartPoint = built.DefaultStartPoint;
    expected.TimeReportsEnabled = built.TimeReportsEnabled;
    expected.PhaseNames = built.PhaseNames;
    expected.PhaseAbbrev = built.PhaseAbbrev;
    expected.ActivityNames = built.ActivityNames;
    expected.ActivityCount = built.ActivityCount;
    expected.StartPointAbbrev = built.StartPointAbbrev;
    expected.MilestoneAbbrev = built.MilestoneAbbrev;
    expected.StartPointNames = built.StartPointNames;
    expected.ActivityDistribution = built.ActivityDistribution;
    expected.PhaseEffortDistribution = built.PhaseEffortDistribution;
    expected.PhaseScheduleDistribution = built.PhaseScheduleDistribution;
    // An empty list means that no difference is left between the two records.
    EXPECT_EQ(ImageDifferences(expected, built), std::vector<std::size_t>{});
    // Equations, scale factors and drivers in particular are the source's.
    EXPECT_EQ(built.Equations, source->Equations);
    EXPECT_EQ(built.ScaleFactorWeights, source->ScaleFactorWeights);
    EXPECT_EQ(built.DevMultipliers, source->DevMultipliers);
    EXPECT_EQ(built.DriverEnabled, source->DriverEnabled);
  }
}

}  // namespace
}  // namespace builtin_test
