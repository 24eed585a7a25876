// COCOMO_87, ADA_87, APM_88 and REVIC_9.2: the published driver changes, cell
// for cell, and that nothing else differs from the model each one copies.
#include "BuiltinTestSupport.h"

namespace builtin_test {
namespace {

using models::BuildADA87Model;
using models::BuildAPM88Model;
using models::BuildCOCOMO87Model;
using models::BuildREVIC92Model;

// One driver row of a change table. Ratings VL..XH; a table left null keeps
// the source's values.
struct DriverChange {
  // Keyword of the driver's slot; ExpectDriverChange turns it into an array index with Slot.
  std::string_view driver;
  bool enabled;
  int defaultRating;  // -1: the default is the value 0
  // Six cells separated by bars, compared with DevMultipliers at ratings 1 to 6.
  const char* intermediate;
  // Compared with MaintMultipliers. The rows that leave it null (RUSE and SCED of COCOMO_87, MODP
  // of APM_88) are checked against the source model in TablesNotShownKeepTheSourceValues.
  const char* maintenance;
  // One group per rating, holding phases 1 to 4 between slashes and phase 5 in the P5 note. Five
  // phases are read from every group, so PhaseCells must also supply a fifth value where a group
  // has no note.
  const char* detailed;
};

// Lies outside the ratings 1 to 6, so it cannot be mistaken for a real default rating.
constexpr int kValue0 = -1;

// A dash still counts as a cell, because ExpectSixRatings requires six numbers from each row. VIRT
// is switched off with every cell a dash, while VMVH and VMVT are switched on.
const DriverChange kCocomo87[] = {
    {"RUSE", true, 3, "— | — | 1 | 1.1 | 1.3 | 1.5", nullptr,
     "— | — | 1/1/1/1 | 1.1/1.1/1.1/1.1 | 1.3/1.3/1.3/1.3 | 1.5/1.5/1.5/1.5"},
    {"SCED", true, 3, "1.23 | 1.08 | 1 | 1 | 1 | —", nullptr,
     "1.1/1.25/1.25/1.25 | 1/1.1/1.1/1.1 | 1/1/1/1 | 1.02/1.02/0.98/0.98 (P5 1) | "
     "1.05/1.05/0.95/0.95 (P5 1.05) | —"},
    {"SECU", true, 3, "— | — | 1 | 1.1 | — | —", "— | — | 1 | 1.1 | — | —",
     "— | — | 1/1/1/1 | 1.1/1.1/1.1/1.1 | — | —"},
    {"TOOL", true, 3, "1.24 | 1.1 | 1 | 0.91 | 0.83 | 0.73", "1.24 | 1.1 | 1 | 0.91 | 0.83 | 0.73",
     "1.1/1.15/1.25/1.4 (P5 1.45) | 1.05/1.08/1.1/1.15 (P5 1.2) | 1/1/1/1 | "
     "0.95/0.93/0.9/0.86 (P5 0.85) | 0.9/0.86/0.81/0.76 (P5 0.7) | 0.8/0.76/0.71/0.66 (P5 0.67)"},
    {"VIRT", false, kValue0, "— | — | — | — | — | —", "— | — | — | — | — | —",
     "— | — | — | — | — | —"},
    {"VMVH", true, 3, "— | 0.92 | 1 | 1.09 | 1.17 | —", "— | 0.92 | 1 | 1.09 | 1.17 | —",
     "— | 0.9/0.9/0.9/0.97 | 1/1/1/1 | 1.1/1.1/1.1/1.05 | 1.2/1.2/1.2/1.1 | —"},
    {"VMVT", true, 3, "— | 0.93 | 1 | 1.07 | 1.16 | —", "— | 0.93 | 1 | 1.07 | 1.16 | —",
     "— | 0.98/0.98/0.95/0.8 | 1/1/1/1 | 1.02/1.02/1.05/1.2 | 1.05/1.05/1.12/1.4 | —"},
};

const DriverChange kAda87[] = {
    {"CPLX", true, 3, "0.73 | 0.85 | 0.97 | 1.08 | 1.22 | 1.43",
     "0.73 | 0.85 | 0.97 | 1.08 | 1.22 | 1.43",
     "0.73/0.73/0.73/0.73 | 0.85/0.85/0.85/0.85 | 0.97/0.97/0.97/0.97 | 1.08/1.08/1.08/1.08 | "
     "1.22/1.22/1.22/1.22 | 1.43/1.43/1.43/1.43"},
    {"LEXP", true, 3, "1.26 | 1.14 | 1.04 | 0.95 | 0.86 | —", "1.34 | 1.17 | 1.04 | 0.95 | 0.86 | —",
     "1.1/1.2/1.32/1.35 (P5 1.2) | 1.05/1.1/1.18/1.2 (P5 1.1) | 1.02/1.04/1.04/1.06 (P5 1) | "
     "0.98/0.96/0.93/0.93 (P5 0.92) | 0.95/0.89/0.82/0.8 (P5 1) | —"},
    {"RELY", true, 3, "0.75 | 0.88 | 0.96 | 1.07 | 1.24 | —", "1.3 | 1.1 | 0.96 | 0.94 | 1.05 | —",
     "0.8/0.8/0.8/0.6 | 0.9/0.9/0.9/0.8 | 0.97/0.97/0.97/0.93 (P5 1) | "
     "1.05/1.05/1.05/1.13 (P5 1.3) | 1.2/1.2/1.2/1.35 (P5 1.7) | —"},
};

// Only MODP changes here; the model's other differences are its equations, which have their own
// test.
const DriverChange kApm88[] = {
    {"MODP", true, 3, "1.24 | 1.1 | 0.98 | 0.86 | 0.78 | —", nullptr,
     "1.05/1.1/1.25/1.5 | 1/1.05/1.1/1.2 | 1/1/0.98/0.95 (P5 1) | 1/0.93/0.83/0.74 (P5 0.83) | "
     "1/0.87/0.74/0.6 (P5 0.65) | —"},
};

// Built straight on the base record, not on COCOMO_87, so drivers such as RUSE, SECU and TOOL are
// listed again. CD07 defaults to rating 1 because its multiplier of 1 stands at VL; the other rows
// reach 1 at rating 3.
const DriverChange kRevic92[] = {
    {"LEXP", true, 3, "1.14 | 1.07 | 1 | 0.95 | 0.95 | —", "1.14 | 1.07 | 1 | 0.95 | 0.95 | —",
     "1.02/1.1/1.2/1.2 | 1/1.05/1.1/1.1 | 1/1/1/1 | 1/0.98/0.92/0.92 | 0.95/0.95/0.95/0.95 | —"},
    {"RUSE", true, 3, "— | — | 1 | 1.1 | 1.3 | 1.5", "— | — | 1 | 1.1 | 1.3 | 1.5",
     "— | — | 1/1/1/1 | 1.1/1.1/1.1/1.1 | 1.3/1.3/1.3/1.3 | 1.5/1.5/1.5/1.5"},
    {"SECU", true, 3, "— | — | 1 | 1.1 | — | —", "— | — | 1 | 1.1 | — | —",
     "— | — | 1/1/1/1 | 1.1/1.1/1.1/1.1 | — | —"},
    {"TOOL", true, 3, "1.24 | 1.1 | 1 | 0.91 | 0.83 | 0.73", "1.24 | 1.1 | 1 | 0.91 | 0.83 | 0.73",
     "1.02/1.05/1.35/1.45 | 1/1.02/1.15/1.2 | 1/1/1/1 | 0.98/0.95/0.9/0.85 | 0.95/0.9/0.8/0.7 | "
     "0.73/0.73/0.73/0.73"},
    {"VEXP", true, 3, "1.21 | 1.1 | 1 | 0.9 | 0.9 | —", "1.21 | 1.1 | 1 | 0.9 | 0.9 | —",
     "1.1/1.1/1.3/1.3 | 1.05/1.05/1.15/1.15 | 1/1/1/1 | 0.9/0.9/0.9/0.9 | 0.9/0.9/0.9/0.9 | —"},
    {"VIRT", true, 3, "0.87 | 0.87 | 1 | 1.15 | 1.3 | 1.49", "0.87 | 0.87 | 1 | 1.15 | 1.3 | 1.49",
     "0.87/0.87/0.87/0.87 | 0.95/0.9/0.85/0.8 | 1/1/1/1 | 1.1/1.12/1.15/1.2 | 1.2/1.25/1.3/1.4 | "
     "1.49/1.49/1.49/1.49"},
    {"CD06", true, 3, "0.91 | 0.91 | 1 | 1.19 | 1.38 | 1.62", "0.91 | 0.91 | 1 | 1.19 | 1.38 | 1.62",
     "0.91/0.91/0.91/0.91 | 0.91/0.91/0.91/0.91 | 1/1/1/1 | 1.19/1.19/1.19/1.19 | "
     "1.38/1.38/1.38/1.38 | 1.62/1.62/1.62/1.62"},
    {"CD07", true, 1, "1 | 1.2 | 1.4 | 1.6 | 1.8 | 2", "1 | 1.2 | 1.4 | 1.6 | 1.8 | 2",
     "1/1/1/1 | 1.2/1.2/1.2/1.2 | 1.4/1.4/1.4/1.4 | 1.6/1.6/1.6/1.6 | 1.8/1.8/1.8/1.8 | 2/2/2/2"},
};

// The actual row has eight elements, but only indexes 1 to 6 carry the ratings VL to XH, so
// elements 0 and 7 are not compared. Equality is exact, so a builder's literal must round to the
// same float as the text.
void ExpectSixRatings(const std::array<float, 8>& actual, const char* row, const char* table) {
  const std::vector<float> want = Numbers(row);
  // Keeps the loop from reading past the end of a short row. A failed ASSERT leaves only this
  // function, and the caller goes on with the next table.
  ASSERT_EQ(want.size(), 6u) << table;
  // Ratings count from 1 and the parsed cells from 0, so rating 3 reads want[2].
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(actual[r], want[r - 1]) << table << " rating " << r;
}

// Checks one table row against a finished model: the switch, the default, then whichever
// multiplier tables the row gives.
void ExpectDriverChange(const ModelRecord& m, const DriverChange& c) {
  SCOPED_TRACE(c.driver);
  const int d = Slot(c.driver);
  EXPECT_EQ(m.DriverEnabled[d], c.enabled ? 1 : 0);
  // A default is either a rating or a plain value, and DriverDefaultRated tells which. In the
  // value case the stored rating is not compared, since the flag says it is not in use.
  if (c.defaultRating == kValue0) {
    EXPECT_EQ(m.DriverDefaultRated[d], 0);
    EXPECT_EQ(m.DriverDefaultValue[d], 0.0f);
  } else {
    EXPECT_EQ(m.DriverDefaultRated[d], 1);
    EXPECT_EQ(m.DriverDefaultRating[d], c.defaultRating);
  }
  if (c.intermediate) ExpectSixRatings(m.DevMultipliers[d], c.intermediate, "intermediate");
  if (c.maintenance) ExpectSixRatings(m.MaintMultipliers[d], c.maintenance, "maintenance");
  if (c.detailed) {
    const auto cells = PhaseCells(c.detailed);
    // The loops below index six ratings, so a wrong cell count must stop here.
    ASSERT_EQ(cells.size(), 6u);
    for (int r = 1; r <= 6; ++r) {
      for (int phase = 1; phase <= 5; ++phase) {
        // For TOOL in kCocomo87 at rating 1, phases 1 to 4 expect 1.1, 1.15, 1.25 and 1.4, and
        // phase 5 expects 1.45 from the P5 note.
        EXPECT_EQ(m.PhaseMultipliers[d][r][phase], cells[r - 1][phase - 1])
            << "detailed rating " << r << " phase " << phase;
      }
    }
  }
}

struct VariantCase {
  std::string_view name;
  // Builders in the order they run; the last one makes the model under test, and those before it
  // make the record it copies.
  std::vector<Builder> chain;
  // The change tables have different lengths, so each case carries a pointer together with its
  // count.
  const DriverChange* changes;
  std::size_t changeCount;
};

TEST(Cocomo81Variants, DriverTablesHoldThePublishedValues) {
  const VariantCase cases[] = {
      {"COCOMO_87", {BuildCOCOMO87Model}, kCocomo87, std::size(kCocomo87)},
      {"ADA_87", {BuildCOCOMO87Model, BuildADA87Model}, kAda87, std::size(kAda87)},
      {"APM_88", {BuildCOCOMO87Model, BuildADA87Model, BuildAPM88Model}, kApm88, std::size(kApm88)},
      {"REVIC_9.2", {BuildREVIC92Model}, kRevic92, std::size(kRevic92)},
  };
  for (const VariantCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole chain has to run, since each builder changes only part of the record that the one
    // before it left.
    const auto model = Chain(c.chain);
    for (std::size_t i = 0; i < c.changeCount; ++i) ExpectDriverChange(*model, c.changes[i]);
  }
}

// A table the change list does not show keeps the copied values.
TEST(Cocomo81Variants, TablesNotShownKeepTheSourceValues) {
  // With no builders, Chain returns the starting record, which is the COCOMO_85 model.
  const auto cocomo85 = Chain({});
  const auto cocomo87 = Chain({BuildCOCOMO87Model});
  const auto apm88 = Chain({BuildCOCOMO87Model, BuildADA87Model, BuildAPM88Model});
  for (const char* driver : {"RUSE", "SCED"}) {
    const int d = Slot(driver);
    EXPECT_EQ(cocomo87->MaintMultipliers[d], cocomo85->MaintMultipliers[d]) << driver;
  }
  const int modp = Slot("MODP");
  // Compared with COCOMO_87, two builders back, so the values must pass through ADA_87 as well as
  // APM_88.
  EXPECT_EQ(apm88->MaintMultipliers[modp], cocomo87->MaintMultipliers[modp]);
  // Index 0 is the XL rating, which ExpectSixRatings skips; it must be 0 for every driver.
  for (int d = 0; d < models::kDriverCount; ++d) {
    EXPECT_EQ(cocomo87->DevMultipliers[d][0], 0.0f) << kSlotKeywords[d] << " XL";
  }
}

TEST(Cocomo81Variants, Cocomo87PutsTheVirtualMachineDriversInPlaceOfVirt) {
  const auto m = Chain({BuildCOCOMO87Model});
  EXPECT_EQ(m->DriverEnabled[Slot("VIRT")], 0);
  // The change tables carry no screen positions, so the row and column of the two new drivers are
  // checked here.
  EXPECT_EQ(m->DriverRow[Slot("VMVH")], 4);
  EXPECT_EQ(m->DriverColumn[Slot("VMVH")], 2);
  EXPECT_EQ(m->DriverRow[Slot("VMVT")], 5);
  EXPECT_EQ(m->DriverColumn[Slot("VMVT")], 2);
  EXPECT_EQ(Trimmed(m->Description),
            "1987 version of the standard COCOMO 81. Changes: VMVH,VMVT,SECU,RUSE,SCED,TOOL.");
}

TEST(Cocomo81Variants, Apm88IsTheAdaProcessModelWithItsOwnEquations) {
  const auto ada = Chain({BuildCOCOMO87Model, BuildADA87Model});
  const auto apm = Chain({BuildCOCOMO87Model, BuildADA87Model, BuildAPM88Model});
  // ModelKind is what sets the two models apart: it stays 0 in ADA_87 and becomes 1 in APM_88.
  EXPECT_EQ(ada->ModelKind, 0);
  EXPECT_EQ(apm->ModelKind, 1);
  // effort, schedule, maintenance; organic, semidetached, embedded
  const char* equations[3] = {
      "1.9 1.01 0.25 | 2.35 1.02 0.625 | 2.8 1.04 1",
      "3 0.38 0.2 | 3 0.35 0.2 | 3 0.32 0.2",
      "1.9 1.01 0.25 | 2.35 1.02 0.625 | 2.8 1.04 1",
  };
  for (int e = 0; e < 3; ++e) {
    // Gives nine numbers, three per mode. The embedded exponent of effort is at 2 * 3 + 1 = 7,
    // which reads 1.04.
    const auto want = Numbers(equations[e]);
    for (int mode = 0; mode < 3; ++mode) {
      for (int item = 0; item < 3; ++item) {
        EXPECT_EQ(apm->Equations[e][mode][item], want[mode * 3 + item])
            << "equation " << e << " mode " << mode << " item " << item;
      }
    }
  }
  // The Ada tables at APM 0 come unchanged from COCOMO_85.
  const auto cocomo85 = Chain({});
  // Compares the whole table at once, so the three builders in the chain must leave every element
  // alone.
  EXPECT_EQ(apm->AdaPhaseEffortAtApm0, cocomo85->AdaPhaseEffortAtApm0);
  EXPECT_EQ(apm->AdaPhaseScheduleAtApm0, cocomo85->AdaPhaseScheduleAtApm0);
  EXPECT_EQ(apm->AdaAcapDevAtApm0, cocomo85->AdaAcapDevAtApm0);
  EXPECT_EQ(apm->AdaPcapPhaseAtApm0, cocomo85->AdaPcapPhaseAtApm0);
}

TEST(Cocomo81Variants, RevicHasItsCoefficientsPhasesAndDriverNames) {
  const auto m = Chain({BuildREVIC92Model});
  const auto effort = Numbers("3.4644 3.97 3.312");
  const auto schedule = Numbers("3.65 3.8 4.376");
  // exponents of COCOMO_85: effort and maintenance, then schedule
  const auto effortExponent = Numbers("1.05 1.12 1.2");
  const auto scheduleExponent = Numbers("0.38 0.35 0.32");
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(m->Equations[0][mode][0], effort[mode]);
    EXPECT_EQ(m->Equations[1][mode][0], schedule[mode]);
    // Maintenance uses the same coefficients as effort, so both equations must be changed
    // together.
    EXPECT_EQ(m->Equations[2][mode][0], effort[mode]);
    EXPECT_EQ(m->Equations[0][mode][1], effortExponent[mode]);
    EXPECT_EQ(m->Equations[2][mode][1], effortExponent[mode]);
    EXPECT_EQ(m->Equations[1][mode][1], scheduleExponent[mode]);
    // The third item is 0 in all three equations, unlike in APM_88, where it is set for every
    // mode.
    for (int e = 0; e < 3; ++e) EXPECT_EQ(m->Equations[e][mode][2], 0.0f);
  }
  // Shares by phase index 0 to 6. Phases 1 to 4 add up to 100 (23 + 29 + 22 + 26), and phases 0
  // and 6 come on top of that. The schedule row works the same way: 39 + 25 + 15 + 21 = 100.
  const auto phaseEffort = Numbers("12 23 29 22 26 0 22");
  const auto phaseSchedule = Numbers("30 39 25 15 21 0 28");
  // Activities 1 to 8 of phase 6; the five that are not 0 add up to 100.
  const auto taxActivities = Numbers("0 0 0 10 50 10 20 10");
  for (int mode = 0; mode < 3; ++mode) {
    // The same shares are stored for every mode and size class, so a builder that fills only one
    // column fails here.
    for (int size = 0; size < 5; ++size) {
      for (int phase = 0; phase < 7; ++phase) {
        EXPECT_EQ(m->PhaseEffortDistribution[mode][phase][size], phaseEffort[phase]);
        EXPECT_EQ(m->PhaseScheduleDistribution[mode][phase][size], phaseSchedule[phase]);
      }
      for (int activity = 1; activity <= 8; ++activity) {
        EXPECT_EQ(m->ActivityDistribution[mode][6][activity][size], taxActivities[activity - 1]);
      }
    }
  }
  // The shown abbreviation changes to RVOL, while the fixed one below keeps the slot's keyword
  // CD06.
  EXPECT_EQ(ShownText(m->DriverAbbrev[Slot("CD06")]), "RVOL");
  EXPECT_EQ(ShownText(m->DriverAbbrev[Slot("CD07")]), "PLAT");
  EXPECT_EQ(ShownText(m->DriverAbbrevFixed[Slot("CD06")]), "CD06");
  EXPECT_EQ(ShownText(m->DriverAbbrevFixed[Slot("CD07")]), "CD07");
  EXPECT_EQ(Trimmed(m->DriverLongName[Slot("RUSE")]), "Required Reusability");
  EXPECT_EQ(Trimmed(m->DriverLongName[Slot("CD06")]), "Requirements Volatility");
  EXPECT_EQ(Trimmed(m->DriverLongName[Slot("CD07")]), "Platform");
  const struct { const char* driver; int row, column; } places[] = {
      {"SECU", 6, 2}, {"CD06", 10, 1}, {"CD07", 5, 2}};
  for (const auto& p : places) {
    EXPECT_EQ(m->DriverRow[Slot(p.driver)], p.row) << p.driver;
    EXPECT_EQ(m->DriverColumn[Slot(p.driver)], p.column) << p.driver;
  }
  EXPECT_EQ(Trimmed(m->PhaseNames[6]), "Development Test & Eval");
  // Takes exactly two characters, so the comparison does not depend on a terminator in the field.
  EXPECT_EQ(std::string(m->PhaseAbbrev[6].data(), 2), "DT");
  EXPECT_EQ(m->TaxPhaseEnabled, 1);
  EXPECT_EQ(m->LastMilestone, 8);
  EXPECT_EQ(std::string(m->MilestoneAbbrev[8].data(), 3), "FCA");
  for (int phase = 0; phase < 8; ++phase) EXPECT_EQ(m->CostPerPM[phase], 11096);
  EXPECT_EQ(m->Pact, 15);
  EXPECT_EQ(m->Amcf, 15);
  EXPECT_EQ(m->TimeReportsEnabled, 0);
  // PLAT at its default rating VL multiplies by 1.
  EXPECT_EQ(m->DevMultipliers[Slot("CD07")][m->DriverDefaultRating[Slot("CD07")]], 1.0f);
}

// Each model equals the record it copies once the fields its change list
// names are taken over: the builder touches nothing else.
TEST(Cocomo81Variants, NothingButTheListedFieldsDiffersFromTheSource) {
  struct Case {
    std::string_view name;
    // Builders that make the record the model copies, without the model's own builder.
    std::vector<Builder> source;
    Builder build;
    std::vector<std::string_view> drivers;
    // Takes over the changed fields that belong to no driver; null when there are none. A lambda
    // converts to this pointer type only if it captures nothing.
    void (*otherFields)(ModelRecord& to, const ModelRecord& from);
  };
  const Case cases[] = {
      {"COCOMO_87", {}, BuildCOCOMO87Model,
       {"RUSE", "SCED", "SECU", "TOOL", "VIRT", "VMVH", "VMVT"}, nullptr},
      {"ADA_87", {BuildCOCOMO87Model}, BuildADA87Model, {"CPLX", "LEXP", "RELY"}, nullptr},
      {"APM_88", {BuildCOCOMO87Model, BuildADA87Model}, BuildAPM88Model, {"MODP"},
       [](ModelRecord& to, const ModelRecord& from) { to.Equations = from.Equations; }},
      {"REVIC_9.2", {}, BuildREVIC92Model,
       {"LEXP", "RUSE", "SECU", "TOOL", "VEXP", "VIRT", "CD06", "CD07"},
       [](ModelRecord& to, const ModelRecord& from) {
         to.Equations = from.Equations;
         to.PhaseEffortDistribution = from.PhaseEffortDistribution;
         to.PhaseScheduleDistribution = from.PhaseScheduleDistribution;
         for (int mode = 0; mode < models::kModeCount; ++mode) {
           // Only phase 6 is taken over, so a change to the activity shares of another phase still
           // shows as a difference.
           to.ActivityDistribution[mode][6] = from.ActivityDistribution[mode][6];
         }
         to.PhaseNames[6] = from.PhaseNames[6];
         to.PhaseAbbrev[6] = from.PhaseAbbrev[6];
         to.TaxPhaseEnabled = from.TaxPhaseEnabled;
         to.LastMilestone = from.LastMilestone;
         to.MilestoneAbbrev[8] = from.MilestoneAbbrev[8];
         to.CostPerPM = from.CostPerPM;
         to.Pact = from.Pact;
         to.Amcf = from.Amcf;
         to.TimeReportsEnabled = from.TimeReportsEnabled;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto source = Chain(c.source);
    // Works on a copy, because the untouched source is needed again for the expected record.
    ModelRecord built = *source;
    c.build(built);
    ModelRecord expected = *source;
    CopyIdentity(expected, built);
    // These values come from the built record itself, so this test proves only that nothing else
    // changed. Whether the values are right is checked by DriverTablesHoldThePublishedValues.
    for (std::string_view driver : c.drivers) CopyDriver(expected, built, Slot(driver));
    if (c.otherFields) c.otherFields(expected, built);
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // differences found. A field newly changed by a builder must be added to its case above.
    EXPECT_EQ(ImageDifferences(expected, built), std::vector<std::size_t>{});
  }
}

}  // namespace
}  // namespace builtin_test
