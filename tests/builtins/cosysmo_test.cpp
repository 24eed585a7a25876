// The COSYSMO models: size weights and reuse weights, the effort constant
// and exponent, the fourteen drivers of both calibrations, the EIA/ANSI 632
// and ISO 15288 phases with their distributions.
#include <cmath>

#include "BuiltinTestSupport.h"

namespace builtin_test {
namespace {

using namespace models;

// Common start of all COSYSMO chains. The constants below are built from this one when the program
// starts, in the order they are defined, so it must stay above them.
const std::vector<Builder> kCocomoII2000 = {BuildCOCOMO87Model, BuildCOCOMOII1997Model,
                                            BuildCOCOMOII2000Model};

// Takes the chain by value, so the chain passed in stays as it was and can be extended again.
std::vector<Builder> Then(std::vector<Builder> chain, std::initializer_list<Builder> more) {
  chain.insert(chain.end(), more);
  return chain;
}

// Branches off COCOMO II 2000 directly, beside the 632 model and not before it.
const std::vector<Builder> kPreRelease = Then(kCocomoII2000, {BuildCOSYSMO2005PreReleaseModel});
const std::vector<Builder> k632 = Then(kCocomoII2000, {BuildCOSYSMO2005EIA632Model});
// From here each chain extends the previous one by a single builder, so k20 runs seven builders in
// all. A change in the 632 builder can therefore reach all the later models.
const std::vector<Builder> k2005 = Then(k632, {BuildCOSYSMO2005Model});
const std::vector<Builder> kReuse = Then(k2005, {BuildCOSYSMO2005ReuseModel});
const std::vector<Builder> k20 = Then(kReuse, {BuildCOSYSMO20Model});

struct Named {
  std::string_view name;
  // Points to one of the chains above. ExpectCosysmoDrivers' caller compares this address to
  // recognise the pre-release model.
  const std::vector<Builder>* chain;
};

const Named kAllFive[] = {{"pre-release", &kPreRelease},
                          {"632 Phases", &k632},
                          {"Initial Calibration", &k2005},
                          {"with Reuse", &kReuse},
                          {"COSYSMO 2.0", &k20}};
// The four models that share one calibration, so they expect the same size weights and equations.
// The pre-release model has its own numbers and is checked apart.
const Named kInitialFamily[] = {{"632 Phases", &k632},
                                {"Initial Calibration", &k2005},
                                {"with Reuse", &kReuse},
                                {"COSYSMO 2.0", &k20}};

// Size weights by size driver REQ, I/F, ALG, SCN: easy, nominal, difficult.
const char* const kInitialSizeWeights[4] = {"0.5 1.0 5.0", "1.1 2.8 6.3", "2.2 4.1 11.5",
                                            "6.2 14.4 30"};
// Same layout as the table above: one string per size driver, with easy, nominal and difficult in
// that order. The nominal requirement weighs 1.00 in both calibrations.
const char* const kPreReleaseSizeWeights[4] = {"0.49 1.00 4.23", "1.50 3.92 8.21",
                                               "3.01 5.84 16.64", "10.31 24.58 53.85"};

void ExpectSizeWeights(const ModelRecord& m, const char* const (&rows)[4]) {
  // Covers all eight size drivers and five classes, so values left by an earlier model outside the
  // used 4 by 3 block are found too.
  for (int i = 1; i <= 8; ++i) {
    for (int j = 1; j <= 5; ++j) {
      // Driver 2, class 3 reads the third number of the second string, 6.3 in the initial
      // calibration. Outside the block the condition is false and rows is not read, which matters
      // because it has only four strings.
      const float want = (i <= 4 && j <= 3) ? Numbers(rows[i - 1])[j - 1] : 0.0f;
      EXPECT_EQ(m.ProxyRowFactor[i][j], want) << "size driver " << i << " class " << j;
    }
  }
}

TEST(Cosysmo, SizeWeightsHoldThePublishedValues) {
  for (const Named& n : kInitialFamily) {
    SCOPED_TRACE(n.name);
    // The model is a temporary that lives until the end of this statement, long enough for the
    // reference passed to the helper.
    ExpectSizeWeights(*Chain(*n.chain), kInitialSizeWeights);
  }
  SCOPED_TRACE("pre-release");
  ExpectSizeWeights(*Chain(kPreRelease), kPreReleaseSizeWeights);
}

// Effort: A divided by the hours per person-month, single precision; E.
// Maintenance equals effort. The exponent factors are 0.
TEST(Cosysmo, EquationsHoldTheCalibratedConstants) {
  struct Case {
    const Named* models;
    std::size_t count;
    // The calibration constant A in person-hours; the model stores it divided by the hours per
    // person-month.
    long double a;
    // The first value is the expected quotient written with seven decimals, a check independent of
    // the division done in the test.
    float stored, e, scheduleCoefficient, scheduleExponent;
  };
  // Wraps the single model in an array, so that both cases can use a pointer and a count.
  const Named pre[] = {{"pre-release", &kPreRelease}};
  const Case cases[] = {
      {kInitialFamily, std::size(kInitialFamily), 38.55L, 0.2536184f, 1.06f, 0.0f, 1.0f},
      {pre, 1, 22.87L, 0.1504605f, 1.01f, 3.67f, 0.31794f},
  };
  for (const Case& c : cases) {
    for (std::size_t k = 0; k < c.count; ++k) {
      SCOPED_TRACE(c.models[k].name);
      const auto m = Chain(*c.models[k].chain);
      // The expected coefficient below divides by 152, so comparing it makes sense only if the
      // model has the same number of hours.
      ASSERT_EQ(m->HoursPerPM, 152);
      // Divides in long double and rounds to float once, so the result can be compared exactly:
      // 38.55 / 152 gives about 0.2536184, and 22.87 / 152 about 0.1504605.
      const float coefficient = static_cast<float>(c.a / 152.0L);
      for (int mode = 0; mode < 3; ++mode) {
        EXPECT_EQ(m->Equations[0][mode][0], coefficient);
        // The tolerance is half a unit in the seventh decimal, the most by which rounding to seven
        // decimals can move a number.
        EXPECT_NEAR(m->Equations[0][mode][0], c.stored, 5e-8);
        EXPECT_EQ(m->Equations[0][mode][1], c.e);
        // The initial calibration has a schedule coefficient of 0 with exponent 1; only the
        // pre-release model has a working schedule equation, 3.67 and 0.31794.
        EXPECT_EQ(m->Equations[1][mode][0], c.scheduleCoefficient);
        EXPECT_EQ(m->Equations[1][mode][1], c.scheduleExponent);
        // Compares the coefficient, exponent and exponent factor of the mode in one step.
        EXPECT_EQ(m->Equations[2][mode], m->Equations[0][mode]);
        for (int e = 0; e < 3; ++e) EXPECT_EQ(m->Equations[e][mode][2], 0.0f);
      }
    }
  }
}

struct ReuseCase {
  std::string_view name;
  const std::vector<Builder>* chain;
  std::vector<std::string_view> categories;   // all six names
  // Its length is also the expected ReuseClassCount, so a case with five weights expects five
  // categories in use.
  std::vector<int32_t> weights;                // thousandths of a percent, used categories
};

// A category's index differs between models: Adopted is the second in the first three cases, the
// third with Reuse and the fifth in COSYSMO 2.0. Names and weights must therefore be moved
// together. A weight of 15360 means 15.36 percent, and Designed for Reuse, at 138000, costs more
// than new work.
const ReuseCase kReuseCases[] = {
    {"632 Phases", &k632,
     {"New", "Adopted", "Modified", "Deleted", "reuse class", "reuse class"},
     {100000, 25000, 75000, 50000}},
    {"pre-release", &kPreRelease,
     {"New", "Adopted", "Modified", "Deleted", "reuse class", "reuse class"},
     {100000, 25000, 75000, 50000}},
    {"Initial Calibration", &k2005,
     {"New", "Adopted", "Modified", "Deleted", "reuse class", "reuse class"},
     {100000, 25000, 75000, 50000}},
    {"with Reuse", &kReuse,
     {"New", "Managed", "Adopted", "Modified", "Deleted", "reuse class"},
     {100000, 15360, 43370, 64650, 50700}},
    {"COSYSMO 2.0", &k20,
     {"New", "Designed for Reuse", "Modified", "Deleted", "Adopted", "Managed"},
     {100000, 138000, 65000, 51000, 43000, 15000}},
};

// Every cell of drivers 1..4 and classes 1..3 holds its category's weight as
// the exact integer; every other cell is 0.
void ExpectReuseTable(const ModelRecord& m, const std::vector<std::string_view>& names,
                      const std::vector<int32_t>& weights) {
  EXPECT_EQ(m.ProxyCount, 4);
  EXPECT_EQ(m.ComplexityCount, 3);
  EXPECT_EQ(m.ReuseClassCount, static_cast<int>(weights.size()));
  EXPECT_EQ(m.ReuseWeightsEnabled, 1);
  // Names are compared for all six positions, including those beyond the categories in use, which
  // hold a placeholder or an older name.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(Trimmed(m.ReuseClassNames[k]), names[k - 1]) << k;
  for (int i = 1; i <= 8; ++i) {
    for (int j = 1; j <= 5; ++j) {
      for (int k = 1; k <= 6; ++k) {
        // With five weights, category 6 must be 0 even for drivers 1 to 4 and classes 1 to 3. The
        // test on k also guards the read of weights[k - 1].
        const bool used = i <= 4 && j <= 3 && k <= static_cast<int>(weights.size());
        EXPECT_EQ(m.SizeDriverWeights[i][j][k], used ? weights[k - 1] : 0)
            << i << "," << j << "," << k;
      }
    }
  }
}

TEST(Cosysmo, ReuseWeightsHoldThePublishedPercentages) {
  for (const ReuseCase& c : kReuseCases) {
    SCOPED_TRACE(c.name);
    ExpectReuseTable(*Chain(*c.chain), c.categories, c.weights);
  }
}

// A record that had six categories keeps the sixth name and has 0 weights
// there after the five-category table is written.
TEST(Cosysmo, FiveCategoryTableOverSixCategoriesClearsTheSixth) {
  // Starts from the model with six categories, so that there is a sixth weight to clear.
  auto m = Chain(k20);
  // Runs the table builder on its own, over the finished record.
  BuildCOSYSMOSizeDriversWithReuse(*m);
  // The sixth name, Managed, is left from COSYSMO 2.0, while its weight and the count no longer
  // include it. Managed is thus listed twice, but only the second category is in use.
  ExpectReuseTable(*m, {"New", "Managed", "Adopted", "Modified", "Deleted", "Managed"},
                   {100000, 15360, 43370, 64650, 50700});
  // Needs a freshly built model, because the name in m was overwritten by the call above.
  EXPECT_EQ(Whole(Chain(k20)->ReuseClassNames[2]), "Designed for Reuse");
}

TEST(Cosysmo, SizeTableTexts) {
  const auto m = Chain(k20);
  const std::string_view titles[3] = {"Requirements", "Difficulty", "Type of Reuse"};
  for (int t = 1; t <= 3; ++t) EXPECT_EQ(Trimmed(m->SizeTableTitles[t]), titles[t - 1]);
  // Only the first four size drivers are in use; the others must keep their placeholder texts.
  const std::string_view names[8] = {"Requirements", "Interfaces", "Algorithms", "Scenarios",
                                     "proxy name",   "proxy name", "proxy name", "proxy name"};
  const std::string_view codes[8] = {"REQ", "I/F", "ALG", "SCN", "abbrv", "abbrv", "abbrv", "abbrv"};
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(Trimmed(m->ProxyNames[i]), names[i - 1]);
    EXPECT_EQ(Trimmed(m->ProxyAbbrev[i]), codes[i - 1]);
  }
  const std::string_view classes[5] = {"Easy", "Nominal", "Difficult", "class", "class"};
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(Trimmed(m->ComplexityNames[j]), classes[j - 1]);
}

// slot | long name | row/column | initial calibration XL..XH | pre-release XL..XH
struct DriverCase {
  // The slot keyword serves both to find the driver and as the abbreviation expected in it.
  std::string_view slot, longName;
  int row, column;
  // Seven values indexed directly by rating, XL at 0 to XH at 6; a 0 marks a rating the driver
  // does not offer.
  const char* initial;
  const char* preRelease;
};

// In both calibrations every row has 1.00 at index 3, the default rating, so a driver left at its
// default does not change the effort. INST and MIGR begin at that rating and can only raise it.
const DriverCase kDrivers[] = {
    {"TEAM", "Team Cohesion", 1, 1, "0 1.50 1.22 1.00 0.81 0.66 0", "0 1.45 1.20 1.00 0.86 0.74 0"},
    {"PCAP", "Personnel/Team Capability", 2, 1, "0 1.48 1.22 1.00 0.81 0.66 0",
     "0 1.50 1.22 1.00 0.82 0.68 0"},
    {"PEXP", "Personnel Experience/Continuity", 3, 1, "0 1.46 1.21 1.00 0.82 0.67 0",
     "0 1.54 1.24 1.00 0.82 0.68 0"},
    {"PROC", "Process Capability", 4, 1, "0 1.46 1.21 1.00 0.88 0.77 0.68",
     "0 1.32 1.15 1.00 0.91 0.83 0.76"},
    {"SITE", "Multsite Coordination", 7, 1, "0 1.33 1.15 1.00 0.90 0.80 0.72",
     "0 1.34 1.16 1.00 0.91 0.83 0.75"},
    {"TOOL", "Tool Support", 8, 1, "0 1.34 1.16 1.00 0.85 0.73 0", "0 1.39 1.18 1.00 0.86 0.74 0"},
    {"INST", "Number and Diversity of Installation/Platforms", 1, 2, "0 0 0 1.00 1.23 1.51 1.86",
     "0 0 0 1.00 1.21 1.47 1.78"},
    {"MIGR", "Migration Complexity", 2, 2, "0 0 0 1.00 1.24 1.54 1.92", "0 0 0 1.00 1.20 1.43 1.71"},
    {"RQMT", "Requirements Understanding", 7, 2, "0 1.85 1.36 1.00 0.77 0.60 0",
     "0 1.71 1.31 1.00 0.81 0.65 0"},
    {"ARCH", "Architecture Understanding", 8, 2, "0 1.62 1.27 1.00 0.81 0.65 0",
     "0 1.51 1.23 1.00 0.84 0.71 0"},
    {"TRSK", "Technology Risk", 1, 3, "0 0.70 0.84 1.00 1.32 1.74 0", "0 0.68 0.82 1.00 1.32 1.75 0"},
    {"LSCV", "Level of Service Requirements", 2, 3, "0 0.62 0.79 1.00 1.32 1.74 0",
     "0 0.66 0.81 1.00 1.36 1.84 0"},
    {"RECU", "Number of Recursive Levels in the Design", 3, 3, "0 0.80 0.89 1.00 1.21 1.46 0",
     "0 0.67 0.82 1.00 1.22 1.48 0"},
    {"DOCU", "Documentation Match to Lifecycle Needs", 4, 3, "0 0.82 0.91 1.00 1.13 1.28 0",
     "0 0.77 0.88 1.00 1.15 1.32 0"},
};

// Checks the fourteen calibrated drivers and the four user drivers, then that every other slot is
// off.
void ExpectCosysmoDrivers(const ModelRecord& m, bool preRelease) {
  // Collects the slots found in the two loops below; the last loop uses it to look for drivers
  // still enabled from the COCOMO chain.
  std::array<bool, 56> inUse{};
  for (const DriverCase& c : kDrivers) {
    SCOPED_TRACE(c.slot);
    const int d = Slot(c.slot);
    inUse[d] = true;
    EXPECT_EQ(m.DriverEnabled[d], 1);
    EXPECT_EQ(m.DriverDefaultRated[d], 1);
    EXPECT_EQ(m.DriverDefaultRating[d], 3);
    // The default is a rating here, so the default value stays 0.
    EXPECT_EQ(m.DriverDefaultValue[d], 0.0f);
    EXPECT_EQ(ShownText(m.DriverAbbrev[d]), c.slot);
    EXPECT_EQ(ShownText(m.DriverAbbrevFixed[d]), c.slot);
    EXPECT_EQ(Trimmed(m.DriverLongName[d]), c.longName);
    EXPECT_EQ(m.DriverRow[d], c.row);
    EXPECT_EQ(m.DriverColumn[d], c.column);
    // Both calibrations use the same slots, names and positions; only the multipliers differ.
    const auto row = Numbers(preRelease ? c.preRelease : c.initial);
    for (int r = 0; r < 7; ++r) {
      // One number must appear in seven places per rating: effort, maintenance and the five
      // phases. These drivers do not vary by phase.
      EXPECT_EQ(m.DevMultipliers[d][r], row[r]) << r;
      EXPECT_EQ(m.MaintMultipliers[d][r], row[r]) << r;
      for (int p = 1; p <= 5; ++p) EXPECT_EQ(m.PhaseMultipliers[d][r][p], row[r]) << r << "/" << p;
    }
  }
  for (int u = 1; u <= 4; ++u) {
    // The user drivers have the slot keywords USR1 to USR4.
    const int d = Slot("USR" + std::to_string(u));
    inUse[d] = true;
    EXPECT_EQ(m.DriverEnabled[d], 1);
    // User drivers default to a plain value instead of a rating, and so have no calibrated row to
    // compare.
    EXPECT_EQ(m.DriverDefaultRated[d], 0);
    // Puts them in rows 7 to 10 of the third column, below the driver group in rows 1 to 4.
    EXPECT_EQ(m.DriverRow[d], 6 + u);
    EXPECT_EQ(m.DriverColumn[d], 3);
  }
  for (int d = 0; d < 56; ++d) {
    if (!inUse[d]) {
      EXPECT_EQ(m.DriverEnabled[d], 0) << kSlotKeywords[d];
    }
  }
}

TEST(Cosysmo, TheEighteenDriversInUseWithTheirCalibratedRows) {
  for (const Named& n : kAllFive) {
    SCOPED_TRACE(n.name);
    // The calibration is chosen by the address of the chain, so the name is free to change.
    ExpectCosysmoDrivers(*Chain(*n.chain), n.chain == &kPreRelease);
  }
}

TEST(Cosysmo, SharedSettingsOfEveryCosysmoModel) {
  // The scale factors below are compared with this model, from which every COSYSMO chain starts.
  const auto cocomo = Chain(kCocomoII2000);
  for (const Named& n : kAllFive) {
    SCOPED_TRACE(n.name);
    const auto m = Chain(*n.chain);
    EXPECT_EQ(m->ModelKind, 3);
    EXPECT_EQ(m->SizeDivisor, 1);
    EXPECT_EQ(m->ProxiesEnabled, 1);
    // Fourteen page switches, seven of them on.
    EXPECT_EQ(m->VisiblePages,
              (std::array<uint8_t, 14>{1, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1}));
    for (int g = 1; g <= 12; ++g) {
      EXPECT_EQ(Trimmed(m->LaborClassNames[g]), "Salary Grade " + std::to_string(g));
    }
    // The groups follow the driver positions: the first line names those in rows 1 to 4, the
    // second those from row 7 down. TEAM at row 1, column 1 falls under Personnel, and the user
    // drivers at column 3 under User Defined.
    const std::string_view groups[2][3] = {{"Personnel", "Operations", "Complexity"},
                                           {"Environment", "Understanding", "User Defined"}};
    for (int r = 1; r <= 2; ++r) {
      for (int c = 1; c <= 3; ++c) EXPECT_EQ(Trimmed(m->DriverGroupNames[r][c]), groups[r - 1][c - 1]);
    }
    EXPECT_EQ(m->PdwStartPermitted, 0);
    EXPECT_EQ(m->DefaultStartPoint, 3);
    EXPECT_EQ(m->TimeReportsEnabled, 0);
    EXPECT_EQ(m->TaxPhaseEnabled, 0);
    // The COSYSMO builders must leave the scale factor weights and default ratings as COCOMO II
    // 2000 set them.
    EXPECT_EQ(m->ScaleFactorWeights, cocomo->ScaleFactorWeights);
    EXPECT_EQ(m->DefaultScaleRatings, cocomo->DefaultScaleRatings);
  }
}

struct PhaseSetCase {
  std::string_view name;
  const std::vector<Builder>* chain;
  int phaseCount, lastMilestone, activityCount;
  // The test reads a fixed number of entries whatever the counts say: eight phase names and codes,
  // twelve activities, nine milestones and four start names. Shorter lists would be read past
  // their end.
  std::vector<std::string_view> phaseNames, phaseCodes, activities, milestones, startNames;
};

// The first four also serve as the expected start point abbreviations.
const std::vector<std::string_view> kMs = {"MS1", "MS2", "MS3", "MS4", "MS5",
                                           "MS6", "MS7", "MS8", "MS9"};
const std::vector<std::string_view> kGack = {"Gack Hint 1", "Gack Hint 2", "Gack Hint 3",
                                             "Gack Hint 4"};
const std::vector<std::string_view> k632Activities = {
    "Technical Management",    "Requirements Definition", "Solution Definition",
    "Systems Analysis",        "Requirements Validation", "System Verification",
    "End Products Validation", "Implementation",          "Transition to Use",
    "Product Supply",          "Product Acquisition",     "Supplier Performance"};
// Five activities are in use; the rest of the twelve places must hold the placeholder, so that no
// name of the 632 set remains.
const std::vector<std::string_view> k15288Activities = {
    "Acquisition & Supply", "Technical Management", "System Design", "Product Realization",
    "Technical Evaluation", "unused activity",      "unused activity", "unused activity",
    "unused activity",      "unused activity",      "unused activity", "unused activity"};
// The list begins at phase index 0, so the four phases in use are at 1 to 4. Index 6 is the tax
// phase.
const std::vector<std::string_view> k15288Phases = {
    "Unused", "Conceptualize", "Develop", "Operational Test & Eval", "Transition to Operation",
    "Unused", "Unused Tax phase", "Unused"};
const std::vector<std::string_view> k15288Codes = {"XX", "CN", "DV", "OP", "TR", "XX", "TX", "XX"};

// The last milestone moves with the phases: 7 for the five-phase models and 6 for the four-phase
// ones. The pre-release model shares its phases and activities with the 632 model but has its own
// milestone and start point texts.
const PhaseSetCase kPhaseSets[] = {
    {"632 Phases", &k632, 5, 7, 12,
     {"Unused", "Pre-System", "System Definition", "Subsystem Design", "Detailed Design",
      "Integration, Test & Eval", "Unused Tax phase", "Unused"},
     {"XX", "PS", "SD", "SB", "DD", "IT", "TX", "XX"}, k632Activities, kMs, kGack},
    {"pre-release", &kPreRelease, 5, 7, 12,
     {"wasRQ", "Pre-System", "System Definition", "Subsystem Design", "Detailed Design",
      "Integration, Test & Eval", "Unused Tax phase", "wasMN"},
     {"XX", "PS", "SD", "SB", "DD", "IT", "TX", "XX"}, k632Activities,
     {"SDR", "SSR", "PDW", "PDR", "CDR", "UTC", "FQT", "P5M", "TAX"},
     {"System Design Review", "Software Specification Review", "Preliminary Design Walkthrough",
      "Preliminary Design Review"}},
    {"Initial Calibration", &k2005, 4, 6, 5, k15288Phases, k15288Codes, k15288Activities, kMs,
     kGack},
    {"with Reuse", &kReuse, 4, 6, 5, k15288Phases, k15288Codes, k15288Activities, kMs, kGack},
    {"COSYSMO 2.0", &k20, 4, 6, 5, k15288Phases, k15288Codes, k15288Activities, kMs, kGack},
};

TEST(Cosysmo, PhasesActivitiesAndMilestones) {
  for (const PhaseSetCase& c : kPhaseSets) {
    SCOPED_TRACE(c.name);
    const auto m = Chain(*c.chain);
    EXPECT_EQ(m->PhaseCount, c.phaseCount);
    EXPECT_EQ(m->LastMilestone, c.lastMilestone);
    EXPECT_EQ(m->ActivityCount, c.activityCount);
    for (int p = 0; p < 8; ++p) {
      EXPECT_EQ(Trimmed(m->PhaseNames[p]), c.phaseNames[p]);
      // The field is read by length, two characters here and three for the milestones below, so no
      // terminator is needed.
      EXPECT_EQ(std::string(m->PhaseAbbrev[p].data(), 2), c.phaseCodes[p]);
    }
    for (int a = 1; a <= 12; ++a) EXPECT_EQ(Trimmed(m->ActivityNames[a]), c.activities[a - 1]);
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(std::string(m->MilestoneAbbrev[i].data(), 3), c.milestones[i]);
    }
    for (int i = 0; i < 4; ++i) {
      // Start points carry the same codes as the first four milestones, so both lists have to be
      // changed together.
      EXPECT_EQ(std::string(m->StartPointAbbrev[i].data(), 3), c.milestones[i]);
      EXPECT_EQ(Trimmed(m->StartPointNames[i]), c.startNames[i]);
    }
  }
}

// Phase shares (effort and schedule alike) and activity shares in every mode
// and size class; every cell not listed is 0.
struct DistributionCase {
  std::string_view name;
  const std::vector<Builder>* chain;
  // Seven shares for phase indexes 0 to 6, with 0 for a phase not in use.
  const char* phaseShares;
  // The number of rows decides which phases expect activity shares; row 0 belongs to phase 1.
  std::vector<const char*> activityRows;  // phases 1.., activities 1..
};

// The phase shares of each model add up to 100, for example 23.43 + 34.9 + 27.46 + 14.21. An
// activity row divides its own phase in the same way: 8.37 + 15.96 + 43.53 + 8.32 + 23.82 = 100.
const DistributionCase kDistributions[] = {
    {"632 Phases", &k632, "0 19.75 27.6 23.25 15.65 13.75 0",
     {"9.1139 24.8101 12.6582 16.4557 5.0633 6.0759 10.1266 1.7722 1.2658 4.0506 4.0506 4.557",
      "8.6957 15.2174 12.6812 18.8406 12.6812 10.8696 9.058 2.5362 1.8116 2.1739 2.1739 3.2609",
      "10.3226 12.043 12.9032 13.9785 12.9032 10.3226 8.6022 7.5269 5.3763 1.7204 1.7204 2.5806",
      "15.3355 8.9457 3.1949 4.1534 9.5847 15.3355 9.5847 17.8914 9.5847 1.278 1.278 3.8339",
      "21.8182 5.0909 3.6364 4.7273 7.2727 21.8182 14.5455 10.1818 10.9091 0 0 0"}},
    {"Initial Calibration", &k2005, "0 23.43 34.9 27.46 14.21 0 0",
     {"8.37 15.96 43.53 8.32 23.82", "10.23 18.51 34.39 12.89 23.98",
      "3.31 15.48 18.57 17.48 45.16", "3.94 17.95 19.00 26.39 32.72"}},
};

TEST(Cosysmo, DistributionsHoldThePublishedShares) {
  for (const DistributionCase& c : kDistributions) {
    SCOPED_TRACE(c.name);
    const auto m = Chain(*c.chain);
    const auto phases = Numbers(c.phaseShares);
    for (int mode = 0; mode < 3; ++mode) {
      for (int size = 0; size < 5; ++size) {
        for (int p = 0; p < 7; ++p) {
          EXPECT_EQ(m->PhaseEffortDistribution[mode][p][size], phases[p]);
          EXPECT_EQ(m->PhaseScheduleDistribution[mode][p][size], phases[p]);
        }
        // Activity shares exist for eight phases, one more than the phase shares above.
        for (int p = 0; p < 8; ++p) {
          const bool listed = p >= 1 && p <= static_cast<int>(c.activityRows.size());
          // A phase without a row gets an empty list, which makes all its expected shares 0 in the
          // loop below.
          const auto row = listed ? Numbers(c.activityRows[p - 1]) : std::vector<float>{};
          for (int a = 1; a <= 36; ++a) {
            // In the initial calibration, phase 4 and activity 5 expect 32.72, while activity 6
            // expects 0 because the row has five entries. This catches shares left over from the
            // twelve activities of the 632 model.
            const float want = a <= static_cast<int>(row.size()) ? row[a - 1] : 0.0f;
            EXPECT_EQ(m->ActivityDistribution[mode][p][a][size], want)
                << "mode " << mode << " size " << size << " phase " << p << " activity " << a;
          }
        }
      }
    }
  }
}

TEST(Cosysmo, IdentitiesFollowTheirShapes) {
  const auto pre = Chain(kPreRelease);
  // With position 0, rfind looks only at the start of the text, so a result of 0 means that the
  // name begins with this prefix.
  EXPECT_EQ(Trimmed(pre->ShortName).rfind("COSYSMO 2005 Pre-release (ala ", 0), 0u);
  EXPECT_EQ(Trimmed(pre->ShortName).back(), ')');
  EXPECT_EQ(Trimmed(pre->ShortName), kCOSYSMOPreReleaseName);
  EXPECT_NE(Trimmed(pre->Description).find("1.22"), std::string::npos);
  const auto eia = Chain(k632);
  const std::string description = Trimmed(eia->Description);
  // Only the start and the closing bracket of this description are compared; the text between them
  // is left open.
  EXPECT_EQ(description.rfind("COSYSMO July 2005, initial calibration, EIA/ANSI 632 Phases (", 0), 0u);
  EXPECT_EQ(description.back(), ')');
  EXPECT_EQ(Trimmed(Chain(k2005)->Description), "COSYSMO July 2005, initial calibration");
  EXPECT_EQ(Trimmed(Chain(kReuse)->Description),
            "COSYSMO July 2005, initial calibration.  Reuse added in 2008.");
  EXPECT_EQ(Trimmed(Chain(k20)->Description), "COSYSMO 2.0, with 6 flavors of reuse.");
}

// The ISO 15288 models change only what their builders name.
TEST(Cosysmo, NothingButTheListedFieldsDiffersFromTheSource) {
  // The fields the two reuse models may change: the category count, names and weights. The phase
  // set must stay that of the initial calibration.
  const auto sizeTables = [](ModelRecord& to, const ModelRecord& from) {
    to.ReuseClassCount = from.ReuseClassCount;
    to.ReuseClassNames = from.ReuseClassNames;
    to.SizeDriverWeights = from.SizeDriverWeights;
  };
  // The fields changed in going from the 632 to the ISO 15288 phases. Milestone and start point
  // texts are not among them, so the builder must leave those alone.
  const auto phaseSet = [](ModelRecord& to, const ModelRecord& from) {
    to.PhaseCount = from.PhaseCount;
    to.LastMilestone = from.LastMilestone;
    to.PhaseNames = from.PhaseNames;
    to.PhaseAbbrev = from.PhaseAbbrev;
    to.ActivityNames = from.ActivityNames;
    to.ActivityCount = from.ActivityCount;
    to.PhaseEffortDistribution = from.PhaseEffortDistribution;
    to.PhaseScheduleDistribution = from.PhaseScheduleDistribution;
    to.ActivityDistribution = from.ActivityDistribution;
  };
  struct Case {
    std::string_view name;
    // The chain up to the copied model, which for each case is the chain just before its own.
    const std::vector<Builder>* source;
    Builder build;
    void (*fields)(ModelRecord&, const ModelRecord&);
  };
  const Case cases[] = {
      {"Initial Calibration", &k632, BuildCOSYSMO2005Model, phaseSet},
      {"with Reuse", &k2005, BuildCOSYSMO2005ReuseModel, sizeTables},
      {"COSYSMO 2.0", &kReuse, BuildCOSYSMO20Model, sizeTables},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto source = Chain(*c.source);
    ModelRecord built = *source;
    c.build(built);
    ModelRecord expected = *source;
    CopyIdentity(expected, built);
    // Called without a null check, so every case must supply a function.
    c.fields(expected, built);
    // An empty list means that the builder changed nothing beyond the identity and the fields
    // taken over above.
    EXPECT_EQ(ImageDifferences(expected, built), std::vector<std::size_t>{});
  }
}

}  // namespace
}  // namespace builtin_test
