/*
 * Fills a model record with the built-in COCOMO 85 model. Constant tables hold most of the
 * numbers, and BuildCOCOMO85Model calls a series of Build functions that copy them into their
 * parts of the record. The tables are joined by plain numbers: drivers by slot, phases by phase
 * number, and ratings by an index in which VL is 1. Places that no table covers are mostly not
 * written, so zeros expected there must already be in the record that the caller passes.
 */
#include "models/BuiltinCocomo85.h"

#include <array>

#include "core/PadCopy.h"

namespace models {
namespace {

// The position of a keyword is its driver's slot: ACAP is 0, SCED 9, USR1 35 and TEAM 43. The
// layout and multiplier tables below name drivers by that number, so inserting a keyword would
// attach their rows to the wrong drivers.
constexpr std::array<std::string_view, kDriverCount> kDriverKeywords = {
    "ACAP", "AEXP", "CPLX", "DATA", "LEXP", "MODP", "PCAP", "RELY", "RUSE", "SCED",
    "SECU", "STOR", "TIME", "TOOL", "TURN", "VEXP", "VIRT", "VMVH", "VMVT", "CD00",
    "CD01", "CD02", "CD03", "CD04", "CD05", "CD06", "CD07", "CD08", "CD09", "CD90",
    "CD91", "CD92", "CD93", "CD94", "CD95", "USR1", "USR2", "USR3", "USR4", "USR5",
    "USR6", "USR7", "USR8", "TEAM", "PEXP", "PROC", "SITE", "INST", "MIGR", "RQMT",
    "ARCH", "TRSK", "LSCV", "RECU", "DOCU", "CD99"};

// Rating slots of the tables below: VL, L, N, H, VH, XH are ratings 1..6.
constexpr int kVL = 1;

// Five values, one per size class; a single value holds for all five.
struct Cell {
  std::array<float, kSizeClassCount> v;
  // Not explicit, so that {16} in a table means 16 for all five size classes; a plain array would
  // read it as 16 followed by four zeros.
  constexpr Cell(float x) : v{x, x, x, x, x} {}
  constexpr Cell(float a, float b, float c, float d, float e) : v{a, b, c, d, e} {}
};

// ---------------------------------------------------------------- drivers

struct DriverLayout {
  // Index into kDriverKeywords. A slot without a row here keeps the general layout that
  // BuildDriverLayout gives it first.
  int slot;
  bool enabled;
  int row, column;
  const char* longName;
};

// Serves both the four USR drivers listed below and, in BuildDriverLayout, each slot before the
// named ones are written.
constexpr const char* kUserDefined = "User Defined Cost Driver";

// Each enabled driver has a row and column of its own, but a disabled one may share a place: slot
// 17 has row 4, column 2, as slot 16 does. Enabling both without moving one would put two drivers
// in the same place.
constexpr DriverLayout kNamedDrivers[] = {
    {0, true, 1, 1, "Analyst Capability Cost Driver"},
    {1, true, 2, 1, "Applications Experience Cost Driver"},
    {2, true, 3, 3, "Product Complexity Cost Driver"},
    {3, true, 2, 3, "Database Size Cost Driver"},
    {4, true, 5, 1, "Language Experience Cost Driver"},
    {5, true, 7, 1, "Use of Modern Programming Practices"},
    {6, true, 3, 1, "Programmer Capability Cost Driver"},
    {7, true, 1, 3, "Required Reliability Cost Driver"},
    {8, false, 4, 3, "Required Reusability Cost Driver"},
    {9, true, 9, 1, "Development Schedule Cost Driver"},
    {10, false, 10, 1, "Classified Security Application"},
    {11, true, 2, 2, "Main Storage Constraint Cost Driver"},
    {12, true, 1, 2, "Execution Time Constraint Cost Driver"},
    {13, true, 8, 1, "Use of Software Tools Cost Driver"},
    {14, true, 3, 2, "Turnaround Time Cost Driver"},
    {15, true, 4, 1, "Virtual Machine Experience Cost Driver"},
    {16, true, 4, 2, "Virtual Machine Volatility Cost Driver"},
    {17, false, 4, 2, "Virtual Machine Volatility: Host"},
    {18, false, 5, 2, "Virtual Machine Volatility: Target"},
    {35, true, 7, 3, kUserDefined},
    {36, true, 8, 3, kUserDefined},
    {37, true, 9, 3, kUserDefined},
    {38, true, 10, 3, kUserDefined},
    {43, false, 1, 1, "Team Cohesion"},
    {44, false, 3, 1, "Personnel Experience/Continuity"},
    {45, false, 4, 1, "Process Capability"},
    {46, false, 7, 1, "Multsite Coordination"},
    {47, false, 1, 2, "Number and Diversity of Installation/Platforms"},
    {48, false, 2, 2, "Migration Complexity"},
    {49, false, 7, 2, "Requirements Understanding"},
    {50, false, 8, 2, "Architecture Understanding"},
    {51, false, 1, 3, "Technology Risk"},
    {52, false, 2, 3, "Level of Service Requirements"},
    {53, false, 3, 3, "Number of Recursive Levels in the Design"},
    {54, false, 4, 3, "Documentation Match to Lifecycle Needs"},
};

// Slots whose default is a rating (the others default to the value 0).
constexpr int kRatedDrivers[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 14, 15, 16};

// Each slot first gets a general layout: its keyword, rating 3 (N), disabled, row 10, column 3.
// The named drivers are then written over it, so the second loop must stay after the first.
void BuildDriverLayout(ModelRecord& m) {
  for (int d = 0; d < kDriverCount; ++d) {
    // The length is the full field width, so padding counts as part of the abbreviation.
    // DriverAbbrevFixed and DriverAbbrev start out alike.
    ShortText<kDriverAbbrevWidth> abbrev{kDriverAbbrevWidth, {}};
    core::PadCopy(kDriverKeywords[d], abbrev.Chars);
    m.DriverAbbrevFixed[d] = abbrev;
    m.DriverAbbrev[d] = abbrev;
    m.DriverDefaultRating[d] = 3;
    m.DriverEnabled[d] = 0;
    m.DriverRow[d] = 10;
    m.DriverColumn[d] = 3;
    m.DriverLongName[d] = core::PadDriverName(kUserDefined);
  }
  for (const DriverLayout& l : kNamedDrivers) {
    m.DriverEnabled[l.slot] = l.enabled ? 1 : 0;
    m.DriverRow[l.slot] = static_cast<int16_t>(l.row);
    m.DriverColumn[l.slot] = static_cast<int16_t>(l.column);
    m.DriverLongName[l.slot] = core::PadDriverName(l.longName);
  }
  // Only the ones are written; the flags of the other slots stay as the record had them.
  for (int d : kRatedDrivers) m.DriverDefaultRated[d] = 1;
}

// Intermediate multipliers VL..XH; maintenance: same, none, or its own row.
enum class Maint { Same, None, Own };

// `own` is read only when `maint` is Own, so the other rows leave it empty.
struct DevRow {
  int slot;
  std::array<float, 6> dev;
  Maint maint;
  std::array<float, 6> own;
};

// Each row has 1 at N, so a nominal rating leaves the estimate unchanged. A 0 marks a rating for
// which the driver has no multiplier, as for slot 3 at VL and XH.
constexpr DevRow kDevRows[] = {
    {0, {1.46f, 1.19f, 1, 0.86f, 0.71f, 0}, Maint::Same, {}},
    {1, {1.29f, 1.13f, 1, 0.91f, 0.82f, 0}, Maint::Same, {}},
    {2, {0.7f, 0.85f, 1, 1.15f, 1.3f, 1.65f}, Maint::Same, {}},
    {3, {0, 0.94f, 1, 1.08f, 1.16f, 0}, Maint::Same, {}},
    {4, {1.14f, 1.07f, 1, 0.95f, 0, 0}, Maint::Same, {}},
    {5, {1.24f, 1.1f, 1, 0.91f, 0.82f, 0}, Maint::None, {}},
    {6, {1.42f, 1.17f, 1, 0.86f, 0.7f, 0}, Maint::Same, {}},
    {7, {0.75f, 0.88f, 1, 1.15f, 1.4f, 0}, Maint::Own, {1.35f, 1.15f, 1, 0.98f, 1.1f, 0}},
    {9, {1.23f, 1.08f, 1, 1.04f, 1.1f, 0}, Maint::None, {}},
    {11, {0, 0, 1, 1.06f, 1.21f, 1.56f}, Maint::Same, {}},
    {12, {0, 0, 1, 1.11f, 1.3f, 1.66f}, Maint::Same, {}},
    {13, {1.24f, 1.1f, 1, 0.91f, 0.83f, 0.77f}, Maint::Same, {}},
    {14, {0.79f, 0.87f, 1, 1.07f, 1.15f, 0}, Maint::Same, {}},
    {15, {1.21f, 1.1f, 1, 0.9f, 0, 0}, Maint::Same, {}},
    {16, {0, 0.87f, 1, 1.15f, 1.3f, 0}, Maint::Same, {}},
};

// Element 0 goes to rating 1, so ratings 0 and 7 are not written. For Maint::None, used by slots 5
// and 9, the maintenance row is left alone; MODP, slot 5, has maintenance values by size class in
// BuildMaintenanceAndAda instead.
void BuildDevMultipliers(ModelRecord& m) {
  for (const DevRow& r : kDevRows) {
    for (int i = 0; i < 6; ++i) {
      m.DevMultipliers[r.slot][kVL + i] = r.dev[i];
      if (r.maint == Maint::Same) m.MaintMultipliers[r.slot][kVL + i] = r.dev[i];
      // Slot 7 shows the difference: at VL it has 0.75 for development but 1.35 for maintenance.
      if (r.maint == Maint::Own) m.MaintMultipliers[r.slot][kVL + i] = r.own[i];
    }
  }
}

// Detailed multipliers: VL..XH, each PD/DD/CT/IT; phase 5 repeats IT.
using PhaseQuad = std::array<float, 4>;
struct PhaseRow {
  int slot;
  // Both levels count from 0 here; BuildPhaseMultipliers adds 1 to each to reach the rating and
  // phase numbers of the record.
  std::array<PhaseQuad, 6> byRating;
};

// Fills a rating that the driver does not have; kDevRows holds 0 at the same ratings.
constexpr PhaseQuad kNone = {0, 0, 0, 0};
constexpr PhaseQuad kOnes = {1, 1, 1, 1};

// Covers the same 15 slots as kDevRows and kRatedDrivers. The three have to stay in step, or a
// driver that is rated by default would lack multipliers in one of the calculations.
constexpr PhaseRow kPhaseRows[] = {
    {0, {{{1.8f, 1.35f, 1.35f, 1.5f}, {1.35f, 1.15f, 1.15f, 1.2f}, kOnes,
          {0.75f, 0.9f, 0.9f, 0.85f}, {0.55f, 0.75f, 0.75f, 0.7f}, kNone}}},
    {1, {{{1.4f, 1.3f, 1.25f, 1.25f}, {1.2f, 1.15f, 1.1f, 1.1f}, kOnes,
          {0.87f, 0.9f, 0.92f, 0.92f}, {0.75f, 0.8f, 0.85f, 0.85f}, kNone}}},
    {2, {{{0.7f, 0.7f, 0.7f, 0.7f}, {0.85f, 0.85f, 0.85f, 0.85f}, kOnes,
          {1.15f, 1.15f, 1.15f, 1.15f}, {1.3f, 1.3f, 1.3f, 1.3f}, {1.65f, 1.65f, 1.65f, 1.65f}}}},
    {3, {{kNone, {0.95f, 0.95f, 0.95f, 0.9f}, kOnes,
          {1.1f, 1.05f, 1.05f, 1.15f}, {1.2f, 1.1f, 1.1f, 1.3f}, kNone}}},
    {4, {{{1.02f, 1.1f, 1.2f, 1.2f}, {1, 1.05f, 1.1f, 1.1f}, kOnes,
          {1, 0.98f, 0.92f, 0.92f}, kNone, kNone}}},
    {5, {{{1.05f, 1.1f, 1.25f, 1.5f}, {1, 1.05f, 1.1f, 1.2f}, kOnes,
          {1, 0.95f, 0.9f, 0.83f}, {1, 0.9f, 0.8f, 0.65f}, kNone}}},
    {6, {{{1, 1.5f, 1.5f, 1.5f}, {1, 1.2f, 1.2f, 1.2f}, kOnes,
          {1, 0.83f, 0.83f, 0.83f}, {1, 0.65f, 0.65f, 0.65f}, kNone}}},
    {7, {{{0.8f, 0.8f, 0.8f, 0.6f}, {0.9f, 0.9f, 0.9f, 0.8f}, kOnes,
          {1.1f, 1.1f, 1.1f, 1.3f}, {1.3f, 1.3f, 1.3f, 1.7f}, kNone}}},
    {9, {{{1.1f, 1.25f, 1.25f, 1.25f}, {1, 1.15f, 1.15f, 1.1f}, kOnes,
          {1.1f, 1.1f, 1, 1}, {1.15f, 1.15f, 1.05f, 1.05f}, kNone}}},
    {11, {{kNone, kNone, kOnes,
           {1.05f, 1.05f, 1.05f, 1.1f}, {1.2f, 1.15f, 1.15f, 1.35f}, {1.55f, 1.45f, 1.45f, 1.85f}}}},
    {12, {{kNone, kNone, kOnes,
           {1.1f, 1.1f, 1.1f, 1.15f}, {1.3f, 1.25f, 1.25f, 1.4f}, {1.65f, 1.55f, 1.55f, 1.95f}}}},
    {13, {{{1.02f, 1.05f, 1.35f, 1.45f}, {1, 1.02f, 1.15f, 1.2f}, kOnes,
           {0.98f, 0.95f, 0.9f, 0.85f}, {0.95f, 0.9f, 0.8f, 0.7f}, {0.9f, 0.85f, 0.75f, 0.67f}}}},
    {14, {{{0.85f, 0.85f, 0.65f, 0.85f}, {0.98f, 0.95f, 0.7f, 0.9f}, kOnes,
           {1, 1, 1.1f, 1.15f}, {1.02f, 1.05f, 1.2f, 1.3f}, kNone}}},
    {15, {{{1.1f, 1.1f, 1.3f, 1.3f}, {1.05f, 1.05f, 1.15f, 1.15f}, kOnes,
           {0.9f, 0.9f, 0.9f, 0.9f}, kNone, kNone}}},
    {16, {{kNone, {0.95f, 0.9f, 0.85f, 0.8f}, kOnes,
           {1.1f, 1.12f, 1.15f, 1.2f}, {1.2f, 1.25f, 1.3f, 1.4f}, kNone}}},
};

void BuildPhaseMultipliers(ModelRecord& m) {
  for (const PhaseRow& r : kPhaseRows) {
    for (int i = 0; i < 6; ++i) {
      auto& cell = m.PhaseMultipliers[r.slot][kVL + i];
      for (int p = 0; p < 4; ++p) cell[1 + p] = r.byRating[i][p];
      cell[5] = r.byRating[i][3];
    }
  }
}

// ---------------------------------------------------------------- general settings

void BuildIdentity(ModelRecord& m) {
  m.Signature = core::PadText255(".TORMET 9003");
  m.FileName = core::PadText255(":cocomo_85");
  m.ShortName = core::PadName255("COCOMO_85");
  // \xAE is one byte, the registered sign in Latin-1. The space after it also ends the escape; a
  // hex digit there would be read as part of the character code.
  m.LongName = core::PadName255("COCOMO\xAE 85");
  m.ProcessModel = core::PadName255("Waterfall");
  m.Year = {'1', '9', '8', '5'};
  m.Description = core::PadName255(
      "Minor update of the standard COCOMO 81. It has textbook CDs + TURN VL, TOOL XH.");
  m.Marker = {'A', 'B', 'C', 'D'};
  // Mode 0 is organic: the tables by mode run organic, semidetached, embedded.
  m.DefaultMode = 0;
  m.DefaultCalcModel = 1;
  m.ModelKind = 0;
  m.Currency = {1, {'$'}};
}

// One row per scale factor, from VL to XH. The weights fall steadily and reach 0 at XH.
constexpr float kScaleWeights[kScaleFactorCount][6] = {
    {4.05f, 3.24f, 2.43f, 1.62f, 0.81f, 0},  // PREC
    {6.07f, 4.86f, 3.64f, 2.43f, 1.21f, 0},  // FLEX
    {4.22f, 3.38f, 2.53f, 1.69f, 0.84f, 0},  // RESL
    {4.94f, 3.95f, 2.97f, 1.98f, 0.99f, 0},  // TEAM
    {4.54f, 3.64f, 2.73f, 1.82f, 0.91f, 0},  // PMAT
};

void BuildScaleFactors(ModelRecord& m) {
  for (int f = 0; f < kScaleFactorCount; ++f) {
    // Rating 3 is N, so the default picks the third weight of the row, 2.43 for PREC.
    m.DefaultScaleRatings[f] = 3;
    for (int i = 0; i < 6; ++i) m.ScaleFactorWeights[f][kVL + i] = kScaleWeights[f][i];
  }
}

void BuildDefaults(ModelRecord& m) {
  m.ApmRatings.fill(4);
  m.MnApmRatings.fill(4);
  m.ApmValue = 0.16f;
  m.MnApmValue = 0.16f;
  m.HoursPerPM = 152;
  m.AaSetting = 3;
  m.SuSetting = 2;
  m.UnfmSetting = 3;
  m.MnSuSetting = 1;
  m.MnUnfmSetting = 1;
  // Ascending bounds of the five size classes, in the order in which a Cell lists its values.
  m.SizeClassBounds = {2000, 8000, 32000, 128000, 512000};
  m.SizeDivisor = 1000;
  // Filling whole rows also sets slot 0, so the two lines that clear it must come after these.
  for (auto& phase : m.ModelEffortFilter) phase.fill(100);
  for (auto& phase : m.ModelScheduleFilter) phase.fill(100);
  for (auto& phase : m.ModelEffortFilter) phase[0] = 0;    // slot 0 is not an increment
  for (auto& phase : m.ModelScheduleFilter) phase[0] = 0;
}

// Names of classes 1 to 8. BuildLaborAndFunctionPoints gives blanks to the classes above 8, which
// also keeps it from reading past the end of this array.
constexpr const char* kLaborNames[] = {"Programmer", "Senior Programmer", "Analyst", "Supervisor",
                                       "Tech Writer", "Department Head", "Tester", "Reviewer"};

struct Language {
  const char* name;
  int16_t dsiPerFp;
};

// Listed from 0 but numbered from 1 in the record: DefaultLanguage 1 is C, with 125 DSI per
// function point.
constexpr Language kLanguages[kLanguageMax] = {
    {"C", 125},     {"Fortran", 100}, {"COBOL", 100}, {"Basic", 90},
    {"Pascal", 85}, {"PL/1", 75},     {"Ada", 70},    {"C++", 53},
    {"Java", 53},   {"C#", 51},       {"Visual C++", 34}, {"Visual Basic", 27}};

// One row per function type, with the weight rising from the first complexity to the last.
constexpr uint8_t kFpWeights[kFpTypeCount][kFpComplexityCount] = {
    {3, 4, 6}, {4, 5, 7}, {7, 10, 15}, {5, 7, 10}, {3, 4, 6}};

void BuildLaborAndFunctionPoints(ModelRecord& m) {
  for (int c = 1; c <= kLaborClassMax; ++c) {
    m.LaborClassNames[c] = core::PadLaborName(c <= 8 ? kLaborNames[c - 1] : "");
  }
  for (int t = 0; t < kFpTypeCount; ++t)
    for (int x = 0; x < kFpComplexityCount; ++x) m.FunctionPointWeights[t][x] = kFpWeights[t][x];
  m.PcafFromInfluence = 0;
  m.PcafValue = 1.0f;
  for (auto& row : m.DegreesOfInfluence) row.fill(2.5f);
  m.DsiPerFpByLanguage = 0;
  m.DsiPerFp = 100;
  m.DefaultLanguage = 1;
  for (int l = 1; l <= kLanguageMax; ++l) {
    m.LanguageDsiPerFp[l] = kLanguages[l - 1].dsiPerFp;
    // The stored length is the field width and not that of the name, so the blanks of the padding
    // belong to the text.
    m.LanguageNames[l].Length = kLanguageNameWidth;
    core::PadCopy(kLanguages[l - 1].name, m.LanguageNames[l].Chars);
  }
}

// ---------------------------------------------------------------- phases, milestones, sizing

constexpr const char* kPhaseNames[kPhaseCount] = {
    "Requirements",       "Product Design", "Detailed Design", "Code & Unit Test",
    "Integration & Test", "Unused Phase 5", "Unused Tax",      "Maintenance"};
// In step with kPhaseNames: the index is the phase number, where 5 is unused, 6 is tax and 7 is
// maintenance.
constexpr const char* kPhaseCodes[kPhaseCount] = {"RQ", "PD", "DD", "CT", "IT", "P5", "TX", "MN"};
constexpr const char* kActivityNames[] = {"Requirements", "Product Design", "Programming",
                                          "Test Plans",   "V & V",          "Project Office",
                                          "CM/QA",        "Manuals"};
// The index is the milestone number. The first four are also the start points, so their order is
// tied to kStartPointNames.
constexpr const char* kMilestones[kMilestoneCount] = {"SDR", "SSR", "PDW", "PDR", "CDR",
                                                      "UTC", "FQT", "P5M", "TAX"};
constexpr const char* kStartPointNames[kStartPointCount] = {
    "System Design Review", "Software Specification Review", "Preliminary Design Walkthrough",
    "Preliminary Design Review"};

void BuildPhasesAndMilestones(ModelRecord& m) {
  for (int p = 0; p < kPhaseCount; ++p) {
    m.PhaseNames[p] = core::PadPhaseName(kPhaseNames[p]);
    m.PhaseAbbrev[p] = core::PadPhaseAbbrev(kPhaseCodes[p]);
  }
  // The count of 4 takes in PD to IT, as RQ is phase 0. Milestone 6 is FQT.
  m.PhaseCount = 4;
  m.LastMilestone = 6;
  m.TaxPhaseEnabled = 0;
  m.PdwStartPermitted = 1;
  // Start point 2 is PDW, which is a valid default only because PdwStartPermitted is set as well.
  m.DefaultStartPoint = 2;
  m.TimeReportsEnabled = 1;
  for (int a = 1; a <= kActivityMax; ++a) {
    // The test keeps the index within the eight names of kActivityNames; higher activities get a
    // filler name.
    m.ActivityNames[a] = core::PadActivityName(a <= 8 ? kActivityNames[a - 1] : "unused activity");
  }
  m.ActivityCount = 8;
  // Must run before the next loop, which takes the start point abbreviations from the first
  // milestones.
  for (int i = 0; i < kMilestoneCount; ++i) core::PadCopy(kMilestones[i], m.MilestoneAbbrev[i]);
  for (int i = 0; i < kStartPointCount; ++i) {
    m.StartPointAbbrev[i] = m.MilestoneAbbrev[i];
    m.StartPointNames[i] = core::PadMilestoneName(kStartPointNames[i]);
  }
}

void BuildSizeDrivers(ModelRecord& m) {
  m.ProxiesEnabled = 0;
  m.ReuseWeightsEnabled = 0;
  // The three counts say how many slots are in use, while the loops below name each slot up to its
  // maximum.
  m.ProxyCount = 8;
  m.ComplexityCount = 5;
  m.ReuseClassCount = 6;
  for (int p = 1; p <= kProxyMax; ++p) {
    m.ProxyNames[p] = core::PadProxyName("proxy name");
    m.ProxyAbbrev[p] = core::PadProxyAbbrev("abbrv");
  }
  for (int c = 1; c <= kComplexityMax; ++c) m.ComplexityNames[c] = core::PadComplexityName("class");
  for (int r = 1; r <= kReuseClassMax; ++r) m.ReuseClassNames[r] = core::PadReuseClass("reuse class");
  // Shows each page first, so the two hidden ones have to be switched off afterwards.
  m.VisiblePages.fill(1);
  m.VisiblePages[5] = 0;   // PROXIES
  m.VisiblePages[12] = 0;  // Schedule
  // Groups are numbered from 1, by row and then column. Row 2, column 2 exists but has a blank
  // name.
  m.DriverGroupNames[1][1] = core::PadGroupName("Personnel");
  m.DriverGroupNames[1][2] = core::PadGroupName("Platform");
  m.DriverGroupNames[1][3] = core::PadGroupName("Product");
  m.DriverGroupNames[2][1] = core::PadGroupName("Project");
  m.DriverGroupNames[2][2] = core::PadGroupName("");
  m.DriverGroupNames[2][3] = core::PadGroupName("User Defined");
  // Sets the weights under first index 1 only, for each complexity and reuse class; those under
  // other first indexes are not written here.
  for (int c = 1; c <= kComplexityMax; ++c)
    for (int r = 1; r <= kReuseClassMax; ++r) m.SizeDriverWeights[1][c][r] = 100000;
}

// ---------------------------------------------------------------- maintenance and Ada tables

constexpr float kModpMaint[kSizeClassCount][5] = {
    {1.25f, 1.12f, 1, 0.9f, 0.81f},  {1.3f, 1.14f, 1, 0.88f, 0.77f},
    {1.35f, 1.16f, 1, 0.86f, 0.74f}, {1.4f, 1.18f, 1, 0.85f, 0.72f},
    {1.45f, 1.2f, 1, 0.84f, 0.7f}};
// Unlike the tables that begin at VL, this one begins at rating 0 and is copied without adding
// kVL. N is therefore element 3, with the value 1.
constexpr float kScedSchedule[7] = {0.75f, 0.75f, 0.85f, 1, 1.3f, 1.6f, 1.6f};  // XL..XH
// The Ada tables stop at VH, so rating 6 (XH) gets no value from them.
constexpr float kAdaAcap[5] = {1.57f, 1.29f, 1, 0.8f, 0.61f};                   // VL..VH
constexpr float kAdaPcap[5] = {1.3f, 1.12f, 1, 0.89f, 0.8f};
// Laid out like a row of kPhaseRows: for each rating the phases PD, DD, CT and IT.
constexpr PhaseQuad kAdaAcapPhase[5] = {
    {2, 1.35f, 1.5f, 1.65f}, {1.5f, 1.17f, 1.25f, 1.35f}, kOnes,
    {0.7f, 0.88f, 0.82f, 0.75f}, {0.5f, 0.7f, 0.64f, 0.55f}};
constexpr PhaseQuad kAdaPcapPhase[5] = {
    {1, 1.35f, 1.35f, 1.35f}, {1, 1.14f, 1.14f, 1.14f}, kOnes,
    {1, 0.87f, 0.87f, 0.87f}, {1, 0.76f, 0.76f, 0.76f}};

void BuildMaintenanceAndAda(ModelRecord& m) {
  for (int s = 0; s < kSizeClassCount; ++s)
    for (int i = 0; i < 5; ++i) m.ModpMaintBySize[s][kVL + i] = kModpMaint[s][i];
  for (int g = 0; g < 7; ++g) m.ScedScheduleFactor[g] = kScedSchedule[g];
  for (int i = 0; i < 5; ++i) {
    const int g = kVL + i;
    // Development and maintenance get the same multiplier, so ACAP at VL is 1.57 in both.
    m.AdaAcapDevAtApm0[g] = m.AdaAcapMaintAtApm0[g] = kAdaAcap[i];
    m.AdaPcapDevAtApm0[g] = m.AdaPcapMaintAtApm0[g] = kAdaPcap[i];
    for (int p = 0; p < 4; ++p) {  // PD..IT; phase 5 stays 0
      m.AdaAcapPhaseAtApm0[g][1 + p] = kAdaAcapPhase[i][p];
      m.AdaPcapPhaseAtApm0[g][1 + p] = kAdaPcapPhase[i][p];
    }
  }
}

// ---------------------------------------------------------------- equations and distributions

constexpr float kEquations[kModeCount][2] = {{3.2f, 1.05f}, {3.0f, 1.12f}, {2.8f, 1.2f}};
// Exponents of the schedule equation by mode; its factor, 2.5, is the same for the three modes and
// stands in BuildEquations.
constexpr float kScheduleExponents[kModeCount] = {0.38f, 0.35f, 0.32f};

void BuildEquations(ModelRecord& m) {
  for (int mode = 0; mode < kModeCount; ++mode) {
    m.Equations[0][mode] = {kEquations[mode][0], kEquations[mode][1], 0};
    m.Equations[1][mode] = {2.5f, kScheduleExponents[mode], 0};
    m.Equations[2][mode] = {kEquations[mode][0], kEquations[mode][1], 0};
  }
}

// Phases RQ..IT of a distribution table, by mode.
using PhaseTable = Cell[kModeCount][5];

// For each mode and size class the shares of PD to IT add up to 100, and RQ comes on top: organic,
// smallest class, is 16 + 26 + 42 + 16 = 100, with 6 more for RQ. Changing one share means
// adjusting another of the same class.
constexpr PhaseTable kPhaseEffort = {
    {{6}, {16}, {26, 25, 24, 23, 22}, {42, 40, 38, 36, 34}, {16, 19, 22, 25, 28}},
    {{7}, {17}, {27, 26, 25, 24, 23}, {37, 35, 33, 31, 29}, {19, 22, 25, 28, 31}},
    {{8}, {18}, {28, 27, 26, 25, 24}, {32, 30, 28, 26, 24}, {22, 25, 28, 31, 34}}};
// The same rule holds for time: embedded, largest class, is 38 + 16 + 16 + 30 = 100, with 40 more
// for RQ.
constexpr PhaseTable kPhaseSchedule = {
    {{10, 11, 12, 13, 14}, {19}, {24, 23, 21, 20, 18}, {39, 36, 34, 31, 29}, {18, 22, 26, 30, 34}},
    {{16, 18, 20, 22, 24}, {24, 25, 26, 27, 28}, {24, 22, 21, 19, 18}, {32, 30, 27, 25, 22},
     {20, 23, 26, 29, 32}},
    {{24, 28, 32, 36, 40}, {30, 32, 34, 36, 38}, {22, 21, 19, 18, 16}, {26, 23, 21, 18, 16},
     {22, 24, 26, 28, 30}}};
// PD to IT total 100 here too: semidetached, third class, is 22 + 32 + 25 + 21.
constexpr PhaseTable kAdaPhaseEffort = {
    {{10}, {20}, {37, 36, 35, 34, 33}, {28, 27, 26, 25, 24}, {15, 17, 19, 21, 23}},
    {{11}, {22}, {34, 33, 32, 31, 30}, {27, 26, 25, 24, 23}, {17, 19, 21, 23, 25}},
    {{12}, {23}, {32, 31, 30, 29, 28}, {25, 24, 23, 22, 21}, {20, 22, 24, 26, 28}}};
// As above, with RQ outside the total: semidetached, smallest class, is 26 + 34 + 27 + 13 = 100,
// and RQ adds 19.
constexpr PhaseTable kAdaPhaseSchedule = {
    {{12, 13, 14, 15, 16}, {21}, {38, 36, 34, 32, 30}, {30, 28, 26, 24, 22}, {11, 15, 19, 23, 27}},
    {{19, 21, 23, 25, 27}, {26, 27, 28, 29, 30}, {34, 32, 30, 28, 26}, {27, 25, 23, 21, 19},
     {13, 16, 19, 22, 25}},
    {{28, 32, 36, 40, 44}, {33, 35, 37, 39, 41}, {29, 27, 25, 23, 21}, {23, 21, 19, 17, 15},
     {15, 17, 19, 21, 23}}};

// Copies phases 0 to 4 only. The target has room for more phases, which keep what they held.
void FillPhaseTable(Arr3<float, kModeCount, kDistPhaseCount, kSizeClassCount>& target,
                    const PhaseTable& source) {
  for (int mode = 0; mode < kModeCount; ++mode)
    for (int p = 0; p < 5; ++p) target[mode][p] = source[mode][p].v;
}

// Activities 1..8 by the phases RQ, PD, DD, CT, IT and MN.
using ActivityTable = Cell[8][6];
// Maps table columns to phase numbers: the last column is maintenance and goes to phase 7. Phases
// 5 and 6 receive no activity shares.
constexpr int kActivityPhases[6] = {0, 1, 2, 3, 4, 7};

// For each size class, a column adds up to 100 over the eight activities: RQ is 46 + 20 + 3 + 3 +
// 6 + 15 + 2 + 5.
constexpr ActivityTable kOrganicActivities = {
    {{46}, {15}, {5}, {5}, {3}, {7}},
    {{20}, {40}, {10}, {10}, {6}, {13}},
    {{3}, {14}, {58}, {58}, {34}, {45, 44, 43, 42, 42}},
    {{3}, {5}, {4}, {4}, {2}, {3}},
    {{6}, {6}, {6}, {6}, {34}, {10, 11, 12, 13, 13}},
    {{15}, {11}, {6}, {6}, {7}, {7}},
    {{2}, {2}, {6}, {6}, {7}, {5}},
    {{5}, {7}, {5}, {5}, {7}, {10}}};

// Shares that vary with size still total 100 in each class: PD in the largest class is 12.5 + 41 +
// 14 + 6.5 + 8 + 9 + 2 + 7.
constexpr ActivityTable kSemidetachedActivities = {
    {{48, 47, 46, 45, 44}, {12.5f}, {4}, {4}, {2.5f}, {6.5f, 6.5f, 6.5f, 6, 6}},
    {{16, 16.5f, 17, 17.5f, 18}, {41}, {8}, {8}, {5}, {12}},
    {{2.5f, 3.5f, 4.5f, 5.5f, 6.5f}, {12, 12.5f, 13, 13.5f, 14}, {56.5f}, {56.5f},
     {33, 35, 37, 39, 41}, {41.5f, 41.5f, 41, 41, 41}},
    {{2.5f, 3, 3.5f, 4, 4.5f}, {4.5f, 5, 5.5f, 6, 6.5f}, {4, 4.5f, 5, 5.5f, 6},
     {4, 4.5f, 5, 5.5f, 6}, {2.5f, 2.5f, 3, 3, 3.5f}, {3, 3, 3.5f, 4, 4.5f}},
    {{6, 6.5f, 7, 7.5f, 8}, {6, 6.5f, 7, 7.5f, 8}, {7, 7.5f, 8, 8.5f, 9}, {7, 7.5f, 8, 8.5f, 9},
     {32, 31, 29.5f, 28.5f, 27}, {11, 12, 13, 13.5f, 14}},
    {{15.5f, 14.5f, 13.5f, 12.5f, 11.5f}, {13, 12, 11, 10, 9}, {7.5f, 7, 6.5f, 6, 5.5f},
     {7.5f, 7, 6.5f, 6, 5.5f}, {8.5f, 8, 7.5f, 7, 6.5f}, {8.5f, 8, 7.5f, 7, 6.5f}},
    {{3.5f, 3, 3, 3, 2.5f}, {3, 2.5f, 2.5f, 2.5f, 2}, {7, 6.5f, 6.5f, 6.5f, 6},
     {7, 6.5f, 6.5f, 6.5f, 6}, {8.5f, 8, 8, 8, 7.5f}, {6.5f, 6, 6, 6, 5.5f}},
    {{6, 6, 5.5f, 5, 5}, {8, 8, 7.5f, 7, 7}, {6, 6, 5.5f, 5, 5}, {6, 6, 5.5f, 5, 5},
     {8, 8, 7.5f, 7, 7}, {11, 11, 10.5f, 10.5f, 10.5f}}};

// The totals of 100 hold here as well: IT in the smallest class is 2 + 4 + 32 + 3 + 30 + 10 + 10 +
// 9.
constexpr ActivityTable kEmbeddedActivities = {
    {{50, 48, 46, 44, 42}, {10}, {3}, {3}, {2}, {6, 6, 6, 5, 5}},
    {{12, 13, 14, 15, 16}, {42}, {6}, {6}, {4}, {11}},
    {{2, 4, 6, 8, 10}, {10, 11, 12, 13, 14}, {55}, {55}, {32, 36, 40, 44, 48}, {38, 39, 39, 40, 41}},
    {{2, 3, 4, 5, 6}, {4, 5, 6, 7, 8}, {4, 5, 6, 7, 8}, {4, 5, 6, 7, 8}, {3, 3, 4, 4, 5},
     {3, 3, 4, 5, 6}},
    {{6, 7, 8, 9, 10}, {6, 7, 8, 9, 10}, {8, 9, 10, 11, 12}, {8, 9, 10, 11, 12},
     {30, 28, 25, 23, 20}, {12, 13, 14, 14, 14}},
    {{16, 14, 12, 10, 8}, {15, 13, 11, 9, 7}, {9, 8, 7, 6, 5}, {9, 8, 7, 6, 5}, {10, 9, 8, 7, 6},
     {10, 9, 8, 7, 6}},
    {{5, 4, 4, 4, 3}, {4, 3, 3, 3, 2}, {8, 7, 7, 7, 6}, {8, 7, 7, 7, 6}, {10, 9, 9, 9, 8},
     {8, 7, 7, 7, 6}},
    {{7, 7, 6, 5, 5}, {9, 9, 8, 7, 7}, {7, 7, 6, 5, 5}, {7, 7, 6, 5, 5}, {9, 9, 8, 7, 7},
     {12, 12, 11, 11, 11}}};

// The table runs by activity and then phase, the record by phase and then activity, counted from
// 1. Row 2, column 5, Programming in maintenance, thus goes to phase 7, activity 3.
void FillActivities(ModelRecord& m, int mode, const ActivityTable& table) {
  for (int a = 0; a < 8; ++a)
    for (int c = 0; c < 6; ++c) m.ActivityDistribution[mode][kActivityPhases[c]][1 + a] = table[a][c].v;
}

void BuildDistributions(ModelRecord& m) {
  FillPhaseTable(m.PhaseEffortDistribution, kPhaseEffort);
  FillPhaseTable(m.PhaseScheduleDistribution, kPhaseSchedule);
  FillPhaseTable(m.AdaPhaseEffortAtApm0, kAdaPhaseEffort);
  FillPhaseTable(m.AdaPhaseScheduleAtApm0, kAdaPhaseSchedule);
  // The mode numbers must follow the row order of the phase tables and equations, or activity
  // shares would be paired with the figures of another mode.
  FillActivities(m, 0, kOrganicActivities);
  FillActivities(m, 1, kSemidetachedActivities);
  FillActivities(m, 2, kEmbeddedActivities);
}

}  // namespace

// A slot outside the table gives an empty view. Otherwise the view refers to a string literal, so
// it stays valid for the whole run.
std::string_view CostDriverKeyword(int slot) {
  if (slot < 0 || slot >= kDriverCount) return {};
  return kDriverKeywords[slot];
}

// No builder reads what another has written, so what matters is the order of steps inside each
// builder, not that of these calls.
void BuildCOCOMO85Model(ModelRecord& m) {
  BuildIdentity(m);
  BuildScaleFactors(m);
  BuildDefaults(m);
  BuildLaborAndFunctionPoints(m);
  BuildDriverLayout(m);
  BuildDevMultipliers(m);
  BuildPhaseMultipliers(m);
  BuildMaintenanceAndAda(m);
  BuildEquations(m);
  BuildDistributions(m);
  BuildPhasesAndMilestones(m);
  BuildSizeDrivers(m);
  // Emptied explicitly, so a record that is used again does not keep the help texts of its former
  // model.
  for (auto& row : m.HelpTextLists) row.fill(std::nullopt);
}

}  // namespace models
