// The COSYSMO models: systems-engineering effort sized by requirements,
// interfaces, algorithms and scenarios. The two 2005 calibrations with EIA/ANSI
// 632 phases start from a copy of COCOMO_II.2000_Waterfall; the ISO 15288
// models follow on from the 632-phase model.
#include <string>

#include "core/PadCopy.h"
#include "models/BuiltinModels.h"

namespace models {

// Written as the ShortName by BuildCOSYSMO2005PreReleaseModel, so changing this text renames that
// model.
const std::string_view kCOSYSMOPreReleaseName = "COSYSMO 2005 Pre-release (ala SE Cost Workbook)";

namespace {

// ---- Size tables ---------------------------------------------------------

struct ReuseCategory {
  std::string_view name;
  int32_t weight;  // percent of the item's weight, in thousandths
};

// The position in the list becomes the reuse class number, counted from 1. A weight of 25000 means
// 25.000 percent, so four adopted items weigh as much as one new item.
const std::array<ReuseCategory, 4> kReuse2005 = {{
    {"New", 100000}, {"Adopted", 25000}, {"Modified", 75000}, {"Deleted", 50000}}};
// Managed takes class 2 here and moves Adopted to class 3. A class number therefore has a meaning
// only together with the model it belongs to.
const std::array<ReuseCategory, 5> kReuse2005WithReuse = {{
    {"New", 100000}, {"Managed", 15360}, {"Adopted", 43370}, {"Modified", 64650},
    {"Deleted", 50700}}};
// Designed for Reuse weighs 138 percent, more than a new item, so a weight may exceed 100000.
const std::array<ReuseCategory, 6> kReuse20 = {{
    {"New", 100000}, {"Designed for Reuse", 138000}, {"Modified", 65000}, {"Deleted", 51000},
    {"Adopted", 43000}, {"Managed", 15000}}};

const std::array<std::string_view, kSizeTableTitleMax> kSizeTableTitles = {
    "Requirements", "Difficulty", "Type of Reuse"};
// The order is shared with the codes below and with the rows of RowFactors; reordering one list
// alone would attach factors to the wrong size driver.
const std::array<std::string_view, 4> kSizeDriverNames = {"Requirements", "Interfaces",
                                                          "Algorithms", "Scenarios"};
const std::array<std::string_view, 4> kSizeDriverCodes = {"REQ", "I/F", "ALG", "SCN"};
// Matches the columns of RowFactors from left to right.
const std::array<std::string_view, 3> kDifficultyNames = {"Easy", "Nominal", "Difficult"};

// The record's size tables are filled from index 1 while the arrays here start at 0, hence the
// index shift in each loop.
void WriteSizeTableTexts(ModelRecord& model) {
  for (int t = 1; t <= kSizeTableTitleMax; ++t) {
    model.SizeTableTitles[t] = core::PadText20(kSizeTableTitles[t - 1]);
  }
  for (int i = 1; i <= 4; ++i) {
    model.ProxyNames[i] = core::PadProxyName(kSizeDriverNames[i - 1]);
    model.ProxyAbbrev[i] = core::PadProxyAbbrev(kSizeDriverCodes[i - 1]);
  }
  for (int j = 1; j <= 3; ++j) {
    model.ComplexityNames[j] = core::PadComplexityName(kDifficultyNames[j - 1]);
  }
}

// Every cell within the counts read back from the record takes the weight of
// its reuse category; every other cell is 0.
void SpreadReuseWeights(ModelRecord& model) {
  // ApplySizeDrivers has just stored the category weights in cell [1][1], which serves as the
  // pattern for the other cells.
  const auto firstRow = model.SizeDriverWeights[1][1];
  for (int i = 1; i <= kProxyMax; ++i) {
    for (int j = 1; j <= kComplexityMax; ++j) {
      for (int k = 1; k <= kReuseClassMax; ++k) {
        // With 4 size drivers, 3 difficulties and 4 reuse classes, 48 cells get a weight. Writing
        // 0 elsewhere clears what an earlier model with larger counts left in the record.
        const bool used = i <= model.ProxyCount && j <= model.ComplexityCount &&
                          k <= model.ReuseClassCount;
        model.SizeDriverWeights[i][j][k] = used ? firstRow[k] : 0;
      }
    }
  }
}

// N is deduced from the category table, so the class count follows the table's length. N must not
// exceed kReuseClassMax, the bound up to which SpreadReuseWeights fills the classes.
template <std::size_t N>
void ApplySizeDrivers(ModelRecord& model, const std::array<ReuseCategory, N>& categories) {
  WriteSizeTableTexts(model);
  model.ProxyCount = 4;
  model.ComplexityCount = 3;
  model.ReuseClassCount = static_cast<int16_t>(N);
  model.ReuseWeightsEnabled = 1;
  // Only the first cell is filled here, and the spreading step copies it to the rest. The three
  // counts above must be set before that step, because it reads them back from the record.
  for (std::size_t k = 1; k <= N; ++k) {
    model.ReuseClassNames[k] = core::PadReuseClass(categories[k - 1].name);
    model.SizeDriverWeights[1][1][k] = categories[k - 1].weight;
  }
  SpreadReuseWeights(model);
}

// ---- The 632-phase calibrations ------------------------------------------

// Weight of one item of each size driver REQ, I/F, ALG, SCN at Easy, Nominal
// and Difficult.
using RowFactors = Arr2<float, 4, 3>;

// One abbreviation is enough here, since WriteDrivers passes it on as both the fixed and the shown
// one.
struct CosysmoDriver {
  int slot;
  std::string_view abbrev;
  std::string_view longName;
  // Position in the driver grid, stored in DriverRow and DriverColumn.
  int16_t row, column;
};

// Sizes both the driver list and the multiplier rows of a calibration, which are matched by index.
constexpr int kCosysmoDriverCount = 14;

// Entry i belongs to driverRows[i] of each calibration, so a driver must be added, removed or
// moved in all three tables at once. PCAP and TOOL take over slots that COCOMO II uses as well,
// which is why IsCosysmoDriverSlot names them separately.
const std::array<CosysmoDriver, kCosysmoDriverCount> kCosysmoDrivers = {{
    {kTEAM, "TEAM", "Team Cohesion", 1, 1},
    {kPCAP, "PCAP", "Personnel/Team Capability", 2, 1},
    {kPEXP, "PEXP", "Personnel Experience/Continuity", 3, 1},
    {kPROC, "PROC", "Process Capability", 4, 1},
    {kSITE, "SITE", "Multsite Coordination", 7, 1},
    {kTOOL, "TOOL", "Tool Support", 8, 1},
    {kINST, "INST", "Number and Diversity of Installation/Platforms", 1, 2},
    {kMIGR, "MIGR", "Migration Complexity", 2, 2},
    {kRQMT, "RQMT", "Requirements Understanding", 7, 2},
    {kARCH, "ARCH", "Architecture Understanding", 8, 2},
    {kTRSK, "TRSK", "Technology Risk", 1, 3},
    {kLSCV, "LSCV", "Level of Service Requirements", 2, 3},
    {kRECU, "RECU", "Number of Recursive Levels in the Design", 3, 3},
    {kDOCU, "DOCU", "Documentation Match to Lifecycle Needs", 4, 3},
}};

// Holds the numbers in which the two 632-phase models differ; what they have in common is written
// by Apply632Calibration.
struct CosysmoCalibration {
  RowFactors rowFactors;
  long double effortConstant;  // divided by the record's hours per person-month
  float effortExponent;
  // Goes with scheduleExponent into the schedule equation; the initial calibration sets it to 0.
  float scheduleCoefficient;
  float scheduleExponent;
  std::array<MultiplierRow, kCosysmoDriverCount> driverRows;  // order of kCosysmoDrivers
};

// A nominal requirement counts 1.0, so the other factors are relative to it: five difficult
// interfaces count 5 * 6.3 = 31.5. Only PROC, SITE, INST and MIGR have a multiplier at rating 6.
const CosysmoCalibration kInitialCalibration = {
    {{{0.5f, 1.0f, 5.0f}, {1.1f, 2.8f, 6.3f}, {2.2f, 4.1f, 11.5f}, {6.2f, 14.4f, 30.0f}}},
    38.55L, 1.06f, 0.0f, 1.0f,
    {{
        {0, 1.50f, 1.22f, 1.00f, 0.81f, 0.66f, 0},
        {0, 1.48f, 1.22f, 1.00f, 0.81f, 0.66f, 0},
        {0, 1.46f, 1.21f, 1.00f, 0.82f, 0.67f, 0},
        {0, 1.46f, 1.21f, 1.00f, 0.88f, 0.77f, 0.68f},
        {0, 1.33f, 1.15f, 1.00f, 0.90f, 0.80f, 0.72f},
        {0, 1.34f, 1.16f, 1.00f, 0.85f, 0.73f, 0},
        {0, 0, 0, 1.00f, 1.23f, 1.51f, 1.86f},
        {0, 0, 0, 1.00f, 1.24f, 1.54f, 1.92f},
        {0, 1.85f, 1.36f, 1.00f, 0.77f, 0.60f, 0},
        {0, 1.62f, 1.27f, 1.00f, 0.81f, 0.65f, 0},
        {0, 0.70f, 0.84f, 1.00f, 1.32f, 1.74f, 0},
        {0, 0.62f, 0.79f, 1.00f, 1.32f, 1.74f, 0},
        {0, 0.80f, 0.89f, 1.00f, 1.21f, 1.46f, 0},
        {0, 0.82f, 0.91f, 1.00f, 1.13f, 1.28f, 0},
    }},
};

// Again a nominal requirement counts 1.00, but other items weigh differently: five difficult
// interfaces come to 5 * 8.21 = 41.05. This calibration also has a schedule coefficient other than
// zero.
const CosysmoCalibration kPreReleaseCalibration = {
    {{{0.49f, 1.00f, 4.23f}, {1.50f, 3.92f, 8.21f}, {3.01f, 5.84f, 16.64f},
      {10.31f, 24.58f, 53.85f}}},
    22.87L, 1.01f, 3.67f, 0.31794f,
    {{
        {0, 1.45f, 1.20f, 1.00f, 0.86f, 0.74f, 0},
        {0, 1.50f, 1.22f, 1.00f, 0.82f, 0.68f, 0},
        {0, 1.54f, 1.24f, 1.00f, 0.82f, 0.68f, 0},
        {0, 1.32f, 1.15f, 1.00f, 0.91f, 0.83f, 0.76f},
        {0, 1.34f, 1.16f, 1.00f, 0.91f, 0.83f, 0.75f},
        {0, 1.39f, 1.18f, 1.00f, 0.86f, 0.74f, 0},
        {0, 0, 0, 1.00f, 1.21f, 1.47f, 1.78f},
        {0, 0, 0, 1.00f, 1.20f, 1.43f, 1.71f},
        {0, 1.71f, 1.31f, 1.00f, 0.81f, 0.65f, 0},
        {0, 1.51f, 1.23f, 1.00f, 0.84f, 0.71f, 0},
        {0, 0.68f, 0.82f, 1.00f, 1.32f, 1.75f, 0},
        {0, 0.66f, 0.81f, 1.00f, 1.36f, 1.84f, 0},
        {0, 0.67f, 0.82f, 1.00f, 1.22f, 1.48f, 0},
        {0, 0.77f, 0.88f, 1.00f, 1.15f, 1.32f, 0},
    }},
};

const std::array<std::string_view, kPhaseCount> k632PhaseNames = {
    "Unused",          "Pre-System",               "System Definition", "Subsystem Design",
    "Detailed Design", "Integration, Test & Eval", "Unused Tax phase",  "Unused"};
// Runs parallel to the names above, index by index. Phases 1 to 5 are in use, which agrees with
// the PhaseCount of 5.
const std::array<std::string_view, kPhaseCount> k632PhaseCodes = {"XX", "PS", "SD", "SB",
                                                                  "DD", "IT", "TX", "XX"};
const std::array<std::string_view, 12> k632ActivityNames = {
    "Technical Management",    "Requirements Definition", "Solution Definition",
    "Systems Analysis",        "Requirements Validation", "System Verification",
    "End Products Validation", "Implementation",          "Transition to Use",
    "Product Supply",          "Product Acquisition",     "Supplier Performance"};

// Percentages by phase index. The five used phases add up to 100: 19.75 + 27.6 + 23.25 + 15.65 +
// 13.75.
const std::array<float, kDistPhaseCount> k632PhaseShares = {0, 19.75f, 27.6f, 23.25f,
                                                            15.65f, 13.75f, 0};
// Activities 1..12 of the phases 1..5.
const Arr2<float, 5, 12> k632ActivityShares = {{
    {9.1139f, 24.8101f, 12.6582f, 16.4557f, 5.0633f, 6.0759f, 10.1266f, 1.7722f, 1.2658f,
     4.0506f, 4.0506f, 4.557f},
    {8.6957f, 15.2174f, 12.6812f, 18.8406f, 12.6812f, 10.8696f, 9.058f, 2.5362f, 1.8116f,
     2.1739f, 2.1739f, 3.2609f},
    {10.3226f, 12.043f, 12.9032f, 13.9785f, 12.9032f, 10.3226f, 8.6022f, 7.5269f, 5.3763f,
     1.7204f, 1.7204f, 2.5806f},
    {15.3355f, 8.9457f, 3.1949f, 4.1534f, 9.5847f, 15.3355f, 9.5847f, 17.8914f, 9.5847f,
     1.278f, 1.278f, 3.8339f},
    {21.8182f, 5.0909f, 3.6364f, 4.7273f, 7.2727f, 21.8182f, 14.5455f, 10.1818f, 10.9091f, 0,
     0, 0},
}};

// Always writes the description, unlike WriteCOCOMOIIIdentity, where an empty one keeps the old
// text. It also sets ModelKind to 3, replacing the 2 that comes with a copied COCOMO II record.
void WriteIdentity(ModelRecord& model, std::string_view shortName, std::string_view longName,
                   std::string_view processModel, std::string_view year,
                   std::string_view fileName, std::string_view description) {
  model.ShortName = core::PadName255(shortName);
  model.LongName = core::PadName255(longName);
  model.ProcessModel = core::PadName255(processModel);
  core::PadCopy(year, model.Year);
  model.ModelKind = 3;
  model.FileName = core::PadText255(fileName);
  model.Description = core::PadName255(description);
}

// Pages not listed here keep the setting of the copied record.
void WriteVisiblePages(ModelRecord& model) {
  for (int page : {2, 3, 4, 6, 7, 10, 11}) model.VisiblePages[page] = 0;
  model.VisiblePages[5] = 1;
  model.VisiblePages[12] = 1;
}

// A divisor of 1 leaves the weighted item count as it is.
void WriteSizing(ModelRecord& model, const RowFactors& factors) {
  model.SizeDivisor = 1;
  model.ProxiesEnabled = 1;
  // Gives each 632-phase model the plain 2005 reuse classes. The later reuse models overwrite them
  // with their own table.
  BuildCOSYSMOSizeDrivers(model);
  // The factors go to indexes 1 to 4 and 1 to 3, the same ones that carry the driver and
  // difficulty names.
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 3; ++j) model.ProxyRowFactor[i][j] = factors[i - 1][j - 1];
  }
}

// Sets more than the phases: the start point, the time report switch and the salary grade names
// are not rewritten by Write15288Phases, so a record built on this one inherits them.
void Write632Phases(ModelRecord& model) {
  model.PhaseCount = 5;
  // Here, in Write15288Phases and in the MBASE settings this is PhaseCount + 2; keep the two in
  // step when the number of phases changes.
  model.LastMilestone = 7;
  model.PdwStartPermitted = 0;
  model.DefaultStartPoint = 3;
  model.TimeReportsEnabled = 0;
  for (int grade = 1; grade <= kLaborClassMax; ++grade) {
    model.LaborClassNames[grade] = core::PadLaborName("Salary Grade " + std::to_string(grade));
  }
  // Runs over all the phase slots, including the unused ones, so that no COCOMO II phase name
  // survives.
  for (int phase = 0; phase < kPhaseCount; ++phase) {
    model.PhaseNames[phase] = core::PadPhaseName(k632PhaseNames[phase]);
    model.PhaseAbbrev[phase] = core::PadPhaseAbbrev(k632PhaseCodes[phase]);
  }
  for (int activity = 1; activity <= 12; ++activity) {
    model.ActivityNames[activity] = core::PadActivityName(k632ActivityNames[activity - 1]);
  }
  model.ActivityCount = 12;
}

// Used by the initial calibration alone. The pre-release model writes its own milestone
// abbreviations and leaves the start points as they were copied.
void Write632Milestones(ModelRecord& model) {
  for (int point = 0; point < kStartPointCount; ++point) {
    // Numbers are one higher than the index, so point 0 becomes MS1.
    core::PadCopy("MS" + std::to_string(point + 1), model.StartPointAbbrev[point]);
    model.StartPointNames[point] = core::PadMilestoneName("Gack Hint " + std::to_string(point + 1));
  }
  for (int milestone = 0; milestone < kMilestoneCount; ++milestone) {
    core::PadCopy("MS" + std::to_string(milestone + 1), model.MilestoneAbbrev[milestone]);
  }
}

void WriteDriverGroups(ModelRecord& model) {
  // The dimensions must cover kGroupRowMax and kGroupColumnMax, because the loops below index this
  // table up to those limits.
  const Arr2<std::string_view, 2, 3> names = {{{"Personnel", "Operations", "Complexity"},
                                               {"Environment", "Understanding", "User Defined"}}};
  for (int row = 1; row <= kGroupRowMax; ++row) {
    for (int column = 1; column <= kGroupColumnMax; ++column) {
      model.DriverGroupNames[row][column] = core::PadGroupName(names[row - 1][column - 1]);
    }
  }
}

void WriteEquations(ModelRecord& model, const CosysmoCalibration& c) {
  // Taken from the record, so HoursPerPM must be set and not zero before this runs. The quotient
  // is stored; changing the hours afterwards does not adjust the coefficient.
  const long double hours = model.HoursPerPM;
  // Turns a constant in hours into one in person-months. At 152 hours, for example, 38.55 / 152
  // gives about 0.2536. The division is done in long double and rounded to float once.
  const float coefficient = static_cast<float>(c.effortConstant / hours);
  for (int mode = 0; mode < kModeCount; ++mode) {
    // The third value is 0 in all the equations, replacing the nonzero values of the COCOMO II
    // source.
    model.Equations[0][mode] = {coefficient, c.effortExponent, 0.0f};
    model.Equations[1][mode] = {c.scheduleCoefficient, c.scheduleExponent, 0.0f};
    model.Equations[2][mode] = {coefficient, c.effortExponent, 0.0f};
  }
}

// The same phase shares for effort and schedule in every mode and size class.
void WritePhaseShares(ModelRecord& model, const std::array<float, kDistPhaseCount>& shares) {
  for (int mode = 0; mode < kModeCount; ++mode) {
    for (int phase = 0; phase < kDistPhaseCount; ++phase) {
      model.PhaseEffortDistribution[mode][phase].fill(shares[phase]);
      model.PhaseScheduleDistribution[mode][phase].fill(shares[phase]);
    }
  }
}

// Clears the whole activity table and writes the given activities 1..N of the
// phases 1..P in every mode and size class.
template <std::size_t P, std::size_t N>
void WriteActivityShares(ModelRecord& model, const Arr2<float, P, N>& shares) {
  // Without this, switching from the 632 phases to the ISO 15288 ones would leave shares behind in
  // phase 5 and in activities 6 to 12, since the smaller table does not reach them.
  model.ActivityDistribution = {};
  for (int mode = 0; mode < kModeCount; ++mode) {
    // Starts at 1, so phase 0 and activity 0 stay at the zeros just written.
    for (std::size_t phase = 1; phase <= P; ++phase) {
      for (std::size_t activity = 1; activity <= N; ++activity) {
        model.ActivityDistribution[mode][phase][activity].fill(shares[phase - 1][activity - 1]);
      }
    }
  }
}

// The second range needs kTEAM to kDOCU to be consecutive and to hold the twelve listed drivers
// other than PCAP and TOOL. The user slots kUSR1 to kUSR4 are let through, so they keep whatever
// state the copied record gives them.
bool IsCosysmoDriverSlot(int slot) {
  return slot == kPCAP || slot == kTOOL || (slot >= kUSR1 && slot <= kUSR4) ||
         (slot >= kTEAM && slot <= kDOCU);
}

void WriteDrivers(ModelRecord& model, const CosysmoCalibration& c) {
  for (int slot = 0; slot < kDriverCount; ++slot) {
    // Clears the flag alone; RetireDriver would also reset the default rating.
    if (!IsCosysmoDriverSlot(slot)) model.DriverEnabled[slot] = 0;
  }
  for (int i = 0; i < kCosysmoDriverCount; ++i) {
    const CosysmoDriver& d = kCosysmoDrivers[i];
    // Also switches the slot on and gives development and maintenance the same multipliers.
    DefineDriver(model, {d.slot, d.abbrev, d.abbrev, d.longName, d.row, d.column, c.driverRows[i]});
  }
}

// Everything the two 632-phase calibrations share but their identities and
// milestones.
void Apply632Calibration(ModelRecord& model, const CosysmoCalibration& c) {
  WriteVisiblePages(model);
  WriteSizing(model, c.rowFactors);
  Write632Phases(model);
  WriteDriverGroups(model);
  // Reads HoursPerPM, which none of the steps here writes, so the value comes from the copied
  // record.
  WriteEquations(model, c);
  WritePhaseShares(model, k632PhaseShares);
  WriteActivityShares(model, k632ActivityShares);
  WriteDrivers(model, c);
}

// ---- The ISO 15288 phases ------------------------------------------------

const std::array<std::string_view, kPhaseCount> k15288PhaseNames = {
    "Unused",   "Conceptualize",    "Develop", "Operational Test & Eval", "Transition to Operation",
    "Unused",   "Unused Tax phase", "Unused"};
// Phases 1 to 4 are in use; index 5, which held the last 632 phase, becomes unused.
const std::array<std::string_view, kPhaseCount> k15288PhaseCodes = {"XX", "CN", "DV", "OP",
                                                                   "TR", "XX", "TX", "XX"};
// Five activities replace the twelve of the 632 model.
const std::array<std::string_view, 5> k15288ActivityNames = {
    "Acquisition & Supply", "Technical Management", "System Design", "Product Realization",
    "Technical Evaluation"};
// The used phases add up to 100: 23.43 + 34.9 + 27.46 + 14.21. Phase 5 needs its explicit 0 to
// remove the old 632 share.
const std::array<float, kDistPhaseCount> k15288PhaseShares = {0, 23.43f, 34.9f, 27.46f,
                                                              14.21f, 0, 0};
// Activities 1..5 of the phases 1..4.
const Arr2<float, 4, 5> k15288ActivityShares = {{
    {8.37f, 15.96f, 43.53f, 8.32f, 23.82f},
    {10.23f, 18.51f, 34.39f, 12.89f, 23.98f},
    {3.31f, 15.48f, 18.57f, 17.48f, 45.16f},
    {3.94f, 17.95f, 19.00f, 26.39f, 32.72f},
}};

// Assumes a record that already went through Write632Phases, since it rewrites just the counts,
// the phase texts and the activity names.
void Write15288Phases(ModelRecord& model) {
  model.PhaseCount = 4;
  model.LastMilestone = 6;
  for (int phase = 0; phase < kPhaseCount; ++phase) {
    model.PhaseNames[phase] = core::PadPhaseName(k15288PhaseNames[phase]);
    model.PhaseAbbrev[phase] = core::PadPhaseAbbrev(k15288PhaseCodes[phase]);
  }
  // Goes on to 12 so that the names of the 632 activities 6 to 12 are replaced too, although
  // ActivityCount then stops at 5.
  for (int activity = 1; activity <= 12; ++activity) {
    const std::string_view name =
        activity <= 5 ? k15288ActivityNames[activity - 1] : std::string_view("unused activity");
    model.ActivityNames[activity] = core::PadActivityName(name);
  }
  model.ActivityCount = 5;
}

}  // namespace

// Can be called on its own and is also the sizing step inside WriteSizing.
void BuildCOSYSMOSizeDrivers(ModelRecord& model) { ApplySizeDrivers(model, kReuse2005); }

// Rewrites names, counts and weights of the size table but not ProxyRowFactor, so the weights by
// difficulty stay those of the record's calibration.
void BuildCOSYSMOSizeDriversWithReuse(ModelRecord& model) {
  ApplySizeDrivers(model, kReuse2005WithReuse);
}

// Six classes on 4 size drivers and 3 difficulties fill 72 cells.
void BuildCOSYSMO20SizeDrivers(ModelRecord& model) { ApplySizeDrivers(model, kReuse20); }

void BuildCOSYSMO2005PreReleaseModel(ModelRecord& model) {
  WriteIdentity(model, kCOSYSMOPreReleaseName, "COSYSMO 2005 -- Preliminary", "EIA/ANSI 632", "1.00",
                ":COSYSMO 2005 Pre-release",
                "Preliminary COSYSMO 2005, based on version 1.22 of the SE Cost Workbook by "
                "Laurel Marwick.");
  Apply632Calibration(model, kPreReleaseCalibration);
  // Must come after Apply632Calibration, which names phases 0 and 7 "Unused".
  model.PhaseNames[0] = core::PadPhaseName("wasRQ");
  model.PhaseNames[7] = core::PadPhaseName("wasMN");
  const std::array<std::string_view, kMilestoneCount> milestones = {
      "SDR", "SSR", "PDW", "PDR", "CDR", "UTC", "FQT", "P5M", "TAX"};
  // Replaces the milestone abbreviations left over from the COCOMO II copy; the calibration step
  // does not touch them.
  for (int milestone = 0; milestone < kMilestoneCount; ++milestone) {
    core::PadCopy(milestones[milestone], model.MilestoneAbbrev[milestone]);
  }
}

// Shares its phases and drivers with the pre-release model but uses the initial calibration and
// numbered milestones.
void BuildCOSYSMO2005EIA632Model(ModelRecord& model) {
  WriteIdentity(model, "COSYSMO 2005 Initial Calibration -- 632 Phases",
                "COSYSMO 2005 -- 632 Phases", "EIA/ANSI 632", "1.00",
                ":COSYSMO 2005 Initial Calibration -- 632 Phases",
                "COSYSMO July 2005, initial calibration, EIA/ANSI 632 Phases "
                "(SE Cost Workbook v1.22)");
  Apply632Calibration(model, kInitialCalibration);
  Write632Milestones(model);
}

// Replaces the identity, phases and distributions only. Sizing, equations, drivers and milestones
// have to be in the record already, as BuildCOSYSMO2005EIA632Model leaves them.
void BuildCOSYSMO2005Model(ModelRecord& model) {
  WriteIdentity(model, "COSYSMO 2005 Initial Calibration", "COSYSMO 2005", "ISO 15288", "1.00",
                ":COSYSMO 2005 Initial Calibration", "COSYSMO July 2005, initial calibration");
  Write15288Phases(model);
  WritePhaseShares(model, k15288PhaseShares);
  // Clears the activity table before writing, which removes the 632 shares outside the smaller
  // table.
  WriteActivityShares(model, k15288ActivityShares);
}

// Apart from the identity, only the size table changes, so effort differs from the source model
// solely through the reuse classes and their weights.
void BuildCOSYSMO2005ReuseModel(ModelRecord& model) {
  WriteIdentity(model, "COSYSMO 2005 Initial Calibration -- with Reuse",
                "COSYSMO 2005 -- with Reuse", "ISO 15288", "1.00",
                ":COSYSMO 2005 Initial Calibration -- with Reuse",
                "COSYSMO July 2005, initial calibration.  Reuse added in 2008.");
  BuildCOSYSMOSizeDriversWithReuse(model);
}

// Same pattern as the model with reuse. The size table is rewritten in full, so it does not matter
// whether the source had four or five reuse classes.
void BuildCOSYSMO20Model(ModelRecord& model) {
  WriteIdentity(model, "COSYSMO 2.0", "COSYSMO 2.0", "ISO 15288", "2.00", ":COSYSMO 2.0",
                "COSYSMO 2.0, with 6 flavors of reuse.");
  BuildCOSYSMO20SizeDrivers(model);
}

}  // namespace models
