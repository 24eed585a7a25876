#pragma once
// The built-in models. COCOMO_85 is built from full tables; every other
// built-in model is a whole copy of an already finished built-in model that
// its builder then changes in place. BuildBuiltInModels makes all eighteen,
// in the one order in which each source is finished before it is copied, and
// links them into the catalogue.
#include <array>
#include <cstdint>
#include <string_view>

#include "models/ModelRecord.h"

namespace models {

// ---- Cost-driver slots the builders name ---------------------------------

enum DriverSlot : int {
  kACAP = 0, kAEXP = 1, kCPLX = 2, kDATA = 3, kLEXP = 4, kMODP = 5, kPCAP = 6,
  kRELY = 7, kRUSE = 8, kSCED = 9, kSECU = 10, kSTOR = 11, kTIME = 12,
  kTOOL = 13, kTURN = 14, kVEXP = 15, kVIRT = 16, kVMVH = 17, kVMVT = 18,
  kCD00 = 19, kCD01 = 20, kCD02 = 21, kCD03 = 22, kCD04 = 23, kCD05 = 24,
  kCD06 = 25, kCD07 = 26,
  kCD90 = 29, kCD91 = 30, kCD92 = 31, kCD93 = 32, kCD94 = 33,
  kUSR1 = 35, kUSR2 = 36, kUSR3 = 37, kUSR4 = 38,
  kTEAM = 43, kPEXP = 44, kPROC = 45, kSITE = 46, kINST = 47, kMIGR = 48,
  kRQMT = 49, kARCH = 50, kTRSK = 51, kLSCV = 52, kRECU = 53, kDOCU = 54,
};

// ---- Multiplier rows and driver definitions ------------------------------

// One multiplier per rating XL, VL, L, N, H, VH, XH; 0 marks a rating the
// driver does not offer. Rating index 7 is never written.
using MultiplierRow = std::array<float, 7>;

// Writes the row into the intermediate multipliers, into all five phase
// columns of the detailed multipliers and into the maintenance multipliers.
void WriteMultiplierRow(ModelRecord& model, int driver, const MultiplierRow& row);
// Replaces the driver's maintenance multipliers only.
void WriteMaintenanceRow(ModelRecord& model, int driver, const MultiplierRow& row);

// Takes the driver out of use with a nominal rated default. Its multipliers,
// names and place on the driver page stay as they are.
void RetireDriver(ModelRecord& model, int driver);

struct DriverDefinition {
  int slot;
  std::string_view fixedAbbrev;   // the slot's own abbreviation
  std::string_view shownAs;       // the abbreviation shown for the driver
  std::string_view longName;
  int16_t row;
  int16_t column;
  MultiplierRow multipliers;
};

// Puts the driver into use with a nominal rated default, its names and place,
// and writes its multiplier row.
void DefineDriver(ModelRecord& model, const DriverDefinition& driver);

// A length-prefixed driver abbreviation, always stored with length 4.
void SetDriverAbbrev(ShortText<kDriverAbbrevWidth>& field, std::string_view text);

// ---- Builders: each changes a whole copy of its source in place ---------

// COCOMO 81 family (source in brackets).
void BuildCOCOMO87Model(ModelRecord& model);   // (COCOMO_85)
void BuildADA87Model(ModelRecord& model);      // (COCOMO_87)
void BuildAPM88Model(ModelRecord& model);      // (ADA_87)
void BuildREVIC92Model(ModelRecord& model);    // (COCOMO_85)

// COCOMO II 1997 and 2000.
void BuildCOCOMOII1997Model(ModelRecord& model);      // (COCOMO_87)
void BuildEarlyDesign1997Model(ModelRecord& model);   // (COCOMO_II.1997_Waterfall)
void BuildCOCOMOII2000Model(ModelRecord& model);      // (COCOMO_II.1997_Waterfall)
void BuildEarlyDesign2000Model(ModelRecord& model);   // (COCOMO_II.2000_Waterfall)

// The MBASE life cycle and the four MBASE models built on the waterfall ones.
void ApplyMBASEPhases(ModelRecord& model);
void BuildCOCOMOII1997MBASEModel(ModelRecord& model);     // (COCOMO_II.1997_Waterfall)
void BuildEarlyDesign1997MBASEModel(ModelRecord& model);  // (Early_Design.1997_Waterfall)
void BuildCOCOMOII2000MBASEModel(ModelRecord& model);     // (COCOMO_II.2000_Waterfall)
void BuildEarlyDesign2000MBASEModel(ModelRecord& model);  // (Early_Design.2000_Waterfall)

// COSYSMO size tables with four, five or six reuse categories.
void BuildCOSYSMOSizeDrivers(ModelRecord& model);
void BuildCOSYSMOSizeDriversWithReuse(ModelRecord& model);
void BuildCOSYSMO20SizeDrivers(ModelRecord& model);

// COSYSMO models.
void BuildCOSYSMO2005PreReleaseModel(ModelRecord& model);  // (COCOMO_II.2000_Waterfall)
void BuildCOSYSMO2005EIA632Model(ModelRecord& model);      // (COCOMO_II.2000_Waterfall)
void BuildCOSYSMO2005Model(ModelRecord& model);            // (the 632-phase model)
void BuildCOSYSMO2005ReuseModel(ModelRecord& model);       // (COSYSMO 2005 Initial Calibration)
void BuildCOSYSMO20Model(ModelRecord& model);              // (the "-- with Reuse" model)

// The short name of the pre-release COSYSMO model.
extern const std::string_view kCOSYSMOPreReleaseName;

// ---- The catalogue at start-up -------------------------------------------

// Empties the catalogue, then builds the eighteen built-in models, each on a
// whole copy of its finished source, links them from the head in the order
//   COSYSMO 2.0, COSYSMO 2005 Initial Calibration -- with Reuse,
//   COSYSMO 2005 Initial Calibration, ... -- 632 Phases, the pre-release model,
//   COCOMO_II.2000_Waterfall, COCOMO_II.2000_MBASE, Early_Design.2000_Waterfall,
//   Early_Design.2000_MBASE, COCOMO_II.1997_Waterfall, COCOMO_II.1997_MBASE,
//   Early_Design.1997_Waterfall, Early_Design.1997_MBASE, REVIC_9.2, APM_88,
//   ADA_87, COCOMO_87, COCOMO_85,
// keeps the two emergency copies (taken before any driver is blanked) and
// blanks the disabled drivers of every listed model. The driver help texts
// are attached afterwards by the caller.
// False when memory ran out: the catalogue is then empty again and the caller
// stops the program ("Insufficient memory").
bool BuildBuiltInModels();

}  // namespace models
