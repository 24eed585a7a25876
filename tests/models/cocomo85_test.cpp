// The base built-in model against the published COCOMO 81 values.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "core/PadCopy.h"
#include "models/BuiltinCocomo85.h"
#include "models/ModelRecord.h"

namespace {

using models::ModelRecord;

// Checks the built-in COCOMO 85 data by building a fresh record in each test and comparing its
// tables, names and settings with literal values. The builder runs on a value-initialised heap
// record whose ownership passes to the test, so one test cannot alter the record another one sees.
// Text fields go through Text, which drops space padding, except where the padding or the full
// field width is itself of interest. The closing tests turn the record into its byte image and pin
// a checksum and a hash, which catch changes that the sampled cells miss.
std::unique_ptr<ModelRecord> Cocomo85() {
  auto m = std::make_unique<ModelRecord>();
  models::BuildCOCOMO85Model(*m);
  return m;
}

// Only trailing spaces go; leading and inner ones stay. For "COCOMO_85" followed by blanks the
// last non-space is at index 8, so the first 9 characters are kept. Empty or all-space text finds
// no such character and yields an empty string. Zero bytes are not spaces and are kept.
std::string WithoutTrailingSpaces(const std::string& text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// N is deduced from the field, so one helper serves fields of different widths. Use
// core::FieldText directly when the padding has to be part of the comparison, since this helper
// hides it.
template <std::size_t N>
std::string Text(const std::array<char, N>& field) {
  return WithoutTrailingSpaces(core::FieldText(field));
}

TEST(Cocomo85, EquationsOfTheIntermediateModel) {
  const auto m = Cocomo85();
  // equation and mode are the first two indices of Equations. In the third index the coefficient
  // is element 0, the exponent element 1, and element 2 is expected to be zero.
  struct Case {
    int equation, mode;
    float coefficient, exponent;
  };
  // Three equations times three modes. The maintenance rows expect the same pairs as the effort
  // rows, but they are stored separately, so a change to one set must not be assumed to reach the
  // other.
  const Case cases[] = {
      {0, 0, 3.2f, 1.05f}, {0, 1, 3.0f, 1.12f}, {0, 2, 2.8f, 1.20f},  // effort
      {1, 0, 2.5f, 0.38f}, {1, 1, 2.5f, 0.35f}, {1, 2, 2.5f, 0.32f},  // schedule
      {2, 0, 3.2f, 1.05f}, {2, 1, 3.0f, 1.12f}, {2, 2, 2.8f, 1.20f},  // maintenance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "equation " << c.equation << " mode " << c.mode);
    // Exact comparison works because both sides are floats: 3.2f matches a stored 3.2f bit for
    // bit. A table value reached by arithmetic could differ in the last bit and fail here.
    EXPECT_EQ(m->Equations[c.equation][c.mode][0], c.coefficient);
    EXPECT_EQ(m->Equations[c.equation][c.mode][1], c.exponent);
    EXPECT_EQ(m->Equations[c.equation][c.mode][2], 0.0f);
  }
}

// Ratings XL..XH as stored at indices 0..6; 0 means the rating is not offered.
struct MultiplierRow {
  // First index into DevMultipliers and MaintMultipliers, and the number from which the trace gets
  // its keyword.
  int slot;
  // Seven ratings are listed, while the record has an eighth column, index 7, that the test checks
  // for zero on its own.
  std::array<float, 7> dev;
  std::array<float, 7> maint;
};

// Slots 8 and 10 are skipped here and belong to the test for drivers without tables. Development
// and maintenance values differ in three rows: slots 5 and 9 have no maintenance values, and slot
// 7 has its own set, for instance 1.40 against 1.10 at rating 5. Index 3 holds 1 in each
// development row, so a driver left at that rating does not change a product.
const MultiplierRow kMultipliers[] = {
    {0, {0, 1.46f, 1.19f, 1, 0.86f, 0.71f, 0}, {0, 1.46f, 1.19f, 1, 0.86f, 0.71f, 0}},     // ACAP
    {1, {0, 1.29f, 1.13f, 1, 0.91f, 0.82f, 0}, {0, 1.29f, 1.13f, 1, 0.91f, 0.82f, 0}},     // AEXP
    {2, {0, 0.70f, 0.85f, 1, 1.15f, 1.30f, 1.65f}, {0, 0.70f, 0.85f, 1, 1.15f, 1.30f, 1.65f}},  // CPLX
    {3, {0, 0, 0.94f, 1, 1.08f, 1.16f, 0}, {0, 0, 0.94f, 1, 1.08f, 1.16f, 0}},             // DATA
    {4, {0, 1.14f, 1.07f, 1, 0.95f, 0, 0}, {0, 1.14f, 1.07f, 1, 0.95f, 0, 0}},             // LEXP
    {5, {0, 1.24f, 1.10f, 1, 0.91f, 0.82f, 0}, {0, 0, 0, 0, 0, 0, 0}},                    // MODP
    {6, {0, 1.42f, 1.17f, 1, 0.86f, 0.70f, 0}, {0, 1.42f, 1.17f, 1, 0.86f, 0.70f, 0}},     // PCAP
    {7, {0, 0.75f, 0.88f, 1, 1.15f, 1.40f, 0}, {0, 1.35f, 1.15f, 1, 0.98f, 1.10f, 0}},     // RELY
    {9, {0, 1.23f, 1.08f, 1, 1.04f, 1.10f, 0}, {0, 0, 0, 0, 0, 0, 0}},                    // SCED
    {11, {0, 0, 0, 1, 1.06f, 1.21f, 1.56f}, {0, 0, 0, 1, 1.06f, 1.21f, 1.56f}},            // STOR
    {12, {0, 0, 0, 1, 1.11f, 1.30f, 1.66f}, {0, 0, 0, 1, 1.11f, 1.30f, 1.66f}},            // TIME
    {13, {0, 1.24f, 1.10f, 1, 0.91f, 0.83f, 0.77f}, {0, 1.24f, 1.10f, 1, 0.91f, 0.83f, 0.77f}},  // TOOL
    {14, {0, 0.79f, 0.87f, 1, 1.07f, 1.15f, 0}, {0, 0.79f, 0.87f, 1, 1.07f, 1.15f, 0}},    // TURN
    {15, {0, 1.21f, 1.10f, 1, 0.90f, 0, 0}, {0, 1.21f, 1.10f, 1, 0.90f, 0, 0}},            // VEXP
    {16, {0, 0, 0.87f, 1, 1.15f, 1.30f, 0}, {0, 0, 0.87f, 1, 1.15f, 1.30f, 0}},            // VIRT
};

TEST(Cocomo85, IntermediateAndMaintenanceMultipliersCellForCell) {
  const auto m = Cocomo85();
  for (const MultiplierRow& r : kMultipliers) {
    // The keyword in the trace names the driver when a cell fails, as the message on the
    // comparison gives only the rating.
    SCOPED_TRACE(std::string(models::CostDriverKeyword(r.slot)));
    for (int g = 0; g < 7; ++g) {
      EXPECT_EQ(m->DevMultipliers[r.slot][g], r.dev[g]) << "rating " << g;
      EXPECT_EQ(m->MaintMultipliers[r.slot][g], r.maint[g]) << "rating " << g;
    }
    // Index 7 lies past the seven listed ratings, so the loop above does not reach it.
    EXPECT_EQ(m->DevMultipliers[r.slot][7], 0.0f);
  }
}

TEST(Cocomo85, DriversWithoutTablesHaveNoMultipliers) {
  const auto m = Cocomo85();
  // A sample of slots. Slots 35 and 38 are enabled in the layout test below and still have no
  // multipliers, so an enabled driver does not imply a filled table, and code that multiplies by a
  // cell must allow for zero.
  for (int slot : {8, 10, 17, 18, 19, 35, 38, 43, 55}) {
    SCOPED_TRACE(slot);
    for (int g = 0; g < models::kRatingCount; ++g) {
      EXPECT_EQ(m->DevMultipliers[slot][g], 0.0f);
      EXPECT_EQ(m->MaintMultipliers[slot][g], 0.0f);
      for (int p = 1; p <= 5; ++p) EXPECT_EQ(m->PhaseMultipliers[slot][g][p], 0.0f);
    }
  }
}

TEST(Cocomo85, DetailedMultipliersByPhase) {
  const auto m = Cocomo85();
  struct Case {
    int slot, rating;
    // Values for phases 1 to 4 in that order, so element p belongs to phase index p + 1.
    std::array<float, 4> pdDdCtIt;
  };
  // The two all-zero rows, slot 3 at rating 1 and slot 4 at rating 5, are ratings that
  // kMultipliers also marks as not offered. The row of ones is the neutral rating 3.
  const Case cases[] = {
      {0, 1, {1.8f, 1.35f, 1.35f, 1.5f}},     {0, 5, {0.55f, 0.75f, 0.75f, 0.7f}},
      {3, 1, {0, 0, 0, 0}},                   {3, 4, {1.1f, 1.05f, 1.05f, 1.15f}},
      {6, 5, {1, 0.65f, 0.65f, 0.65f}},       {7, 5, {1.3f, 1.3f, 1.3f, 1.7f}},
      {9, 4, {1.1f, 1.1f, 1, 1}},             {11, 6, {1.55f, 1.45f, 1.45f, 1.85f}},
      {12, 6, {1.65f, 1.55f, 1.55f, 1.95f}},  {13, 6, {0.9f, 0.85f, 0.75f, 0.67f}},
      {14, 1, {0.85f, 0.85f, 0.65f, 0.85f}},  {16, 2, {0.95f, 0.9f, 0.85f, 0.8f}},
      {2, 3, {1, 1, 1, 1}},                   {4, 5, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << models::CostDriverKeyword(c.slot) << " rating " << c.rating);
    const auto& cell = m->PhaseMultipliers[c.slot][c.rating];
    // Slot 12 at rating 6 expects 1.65, 1.55, 1.55 and 1.95 in phases 1 to 4, and then 1.95 once
    // more in phase 5.
    for (int p = 0; p < 4; ++p) EXPECT_EQ(cell[1 + p], c.pdDdCtIt[p]) << "phase " << 1 + p;
    EXPECT_EQ(cell[5], c.pdDdCtIt[3]) << "phase 5 repeats IT";
  }
}

TEST(Cocomo85, PhaseDistributionsSumToOneHundredOverPdToIt) {
  const auto m = Cocomo85();
  // The reference member avoids copying the tables. It points into the record, so m has to outlive
  // this array.
  const struct {
    const char* name;
    const models::Arr3<float, 3, 7, 5>& table;
  } tables[] = {{"effort", m->PhaseEffortDistribution},
                {"schedule", m->PhaseScheduleDistribution},
                {"Ada effort", m->AdaPhaseEffortAtApm0},
                {"Ada schedule", m->AdaPhaseScheduleAtApm0}};
  for (const auto& t : tables) {
    for (int mode = 0; mode < 3; ++mode)
      for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(testing::Message() << t.name << " mode " << mode << " class " << s);
        float sum = 0;
        // Phase 0 is left out because its share comes on top of the 100. In the effort table, mode
        // 0 has 6 there, so phases 0 to 4 together give 106.
        for (int p = 1; p <= 4; ++p) sum += t.table[mode][p][s];
        // The sum is built by float additions, so the comparison allows a few units in the last
        // place where single cells are compared exactly.
        EXPECT_FLOAT_EQ(sum, 100.0f);
        EXPECT_EQ(t.table[mode][5][s], 0.0f);
        EXPECT_EQ(t.table[mode][6][s], 0.0f);
      }
  }
}

TEST(Cocomo85, PhaseDistributionCells) {
  const auto m = Cocomo85();
  struct Case {
    const char* table;
    // Points into the record built above; the name beside it serves only the trace.
    const models::Arr3<float, 3, 7, 5>* values;
    int mode, phase;
    std::array<float, 5> bySizeClass;
  };
  // Most of these rows change with the size class, such as 32 down to 24 or 28 up to 44. A table
  // filled with its size classes reversed or its indices swapped would therefore show up, which
  // the sums alone might not reveal.
  const Case cases[] = {
      {"effort", &m->PhaseEffortDistribution, 0, 0, {6, 6, 6, 6, 6}},
      {"effort", &m->PhaseEffortDistribution, 2, 3, {32, 30, 28, 26, 24}},
      {"schedule", &m->PhaseScheduleDistribution, 1, 0, {16, 18, 20, 22, 24}},
      {"schedule", &m->PhaseScheduleDistribution, 2, 4, {22, 24, 26, 28, 30}},
      {"Ada effort", &m->AdaPhaseEffortAtApm0, 1, 0, {11, 11, 11, 11, 11}},
      {"Ada schedule", &m->AdaPhaseScheduleAtApm0, 2, 0, {28, 32, 36, 40, 44}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.table << " mode " << c.mode << " phase " << c.phase);
    for (int s = 0; s < 5; ++s) EXPECT_EQ((*c.values)[c.mode][c.phase][s], c.bySizeClass[s]);
  }
}

TEST(Cocomo85, ActivityColumnsSumToOneHundred) {
  const auto m = Cocomo85();
  // Phases 0 to 4 and 7 carry activity shares, and the second group of loops shows that 5 and 6
  // are empty. Together they cover phase indices 0 to 7.
  for (int mode = 0; mode < 3; ++mode)
    for (int phase : {0, 1, 2, 3, 4, 7})
      for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " phase " << phase << " class " << s);
        float sum = 0;
        for (int a = 1; a <= 36; ++a) sum += m->ActivityDistribution[mode][phase][a][s];
        EXPECT_FLOAT_EQ(sum, 100.0f);
        // Eight activities are in use, matching the ActivityCount of 8 checked further down.
        // Shares in 9 to 36 must stay zero, or a column could still reach 100 with part of it in
        // an unused activity.
        for (int a = 9; a <= 36; ++a) EXPECT_EQ(m->ActivityDistribution[mode][phase][a][s], 0.0f);
      }
  for (int mode = 0; mode < 3; ++mode)
    for (int phase : {5, 6})
      for (int a = 1; a <= 36; ++a)
        for (int s = 0; s < 5; ++s) EXPECT_EQ(m->ActivityDistribution[mode][phase][a][s], 0.0f);
}

TEST(Cocomo85, ActivityCells) {
  const auto m = Cocomo85();
  struct Case {
    int mode, phase, activity;
    std::array<float, 5> bySizeClass;
  };
  // Some shares are halves, such as 10.5 and 29.5. Floats hold these exactly, so the cell
  // comparison needs no tolerance.
  const Case cases[] = {
      {0, 0, 1, {46, 46, 46, 46, 46}},           {0, 7, 3, {45, 44, 43, 42, 42}},
      {1, 0, 1, {48, 47, 46, 45, 44}},           {1, 7, 8, {11, 11, 10.5f, 10.5f, 10.5f}},
      {1, 4, 5, {32, 31, 29.5f, 28.5f, 27}},     {2, 4, 3, {32, 36, 40, 44, 48}},
      {2, 7, 1, {6, 6, 6, 5, 5}},                {2, 1, 6, {15, 13, 11, 9, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " phase " << c.phase << " activity "
                                    << c.activity);
    for (int s = 0; s < 5; ++s) EXPECT_EQ(m->ActivityDistribution[c.mode][c.phase][c.activity][s], c.bySizeClass[s]);
  }
}

TEST(Cocomo85, DriverDefaultsAndLayout) {
  const auto m = Cocomo85();
  struct Case {
    int slot;
    bool enabled, rated;
    int row, column;
    const char* longName;
  };
  // Row and column do not identify a driver: slots 8 and 54 share row 4, column 3, and several
  // user-defined slots share row 10, column 3.
  const Case cases[] = {
      {0, true, true, 1, 1, "Analyst Capability Cost Driver"},
      {8, false, false, 4, 3, "Required Reusability Cost Driver"},
      {9, true, true, 9, 1, "Development Schedule Cost Driver"},
      {10, false, false, 10, 1, "Classified Security Application"},
      {16, true, true, 4, 2, "Virtual Machine Volatility Cost Driver"},
      {19, false, false, 10, 3, "User Defined Cost Driver"},
      {34, false, false, 10, 3, "User Defined Cost Driver"},
      {35, true, false, 7, 3, "User Defined Cost Driver"},
      {38, true, false, 10, 3, "User Defined Cost Driver"},
      {42, false, false, 10, 3, "User Defined Cost Driver"},
      {46, false, false, 7, 1, "Multsite Coordination"},
      {54, false, false, 4, 3, "Documentation Match to Lifecycle Needs"},
      {55, false, false, 10, 3, "User Defined Cost Driver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(m->DriverEnabled[c.slot], c.enabled ? 1 : 0);
    EXPECT_EQ(m->DriverDefaultRated[c.slot], c.rated ? 1 : 0);
    // Rating 3 is the default even for drivers that are disabled or not rated.
    EXPECT_EQ(m->DriverDefaultRating[c.slot], 3);
    EXPECT_EQ(m->DriverDefaultValue[c.slot], 0.0f);
    EXPECT_EQ(m->DriverRow[c.slot], c.row);
    EXPECT_EQ(m->DriverColumn[c.slot], c.column);
    EXPECT_EQ(Text(m->DriverLongName[c.slot]), c.longName);
    // Compares length and characters together, so the editable abbreviation has to start out
    // identical to the fixed one.
    EXPECT_EQ(m->DriverAbbrev[c.slot], m->DriverAbbrevFixed[c.slot]);
    EXPECT_EQ(m->DriverAbbrev[c.slot].Length, 4);
  }
  // The CD numbers do not simply follow the slot. Slots 19 to 28 run from CD00 to CD09, then slot
  // 29 jumps to CD90 and slot 34 is CD95, while CD99 sits alone at slot 55.
  const std::pair<int, const char*> keywords[] = {
      {0, "ACAP"}, {18, "VMVT"}, {19, "CD00"}, {28, "CD09"}, {29, "CD90"}, {34, "CD95"},
      {35, "USR1"}, {42, "USR8"}, {43, "TEAM"}, {49, "RQMT"}, {55, "CD99"}};
  for (auto [slot, keyword] : keywords) {
    EXPECT_EQ(core::FieldText(m->DriverAbbrevFixed[slot].Chars), keyword) << slot;
  }
}

TEST(Cocomo85, IdentityAndGeneralSettings) {
  const auto m = Cocomo85();
  EXPECT_EQ(Text(m->Signature), ".TORMET 9003");
  EXPECT_EQ(Text(m->FileName), ":cocomo_85");
  EXPECT_EQ(Text(m->ShortName), "COCOMO_85");
  // The registered sign is the single byte 0xAE. The space after it also ends the hex escape; a
  // digit placed there directly would be read as part of the escape.
  EXPECT_EQ(Text(m->LongName), "COCOMO\xAE 85");
  EXPECT_EQ(Text(m->ProcessModel), "Waterfall");
  // Year and Marker fill their four characters, so they are compared without stripping.
  EXPECT_EQ(core::FieldText(m->Year), "1985");
  EXPECT_EQ(core::FieldText(m->Marker), "ABCD");
  EXPECT_EQ(Text(m->Description),
            "Minor update of the standard COCOMO 81. It has textbook CDs + TURN VL, TOOL XH.");
  EXPECT_EQ(m->DefaultMode, 0);
  EXPECT_EQ(m->DefaultCalcModel, 1);
  EXPECT_EQ(m->ModelKind, 0);
  EXPECT_EQ(m->HoursPerPM, 152);
  EXPECT_EQ(m->Currency.Length, 1);
  EXPECT_EQ(m->Currency.Chars[0], '$');
  // Each bound is four times the one before, from 2000 to 512000. The extra parentheses keep the
  // macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(m->SizeClassBounds, (std::array<float, 5>{2000, 8000, 32000, 128000, 512000}));
  EXPECT_EQ(m->SizeDivisor, 1000);
  EXPECT_EQ(m->PhaseCount, 4);
  EXPECT_EQ(m->LastMilestone, 6);
  EXPECT_EQ(m->ActivityCount, 8);
  // Gathers five settings into one int array so that a single comparison covers them; the expected
  // values follow the same field order.
  EXPECT_EQ((std::array<int, 5>{m->AaSetting, m->SuSetting, m->UnfmSetting, m->MnSuSetting,
                                m->MnUnfmSetting}),
            (std::array<int, 5>{3, 2, 3, 1, 1}));
  EXPECT_EQ(m->ApmValue, 0.16f);
  EXPECT_EQ(m->ScaleFactorWeights[0], (std::array<float, 8>{0, 4.05f, 3.24f, 2.43f, 1.62f, 0.81f, 0, 0}));
  EXPECT_EQ(m->ScaleFactorWeights[4], (std::array<float, 8>{0, 4.54f, 3.64f, 2.73f, 1.82f, 0.91f, 0, 0}));
  // Ratings 0 and 1 share 0.75, and 5 and 6 share 1.6, so the end ratings repeat their neighbours
  // instead of holding zero as in the multiplier tables.
  EXPECT_EQ(m->ScedScheduleFactor, (std::array<float, 8>{0.75f, 0.75f, 0.85f, 1, 1.3f, 1.6f, 1.6f, 0}));
  EXPECT_EQ(m->ModpMaintBySize[4], (std::array<float, 8>{0, 1.45f, 1.2f, 1, 0.84f, 0.7f, 0, 0}));
  // Indexed by phase, and phase 5 is 0 here, unlike PhaseMultipliers, where phase 5 repeats phase
  // 4.
  EXPECT_EQ(m->AdaAcapPhaseAtApm0[1], (std::array<float, 6>{0, 2, 1.35f, 1.5f, 1.65f, 0}));
  EXPECT_EQ(m->AdaPcapMaintAtApm0, (std::array<float, 8>{0, 1.3f, 1.12f, 1, 0.89f, 0.8f, 0, 0}));
}

TEST(Cocomo85, NamesAndSizingTables) {
  const auto m = Cocomo85();
  EXPECT_EQ(Text(m->LaborClassNames[2]), "Senior Programmer");
  // Checks the raw field, since Text would turn blanks into an empty string. An unused labor class
  // is filled with spaces, while the size table title further down is filled with zero bytes.
  EXPECT_EQ(core::FieldText(m->LaborClassNames[9]), std::string(17, ' '));
  EXPECT_EQ(Text(m->LanguageNames[12].Chars), "Visual Basic");
  // The length counts the padding: it is the full width of 14 even for shorter names, which is why
  // the name above needs Text.
  EXPECT_EQ(m->LanguageNames[1].Length, 14);
  EXPECT_EQ(m->LanguageDsiPerFp[1], 125);
  EXPECT_EQ(m->LanguageDsiPerFp[12], 27);
  EXPECT_EQ(m->FunctionPointWeights[2], (std::array<uint8_t, 3>{7, 10, 15}));
  EXPECT_EQ(Text(m->PhaseNames[3]), "Code & Unit Test");
  EXPECT_EQ(core::FieldText(m->PhaseAbbrev[6]), "TX");
  EXPECT_EQ(Text(m->ActivityNames[5]), "V & V");
  EXPECT_EQ(Text(m->ActivityNames[36]), "unused activity");
  EXPECT_EQ(core::FieldText(m->MilestoneAbbrev[8]), "TAX");
  EXPECT_EQ(core::FieldText(m->StartPointAbbrev[2]), "PDW");
  EXPECT_EQ(Text(m->StartPointNames[1]), "Software Specification Review");
  EXPECT_EQ(Text(m->DriverGroupNames[2][3]), "User Defined");
  EXPECT_EQ(core::FieldText(m->DriverGroupNames[2][2]), std::string(24, ' '));
  EXPECT_EQ(core::FieldText(m->SizeTableTitles[1]), std::string(20, '\0'));
  EXPECT_EQ(m->ModelEffortFilter[7][20], 100);
  EXPECT_EQ(m->ModelScheduleFilter[0][1], 100);
  for (int page = 0; page < 14; ++page) EXPECT_EQ(m->VisiblePages[page], (page == 5 || page == 12) ? 0 : 1) << page;
  // Both indices start at 1. The first block is filled throughout and the second is zero, so the
  // weights must not spill from one block into the next.
  for (int c = 1; c <= 5; ++c)
    for (int r = 1; r <= 6; ++r) {
      EXPECT_EQ(m->SizeDriverWeights[1][c][r], 100000);
      EXPECT_EQ(m->SizeDriverWeights[2][c][r], 0);
    }
}

// Equal images from two builds show that the result does not depend on leftover memory or on an
// earlier build. The round trip then goes through a separate record, so a value the reader dropped
// could not survive by already being there.
TEST(Cocomo85, TwoBuildsAreByteForByteEqualAndRoundTrip) {
  const auto a = Cocomo85();
  const auto b = Cocomo85();
  const models::ModelImage image = models::ModelImageOf(*a);
  EXPECT_EQ(image, models::ModelImageOf(*b));
  auto read = std::make_unique<ModelRecord>();
  models::ReadModelImage(image, *read);
  EXPECT_EQ(models::ModelImageOf(*read), image);
  EXPECT_EQ(models::ModelChecksum(*a), models::ModelChecksum(*b));
}

// Both numbers were computed by a separate script that laid out the image from
// the published tables, independently of this code.
TEST(Cocomo85, FreshRecordMatchesTheIndependentlyComputedImage) {
  const auto m = Cocomo85();
  // The checksum covers only part of the image, the hash all of it. Changing a development
  // multiplier moves only the hash, while changing a default rating moves both, so a deliberate
  // change to the built-in data may need new numbers in both places.
  EXPECT_EQ(models::ModelChecksum(*m), 18242);
  uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a over the whole 43,280 bytes
  // The byte is mixed in before the multiplication, as FNV-1a requires, and the unsigned 64-bit
  // product wraps by design.
  for (uint8_t b : models::ModelImageOf(*m)) hash = (hash ^ b) * 0x100000001b3ULL;
  EXPECT_EQ(hash, 0x3b0cb658cc7c1e93ULL);
}

}  // namespace
