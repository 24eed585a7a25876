// The COCOMO II.1997 and II.2000 models, post-architecture and early design:
// constants, scale-factor weights and every effort-multiplier row, cell for
// cell, the drivers in use and their places, and that each builder leaves
// everything else as it was copied.
#include "BuiltinTestSupport.h"

namespace builtin_test {
namespace {

using models::BuildCOCOMO87Model;
using models::BuildCOCOMOII1997Model;
using models::BuildCOCOMOII2000Model;
using models::BuildEarlyDesign1997Model;
using models::BuildEarlyDesign2000Model;

// The order matters, since each builder changes the record that the one before it left. An
// early-design model is made from the post-architecture model of its own year, so the 2000 chain
// passes through both post-architecture builders but not through the 1997 early-design one.
const std::vector<Builder> kEarly1997 = {BuildCOCOMO87Model, BuildCOCOMOII1997Model,
                                         BuildEarlyDesign1997Model};
const std::vector<Builder> kEarly2000 = {BuildCOCOMO87Model, BuildCOCOMOII1997Model,
                                         BuildCOCOMOII2000Model, BuildEarlyDesign2000Model};

// "DRIVER | XL | VL | L | N | H | VH | XH"; a maintenance row where the
// driver has its own.
struct MultiplierCase {
  // The name is the slot's fixed keyword, not the abbreviation shown to the user: the row for PEXP
  // starts with CD00. The seven numbers are ratings 0 to 6, and 0 stands where the driver has no
  // multiplier for that rating.
  const char* row;
  // Seven numbers without a name. A null pointer means that maintenance uses the same numbers as
  // the row, which is different from a row of zeros.
  const char* maintenance;
};

// RUSE and SCED have explicit zero rows for maintenance, so their development multipliers must not
// appear there. RELY has a maintenance row that is not simply its development row: very low is
// 1.35 there against 0.75 in development.
const MultiplierCase kRows1997[] = {
    {"ACAP | 0 | 1.50 | 1.22 | 1.00 | 0.83 | 0.67 | 0", nullptr},
    {"AEXP | 0 | 1.22 | 1.10 | 1.00 | 0.89 | 0.81 | 0", nullptr},
    {"CPLX | 0 | 0.75 | 0.88 | 1.00 | 1.15 | 1.30 | 1.66", nullptr},
    {"DATA | 0 | 0 | 0.93 | 1.00 | 1.09 | 1.19 | 0", nullptr},
    {"PCAP | 0 | 1.37 | 1.16 | 1.00 | 0.87 | 0.74 | 0", nullptr},
    {"RELY | 0 | 0.75 | 0.88 | 1.00 | 1.15 | 1.39 | 0", "0 1.35 1.15 1.00 0.98 1.10 0"},
    {"RUSE | 0 | 0 | 0.91 | 1.00 | 1.14 | 1.29 | 1.49", "0 0 0 0 0 0 0"},
    {"SCED | 0 | 1.29 | 1.10 | 1.00 | 1.00 | 1.00 | 0", "0 0 0 0 0 0 0"},
    {"STOR | 0 | 0 | 0 | 1.00 | 1.06 | 1.21 | 1.57", nullptr},
    {"TIME | 0 | 0 | 0 | 1.00 | 1.11 | 1.31 | 1.67", nullptr},
    {"TOOL | 0 | 1.24 | 1.12 | 1.00 | 0.86 | 0.72 | 0", nullptr},
    {"CD00 | 0 | 1.25 | 1.12 | 1.00 | 0.88 | 0.81 | 0", nullptr},
    {"CD01 | 0 | 1.22 | 1.10 | 1.00 | 0.91 | 0.84 | 0", nullptr},
    {"CD02 | 0 | 1.24 | 1.10 | 1.00 | 0.92 | 0.84 | 0", nullptr},
    {"CD03 | 0 | 1.25 | 1.10 | 1.00 | 0.92 | 0.84 | 0.78", nullptr},
    {"CD04 | 0 | 0 | 0.87 | 1.00 | 1.15 | 1.30 | 0", nullptr},
    {"CD05 | 0 | 0.89 | 0.95 | 1.00 | 1.06 | 1.13 | 0", nullptr},
};

// The same 17 slots as in 1997. CD04 has the same numbers in both tables, so its row cannot tell
// whether the 2000 builder wrote it or kept it.
const MultiplierCase kRows2000[] = {
    {"ACAP | 0 | 1.42 | 1.19 | 1.00 | 0.85 | 0.71 | 0", nullptr},
    {"AEXP | 0 | 1.22 | 1.10 | 1.00 | 0.88 | 0.81 | 0", nullptr},
    {"CPLX | 0 | 0.73 | 0.87 | 1.00 | 1.17 | 1.34 | 1.74", nullptr},
    {"DATA | 0 | 0 | 0.90 | 1.00 | 1.14 | 1.28 | 0", nullptr},
    {"PCAP | 0 | 1.34 | 1.15 | 1.00 | 0.88 | 0.76 | 0", nullptr},
    {"RELY | 0 | 0.82 | 0.92 | 1.00 | 1.10 | 1.26 | 0", "0 1.23 1.10 1.00 0.99 1.07 0"},
    {"RUSE | 0 | 0 | 0.95 | 1.00 | 1.07 | 1.15 | 1.24", "0 0 0 0 0 0 0"},
    {"SCED | 0 | 1.43 | 1.14 | 1.00 | 1.00 | 1.00 | 0", "0 0 0 0 0 0 0"},
    {"STOR | 0 | 0 | 0 | 1.00 | 1.05 | 1.17 | 1.46", nullptr},
    {"TIME | 0 | 0 | 0 | 1.00 | 1.11 | 1.29 | 1.63", nullptr},
    {"TOOL | 0 | 1.17 | 1.09 | 1.00 | 0.90 | 0.78 | 0", nullptr},
    {"CD00 | 0 | 1.19 | 1.09 | 1.00 | 0.91 | 0.85 | 0", nullptr},
    {"CD01 | 0 | 1.20 | 1.09 | 1.00 | 0.91 | 0.84 | 0", nullptr},
    {"CD02 | 0 | 1.29 | 1.12 | 1.00 | 0.90 | 0.81 | 0", nullptr},
    {"CD03 | 0 | 1.22 | 1.09 | 1.00 | 0.93 | 0.86 | 0.80", nullptr},
    {"CD04 | 0 | 0 | 0.87 | 1.00 | 1.15 | 1.30 | 0", nullptr},
    {"CD05 | 0 | 0.81 | 0.91 | 1.00 | 1.11 | 1.23 | 0", nullptr},
};

// Unlike the post-architecture rows, four of the new drivers have a multiplier at the extra-low
// rating. CD90 also has its own maintenance row, where low is 1.00 and not 0.82.
const MultiplierCase kEarlyRows1997[] = {
    {"CD90 | 0.50 | 0.62 | 0.82 | 1.00 | 1.28 | 1.78 | 2.43", "0.89 0.96 1.00 1.00 1.26 1.60 2.06"},
    {"CD91 | 0 | 0 | 0.87 | 1.00 | 1.33 | 1.87 | 2.84", nullptr},
    {"CD92 | 2.21 | 1.69 | 1.26 | 1.00 | 0.81 | 0.62 | 0.47", nullptr},
    {"CD93 | 1.68 | 1.38 | 1.15 | 1.00 | 0.87 | 0.72 | 0.60", nullptr},
    {"CD94 | 1.55 | 1.38 | 1.14 | 1.00 | 0.86 | 0.67 | 0.56", nullptr},
    // kept from the post-architecture model
    {"RUSE | 0 | 0 | 0.91 | 1.00 | 1.14 | 1.29 | 1.49", "0 0 0 0 0 0 0"},
    {"SCED | 0 | 1.29 | 1.10 | 1.00 | 1.00 | 1.00 | 0", "0 0 0 0 0 0 0"},
};

// The RUSE and SCED rows are those of the 2000 post-architecture table. If they held the 1997
// numbers, the chain would have skipped the 2000 builder.
const MultiplierCase kEarlyRows2000[] = {
    {"CD90 | 0.49 | 0.60 | 0.83 | 1.00 | 1.33 | 1.91 | 2.72", "0.73 0.81 0.98 1.00 1.30 1.74 2.38"},
    {"CD91 | 0 | 0 | 0.87 | 1.00 | 1.29 | 1.81 | 2.61", nullptr},
    {"CD92 | 2.12 | 1.62 | 1.26 | 1.00 | 0.83 | 0.63 | 0.50", nullptr},
    {"CD93 | 1.59 | 1.33 | 1.12 | 1.00 | 0.87 | 0.74 | 0.62", nullptr},
    {"CD94 | 1.43 | 1.30 | 1.10 | 1.00 | 0.87 | 0.73 | 0.62", nullptr},
    {"RUSE | 0 | 0 | 0.95 | 1.00 | 1.07 | 1.15 | 1.24", "0 0 0 0 0 0 0"},
    {"SCED | 0 | 1.43 | 1.14 | 1.00 | 1.00 | 1.00 | 0", "0 0 0 0 0 0 0"},
};

// Splits "NAME | numbers" into the slot and the numbers.
std::pair<int, std::vector<float>> SlotRow(std::string_view row) {
  // For "ACAP | 0 | 1.50 | ..." the first bar is at 5, the name "ACAP " loses its blank and gives
  // slot 0, and the rest is read as seven numbers because Numbers treats bars as blanks. A
  // misspelt name is reported by Slot, which then also returns 0, so the checks that follow would
  // look at ACAP.
  const std::size_t bar = row.find('|');
  std::string name(row.substr(0, bar));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return {Slot(name), Numbers(row.substr(bar + 1))};
}

template <std::size_t N>
void ExpectRows(const ModelRecord& m, const MultiplierCase (&cases)[N]) {
  for (const MultiplierCase& c : cases) {
    const auto [d, row] = SlotRow(c.row);
    SCOPED_TRACE(c.row);
    // The loops below index seven ratings. A failed ASSERT leaves this function only, so the
    // caller goes on with its next model.
    ASSERT_EQ(row.size(), 7u);
    const std::vector<float> maintenance = c.maintenance ? Numbers(c.maintenance) : row;
    for (int r = 0; r < 7; ++r) {
      // The comparison is exact. It works because the table text is parsed to the nearest float,
      // and the model must hold that same float; a multiplier that was computed and is off in the
      // last bit would fail.
      EXPECT_EQ(m.DevMultipliers[d][r], row[r]) << "intermediate rating " << r;
      EXPECT_EQ(m.MaintMultipliers[d][r], maintenance[r]) << "maintenance rating " << r;
      // Phases are counted from 1, and entry 0 is not looked at. All five phases must repeat the
      // row's number, so a detailed estimate uses the same multipliers as an intermediate one.
      for (int phase = 1; phase <= 5; ++phase) {
        EXPECT_EQ(m.PhaseMultipliers[d][r][phase], row[r]) << "rating " << r << " phase " << phase;
      }
    }
  }
}

TEST(CocomoII, MultiplierRowsHoldThePublishedValues) {
  {
    SCOPED_TRACE("COCOMO_II.1997_Waterfall");
    // The record lives until the end of this statement, which is long enough for the reference
    // passed on. The braces around each model end its trace, so a failure names one model and not
    // those before it.
    ExpectRows(*Chain(kPost1997), kRows1997);
  }
  {
    SCOPED_TRACE("COCOMO_II.2000_Waterfall");
    ExpectRows(*Chain(kPost2000), kRows2000);
  }
  {
    SCOPED_TRACE("Early_Design.1997_Waterfall");
    ExpectRows(*Chain(kEarly1997), kEarlyRows1997);
  }
  {
    SCOPED_TRACE("Early_Design.2000_Waterfall");
    ExpectRows(*Chain(kEarly2000), kEarlyRows2000);
  }
}

// Effort, schedule and maintenance equations: coefficient, exponent and
// exponent factor, the same in all three modes.
TEST(CocomoII, EquationsHoldThePublishedConstants) {
  struct Case {
    std::string_view name;
    std::vector<Builder> chain;
    // Nine numbers: three equations in the order effort, schedule, maintenance, with coefficient,
    // exponent and exponent factor for each.
    const char* equations;
  };
  const Case cases[] = {
      {"COCOMO_II.1997_Waterfall", kPost1997, "2.45 1.01 1.0 | 2.66 0.33 0.2 | 2.45 1.01 1.0"},
      {"Early_Design.1997_Waterfall", kEarly1997, "2.45 1.01 1.0 | 2.66 0.33 0.2 | 2.45 1.01 1.0"},
      {"COCOMO_II.2000_Waterfall", kPost2000, "2.94 0.91 1.0 | 3.67 0.28 0.2 | 2.94 0.91 1.0"},
      {"Early_Design.2000_Waterfall", kEarly2000, "2.94 0.91 1.0 | 3.67 0.28 0.2 | 2.94 0.91 1.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = Chain(c.chain);
    const auto want = Numbers(c.equations);
    for (int e = 0; e < 3; ++e) {
      for (int mode = 0; mode < 3; ++mode) {
        for (int item = 0; item < 3; ++item) {
          // The mode is left out of the index, so all three modes are held to the same numbers.
          // For the schedule's exponent factor, e is 1 and item is 2, which gives want[5], or 0.2.
          // The highest index is 8, so an equations text must hold nine numbers.
          EXPECT_EQ(m->Equations[e][mode][item], want[e * 3 + item])
              << "equation " << e << " mode " << mode << " item " << item;
        }
      }
    }
  }
}

// PREC, FLEX, RESL, TEAM, PMAT at XL..7. The 1997 models keep the weights of
// the model they copy; the 2000 models write the whole table.
TEST(CocomoII, ScaleFactorWeightsHoldThePublishedValues) {
  // Eight numbers for each factor, indexed by rating. Extra low and the last two entries are 0,
  // and the weights fall as the rating rises: PREC goes from 4.05 at very low to 0.81 at very
  // high.
  const char* weights1997[5] = {
      "0 4.05 3.24 2.43 1.62 0.81 0 0", "0 6.07 4.86 3.64 2.43 1.21 0 0",
      "0 4.22 3.38 2.53 1.69 0.84 0 0", "0 4.94 3.95 2.97 1.98 0.99 0 0",
      "0 4.54 3.64 2.73 1.82 0.91 0 0"};
  const char* weights2000[5] = {
      "0 6.20 4.96 3.72 2.48 1.24 0 0", "0 5.07 4.05 3.04 2.03 1.01 0 0",
      "0 7.07 5.65 4.24 2.83 1.41 0 0", "0 5.48 4.38 3.29 2.19 1.10 0 0",
      "0 7.80 6.24 4.68 3.12 1.56 0 0"};
  struct Case {
    std::string_view name;
    std::vector<Builder> chain;
    // Points at the first of five texts in one of the arrays above, which have to outlive the
    // cases.
    const char* const* weights;
  };
  const Case cases[] = {
      {"COCOMO_II.1997_Waterfall", kPost1997, weights1997},
      {"Early_Design.1997_Waterfall", kEarly1997, weights1997},
      {"COCOMO_II.2000_Waterfall", kPost2000, weights2000},
      {"Early_Design.2000_Waterfall", kEarly2000, weights2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = Chain(c.chain);
    for (int f = 0; f < 5; ++f) {
      const auto want = Numbers(c.weights[f]);
      for (int r = 0; r < 8; ++r) EXPECT_EQ(m->ScaleFactorWeights[f][r], want[r]) << f << "," << r;
      // Rating 3 is the nominal column, so PREC starts at 2.43 in the 1997 models and at 3.72 in
      // the 2000 ones.
      EXPECT_EQ(m->DefaultScaleRatings[f], 3);
    }
  }
}

// The slot is the fixed keyword that finds the driver in the record, and shownAs is the
// abbreviation the model displays for it. The two differ where a spare CDxx slot holds a new
// driver.
struct Place {
  std::string_view slot;
  std::string_view shownAs;
  int row, column;
};

// No two drivers share a place. Row 6 of column 3 stays free between DOCU and the four
// user-defined drivers.
const Place kPostArchitecture1997[] = {
    {"ACAP", "ACAP", 1, 1}, {"AEXP", "AEXP", 2, 1}, {"PCAP", "PCAP", 3, 1},
    {"CD00", "PEXP", 4, 1}, {"CD01", "LTEX", 5, 1}, {"CD02", "PCON", 6, 1},
    {"TOOL", "TOOL", 7, 1}, {"CD03", "SITE", 8, 1}, {"SCED", "SCED", 9, 1},
    {"TIME", "TIME", 1, 2}, {"STOR", "STOR", 2, 2}, {"CD04", "PVOL", 3, 2},
    {"RELY", "RELY", 1, 3}, {"DATA", "DATA", 2, 3}, {"CPLX", "CPLX", 3, 3},
    {"RUSE", "RUSE", 4, 3}, {"CD05", "DOCU", 5, 3}, {"USR1", "USR1", 7, 3},
    {"USR2", "USR2", 8, 3}, {"USR3", "USR3", 9, 3}, {"USR4", "USR4", 10, 3},
};

// Differs from the 1997 table in two shown abbreviations: AEXP appears as APEX, and CD00 as PLEX
// instead of PEXP. The places are the same.
const Place kPostArchitecture2000[] = {
    {"ACAP", "ACAP", 1, 1}, {"AEXP", "APEX", 2, 1}, {"PCAP", "PCAP", 3, 1},
    {"CD00", "PLEX", 4, 1}, {"CD01", "LTEX", 5, 1}, {"CD02", "PCON", 6, 1},
    {"TOOL", "TOOL", 7, 1}, {"CD03", "SITE", 8, 1}, {"SCED", "SCED", 9, 1},
    {"TIME", "TIME", 1, 2}, {"STOR", "STOR", 2, 2}, {"CD04", "PVOL", 3, 2},
    {"RELY", "RELY", 1, 3}, {"DATA", "DATA", 2, 3}, {"CPLX", "CPLX", 3, 3},
    {"RUSE", "RUSE", 4, 3}, {"CD05", "DOCU", 5, 3}, {"USR1", "USR1", 7, 3},
    {"USR2", "USR2", 8, 3}, {"USR3", "USR3", 9, 3}, {"USR4", "USR4", 10, 3},
};

// Serves both years. Seven defined drivers are left beside the four user-defined ones; SCED moves
// up from row 9 to row 8 of its column and RUSE from row 4 to row 2, while the user-defined
// drivers stay where they were.
const Place kEarlyDesign[] = {
    {"CD92", "PERS", 1, 1}, {"CD93", "PREX", 2, 1}, {"CD94", "FCIL", 7, 1},
    {"SCED", "SCED", 8, 1}, {"CD91", "PDIF", 1, 2}, {"CD90", "RCPX", 1, 3},
    {"RUSE", "RUSE", 2, 3}, {"USR1", "USR1", 7, 3}, {"USR2", "USR2", 8, 3},
    {"USR3", "USR3", 9, 3}, {"USR4", "USR4", 10, 3},
};

struct LongName {
  std::string_view slot, name;
};

// Used for both post-architecture years, so the long name of CD00 must stay the same even though
// its shown abbreviation changes.
const LongName kNewDriverNames[] = {
    {"CD00", "Platform Experience Cost Driver"},   {"CD01", "Language and Tool Experience"},
    {"CD02", "Personnel Continuity Cost Driver"},  {"CD03", "Multisite Development Cost Driver"},
    {"CD04", "Platform Volatility Cost Driver"},
    {"CD05", "Documentation match to life-cycle needs"},
};
const LongName kEarlyDriverNames[] = {
    {"CD90", "Product Reliability and Complexity"}, {"CD91", "Platform Difficulty Cost Driver"},
    {"CD92", "Personnel Capability Cost Driver"},   {"CD93", "Personnel Experience Cost Driver"},
    {"CD94", "Facilities Cost Driver"},
};

// Exactly the listed drivers are in use, each at its place under its shown
// abbreviation with the slot's own fixed abbreviation; the defined ones with
// a nominal rated default.
template <std::size_t N, std::size_t K>
void ExpectDriversInUse(const ModelRecord& m, const Place (&places)[N], const LongName (&names)[K]) {
  // Marks the slots found in the table, so that the second loop can require all the others to be
  // off. Without that loop an extra enabled driver would go unnoticed.
  std::array<bool, 56> listed{};
  for (const Place& p : places) {
    SCOPED_TRACE(p.shownAs);
    const int d = Slot(p.slot);
    listed[d] = true;
    EXPECT_EQ(m.DriverEnabled[d], 1);
    EXPECT_EQ(ShownText(m.DriverAbbrev[d]), p.shownAs);
    EXPECT_EQ(m.DriverAbbrev[d].Length, 4);
    EXPECT_EQ(ShownText(m.DriverAbbrevFixed[d]), p.slot);
    EXPECT_EQ(m.DriverRow[d], p.row);
    EXPECT_EQ(m.DriverColumn[d], p.column);
    // The user-defined drivers start unrated, so their default rating is not checked; the others
    // must start rated, at 3, which is nominal.
    const bool userDefined = p.slot.substr(0, 3) == "USR";
    EXPECT_EQ(m.DriverDefaultRated[d], userDefined ? 0 : 1);
    if (!userDefined) {
      EXPECT_EQ(m.DriverDefaultRating[d], 3);
    }
  }
  for (int d = 0; d < 56; ++d) {
    if (!listed[d]) {
      EXPECT_EQ(m.DriverEnabled[d], 0) << kSlotKeywords[d];
    }
  }
  for (const LongName& n : names) EXPECT_EQ(Trimmed(m.DriverLongName[Slot(n.slot)]), n.name);
}

TEST(CocomoII, ExactlyTheListedDriversAreInUseAtTheirPlaces) {
  {
    SCOPED_TRACE("COCOMO_II.1997_Waterfall");
    ExpectDriversInUse(*Chain(kPost1997), kPostArchitecture1997, kNewDriverNames);
  }
  {
    SCOPED_TRACE("COCOMO_II.2000_Waterfall");
    ExpectDriversInUse(*Chain(kPost2000), kPostArchitecture2000, kNewDriverNames);
  }
  for (const auto& chain : {kEarly1997, kEarly2000}) {
    // The trace shows the number of builders, which tells the years apart: 3 is the 1997 chain and
    // 4 the 2000 chain.
    SCOPED_TRACE(chain.size());
    ExpectDriversInUse(*Chain(chain), kEarlyDesign, kEarlyDriverNames);
  }
}

// A retired driver is out of use with a nominal rated default and keeps the
// multipliers of the model that was copied.
TEST(CocomoII, RetiredDriversKeepTheirMultipliers) {
  // Three stages of one line of copies, so that each retired driver can be compared with the stage
  // that last wrote its multipliers.
  const auto cocomo87 = Chain({BuildCOCOMO87Model});
  const auto post1997 = Chain(kPost1997);
  const auto early1997 = Chain(kEarly1997);
  for (const char* driver : {"LEXP", "MODP", "SECU", "TURN", "VEXP", "VMVH", "VMVT"}) {
    SCOPED_TRACE(driver);
    const int d = Slot(driver);
    EXPECT_EQ(post1997->DriverDefaultRated[d], 1);
    EXPECT_EQ(post1997->DriverDefaultRating[d], 3);
    EXPECT_EQ(post1997->DriverDefaultValue[d], 0.0f);
    EXPECT_EQ(post1997->DevMultipliers[d], cocomo87->DevMultipliers[d]);
    EXPECT_EQ(post1997->MaintMultipliers[d], cocomo87->MaintMultipliers[d]);
    EXPECT_EQ(post1997->PhaseMultipliers[d], cocomo87->PhaseMultipliers[d]);
  }
  // The early-design model retires the post-architecture drivers the same way.
  for (const char* driver : {"ACAP", "CD00", "CD05", "TOOL"}) {
    // These are compared with the 1997 post-architecture record and not with COCOMO 87, because
    // that builder gave them new rows; ACAP, for example, must still hold the 1.50 at very low
    // from there.
    const int d = Slot(driver);
    EXPECT_EQ(early1997->DriverEnabled[d], 0) << driver;
    EXPECT_EQ(early1997->DevMultipliers[d], post1997->DevMultipliers[d]) << driver;
  }
}

TEST(CocomoII, SizeClassesEndAtFiveMillion) {
  for (const auto& chain : {kPost1997, kEarly1997, kPost2000, kEarly2000}) {
    const auto m = Chain(chain);
    // The parentheses around the array are needed: without them the macro would take the commas
    // inside the braces as separators between its arguments. The early-design models get these
    // bounds through the copy, as their builders do not write them.
    EXPECT_EQ(m->SizeClassBounds, (std::array<float, 5>{2000, 8000, 32000, 128000, 5000000}));
  }
}

TEST(CocomoII, IdentitiesAndDescriptions) {
  struct Case {
    std::vector<Builder> chain;
    std::string_view shortName, longName, year, description, fileName;
  };
  // Trimming removes trailing blanks only, so the double blanks inside the early-design
  // descriptions have to match. The blank after \xAE also ends the hex escape, which would
  // otherwise take in any hex digits that followed. The file names start with a colon and a
  // lower-case letter, unlike the short names.
  const Case cases[] = {
      {kPost1997, "COCOMO_II.1997_Waterfall", "COCOMO\xAE II 1997", "1997",
       "COCOMO II.1997 Post Architecture Model. 1997 equations, based on SLOC. New CDs.",
       ":cocomo_II.1997_Waterfall"},
      {kEarly1997, "Early_Design.1997_Waterfall", "Early Design 1997", "1997",
       "COCOMO II.1997 Early Design Model.  Has new equations.  Uses 7 cost drivers.",
       ":early_design.1997_Waterfall"},
      {kPost2000, "COCOMO_II.2000_Waterfall", "COCOMO\xAE II 2000", "2000",
       "COCOMO II.2000 Post Architecture Model. 2000 equations, based on SLOC. New CDs.",
       ":cocomo_II.2000_Waterfall"},
      {kEarly2000, "Early_Design.2000_Waterfall", "Early Design 2000", "2000",
       "COCOMO II.2000 Early Design Model.  Has new equations.  Uses 7 cost drivers.",
       ":early_design.2000_Waterfall"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortName);
    const auto m = Chain(c.chain);
    EXPECT_EQ(Trimmed(m->ShortName), c.shortName);
    EXPECT_EQ(Trimmed(m->LongName), c.longName);
    EXPECT_EQ(Trimmed(m->ProcessModel), "Waterfall");
    EXPECT_EQ(std::string(m->Year.data(), 4), c.year);
    EXPECT_EQ(Trimmed(m->Description), c.description);
    EXPECT_EQ(Trimmed(m->FileName), c.fileName);
    EXPECT_EQ(m->DefaultMode, 1);
    EXPECT_EQ(m->DefaultCalcModel, 0);
    EXPECT_EQ(m->ModelKind, 2);
  }
}

// Each model equals the record it copies once the fields its builder names
// are taken over.
TEST(CocomoII, NothingButTheListedFieldsDiffersFromTheSource) {
  const auto slots = [](std::initializer_list<const char*> names) {
    std::vector<int> list;
    for (const char* n : names) list.push_back(Slot(n));
    return list;
  };
  // Holds 50 of the 56 slots. The early-design builders may change any field of these, while the
  // six keepers must come through as copied, apart from the places of RUSE and SCED.
  std::vector<int> allButEarlyKeepers;
  for (int d = 0; d < 56; ++d) {
    const std::string_view k = kSlotKeywords[d];
    const bool keeper = k == "RUSE" || k == "SCED" || k == "USR1" || k == "USR2" || k == "USR3" ||
                        k == "USR4";
    if (!keeper) allButEarlyKeepers.push_back(d);
  }
  struct Case {
    std::string_view name;
    // The chain up to, but not including, the builder under test.
    std::vector<Builder> source;
    Builder build;
    // The slots whose fields the builder may change. A slot that is missing here makes the test
    // fail as soon as the builder writes a different value to it.
    std::vector<int> drivers;
    bool writesModelTables;  // size classes, equations (and the 2000 scale factors)
  };
  const Case cases[] = {
      {"COCOMO_II.1997_Waterfall", {BuildCOCOMO87Model}, BuildCOCOMOII1997Model,
       slots({"ACAP", "AEXP", "CPLX", "DATA", "PCAP", "RELY", "RUSE", "SCED", "STOR", "TIME",
              "TOOL", "LEXP", "MODP", "SECU", "TURN", "VEXP", "VMVH", "VMVT", "CD00", "CD01",
              "CD02", "CD03", "CD04", "CD05"}),
       true},
      {"COCOMO_II.2000_Waterfall", kPost1997, BuildCOCOMOII2000Model,
       slots({"ACAP", "AEXP", "CPLX", "DATA", "PCAP", "RELY", "RUSE", "SCED", "STOR", "TIME",
              "TOOL", "CD00", "CD01", "CD02", "CD03", "CD04", "CD05"}),
       true},
      {"Early_Design.1997_Waterfall", kPost1997, BuildEarlyDesign1997Model, allButEarlyKeepers,
       false},
      {"Early_Design.2000_Waterfall", kPost2000, BuildEarlyDesign2000Model, allButEarlyKeepers,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto source = Chain(c.source);
    // The builder works in place, so it gets a copy and the source stays unchanged as the base for
    // the expected record.
    ModelRecord built = *source;
    c.build(built);
    // The expected record is the source with the permitted fields taken from the built one, so
    // whatever still differs was written outside the list. The permitted values themselves pass
    // unseen here; the tests above check them against their tables.
    ModelRecord expected = *source;
    CopyIdentity(expected, built);
    for (int d : c.drivers) CopyDriver(expected, built, d);
    if (c.writesModelTables) {
      expected.SizeClassBounds = built.SizeClassBounds;
      expected.Equations = built.Equations;
      // Taken over for the 2000 model alone, so a 1997 builder that changed a scale-factor weight
      // would show up as a difference.
      if (c.name == "COCOMO_II.2000_Waterfall") expected.ScaleFactorWeights = built.ScaleFactorWeights;
    } else {
      for (const char* keeper : {"RUSE", "SCED"}) {
        // Just the place of these two is taken over. Their multipliers, names and defaults must
        // still equal the source.
        expected.DriverRow[Slot(keeper)] = built.DriverRow[Slot(keeper)];
        expected.DriverColumn[Slot(keeper)] = built.DriverColumn[Slot(keeper)];
      }
    }
    // An empty list means equal images. Otherwise the failure shows the first differing byte
    // offsets, which point to the field that was written.
    EXPECT_EQ(ImageDifferences(expected, built), std::vector<std::size_t>{});
  }
}

}  // namespace
}  // namespace builtin_test
