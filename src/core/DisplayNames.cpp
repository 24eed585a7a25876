/*
 * Turns numeric codes into display texts through constant tables, and supplies unit and product
 * names. The code lookups range-check their index and return an empty string outside the table.
 * Unit texts depend on the current effort and cost settings, while product texts are either fixed
 * here or read from the installed program's profile. Callers get their own string, so nothing is
 * shared between calls.
 */
#include "core/DisplayNames.h"

#include "core/ProgramProfile.h"
#include "core/UiState.h"

namespace core {

namespace {

// The leading blanks are part of the text: they keep columns of ratings aligned, so a changed
// entry must keep the width of the others.
constexpr const char* kRatingLong[kRatingLevelCount] = {" Extra Low", "  Very Low", "       Low", "   Nominal",
                                                        "      High", " Very High", "Extra High"};
constexpr const char* kRatingLower[kRatingLevelCount] = {"extra lo", " very lo", "     low", " nominal",
                                                         "    high", " very hi", "extra hi"};
constexpr const char* kRatingShort[kRatingLevelCount] = {"(xl)", "(vl)", "(lo)", "(no)", "(hi)", "(vh)", "(xh)"};
constexpr const char* kRatingAbbrev[kRatingLevelCount] = {"XL", "VL", "L", "N", "H", "VH", "XH"};

// This table and the three after it are indexed by the same model kind (0 is COCOMO 81, 3 is
// COSYSMO), so their entries must stay in the same order.
constexpr const char* kModelTypeWide[4] = {"    COCOMO 81", "    1988 Ada ", "    COCOMO II", "    COSYSMO  "};
constexpr const char* kModelType[4] = {"COCOMO 81", " 1988 Ada", "COCOMO II", "  COSYSMO"};
constexpr const char* kModelTypeShort[4] = {"COCOMO 81", "Ada Process", "COCOMO II", "COSYSMO"};
// The blank after \xAE also ends the hex escape; a digit directly behind it would be read as part
// of the escape.
constexpr const char* kModelTypeLong[4] = {"COCOMO\xAE 81 Model", "1988 Ada Process Model", "COCOMO\xAE II Model",
                                           "COSYSMO Model"};
constexpr const char* kCalcModel[2] = {"Intermediate", "Detailed"};

constexpr const char* kPhaseAbbrev[kPhaseCount] = {"RQ", "PD", "DD", "CT", "IT", "P5", "TX", "MN"};
constexpr const char* kPhaseCost[kPhaseCount] = {"RQCOST", "PDCOST", "DDCOST", "CTCOST",
                                                 "ITCOST", "P5COST", "TXCOST", "MNCOST"};
constexpr const char* kAdaptation[3] = {"CM", "DM", "IM"};

// The position is the slot number: slot 0 is ACAP, slot 5 MODP, slot 14 TURN. Reordering entries
// would attach keywords to the wrong drivers.
constexpr const char* kDriverKeywords[kCostDriverCount] = {
    "ACAP", "AEXP", "CPLX", "DATA", "LEXP", "MODP", "PCAP", "RELY", "RUSE", "SCED", "SECU", "STOR", "TIME", "TOOL",
    "TURN", "VEXP", "VIRT", "VMVH", "VMVT", "CD00", "CD01", "CD02", "CD03", "CD04", "CD05", "CD06", "CD07", "CD08",
    "CD09", "CD90", "CD91", "CD92", "CD93", "CD94", "CD95", "USR1", "USR2", "USR3", "USR4", "USR5", "USR6", "USR7",
    "USR8", "TEAM", "PEXP", "PROC", "SITE", "INST", "MIGR", "RQMT", "ARCH", "TRSK", "LSCV", "RECU", "DOCU", "CD99"};

// Rows are worksheet items, columns are ratings running from the most favourable answer at 0 to
// the least favourable at 5.
constexpr const char* kApm[kApmItemCount][kApmRatingCount] = {
    {"Several Successes", "One Success", "General Familiarity", "Some Familiarity", "No Familiarity",
     "No Formal Process"},
    {"Fully (100%)", "Mostly (90%)", "Generally (75%)", "Some (60%)", "Little (40%)", "None"},
    {"Fully (100%)", "Mostly (90%)", "Generally (75%)", "Some (60%)", "Little (40%)", "None"},
    {"No changes", "Small, Noncritical", "Frequent, Noncritical", "Occasional, Moderate", "Frequent, Moderate",
     "Frequent, Critical"},
    {"Routine use", "General use", "Frequent use", "Some use", "Little use", "No use"},
    {"Full conformance", "General conformance", "Frequent conformance", "Some conformance", "Little conformance",
     "No conformance"},
};

// N is deduced from the table passed in, so the bounds check follows the table's own length.
template <size_t N>
std::string Pick(const char* const (&table)[N], int index) {
  if (index < 0 || index >= static_cast<int>(N)) return {};
  return table[index];
}

// The text and the reported flag come from the same reading of the setting, so they cannot
// disagree.
std::string ByUnit(bool perHour, bool* usedPerHour, const char* hours, const char* months) {
  if (usedPerHour) *usedPerHour = perHour;
  return perHour ? hours : months;
}

}  // namespace

std::string RatingLevelName(RatingLevel level, bool longForm) {
  // The mask drops the top bit before the lookup: 0x83 becomes 3 and gives Nominal in the long
  // form.
  return Pick(longForm ? kRatingLong : kRatingShort, level & 0x7F);
}

std::string RatingLevelNameLower(RatingLevel level, bool longForm) {
  return Pick(longForm ? kRatingLower : kRatingShort, level & 0x7F);
}

std::string RatingLevelAbbrev(RatingLevel level) { return Pick(kRatingAbbrev, level & 0x7F); }

std::string ModelTypeNameWide(int kind) { return Pick(kModelTypeWide, kind); }
std::string ModelTypeName(int kind) { return Pick(kModelType, kind); }
std::string ModelTypeShortName(int kind) { return Pick(kModelTypeShort, kind); }
std::string ModelTypeLongName(int kind) { return Pick(kModelTypeLong, kind); }
std::string CalcModelName(int calcModel) { return Pick(kCalcModel, calcModel); }

std::string FixedPhaseAbbrev(PhaseIndex phase) { return Pick(kPhaseAbbrev, phase & 0x7F); }
std::string CostDriverKeyword(int slot) { return Pick(kDriverKeywords, slot); }
std::string AdaptationName(int k) { return Pick(kAdaptation, k); }
// Unlike FixedPhaseAbbrev, this does not mask the top bit: 0x81 gives PD there but an empty text
// here.
std::string PhaseCostKeyword(int phase) { return Pick(kPhaseCost, phase); }

std::string ApmRatingText(int item, int rating) {
  if (item < 0 || item >= kApmItemCount || rating < 0 || rating >= kApmRatingCount) return {};
  // Padding by the full width and then cutting gives the exact width for any text length. With a
  // width of 21, "None" grows to 25 characters and is cut to 21; a longer table text would lose
  // its end.
  return std::string(kApm[item][rating]).append(kApmRatingTextWidth, ' ').substr(0, kApmRatingTextWidth);
}

std::string EffortUnitAbbrev(bool* usedPerHour) {
  return ByUnit(IsEffortInPersonHours(), usedPerHour, "PH", "PM");
}
std::string EffortUnitName(bool* usedPerHour) {
  return ByUnit(IsEffortInPersonHours(), usedPerHour, "Person-Hours", "Person-Months");
}
std::string EffortUnitWord(bool* usedPerHour) {
  return ByUnit(IsEffortInPersonHours(), usedPerHour, "Hours", "Months");
}
// Cost units follow their own setting, so cost may be shown per hour while effort is shown in
// months.
std::string CostUnitAbbrev(bool* usedPerHour) { return ByUnit(IsCostPerPersonHour(), usedPerHour, "PH", "PM"); }
std::string CostUnitName(bool* usedPerHour) {
  return ByUnit(IsCostPerPersonHour(), usedPerHour, "Person-Hour", "Person-Month");
}

std::string ProductName() { return "Halvermont"; }
std::string ProductNameColumn() { return "Halvermont "; }
std::string RegistryProductName() { return Profile().registryProductName; }
std::string ProductNameAndVersion() { return "Halvermont 3.0"; }
std::string ProductTitle() { return Profile().productTitle; }
std::string HelpFileBaseName() { return Profile().helpFileBaseName; }
std::string ApplicationTitle() { return Profile().applicationTitle; }
std::string ProgramName() { return Profile().programName; }
std::string VersionText() { return Profile().versionText; }
std::string SpreadsheetVersionNumber() { return "30000"; }
// A single Windows-1252 byte, not UTF-8, like the other texts inside the program.
std::string TrademarkSign() { return "\xAE"; }
std::string EstimateFileExtension() { return ".pmt"; }
std::string ModelFileExtension() { return ".mdl"; }

}  // namespace core
