#pragma once
// Display texts of the code sets: rating levels, model kinds, calculation
// models, fixed phase codes, cost-driver keywords, the Ada process-model
// worksheet, units and the product's names. A code outside its range gives an
// empty text.
#include <string>

#include "core/Enumerations.h"

namespace core {

// long form: 10 characters right-aligned (" Extra Low" .. "Extra High");
// short form: "(xl)" .. "(xh)". The level's top bit is ignored.
std::string RatingLevelName(RatingLevel level, bool longForm);
// long form: 8 characters ("extra lo" .. "extra hi"); short form as above.
std::string RatingLevelNameLower(RatingLevel level, bool longForm);
// "XL" "VL" "L" "N" "H" "VH" "XH".
std::string RatingLevelAbbrev(RatingLevel level);

std::string ModelTypeNameWide(int kind);   // 13 characters
std::string ModelTypeName(int kind);       // 9 characters
std::string ModelTypeShortName(int kind);
std::string ModelTypeLongName(int kind);
std::string CalcModelName(int calcModel);  // "Intermediate", "Detailed"

// "RQ" "PD" "DD" "CT" "IT" "P5" "TX" "MN"; the phase's top bit is ignored.
std::string FixedPhaseAbbrev(PhaseIndex phase);
// The command keyword of a cost-driver slot ("ACAP" .. "CD99").
std::string CostDriverKeyword(int slot);
// The adaptation percentages "CM", "DM", "IM" (k = 0..2).
std::string AdaptationName(int k);
// The per-phase cost keywords "RQCOST" .. "MNCOST".
std::string PhaseCostKeyword(int phase);
// A rating text of the Ada process-model worksheet, 21 characters
// blank-padded (item 0..5, rating 0..5).
std::string ApmRatingText(int item, int rating);

// Units by the display settings. When usedPerHour is given it receives the
// setting used (true = per person-hour).
std::string EffortUnitAbbrev(bool* usedPerHour = nullptr);  // "PH" / "PM"
std::string EffortUnitName(bool* usedPerHour = nullptr);    // "Person-Hours" / "Person-Months"
std::string EffortUnitWord(bool* usedPerHour = nullptr);    // "Hours" / "Months"
std::string CostUnitAbbrev(bool* usedPerHour = nullptr);    // "PH" / "PM"
std::string CostUnitName(bool* usedPerHour = nullptr);      // "Person-Hour" / "Person-Month"

// The product's names. ProductName is the estimation program's product in
// both programs; the titles, the help file, the program named by the fatal
// stops and the settings' product and version keys are the installed
// program's (ProgramProfile.h).
std::string ProductName();
std::string ProductNameColumn();
std::string RegistryProductName();
std::string ProductNameAndVersion();
std::string ProductTitle();
std::string HelpFileBaseName();
std::string ApplicationTitle();
std::string ProgramName();
std::string VersionText();
std::string SpreadsheetVersionNumber();
std::string TrademarkSign();
std::string EstimateFileExtension();
std::string ModelFileExtension();

}  // namespace core
