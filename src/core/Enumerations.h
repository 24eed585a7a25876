#pragma once
// The numbered code sets of the estimation core: rating levels, phases, cost-
// driver slots, development modes, model kinds and calculation models. Records
// hold these codes as bytes.
#include <cstdint>

namespace core {

// Rating levels 0..6; level 3 is the neutral (nominal) rating. Routines that
// name a level ignore its top bit.
using RatingLevel = uint8_t;
enum RatingLevelCode : uint8_t {
  rlExtraLow = 0,
  rlVeryLow = 1,
  rlLow = 2,
  rlNominal = 3,
  rlHigh = 4,
  rlVeryHigh = 5,
  rlExtraHigh = 6,
};
inline constexpr int kRatingLevelCount = 7;

// Phases 0..7. The estimate's result tables use rows 0..6; phase 7 (annual
// maintenance) exists only in the components' phase arrays.
using PhaseIndex = uint8_t;
enum PhaseCode : uint8_t { phRQ = 0, phPD = 1, phDD = 2, phCT = 3, phIT = 4, phP5 = 5, phTX = 6, phMN = 7 };
inline constexpr int kPhaseCount = 8;

// Cost-driver slots 0..55, named by their command keyword.
using CostDriverIndex = uint8_t;
enum CostDriverSlot : uint8_t {
  cdACAP, cdAEXP, cdCPLX, cdDATA, cdLEXP, cdMODP, cdPCAP, cdRELY, cdRUSE, cdSCED,
  cdSECU, cdSTOR, cdTIME, cdTOOL, cdTURN, cdVEXP, cdVIRT, cdVMVH, cdVMVT, cdCD00,
  cdCD01, cdCD02, cdCD03, cdCD04, cdCD05, cdCD06, cdCD07, cdCD08, cdCD09, cdCD90,
  cdCD91, cdCD92, cdCD93, cdCD94, cdCD95, cdUSR1, cdUSR2, cdUSR3, cdUSR4, cdUSR5,
  cdUSR6, cdUSR7, cdUSR8, cdTEAM, cdPEXP, cdPROC, cdSITE, cdINST, cdMIGR, cdRQMT,
  cdARCH, cdTRSK, cdLSCV, cdRECU, cdDOCU, cdCD99,
};
inline constexpr int kCostDriverCount = 56;

// The estimate's development mode.
enum DevelopmentMode : uint8_t { dmOrganic = 0, dmSemidetached = 1, dmEmbedded = 2 };

// The model's kind.
enum ModelKind : uint8_t { mkCOCOMO81 = 0, mkAdaCOCOMO = 1, mkCOCOMOII = 2, mkCOSYSMO = 3 };

// The estimate's calculation model.
enum CalcModel : uint8_t { cmIntermediate = 0, cmDetailed = 1 };

// The Ada process-model worksheet: six items of six ratings each.
inline constexpr int kApmItemCount = 6;
inline constexpr int kApmRatingCount = 6;
inline constexpr int kApmRatingTextWidth = 21;

}  // namespace core
